#pragma once

#include "document/orvendaldoc.h"

#include <cstring>

// The grids the figures run on: a realistic diagram (mostly blanks, boxes,
// lines and labels) and a dense one (every cell printable).
namespace bench {

inline void Put(COrvendalDoc &doc, int c, int r, char ch)
{
    if (c >= 0 && r >= 0 && c < doc.m_width && r < doc.m_height)
        doc.m_rows[r][c] = ch;
}

inline void FillRealistic(COrvendalDoc &doc)
{
    for (int r = 0; r < doc.m_height; ++r)
        std::memset(doc.m_rows[r], ' ', static_cast<size_t>(doc.m_width));
    // A lattice of labelled boxes joined by lines.
    for (int by = 0; by + 8 < doc.m_height; by += 12) {
        for (int bx = 0; bx + 16 < doc.m_width; bx += 24) {
            for (int c = 1; c < 15; ++c) {
                Put(doc, bx + c, by, '-');
                Put(doc, bx + c, by + 6, '-');
            }
            for (int r = 1; r < 6; ++r) {
                Put(doc, bx, by + r, '|');
                Put(doc, bx + 15, by + r, '|');
            }
            for (int corner = 0; corner < 4; ++corner)
                Put(doc, bx + (corner & 1) * 15, by + (corner >> 1) * 6, '+');
            const char *label = "Node";
            for (int i = 0; label[i]; ++i)
                Put(doc, bx + 3 + i, by + 3, label[i]);
            for (int c = 16; c < 24; ++c)
                Put(doc, bx + c, by + 3, '*');
        }
    }
}

inline void FillDense(COrvendalDoc &doc)
{
    for (int r = 0; r < doc.m_height; ++r)
        for (int c = 0; c < doc.m_width; ++c)
            doc.m_rows[r][c] = static_cast<char>(33 + (c * 7 + r * 13) % 94);
}

} // namespace bench
