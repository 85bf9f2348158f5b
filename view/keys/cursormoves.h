#pragma once

#include "view/keys/cursormark.h"

#include <QPoint>

class COrvendalDoc;

// The keyboard cursor on the document: where it stands, what decides whether
// its mark shows, and the arrows' moves of it and of the selection.
namespace cursormoves {

// The insertion point when there is one, else `fallback` kept inside the
// grid, else the top-left cell.
QPoint CursorCell(const COrvendalDoc *doc, QPoint fallback);
CCursorMark::CState MarkState(const COrvendalDoc *doc, bool focused);

struct CMove
{
    QPoint cell;           // where the cursor went, inside the grid
    bool hadBlock = false; // a selected block went with the move
};
// The arrows without an insertion point: the cursor becomes the insertion
// point at the cell, kept inside the grid.
CMove MoveTo(COrvendalDoc &doc, int column, int row);
// Shift+arrows: the selection, from the cursor when there is none, has its far
// corner moved by cells, as the pointer of a Shift+drag would; returns it.
QPoint Stretch(COrvendalDoc &doc, QPoint cursor, QPoint step);

} // namespace cursormoves
