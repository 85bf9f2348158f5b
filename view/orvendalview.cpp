#include "view/orvendalview.h"

#include "document/orvendaldoc.h"
#include "shell/commands/commandids.h"
#include "shell/framework/cmdui.h"
#include "shell/framework/ui/printjob.h"
#include "shell/framework/ui/printpreview.h"
#include "view/cells/cellgeometry.h"
#include "view/selection/selectionblock.h"
#include "view/tools/newtooldlg.h"
#include "view/tools/toolsettings.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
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
    void UpdateOtherViews() override { m_doc.UpdateAllViews(&m_view); }

private:
    COrvendalView &m_view;
    COrvendalDoc &m_doc;
};

namespace {

// Pointer positions arrive in fractions of a pixel on scaled screens; a
// position belongs to the pixel it lies in.
QPoint PixelOf(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return QPoint(qFloor(p.x()), qFloor(p.y()));
}

struct CToolCommand
{
    int id;
    unsigned char tool;
};

const CToolCommand kToolCommands[] = {
    {ID_TOOL_STAR, '*'},     {ID_TOOL_PLUS, '+'},  {ID_TOOL_VERTICAL, '|'},
    {ID_TOOL_HORIZONTAL, '-'}, {ID_TOOL_BLANK, ' '}, {ID_TOOL_AUTO, AUTO_TOOL},
};

} // namespace

COrvendalView::COrvendalView(QWidget *parent) : CScrollView(parent)
{
    toolsettings::Load(*this);
    // Measured now as well, so that nothing meets a cell of no size before the
    // first initial update.
    MeasureFont();
    RegisterCommands();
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
        HandleCommand(command.id, [this, tool] { SetTool(tool); });
        HandleUpdate(command.id, [this, tool](CCmdUI &ui) { ui.SetCheck(m_tool == tool ? 1 : 0); });
    }
    HandleCommand(ID_TOOL_CUSTOM, [this] { OnToolCustom(); });
    // The framework's print job and preview, which call OnDraw for each page.
    HandleCommand(ID_FILE_PRINT, [this] { CPrintJob::Print(*this, PrintStart::Dialog, window()); });
    HandleCommand(ID_FILE_PRINT_DIRECT, [this] { CPrintJob::Print(*this, PrintStart::Direct, window()); });
    HandleCommand(ID_FILE_PRINT_PREVIEW, [this] { CPrintPreview::Show(*this); });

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

void COrvendalView::SetTool(unsigned char tool)
{
    m_tool = tool;
    SaveTool();
}

void COrvendalView::SaveTool()
{
    toolsettings::SaveTool(m_tool);
}

void COrvendalView::OnToolCustom()
{
    CNewToolDlg dlg(window());
    if (m_tool != AUTO_TOOL)
        dlg.m_tool = QString(QChar(char16_t(m_tool)));
    // An empty box chooses nothing: the tool stays, and is written again.
    if (dlg.DoModal() == CDialog::IDOK && !dlg.m_tool.isEmpty())
        m_tool = static_cast<unsigned char>(dlg.m_tool.at(0).unicode());
    SaveTool();
}

// ---- Cells ------------------------------------------------------------------

QSize COrvendalView::MeasureCells() const
{
    return cells::MeasureCell(m_font, viewport());
}

