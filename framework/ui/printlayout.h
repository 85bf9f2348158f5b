#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

// What a view prints: a grid of `columns` by `rows` cells, each `cell` device
// pixels, drawn one pixel in from the surface's corner (cell (c, r) starts at
// (1 + c * cell.width(), 1 + r * cell.height())).
struct CPrintCells
{
    int columns = 0;
    int rows = 0;
    QSize cell{1, 1};
    // Where cell (0, 0) starts in the view's own coordinates.
    QPoint origin{0, 0};
};

// One printed page: the block of cells it shows.
struct CPrintPage
{
    int firstColumn = 0;
    int columns = 0;
    int firstRow = 0;
    int rows = 0;

    bool operator==(const CPrintPage &) const = default;
};

// Cuts the grid into pages of `page` device pixels at cell bounds, so that
// every cell reaches paper whole. The pages go down the first band of columns,
// then down the next band, and so on; a page always holds at least one cell,
// even when a cell is larger than the page. An empty grid gives no page.
QList<CPrintPage> LayoutPrintPages(const CPrintCells &grid, QSize page);
