#include "view/selection/autoscroll.h"

namespace {

// Pixels per tick on one axis: a few cells a second just past the edge, up
// to a screenful a second well beyond it.
int AxisStep(int at, int size)
{
    const int beyond = at < 0 ? -at : at >= size ? at - size + 1 : 0;
    if (beyond == 0)
        return 0;
    const int step = qMin(1 + beyond / 3, 48);
    return at < 0 ? -step : step;
}

} // namespace

CAutoScroll::CAutoScroll(std::function<void(QPoint)> scroll, QObject *parent)
    : QObject(parent), m_scroll(std::move(scroll))
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CAutoScroll::Tick);
}

QPoint CAutoScroll::Step(QPoint pointer, QSize viewport)
{
    return QPoint(AxisStep(pointer.x(), viewport.width()), AxisStep(pointer.y(), viewport.height()));
}

void CAutoScroll::Follow(QPoint pointer, QSize viewport)
{
    m_pointer = pointer;
    m_viewport = viewport;
    if (Step(pointer, viewport).isNull())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void CAutoScroll::Stop()
{
    m_timer.stop();
}

void CAutoScroll::Tick()
{
    const QPoint step = Step(m_pointer, m_viewport);
    if (step.isNull())
        m_timer.stop();
    else
        m_scroll(step);
}
