#include "view/orvendalview.h"

#include "commands/commandids.h"
#include "document/orvendaldoc.h"
#include "framework/ui/framewnd.h"
#include "view/access/accessibledrawing.h"
#include "view/cells/cellgeometry.h"
#include "view/cells/framepacer.h"
#include "view/cells/selectionblock.h"
#include "view/cells/zoom.h"
#include "view/export/drawingexporter.h"
#include "view/gestures/gestures.h"
#include "view/keys/cursormark.h"
#include "view/keys/cursormoves.h"
#include "view/keys/typingkeys.h"
#include "view/paint/gridpainter.h"
#include "view/paint/printcells.h"
#include "view/tools/shapepreview.h"
#include "view/tools/toolcommands.h"
#include "view/tools/toolsettings.h"
#include "view/viewcommands.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>
#include <QtMath>

using namespace ids;

namespace {

// Pointer positions arrive in fractions of a pixel on scaled screens; a
// position belongs to the pixel it lies in.
QPoint PixelOf(QPointF p)
{
    return QPoint(qFloor(p.x()), qFloor(p.y()));
}

QPoint PixelOf(const QMouseEvent *event)
{
    return PixelOf(event->position());
}

} // namespace

COrvendalView::COrvendalView(QWidget *parent)
    : CScrollView(parent), m_zoom(std::make_unique<CZoom>()), m_pacer(new CFramePacer([this](const QRegion &changed) { viewport()->update(changed.translated(-GetScrollPosition())); },
                              [this] { ShowPointerPane(); }, this)),
      m_painter(std::make_unique<CGridPainter>()), m_preview(std::make_unique<CShapePreview>()),
      m_gestures(std::make_unique<CGestures>(*this, *this, this)), m_keys(std::make_unique<CTypingKeys>(*this)),
      m_cursorMark(std::make_unique<CCursorMark>([this](QPoint cell) { InvalidateCells(cell.x(), cell.y(), 1, 1); },
                                                 [this] { return m_gestures->InGesture(); }))
{
    accessibledrawing::Install();
    // Compose sequences and input methods type at the insertion point too.
    setAttribute(Qt::WA_InputMethodEnabled);
    toolsettings::Load(*this);
    m_zoom->Load();
    m_grid = toolsettings::LoadGrid();
    // Measured now as well, so that nothing meets a cell of no size before the
    // first initial update.
    MeasureFont();
    RegisterCommands();
    viewport()->setMouseTracking(true);
}

COrvendalView::~COrvendalView() = default;

COrvendalDoc *COrvendalView::GetDocument() const
{
    return dynamic_cast<COrvendalDoc *>(CView::GetDocument());
}

// ---- Commands ----------------------------------------------------------------

void COrvendalView::RegisterCommands()
{
    std::vector<CCommandBinding> bindings = toolcommands::Bindings(*this, *this);
    for (CCommandBinding &binding : viewcommands::Bindings(*this))
        bindings.push_back(std::move(binding));
    for (const CCommandBinding &binding : bindings) {
        if (binding.run)
            HandleCommand(binding.id, binding.run);
        if (binding.update)
            HandleUpdate(binding.id, binding.update);
    }
}

// ---- Tools ------------------------------------------------------------------

void COrvendalView::SaveTool()
{
    toolsettings::SaveTool(m_tool, m_shape);
}

void COrvendalView::OnToolCustom()
{
    toolcommands::ChooseCustom(*this, window());
}

// ---- Cells ------------------------------------------------------------------

QSize COrvendalView::MeasureCells() const
{
    return cells::MeasureCell(m_font, viewport());
}

void COrvendalView::MeasureFont()
{
    m_font = cells::FixedFont(m_zoom->Percent());
    const QSize cell = MeasureCells();
    m_charWidth = cell.width();
    m_lineHeight = cell.height();
}

void COrvendalView::OnInitialUpdate()
{
    MeasureFont();
    SetScrollSizesFromGrid();
    updateGeometry();
    CScrollView::OnInitialUpdate();
    // Told even when unchanged: the pane shows its sizing text until then.
    // The grid may also have shrunk under a pointer that has not moved.
    m_pointerPane = PointerPaneNow();
    ShowPointerPane();
}

QSize COrvendalView::sizeHint() const
{
    const QSize total = GetTotalSize();
    if (total.isEmpty())
        return CScrollView::sizeHint();
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize hint = total + QSize(frame + bar, frame + bar);
    if (const QScreen *s = screen()) {
        const QSize available = s->availableGeometry().size();
        hint = hint.boundedTo(QSize(available.width() * 3 / 4, available.height() * 3 / 4));
    }
    return hint;
}

