#include "core/tetris.h"
#include "core/tetrispaint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <deque>
#include <set>

namespace {

// Random numbers taken from a list, so a test decides which figures come.
struct ScriptedRandom {
    std::shared_ptr<std::deque<int>> values = std::make_shared<std::deque<int>>();
    TetrisGame::Random fn() const
    {
        return [v = values](int n) {
            if (v->empty())
                return 0;
            const int x = v->front();
            v->pop_front();
            return x % n;
        };
    }
    // The next figure chosen will be this kind, rotation and colour index.
    void queueFigure(int kind, int rotation, int color = 0)
    {
        values->insert(values->end(), {kind - 1, rotation - 1, color});
    }
};

const QRgb Block = qRgb(1, 2, 3);

void fillRow(TetrisGame &g, int row, int fromColumn, int toColumn)
{
    for (int c = fromColumn; c <= toColumn; ++c)
        g.setCell(row, c, Block);
}

// A figure in play and at most one fixed block (fixedRow 0: none).
TetrisGame position(int kind, int rotation, int x, int y, int fixedRow, int fixedColumn)
{
    TetrisGame g;
    g.placeFigure(kind, rotation, x, y, Block);
    if (fixedRow)
        g.setCell(fixedRow, fixedColumn, Block);
    return g;
}

std::set<std::pair<int, int>> blocks(const TetrisGame &g)
{
    std::set<std::pair<int, int>> out;
    g.forEachBlock([&](int r, int c) { out.insert({r, c}); });
    return out;
}

TEST(TetrisFigures, RotationsThatLookTheSame)
{
    struct Case { int kind; int distinct; };
    const Case cases[] = {{5, 1}, {8, 1}, {10, 1}, {1, 2}, {2, 2}, {4, 2}, {11, 2},
                          {3, 4}, {6, 4}, {7, 4}, {9, 4}};
    for (const Case &c : cases) {
        std::set<TetrisFigure> shapes;
        for (int r = 1; r <= 4; ++r)
            shapes.insert(TetrisGame::figures(c.kind, r));
        EXPECT_EQ(int(shapes.size()), c.distinct) << "kind " << c.kind;
    }
    // Two-faced kinds alternate: rotation 3 repeats 1 and 4 repeats 2.
    for (int kind : {1, 2, 4, 11}) {
        EXPECT_EQ(TetrisGame::figures(kind, 1), TetrisGame::figures(kind, 3)) << kind;
        EXPECT_EQ(TetrisGame::figures(kind, 2), TetrisGame::figures(kind, 4)) << kind;
    }
}

TEST(TetrisMoves, RefusedAtWallsAndOnFixedBlocks)
{
    struct Case {
        const char *what;
        int kind, rotation, x, y;
        int fixedRow, fixedColumn;  // 0: no fixed block
        bool left, right, down;
    };
    const Case cases[] = {
        {"square at the left wall", 5, 1, 1, 5, 0, 0, false, true, true},
        {"square one off the left wall", 5, 1, 2, 5, 0, 0, true, true, true},
        {"square at the right wall", 5, 1, 9, 5, 0, 0, true, false, true},
        {"square on the floor", 5, 1, 4, 19, 0, 0, true, true, false},
        {"square one above the floor", 5, 1, 4, 18, 0, 0, true, true, true},
        {"dot with a block to its left", 10, 1, 5, 10, 10, 4, false, true, true},
        {"dot with a block to its right", 10, 1, 5, 10, 10, 6, true, false, true},
        {"dot with a block under it", 10, 1, 5, 10, 11, 5, true, true, false},
        {"dot with a block diagonally below", 10, 1, 5, 10, 11, 6, true, true, true},
        {"vertical bar in column 10", 4, 2, 9, 5, 0, 0, true, false, true},
        {"vertical bar in column 1", 4, 2, 0, 5, 0, 0, false, true, true},
        {"figure above the well moves freely", 4, 1, 4, -1, 0, 0, true, true, true},
    };
    for (const Case &c : cases) {
        const TetrisGame g = position(c.kind, c.rotation, c.x, c.y, c.fixedRow, c.fixedColumn);
        EXPECT_EQ(g.canMoveLeft(), c.left) << c.what;
        EXPECT_EQ(g.canMoveRight(), c.right) << c.what;
        EXPECT_EQ(g.canMoveDown(), c.down) << c.what;
    }
}

TEST(TetrisMoves, RotationStaysInPlaceAndIsRefusedWhenABlockWouldLeave)
{
    struct Case {
        const char *what;
        int kind, rotation, x, y;
        int fixedRow, fixedColumn;
        bool can;
    };
    const Case cases[] = {
        // The vertical bar of kind 4 lies in the box's column 2; lying down it takes 1 to 4.
        {"bar against the right wall", 4, 2, 9, 5, 0, 0, false},
        {"bar one off the right wall", 4, 2, 8, 5, 0, 0, false},
        {"bar with room to the right", 4, 2, 7, 5, 0, 0, true},
        {"bar against the left wall", 4, 2, 0, 5, 0, 0, false},
        {"lying bar on the floor", 4, 1, 4, 18, 0, 0, false},
        {"lying bar above the floor", 4, 1, 4, 17, 0, 0, true},
        {"rotation onto a fixed block", 4, 2, 4, 5, 6, 7, false},
        {"fixed block beside the new shape", 4, 2, 4, 5, 6, 8, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(position(c.kind, c.rotation, c.x, c.y, c.fixedRow, c.fixedColumn).canRotate(), c.can)
            << c.what;

    TetrisGame g;
    g.placeFigure(3, 4, 5, 7, Block);
    g.rotate();
    EXPECT_EQ(g.rotation(), 1) << "rotation 4 is followed by 1";
    EXPECT_EQ(g.figure(), TetrisGame::figures(3, 1));
    EXPECT_EQ(g.x(), 5);
    EXPECT_EQ(g.y(), 7);
}

TEST(TetrisGameFlow, EveryFigureStartsJustAboveTheWell)
{
    for (int kind = 1; kind <= TetrisGame::Kinds; ++kind)
        for (int rotation = 1; rotation <= 4; ++rotation) {
            ScriptedRandom rnd;
            rnd.queueFigure(kind, rotation, 3);
            TetrisGame g;
            g.setRandom(rnd.fn());
            g.newGame();
            ASSERT_EQ(g.kind(), kind);
            ASSERT_EQ(g.rotation(), rotation);
            EXPECT_EQ(g.color(), TetrisGame::colors(3));
            EXPECT_EQ(g.x(), 4);
            int lowest = -100;
            for (auto [r, c] : blocks(g)) {
                lowest = std::max(lowest, r);
                EXPECT_GE(c, 4);
                EXPECT_LE(c, 7);
            }
            EXPECT_EQ(lowest, 0) << "kind " << kind << " rotation " << rotation;
            g.tick();
            lowest = -100;
            for (auto [r, c] : blocks(g))
                lowest = std::max(lowest, r);
            EXPECT_EQ(lowest, 1) << "one row shows after the first tick";
        }
}

TEST(TetrisGameFlow, FullRowsScoreTenEachAndTheRestMovesDown)
{
    TetrisGame g;
    ScriptedRandom rnd;
    g.setRandom(rnd.fn());
    g.newGame();
    fillRow(g, 19, 2, 10);
    fillRow(g, 20, 2, 10);
    g.setCell(18, 5, Block);  // survives and falls two rows
    g.placeFigure(11, 1, 1, 10, Block);  // two blocks stacked in column 1
    const TetrisGame::Landing l = g.drop();
    EXPECT_TRUE(l.landed);
    EXPECT_EQ(l.rows, 2);
    EXPECT_FALSE(l.gameOver);
    EXPECT_EQ(g.total(), 20);
    EXPECT_EQ(g.level(), 1);
    EXPECT_EQ(g.cell(20, 5), int(Block));
    EXPECT_EQ(g.cell(18, 5), 0);
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(g.cell(19, c), 0) << c;
    int lowest = -100;
    for (auto [r, c] : blocks(g))
        lowest = std::max(lowest, r);
    EXPECT_EQ(lowest, 0) << "the next figure is brought in above the well";
}

TEST(TetrisGameFlow, SeparatedFullRowsAndPartialOnes)
{
    TetrisGame g;
    g.placeFigure(11, 1, 1, 17, Block);  // column 1, rows 17 and 18
    fillRow(g, 17, 2, 10);               // full once the figure lands
    fillRow(g, 18, 2, 9);                // stays one short
    fillRow(g, 20, 1, 10);               // full already
    g.setCell(19, 1, Block);
    const TetrisGame::Landing l = g.stopMove();
    EXPECT_EQ(l.rows, 2);
    EXPECT_EQ(g.total(), 20);
    // Removing row 17 leaves row 18 in place; removing row 20 then moves it down to 19.
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(g.cell(19, c), int(Block)) << c;
    EXPECT_EQ(g.cell(19, 10), 0);
    EXPECT_EQ(g.cell(20, 1), int(Block));
    EXPECT_EQ(g.cell(20, 2), 0);
}

TEST(TetrisGameFlow, LevelsAndIntervals)
{
    struct Case { int total; int before; int level; int interval; };
    const Case cases[] = {
        {0, 1, 1, 500},    {290, 1, 1, 500},   {300, 1, 2, 400},  {999, 1, 2, 400},
        {1000, 2, 3, 300}, {2999, 2, 3, 300},  {3000, 3, 4, 200}, {9999, 3, 4, 200},
        {10000, 4, 5, 100}, {25000, 5, 5, 100},
    };
    for (const Case &c : cases) {
        const int level = TetrisGame::levelForScore(c.total, c.before);
        EXPECT_EQ(level, c.level) << c.total;
        EXPECT_EQ(TetrisGame::intervalForLevel(level), c.interval) << c.total;
    }
}

TEST(TetrisGameFlow, ThirtyRowsReachLevelTwo)
{
    TetrisGame g;
    ScriptedRandom rnd;
    g.setRandom(rnd.fn());
    g.newGame();
    for (int i = 1; i <= 30; ++i) {
        fillRow(g, 20, 2, 10);
        g.placeFigure(10, 1, 1, 1, Block);
        EXPECT_EQ(g.drop().rows, 1);
        EXPECT_EQ(g.level(), i < 30 ? 1 : 2) << i;
    }
    EXPECT_EQ(g.total(), 300);
}

TEST(TetrisGameFlow, LandingWithABlockInRowZeroEndsTheGame)
{
    ScriptedRandom rnd;
    rnd.queueFigure(5, 1);  // square: rows -1 and 0, columns 4 and 5
    TetrisGame g;
    g.setRandom(rnd.fn());
    g.newGame();
    g.setCell(1, 5, Block);
    EXPECT_FALSE(g.canMoveDown());
    const TetrisGame::Landing l = g.tick();
    EXPECT_TRUE(l.landed);
    EXPECT_TRUE(l.gameOver);
    EXPECT_EQ(g.cell(0, 4), int(g.color()));

    // A figure landing fully inside the well is no game over, even right at the top.
    TetrisGame h;
    h.setRandom(rnd.fn());
    h.newGame();
    h.setCell(3, 4, Block);
    h.placeFigure(5, 1, 4, 1, Block);
    EXPECT_FALSE(h.tick().gameOver);
}

TEST(TetrisGameFlow, NewGameStartsEmpty)
{
    TetrisGame g;
    g.newGame();
    fillRow(g, 20, 2, 10);
    g.placeFigure(10, 1, 1, 1, Block);
    g.drop();
    g.setCell(-3, 1, Block);
    ASSERT_EQ(g.total(), 10);
    g.newGame();
    EXPECT_EQ(g.total(), 0);
    EXPECT_EQ(g.level(), 1);
    for (int r = TetrisGame::TopRow; r <= TetrisGame::BottomRow; ++r)
        for (int c = 1; c <= 10; ++c)
            ASSERT_EQ(g.cell(r, c), 0) << r << "," << c;
}

TEST(TetrisPicture, BlockEdges)
{
    QImage img(45, 45, QImage::Format_RGB32);
    const QColor back(128, 128, 128);
    img.fill(back);
    {
        QPainter p(&img);
        TetrisPaint::drawsquare(p, 2, 2, QColor(255, 0, 0));  // x0 = y0 = 15
    }
    struct Pixel { int dx, dy; QColor color; };
    const Pixel pixels[] = {
        {6, 6, Qt::red},       {2, 2, Qt::red},    {12, 12, Qt::red},
        {0, 0, QColor(192, 192, 192)}, {14, 0, QColor(192, 192, 192)}, {0, 14, QColor(192, 192, 192)},
        {1, 1, Qt::white},     {12, 1, Qt::white}, {1, 12, Qt::white},
        {14, 14, Qt::black},   {1, 14, Qt::black}, {14, 1, Qt::black},
        {13, 13, Qt::black},   {2, 13, Qt::black}, {13, 2, Qt::black},
        // left out of every edge: the background shows through
        {13, 1, back},         {1, 13, back},      {15, 15, back},  {15, 0, back}, {0, 15, back},
    };
    for (const Pixel &px : pixels)
        EXPECT_EQ(img.pixelColor(15 + px.dx, 15 + px.dy), px.color) << px.dx << "," << px.dy;
}

TEST(TetrisPicture, WellShowsOnlyRowsFromOne)
{
    TetrisGame g;
    g.placeFigure(4, 2, 1, -2, qRgb(255, 0, 0));  // vertical bar in column 2, rows -2..1
    g.setCell(20, 10, qRgb(0, 0, 255));
    QImage img(TetrisPaint::WellWidth, TetrisPaint::WellHeight, QImage::Format_RGB32);
    TetrisPaint::paintWell(img, g, true);
    EXPECT_EQ(img.pixelColor(15 + 6, 6), QColor(255, 0, 0)) << "the bar's lowest block, row 1";
    EXPECT_EQ(img.pixelColor(15 + 6, 15 + 6), TetrisPaint::WellColor);
    EXPECT_EQ(img.pixelColor(135 + 6, 285 + 6), QColor(0, 0, 255));
    TetrisPaint::paintWell(img, g, false);
    EXPECT_EQ(img.pixelColor(15 + 6, 6), TetrisPaint::WellColor) << "no figure in play";
}

}  // namespace
