#pragma once

#include "core/tetris.h"

#include <QColor>

class QImage;
class QPainter;

// Pictures of the falling-blocks game. A cell is 15 x 15 pixels; cell (row, column) starts
// at ((column - 1) * 15, (row - 1) * 15), so rows 0 and above fall outside the picture.
namespace TetrisPaint {

constexpr int Cell = 15;
constexpr int WellWidth = TetrisGame::Columns * Cell;       // 150
constexpr int WellHeight = TetrisGame::BottomRow * Cell;    // 300
constexpr int NextSize = 4 * Cell;                          // 60
inline const QColor WellColor{128, 128, 128};

// A block: the coloured square with its light top-left and dark bottom-right edges.
void drawsquare(QPainter &p, int row, int column, const QColor &color);

// The whole well: grey, every fixed block, and the current figure when withFigure.
void paintWell(QImage &img, const TetrisGame &game, bool withFigure);
// The next-figure box: grey with the next figure at its box positions.
void paintNext(QImage &img, const TetrisGame &game);

}  // namespace TetrisPaint
