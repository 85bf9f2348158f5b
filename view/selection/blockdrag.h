#pragma once

#include "document/blockmove.h"

#include <QPoint>
#include <QRect>
#include <vector>

struct CGridPicture;

// Ctrl+drag of the selected block. The press takes the block; while the
// pointer moves the view shows the grid as the move would leave it (drawn,
// not written); the release writes it as one undo step. Shift at the release
// makes the move transparent. All in cells: the view maps the pointer and
// repaints what Changed() names.
class CBlockDrag
{
public:
    // A Ctrl press on a cell: starts the move when the cell lies in the
    // selected block.
    bool Press(const COrvendalDoc &doc, int column, int row);
    bool Active() const { return m_move.Active(); }

    // The pointer over a grid cell, with Shift held or not. True when the
    // preview changed; Changed() then names its cells.
    bool Follow(int column, int row, Blanks blanks);
    // Shift pressed or let go while the pointer rests.
    bool SetBlanks(Blanks blanks);
    // The cells that differ between the last two previews, or between the
    // last preview and the grid once the drag has ended.
    QRect Changed() const { return m_changed; }

    // Writes the move, unless the block stayed where it was or something else
    // changed the grid or the selection while the button was down. True when
    // the document changed.
    bool Release(COrvendalDoc &doc, Blanks blanks);
    // Ends the drag without writing.
    void Cancel();

    // The preview in place of the grid's rows and the selection's corners.
    void Show(CGridPicture &picture) const;

private:
    void Compose();
    QRect PlaceAt(QPoint offset) const;

    CBlockMove m_move;
    QPoint m_pressCell;
    QPoint m_offset;
    Blanks m_blanks = Blanks::Cover;
    QRect m_changed;
    std::vector<char> m_preview;  // the cells of the rows, m_width to a row
    std::vector<char> m_rowBytes; // the same rows, each zero-terminated
    std::vector<char *> m_rows;
    int m_width = 0;
};
