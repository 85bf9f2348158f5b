#pragma once

#include <QString>

class COrvendalView;

// The drawing as assistive technology reads it: the view is a text object of
// one line per row (each row's cells, then a line end), named after the
// document ("note.txt drawing, 80 by 24"), with its caret at the keyboard
// cursor and the selected rectangle as the text's selection. The cursor
// cell's character and place are its description, announced as it moves.
namespace accessibledrawing {

// Puts the view's interface in place of the scroll area's; called once.
void Install();
// The cursor moved, or the selection with it: tells the screen reader.
void CursorMoved(COrvendalView &view);
// What the description says of the cursor cell: "A, column 3, row 2".
QString CellDescription(char cell, int column, int row);

} // namespace accessibledrawing
