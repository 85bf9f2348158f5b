#pragma once

#include "document/orvendaldoc.h"

#include <QRect>

// The selected rectangle as a block of cells, and blanking it. Moving it is
// CBlockMove's (blockmove.h).
namespace blockedit {

// Edit > Delete: Cut without the clipboard. One undo step, the covered cells
// blank, the selection cleared, every view repainted, the document modified.
void DeleteSelection(COrvendalDoc &doc);

// The selection's four corners.
struct CCorners
{
    int x1 = -1;
    int y1 = -1;
    int x2 = -1;
    int y2 = -1;
    friend bool operator==(const CCorners &, const CCorners &) = default;
};

} // namespace blockedit
