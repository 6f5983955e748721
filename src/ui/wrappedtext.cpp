#include "ui/wrappedtext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {

// Lays the text out line by line at the given width; calls place for each line with its number.
template <class F>
int layOut(QTextLayout &layout, int width, F place)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        place(line, lines);
        ++lines;
    }
    layout.endLayout();
    return qMax(1, lines);
}

QString withLineSeparators(QString s)
{
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return s;
}

}  // namespace

TWrappedText::TWrappedText(QWidget *parent) : QWidget(parent) {}

void TWrappedText::setText(const QString &text)
{
    m_text = text;
    update();
}

int TWrappedText::lineHeight() const { return qCeil(QFontMetricsF(font()).lineSpacing()); }

int TWrappedText::lineCount(int width) const
{
    QTextLayout layout(withLineSeparators(m_text), font());
    return layOut(layout, width, [](QTextLine &, int) {});
}

void TWrappedText::paintEvent(QPaintEvent *)
{
    QTextLayout layout(withLineSeparators(m_text), font());
    const int step = lineHeight();
    layOut(layout, width(), [&](QTextLine &line, int n) { line.setPosition(QPointF(0, n * step)); });
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    layout.draw(&p, QPointF(0, 0));
}
