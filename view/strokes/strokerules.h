#pragma once

#include "view/strokes/shaperules.h"
#include "view/strokes/strokegrid.h"

// The tool value meaning Auto mode; never a drawing character.
inline constexpr unsigned char AUTO_TOOL = 0xFF;
inline constexpr char BLANK_CELL = ' ';
inline constexpr char PLUS_CELL = '+';

// What the mouse rules read and change: the tool, the two rules on plus
// signs, the Auto memory and the stroke in progress, in the order the view
// declares them. The view derives from it; the cell size, the Grid option and
// the rubber band are the view's own.
struct CStrokeState
{
    int m_join = 1;                  // Auto Join: 0 off, other on
    int m_protect = 1;               // Protect +: 0 off, other on
    unsigned char m_lastDir = 0xFF;  // direction of the last Auto step; 0xFF none
    int m_lastRow = -1;              // last recorded Auto cell; -1 none
    int m_lastCol = -1;
    int m_drawing = 0;               // a stroke is in progress
    unsigned char m_tool = '*';      // the tool character, or AUTO_TOOL
    // Box or Line in place of the tool character; the character is then unused.
    ShapeTool m_shape = ShapeTool::None;
    // The cell of the stroke's previous pointer position, where the path of
    // the next move starts: the pressed cell until the first move. -1 none.
    int m_pathCol = -1;
    int m_pathRow = -1;
    int m_moved = 0;                 // the stroke has had its first move
};

// The mouse rules on cells. Column and row are what the pointer mapped to and
// may lie outside the grid; each rule says what it does then. None of them
// allocates memory.
namespace strokes {

// The left press without Shift.
void BeginStroke(CStrokeState &state, CStrokeGrid &grid, int column, int row);
// A pointer move; it draws only while a stroke is in progress. Every cell of
// the path from the previous pointer position to this one is a move of its
// own, so a fast stroke draws what a slow one along the same path draws.
void ContinueStroke(CStrokeState &state, CStrokeGrid &grid, int column, int row);
// The right press: takes one cell back.
void RightPress(const CStrokeState &state, CStrokeGrid &grid, int column, int row);
// The left release: ends the stroke.
void LeftRelease(CStrokeState &state);

// What a fixed tool's press writes into a cell holding `before`.
char PressResult(const CStrokeState &state, char before);

// The last cell of a width x height grid on the path from one pointer cell to
// the next, the start left out: where a band's far corner ends when every cell
// of the path is a move of its own. False when the path never enters the grid.
bool LastCellInGrid(int fromCol, int fromRow, int toCol, int toRow, int width, int height, int &column,
                    int &row);

// Calls visit(column, row) for each cell of the 8-connected line from
// (fromCol, fromRow) to (toCol, toRow) as Bresenham's algorithm walks it, the
// end included and the start left out.
template <typename Visit>
void WalkPath(int fromCol, int fromRow, int toCol, int toRow, Visit &&visit)
{
    const int dx = toCol > fromCol ? toCol - fromCol : fromCol - toCol;
    const int dy = toRow > fromRow ? toRow - fromRow : fromRow - toRow;
    const int sx = toCol > fromCol ? 1 : -1;
    const int sy = toRow > fromRow ? 1 : -1;
    int err = dx - dy;
    int c = fromCol;
    int r = fromRow;
    while (c != toCol || r != toRow) {
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            c += sx;
        }
        if (e2 < dx) {
            err += dx;
            r += sy;
        }
        visit(c, r);
    }
}

} // namespace strokes
