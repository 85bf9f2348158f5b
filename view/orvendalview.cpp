#include "view/orvendalview.h"

#include "document/drawingexport.h"
#include "document/orvendaldoc.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/printjob.h"
#include "framework/ui/printpreview.h"
#include "view/access/accessibledrawing.h"
#include "view/cells/cellgeometry.h"
#include "view/selection/autoscroll.h"
#include "view/export/exportcommand.h"
#include "view/keys/typingkeys.h"
#include "view/cells/selectionblock.h"
#include "view/tools/newtooldlg.h"
#include "view/tools/toolpane.h"
#include "view/tools/toolsettings.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>
#include <QtMath>

using namespace ids;

// The stroke rules' grid: the document's cells, its undo ring and modified
// flag, and this view's repaint of one cell.
class COrvendalView::CDocGrid : public CStrokeGrid
{
public:
    CDocGrid(COrvendalView &view, COrvendalDoc &doc) : m_view(view), m_doc(doc) {}

    int GridWidth() const override { return m_doc.m_width; }
    int GridHeight() const override { return m_doc.m_height; }
    char &Cell(int column, int row) override { return m_doc.m_rows[row][column]; }
    void MarkModified() override { m_doc.SetModifiedFlag(true); }
    void RecordUndo() override { m_doc.PushUndo(); }
    void CellChanged(int column, int row) override { m_view.MouseChangedCell(column, row); }
    void CellsChanged(int column, int row, int columns, int rows) override
    {
        m_view.InvalidateCells(column, row, columns, rows);
    }
    void UpdateOtherViews() override { m_doc.UpdateAllViews(&m_view); }

private:
    COrvendalView &m_view;
    COrvendalDoc &m_doc;
};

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

struct CToolCommand
{
    int id;
    unsigned char tool;
    ShapeTool shape;
};

const CToolCommand kToolCommands[] = {
    {ID_TOOL_STAR, '*', ShapeTool::None},       {ID_TOOL_PLUS, '+', ShapeTool::None},
    {ID_TOOL_VERTICAL, '|', ShapeTool::None},   {ID_TOOL_HORIZONTAL, '-', ShapeTool::None},
    {ID_TOOL_BLANK, ' ', ShapeTool::None},      {ID_TOOL_AUTO, AUTO_TOOL, ShapeTool::None},
    {ID_TOOL_BOX, AUTO_TOOL, ShapeTool::Box},   {ID_TOOL_LINE, AUTO_TOOL, ShapeTool::Line},
};

} // namespace

COrvendalView::COrvendalView(QWidget *parent)
    : CScrollView(parent), m_keys(std::make_unique<CTypingKeys>(*this)),
      m_cursorMark([this](QPoint cell) { InvalidateCells(cell.x(), cell.y(), 1, 1); })
{
    accessibledrawing::Install();
    // Compose sequences and input methods type at the insertion point too.
    setAttribute(Qt::WA_InputMethodEnabled);
    toolsettings::Load(*this);
    m_zoom.Load();
    m_grid = toolsettings::LoadGrid();
    m_autoScroll = new CAutoScroll([this](QPoint step) { OnAutoScroll(step); }, this);
    // Measured now as well, so that nothing meets a cell of no size before the
    // first initial update.
    MeasureFont();
    RegisterCommands();
    viewport()->setMouseTracking(true);
    // A display frame.
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, &COrvendalView::FlushMouseChanges);
}

COrvendalView::~COrvendalView() = default;

COrvendalDoc *COrvendalView::GetDocument() const
{
    return dynamic_cast<COrvendalDoc *>(CView::GetDocument());
}

