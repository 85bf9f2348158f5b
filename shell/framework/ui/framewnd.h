#pragma once

#include "shell/framework/cmdtarget.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class CScrollView;
class CDocument;
class CCmdUI;

// The framework's main frame: a QMainWindow that holds the one view and routes
// commands. Every QAction that stands for a command is bound here by id;
// triggering it runs the command through view, document, document commands,
// frame and application, first handler wins. Update handlers run when a menu
// opens, at idle (after each input event has been handled) for toolbar buttons
// and status panes, and before a key's command, which is dropped if disabled.
class CFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CFrameWnd(QWidget *parent = nullptr);
    ~CFrameWnd() override;

    // The creation hook: builds the bars. Called once by the template right
    // after construction; false means creation failed.
    virtual bool OnCreate() { return true; }

    void SetActiveView(CScrollView *view);
    CScrollView *GetActiveView() const { return m_view; }
    CDocument *GetActiveDocument() const;

    // Binds an action to a command id (one action per id) and a menu whose
    // items get their update handlers run when it opens.
    void BindAction(int id, QAction *action);
    QAction *ActionFor(int id) const { return m_actions.value(id); }
    void BindMenu(QMenu *menu);
    // A status pane whose text and enable state come from the update handler
    // of its id, run at idle.
    void BindPane(int id, QLabel *pane);

    bool RouteCommand(int id);
    void RouteUpdate(CCmdUI &ui);
    // Runs the update handlers of every bound action and pane now.
    void UpdateAll();

    // "<title> - orvendal".
    void OnUpdateFrameTitle();

    // The prompt shown in the message pane, "Ready" when none.
    virtual void SetMessageText(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ScheduleIdle();
    CCmdRoute Route() const;

    QPointer<CScrollView> m_view;
    QMap<int, QAction *> m_actions;
    QMap<int, QLabel *> m_panes;
    bool m_idlePending = false;
};
