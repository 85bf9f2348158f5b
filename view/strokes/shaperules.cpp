/*
 * Turns a drag between two cells into a box or a line of characters. Begin and Move keep the
 * drag's two cells and the direction of its elbow, and ForEachCell alone decides which character
 * goes where. Draw passes each of those characters through Joined, which settles it against what
 * the cell already holds. Finish wraps Draw in the undo step and the repaint, using the blocks
 * from Spans. A drag whose tool is None makes every step after Begin do nothing.
 */
#include "view/strokes/shaperules.h"

#include <initializer_list>

namespace shapes {

namespace {

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

int Min(int a, int b)
{
    return a < b ? a : b;
}

int Max(int a, int b)
{
    return a < b ? b : a;
}

int Distance(int a, int b)
{
    return a < b ? b - a : a - b;
}

bool IsLine(char c)
{
    return c == '-' || c == '|' || c == '+';
}

// Calls cell(column, row, character, isArrowhead) for every cell of the shape.
template <typename Cell>
void ForEachCell(const CShapeDrag &drag, Cell &&cell)
{
    const int fc = drag.fromCol, fr = drag.fromRow, tc = drag.toCol, tr = drag.toRow;
    if (drag.tool == ShapeTool::None || (fc == tc && fr == tr))
        return;
    // The ends may come in either order and both are included, so a segment can be drawn toward
    // the left or upward.
    const auto row = [&](int r, int c1, int c2, char ch) {
        for (int c = Min(c1, c2); c <= Max(c1, c2); ++c)
            cell(c, r, ch, false);
    };
    const auto column = [&](int c, int r1, int r2, char ch) {
        for (int r = Min(r1, r2); r <= Max(r1, r2); ++r)
            cell(c, r, ch, false);
    };
    if (drag.tool == ShapeTool::Box) {
        const int left = Min(fc, tc), right = Max(fc, tc), top = Min(fr, tr), bottom = Max(fr, tr);
        if (top == bottom) {
            row(top, left, right, '-');
        } else if (left == right) {
            column(left, top, bottom, '|');
        } else {
            row(top, left + 1, right - 1, '-');
            row(bottom, left + 1, right - 1, '-');
            column(left, top + 1, bottom - 1, '|');
            column(right, top + 1, bottom - 1, '|');
            // The corners come last because the sides can run over them: in a box with left 4 and
            // right 5, left + 1 and right - 1 are 5 and 4, so the horizontal runs cover both
            // corner columns. Joined gives "+" here whatever the cell holds.
            for (const int c : {left, right})
                for (const int r : {top, bottom})
                    cell(c, r, '+', false);
        }
        return;
    }
    // A line: the last segment's direction points the arrowhead.
    char head = 0;
    // A shared row or column makes a straight line, whatever drag.start says.
    if (fr == tr) {
        row(fr, fc, tc, '-');
        head = tc > fc ? '>' : '<';
    } else if (fc == tc) {
        column(fc, fr, tr, '|');
        head = tr > fr ? 'v' : '^';
    } else if (drag.start == LineStart::Vertical
               || (drag.start == LineStart::Undecided && Distance(fr, tr) > Distance(fc, tc))) {
        // From (2, 1) to (6, 9) this runs down column 2, then along row 9, bends at (2, 9) and
        // points ">". The bend is written after both segments, so it is "+" even without joining.
        column(fc, fr, tr, '|');
        row(tr, fc, tc, '-');
        cell(fc, tr, '+', false);
        head = tc > fc ? '>' : '<';
    } else {
        row(fr, fc, tc, '-');
        column(tc, fr, tr, '|');
        cell(tc, fr, '+', false);
        head = tr > fr ? 'v' : '^';
    }
    if (drag.arrow)
        cell(tc, tr, head, true);
}

// Protection is tested first and holds against arrowheads too. With joining on, "-" over "|" gives
// "+", while "-" over "-" stays "-".
char Joined(char before, char drawn, bool arrowhead, int join, int protect)
{
    if (protect && before == '+')
        return before;
    if (!arrowhead && join && IsLine(before) && before != drawn)
        return '+';
    return drawn;
}

} // namespace

void Begin(CShapeDrag &drag, ShapeTool tool, const CStrokeGrid &grid, int column, int row)
{
    // The reset comes before the range test, so a press outside the grid leaves no drag behind. It
    // clears arrow as well, which therefore has to be set after this call.
    drag = CShapeDrag{};
    if (tool == ShapeTool::None || column < 0 || row < 0 || column >= grid.GridWidth()
        || row >= grid.GridHeight())
        return;
    drag.tool = tool;
    drag.fromCol = drag.toCol = column;
    drag.fromRow = drag.toRow = row;
}

void Move(CShapeDrag &drag, const CStrokeGrid &grid, int column, int row)
{
    if (drag.tool == ShapeTool::None)
        return;
    drag.toCol = Clamp(column, 0, grid.GridWidth() - 1);
    drag.toRow = Clamp(row, 0, grid.GridHeight() - 1);
    // Tested after clamping. From (4, 4), a first move to (5, 7) covers three rows and one column
    // and gives Vertical; a tie gives Horizontal. The choice then holds until the pointer is back
    // in the pressed cell.
    if (drag.toCol == drag.fromCol && drag.toRow == drag.fromRow)
        drag.start = LineStart::Undecided;
    else if (drag.start == LineStart::Undecided)
        drag.start = Distance(drag.fromRow, drag.toRow) > Distance(drag.fromCol, drag.toCol)
                         ? LineStart::Vertical
                         : LineStart::Horizontal;
}

void Draw(const CShapeDrag &drag, CStrokeGrid &grid, int join, int protect)
{
    // The arrowhead meets what its cell held before the line ran into it.
    const char end = drag.tool != ShapeTool::None ? grid.Cell(drag.toCol, drag.toRow) : 0;
    // With both options on, a "-" run ending on "|" has already turned that cell into "+". Judged
    // by the saved "|", the arrowhead replaces it; judged by the new "+", it would be held off.
    ForEachCell(drag, [&](int c, int r, char drawn, bool arrowhead) {
        char &cell = grid.Cell(c, r);
        cell = Joined(arrowhead ? end : cell, drawn, arrowhead, join, protect);
    });
}

void Finish(CShapeDrag &drag, CStrokeGrid &grid, int join, int protect)
{
    // The undo step copies the grid, so it has to precede Draw, and Spans still needs the drag, so
    // the reset comes last.
    if (drag.tool != ShapeTool::None && (drag.fromCol != drag.toCol || drag.fromRow != drag.toRow)) {
        // 1. One undo step and the modified mark for the whole shape.
        grid.RecordUndo();
        grid.MarkModified();
        // 2. The cells, as the preview showed them.
        Draw(drag, grid, join, protect);
        // 3. Their repaint.
        CCellSpan spans[4];
        const int count = Spans(drag, spans);
        for (int i = 0; i < count; ++i)
            grid.CellsChanged(spans[i].column, spans[i].row, spans[i].columns, spans[i].rows);
        grid.UpdateOtherViews();
    }
    drag = CShapeDrag{};
}

int Spans(const CShapeDrag &drag, CCellSpan (&out)[4])
{
    if (drag.tool == ShapeTool::None)
        return 0;
    // Every box and line lies on the edges of the block between its two
    // cells: four thin blocks, however large the shape.
    const int left = Min(drag.fromCol, drag.toCol), right = Max(drag.fromCol, drag.toCol);
    const int top = Min(drag.fromRow, drag.toRow), bottom = Max(drag.fromRow, drag.toRow);
    const int width = right - left + 1, height = bottom - top + 1;
    // From (3, 2) to (7, 5) these are two rows of 5 cells and two columns of 4. The blocks share
    // their corners, and for a straight line two of them coincide.
    out[0] = {left, top, width, 1};
    out[1] = {left, bottom, width, 1};
    out[2] = {left, top, 1, height};
    out[3] = {right, top, 1, height};
    return 4;
}

} // namespace shapes
