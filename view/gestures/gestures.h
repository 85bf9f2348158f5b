#pragma once

#include "document/blockmove.h"
#include "view/keys/keydrawing.h"
#include "view/selection/blockdrag.h"
#include "view/strokes/strokerules.h"

#include <QPoint>
#include <Qt>

class CAutoScroll;
class CGestureHost;
class QObject;

// The mouse and key gestures on the drawing: a stroke with the current tool,
// a box or a line dragged out, the rubber band, the drag of a selected block,
// the scrolling toward a pointer beyond the edge, Esc ending any of them, and
// Tools > Draw with Keys. The view hands it pointer positions and cells; it
// changes the document through the stroke rules and asks the host for the
// repaints.
class CGestures
{
public:
    CGestures(CStrokeState &state, CGestureHost &host, QObject *parent);
    ~CGestures();

    // The pointer, as the view's mouse handlers see it, in viewport pixels.
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int column, int row);
    void Move(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void Release(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers modifiers);
    // Shift pressed or released: a dragged block keeps or covers the cells
    // under its blanks.
    void ShiftChanged(Blanks blanks);

    // The mouse on cells. With a shape tool the press starts a box or a
    // line, the moves drag its far cell and the release writes it; `arrow`
    // is Ctrl held, which ends a line in an arrowhead.
    void BeginStroke(int column, int row);
    void ContinueStroke(int column, int row, bool arrow = false);
    void RightPress(int column, int row);
    void LeftRelease(bool arrow = false);
    // The Shift press and the rubber band that follows it.
    void BeginSelection(int column, int row);
    void ExtendSelection(int column, int row);
    // Ctrl+drag of the selected block: the press inside it, the pointer over
    // a cell, the release.
    bool BeginBlockDrag(int column, int row);
    void FollowBlockDrag(int column, int row, Blanks blanks);
    void EndBlockDrag(Blanks blanks);
    // Esc: a Box or Line drag, a band or a block drag in progress ends, the
    // drawing and the selection as before its press. False with none.
    bool CancelGesture();

    // Enter with a selected rectangle: a box from its anchor to its far
    // corner, as the Box tool draws one.
    void DrawBoxAroundSelection();
    // Tools > Draw with Keys: the arrows draw from the cursor as the current
    // tool (Auto mode for Box and Line), while the pen is down. A run of key
    // drawing is one undo step; EndKeyStroke ends it.
    void ToggleKeyDrawing();
    bool KeyDrawing() const { return m_keyDrawing.On(); }
    void KeyDrawStep(QPoint step);
    void TogglePen();
    void EndKeyStroke();

    // A rubber-band drag is in progress.
    bool Selecting() const { return m_selecting; }
    // A drag of the pointer is in progress: a stroke, a shape, a band or a
    // block.
    bool InGesture() const;
    // The box or line being dragged out; its tool is None when there is none.
    const CShapeDrag &ShapeDrag() const { return m_shapeDrag; }
    const CBlockDrag &BlockDrag() const { return m_blockDrag; }
    // The drag's scrolling toward the pointer beyond the viewport's edge.
    const CAutoScroll &AutoScroll() const { return *m_autoScroll; }

private:
    class CDocGrid;

    bool InGrid(int column, int row) const;
    // A drag whose release went to a modal window ends here.
    void EndLostGesture();
    // The pointer at m_dragPointer, as a move of the gesture in progress.
    void PointerMoved();
    void OnAutoScroll(QPoint step);
    void MoveShape(int column, int row, bool arrow);
    void InvalidateShape();
    void FinishShape(bool arrow);

    CStrokeState &m_state;
    CGestureHost &m_host;
    CAutoScroll *m_autoScroll = nullptr;
    bool m_selecting = false;
    CShapeDrag m_shapeDrag;
    // The band's previous pointer cell, where the path of its next move starts.
    QPoint m_bandPath;
    // The selection before the band's press, for Esc.
    int m_bandBefore[4] = {-1, -1, -1, -1};
    // The last pointer position of the gesture, in the viewport, and whether
    // Ctrl was held then.
    QPoint m_dragPointer;
    bool m_pointerCtrl = false;
    CBlockDrag m_blockDrag;
    CKeyDrawing m_keyDrawing;
};
