#include "view/keys/keydrawing.h"

void CKeyDrawing::Toggle(CStrokeState &state)
{
    End(state);
    m_on = !m_on;
    m_penDown = true;
}

void CKeyDrawing::TogglePen(CStrokeState &state)
{
    m_penDown = !m_penDown;
    if (!m_penDown)
        End(state);
}

void CKeyDrawing::Step(CStrokeState &state, CStrokeGrid &grid, QPoint from, QPoint to)
{
    if (!m_penDown || from == to)
        return;
    // Box and Line draw nothing cell by cell: their keys draw as Auto mode.
    const unsigned char tool = state.m_tool;
    if (state.m_shape != ShapeTool::None)
        state.m_tool = AUTO_TOOL;
    // The run's first arrow presses at the cursor, as the mouse would.
    if (!m_run) {
        strokes::BeginStroke(state, grid, from.x(), from.y());
        m_run = true;
    }
    strokes::ContinueStroke(state, grid, to.x(), to.y());
    state.m_tool = tool;
}

void CKeyDrawing::End(CStrokeState &state)
{
    if (!m_run)
        return;
    m_run = false;
    strokes::LeftRelease(state);
}
