#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;
class QPaintDevice;

// Where cells lie. Document coordinates start at the top-left pixel of the
// scrollable surface: a frame kFrame pixels wide, then cell (c, r) as the
// w x h box at CellOrigin(c, r).
namespace cells {

// The frame around the cells; every pixel-to-cell mapping goes through it.
inline constexpr int kFrame = 1;

// The top-left pixel of cell (column, row), in document coordinates.
inline QPoint CellOrigin(int column, int row, QSize cell)
{
    return QPoint(column * cell.width() + kFrame, row * cell.height() + kFrame);
}

// The system's fixed-pitch font at `percent` of its normal size: its point
// size scaled (its pixel size where it has no point size), never a painter's
// scale, so that every size is drawn by the font itself.
QFont FixedFont(int percent = 100);

// A cell's size as the font gives it: height plus external leading, and the
// average character width, measured on `device` (the screen when null).
QSize MeasureCell(const QFont &font, const QPaintDevice *device = nullptr);

// The box of cell (column, row), in document coordinates.
inline QRect CellRect(int column, int row, QSize cell)
{
    return QRect(CellOrigin(column, row, cell), cell);
}

// The grid's surface: the cells and the frame around them.
inline QSize SurfaceSize(int columns, int rows, QSize cell)
{
    return QSize(columns * cell.width() + 2 * kFrame, rows * cell.height() + 2 * kFrame);
}

// The scroll steps: a page is a tenth of the surface, a line a tenth of a page.
struct CScrollSteps
{
    QSize total;
    QSize page;
    QSize line;
};
CScrollSteps ScrollSteps(int columns, int rows, QSize cell);

// The cell under a document point. The divisions truncate toward zero, as
// signed integer division does, so the frame lines and a few pixels beyond
// the left and top edges still map to column 0 and row 0.
inline QPoint CellAt(QPoint document, QSize cell)
{
    return QPoint((document.x() - kFrame) / cell.width(), (document.y() - kFrame) / cell.height());
}

// The document point in the same cell as `document`, as far into it, when
// the cells change from `before` to `after`: what a zoom keeps under the
// pointer. The frame and the pixels left of or above the grid count as
// cell -1.
QPoint SamePlaceAtSize(QPoint document, QSize before, QSize after);

// The cells whose boxes meet `rect` (document coordinates), clamped to the
// grid; empty when none does.
QRect CellsMeeting(const QRect &rect, int columns, int rows, QSize cell);

// The scroll position nearest to `position` that shows the cells, with the
// frame lines beside them, in a viewport of `area`: their top-left corner first
// when they are larger than it.
QPoint ScrollToShow(QPoint position, QSize area, QSize cell, const QRect &cells);

} // namespace cells
