#include "view/strokes/strokerules.h"

namespace strokes {

namespace {

bool InGrid(const CStrokeGrid &grid, int column, int row)
{
    return column >= 0 && row >= 0 && column < grid.GridWidth() && row < grid.GridHeight();
}

bool IsAuto(const CStrokeState &state)
{
    return state.m_tool == AUTO_TOOL;
}

void Repaint(CStrokeGrid &grid, int column, int row)
{
    grid.CellChanged(column, row);
    grid.UpdateOtherViews();
}

// The direction of the step from the recorded cell to (column, row), or 0 when
// the pointer is still in the recorded cell.
char StepDirection(const CStrokeState &state, int column, int row)
{
    if (column == state.m_lastCol)
        return row == state.m_lastRow ? 0 : '|';
    return row == state.m_lastRow ? '-' : '?';
}

void ContinueAuto(CStrokeState &state, CStrokeGrid &grid, int column, int row)
{
    if (state.m_lastCol != -1) {
        const char d = StepDirection(state, column, row);
        if (d == 0)
            return;
        char &cell = grid.Cell(column, row);
        if (state.m_lastDir == static_cast<unsigned char>(d) || state.m_lastDir == 0xFF) {
            // Straight on: crossing anything but our own line makes a joint.
            cell = (cell != BLANK_CELL && cell != d) ? PLUS_CELL : d;
        } else {
            // A turn: the corner is the cell the previous step wrote.
            grid.Cell(state.m_lastCol, state.m_lastRow) = PLUS_CELL;
            grid.CellChanged(state.m_lastCol, state.m_lastRow);
            cell = d;
        }
        state.m_lastDir = static_cast<unsigned char>(d);
    }
    state.m_lastCol = column;
    state.m_lastRow = row;
    Repaint(grid, column, row);
}

void ContinueFixed(CStrokeState &state, CStrokeGrid &grid, int column, int row)
{
    const char tool = static_cast<char>(state.m_tool);
    char &cell = grid.Cell(column, row);
    if (state.m_protect && cell == PLUS_CELL && tool != BLANK_CELL)
        return;
    // Auto Join plays no part in the drag.
    cell = tool;
    Repaint(grid, column, row);
}

// One move of the stroke into one cell, as if the pointer had stopped there.
void MoveInto(CStrokeState &state, CStrokeGrid &grid, int column, int row)
{
    // Outside the grid the move is ignored and the stroke goes on.
    if (!InGrid(grid, column, row))
        return;
    // Every in-range move marks the document, also one that writes nothing.
    grid.MarkModified();
    if (IsAuto(state))
        ContinueAuto(state, grid, column, row);
    else
        ContinueFixed(state, grid, column, row);
}

} // namespace

char PressResult(const CStrokeState &state, char before)
{
    const bool joins = state.m_join && before != BLANK_CELL && !(before == PLUS_CELL && !state.m_protect);
    return joins ? PLUS_CELL : static_cast<char>(state.m_tool);
}

void BeginStroke(CStrokeState &state, CStrokeGrid &grid, int column, int row)
{
    // 1. One undo step and the modified mark for the whole stroke, taken even
    //    when the press misses the grid.
    grid.RecordUndo();
    grid.MarkModified();
    // 2. A press outside the grid starts no stroke: the moves that follow draw
    //    nothing until the next press.
    if (!InGrid(grid, column, row))
        return;
    // 3. The press rule.
    char &cell = grid.Cell(column, row);
    if (IsAuto(state))
        cell = cell == BLANK_CELL ? BLANK_CELL : PLUS_CELL;
    else
        cell = PressResult(state, cell);
    // 4. Repainted even when unchanged.
    Repaint(grid, column, row);
    // 5. The stroke is on; its path starts here.
    state.m_drawing = 1;
    state.m_pathCol = column;
    state.m_pathRow = row;
    state.m_moved = 0;
}

void ContinueStroke(CStrokeState &state, CStrokeGrid &grid, int column, int row)
{
    // Without a stroke (a press outside the grid starts none) a move is nothing.
    if (!state.m_drawing)
        return;
    // The first move starts with a move inside the pressed cell, as a slow
    // stroke's first move event usually is; later paths start after the cell
    // of the previous pointer position, which its own move has handled.
    // Cells outside the grid on the way are moves that are ignored.
    // A move that stays in its cell is that cell's move once more.
    const bool stays = column == state.m_pathCol && row == state.m_pathRow;
    if (!state.m_moved) {
        state.m_moved = 1;
        MoveInto(state, grid, state.m_pathCol, state.m_pathRow);
    } else if (stays) {
        MoveInto(state, grid, column, row);
    }
    if (!stays) {
        WalkPath(state.m_pathCol, state.m_pathRow, column, row,
                 [&](int c, int r) { MoveInto(state, grid, c, r); });
        state.m_pathCol = column;
        state.m_pathRow = row;
    }
}

bool LastCellInGrid(int fromCol, int fromRow, int toCol, int toRow, int width, int height, int &column,
                    int &row)
{
    bool found = false;
    WalkPath(fromCol, fromRow, toCol, toRow, [&](int c, int r) {
        if (c >= 0 && r >= 0 && c < width && r < height) {
            column = c;
            row = r;
            found = true;
        }
    });
    return found;
}

void RightPress(const CStrokeState &state, CStrokeGrid &grid, int column, int row)
{
    // 1. Outside the grid the right press does nothing at all.
    if (!InGrid(grid, column, row))
        return;
    // 2. Modified mark, then the undo step.
    grid.MarkModified();
    grid.RecordUndo();
    // 3. A "+" gives back the tool; anything else is erased. Auto and the
    //    shape tools, which have no character of their own, erase all.
    char &cell = grid.Cell(column, row);
    if (IsAuto(state) || state.m_shape != ShapeTool::None)
        cell = BLANK_CELL;
    else
        cell = cell == PLUS_CELL ? static_cast<char>(state.m_tool) : BLANK_CELL;
    // 4. Repaint.
    Repaint(grid, column, row);
}

void LeftRelease(CStrokeState &state)
{
    state.m_drawing = 0;
    state.m_lastRow = -1;
    state.m_lastCol = -1;
    state.m_lastDir = 0xFF;
    state.m_pathCol = -1;
    state.m_pathRow = -1;
    state.m_moved = 0;
}

} // namespace strokes