void COrvendalView::RegisterCommands()
{
    for (const CToolCommand &command : kToolCommands) {
        const unsigned char tool = command.tool;
        const ShapeTool shape = command.shape;
        HandleCommand(command.id, [this, tool, shape] { SetTool(tool, shape); });
        HandleUpdate(command.id, [this, tool, shape](CCmdUI &ui) {
            const bool chosen = m_shape == shape && (shape != ShapeTool::None || m_tool == tool);
            ui.SetCheck(chosen ? 1 : 0);
        });
    }
    HandleCommand(ID_TOOL_CUSTOM, [this] { OnToolCustom(); });
    HandleCommand(ID_TOOL_DRAW_KEYS, [this] {
        m_keyDrawing.Toggle(*this);
        ShowMessage(m_keyDrawing.On() ? QStringLiteral("Draw with Keys: the arrows draw, Space lifts and lowers the pen")
                                      : QString());
    });
    HandleUpdate(ID_TOOL_DRAW_KEYS, [this](CCmdUI &ui) {
        ui.Enable();
        ui.SetCheck(m_keyDrawing.On() ? 1 : 0);
    });
    HandleCommand(ID_VIEW_MENU_BAR, [this] {
        // F10 opens the first menu, as on other desktops; the arrows go on from there.
        if (auto *frame = qobject_cast<QMainWindow *>(window()))
            if (QMenuBar *bar = frame->menuBar(); bar && !bar->actions().isEmpty())
                bar->setActiveAction(bar->actions().first());
    });
    HandleUpdate(ID_INDICATOR_TOOL, [this](CCmdUI &ui) {
        ui.SetText(ToolPaneText(m_tool, m_shape));
        ui.Enable();
    });
    HandleUpdate(ID_INDICATOR_CELL, [this](CCmdUI &ui) {
        ui.SetText(m_pointerPane.Text());
        ui.Enable();
    });
    // The framework's print job and preview, which call OnDraw for each page.
    HandleCommand(ID_FILE_PRINT, [this] { CPrintJob::Print(*this, PrintStart::Dialog, window()); });
    HandleCommand(ID_FILE_PRINT_DIRECT, [this] { CPrintJob::Print(*this, PrintStart::Direct, window()); });
    HandleCommand(ID_FILE_PRINT_PREVIEW, [this] { CPrintPreview::Show(*this); });
    HandleCommand(ID_FILE_EXPORT, [this] {
        if (const COrvendalDoc *doc = GetDocument())
            drawingexport::ExportDrawing(*doc, ExportLook(), window());
    });

    HandleCommand(ID_TOOL_PROTECT, [this] {
        m_protect = m_protect ? 0 : 1;
        toolsettings::SaveProtect(m_protect);
    });
    HandleCommand(ID_TOOL_AUTOJOIN, [this] {
        m_join = m_join ? 0 : 1;
        toolsettings::SaveJoin(m_join);
    });
    HandleCommand(ID_VIEW_GRID, [this] {
        m_grid = m_grid ? 0 : 1;
        toolsettings::SaveGrid(m_grid);
        if (CDocument *doc = CView::GetDocument())
            doc->UpdateAllViews(nullptr);
        else
            viewport()->update();
    });
    HandleCommand(ID_VIEW_ZOOM_IN, [this] { ZoomIn(); });
    HandleCommand(ID_VIEW_ZOOM_OUT, [this] { ZoomOut(); });
    HandleCommand(ID_VIEW_ZOOM_RESET, [this] { ZoomReset(); });
    HandleUpdate(ID_VIEW_ZOOM_IN, [this](CCmdUI &ui) { ui.Enable(m_zoom.CanZoomIn()); });
    HandleUpdate(ID_VIEW_ZOOM_OUT, [this](CCmdUI &ui) { ui.Enable(m_zoom.CanZoomOut()); });
    HandleUpdate(ID_VIEW_ZOOM_RESET, [this](CCmdUI &ui) { ui.Enable(m_zoom.Percent() != CZoom::kNormal); });
    HandleUpdate(ID_INDICATOR_ZOOM, [this](CCmdUI &ui) {
        ui.SetText(CZoom::PaneText(m_zoom.Percent()));
        ui.Enable();
    });

    const std::pair<int, int *> options[] = {
        {ID_TOOL_PROTECT, &m_protect}, {ID_TOOL_AUTOJOIN, &m_join}, {ID_VIEW_GRID, &m_grid}};
    for (const auto &[id, field] : options) {
        int *f = field;
        CCmdTarget::HandleUpdate(id, [f](CCmdUI &ui) {
            ui.Enable(true);
            ui.SetCheck(*f ? 1 : 0);
        });
    }
}

