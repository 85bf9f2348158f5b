/*
 * Measures the part of a document that paper has to show, with cells sized for the given device,
 * and tests whether a single page holds any character.
 */
#include "view/paint/printcells.h"

#include "document/drawingexport.h"
#include "document/orvendaldoc.h"
#include "view/cells/cellgeometry.h"

#include <QFont>

namespace printcells {

CPrintCells Cells(const COrvendalDoc *doc, QPaintDevice &device)
{
    if (!doc)
        return CPrintCells{};
    const QRect used = drawingexport::UsedExtent(doc->m_rows, doc->m_width, doc->m_height);
    // Counted from column 0, and right() is inclusive: a last used column of 9 gives 10 columns. A
    // null extent still gives one cell.
    const int columns = used.isNull() ? 1 : used.right() + 1;
    const int rows = used.isNull() ? 1 : used.bottom() + 1;
    return CPrintCells{columns, rows, cells::MeasureCell(cells::FixedFont(), &device),
                       QPoint(cells::kFrame, cells::kFrame)};
}

bool PageBlank(const COrvendalDoc *doc, const CPrintPage &page)
{
    if (!doc || !doc->m_rows)
        return true;
    // A page may reach past the grid's edge; the part beyond it counts as blank.
    for (int r = page.firstRow; r < page.firstRow + page.rows && r < doc->m_height; ++r) {
        const char *row = doc->m_rows[r];
        for (int c = page.firstColumn; c < page.firstColumn + page.columns && c < doc->m_width; ++c)
            if (row[c] != ' ')
                return false;
    }
    return true;
}

} // namespace printcells