void COrvendalView::MeasureFont()
{
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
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

void COrvendalView::MouseChangedCell(int column, int row)
{
    CommandStateChanged(IdleWhen::NextFrame);
    if (!m_frame.isActive()) {
        InvalidateCell(column, row);
        m_frame.start();
        return;
    }
    const QRect rect = cells::CellRect(column, row, CellSize());
    if (m_frameCells.empty() || m_frameCells.back() != rect)
        m_frameCells.push_back(rect);
}

void COrvendalView::FlushMouseChanges()
{
    // A frame without changes ends the pacing: the next change shows at once.
    if (m_frameCells.empty()) {
        m_frame.stop();
        return;
    }
    QRegion changed;
    for (const QRect &rect : m_frameCells)
        changed |= rect;
    m_frameCells.clear();
    viewport()->update(changed.translated(-GetScrollPosition()));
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
    picture.columns = doc->m_width;
    picture.rowCount = doc->m_height;
    picture.selX1 = doc->m_selX1;
    picture.selY1 = doc->m_selY1;
    picture.selX2 = doc->m_selX2;
    picture.selY2 = doc->m_selY2;
    picture.gridDots = m_grid != 0;
    picture.font = m_font;
    picture.cell = CellSize();
    if (printing)
        CGridPainter::PaintPrinter(painter, region, picture);
    else
        m_painter.PaintScreen(painter, region, picture);
}

CPrintCells COrvendalView::GetPrintCells(QPaintDevice &device) const
{
    const COrvendalDoc *doc = GetDocument();
    if (!doc)
        return CPrintCells{};
    return CPrintCells{doc->m_width, doc->m_height, cells::MeasureCell(m_font, &device)};
}

// ---- Strokes ------------------------------------------------------------------

void COrvendalView::BeginStroke(int column, int row)
{
    if (COrvendalDoc *doc = GetDocument()) {
        CDocGrid grid(*this, *doc);
        strokes::BeginStroke(*this, grid, column, row);
    }
}

void COrvendalView::ContinueStroke(int column, int row)
{
    if (COrvendalDoc *doc = GetDocument()) {
        CDocGrid grid(*this, *doc);
        strokes::ContinueStroke(*this, grid, column, row);
    }
}

void COrvendalView::RightPress(int column, int row)
{
    if (COrvendalDoc *doc = GetDocument()) {
        CDocGrid grid(*this, *doc);
        strokes::RightPress(*this, grid, column, row);
    }
}

void COrvendalView::LeftRelease()
{
    // The end of the gesture shows at once.
    FlushMouseChanges();
    // The capture ends by itself with the button; what is left is the state.
    strokes::LeftRelease(*this);
}

// ---- Rubber band -------------------------------------------------------------

void COrvendalView::BeginSelection(int column, int row)
{
    COrvendalDoc *doc = GetDocument();
    if (!doc || !InGrid(column, row))
        return;
    m_selecting = 1;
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
    const QRect before = selection::BlockRect(doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2, cell);
    doc->m_selX2 = column;
    doc->m_selY2 = row;
    const QRect after = selection::BlockRect(doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2, cell);
    // Repainted at once, in one paint, and only where the inversion changed:
    // the cells in one band and not the other. The paint inverts them from
    // the new corners, so the rest of both bands is left as it is.
    const QRegion changed = selection::BandChange(before, after).translated(-GetScrollPosition());
    if (!changed.isEmpty())
        viewport()->repaint(changed);
    CommandStateChanged(IdleWhen::NextFrame);
}

// ---- Pointer -----------------------------------------------------------------

// A modal window opened during a drag (a message box or a file dialog called
// up from the keyboard) takes the release: Qt drops it while the view is
// blocked. The gesture it would have ended ends here instead, before the next
// one can inherit its state.
void COrvendalView::EndLostGesture()
{
    if (m_drawing || m_selecting)
        LeftRelease();
}

void COrvendalView::mousePressEvent(QMouseEvent *event)
{
    int column = 0;
    int row = 0;
    CellFromPoint(PixelOf(event), column, row);
    if (event->button() == Qt::LeftButton) {
        EndLostGesture();
        // The capture: while the button is down the viewport keeps receiving
        // the moves and the release, also from outside the window.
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
    if (!m_selecting && !m_drawing)
        return;
    // A move without the left button comes after a release the view never
    // saw; it must not draw (a drag with the right button, say).
    if (!(event->buttons() & Qt::LeftButton)) {
        EndLostGesture();
        return;
    }
    int column = 0;
    int row = 0;
    CellFromPoint(PixelOf(event), column, row);
    if (m_selecting)
        ExtendSelection(column, row);
    else
        ContinueStroke(column, row);
}

void COrvendalView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        LeftRelease();
}

void COrvendalView::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click is no press at all.
}

void COrvendalView::scrollContentsBy(int dx, int dy)
{
    // The cell waiting for its repaint is known by its place in the viewport,
    // which now shows another cell there.
    m_pendingCell = QRect();
    CScrollView::scrollContentsBy(dx, dy);
}
