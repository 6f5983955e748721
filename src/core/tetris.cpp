#include "core/tetris.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <memory>

namespace {

// Each figure written as its four rows from the top; X is a block.
constexpr const char *FigureRows[TetrisGame::Kinds][TetrisGame::Rotations] = {
    {"XX.. .XX. .... ....", ".X.. XX.. X... ....", "XX.. .XX. .... ....", ".X.. XX.. X... ...."},
    {".XX. XX.. .... ....", "X... XX.. .X.. ....", ".XX. XX.. .... ....", "X... XX.. .X.. ...."},
    {".X.. XXX. .... ....", ".X.. .XX. .X.. ....", ".... XXX. .X.. ....", ".X.. XX.. .X.. ...."},
    {".... XXXX .... ....", ".X.. .X.. .X.. .X..", ".... XXXX .... ....", ".X.. .X.. .X.. .X.."},
    {"XX.. XX.. .... ....", "XX.. XX.. .... ....", "XX.. XX.. .... ....", "XX.. XX.. .... ...."},
    {"XX.. .X.. .X.. ....", "..X. XXX. .... ....", "X... X... XX.. ....", "XXX. X... .... ...."},
    {"XX.. X... X... ....", "XXX. ..X. .... ....", ".X.. .X.. XX.. ....", "X... XXX. .... ...."},
    {".X.. XXX. .X.. ....", ".X.. XXX. .X.. ....", ".X.. XXX. .X.. ....", ".X.. XXX. .X.. ...."},
    {"XXX. X.X. .... ....", "XX.. .X.. XX.. ....", "X.X. XXX. .... ....", "XX.. X... XX.. ...."},
    {"X... .... .... ....", "X... .... .... ....", "X... .... .... ....", "X... .... .... ...."},
    {"X... X... .... ....", "XX.. .... .... ....", "X... X... .... ....", "XX.. .... .... ...."},
};

using FigureTable = std::array<std::array<TetrisFigure, TetrisGame::Rotations>, TetrisGame::Kinds>;

FigureTable buildFigures()
{
    FigureTable t{};
    for (int k = 0; k < TetrisGame::Kinds; ++k)
        for (int r = 0; r < TetrisGame::Rotations; ++r) {
            const char *p = FigureRows[k][r];
            for (int i = 0; i < 4; ++i, ++p)  // the blank between rows
                for (int j = 0; j < 4; ++j, ++p)
                    t[k][r][i][j] = *p == 'X' ? 1 : 0;
        }
    return t;
}

constexpr QRgb Colors[TetrisGame::ColorCount] = {
    qRgb(0, 255, 255), qRgb(0, 0, 255),   qRgb(255, 0, 255), qRgb(0, 128, 0),
    qRgb(0, 255, 0),   qRgb(128, 0, 0),   qRgb(0, 0, 128),   qRgb(128, 128, 0),
    qRgb(128, 0, 128), qRgb(255, 0, 0),   qRgb(0, 128, 128), qRgb(255, 255, 0),
};

}  // namespace

const TetrisFigure &TetrisGame::figures(int kind, int rotation)
{
    static const FigureTable table = buildFigures();
    return table.at(kind - 1).at(rotation - 1);
}

QRgb TetrisGame::colors(int index)
{
    return Colors[index];
}

int TetrisGame::levelForScore(int total, int currentLevel)
{
    if (total >= 10000)
        return 5;
    if (total >= 3000)
        return 4;
    if (total >= 1000)
        return 3;
    if (total >= 300)
        return 2;
    return currentLevel;
}

TetrisGame::TetrisGame() = default;

bool TetrisGame::inWell(int row, int column)
{
    return row >= TopRow && row <= BottomRow && column >= 1 && column <= Columns;
}

int TetrisGame::cell(int row, int column) const
{
    return inWell(row, column) ? int(m_stakan[row - TopRow][column - 1]) : 0;
}

void TetrisGame::setCell(int row, int column, QRgb color)
{
    if (inWell(row, column))
        m_stakan[row - TopRow][column - 1] = color;
}

void TetrisGame::clearWell()
{
    for (auto &row : m_stakan)
        row.fill(0);
}

