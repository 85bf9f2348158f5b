#include "document/blockedit.h"

#include <algorithm>
#include <cstring>

namespace blockedit {

QRect SelectedCells(const COrvendalDoc &doc)
{
    if (!doc.HasSelection())
        return QRect();
    const int left = std::clamp(std::min(doc.m_selX1, doc.m_selX2), 0, doc.m_width);
    const int right = std::clamp(std::max(doc.m_selX1, doc.m_selX2), 0, doc.m_width);
    const int top = std::clamp(std::min(doc.m_selY1, doc.m_selY2), 0, doc.m_height);
    const int bottom = std::clamp(std::max(doc.m_selY1, doc.m_selY2), 0, doc.m_height);
    return QRect(left, top, right - left, bottom - top);
}

void DeleteSelection(COrvendalDoc &doc)
{
    if (!doc.HasSelection() || !doc.m_rows)
        return;
    const QRect cells = SelectedCells(doc);
    doc.PushUndo();
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        std::memset(doc.m_rows[r] + cells.left(), ' ', static_cast<size_t>(cells.width()));
    doc.ClearSelection();
    doc.UpdateAllViews(nullptr);
    doc.SetModifiedFlag(true);
}

} // namespace blockedit
