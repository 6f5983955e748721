#include "ui/shape.h"

#include <QPainter>

TShape::TShape(QWidget *parent) : QWidget(parent) {}

void TShape::setBrushColor(const QColor &c)
{
    m_brush = c;
    update();
}

void TShape::setPenColor(const QColor &c)
{
    m_pen = c;
    update();
}

void TShape::setPenWidth(int w)
{
    m_penWidth = w;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_brush);
    if (m_penWidth > 0) {
        // The frame lies wholly inside the widget, so a 2 px frame is 2 px on every edge.
        const int w = m_penWidth;
        p.fillRect(0, 0, width(), w, m_pen);
        p.fillRect(0, height() - w, width(), w, m_pen);
        p.fillRect(0, 0, w, height(), m_pen);
        p.fillRect(width() - w, 0, w, height(), m_pen);
    }
}
