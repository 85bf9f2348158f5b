#include "shell/framework/ui/framewnd.h"

#include "shell/framework/cmdui.h"
#include "shell/framework/document.h"
#include "shell/framework/message.h"
#include "shell/framework/ui/scrollview.h"
#include "shell/framework/ui/singledoctemplate.h"
#include "shell/framework/ui/winapp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>

#include <utility>

namespace {

const char *const kCmdIdProperty = "orvendalCmdId";

// What an update handler says about a menu item or toolbar button goes
// straight to its QAction.
class CActionCmdUI : public CCmdUI
{
public:
    CActionCmdUI(int id, QAction *action) : CCmdUI(id), m_action(action) {}
    void Enable(bool on) override { m_action->setEnabled(on); }
    void SetCheck(int check) override
    {
        if (check && !m_action->isCheckable())
            m_action->setCheckable(true);
        m_action->setChecked(check != 0);
    }
    void SetText(const QString &text) override { m_action->setText(text); }
    void SetVisible(bool on) override { m_action->setVisible(on); }

private:
    QAction *m_action;
};

// The input that can change what a command shows. Pointer moves and the
// wheel are left out: a move that changes something (a stroke, the rubber
// band) is reported by the view, and the rest change nothing a command shows,
// so a fast mouse does not run every update handler at every move.
bool ChangesCommandState(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}

// A display frame: the longest a gesture's changes wait for their idle pass.
constexpr int kFrameMs = 16;

} // namespace

CFrameWnd::CFrameWnd(QWidget *parent) : QMainWindow(parent), m_stack(new QStackedWidget(this))
{
    setCentralWidget(m_stack);
    setWindowTitle(AfxAppTitle());
    qApp->installEventFilter(this);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &CFrameWnd::UpdateAll);
    m_paneFrame.setInterval(kFrameMs);
    connect(&m_paneFrame, &QTimer::timeout, this, &CFrameWnd::OnPaneFrame);
    // Paste follows the clipboard, whichever program changed it.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { ScheduleIdle(); });
}

CFrameWnd::~CFrameWnd()
{
    qApp->removeEventFilter(this);
}

void CFrameWnd::SetActiveView(CScrollView *view)
{
    m_view = view;
    if (!view)
        return;
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
    view->setFocus(Qt::OtherFocusReason);
}

CDocument *CFrameWnd::GetActiveDocument() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

void CFrameWnd::BindAction(int id, QAction *action)
{
    m_actions.insert(id, action);
    action->setProperty(kCmdIdProperty, id);
    // Added to the window too, so its key works while its menu is closed and
    // whether or not its bar is shown.
    addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
}

void CFrameWnd::BindMenu(QMenu *menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *action : menu->actions()) {
            bool ok = false;
            const int id = action->property(kCmdIdProperty).toInt(&ok);
            if (!ok || m_actions.value(id) != action)
                continue;
            CActionCmdUI ui(id, action);
            RouteUpdate(ui);
        }
    });
}

void CFrameWnd::BindPane(int id, QLabel *pane)
{
    m_panes.insert(id, pane);
    m_paneTexts.insert(id, pane->text());
}

std::vector<const CCmdTarget *> CFrameWnd::Chain() const
{
    const CWinApp *app = CWinApp::Instance();
    return {m_view.data(), GetActiveDocument(), m_template, this, app};
}

CCmdRoute CFrameWnd::Route() const
{
    return CCmdRoute(Chain());
}

bool CFrameWnd::RouteCommand(int id)
{
    // Whatever asks for the command, a disabled command does nothing.
    CCmdUIState state(id);
    RouteUpdate(state);
    const bool done = state.enabled && Route().Command(id);
    ScheduleIdle();
    return done;
}

void CFrameWnd::RouteUpdate(CCmdUI &ui)
{
    if (m_previewMode && !m_panes.contains(ui.m_nID)) {
        ui.Enable(false);
        return;
    }
    Route().Update(ui);
}

