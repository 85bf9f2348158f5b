#pragma once

#include "framework/cmdtarget.h"
#include "framework/ui/scrollview.h"

#include <QMainWindow>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class CDocument;
class CCmdUI;
class CSingleDocTemplate;

// The framework's main frame: a QMainWindow that holds the one view and routes
// commands. Every QAction that stands for a command is bound here by id;
// triggering it runs the command through view, document, document commands,
// frame and application, first handler wins. Update handlers run when a menu
// opens, before a key's command (which is dropped if disabled), and at idle
// for toolbar buttons and status panes: once the event loop has drained after
// something that can change what a command shows (a key, a mouse button, the
// focus, the window's activation, the clipboard, a command, or a change the
// view reports). A pointer move that changes nothing runs no update handler.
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
    // Runs `task` once the active view has been painted for the first time
    // and the event loop has come round again: for work the first sight of
    // the window need not wait for.
    void AfterFirstPaint(std::function<void()> task);
    bool IsPainted() const { return m_painted; }
    // The central widget: the view's page, and any page shown in its place
    // (the print preview) without deleting the view.
    QStackedWidget *CentralStack() const { return m_stack; }
    CDocument *GetActiveDocument() const;
    // The template whose document this frame shows; it handles Save and Save
    // As and is asked before the window closes. Set by the template.
    void SetDocTemplate(CSingleDocTemplate *docTemplate) { m_template = docTemplate; }
    CSingleDocTemplate *GetDocTemplate() const { return m_template; }
    // The handler that binds the document's operations to commands: routed
    // right after the document, before the template. The frame keeps it.
    void SetDocumentCommands(std::unique_ptr<CCmdTarget> commands) { m_docCommands = std::move(commands); }

    // Binds an action to a command id (one action per id) and a menu whose
    // items get their update handlers run when it opens.
    void BindAction(int id, QAction *action);
    // The parent to give the window's actions: one child of the window in
    // place of one per action, since finding the widget under the pointer,
    // at every move, walks the window's children.
    QObject *ActionOwner() const { return m_actionOwner; }
    QAction *ActionFor(int id) const { return m_actions.value(id); }
    void BindMenu(QMenu *menu);
    // A status pane whose text and enable state come from the update handler
    // of its id, run at idle.
    void BindPane(int id, QLabel *pane);

    bool RouteCommand(int id);
    void RouteUpdate(CCmdUI &ui);
    // While the print preview is shown, every bound command is off (so the
    // main keys do nothing); the status panes go on updating.
    void SetPreviewMode(bool on);
    bool InPreviewMode() const { return m_previewMode; }
    // Runs the update handlers of every bound action and pane now.
    void UpdateAll();
    // Runs the update handler of one bound pane now: for a pane that follows
    // the pointer and should not wait for the idle pass.
    void UpdatePane(int id);
    // Sets a bound pane's text at once, as an update handler that enables it
    // with this text would, without running any handler. A caller whose text
    // changes at every pointer move calls it at most once per display frame.
    void SetPaneText(int id, const QString &text);
    // Asks for one idle pass, however often it is asked before the pass runs:
    // once the event loop has drained, or, for changes that come with every
    // pointer move of a gesture, at most once per display frame.
    void ScheduleIdle(IdleWhen when = IdleWhen::NextPass);

    // "<title> - orvendal".
    void OnUpdateFrameTitle();

    // The prompt shown in the message pane, "Ready" when none.
    virtual void SetMessageText(const QString &text);
    // A notice that stands in the message pane in place of "Ready" from now
    // on, for what the user must not miss; an empty one gives "Ready" back.
    void SetStandingText(const QString &text);
    QString IdleText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CCmdRoute Route() const;
    std::vector<const CCmdTarget *> Chain() const;
    void RouteUpdate(const CCmdRoute &route, CCmdUI &ui) const;
    void UpdatePane(const CCmdRoute &route, int id, QLabel *pane);

    QStackedWidget *m_stack = nullptr;
    QObject *m_actionOwner = nullptr;
    std::vector<std::function<void()>> m_afterFirstPaint;
    bool m_painted = false;
    QString m_standingText;
    bool m_previewMode = false;
    QPointer<CScrollView> m_view;
    CSingleDocTemplate *m_template = nullptr;
    std::unique_ptr<CCmdTarget> m_docCommands;
    QMap<int, QAction *> m_actions;
    QMap<int, QLabel *> m_panes;
    // What each pane's handler last said, shown or not (a disabled pane
    // shows nothing).
    QHash<int, QString> m_paneTexts;
    QTimer m_idleTimer;
    int m_idleDelay = 0;
};
