#pragma once

#include "view/strokes/strokegrid.h"

// The tools that draw a whole shape in one drag, in place of a character.
enum class ShapeTool : unsigned char { None, Box, Line };

// Which way an elbow line leaves its pressed cell.
enum class LineStart : unsigned char { Undecided, Horizontal, Vertical };

// A box or a line being dragged out: from the pressed cell to the cell under
// the pointer, kept inside the grid.
struct CShapeDrag
{
    ShapeTool tool = ShapeTool::None;  // None: no drag in progress
    int fromCol = -1;
    int fromRow = -1;
    int toCol = -1;
    int toRow = -1;
    // The axis the pointer first left the pressed cell along; back in the
    // pressed cell, it is undecided again.
    LineStart start = LineStart::Undecided;
    bool arrow = false;                // the line ends in an arrowhead
};

// A block of cells, for repainting what a shape covers.
struct CCellSpan
{
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
};

// The rules of the Box and Line tools. A box has "+" at its four corners, "-"
// along the top and bottom and "|" along the sides; a box of one row or one
// column is a line. A line runs straight along a row or a column, or makes an
// elbow of two segments with "+" at the bend. Both cells of the drag belong to
// the shape; a drag that never leaves its cell draws nothing.
namespace shapes {

// The press: starts a drag on an in-range cell; outside the grid nothing.
void Begin(CShapeDrag &drag, ShapeTool tool, const CStrokeGrid &grid, int column, int row);
// A pointer move: the far cell follows, held inside the grid.
void Move(CShapeDrag &drag, const CStrokeGrid &grid, int column, int row);
// Writes the shape into the cells, nothing else: what the preview shows and
// the release writes. With Auto Join a side that crosses or meets a "-", "|"
// or "+" of another direction leaves "+" there; with Protect + a "+" stays.
// An arrowhead replaces whatever its cell holds but a protected "+".
void Draw(const CShapeDrag &drag, CStrokeGrid &grid, int join, int protect);
// The release: one undo step, the modified mark, the shape written and its
// cells repainted; then the drag ends. A shape of one cell writes nothing and
// records nothing.
void Finish(CShapeDrag &drag, CStrokeGrid &grid, int join, int protect);
// The blocks the shape covers, at most four; returns how many.
int Spans(const CShapeDrag &drag, CCellSpan (&out)[4]);

} // namespace shapes
