#include "ui/glyphbutton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

TGlyphButton::TGlyphButton(const QString &caption, const QIcon &glyph, Layout layout, QWidget *parent)
    : QPushButton(caption, parent), m_layout(layout)
{
    setIcon(glyph);
}

void TGlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The frame and face come from the style; glyph and caption are placed here.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 2, -2, -2);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QSize is = iconSize();
    const QPixmap glyph = icon().pixmap(is, devicePixelRatio(), mode);
    const QString caption = text();
    const int flags = Qt::TextShowMnemonic | Qt::AlignVCenter;
    const QFontMetrics fm(font());
    const int textW = fm.horizontalAdvance(caption);
    const int gap = 6;

    auto drawCaption = [&](const QRect &box, int align) {
        p.drawItemText(box, flags | align, palette(), isEnabled(), caption, QPalette::ButtonText);
    };

    switch (m_layout) {
    case Layout::GlyphOnly:
        p.drawPixmap(r.center() - QPoint(is.width() / 2, is.height() / 2), glyph);
        break;
    case Layout::GlyphTop: {
        const int textH = fm.height();
        const int top = r.top() + (r.height() - is.height() - gap - textH) / 2;
        p.drawPixmap(r.center().x() - is.width() / 2, top, glyph);
        drawCaption(QRect(r.left(), top + is.height() + gap, r.width(), textH), Qt::AlignHCenter);
        break;
    }
    case Layout::GlyphLeft:
    case Layout::GlyphRight: {
        const int total = is.width() + gap + textW;
        const int left = r.left() + qMax(0, (r.width() - total) / 2);
        const int gy = r.center().y() - is.height() / 2 + 1;
        if (m_layout == Layout::GlyphLeft) {
            p.drawPixmap(left, gy, glyph);
            drawCaption(QRect(left + is.width() + gap, r.top(), textW + 1, r.height()), Qt::AlignLeft);
        } else {
            drawCaption(QRect(left, r.top(), textW + 1, r.height()), Qt::AlignLeft);
            p.drawPixmap(left + textW + gap, gy, glyph);
        }
        break;
    }
    }
    if (hasFocus()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
    }
}
