#include "document/exportsource.h"

#include <algorithm>
#include <cstring>

namespace exportsource {

namespace {

constexpr int kMax = 256;
constexpr int kMin = 2;

} // namespace

textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height)
{
    // 1. The whole text into the largest grid, as the open hook reads it,
    // which also tells how far the text reaches.
    CGridRows largest;
    if (!AllocBlankRows(largest, kMax, kMax))
        return textfile::ReadResult::ReadFailed;
    textfile::CGridExtent extent;
    const textfile::ReadResult read = textfile::ReadGridFile(path, largest, kMax, kMax, &extent);
    if (read != textfile::ReadResult::Ok)
        return read;
    // 2. A grid just large enough for it.
    const int w = std::clamp(extent.columns, kMin, kMax);
    const int h = std::clamp(extent.rows, kMin, kMax);
    CGridRows grid;
    if (!AllocBlankRows(grid, w, h))
        return textfile::ReadResult::ReadFailed;
    for (int r = 0; r < h; ++r)
        std::memcpy(grid.rows[size_t(r)], largest.rows[size_t(r)], size_t(w));
    rows = std::move(grid);
    width = w;
    height = h;
    return textfile::ReadResult::Ok;
}

} // namespace exportsource
