#pragma once

#include <QRgb>

#include <array>
#include <functional>

// The rules of the falling-blocks game, kept apart from its window so every rule can be
// played through without a display.
//
// The well (stakan) has rows -3 to 20 and columns 1 to 10. Rows 1 to 20 are seen (row 1 at
// the top); rows -3 to 0 lie above the visible part, where a new figure is brought in. A cell
// is 0 when empty, otherwise the colour of the block fixed there.
//
// A figure is a 4 x 4 grid of flags; its block (i, j), both 1-based, lies in well row
// i + y - 1 and column j + x - 1.
using TetrisFigure = std::array<std::array<int, 4>, 4>;  // [i - 1][j - 1]

class TetrisGame {
public:
    static constexpr int TopRow = -3;
    static constexpr int BottomRow = 20;
    static constexpr int Columns = 10;
    static constexpr int Kinds = 11;
    static constexpr int Rotations = 4;
    static constexpr int ColorCount = 12;
    static constexpr int MaxLevel = 5;
    static constexpr int PointsPerRow = 10;

    static const TetrisFigure &figures(int kind, int rotation);  // kind 1..11, rotation 1..4
    static QRgb colors(int index);                              // index 0..11
    // Fall interval of a speed level, in milliseconds.
    static int intervalForLevel(int level) { return 600 - 100 * level; }
    // The level a score reaches; below 300 the level stays as it is.
    static int levelForScore(int total, int currentLevel);

    // Source of random numbers: returns a value in 0..n-1. The default one is seeded from
    // the clock at every new game.
    using Random = std::function<int(int n)>;
    void setRandom(Random r) { m_random = std::move(r); m_ownRandom = false; }

    // What a landing did, for the window to show.
    struct Landing {
        bool landed = false;    // the figure was fixed (otherwise it only moved down)
        int rows = 0;           // full rows cleared
        bool gameOver = false;  // a block was fixed in row 0
    };

    TetrisGame();

    // stakan
    int cell(int row, int column) const;
    void setCell(int row, int column, QRgb color);
    void clearWell();

    const TetrisFigure &figure() const { return m_figure; }
    int kind() const { return m_kind; }
    int rotation() const { return m_rotation; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    QRgb color() const { return m_color; }
    const TetrisFigure &nextFigure() const { return m_nextfig; }
    int nextKind() const { return m_nextkind; }
    int nextRotation() const { return m_nextrotation; }
    QRgb nextColor() const { return m_nextcolor; }
    int total() const { return m_total; }
    int level() const { return m_level; }

    // Empty well, score 0, level 1, a next figure chosen and brought in above the well.
    void newGame();
    // Empty well, score 0; the figures are kept but no longer matter.
    void stop();

    void genNextFigure();
    void nextFigure();
    // Puts a figure straight into play; used to set up positions.
    void placeFigure(int kind, int rotation, int x, int y, QRgb color);

    bool canMoveLeft() const;
    bool canMoveRight() const;
    bool canMoveDown() const;
    bool canRotate() const;
    void moveLeft() { --m_x; }
    void moveRight() { ++m_x; }
    void moveDown() { ++m_y; }
    void rotate();

    // Fixes the figure, clears full rows, scores them and brings in the next figure unless
    // the game is over.
    Landing stopMove();
    // One step of the fall: down when possible, otherwise land.
    Landing tick();
    // Down as far as possible, then land.
    Landing drop();

    // Visits the well cells covered by the current figure (row, column).
    template<typename F> void forEachBlock(F &&f) const { forEachBlockOf(m_figure, m_x, m_y, f); }
    template<typename F>
    static void forEachBlockOf(const TetrisFigure &fig, int x, int y, F &&f)
    {
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j)
                if (fig[i - 1][j - 1])
                    f(i + y - 1, j + x - 1);
    }

private:
    static bool inWell(int row, int column);
    bool fits(const TetrisFigure &fig, int x, int y) const;
    int random(int n);
    void fixFigure();
    int checkStakan();
    bool gameOver() const;

    std::array<std::array<QRgb, Columns>, BottomRow - TopRow + 1> m_stakan{};
    TetrisFigure m_figure{};
    int m_kind = 1;
    int m_rotation = 1;
    int m_x = 4;
    int m_y = 1;
    QRgb m_color = 0;
    TetrisFigure m_nextfig{};
    int m_nextkind = 1;
    int m_nextrotation = 1;
    QRgb m_nextcolor = 0;
    int m_total = 0;
    int m_level = 1;
    Random m_random;
    bool m_ownRandom = true;
};
