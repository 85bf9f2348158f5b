/*
 * Measures the character cell and converts between cells and document pixels. Nothing is kept
 * between calls: the cell size is passed in each time, and the divisions rely on both its sides
 * being at least 1, as MeasureCell makes them.
 */
#include "view/cells/cellgeometry.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace cells {

QFont FixedFont(int percent)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (percent == 100)
        return font;
    // Qt reports -1 for whichever of the two sizes was not set. Pixel sizes are whole, so they are
    // rounded: 13 pixels at 125 percent give (1625 + 50) / 100 = 16.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, (font.pixelSize() * percent + 50) / 100));
    return font;
}

QSize MeasureCell(const QFont &font, const QPaintDevice *device)
{
    const QFontMetrics fm(font, device);
    return QSize(std::max(1, fm.averageCharWidth()), std::max(1, fm.height() + fm.leading()));
}

CScrollSteps ScrollSteps(int columns, int rows, QSize cell)
{
    CScrollSteps s;
    s.total = SurfaceSize(columns, rows, cell);
    s.page = QSize(s.total.width() / 10, s.total.height() / 10);
    s.line = QSize(s.page.width() / 10, s.page.height() / 10);
    return s;
}

QPoint SamePlaceAtSize(QPoint document, QSize before, QSize after)
{
    const auto along = [](int pixel, int from, int to) {
        const int into = pixel - kFrame;
        // Floor division, so a pixel left of the first cell is in cell -1.
        const int cell = into >= 0 ? into / from : -((-into + from - 1) / from);
        // The offset is never negative. From width 8 to 16, pixel 21 lies 4 into cell 2 and goes
        // to 32 + 8 + 1 = 41, while pixel 0 lies 7 into cell -1 and goes to -1.
        const int offset = into - cell * from;
        return cell * to + offset * to / from + kFrame;
    };
    return QPoint(along(document.x(), before.width(), after.width()),
                  along(document.y(), before.height(), after.height()));
}

QRect CellsMeeting(const QRect &rect, int columns, int rows, QSize cell)
{
    if (rect.isEmpty() || columns <= 0 || rows <= 0)
        return QRect();
    // Floor division: pixels left of or above the first cell belong to none.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int c0 = std::max(0, floorDiv(rect.left() - kFrame, cell.width()));
    const int r0 = std::max(0, floorDiv(rect.top() - kFrame, cell.height()));
    const int c1 = std::min(columns - 1, floorDiv(rect.right() - kFrame, cell.width()));
    const int r1 = std::min(rows - 1, floorDiv(rect.bottom() - kFrame, cell.height()));
    // A rectangle wholly left of the grid has c1 at -1 or less against c0 at 0, and one beyond the
    // right edge has c0 past c1.
    if (c0 > c1 || r0 > r1)
        return QRect();
    return QRect(QPoint(c0, r0), QPoint(c1, r1));
}

QPoint ScrollToShow(QPoint position, QSize area, QSize cell, const QRect &cells)
{
    // With the frame lines beside them, so the grid's edge shows at its edge.
    const QRect pixels = CellRect(cells.left(), cells.top(), cell)
                             .united(CellRect(cells.right(), cells.bottom(), cell))
                             .adjusted(-1, -1, 1, 1);
    // The far edge is brought in first and the near edge last, so the near edge wins when both
    // cannot fit. With 100 pixels at position 0, a span from 150 to 160 scrolls to 61.
    const auto axis = [](int at, int first, int last, int length) {
        if (last >= at + length)
            at = last - length + 1;
        return first < at ? first : at;
    };
    return QPoint(axis(position.x(), pixels.left(), pixels.right(), area.width()),
                  axis(position.y(), pixels.top(), pixels.bottom(), area.height()));
}

} // namespace cells
