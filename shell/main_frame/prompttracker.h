#pragma once

#include <QObject>
#include <QString>

class QMenuBar;
class QToolBar;

// Tells the frame's message pane each command's prompt while its menu item is
// highlighted or the pointer rests on its toolbar button, an empty pane for a
// menu title, and "Ready" once no menu is open and no button is pointed at.
// It also keeps Qt from showing a button's text as its tooltip: a button shows
// its command's tooltip or none.
//
// The window's system menu belongs to the window manager under X11; Qt cannot
// see its items, so they have no prompts here.
class CPromptTracker : public QObject
{
    Q_OBJECT
public:
    explicit CPromptTracker(QObject *parent);

    void WatchMenuBar(QMenuBar &menuBar);
    // Watches the buttons the bar holds now.
    void WatchToolBar(QToolBar &toolBar);

Q_SIGNALS:
    // The pane shows `text`, or "Ready" when it is empty.
    void promptShown(const QString &text);
    // The pane shows nothing.
    void promptCleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuClosed();
};