void CFrameWnd::SetPreviewMode(bool on)
{
    m_previewMode = on;
    UpdateAll();
}

void CFrameWnd::UpdatePane(int id, QLabel *pane)
{
    // A pane without an update handler keeps what it shows; one whose handler
    // disables it shows nothing.
    bool handled = false;
    for (const CCmdTarget *t : Chain())
        handled = handled || (t && t->HasUpdate(id));
    if (!handled)
        return;
    CCmdUIState state(id);
    state.text = m_paneTexts.value(id);
    RouteUpdate(state);
    m_paneTexts.insert(id, state.text);
    const QString shown = state.enabled ? state.text : QString();
    if (pane->text() != shown)
        pane->setText(shown);
}

void CFrameWnd::UpdatePane(int id)
{
    if (QLabel *pane = m_panes.value(id))
        UpdatePane(id, pane);
}

void CFrameWnd::SetPaneText(int id, const QString &text)
{
    QLabel *pane = m_panes.value(id);
    if (!pane)
        return;
    m_paneTexts.insert(id, text);
    if (pane->text() == text)
        return;
    // The first change of a burst shows at once; those after it wait for the
    // frame with their repaint, the text itself is set now.
    if (!m_paneFrame.isActive()) {
        m_paneFrame.start();
    } else if (pane->updatesEnabled()) {
        pane->setUpdatesEnabled(false);
        m_pacedPanes.append(pane);
    }
    pane->setText(text);
}

void CFrameWnd::OnPaneFrame()
{
    // A frame without a waiting pane ends the pacing.
    if (m_pacedPanes.isEmpty()) {
        m_paneFrame.stop();
        return;
    }
    // Enabling updates again repaints each pane once, with its latest text.
    const QList<QPointer<QLabel>> panes = std::exchange(m_pacedPanes, {});
    for (QLabel *pane : panes)
        if (pane)
            pane->setUpdatesEnabled(true);
}

void CFrameWnd::UpdateAll()
{
    // Whatever asked for a pass has it now.
    m_idleTimer.stop();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        CActionCmdUI ui(it.key(), it.value());
        RouteUpdate(ui);
    }
    for (auto it = m_panes.cbegin(); it != m_panes.cend(); ++it)
        UpdatePane(it.key(), it.value());
}

void CFrameWnd::OnUpdateFrameTitle()
{
    const CDocument *doc = GetActiveDocument();
    if (doc && !doc->GetTitle().isEmpty())
        setWindowTitle(doc->GetTitle() + QStringLiteral(" - ") + AfxAppTitle());
    else
        setWindowTitle(AfxAppTitle());
}

void CFrameWnd::SetMessageText(const QString &text)
{
    statusBar()->showMessage(text.isEmpty() ? QStringLiteral("Ready") : text);
}

void CFrameWnd::closeEvent(QCloseEvent *event)
{
    if (m_template && !m_template->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool CFrameWnd::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        ScheduleIdle();
    return QMainWindow::event(event);
}

bool CFrameWnd::eventFilter(QObject *watched, QEvent *event)
{
    // Before a key reaches the shortcut map, every bound action learns whether
    // it is enabled, so the key of a disabled command does nothing. The event
    // travels up from the focus widget; update once, at the focus widget.
    if (event->type() == QEvent::ShortcutOverride && watched == QGuiApplication::focusObject()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this)
            UpdateAll();
    }
    if (ChangesCommandState(event->type()))
        ScheduleIdle();
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWnd::ScheduleIdle(IdleWhen when)
{
    // One pass, however many events asked for it; a pass due at once
    // replaces one waiting for the frame, never the other way round.
    const int delay = when == IdleWhen::NextPass ? 0 : kFrameMs;
    if (m_idleTimer.isActive() && m_idleDelay <= delay)
        return;
    m_idleDelay = delay;
    m_idleTimer.start(delay);
}
