#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

// Quits the application once the first paint of the main window's scrolling
// area (the drawing view, or the bare window's own) has finished, after
// printing the monotonic time at that moment and the peak resident memory,
// for the start-up figure.
class FirstPaintQuitter : public QObject
{
public:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (m_done || ev->type() != QEvent::Paint || !obj->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(obj);
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        if (!area || area->viewport() != w || !qobject_cast<QMainWindow *>(w->window()))
            return false;
        m_done = true;
        // The paint itself, here, so that the clock stops when it is done.
        obj->event(ev);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
        std::printf("first_paint_ns %lld\n", static_cast<long long>(ns));
        std::printf("vmhwm_kb %ld\n", PeakKb());
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    }

    static long PeakKb()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stol(line.substr(6));
        return 0;
    }

private:
    bool m_done = false;
};