void COrvendalView::SetScrollSizesFromGrid()
{
    const COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    const cells::CScrollSteps steps = cells::ScrollSteps(doc->m_width, doc->m_height, CellSize());
    SetScrollSizes(steps.total, steps.page, steps.line);
}

bool COrvendalView::InGrid(int column, int row) const
{
    const COrvendalDoc *doc = GetDocument();
    return doc && column >= 0 && row >= 0 && column < doc->m_width && row < doc->m_height;
}

bool COrvendalView::CellFromPoint(QPoint point, int &column, int &row) const
{
    const QPoint cell = cells::CellAt(point + GetScrollPosition(), CellSize());
    column = cell.x();
    row = cell.y();
    return InGrid(column, row);
}

void COrvendalView::InvalidateCell(int column, int row)
{
    const QRect rect = cells::CellRect(column, row, CellSize()).translated(-GetScrollPosition());
    if (rect == m_pendingCell)
        return;
    m_pendingCell = rect;
    viewport()->update(rect);
}

// ---- Zoom -------------------------------------------------------------------

void COrvendalView::ZoomIn(QPoint anchor)
{
    if (m_zoom->ZoomIn())
        ZoomChanged(anchor);
}

void COrvendalView::ZoomOut(QPoint anchor)
{
    if (m_zoom->ZoomOut())
        ZoomChanged(anchor);
}

void COrvendalView::ZoomReset(QPoint anchor)
{
    if (m_zoom->Reset())
        ZoomChanged(anchor);
}

void COrvendalView::ZoomChanged(QPoint anchor)
{
    const QPoint anchored = anchor + GetScrollPosition();
    const QSize before = CellSize();
    // The new size is written at once; the cells are measured from the font
    // as at the initial update, and the surface follows.
    m_zoom->Save();
    MeasureFont();
    SetScrollSizesFromGrid();
    m_pendingCell = QRect();
    // The same cell under the anchor, as far as the scroll range allows.
    ScrollToPosition(cells::SamePlaceAtSize(anchored, before, CellSize()) - anchor);
    viewport()->update();
    // A still pointer is over another cell now.
    RefreshPointerPane();
    // The wheel zooms without a command, so the pane is told here.
    if (auto *frame = qobject_cast<CFrameWnd *>(window()))
        frame->UpdatePane(ID_INDICATOR_ZOOM);
}

void COrvendalView::InvalidateCells(int column, int row, int columns, int rows)
{
    const QRect first = cells::CellRect(column, row, CellSize());
    const QRect block(first.topLeft(), QSize(columns * m_charWidth, rows * m_lineHeight));
    viewport()->update(block.translated(-GetScrollPosition()));
}

void COrvendalView::MouseChangedCell(int column, int row)
{
    CommandStateChanged(IdleWhen::NextFrame);
    if (m_pacer->CellChanged(cells::CellRect(column, row, CellSize())))
        InvalidateCell(column, row);
}

void COrvendalView::FlushMouseChanges()
{
    m_pacer->Flush();
}

// ---- Painting -----------------------------------------------------------------

void COrvendalView::OnDraw(QPainter &painter, const QRegion &region, bool printing)
{
    if (!printing)
        m_pendingCell = QRect();
    const COrvendalDoc *doc = GetDocument();
    if (!doc || !doc->m_rows) {
        if (!printing)
            for (const QRect &r : region)
                painter.fillRect(r, viewport()->palette().brush(QPalette::Window));
        return;
    }
    CGridPicture picture;
    picture.rows = doc->m_rows.rows.data();
    // A box or a line being dragged out shows over the cells, unwritten.
    if (!printing && m_gestures->ShapeDrag().tool != ShapeTool::None)
        picture.rows =
            m_preview->Rows(picture.rows, doc->m_width, doc->m_height, m_gestures->ShapeDrag(), m_join, m_protect);
    picture.columns = doc->m_width;
    picture.rowCount = doc->m_height;
    picture.selX1 = doc->m_selX1;
    picture.selY1 = doc->m_selY1;
    picture.selX2 = doc->m_selX2;
    picture.selY2 = doc->m_selY2;
    if (!printing && CursorShown()) {
        const QPoint cursor = CursorCell();
        picture.cursorX = cursor.x();
        picture.cursorY = cursor.y();
    }
    picture.gridDots = m_grid != 0;
    picture.font = printing ? cells::FixedFont() : m_font;
    picture.cell = CellSize();
    // A block being dragged shows at its new place before it is written.
    if (!printing)
        m_gestures->BlockDrag().Show(picture);
    if (printing)
        CGridPainter::PaintPrinter(painter, region, picture);
    else
        m_painter->PaintScreen(painter, region, picture);
}

drawingexport::CExportLook COrvendalView::ExportLook() const
{
    // Exports are of the drawing at its normal size, whatever the zoom.
    drawingexport::CExportLook look;
    look.font = cells::FixedFont();
    look.cell = cells::MeasureCell(look.font, viewport());
    return look;
}