// ---- Tools ------------------------------------------------------------------

void COrvendalView::SetTool(unsigned char tool, ShapeTool shape)
{
    // A shape tool keeps the character as it was: nothing reads it meanwhile.
    if (shape == ShapeTool::None)
        m_tool = tool;
    m_shape = shape;
    SaveTool();
}

void COrvendalView::SaveTool()
{
    toolsettings::SaveTool(m_tool, m_shape);
}

void COrvendalView::OnToolCustom()
{
    CNewToolDlg dlg(window());
    if (m_tool != AUTO_TOOL && m_shape == ShapeTool::None)
        dlg.m_tool = QString(QChar(char16_t(m_tool)));
    // An empty box chooses nothing: the tool stays, and is written again.
    if (dlg.DoModal() == CDialog::IDOK && !dlg.m_tool.isEmpty()) {
        m_tool = static_cast<unsigned char>(dlg.m_tool.at(0).unicode());
        m_shape = ShapeTool::None;
    }
    SaveTool();
}

// ---- Cells ------------------------------------------------------------------

QSize COrvendalView::MeasureCells() const
{
    return cells::MeasureCell(m_font, viewport());
}

void COrvendalView::MeasureFont()
{
    m_font = cells::FixedFont(m_zoom.Percent());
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
    if (m_zoom.ZoomIn())
        ZoomChanged(anchor);
}

void COrvendalView::ZoomOut(QPoint anchor)
{
    if (m_zoom.ZoomOut())
        ZoomChanged(anchor);
}

void COrvendalView::ZoomReset(QPoint anchor)
{
    if (m_zoom.Reset())
        ZoomChanged(anchor);
}

void COrvendalView::ZoomChanged(QPoint anchor)
{
    const QPoint anchored = anchor + GetScrollPosition();
    const QSize before = CellSize();
    // The new size is written at once; the cells are measured from the font
    // as at the initial update, and the surface follows.
    m_zoom.Save();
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

void COrvendalView::InvalidateShape()
{
    CCellSpan spans[4];
    const int count = shapes::Spans(m_shapeDrag, spans);
    for (int i = 0; i < count; ++i)
        InvalidateCells(spans[i].column, spans[i].row, spans[i].columns, spans[i].rows);
}

void COrvendalView::MouseChangedCell(int column, int row)
{
    CommandStateChanged(IdleWhen::NextFrame);
    if (!m_frame.isActive()) {
        InvalidateCell(column, row);
        m_frame.start();
        return;
    }
    m_frameChanges.AddCell(cells::CellRect(column, row, CellSize()));
}

void COrvendalView::FlushMouseChanges()
{
    // A frame without changes ends the pacing: the next change shows at once.
    if (m_frameChanges.Empty()) {
        m_frame.stop();
        return;
    }
    const QRegion changed = m_frameChanges.TakeCells();
    if (!changed.isEmpty())
        viewport()->update(changed.translated(-GetScrollPosition()));
    if (m_frameChanges.TakePane())
        ShowPointerPane();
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
    if (!printing && m_shapeDrag.tool != ShapeTool::None)
        picture.rows = m_preview.Rows(picture.rows, doc->m_width, doc->m_height, m_shapeDrag, m_join, m_protect);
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
        m_blockDrag.Show(picture);
    if (printing)
        CGridPainter::PaintPrinter(painter, region, picture);
    else
        m_painter.PaintScreen(painter, region, picture);
}

drawingexport::CExportLook COrvendalView::ExportLook() const
{
    // Exports are of the drawing at its normal size, whatever the zoom.
    drawingexport::CExportLook look;
    look.font = cells::FixedFont();
    look.cell = cells::MeasureCell(look.font, viewport());
    return look;
}

// Paper gets the rows and columns up to the last character, so a small
// drawing on a large grid prints on one page; a blank grid prints one blank
// page.
CPrintCells COrvendalView::GetPrintCells(QPaintDevice &device) const
{
    const COrvendalDoc *doc = GetDocument();
    if (!doc)
        return CPrintCells{};
    const QRect used = drawingexport::UsedExtent(doc->m_rows, doc->m_width, doc->m_height);
    const int columns = used.isNull() ? 1 : used.right() + 1;
    const int rows = used.isNull() ? 1 : used.bottom() + 1;
    return CPrintCells{columns, rows, cells::MeasureCell(cells::FixedFont(), &device),
                       QPoint(cells::kFrame, cells::kFrame)};
}

bool COrvendalView::IsPrintPageBlank(const CPrintPage &page) const
{
    const COrvendalDoc *doc = GetDocument();
    if (!doc || !doc->m_rows)
        return true;
    for (int r = page.firstRow; r < page.firstRow + page.rows && r < doc->m_height; ++r) {
        const char *row = doc->m_rows[r];
        for (int c = page.firstColumn; c < page.firstColumn + page.columns && c < doc->m_width; ++c)
            if (row[c] != ' ')
                return false;
    }
    return true;
}

// ---- Strokes ------------------------------------------------------------------

void COrvendalView::BeginStroke(int column, int row)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    CDocGrid grid(*this, *doc);
    if (m_shape == ShapeTool::None) {
        strokes::BeginStroke(*this, grid, column, row);
        return;
    }
    // A box or a line records nothing at the press: its one undo step comes
    // with the cells, at the release.
    shapes::Begin(m_shapeDrag, m_shape, grid, column, row);
    InvalidateShape();
}

