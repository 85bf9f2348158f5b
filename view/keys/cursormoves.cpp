/*
 * Finds the keyboard cursor's cell and applies arrow moves directly to the document's selection
 * corners. MoveTo puts both corners on one cell, while Stretch keeps the first as the anchor and
 * moves the second. Repaints and view updates are left to the caller.
 */
#include "view/keys/cursormoves.h"

#include "document/orvendaldoc.h"

#include <algorithm>

namespace cursormoves {

QPoint CursorCell(const COrvendalDoc *doc, QPoint fallback)
{
    // An empty grid must leave here, since the clamps below need an upper bound of at least 0.
    if (!doc || doc->m_width <= 0 || doc->m_height <= 0)
        return QPoint(0, 0);
    if (doc->HasInsertionPoint())
        return QPoint(doc->m_selX1, doc->m_selY1);
    return QPoint(std::clamp(fallback.x(), 0, doc->m_width - 1), std::clamp(fallback.y(), 0, doc->m_height - 1));
}

CCursorMark::CState MarkState(const COrvendalDoc *doc, bool focused)
{
    CCursorMark::CState state;
    state.insertionPoint = doc && doc->HasInsertionPoint();
    state.block = doc && doc->HasSelection() && !state.insertionPoint;
    state.focused = focused;
    return state;
}

CMove MoveTo(COrvendalDoc &doc, int column, int row)
{
    column = std::clamp(column, 0, doc.m_width - 1);
    row = std::clamp(row, 0, doc.m_height - 1);
    // Read before the corners are overwritten, which erases the block.
    const bool hadBlock = doc.HasSelection() && !doc.HasInsertionPoint();
    doc.m_selX1 = doc.m_selX2 = column;
    doc.m_selY1 = doc.m_selY2 = row;
    return {QPoint(column, row), hadBlock};
}

QPoint Stretch(COrvendalDoc &doc, QPoint cursor, QPoint step)
{
    if (!doc.HasSelection()) {
        doc.m_selX1 = doc.m_selX2 = cursor.x();
        doc.m_selY1 = doc.m_selY2 = cursor.y();
    }
    // A corner on the grid's far edge (Select All, a placement reaching the
    // edge) stays there until a key moves it back inside.
    doc.m_selX2 = std::clamp(doc.m_selX2 + step.x(), 0, std::max(doc.m_width - 1, doc.m_selX2));
    // With height 20 and the corner at 20, a step down stays at 20 and a step up gives 19.
    doc.m_selY2 = std::clamp(doc.m_selY2 + step.y(), 0, std::max(doc.m_height - 1, doc.m_selY2));
    return QPoint(doc.m_selX2, doc.m_selY2);
}

} // namespace cursormoves
