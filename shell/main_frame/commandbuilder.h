#pragma once

#include "commands/commandtable.h"

#include <QIcon>
#include <QMap>
#include <QStringList>
#include <functional>

class CFrameWnd;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;

namespace main_frame {

// Turns the command tables into a frame's widgets. Each command gets one
// action, bound to the frame by id; the menus, the keys, the toolbar and the
// panes are built by walking the tables, never by hand.
class CCommandBuilder
{
public:
    explicit CCommandBuilder(CFrameWnd &frame) : m_frame(frame) {}

    // One action per command that a menu, a key or a button issues: menu text
    // with its shortcut text, every key of the command, checkable when an
    // update handler checks it, the tooltip from the command's string. Silent
    // keys get an action of their own on the frame that triggers the bound one.
    void BuildActions();
    void BuildMenus(QMenuBar &menuBar);
    // `icon` gives the image for a toolbar entry's image name.
    void BuildToolBar(QToolBar &toolBar, const std::function<QIcon(const QString &)> &icon);
    // Every pane but the message pane, right of it; each is as wide as the
    // widest text it may show in the bar's font, measured now, so that no
    // pane changes its width once the window is on the screen. Returns the
    // message pane.
    // `shows` gives the texts a pane of that id may show, every one of them,
    // or none for a pane that keeps its table text.
    QLabel *BuildPanes(QStatusBar &statusBar, const std::function<QStringList(int id)> &shows);
    // The object name of the pane of `id`: "pane32777".
    static QString PaneName(int id);

private:
    QAction *MakeAction(int id, const QString &text);
    void MakeMenuActions(const std::vector<commands::MenuItemEntry> &items);
    void FillMenu(QMenu &menu, const std::vector<commands::MenuItemEntry> &items);

    CFrameWnd &m_frame;
    QMap<int, QAction *> m_actions;
};

// The command id an action or a menu item stands for; 0 for none.
int CommandIdOf(const QAction *action);

} // namespace main_frame
