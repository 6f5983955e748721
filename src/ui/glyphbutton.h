#pragma once

#include <QPushButton>

// A push button whose picture can stand left of, right of or above the caption, or alone
// (the caption is then kept as the button's text but not drawn).
class TGlyphButton : public QPushButton {
    Q_OBJECT
public:
    enum class Layout { GlyphLeft, GlyphRight, GlyphTop, GlyphOnly };

    TGlyphButton(const QString &caption, const QIcon &glyph, Layout layout, QWidget *parent = nullptr);

    Layout glyphLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Layout m_layout;
};
