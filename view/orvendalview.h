#pragma once

#include "framework/ui/scrollview.h"
#include "view/cells/framechanges.h"
#include "view/cells/pointerpane.h"
#include "view/cells/zoom.h"
#include "view/export/drawingexporter.h"
#include "view/keys/cursormark.h"
#include "view/keys/keydrawing.h"
#include "view/paint/gridpainter.h"
#include "view/selection/blockdrag.h"
#include "view/strokes/strokerules.h"
#include "view/tools/shapepreview.h"

#include <QFont>
#include <QRect>
#include <optional>
#include <memory>
#include <QTimer>

#include <vector>

class CAutoScroll;
class COrvendalDoc;
class CTypingKeys;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The drawing view: shows the document's grid in a scrolling window, holds the
// tool, the three options and the cell size, and turns the mouse into strokes
// and the rubber-band selection. The stroke rules in view/strokes act on the
// fields of CStrokeState; the Grid option, the band and the cell size are the
// view's own.
class COrvendalView : public CScrollView, public CStrokeState
{
    Q_OBJECT
public:
    explicit COrvendalView(QWidget *parent = nullptr);
    ~COrvendalView() override;

    COrvendalDoc *GetDocument() const;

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

    // The cell under a point of the viewport (signed, possibly outside it);
    // true when the cell lies in the grid. Column and row are given either way.
    bool CellFromPoint(QPoint point, int &column, int &row) const;
    // Repaints exactly the pixels of one in-range cell.
    void InvalidateCell(int column, int row);
    // Repaints a block of in-range cells.
    void InvalidateCells(int column, int row, int columns, int rows);
    // A cell the mouse changed: repainted at once when it is the first change
    // of a display frame, otherwise with the frame's other changes when the
    // frame ends, so a fast mouse paints once per frame and not at every move.
    void MouseChangedCell(int column, int row);
    // Shows what the mouse changed in this frame (cells, pointer pane) now.
    void FlushMouseChanges();

    int m_grid = 0;        // Grid dots: 0 off, other on
    int m_selecting = 0;   // a rubber-band drag is in progress
    int m_charWidth = 0;   // cell size in pixels
    int m_lineHeight = 0;

    // The mouse on cells, as the pointer handlers call them. With a shape
    // tool the press starts a box or a line, the moves drag its far cell and
    // the release writes it; `arrow` is Ctrl held, which ends a line in an
    // arrowhead.
    void BeginStroke(int column, int row);
    void ContinueStroke(int column, int row, bool arrow = false);
    void RightPress(int column, int row);
    void LeftRelease(bool arrow = false);
    // The box or line being dragged out; its tool is None when there is none.
    const CShapeDrag &ShapeDrag() const { return m_shapeDrag; }
    // The drag's scrolling toward the pointer beyond the viewport's edge.
    const CAutoScroll &AutoScroll() const { return *m_autoScroll; }
    // The Shift press and the rubber band that follows it.
    void BeginSelection(int column, int row);
    void ExtendSelection(int column, int row);
    // Ctrl+drag of the selected block: the press inside it, the pointer over
    // a cell, the release.
    bool BeginBlockDrag(int column, int row);
    void FollowBlockDrag(int column, int row, Blanks blanks);
    void EndBlockDrag(Blanks blanks);

    // The keyboard cursor: the insertion point when there is one, else the
    // cell last pressed or reached with the keys, else the top-left cell.
    QPoint CursorCell() const;
    // The arrows without an insertion point: the cursor moves and becomes the
    // insertion point there, so typing can begin.
    void MoveCursorTo(int column, int row);
    // Shift+arrows: the selection stretches from the cursor, as a Shift+drag
    // from it would.
    void StretchSelection(QPoint step);
    // Enter with a selected rectangle: a box from its anchor to its far
    // corner, as the Box tool draws one.
    void DrawBoxAroundSelection();
    // Tools > Draw with Keys: the arrows draw from the cursor as the current
    // tool (Auto mode for Box and Line), while the pen is down. A run of key
    // drawing is one undo step; EndKeyStroke ends it.
    bool KeyDrawing() const { return m_keyDrawing.On(); }
    void KeyDrawStep(QPoint step);
    void TogglePen();
    void EndKeyStroke();
    // Esc: a Box or Line drag, a band or a block drag in progress ends, the
    // drawing and the selection as before its press. False with none.
    bool CancelGesture();
    // A line in the status bar's message pane.
    void ShowMessage(const QString &text);
    // Shows the cursor where it is now: repaints its old and new cells,
    // restarts the caret's blink and tells assistive technology.
    void CursorMoved();

    void OnUpdate(CView *sender) override;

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
    const CZoom &Zoom() const { return m_zoom; }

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
    class CDocGrid;

    void RegisterCommands();
    void SetTool(unsigned char tool, ShapeTool shape);
    void MeasureFont();
    void SetScrollSizesFromGrid();
    bool InGrid(int column, int row) const;
    void EndLostGesture();
    void ZoomChanged(QPoint anchor);
    bool InGesture() const
    {
        return (m_drawing && !m_keyDrawing.InRun()) || m_selecting || m_shapeDrag.tool != ShapeTool::None || m_blockDrag.Active();
    }
    // The pointer at m_dragPointer, as a move of the gesture in progress.
    void PointerMoved();
    void OnAutoScroll(QPoint step);
    void MoveShape(int column, int row, bool arrow);
    void InvalidateShape();
    QSize CellSize() const { return QSize(m_charWidth, m_lineHeight); }
    // The pointer's last place in the viewport, none once it has left; the
    // pane is told at once when what it shows changes.
    void TrackPointer(std::optional<QPoint> point);
    void RefreshPointerPane();
    CPointerPane PointerPaneNow() const;
    void ShowPointerPane();
    void InvalidateCells(const QRect &cells);

    CZoom m_zoom;
    // The screen's font, at the zoom; printing always uses the normal size.
    QFont m_font;
    // The cell last handed to update() and not painted since: a stroke that
    // stays in one cell asks for its repaint once, not at every move.
    QRect m_pendingCell;
    // The cells and pane text changed in this display frame and not yet
    // shown; the frame's timer runs while changes come.
    CFrameChanges m_frameChanges;
    QTimer m_frame;
    CGridPainter m_painter;
    std::optional<QPoint> m_pointer;
    CPointerPane m_pointerPane;
    CShapeDrag m_shapeDrag;
    CShapePreview m_preview;
    // The band's previous pointer cell, where the path of its next move starts.
    QPoint m_bandPath;
    // The last pointer position of the gesture, in the viewport, and whether
    // Ctrl was held then.
    QPoint m_dragPointer;
    bool m_pointerCtrl = false;
    CAutoScroll *m_autoScroll = nullptr;
    CBlockDrag m_blockDrag;
    std::unique_ptr<CTypingKeys> m_keys;
    // The keyboard cursor's frame and its blink.
    CCursorMark m_cursorMark;
    // The selection before the band's press, for Esc.
    int m_bandBefore[4] = {-1, -1, -1, -1};
    CKeyDrawing m_keyDrawing;
    QSize m_gridSize;

    CCursorMark::CState CursorState() const;
    bool CursorShown() const;
};
