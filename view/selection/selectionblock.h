#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

// The pixels a selection shows inverted, in document coordinates. Each corner
// stands for the top-left point of its cell and the block is the area between
// the two points, so it covers the half-open range of cells between the
// corners, whichever way round they are; equal columns or rows give an empty
// block. The painted block and the rubber band use the same pixels, so one
// drawn over the other cancels exactly.
namespace selection {

inline QRect BlockRect(int x1, int y1, int x2, int y2, QSize cell)
{
    const int left = (x1 < x2 ? x1 : x2) * cell.width() + 1;
    const int right = (x1 < x2 ? x2 : x1) * cell.width() + 1;
    const int top = (y1 < y2 ? y1 : y2) * cell.height() + 1;
    const int bottom = (y1 < y2 ? y2 : y1) * cell.height() + 1;
    return QRect(left, top, right - left, bottom - top);
}

// The pixels whose inversion differs between two blocks: those in one and not
// the other. Two blocks from one anchor differ by at most four strips.
inline QRegion BandChange(const QRect &before, const QRect &after)
{
    return QRegion(before).xored(QRegion(after));
}

} // namespace selection