void COrvendalView::ContinueStroke(int column, int row, bool arrow)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    if (m_shapeDrag.tool != ShapeTool::None) {
        MoveShape(column, row, arrow);
        return;
    }
    CDocGrid grid(*this, *doc);
    strokes::ContinueStroke(*this, grid, column, row);
}

void COrvendalView::MoveShape(int column, int row, bool arrow)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    CDocGrid grid(*this, *doc);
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

void COrvendalView::RightPress(int column, int row)
{
    if (COrvendalDoc *doc = GetDocument()) {
        CDocGrid grid(*this, *doc);
        strokes::RightPress(*this, grid, column, row);
    }
}

void COrvendalView::LeftRelease(bool arrow)
{
    // The end of the gesture shows at once.
    FlushMouseChanges();
    // The capture ends by itself with the button; what is left is the state.
    m_autoScroll->Stop();
    if (m_shapeDrag.tool != ShapeTool::None) {
        if (COrvendalDoc *doc = GetDocument()) {
            m_shapeDrag.arrow = arrow;
            CDocGrid grid(*this, *doc);
            InvalidateShape();
            shapes::Finish(m_shapeDrag, grid, m_join, m_protect);
        }
        m_shapeDrag = CShapeDrag{};
    }
    strokes::LeftRelease(*this);
    m_selecting = 0;
}

// ---- Rubber band -------------------------------------------------------------

void COrvendalView::BeginSelection(int column, int row)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc || !InGrid(column, row))
        return;
    m_selecting = 1;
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

