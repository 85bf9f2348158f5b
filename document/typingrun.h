#pragma once

#include <utility>

class COrvendalDoc;

// Typing at the insertion point: each key writes or moves the point one
// cell, and a run of keys with nothing else between is one undo step. The
// run starts afresh whenever the insertion point is not where the run left
// it, and when Break is called (a command, a pointer press). The keys stop at
// the grid's edges. Every operation returns whether anything happened; none
// repaints, since the caller knows which cells it touched.
class CTypingRun
{
public:
    explicit CTypingRun(COrvendalDoc &doc) : m_doc(doc) {}

    // The characters a key may write: printable ISO 8859-1, so never a zero,
    // a line feed or a Ctrl-Z, nor any other control byte.
    static bool IsTypedCharacter(unsigned char byte);

    // Writes the character at the insertion point and moves it right. In the
    // last column the point stays and the cell keeps the first character
    // typed into it: the next one is refused and EdgeReached says so.
    bool Type(unsigned char byte);
    // Whether the last Type was refused at the right edge; asking clears it.
    bool TakeEdgeReached() { return std::exchange(m_edgeReached, false); }
    // Moves the point left and blanks the cell it lands on.
    bool Backspace();
    // To the next row, at the column where the typing began.
    bool NewLine();
    // By whole cells, or to the row's first or last column.
    bool Move(int dx, int dy);
    bool Home();
    bool End();

    // The next key starts a new run with an undo step of its own.
    void Break() { m_open = false; }

private:
    bool Sync();
    bool MoveTo(int column, int row);
    void TakeStep();
    void Write(int column, int row, char byte);
    void SetPoint(int column, int row);

    COrvendalDoc &m_doc;
    bool m_open = false;
    bool m_stepTaken = false;
    // Where the run left the insertion point.
    int m_column = -1;
    int m_row = -1;
    // The column Enter goes back to, and whether the next character typed
    // sets it anew (after a move with the arrows, Home or End).
    int m_margin = 0;
    bool m_marginFromNext = false;
    // The cell the run wrote last and what it wrote there: a grid changed
    // under the run (an Undo) no longer holds it.
    int m_writtenColumn = -1;
    int m_writtenRow = -1;
    char m_written = 0;
    // The point is in the last column on the character the run typed there.
    bool m_full = false;
    bool m_edgeReached = false;
};
