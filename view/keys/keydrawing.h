#pragma once

#include "view/strokes/strokerules.h"

#include <QPoint>

// Tools > Draw with Keys: while it is on, each arrow is a stroke's move from
// the cursor cell to the next, drawn by the stroke rules as the mouse draws
// (with the current tool's character, or as Auto mode for Box and Line),
// while the pen is down. A run of key drawing, from its first arrow until the
// pen is lifted or anything else happens, is one stroke and so one undo step.
class CKeyDrawing
{
public:
    bool On() const { return m_on; }
    // Turns the mode on or off; either way the pen is down and no run is open.
    void Toggle(CStrokeState &state);
    bool PenDown() const { return m_penDown; }
    // Lifts or lowers the pen; lifting ends the run.
    void TogglePen(CStrokeState &state);
    // An arrow from one cell to the next, both in the grid.
    void Step(CStrokeState &state, CStrokeGrid &grid, QPoint from, QPoint to);
    // Ends the run, so the next arrow starts a stroke and an undo step of its own.
    void End(CStrokeState &state);
    // A run is open: the stroke in the state is the keys', not the mouse's.
    bool InRun() const { return m_run; }

private:
    bool m_on = false;
    bool m_penDown = true;
    bool m_run = false;
};