void COrvendalView::ExtendSelection(int column, int row)
{
    COrvendalDoc *doc = GetDocument();
    // A selection taken away during the drag (Cut from the keyboard) leaves
    // no anchor to stretch from.
    if (!doc || !InGrid(column, row) || doc->m_selX1 == -1)
        return;
    // The corner still in its cell: the band shows what it showed.
    if (column == doc->m_selX2 && row == doc->m_selY2)
        return;
    const QSize cell = CellSize();
    const bool wasPoint = doc->HasInsertionPoint();
    const QRect before = cells::BlockRect(doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2, cell);
    doc->m_selX2 = column;
    doc->m_selY2 = row;
    const QRect after = cells::BlockRect(doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2, cell);
    // Repainted at once, in one paint, and only where the inversion changed:
    // the cells in one band and not the other. The paint inverts them from
    // the new corners, so the rest of both bands is left as it is.
    QRegion changed = cells::BandChange(before, after);
    // The insertion point's frame goes when the band opens and comes back
    // when it closes again, in the same paint.
    if (wasPoint != doc->HasInsertionPoint()) {
        changed |= cells::CellRect(doc->m_selX1, doc->m_selY1, cell);
        m_cursorMark.Painted(CursorCell(), CursorShown());
    }
    changed.translate(-GetScrollPosition());
    if (!changed.isEmpty())
        viewport()->repaint(changed);
    RefreshPointerPane();
}

// ---- Block drag ----------------------------------------------------------------

bool COrvendalView::BeginBlockDrag(int column, int row)
{
    COrvendalDoc *doc = GetDocument();
    return doc && InGrid(column, row) && m_blockDrag.Press(*doc, column, row);
}

void COrvendalView::FollowBlockDrag(int column, int row, Blanks blanks)
{
    // Off the grid the block stays where the last grid cell put it.
    if (InGrid(column, row) && m_blockDrag.Follow(column, row, blanks))
        InvalidateCells(m_blockDrag.Changed());
}

void COrvendalView::EndBlockDrag(Blanks blanks)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc || !m_blockDrag.Active())
        return;
    if (m_blockDrag.Release(*doc, blanks))
        doc->UpdateAllViews(nullptr);
    else
        InvalidateCells(m_blockDrag.Changed());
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
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && CancelGesture())
        return;
    if (event->key() == Qt::Key_Shift && m_blockDrag.SetBlanks(Blanks::Keep))
        InvalidateCells(m_blockDrag.Changed());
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
    // The preview of a dragged block shows at once what the release would write.
    if (event->key() == Qt::Key_Shift && m_blockDrag.SetBlanks(Blanks::Cover))
        InvalidateCells(m_blockDrag.Changed());
    CScrollView::keyReleaseEvent(event);
    CommandStateChanged(IdleWhen::NextFrame);
}

// ---- Pointer -----------------------------------------------------------------

// A modal window opened during a drag (a message box or a file dialog called
// up from the keyboard) takes the release: Qt drops it while the view is
// blocked. The gesture it would have ended ends here instead, before the next
// one can inherit its state.
void COrvendalView::EndLostGesture()
{
    if (!InGesture())
        return;
    if (m_blockDrag.Active()) {
        m_blockDrag.Cancel();
        InvalidateCells(m_blockDrag.Changed());
    }
    // A box or a line whose release never came is not written.
    InvalidateShape();
    m_shapeDrag = CShapeDrag{};
    LeftRelease();
}

void COrvendalView::mousePressEvent(QMouseEvent *event)
{
    int column = 0;
    int row = 0;
    if (CellFromPoint(PixelOf(event), column, row)) {
        m_cursorMark.SetFallback(QPoint(column, row));
        CursorMoved();
    }
    if (event->button() == Qt::LeftButton) {
        EndLostGesture();
        // The capture: while the button is down the viewport keeps receiving
        // the moves and the release, also from outside the window.
        if ((event->modifiers() & Qt::ControlModifier) && BeginBlockDrag(column, row))
            return;
        if (event->modifiers() & Qt::ShiftModifier)
            BeginSelection(column, row);
        else
            BeginStroke(column, row);
    } else if (event->button() == Qt::RightButton) {
        RightPress(column, row);
    }
}

void COrvendalView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_blockDrag.Active() && (event->buttons() & Qt::LeftButton)) {
        int column = 0;
        int row = 0;
        CellFromPoint(PixelOf(event), column, row);
        FollowBlockDrag(column, row, event->modifiers() & Qt::ShiftModifier ? Blanks::Keep : Blanks::Cover);
        return;
    }
    if (!InGesture())
        return;
    // A move without the left button comes after a release the view never
    // saw; it must not draw (a drag with the right button, say).
    if (!(event->buttons() & Qt::LeftButton)) {
        EndLostGesture();
        return;
    }
    m_dragPointer = PixelOf(event);
    m_pointerCtrl = event->modifiers() & Qt::ControlModifier;
    PointerMoved();
    m_autoScroll->Follow(m_dragPointer, viewport()->size());
}

