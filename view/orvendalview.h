#pragma once

#include "framework/ui/scrollview.h"
#include "view/cells/pointerpane.h"
#include "view/gestures/gesturehost.h"
#include "view/keys/typinghost.h"
#include "view/strokes/strokerules.h"

#include <QFont>
#include <QRect>
#include <memory>
#include <optional>

class CCursorMark;
class CFramePacer;
class CGestures;
class CGridPainter;
class COrvendalDoc;
class CShapePreview;
class CTypingKeys;
class CZoom;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
namespace drawingexport {
struct CExportLook;
}

// The drawing view: shows the document's grid in a scrolling window, holds the
// tool, the three options and the cell size, and hands the mouse and the keys
// to the gestures and the typing keys, which it serves as their host. The
// stroke rules in view/strokes act on the fields of CStrokeState; the Grid
// option and the cell size are the view's own.
class COrvendalView : public CScrollView, public CStrokeState, public CGestureHost, public CTypingHost
{
    Q_OBJECT
public:
    explicit COrvendalView(QWidget *parent = nullptr);
    ~COrvendalView() override;

    COrvendalDoc *GetDocument() const;
    COrvendalDoc *Document() const override { return GetDocument(); }

    // Called after every successful New and Open: measures the cells, sets the
    // scroll sizes and repaints.
    void OnInitialUpdate() override;
    // Paints the grid: on the screen clipped to `region`, on a printer page
    // the characters alone.
    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override;
    CPrintCells GetPrintCells(QPaintDevice &device) const override;
    bool IsPrintPageBlank(const CPrintPage &page) const override;
    // The font and the cell at normal size that File > Export draws with.
    drawingexport::CExportLook ExportLook() const;
    void OnUpdate(CView *sender) override;

    // The cell under a point of the viewport (signed, possibly outside it);
    // true when the cell lies in the grid. Column and row are given either way.
    bool CellFromPoint(QPoint point, int &column, int &row) const override;
    // Repaints exactly the pixels of one in-range cell.
    void InvalidateCell(int column, int row) override;
    // Repaints a block of in-range cells.
    void InvalidateCells(int column, int row, int columns, int rows) override;
    // A cell the mouse changed: repainted at once when it is the first change
    // of a display frame, otherwise with the frame's other changes when the
    // frame ends, so a fast mouse paints once per frame and not at every move.
    void MouseChangedCell(int column, int row) override;
    // Shows what the mouse changed in this frame (cells, pointer pane) now.
    void FlushMouseChanges() override;

    int m_grid = 0;        // Grid dots: 0 off, other on
    int m_charWidth = 0;   // cell size in pixels
    int m_lineHeight = 0;

    // The strokes, shapes, band and block drag the mouse makes, and the
    // drawing with keys.
    CGestures &Gestures() override { return *m_gestures; }
    const CGestures &Gestures() const { return *m_gestures; }

    // The keyboard cursor: the insertion point when there is one, else the
    // cell last pressed or reached with the keys, else the top-left cell.
    QPoint CursorCell() const override;
    void MoveCursorTo(int column, int row) override;
    void StretchSelection(QPoint step) override;
    // A line in the status bar's message pane.
    void ShowMessage(const QString &text) override;
    // Shows the cursor where it is now: repaints its old and new cells,
    // restarts the caret's blink and tells assistive technology.
    void CursorMoved() override;

    // Writes the tool to the settings store.
    void SaveTool();
    // Tools > Custom: the Select New Tool dialog.
    void OnToolCustom();

    // What the pointer pane shows now.
    CPointerPane PointerPane() const { return m_pointerPane; }
    // View > Zoom In, Zoom Out and Actual Size. The cells are measured again
    // from the font at the new size; the cell at `anchor` (a viewport point,
    // the top-left corner unless given) stays where it is on the screen.
    void ZoomIn(QPoint anchor = QPoint());
    void ZoomOut(QPoint anchor = QPoint());
    void ZoomReset(QPoint anchor = QPoint());
    const CZoom &Zoom() const { return *m_zoom; }

    // The whole grid with its frame and the scroll bars, so that a new main
    // window shows all of it, bounded to three quarters of the screen.
    QSize sizeHint() const override;

protected:
    // The cell size of the view's font, measured at each initial update.
    virtual QSize MeasureCells() const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Ctrl+wheel zooms about the pointer; the plain wheel scrolls.
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Follows the pointer over the viewport for the pointer pane, after the
    // mouse handlers have had the event.
    bool viewportEvent(QEvent *event) override;

private:
    // The hosts' other services.
    void InvalidateCells(const QRect &cells) override;
    void BandMoved(QPoint before, bool wasPoint) override;
    bool ScrollBy(QPoint step) override;
    QSize ViewportSize() const override;
    void RefreshPointerPane() override;
    void SetCursorFallback(QPoint cell) override;
    void UpdateOtherViews() override;
    void ScrollToShow(const QRect &cells) override;
    bool IsViewObject(const QObject *object) const override;

    void RegisterCommands();
    void MeasureFont();
    void SetScrollSizesFromGrid();
    bool InGrid(int column, int row) const;
    void ZoomChanged(QPoint anchor);
    QSize CellSize() const { return QSize(m_charWidth, m_lineHeight); }
    // The pointer's last place in the viewport, none once it has left; the
    // pane is told at once when what it shows changes.
    void TrackPointer(std::optional<QPoint> point);
    CPointerPane PointerPaneNow() const;
    void ShowPointerPane();
    bool CursorShown() const;

    std::unique_ptr<CZoom> m_zoom;
    // The screen's font, at the zoom; printing always uses the normal size.
    QFont m_font;
    // The cell last handed to update() and not painted since: a stroke that
    // stays in one cell asks for its repaint once, not at every move.
    QRect m_pendingCell;
    // The cells and pane text changed in this display frame and not yet shown.
    CFramePacer *m_pacer = nullptr;
    std::unique_ptr<CGridPainter> m_painter;
    std::optional<QPoint> m_pointer;
    CPointerPane m_pointerPane;
    std::unique_ptr<CShapePreview> m_preview;
    std::unique_ptr<CGestures> m_gestures;
    std::unique_ptr<CTypingKeys> m_keys;
    // The keyboard cursor's frame and its blink.
    std::unique_ptr<CCursorMark> m_cursorMark;
    QSize m_gridSize;
};
