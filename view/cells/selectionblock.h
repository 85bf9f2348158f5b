#pragma once

#include "document/selectioncells.h"
#include "view/cells/cellgeometry.h"

#include <QRect>
#include <QRegion>
#include <QSize>

// The pixels a selection shows inverted, in document coordinates. Each corner
// stands for the top-left point of its cell and the block is the area between
// the two points, so it covers the half-open range of cells between the
// corners, whichever way round they are; equal columns or rows give an empty
// block. The painted block and the rubber band use the same pixels, so one
// drawn over the other cancels exactly.
namespace cells {

inline QRect BlockRect(int x1, int y1, int x2, int y2, QSize cell)
{
    const QRect cells = CellsBetween(x1, y1, x2, y2);
    return QRect(cells::CellOrigin(cells.left(), cells.top(), cell),
                 QSize(cells.width() * cell.width(), cells.height() * cell.height()));
}

// The pixels whose inversion differs between two blocks: those in one and not
// the other. Two blocks from one anchor differ by at most four strips.
inline QRegion BandChange(const QRect &before, const QRect &after)
{
    return QRegion(before).xored(QRegion(after));
}

} // namespace cells