CPrintCells COrvendalView::GetPrintCells(QPaintDevice &device) const
{
    return printcells::Cells(GetDocument(), device);
}

bool COrvendalView::IsPrintPageBlank(const CPrintPage &page) const
{
    return printcells::PageBlank(GetDocument(), page);
}

void COrvendalView::InvalidateCells(const QRect &cells)
{
    if (cells.isEmpty())
        return;
    const QSize cell = CellSize();
    const QRect pixels = cells::CellRect(cells.left(), cells.top(), cell)
                             .united(cells::CellRect(cells.right(), cells.bottom(), cell));
    m_pendingCell = QRect();
    viewport()->update(pixels.translated(-GetScrollPosition()));
}

// ---- Keys ------------------------------------------------------------------------

void COrvendalView::keyPressEvent(QKeyEvent *event)
{
    // Shift or Ctrl may still be held from the press (a band, a block drag,
    // a line's arrowhead); Esc cancels all the same.
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier);
    if (event->key() == Qt::Key_Escape && held == Qt::NoModifier && m_gestures->CancelGesture())
        return;
    if (event->key() == Qt::Key_Shift)
        m_gestures->ShiftChanged(Blanks::Keep);
    if (m_keys->KeyPress(event))
        return;
    CScrollView::keyPressEvent(event);
}

void COrvendalView::inputMethodEvent(QInputMethodEvent *event)
{
    // What is still being composed is not shown; what is finished is typed.
    m_keys->Commit(event->commitString());
    event->accept();
}

QVariant COrvendalView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const COrvendalDoc *doc = GetDocument();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        // Where the input method puts its window: at the insertion point.
        if (!doc || !doc->HasInsertionPoint())
            return QRect();
        const QRect cell = cells::CellRect(doc->m_selX1, doc->m_selY1, CellSize());
        return cell.translated(viewport()->pos() - GetScrollPosition());
    }
    default:
        return CScrollView::inputMethodQuery(query);
    }
}

void COrvendalView::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        m_gestures->ShiftChanged(Blanks::Cover);
    CScrollView::keyReleaseEvent(event);
    CommandStateChanged(IdleWhen::NextFrame);
}

// ---- Pointer -----------------------------------------------------------------

void COrvendalView::mousePressEvent(QMouseEvent *event)
{
    int column = 0;
    int row = 0;
    if (CellFromPoint(PixelOf(event), column, row)) {
        m_cursorMark->SetFallback(QPoint(column, row));
        CursorMoved();
    }
    m_gestures->Press(event->button(), event->modifiers(), column, row);
}

void COrvendalView::mouseMoveEvent(QMouseEvent *event)
{
    m_gestures->Move(PixelOf(event), event->buttons(), event->modifiers());
}

void COrvendalView::mouseReleaseEvent(QMouseEvent *event)
{
    m_gestures->Release(event->button(), PixelOf(event), event->modifiers());
}

void COrvendalView::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click is no press at all.
}

void COrvendalView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        CScrollView::wheelEvent(event);
        return;
    }
    // Taken even at a bound, so that Ctrl+wheel never scrolls by pages.
    event->accept();
    const int steps = m_zoom->WheelSteps(event->angleDelta().y());
    if (steps != 0 && m_zoom->Step(steps))
        ZoomChanged(PixelOf(event->position()));
}

void COrvendalView::scrollContentsBy(int dx, int dy)
{
    // The cell waiting for its repaint is known by its place in the viewport,
    // which now shows another cell there.
    m_pendingCell = QRect();
    CScrollView::scrollContentsBy(dx, dy);
    // Another cell now lies under a pointer that stayed where it was.
    RefreshPointerPane();
}

// ---- Pointer pane ------------------------------------------------------------

bool COrvendalView::viewportEvent(QEvent *event)
{
    const bool handled = CScrollView::viewportEvent(event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        TrackPointer(PixelOf(static_cast<QMouseEvent *>(event)));
        break;
    case QEvent::Leave:
        TrackPointer(std::nullopt);
        break;
    default:
        break;
    }
    return handled;
}

void COrvendalView::TrackPointer(std::optional<QPoint> point)
{
    m_pointer = point;
    RefreshPointerPane();
}

void COrvendalView::RefreshPointerPane()
{
    const CPointerPane pane = PointerPaneNow();
    if (pane == m_pointerPane)
        return;
    m_pointerPane = pane;
    // Paced like the cells.
    m_pacer->PaneChanged();
}