void COrvendalView::PointerMoved()
{
    int column = 0;
    int row = 0;
    CellFromPoint(m_dragPointer, column, row);
    if (!m_selecting) {
        ContinueStroke(column, row, m_pointerCtrl);
        return;
    }
    // The band's far corner goes where the last grid cell of the path from
    // the previous pointer cell puts it, as if the pointer had moved slowly.
    const COrvendalDoc *doc = GetDocument();
    int c = 0;
    int r = 0;
    if (doc && strokes::LastCellInGrid(m_bandPath.x(), m_bandPath.y(), column, row, doc->m_width, doc->m_height, c, r))
        ExtendSelection(c, r);
    else if (doc && m_bandPath == QPoint(column, row))
        ExtendSelection(column, row);
    m_bandPath = QPoint(column, row);
}

void COrvendalView::OnAutoScroll(QPoint step)
{
    // A modal window opened during the drag takes the release with it.
    if (!InGesture() || QApplication::activeModalWidget()) {
        EndLostGesture();
        m_autoScroll->Stop();
        return;
    }
    const QPoint before = GetScrollPosition();
    ScrollToPosition(before + step);
    // The pointer stays where it is; the cells under it are new.
    if (GetScrollPosition() != before)
        PointerMoved();
}

void COrvendalView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_blockDrag.Active())
        EndBlockDrag(event->modifiers() & Qt::ShiftModifier ? Blanks::Keep : Blanks::Cover);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The release cell is the far cell of a box or a line.
    if (m_shapeDrag.tool != ShapeTool::None) {
        int column = 0;
        int row = 0;
        CellFromPoint(PixelOf(event), column, row);
        MoveShape(column, row, ctrl);
    }
    LeftRelease(ctrl);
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
    const int steps = m_zoom.WheelSteps(event->angleDelta().y());
    if (steps != 0 && m_zoom.Step(steps))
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
    // Paced like the cells: the first change of a frame shows at once, the
    // pane's last word within the frame when it ends.
    if (m_frame.isActive()) {
        m_frameChanges.PaneChanged();
        return;
    }
    ShowPointerPane();
    m_frame.start();
}

CPointerPane COrvendalView::PointerPaneNow() const
{
    const COrvendalDoc *doc = GetDocument();
    if (m_selecting && doc && doc->HasSelection())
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
    const COrvendalDoc *doc = GetDocument();
    if (!doc || doc->m_width <= 0 || doc->m_height <= 0)
        return QPoint(0, 0);
    if (doc->HasInsertionPoint())
        return QPoint(doc->m_selX1, doc->m_selY1);
    const QPoint fallback = m_cursorMark.Fallback();
    return QPoint(std::clamp(fallback.x(), 0, doc->m_width - 1), std::clamp(fallback.y(), 0, doc->m_height - 1));
}

CCursorMark::CState COrvendalView::CursorState() const
{
    const COrvendalDoc *doc = GetDocument();
    CCursorMark::CState state;
    state.insertionPoint = doc && doc->HasInsertionPoint();
    state.block = doc && doc->HasSelection() && !state.insertionPoint;
    state.focused = hasFocus();
    return state;
}

bool COrvendalView::CursorShown() const
{
    return GetDocument() && m_cursorMark.Shown(CursorState());
}

void COrvendalView::CursorMoved()
{
    if (m_cursorMark.Update(CursorCell(), CursorState()))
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
    column = std::clamp(column, 0, doc->m_width - 1);
    row = std::clamp(row, 0, doc->m_height - 1);
    const bool hadBlock = doc->HasSelection() && !doc->HasInsertionPoint();
    m_cursorMark.SetFallback(QPoint(column, row));
    doc->m_selX1 = doc->m_selX2 = column;
    doc->m_selY1 = doc->m_selY2 = row;
    if (hadBlock)
        doc->UpdateAllViews(nullptr);
    else
        doc->UpdateAllViews(this);
    CursorMoved();
}

