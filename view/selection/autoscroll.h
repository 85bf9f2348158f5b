#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <functional>

// Scrolls a view toward the pointer while a drag holds it beyond the
// viewport's edge: a timer runs while the pointer is outside, and each tick
// asks for a step that grows with the distance from the edge.
class CAutoScroll : public QObject
{
public:
    // `scroll` is called at every tick with the step, in pixels.
    explicit CAutoScroll(std::function<void(QPoint)> scroll, QObject *parent = nullptr);

    // The pointer moved during a drag (viewport coordinates): the timer runs
    // while it is outside the viewport and stops when it is back inside.
    void Follow(QPoint pointer, QSize viewport);
    // The drag ended.
    void Stop();
    bool IsActive() const { return m_timer.isActive(); }

    // The step of one tick for a pointer at `pointer`: zero on an axis where
    // the pointer is inside the viewport, otherwise toward the pointer and
    // larger the farther out it is.
    static QPoint Step(QPoint pointer, QSize viewport);

    static constexpr int kIntervalMs = 30;

private:
    void Tick();

    std::function<void(QPoint)> m_scroll;
    QTimer m_timer;
    QPoint m_pointer;
    QSize m_viewport;
};
