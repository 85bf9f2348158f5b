#include "view/gestures/gestures.h"

#include "document/orvendaldoc.h"
#include "view/gestures/gesturehost.h"
#include "view/selection/autoscroll.h"

#include <QApplication>
#include <QString>

#include <algorithm>

// The stroke rules' grid: the document's cells, its undo ring and modified
// flag, and the host's repaint of the cells.
class CGestures::CDocGrid : public CStrokeGrid
{
public:
    CDocGrid(CGestureHost &host, COrvendalDoc &doc) : m_host(host), m_doc(doc) {}

    int GridWidth() const override { return m_doc.m_width; }
    int GridHeight() const override { return m_doc.m_height; }
    char &Cell(int column, int row) override { return m_doc.m_rows[row][column]; }
    void MarkModified() override { m_doc.SetModifiedFlag(true); }
    void RecordUndo() override { m_doc.PushUndo(); }
    void CellChanged(int column, int row) override { m_host.MouseChangedCell(column, row); }
    void CellsChanged(int column, int row, int columns, int rows) override
    {
        m_host.InvalidateCells(column, row, columns, rows);
    }
    void UpdateOtherViews() override { m_host.UpdateOtherViews(); }

private:
    CGestureHost &m_host;
    COrvendalDoc &m_doc;
};

namespace {

Blanks BlanksOf(Qt::KeyboardModifiers modifiers)
{
    return modifiers & Qt::ShiftModifier ? Blanks::Keep : Blanks::Cover;
}

} // namespace

CGestures::CGestures(CStrokeState &state, CGestureHost &host, QObject *parent)
    : m_state(state), m_host(host), m_autoScroll(new CAutoScroll([this](QPoint step) { OnAutoScroll(step); }, parent))
{
}

CGestures::~CGestures()
{
    delete m_autoScroll;
}

bool CGestures::InGrid(int column, int row) const
{
    const COrvendalDoc *doc = m_host.Document();
    return doc && column >= 0 && row >= 0 && column < doc->m_width && row < doc->m_height;
}

bool CGestures::InGesture() const
{
    return (m_state.m_drawing && !m_keyDrawing.InRun()) || m_selecting || m_shapeDrag.tool != ShapeTool::None
        || m_blockDrag.Active();
}

// ---- Pointer ---------------------------------------------------------------

void CGestures::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int column, int row)
{
    if (button == Qt::RightButton) {
        RightPress(column, row);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    EndLostGesture();
    // The capture: while the button is down the viewport keeps receiving the
    // moves and the release, also from outside the window.
    if ((modifiers & Qt::ControlModifier) && BeginBlockDrag(column, row))
        return;
    if (modifiers & Qt::ShiftModifier)
        BeginSelection(column, row);
    else
        BeginStroke(column, row);
}

void CGestures::Move(QPoint pixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (m_blockDrag.Active() && (buttons & Qt::LeftButton)) {
        int column = 0;
        int row = 0;
        m_host.CellFromPoint(pixel, column, row);
        FollowBlockDrag(column, row, BlanksOf(modifiers));
        return;
    }
    if (!InGesture())
        return;
    // A move without the left button comes after a release the view never
    // saw; it must not draw (a drag with the right button, say).
    if (!(buttons & Qt::LeftButton)) {
        EndLostGesture();
        return;
    }
    m_dragPointer = pixel;
    m_pointerCtrl = modifiers & Qt::ControlModifier;
    PointerMoved();
    m_autoScroll->Follow(m_dragPointer, m_host.ViewportSize());
}

void CGestures::Release(Qt::MouseButton button, QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton)
        return;
    if (m_blockDrag.Active())
        EndBlockDrag(BlanksOf(modifiers));
    const bool ctrl = modifiers & Qt::ControlModifier;
    // The release cell is the far cell of a box or a line.
    if (m_shapeDrag.tool != ShapeTool::None) {
        int column = 0;
        int row = 0;
        m_host.CellFromPoint(pixel, column, row);
        MoveShape(column, row, ctrl);
    }
    LeftRelease(ctrl);
}

void CGestures::ShiftChanged(Blanks blanks)
{
    // The preview of a dragged block shows at once what the release would write.
    if (m_blockDrag.SetBlanks(blanks))
        m_host.InvalidateCells(m_blockDrag.Changed());
}

// A modal window opened during a drag (a message box or a file dialog called
// up from the keyboard) takes the release: Qt drops it while the view is
// blocked. The gesture it would have ended ends here instead, before the next
// one can inherit its state.
void CGestures::EndLostGesture()
{
    if (!InGesture())
        return;
    if (m_blockDrag.Active()) {
        m_blockDrag.Cancel();
        m_host.InvalidateCells(m_blockDrag.Changed());
    }
    // A box or a line whose release never came is not written.
    InvalidateShape();
    m_shapeDrag = CShapeDrag{};
    LeftRelease();
}