void COrvendalView::StretchSelection(QPoint step)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    if (!doc->HasSelection()) {
        const QPoint from = CursorCell();
        doc->m_selX1 = doc->m_selX2 = from.x();
        doc->m_selY1 = doc->m_selY2 = from.y();
    }
    // The far corner moves by cells, as the pointer of a Shift+drag would.
    const int column = std::clamp(doc->m_selX2 + step.x(), 0, doc->m_width - 1);
    const int row = std::clamp(doc->m_selY2 + step.y(), 0, doc->m_height - 1);
    doc->m_selX2 = column;
    doc->m_selY2 = row;
    m_cursorMark.SetFallback(QPoint(column, row));
    doc->UpdateAllViews(nullptr);
    CommandStateChanged(IdleWhen::NextFrame);
}

void COrvendalView::DrawBoxAroundSelection()
{
    COrvendalDoc *doc = GetDocument();
    if (!doc || !doc->HasSelection())
        return;
    CDocGrid grid(*this, *doc);
    CShapeDrag box;
    shapes::Begin(box, ShapeTool::Box, grid, doc->m_selX1, doc->m_selY1);
    shapes::Move(box, grid, doc->m_selX2, doc->m_selY2);
    shapes::Finish(box, grid, m_join, m_protect);
    doc->UpdateAllViews(nullptr);
}

void COrvendalView::KeyDrawStep(QPoint step)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return;
    const QPoint from = CursorCell();
    const QPoint to(std::clamp(from.x() + step.x(), 0, doc->m_width - 1),
                    std::clamp(from.y() + step.y(), 0, doc->m_height - 1));
    if (to == from)
        return;
    CDocGrid grid(*this, *doc);
    m_keyDrawing.Step(*this, grid, from, to);
    // An insertion point goes with the cursor.
    m_cursorMark.SetFallback(to);
    if (doc->HasInsertionPoint()) {
        doc->m_selX1 = doc->m_selX2 = to.x();
        doc->m_selY1 = doc->m_selY2 = to.y();
        doc->UpdateAllViews(this);
    }
    CursorMoved();
    FlushMouseChanges();
}

void COrvendalView::TogglePen()
{
    m_keyDrawing.TogglePen(*this);
    ShowMessage(m_keyDrawing.PenDown() ? QStringLiteral("Pen down: the arrows draw")
                                       : QStringLiteral("Pen up: the arrows move"));
}

void COrvendalView::EndKeyStroke()
{
    m_keyDrawing.End(*this);
}

bool COrvendalView::CancelGesture()
{
    COrvendalDoc *doc = GetDocument();
    if (!doc)
        return false;
    if (m_blockDrag.Active()) {
        m_blockDrag.Cancel();
        InvalidateCells(m_blockDrag.Changed());
    } else if (m_shapeDrag.tool != ShapeTool::None) {
        InvalidateShape();
        m_shapeDrag = CShapeDrag{};
    } else if (m_selecting) {
        doc->m_selX1 = m_bandBefore[0];
        doc->m_selY1 = m_bandBefore[1];
        doc->m_selX2 = m_bandBefore[2];
        doc->m_selY2 = m_bandBefore[3];
        m_selecting = 0;
        doc->UpdateAllViews(nullptr);
    } else {
        return false;
    }
    // The button is still down; its moves and release find nothing to do.
    m_autoScroll->Stop();
    RefreshPointerPane();
    return true;
}

void COrvendalView::ShowMessage(const QString &text)
{
    // Once the menu that chose the command has closed, which empties the pane.
    if (auto *frame = qobject_cast<CFrameWnd *>(window()))
        QTimer::singleShot(0, frame, [frame, text] { frame->SetMessageText(text); });
}
