#include "ui/linklabel.h"

#include <QMouseEvent>
#include <QPainter>

TLinkLabel::TLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void TLinkLabel::mousePressEvent(QMouseEvent *e)
{
    // Taken here so that the press does not reach a drag handler of the panel beneath.
    e->accept();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void TLinkLabel::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!m_rule.isValid())
        return;
    QPainter p(this);
    p.setPen(m_rule);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}