CPointerPane COrvendalView::PointerPaneNow() const
{
    const COrvendalDoc *doc = GetDocument();
    if (m_gestures->Selecting() && doc && doc->HasSelection())
        return CPointerPane::Band(doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2);
    // A captured drag reports places outside the viewport too; the pointer is
    // over the grid only where the grid is shown.
    int column = 0;
    int row = 0;
    if (m_pointer && viewport()->rect().contains(*m_pointer) && CellFromPoint(*m_pointer, column, row))
        return CPointerPane::Cell(column, row);
    return CPointerPane();
}

void COrvendalView::ShowPointerPane()
{
    if (auto *frame = qobject_cast<CFrameWnd *>(window()))
        frame->SetPaneText(ID_INDICATOR_CELL, m_pointerPane.Text());
}

// ---- Keyboard cursor -----------------------------------------------------------

QPoint COrvendalView::CursorCell() const
{
    return cursormoves::CursorCell(GetDocument(), m_cursorMark->Fallback());
}

bool COrvendalView::CursorShown() const
{
    return GetDocument() && m_cursorMark->Shown(cursormoves::MarkState(GetDocument(), hasFocus()));
}

void COrvendalView::CursorMoved()
{
    if (m_cursorMark->Update(CursorCell(), cursormoves::MarkState(GetDocument(), hasFocus())))
        accessibledrawing::CursorMoved(*this);
}

void COrvendalView::focusInEvent(QFocusEvent *event)
{
    CScrollView::focusInEvent(event);
    CursorMoved();
}

void COrvendalView::focusOutEvent(QFocusEvent *event)
{
    CScrollView::focusOutEvent(event);
    CursorMoved();
}

void COrvendalView::OnUpdate(CView *sender)
{
    // A placement or its Undo may have changed the grid's size.
    if (const COrvendalDoc *doc = GetDocument(); doc && QSize(doc->m_width, doc->m_height) != m_gridSize) {
        m_gridSize = QSize(doc->m_width, doc->m_height);
        SetScrollSizesFromGrid();
        updateGeometry();
    }
    CScrollView::OnUpdate(sender);
    CursorMoved();
}

void COrvendalView::MoveCursorTo(int column, int row)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    const cursormoves::CMove move = cursormoves::MoveTo(*doc, column, row);
    m_cursorMark->SetFallback(move.cell);
    doc->UpdateAllViews(move.hadBlock ? nullptr : this);
    CursorMoved();
}

void COrvendalView::StretchSelection(QPoint step)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    m_cursorMark->SetFallback(cursormoves::Stretch(*doc, CursorCell(), step));
    doc->UpdateAllViews(nullptr);
    CommandStateChanged(IdleWhen::NextFrame);
}

void COrvendalView::ShowMessage(const QString &text)
{
    // Once the menu that chose the command has closed, which empties the pane.
    if (auto *frame = qobject_cast<CFrameWnd *>(window()))
        QTimer::singleShot(0, frame, [frame, text] { frame->SetMessageText(text); });
}

// ---- Host of the gestures and the typing keys ----------------------------------

void COrvendalView::BandMoved(QPoint before, bool wasPoint)
{
    const COrvendalDoc *doc = GetDocument();
    const QSize cell = CellSize();
    // Repainted at once, in one paint, and only where the inversion changed:
    // the cells in one band and not the other. The paint inverts them from
    // the new corners, so the rest of both bands is left as it is.
    QRegion changed = cells::BandChange(cells::BlockRect(doc->m_selX1, doc->m_selY1, before.x(), before.y(), cell),
                                        cells::BlockRect(doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2, cell));
    // The insertion point's frame goes when the band opens and comes back
    // when it closes again, in the same paint.
    if (wasPoint != doc->HasInsertionPoint()) {
        changed |= cells::CellRect(doc->m_selX1, doc->m_selY1, cell);
        m_cursorMark->Painted(CursorCell(), CursorShown());
    }
    changed.translate(-GetScrollPosition());
    if (!changed.isEmpty())
        viewport()->repaint(changed);
}

bool COrvendalView::ScrollBy(QPoint step)
{
    const QPoint before = GetScrollPosition();
    ScrollToPosition(before + step);
    return GetScrollPosition() != before;
}

QSize COrvendalView::ViewportSize() const
{
    return viewport()->size();
}

void COrvendalView::SetCursorFallback(QPoint cell)
{
    m_cursorMark->SetFallback(cell);
}

void COrvendalView::UpdateOtherViews()
{
    if (COrvendalDoc *doc = GetDocument())
        doc->UpdateAllViews(this);
}

void COrvendalView::ScrollToShow(const QRect &cells)
{
    const QPoint pos = cells::ScrollToShow(GetScrollPosition(), viewport()->size(), CellSize(), cells);
    if (pos != GetScrollPosition())
        ScrollToPosition(pos);
}

bool COrvendalView::IsViewObject(const QObject *object) const
{
    return object == this || object == viewport();
}
