#pragma once

#include <QRect>
#include <QRegion>
#include <utility>
#include <vector>

// What a fast mouse changed within one display frame, kept to be shown
// together when the frame ends: the cells it changed, in document pixels,
// and whether the pointer pane has something new to say. A cell next to the
// last one in its row or column widens that one, so a straight stroke is one
// rectangle however many cells it crosses.
class CFrameChanges
{
public:
    void AddCell(const QRect &cell);
    void PaneChanged() { m_pane = true; }
    bool Empty() const { return m_cells.empty() && !m_pane; }
    // How many rectangles the cells are kept as.
    int Rects() const { return int(m_cells.size()); }

    // The changed cells as one region, forgotten once taken.
    QRegion TakeCells();
    // Whether the pane changed since it was last taken.
    bool TakePane() { return std::exchange(m_pane, false); }

private:
    std::vector<QRect> m_cells;
    bool m_pane = false;
};
