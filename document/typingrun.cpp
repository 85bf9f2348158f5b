/*
 * Turns keystrokes into changes to the document's cells and insertion point, while keeping its own
 * copy of where it left that point. Typing, erasing and moving all pass through Sync first, which
 * compares the copy with the document and resets the run when they differ. Cell changes then go
 * through TakeStep and Write, and point changes through SetPoint, so the copy and the document
 * stay in step.
 */
#include "document/typingrun.h"

#include "document/orvendaldoc.h"

#include <algorithm>

bool CTypingRun::IsTypedCharacter(unsigned char byte)
{
    return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0;
}

bool CTypingRun::Sync()
{
    if (!m_doc.HasInsertionPoint() || !m_doc.m_rows || m_doc.m_selX1 >= m_doc.m_width
        || m_doc.m_selY1 >= m_doc.m_height)
        return false;
    // A point set or moved by anything else begins a new run there.
    const bool written = m_writtenColumn >= 0 && m_writtenColumn < m_doc.m_width && m_writtenRow < m_doc.m_height;
    // The cell is compared only while its position lies inside the grid: it is -1 before the first
    // write, and the grid may have become smaller since.
    if (!m_open || m_doc.m_selX1 != m_column || m_doc.m_selY1 != m_row
        || (written && m_doc.m_rows[m_writtenRow][m_writtenColumn] != m_written)) {
        m_open = true;
        m_stepTaken = false;
        m_column = m_doc.m_selX1;
        m_row = m_doc.m_selY1;
        m_margin = m_column;
        m_marginFromNext = false;
        m_writtenColumn = m_writtenRow = -1;
        m_full = false;
    }
    return true;
}

// Must run before a cell changes, so that the undo state holds the grid as it was before the run.
// Callers reach it only after their refusals, so a refused key adds no undo step.
void CTypingRun::TakeStep()
{
    if (!m_stepTaken) {
        m_doc.PushUndo();
        m_stepTaken = true;
    }
    m_doc.SetModifiedFlag(true);
}

void CTypingRun::Write(int column, int row, char byte)
{
    m_doc.m_rows[row][column] = byte;
    m_writtenColumn = column;
    m_writtenRow = row;
    m_written = byte;
}

void CTypingRun::SetPoint(int column, int row)
{
    m_column = column;
    m_row = row;
    m_full = false;
    m_doc.m_selX1 = m_doc.m_selX2 = column;
    m_doc.m_selY1 = m_doc.m_selY2 = row;
}

bool CTypingRun::Type(unsigned char byte)
{
    if (!IsTypedCharacter(byte) || !Sync())
        return false;
    // If typing began at column 4, Enter returns to 4. After an arrow to column 9 it still does,
    // until a character typed there makes 9 the margin.
    if (m_marginFromNext) {
        m_margin = m_column;
        m_marginFromNext = false;
    }
    if (m_full) {
        m_edgeReached = true;
        return false;
    }
    TakeStep();
    Write(m_column, m_row, static_cast<char>(byte));
    // In a grid 80 wide, a character typed at column 79 leaves the point there and sets m_full.
    // Moving away and back clears it through SetPoint, and the cell can then be overwritten.
    if (m_column + 1 < m_doc.m_width)
        SetPoint(m_column + 1, m_row);
    else
        m_full = true;
    return true;
}

bool CTypingRun::Backspace()
{
    if (!Sync() || m_column == 0)
        return false;
    TakeStep();
    // The point moves first because Write is given the new m_column.
    SetPoint(m_column - 1, m_row);
    Write(m_column, m_row, ' ');
    return true;
}

bool CTypingRun::NewLine()
{
    if (!Sync() || m_row + 1 >= m_doc.m_height)
        return false;
    SetPoint(m_margin, m_row + 1);
    return true;
}

bool CTypingRun::MoveTo(int column, int row)
{
    // Callers run Sync first: a width or height of 0 would give clamp an upper bound below its
    // lower one.
    column = std::clamp(column, 0, m_doc.m_width - 1);
    row = std::clamp(row, 0, m_doc.m_height - 1);
    if (column == m_column && row == m_row)
        return false;
    SetPoint(column, row);
    m_marginFromNext = true;
    return true;
}

bool CTypingRun::Move(int dx, int dy)
{
    return Sync() && MoveTo(m_column + dx, m_row + dy);
}

bool CTypingRun::Home()
{
    return Sync() && MoveTo(0, m_row);
}

bool CTypingRun::End()
{
    return Sync() && MoveTo(m_doc.m_width - 1, m_row);
}
