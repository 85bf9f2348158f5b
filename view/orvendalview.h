#pragma once

#include "shell/framework/ui/scrollview.h"
#include "view/paint/gridpainter.h"
#include "view/strokes/strokerules.h"

#include <QFont>
#include <QRect>
#include <QTimer>

#include <vector>

class COrvendalDoc;
class QMouseEvent;

// The drawing view: shows the document's grid in a scrolling window, holds the
// tool, the three options and the cell size, and turns the mouse into strokes
// and the rubber-band selection. Its own fields are CViewState's, declared
// there in the view's order; the stroke rules in view/strokes act on them.
class COrvendalView : public CScrollView, public CViewState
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

    // The cell under a point of the viewport (signed, possibly outside it);
    // true when the cell lies in the grid. Column and row are given either way.
    bool CellFromPoint(QPoint point, int &column, int &row) const;
    // Repaints exactly the pixels of one in-range cell.
    void InvalidateCell(int column, int row);
    // A cell the mouse changed: repainted at once when it is the first change
    // of a display frame, otherwise with the frame's other changes when the
    // frame ends, so a fast mouse paints once per frame and not at every move.
    void MouseChangedCell(int column, int row);
    // Repaints the cells the mouse changed in this frame now.
    void FlushMouseChanges();

    // The mouse on cells, as the pointer handlers call them.
    void BeginStroke(int column, int row);
    void ContinueStroke(int column, int row);
    void RightPress(int column, int row);
    void LeftRelease();
    // The Shift press and the rubber band that follows it.
    void BeginSelection(int column, int row);
    void ExtendSelection(int column, int row);

    // Writes the tool to the settings store.
    void SaveTool();
    // Tools > Custom: the Select New Tool dialog.
    void OnToolCustom();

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
    void scrollContentsBy(int dx, int dy) override;

private:
    class CDocGrid;

    void RegisterCommands();
    void SetTool(unsigned char tool);
    void MeasureFont();
    void SetScrollSizesFromGrid();
    bool InGrid(int column, int row) const;
    void EndLostGesture();
    QSize CellSize() const { return QSize(m_charWidth, m_lineHeight); }

    QFont m_font;
    // The cell last handed to update() and not painted since: a stroke that
    // stays in one cell asks for its repaint once, not at every move.
    QRect m_pendingCell;
    // The cells changed in this display frame and not yet repainted, in
    // document coordinates; the frame's timer runs while changes come.
    std::vector<QRect> m_frameCells;
    QTimer m_frame;
    CGridPainter m_painter;
};
