#include "document/blockmove.h"

#include <algorithm>
#include <cstring>

using blockedit::CCorners;

namespace {

CCorners CornersOf(const COrvendalDoc &doc)
{
    return CCorners{doc.m_selX1, doc.m_selY1, doc.m_selX2, doc.m_selY2};
}

} // namespace

bool CBlockMove::Begin(const COrvendalDoc &doc)
{
    m_active = false;
    m_block = doc.SelectedCells();
    if (m_block.isEmpty() || !doc.m_rows)
        return false;
    m_width = doc.m_width;
    m_height = doc.m_height;
    m_corners = CornersOf(doc);
    m_offset = QPoint();
    m_stepTaken = false;
    m_before = Current(doc);
    m_after = m_before;
    m_afterCorners = m_corners;
    m_active = true;
    return true;
}

std::vector<char> CBlockMove::Current(const COrvendalDoc &doc) const
{
    std::vector<char> grid(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    for (int r = 0; r < m_height; ++r)
        std::memcpy(grid.data() + static_cast<size_t>(r) * m_width, doc.m_rows[r], static_cast<size_t>(m_width));
    return grid;
}

QRect CBlockMove::OffsetsInside() const
{
    return QRect(QPoint(-m_block.left(), -m_block.top()),
                 QPoint(m_width - 1 - m_block.right(), m_height - 1 - m_block.bottom()));
}

bool CBlockMove::Unchanged(const COrvendalDoc &doc) const
{
    if (!m_active || doc.m_width != m_width || doc.m_height != m_height || !doc.m_rows
        || CornersOf(doc) != m_afterCorners)
        return false;
    for (int r = 0; r < m_height; ++r) {
        if (std::memcmp(m_after.data() + static_cast<size_t>(r) * m_width, doc.m_rows[r],
                        static_cast<size_t>(m_width)) != 0)
            return false;
    }
    return true;
}

void CBlockMove::Compose(QPoint offset, Blanks blanks, std::vector<char> &grid) const
{
    grid = m_before;
    const auto at = [this](std::vector<char> &g, int c, int r) -> char & {
        return g[static_cast<size_t>(r) * m_width + static_cast<size_t>(c)];
    };
    for (int r = m_block.top(); r <= m_block.bottom(); ++r)
        for (int c = m_block.left(); c <= m_block.right(); ++c)
            at(grid, c, r) = ' ';
    for (int r = m_block.top(); r <= m_block.bottom(); ++r) {
        const int to = r + offset.y();
        if (to < 0 || to >= m_height)
            continue;
        for (int c = m_block.left(); c <= m_block.right(); ++c) {
            const int column = c + offset.x();
            const char cell = m_before[static_cast<size_t>(r) * m_width + static_cast<size_t>(c)];
            if (column < 0 || column >= m_width || (blanks == Blanks::Keep && cell == ' '))
                continue;
            at(grid, column, to) = cell;
        }
    }
}

CCorners CBlockMove::MovedCorners(QPoint offset) const
{
    // A corner stays a grid cell; a block moved against the right or bottom
    // edge therefore keeps the cells there but the selection does not. A
    // corner already on the far edge (Select All, a placement that reached
    // it) may stay on it, so the block keeps its last column or row.
    const auto column = [this, &offset](int x) {
        return std::clamp(x + offset.x(), 0, x == m_width ? m_width : m_width - 1);
    };
    const auto row = [this, &offset](int y) {
        return std::clamp(y + offset.y(), 0, y == m_height ? m_height : m_height - 1);
    };
    return CCorners{column(m_corners.x1), row(m_corners.y1), column(m_corners.x2), row(m_corners.y2)};
}

void CBlockMove::CopyIn(COrvendalDoc &doc, const std::vector<char> &grid) const
{
    for (int r = 0; r < m_height; ++r)
        std::memcpy(doc.m_rows[r], grid.data() + static_cast<size_t>(r) * m_width, static_cast<size_t>(m_width));
}

void CBlockMove::MoveTo(COrvendalDoc &doc, QPoint offset, Blanks blanks)
{
    if (!m_active || doc.m_width != m_width || doc.m_height != m_height || !doc.m_rows)
        return;
    // 1. One undo step for the whole move, before its first cell changes;
    // Undo and Redo bring the selection back with the block.
    if (!m_stepTaken) {
        doc.PushUndo();
        doc.KeepSelectionWithStep();
        m_stepTaken = true;
    }
    // 2. The grid as it was, with the block at its new place.
    Compose(offset, blanks, m_after);
    CopyIn(doc, m_after);
    // 3. The selection goes with the block.
    m_offset = offset;
    m_afterCorners = MovedCorners(offset);
    doc.m_selX1 = m_afterCorners.x1;
    doc.m_selY1 = m_afterCorners.y1;
    doc.m_selX2 = m_afterCorners.x2;
    doc.m_selY2 = m_afterCorners.y2;
    doc.SetModifiedFlag(true);
}
