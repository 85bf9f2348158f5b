#pragma once

#include "view/strokes/strokegrid.h"

// The tool value meaning Auto mode; never a drawing character.
inline constexpr unsigned char AUTO_TOOL = 0xFF;
inline constexpr char BLANK_CELL = ' ';
inline constexpr char PLUS_CELL = '+';

// The drawing view's own state, in the order the view declares it: the three
// options, the stroke and rubber-band state, the tool and the cell size. The
// view derives from it; the stroke rules read and change it.
struct CViewState
{
    int m_join = 1;                  // Auto Join: 0 off, other on
    int m_protect = 1;               // Protect +: 0 off, other on
    int m_grid = 0;                  // grid dots: 0 off, other on
    int m_selecting = 0;             // a rubber-band drag is in progress
    unsigned char m_lastDir = 0xFF;  // direction of the last Auto step; 0xFF none
    int m_lastRow = -1;              // last recorded Auto cell; -1 none
    int m_lastCol = -1;
    int m_drawing = 0;               // a stroke is in progress
    unsigned char m_tool = '*';      // the tool character, or AUTO_TOOL
    int m_charWidth = 0;             // cell size in pixels
    int m_lineHeight = 0;
};

// The mouse rules on cells. Column and row are what the pointer mapped to and
// may lie outside the grid; each rule says what it does then. None of them
// allocates memory.
namespace strokes {

// The left press without Shift.
void BeginStroke(CViewState &state, CStrokeGrid &grid, int column, int row);
// A pointer move; it draws only while a stroke is in progress.
void ContinueStroke(CViewState &state, CStrokeGrid &grid, int column, int row);
// The right press: takes one cell back.
void RightPress(const CViewState &state, CStrokeGrid &grid, int column, int row);
// The left release: ends the stroke or the rubber band.
void LeftRelease(CViewState &state);

// What a fixed tool's press writes into a cell holding `before`.
char PressResult(const CViewState &state, char before);

} // namespace strokes
