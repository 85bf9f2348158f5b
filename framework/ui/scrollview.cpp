#include "framework/ui/scrollview.h"

#include "framework/ui/framewnd.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <utility>

CScrollView::CScrollView(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Where the surface ends the viewport shows the window colour, as the
    // area around a dialog's controls does. The paint fills that itself and
    // OnDraw paints every pixel of the surface, so Qt need not fill the
    // viewport's background before each paint.
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void CScrollView::SetScrollSizes(QSize total, QSize page, QSize line)
{
    m_total = total;
    m_page = page;
    m_line = line;
    UpdateBars();
    viewport()->update();
}

QPoint CScrollView::GetScrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(QPoint pos)
{
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
}

void CScrollView::OnUpdate(CView *)
{
    // A document-wide change: the whole view, and what the commands show.
    viewport()->update();
    CommandStateChanged(IdleWhen::NextPass);
}

void CScrollView::CommandStateChanged(IdleWhen when)
{
    if (auto *frame = qobject_cast<CFrameWnd *>(window()))
        frame->ScheduleIdle(when);
}

void CScrollView::paintEvent(QPaintEvent *event)
{
    const QPoint origin = GetScrollPosition();
    // Qt clips the painter to the event's region already.
    QPainter painter(viewport());
    const QRegion outside = event->region() - QRect(-origin, m_total);
    for (const QRect &r : outside)
        painter.fillRect(r, viewport()->palette().brush(QPalette::Window));
    painter.translate(-origin);
    OnDraw(painter, event->region().translated(origin), false);
    if (!std::exchange(m_painted, true))
        emit firstPainted();
}

void CScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateBars();
}

void CScrollView::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(dx, dy);
}

void CScrollView::UpdateBars()
{
    const QSize area = viewport()->size();
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, qMax(0, m_total.width() - area.width()));
    v->setRange(0, qMax(0, m_total.height() - area.height()));
    h->setPageStep(qMax(1, m_page.width()));
    v->setPageStep(qMax(1, m_page.height()));
    h->setSingleStep(qMax(1, m_line.width()));
    v->setSingleStep(qMax(1, m_line.height()));
}