void CGestures::PointerMoved()
{
    int column = 0;
    int row = 0;
    m_host.CellFromPoint(m_dragPointer, column, row);
    if (!m_selecting) {
        ContinueStroke(column, row, m_pointerCtrl);
        return;
    }
    // The band's far corner goes where the last grid cell of the path from
    // the previous pointer cell puts it, as if the pointer had moved slowly.
    const COrvendalDoc *doc = m_host.Document();
    int c = 0;
    int r = 0;
    if (doc && strokes::LastCellInGrid(m_bandPath.x(), m_bandPath.y(), column, row, doc->m_width, doc->m_height, c, r))
        ExtendSelection(c, r);
    else if (doc && m_bandPath == QPoint(column, row))
        ExtendSelection(column, row);
    m_bandPath = QPoint(column, row);
}

void CGestures::OnAutoScroll(QPoint step)
{
    // A modal window opened during the drag takes the release with it.
    if (!InGesture() || QApplication::activeModalWidget()) {
        EndLostGesture();
        m_autoScroll->Stop();
        return;
    }
    // The pointer stays where it is; the cells under it are new.
    if (m_host.ScrollBy(step))
        PointerMoved();
}

// ---- Strokes and shapes ----------------------------------------------------

void CGestures::BeginStroke(int column, int row)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc)
        return;
    CDocGrid grid(m_host, *doc);
    if (m_state.m_shape == ShapeTool::None) {
        strokes::BeginStroke(m_state, grid, column, row);
        return;
    }
    // A box or a line records nothing at the press: its one undo step comes
    // with the cells, at the release.
    shapes::Begin(m_shapeDrag, m_state.m_shape, grid, column, row);
    InvalidateShape();
}

void CGestures::ContinueStroke(int column, int row, bool arrow)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc)
        return;
    if (m_shapeDrag.tool != ShapeTool::None) {
        MoveShape(column, row, arrow);
        return;
    }
    CDocGrid grid(m_host, *doc);
    strokes::ContinueStroke(m_state, grid, column, row);
}

void CGestures::MoveShape(int column, int row, bool arrow)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc)
        return;
    CDocGrid grid(m_host, *doc);
    CShapeDrag moved = m_shapeDrag;
    shapes::Move(moved, grid, column, row);
    moved.arrow = arrow;
    if (moved.toCol == m_shapeDrag.toCol && moved.toRow == m_shapeDrag.toRow && moved.start == m_shapeDrag.start
        && moved.arrow == m_shapeDrag.arrow)
        return;
    // The old shape's cells show the grid again, the new one's the preview.
    InvalidateShape();
    m_shapeDrag = moved;
    InvalidateShape();
}

void CGestures::InvalidateShape()
{
    CCellSpan spans[4];
    const int count = shapes::Spans(m_shapeDrag, spans);
    for (int i = 0; i < count; ++i)
        m_host.InvalidateCells(spans[i].column, spans[i].row, spans[i].columns, spans[i].rows);
}

void CGestures::RightPress(int column, int row)
{
    if (COrvendalDoc *doc = m_host.Document()) {
        CDocGrid grid(m_host, *doc);
        strokes::RightPress(m_state, grid, column, row);
    }
}

void CGestures::LeftRelease(bool arrow)
{
    // The end of the gesture shows at once.
    m_host.FlushMouseChanges();
    // The capture ends by itself with the button; what is left is the state.
    m_autoScroll->Stop();
    if (m_shapeDrag.tool != ShapeTool::None)
        FinishShape(arrow);
    strokes::LeftRelease(m_state);
    m_selecting = false;
}

void CGestures::FinishShape(bool arrow)
{
    if (COrvendalDoc *doc = m_host.Document()) {
        m_shapeDrag.arrow = arrow;
        CDocGrid grid(m_host, *doc);
        InvalidateShape();
        shapes::Finish(m_shapeDrag, grid, m_state.m_join, m_state.m_protect);
    }
    m_shapeDrag = CShapeDrag{};
}

// ---- Rubber band -----------------------------------------------------------

void CGestures::BeginSelection(int column, int row)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc || !InGrid(column, row))
        return;
    m_selecting = true;
    m_bandPath = QPoint(column, row);
    m_bandBefore[0] = doc->m_selX1;
    m_bandBefore[1] = doc->m_selY1;
    m_bandBefore[2] = doc->m_selX2;
    m_bandBefore[3] = doc->m_selY2;
    doc->m_selX1 = doc->m_selX2 = column;
    doc->m_selY1 = doc->m_selY2 = row;
    // Every view, so the old marks go and the new insertion point shows.
    doc->UpdateAllViews(nullptr);
}

