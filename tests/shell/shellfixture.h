#pragma once

// What the frame's tests share: a frame that counts the commands its keys
// issue, the menu bar as indented lines, a command's toolbar button and a
// status pane found by id, and the message boxes of a test recorded.

#include "commands/commandids.h"
#include "commands/commandtable.h"
#include "framework/cmdui.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "shell/main_frame/mainfrm.h"

#include <QAction>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace ids;
using namespace commands;

// The frame with a counting handler for every command a key issues, each
// enabled while `enabled` says so.
class CKeyedFrame : public CMainFrame
{
public:
    CKeyedFrame()
    {
        for (const AcceleratorEntry &key : AcceleratorTable()) {
            // The pane commands stay without a handler; Quick Help is the
            // frame's own and is counted through its message.
            // Twin keys share their command, which gets one handler.
            if (key.id == ID_NEXT_PANE || key.id == ID_PREV_PANE || key.id == ID_HELP
                || runs.contains(key.id))
                continue;
            const int id = key.id;
            runs.insert(id, 0);
            HandleCommand(id, [this, id] { ++runs[id]; });
            HandleUpdate(id, [this](CCmdUI &ui) { ui.Enable(enabled); });
        }
    }
    QMap<int, int> runs;
    bool enabled = true;
};

// A submenu's items follow its title, indented once more.
inline void AddMenuLines(QMenu *menu, const QString &indent, QStringList &lines)
{
    for (QAction *item : menu->actions()) {
        if (!item->isVisible())
            continue;
        lines << (item->isSeparator() ? indent + QStringLiteral("-") : indent + item->text());
        if (item->menu())
            AddMenuLines(item->menu(), indent + QStringLiteral("  "), lines);
    }
}

inline QStringList MenuLines(QMenuBar *bar)
{
    QStringList lines;
    for (QAction *title : bar->actions()) {
        lines << title->text();
        AddMenuLines(title->menu(), QStringLiteral("  "), lines);
    }
    return lines;
}

inline QToolButton *ButtonFor(CMainFrame &frame, int id)
{
    return qobject_cast<QToolButton *>(frame.ToolBar()->widgetForAction(frame.ActionFor(id)));
}

inline QLabel *Pane(CMainFrame &frame, int id)
{
    return frame.statusBar()->findChild<QLabel *>(QStringLiteral("pane%1").arg(id));
}

// The message boxes a test shows, each answered Ok, in a list; Start also
// empties the settings, so each test begins from none.
struct MessageRecord : QList<MsgRequest>
{
    void Start()
    {
        clear();
        m_old = SetMessagePresenter([this](const MsgRequest &request) {
            append(request);
            return MsgAnswer::Ok;
        });
        CSettingsStore::RemoveAll();
    }
    void Stop() { SetMessagePresenter(m_old); }

private:
    MsgPresenter m_old;
};
