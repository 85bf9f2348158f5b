#pragma once

#include "framework/ui/framewnd.h"
#include "shell/main_frame/lockkeys.h"

#include <QString>

class QLabel;
class QToolBar;
class CPromptTracker;

// The program's one top-level window: the view in the middle, the menus, keys,
// toolbar and status panes built from the command tables, the tool pane, the
// lock-key panes and the help commands.
class CMainFrame : public CFrameWnd
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the actions, the menus, the toolbar and the status bar, in that
    // order. Called once by the template after construction.
    bool OnCreate() override;

    // The message pane shows the text, or for an empty one "Ready" (or the
    // standing notice).
    void SetMessageText(const QString &text) override;
    // Empties the message pane: a separator or a menu title is highlighted.
    void ClearMessageText();

    QToolBar *ToolBar() const { return m_toolBar; }
    QLabel *MessagePane() const { return m_message; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateToolBar();
    void CreateStatusBar();
    void RegisterHandlers();

    QToolBar *m_toolBar = nullptr;
    QLabel *m_message = nullptr;
    CPromptTracker *m_prompts = nullptr;
    CLockKeys m_lockKeys;
    struct LockKeyEvent
    {
        int type = 0;
        int key = 0;
        quint64 timestamp = 0;
        bool operator==(const LockKeyEvent &) const = default;
    };
    LockKeyEvent m_lastLockKey;
};
