#pragma once

#include <QRect>

// The cells between two selection corners, whichever way round they are: the
// half-open range from the smaller to the larger column and row, as QRect's
// left, top, width and height. Equal columns or rows give a width or height
// of 0 at that place. The one place the corners are put in order.
inline QRect CellsBetween(int x1, int y1, int x2, int y2)
{
    const int left = x1 < x2 ? x1 : x2;
    const int top = y1 < y2 ? y1 : y2;
    const int right = x1 < x2 ? x2 : x1;
    const int bottom = y1 < y2 ? y2 : y1;
    return QRect(left, top, right - left, bottom - top);
}
