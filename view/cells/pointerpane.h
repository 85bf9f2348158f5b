#pragma once

#include <QString>
#include <QStringList>

// What the status bar says about the pointer: the cell under it while it is
// over the grid, the size of the rectangle a band covers while one is
// dragged, and nothing elsewhere. Kept as numbers, so a move that stays in
// its cell is told apart without building a text.
struct CPointerPane
{
    enum class Kind { Blank, Cell, Band };

    Kind kind = Kind::Blank;
    int x = 0;
    int y = 0;

    static CPointerPane Cell(int column, int row) { return {Kind::Cell, column, row}; }
    // The cells Copy would take from a selection with these corners.
    static CPointerPane Band(int x1, int y1, int x2, int y2);

    // "column, row", "width x height", or empty.
    QString Text() const;

    bool operator==(const CPointerPane &) const = default;
};

// The widest texts the pane can show: the last cell of the largest grid and
// a band over all of it.
QStringList PointerPaneTexts();
