#include "core/tetrispaint.h"

#include <QImage>
#include <QPainter>

namespace TetrisPaint {

void drawsquare(QPainter &p, int row, int column, const QColor &color)
{
    const int x0 = (column - 1) * Cell;
    const int y0 = (row - 1) * Cell;
    // Edges are one-pixel rectangles rather than lines so that the end points left out of
    // each edge stay exactly where they belong, whatever the pen's cap style.
    p.fillRect(x0 + 2, y0 + 2, 11, 11, color);
    const QColor silver(192, 192, 192);
    p.fillRect(x0, y0, 15, 1, silver);
    p.fillRect(x0, y0, 1, 15, silver);
    p.fillRect(x0 + 1, y0 + 1, 12, 1, Qt::white);
    p.fillRect(x0 + 1, y0 + 1, 1, 12, Qt::white);
    p.fillRect(x0 + 1, y0 + 14, 14, 1, Qt::black);
    p.fillRect(x0 + 14, y0 + 1, 1, 14, Qt::black);
    p.fillRect(x0 + 2, y0 + 13, 12, 1, Qt::black);
    p.fillRect(x0 + 13, y0 + 2, 1, 12, Qt::black);
}

void paintWell(QImage &img, const TetrisGame &game, bool withFigure)
{
    img.fill(WellColor);
    QPainter p(&img);
    for (int r = 1; r <= TetrisGame::BottomRow; ++r)
        for (int c = 1; c <= TetrisGame::Columns; ++c)
            if (const int v = game.cell(r, c))
                drawsquare(p, r, c, QColor::fromRgb(QRgb(v)));
    if (withFigure) {
        const QColor color = QColor::fromRgb(game.color());
        game.forEachBlock([&](int r, int c) {
            if (r >= 1)
                drawsquare(p, r, c, color);
        });
    }
}

void paintNext(QImage &img, const TetrisGame &game)
{
    img.fill(WellColor);
    QPainter p(&img);
    const QColor color = QColor::fromRgb(game.nextColor());
    TetrisGame::forEachBlockOf(game.nextFigure(), 1, 1,
                               [&](int r, int c) { drawsquare(p, r, c, color); });
}

}  // namespace TetrisPaint
