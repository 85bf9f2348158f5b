#pragma once

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

// Quits the application at the first paint of a main window (or of anything
// inside one), after printing the monotonic time of that paint and the peak
// resident memory, for the start-up figure.
class FirstPaintQuitter : public QObject
{
public:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (!m_done && ev->type() == QEvent::Paint) {
            auto *w = qobject_cast<QWidget *>(obj);
            if (w && qobject_cast<QMainWindow *>(w->window())) {
                m_done = true;
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch()).count();
                std::printf("first_paint_ns %lld\n", static_cast<long long>(ns));
                std::printf("vmhwm_kb %ld\n", PeakKb());
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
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
