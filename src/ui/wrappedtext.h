#pragma once

#include <QString>
#include <QWidget>

// Plain text wrapped to the widget's width, one line every lineHeight() pixels from the top.
// Unlike a word-wrapped QLabel it breaks a word that is wider than a whole line (a long file
// path, a run of digits) instead of letting it run past the right edge. A line feed starts a
// new line; the widget does not size itself.
class TWrappedText : public QWidget {
    Q_OBJECT
public:
    explicit TWrappedText(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    // The font's line spacing rounded up, so that every line lies within its height.
    int lineHeight() const;
    // Lines the text takes at the given width; an empty text still takes one.
    int lineCount(int width) const;
    // The height the text needs at the given width.
    int heightFor(int width) const { return lineCount(width) * lineHeight(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
};
