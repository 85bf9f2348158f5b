/*
 * Overwrites the selected cells with spaces in the document's own rows, reading the rectangle and
 * pushing the undo step before anything changes, then clears the selection.
 */
#include "document/blockedit.h"

#include <algorithm>
#include <cstring>

namespace blockedit {

void DeleteSelection(COrvendalDoc &doc)
{
    if (!doc.HasSelection() || !doc.m_rows)
        return;
    const QRect cells = doc.SelectedCells();
    doc.PushUndo();
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        std::memset(doc.m_rows[r] + cells.left(), ' ', static_cast<size_t>(cells.width()));
    doc.ClearSelection();
    doc.UpdateAllViews(nullptr);
    doc.SetModifiedFlag(true);
}

} // namespace blockedit
