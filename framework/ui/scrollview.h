#pragma once

#include "framework/view.h"
#include "framework/ui/printlayout.h"

#include <QAbstractScrollArea>
#include <QSize>

class QPaintDevice;
class QPainter;
class QPrinter;

// When the frame's idle pass (the update handlers of the toolbar buttons and
// status panes) is to run after a change: once the event loop has drained, or
// at most once per display frame, for changes that every pointer move of a
// gesture may bring.
enum class IdleWhen { NextPass, NextFrame };

// The framework's scrolling view: a QAbstractScrollArea whose viewport shows a
// region of a larger document surface. The program's view paints that surface
// in document coordinates in OnDraw and says how large it is with
// SetScrollSizes. Only the viewport is painted; there is no backing image of
// the whole surface.
class CScrollView : public QAbstractScrollArea, public CView
{
    Q_OBJECT
public:
    explicit CScrollView(QWidget *parent = nullptr);

    // Total size of the surface, what a click in a scroll bar's trough scrolls
    // (page) and what a click on an arrow scrolls (line), in pixels.
    void SetScrollSizes(QSize total, QSize page, QSize line);
    QSize GetTotalSize() const { return m_total; }
    // The document point at the viewport's top-left corner.
    QPoint GetScrollPosition() const;
    void ScrollToPosition(QPoint pos);

    // Paints the document. On the screen the painter's origin is already moved
    // by minus the scroll position and clipped to the region being repainted
    // (given in document coordinates), and every pixel of that region inside
    // the total size is to be painted; for a printer page the origin is the
    // page's and `printing` is set.
    virtual void OnDraw(QPainter &painter, const QRegion &region, bool printing) = 0;

    // The printed surface measured on `device` (a printer, or the preview's
    // printer), so the print job can cut it into pages at cell bounds. The
    // default prints the screen surface as cells of one pixel.
    virtual CPrintCells GetPrintCells(QPaintDevice &device) const
    {
        (void)device;
        return CPrintCells{m_total.width(), m_total.height(), QSize(1, 1)};
    }

    // Whether a printed page would show nothing; the print job leaves such
    // pages out, unless every page is blank. The default prints them all.
    virtual bool IsPrintPageBlank(const CPrintPage &page) const
    {
        (void)page;
        return false;
    }

    void OnUpdate(CView *sender) override;

Q_SIGNALS:
    // The view's first paint on the screen has been drawn.
    void firstPainted();

protected:
    // The view changed what a command may show (the document, the selection,
    // an option) outside a command, a key or a button: the frame's idle pass
    // is to follow.
    void CommandStateChanged(IdleWhen when);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateBars();

    QSize m_total;
    QSize m_page;
    QSize m_line;
    bool m_painted = false;
};
