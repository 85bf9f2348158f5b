/*
 * Gathers changed rectangles and hands them over as one region, comparing each new one only with
 * the last kept, so adding stays cheap.
 */
#include "view/cells/framechanges.h"

void CFrameChanges::AddCell(const QRect &cell)
{
    if (!m_cells.empty()) {
        QRect &last = m_cells.back();
        if (last.contains(cell))
            return;
        const bool sameRow = last.top() == cell.top() && last.height() == cell.height();
        const bool sameColumn = last.left() == cell.left() && last.width() == cell.width();
        // right() is the last pixel inside a QRect, so neighbours touch when one starts at the
        // pixel after it.
        if (sameRow && (cell.left() == last.right() + 1 || cell.right() + 1 == last.left())) {
            last = last.united(cell);
            return;
        }
        if (sameColumn && (cell.top() == last.bottom() + 1 || cell.bottom() + 1 == last.top())) {
            last = last.united(cell);
            return;
        }
    }
    m_cells.push_back(cell);
}

QRegion CFrameChanges::TakeCells()
{
    QRegion region;
    for (const QRect &rect : m_cells)
        region |= rect;
    m_cells.clear();
    return region;
}