void CGestures::ExtendSelection(int column, int row)
{
    COrvendalDoc *doc = m_host.Document();
    // A selection taken away during the drag (Cut from the keyboard) leaves
    // no anchor to stretch from.
    if (!doc || !InGrid(column, row) || doc->m_selX1 == -1)
        return;
    // The corner still in its cell: the band shows what it showed.
    if (column == doc->m_selX2 && row == doc->m_selY2)
        return;
    const bool wasPoint = doc->HasInsertionPoint();
    const QPoint before(doc->m_selX2, doc->m_selY2);
    doc->m_selX2 = column;
    doc->m_selY2 = row;
    m_host.BandMoved(before, wasPoint);
    m_host.RefreshPointerPane();
}

// ---- Block drag ------------------------------------------------------------

bool CGestures::BeginBlockDrag(int column, int row)
{
    COrvendalDoc *doc = m_host.Document();
    return doc && InGrid(column, row) && m_blockDrag.Press(*doc, column, row);
}

void CGestures::FollowBlockDrag(int column, int row, Blanks blanks)
{
    // Off the grid the block stays where the last grid cell put it.
    if (InGrid(column, row) && m_blockDrag.Follow(column, row, blanks))
        m_host.InvalidateCells(m_blockDrag.Changed());
}

void CGestures::EndBlockDrag(Blanks blanks)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc || !m_blockDrag.Active())
        return;
    if (m_blockDrag.Release(*doc, blanks))
        doc->UpdateAllViews(nullptr);
    else
        m_host.InvalidateCells(m_blockDrag.Changed());
}

bool CGestures::CancelGesture()
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc)
        return false;
    if (m_blockDrag.Active()) {
        m_blockDrag.Cancel();
        m_host.InvalidateCells(m_blockDrag.Changed());
    } else if (m_shapeDrag.tool != ShapeTool::None) {
        InvalidateShape();
        m_shapeDrag = CShapeDrag{};
    } else if (m_selecting) {
        doc->m_selX1 = m_bandBefore[0];
        doc->m_selY1 = m_bandBefore[1];
        doc->m_selX2 = m_bandBefore[2];
        doc->m_selY2 = m_bandBefore[3];
        m_selecting = false;
        doc->UpdateAllViews(nullptr);
    } else {
        return false;
    }
    // The button is still down; its moves and release find nothing to do.
    m_autoScroll->Stop();
    m_host.RefreshPointerPane();
    return true;
}

// ---- Keys ------------------------------------------------------------------

void CGestures::DrawBoxAroundSelection()
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc || !doc->HasSelection())
        return;
    CDocGrid grid(m_host, *doc);
    CShapeDrag box;
    shapes::Begin(box, ShapeTool::Box, grid, doc->m_selX1, doc->m_selY1);
    shapes::Move(box, grid, doc->m_selX2, doc->m_selY2);
    shapes::Finish(box, grid, m_state.m_join, m_state.m_protect);
    doc->UpdateAllViews(nullptr);
}

void CGestures::ToggleKeyDrawing()
{
    m_keyDrawing.Toggle(m_state);
    m_host.ShowMessage(m_keyDrawing.On()
                           ? QStringLiteral("Draw with Keys: the arrows draw, Space lifts and lowers the pen")
                           : QString());
}

void CGestures::KeyDrawStep(QPoint step)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc)
        return;
    const QPoint from = m_host.CursorCell();
    const QPoint to(std::clamp(from.x() + step.x(), 0, doc->m_width - 1),
                    std::clamp(from.y() + step.y(), 0, doc->m_height - 1));
    if (to == from)
        return;
    CDocGrid grid(m_host, *doc);
    m_keyDrawing.Step(m_state, grid, from, to);
    // An insertion point goes with the cursor.
    m_host.SetCursorFallback(to);
    if (doc->HasInsertionPoint()) {
        doc->m_selX1 = doc->m_selX2 = to.x();
        doc->m_selY1 = doc->m_selY2 = to.y();
        m_host.UpdateOtherViews();
    }
    m_host.CursorMoved();
    m_host.FlushMouseChanges();
}

void CGestures::TogglePen()
{
    m_keyDrawing.TogglePen(m_state);
    m_host.ShowMessage(m_keyDrawing.PenDown() ? QStringLiteral("Pen down: the arrows draw")
                                              : QStringLiteral("Pen up: the arrows move"));
}

void CGestures::EndKeyStroke()
{
    m_keyDrawing.End(m_state);
}
