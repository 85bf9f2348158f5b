/*
 * Cuts a grid of cells into page-sized blocks, working out how many whole cells fit each way and
 * then stepping through the grid by those counts.
 */
#include "framework/ui/printlayout.h"

#include <algorithm>

namespace {
// How many cells of `cell` pixels fit after the one-pixel margin.
int CellsPerPage(int pagePixels, int cell)
{
    if (cell <= 0)
        return 1;
    // A 1001-pixel page takes 1000 / 300 = 3 cells of 300. A cell of 2000 gives 0, raised to 1
    // because a step of 0 would keep the layout loops from ending.
    return std::max(1, (pagePixels - 1) / cell);
}
} // namespace

QList<CPrintPage> LayoutPrintPages(const CPrintCells &grid, QSize page)
{
    QList<CPrintPage> pages;
    if (grid.columns <= 0 || grid.rows <= 0)
        return pages;
    const int across = CellsPerPage(page.width(), grid.cell.width());
    const int down = CellsPerPage(page.height(), grid.cell.height());
    for (int c = 0; c < grid.columns; c += across) {
        for (int r = 0; r < grid.rows; r += down) {
            // The last block takes what is left: 10 columns at 4 across give 4, 4 and 2.
            pages.append(CPrintPage{c, std::min(across, grid.columns - c),
                                    r, std::min(down, grid.rows - r)});
        }
    }
    return pages;
}
