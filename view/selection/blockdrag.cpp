/*
 * Runs the drag of a selected block on a copy of the cells, so the document stays untouched until
 * the release. Press opens the move and sizes the buffers, Follow and SetBlanks recompose them
 * when the offset or the blank rule changes, and Show points a picture at the composed rows.
 * Release and Cancel both end the move.
 */
#include "view/selection/blockdrag.h"

#include "view/paint/gridpainter.h"

#include <cstring>

bool CBlockDrag::Press(const COrvendalDoc &doc, int column, int row)
{
    if (!doc.SelectedCells().contains(column, row) || !m_move.Begin(doc))
        return false;
    m_pressCell = QPoint(column, row);
    m_offset = QPoint();
    m_blanks = Blanks::Cover;
    m_width = doc.m_width;
    m_rowBytes.assign(static_cast<size_t>(doc.m_width + 1) * static_cast<size_t>(doc.m_height), '\0');
    m_rows.resize(static_cast<size_t>(doc.m_height));
    // The pointers are taken only after assign has sized m_rowBytes, since a reallocation would
    // leave them dangling. With a width of 80, row 2 starts at byte 162.
    for (int r = 0; r < doc.m_height; ++r)
        m_rows[static_cast<size_t>(r)] = m_rowBytes.data() + static_cast<size_t>(r) * (doc.m_width + 1);
    Compose();
    m_changed = m_move.Block();
    return true;
}

QRect CBlockDrag::PlaceAt(QPoint offset) const
{
    return m_move.Block().translated(offset);
}

// Copies m_width bytes per row, so the zero that Press left after each row survives.
void CBlockDrag::Compose()
{
    m_move.Compose(m_offset, m_blanks, m_preview);
    for (size_t r = 0; r < m_rows.size(); ++r)
        std::memcpy(m_rows[r], m_preview.data() + r * static_cast<size_t>(m_width), static_cast<size_t>(m_width));
}

bool CBlockDrag::Follow(int column, int row, Blanks blanks)
{
    if (!Active())
        return false;
    const QPoint offset = QPoint(column, row) - m_pressCell;
    if (offset == m_offset && blanks == m_blanks)
        return false;
    // The old place is blank in every preview; only the block's last and new
    // places change.
    m_changed = PlaceAt(m_offset) | PlaceAt(offset);
    m_offset = offset;
    m_blanks = blanks;
    Compose();
    return true;
}

bool CBlockDrag::SetBlanks(Blanks blanks)
{
    if (!Active() || blanks == m_blanks)
        return false;
    m_blanks = blanks;
    m_changed = PlaceAt(m_offset);
    Compose();
    return true;
}

bool CBlockDrag::Release(COrvendalDoc &doc, Blanks blanks)
{
    if (!Active())
        return false;
    // The grid can differ from the last preview both where the block came from and where it was
    // shown. Both places are read before End closes the move.
    m_changed = m_move.Block() | PlaceAt(m_offset);
    const bool write = m_offset != QPoint() && m_move.Unchanged(doc);
    if (write)
        m_move.MoveTo(doc, m_offset, blanks);
    m_move.End();
    return write;
}

void CBlockDrag::Cancel()
{
    if (Active())
        m_changed = m_move.Block() | PlaceAt(m_offset);
    m_move.End();
}

void CBlockDrag::Show(CGridPicture &picture) const
{
    // The rows have the size taken at the press, so a picture of any other size keeps its own.
    if (!Active() || picture.rowCount != static_cast<int>(m_rows.size()) || picture.columns != m_width)
        return;
    picture.rows = m_rows.data();
    const blockedit::CCorners corners = m_move.MovedCorners(m_offset);
    picture.selX1 = corners.x1;
    picture.selY1 = corners.y1;
    picture.selX2 = corners.x2;
    picture.selY2 = corners.y2;
}