int TetrisGame::random(int n)
{
    if (!m_random) {
        // Seeded once per game (newGame() drops it), from the clock.
        auto gen = std::make_shared<QRandomGenerator>(
            quint32(QDateTime::currentMSecsSinceEpoch()));
        m_random = [gen](int k) { return int(gen->bounded(k)); };
    }
    return m_random(n);
}

void TetrisGame::newGame()
{
    clearWell();
    m_total = 0;
    m_level = 1;
    if (m_ownRandom)
        m_random = nullptr;
    genNextFigure();
    nextFigure();
}

void TetrisGame::stop()
{
    clearWell();
    m_total = 0;
}

void TetrisGame::genNextFigure()
{
    m_nextkind = random(Kinds) + 1;
    m_nextrotation = random(Rotations) + 1;
    m_nextfig = figures(m_nextkind, m_nextrotation);
    m_nextcolor = colors(random(ColorCount));
}

void TetrisGame::nextFigure()
{
    m_figure = m_nextfig;
    m_kind = m_nextkind;
    m_rotation = m_nextrotation;
    m_color = m_nextcolor;
    // The lowest blocks go to row 0, just above the visible well.
    int lowest = 4;
    while (lowest > 1 && m_figure[lowest - 1] == std::array<int, 4>{})
        --lowest;
    m_y = 1 - lowest;
    m_x = 4;
    genNextFigure();
}

void TetrisGame::placeFigure(int kind, int rotation, int x, int y, QRgb color)
{
    m_kind = kind;
    m_rotation = rotation;
    m_figure = figures(kind, rotation);
    m_x = x;
    m_y = y;
    m_color = color;
}

bool TetrisGame::canMoveLeft() const
{
    bool ok = true;
    forEachBlock([&](int r, int c) { ok = ok && c > 1 && !cell(r, c - 1); });
    return ok;
}

bool TetrisGame::canMoveRight() const
{
    bool ok = true;
    forEachBlock([&](int r, int c) { ok = ok && c < Columns && !cell(r, c + 1); });
    return ok;
}

bool TetrisGame::canMoveDown() const
{
    bool ok = true;
    forEachBlock([&](int r, int c) { ok = ok && r < BottomRow && !cell(r + 1, c); });
    return ok;
}

bool TetrisGame::fits(const TetrisFigure &fig, int x, int y) const
{
    bool ok = true;
    forEachBlockOf(fig, x, y, [&](int r, int c) { ok = ok && inWell(r, c) && !cell(r, c); });
    return ok;
}

bool TetrisGame::canRotate() const
{
    return fits(figures(m_kind, m_rotation % Rotations + 1), m_x, m_y);
}

void TetrisGame::rotate()
{
    m_rotation = m_rotation % Rotations + 1;
    m_figure = figures(m_kind, m_rotation);
}

void TetrisGame::fixFigure()
{
    forEachBlock([&](int r, int c) { setCell(r, c, m_color); });
}

int TetrisGame::checkStakan()
{
    int rows = 0;
    for (int r = 1; r <= BottomRow; ++r) {
        bool full = true;
        for (int c = 1; c <= Columns && full; ++c)
            full = cell(r, c) != 0;
        if (!full)
            continue;
        // Everything above moves one row down; rows above the visible well stay where they are.
        for (int above = r; above > 1; --above)
            m_stakan[above - TopRow] = m_stakan[above - 1 - TopRow];
        m_stakan[1 - TopRow].fill(0);
        ++rows;
    }
    m_total += PointsPerRow * rows;
    m_level = levelForScore(m_total, m_level);
    return rows;
}

bool TetrisGame::gameOver() const
{
    for (int c = 1; c <= Columns; ++c)
        if (cell(0, c))
            return true;
    return false;
}

TetrisGame::Landing TetrisGame::stopMove()
{
    Landing l;
    l.landed = true;
    fixFigure();
    l.rows = checkStakan();
    l.gameOver = gameOver();
    if (!l.gameOver)
        nextFigure();
    return l;
}

TetrisGame::Landing TetrisGame::tick()
{
    if (canMoveDown()) {
        moveDown();
        return {};
    }
    return stopMove();
}

TetrisGame::Landing TetrisGame::drop()
{
    while (canMoveDown())
        moveDown();
    return stopMove();
}
