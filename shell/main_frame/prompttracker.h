#pragma once

#include <QObject>

class CMainFrame;
class QMenuBar;
class QToolBar;

// Shows each command's prompt in the frame's message pane while its menu item
// is highlighted or the pointer rests on its toolbar button, an empty pane for
// a menu title, and "Ready" once no menu is open and no button is pointed at.
// It also keeps Qt from showing a button's text as its tooltip: a button shows
// its command's tooltip or none.
//
// The window's system menu belongs to the window manager under X11; Qt cannot
// see its items, so they have no prompts here.
class CPromptTracker : public QObject
{
    Q_OBJECT
public:
    explicit CPromptTracker(CMainFrame &frame);

    void WatchMenuBar(QMenuBar &menuBar);
    // Watches the buttons the bar holds now.
    void WatchToolBar(QToolBar &toolBar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuClosed();

    CMainFrame &m_frame;
};
