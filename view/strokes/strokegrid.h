#pragma once

// What a stroke needs of the grid it edits and of the world around it. The
// view answers with the document's cells and its own repaint; the tests answer
// with a plain grid that records what was asked.
class CStrokeGrid
{
public:
    virtual ~CStrokeGrid() = default;

    virtual int GridWidth() const = 0;
    virtual int GridHeight() const = 0;
    // The cell at (column, row); callers pass in-range cells only.
    virtual char &Cell(int column, int row) = 0;

    virtual void MarkModified() = 0;
    // Copies the whole grid into the undo ring before the stroke changes it.
    virtual void RecordUndo() = 0;
    // Repaints exactly this cell.
    virtual void CellChanged(int column, int row) = 0;
    // Repaints a block of cells; a box or a line reports its edges this way.
    virtual void CellsChanged(int column, int row, int columns, int rows)
    {
        for (int r = row; r < row + rows; ++r)
            for (int c = column; c < column + columns; ++c)
                CellChanged(c, r);
    }
    // Tells the document's other views that the grid changed.
    virtual void UpdateOtherViews() = 0;
};
