#pragma once

#include <QPoint>
#include <QRect>

class CGestures;
class COrvendalDoc;
class QObject;
class QString;

// What the typing keys need of the view they type in: the document, the
// keyboard cursor, the gestures that draw with the keys, a cell's repaint and
// the scrolling that shows cells. The view implements it.
class CTypingHost
{
public:
    virtual COrvendalDoc *Document() const = 0;
    virtual CGestures &Gestures() = 0;
    virtual QPoint CursorCell() const = 0;
    // The arrows without an insertion point: the cursor moves and becomes
    // the insertion point there.
    virtual void MoveCursorTo(int column, int row) = 0;
    // Shift+arrows: the selection stretches from the cursor.
    virtual void StretchSelection(QPoint step) = 0;
    virtual void InvalidateCell(int column, int row) = 0;
    virtual void CursorMoved() = 0;
    // The document's other views are told of a change made here.
    virtual void UpdateOtherViews() = 0;
    // Scrolls as little as shows the cells, with the frame lines beside them.
    virtual void ScrollToShow(const QRect &cells) = 0;
    virtual void ShowMessage(const QString &text) = 0;
    // The view or its viewport: where a key goes that is meant for the view.
    virtual bool IsViewObject(const QObject *object) const = 0;

protected:
    ~CTypingHost() = default;
};
