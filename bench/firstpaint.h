#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

// The clocks of the start-up figure, kept as the application delivers its
// events: the end of the first paint of the main window's scrolling area
// (the drawing view, or the bare window's own), and the moment the window
// is stable: the last change of place or size of the main window or of any
// of its bars (menu bar, toolbars, status bar, and what they hold: the panes
// and the buttons), or the end of the first paint after that change,
// whichever comes later. The changes of a bar after the first paint are
// counted: a window that shifts under the user's eyes. A while after the
// first paint, when the work that follows it is done, it prints the monotonic
// times, the count and the peak resident memory, and quits. The times are
// taken once an event has been delivered whole, the widget's own event
// filters included (a scroll area paints its viewport through one).
class StartClockApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *obj, QEvent *ev) override
    {
        const QEvent::Type type = ev->type();
        const bool watched = !m_done && obj->isWidgetType()
                             && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint);
        // An event may delete its receiver.
        const QPointer<QWidget> receiver = watched ? static_cast<QWidget *>(obj) : nullptr;
        const bool handled = QApplication::notify(obj, ev);
        if (!receiver)
            return handled;
        QWidget *w = receiver;
        auto *window = qobject_cast<QMainWindow *>(w->window());
        if (!window)
            return handled;
        switch (type) {
        case QEvent::Move:
        case QEvent::Resize:
            if (w == window || IsBar(w) || (w->parentWidget() && IsBar(w->parentWidget()))) {
                m_lastChange = Now();
                m_paintAfterChange = 0;
                if (m_firstPaint && w != window)
                    ++m_barChanges;
            }
            break;
        case QEvent::Paint: {
            const long long t = Now();
            if (m_lastChange && !m_paintAfterChange)
                m_paintAfterChange = t;
            auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            if (!m_firstPaint && area && area->viewport() == w) {
                m_firstPaint = t;
                QTimer::singleShot(kSettleMs, this, [this] { Finish(); });
            }
            break;
        }
        default:
            break;
        }
        return handled;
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
    // Long enough for what a start does after its first paint.
    static constexpr int kSettleMs = 400;

    static bool IsBar(const QWidget *w)
    {
        return qobject_cast<const QMenuBar *>(w) || qobject_cast<const QToolBar *>(w)
               || qobject_cast<const QStatusBar *>(w);
    }
    static long long Now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Finish()
    {
        m_done = true;
        const long long stable = std::max(m_firstPaint, m_paintAfterChange ? m_paintAfterChange : m_lastChange);
        std::printf("first_paint_ns %lld\n", m_firstPaint);
        std::printf("stable_ns %lld\n", stable);
        std::printf("bar_changes %d\n", m_barChanges);
        std::printf("vmhwm_kb %ld\n", PeakKb());
        std::fflush(stdout);
        quit();
    }

    bool m_done = false;
    long long m_firstPaint = 0;
    long long m_lastChange = 0;
    long long m_paintAfterChange = 0;
    int m_barChanges = 0;
};
