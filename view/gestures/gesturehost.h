#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class COrvendalDoc;
class QString;

// What the gestures need of the view they run in: the document, the cells
// under the pointer, the repaints and the scrolling. The view implements it.
class CGestureHost
{
public:
    virtual COrvendalDoc *Document() const = 0;
    // The cell under a viewport point, signed; true when it lies in the grid.
    virtual bool CellFromPoint(QPoint point, int &column, int &row) const = 0;
    // A cell a stroke changed, repainted with the display frame's others.
    virtual void MouseChangedCell(int column, int row) = 0;
    virtual void InvalidateCells(int column, int row, int columns, int rows) = 0;
    virtual void InvalidateCells(const QRect &cells) = 0;
    // Shows at once what the frame changed so far.
    virtual void FlushMouseChanges() = 0;
    // The band's far corner moved from `before`; `wasPoint`: the selection
    // was an insertion point before the move.
    virtual void BandMoved(QPoint before, bool wasPoint) = 0;
    // Scrolls by pixels; false when the scroll position stayed.
    virtual bool ScrollBy(QPoint step) = 0;
    virtual QSize ViewportSize() const = 0;
    // The pointer pane may show something else now.
    virtual void RefreshPointerPane() = 0;
    virtual QPoint CursorCell() const = 0;
    // The cell the keyboard cursor stands on without an insertion point.
    virtual void SetCursorFallback(QPoint cell) = 0;
    virtual void CursorMoved() = 0;
    // The document's other views are told of a change made here.
    virtual void UpdateOtherViews() = 0;
    virtual void ShowMessage(const QString &text) = 0;

protected:
    ~CGestureHost() = default;
};
