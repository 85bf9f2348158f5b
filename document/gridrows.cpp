/*
 * Carves a grid out of one heap block and points a table at its rows; the two public makers differ
 * only in whether the cells start as spaces or uninitialised.
 */
#include "document/gridrows.h"

#include <cstring>
#include <new>

namespace {

bool AllocRows(CGridRows &target, int width, int height, bool blank)
{
    target = CGridRows();
    // One byte more than the width, for the terminating zero: an 80 x 24 grid takes 81 * 24 = 1944
    // bytes, and row 2 starts at byte 162.
    const size_t stride = static_cast<size_t>(width) + 1;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[stride * static_cast<size_t>(height)]);
    std::vector<char *> rows;
    try {
        rows.resize(static_cast<size_t>(height));
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (!bytes)
        return false;
    // Blank from the start, unless asked otherwise, so no cell ever holds 0.
    for (int r = 0; r < height; ++r) {
        char *row = bytes.get() + stride * static_cast<size_t>(r);
        if (blank)
            std::memset(row, ' ', static_cast<size_t>(width));
        row[width] = '\0';
        rows[static_cast<size_t>(r)] = row;
    }
    target.bytes = std::move(bytes);
    target.rows = std::move(rows);
    target.width = width;
    target.height = height;
    return true;
}

} // namespace

bool AllocBlankRows(CGridRows &target, int width, int height)
{
    return AllocRows(target, width, height, true);
}

bool AllocUnfilledRows(CGridRows &target, int width, int height)
{
    return AllocRows(target, width, height, false);
}
