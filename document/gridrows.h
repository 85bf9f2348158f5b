#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// One grid of m_height rows, each m_width cells and a terminating zero, in one
// block. rows[r] points at row r.
struct CGridRows
{
    std::unique_ptr<char[]> bytes;
    std::vector<char *> rows;
    // The size it was made at, so a grid kept aside (an undo snapshot) says
    // the size it brings back.
    int width = 0;
    int height = 0;

    char *operator[](int r) const { return rows[static_cast<size_t>(r)]; }
    explicit operator bool() const { return bytes != nullptr; }
};

// Makes `target` a blank grid of that size; false, with `target` empty, when
// the memory cannot be had.
bool AllocBlankRows(CGridRows &target, int width, int height);
// The same, its cells left as they come, for a reader that fills every cell
// itself: only each row's terminating zero is set.
bool AllocUnfilledRows(CGridRows &target, int width, int height);
