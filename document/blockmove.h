#pragma once

#include "document/blockedit.h"
#include "document/orvendaldoc.h"

#include <QPoint>
#include <QRect>
#include <vector>

// One move of the selected block, from where it lay when the move began to
// any offset from there. Every step is worked out from the grid as it was at
// the start, so cells the block passes over on its way come back unharmed
// and only the last place counts; the whole move is one undo step.
class CBlockMove
{
public:
    // Takes the selection's block and the grid around it. False, and no move,
    // when the selection covers no cell.
    bool Begin(const COrvendalDoc &doc);
    void End() { m_active = false; }
    bool Active() const { return m_active; }

    QRect Block() const { return m_block; }
    QPoint Offset() const { return m_offset; }
    // The largest offsets that keep the whole block inside the grid.
    QRect OffsetsInside() const;
    // Whether the document still shows what the move last left there: the
    // grid and the selection unchanged by anything else since.
    bool Unchanged(const COrvendalDoc &doc) const;

    // The grid as it would be with the block at `offset`: the old place blank,
    // the block written at the new one, clipped to the grid; with
    // Blanks::Keep the block's blank cells leave what lies under them.
    void Compose(QPoint offset, Blanks blanks, std::vector<char> &grid) const;
    // The selection's corners moved with the block, kept inside the grid.
    blockedit::CCorners MovedCorners(QPoint offset) const;

    // Writes the block at `offset` into the document and moves the selection
    // with it. The first write of the move takes the undo step and marks the
    // document modified. Repaints nothing: the caller knows which views.
    void MoveTo(COrvendalDoc &doc, QPoint offset, Blanks blanks);

private:
    void CopyIn(COrvendalDoc &doc, const std::vector<char> &grid) const;
    std::vector<char> Current(const COrvendalDoc &doc) const;

    bool m_active = false;
    bool m_stepTaken = false;
    int m_width = 0;
    int m_height = 0;
    QRect m_block;
    blockedit::CCorners m_corners;
    QPoint m_offset;
    std::vector<char> m_before;  // rows of m_width cells, no terminators
    std::vector<char> m_after;   // what the last step left in the document
    blockedit::CCorners m_afterCorners;
};
