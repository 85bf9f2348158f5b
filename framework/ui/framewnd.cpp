#include "framework/ui/framewnd.h"

#include "framework/cmdui.h"
#include "framework/document.h"
#include "framework/message.h"
#include "framework/ui/scrollview.h"
#include "framework/ui/singledoctemplate.h"
#include "framework/ui/winapp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>

#include <optional>
#include <utility>

namespace {

const char *const kCmdIdProperty = "orvendalCmdId";

// What an update handler says about a menu item or toolbar button, given to
// its QAction once the route has had its say. The route starts every item
// enabled and a handler may then disable it: told to the action as it comes,
// a disabled command would be enabled and disabled again at every pass, and
// each change relays the toolbar out and rebuilds the item's shortcut.
class CActionCmdUI : public CCmdUI
{
public:
    CActionCmdUI(int id, QAction *action) : CCmdUI(id), m_action(action) {}
    ~CActionCmdUI() override
    {
        if (m_visible)
            m_action->setVisible(*m_visible);
        if (m_text)
            m_action->setText(*m_text);
        if (m_checked) {
            if (*m_checked && !m_action->isCheckable())
                m_action->setCheckable(true);
            m_action->setChecked(*m_checked);
        }
        if (m_enabled)
            m_action->setEnabled(*m_enabled);
    }
    void Enable(bool on) override { m_enabled = on; }
    void SetCheck(int check) override { m_checked = check != 0; }
    void SetText(const QString &text) override { m_text = text; }
    void SetVisible(bool on) override { m_visible = on; }

private:
    QAction *m_action;
    std::optional<bool> m_enabled;
    std::optional<bool> m_checked;
    std::optional<QString> m_text;
    std::optional<bool> m_visible;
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

CFrameWnd::CFrameWnd(QWidget *parent)
    : QMainWindow(parent), m_stack(new QStackedWidget(this)), m_actionOwner(new QObject(this))
{
    setCentralWidget(m_stack);
    setWindowTitle(AfxAppTitle());
    qApp->installEventFilter(this);
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &CFrameWnd::UpdateAll);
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
    if (m_stack->indexOf(view) < 0) {
        m_stack->addWidget(view);
        connect(view, &CScrollView::firstPainted, this, [this] {
            if (std::exchange(m_painted, true))
                return;
            QTimer::singleShot(0, this, [this] {
                for (const std::function<void()> &task : std::exchange(m_afterFirstPaint, {}))
                    task();
            });
        });
    }
    m_stack->setCurrentWidget(view);
    view->setFocus(Qt::OtherFocusReason);
}

void CFrameWnd::AfterFirstPaint(std::function<void()> task)
{
    if (m_painted)
        QTimer::singleShot(0, this, std::move(task));
    else
        m_afterFirstPaint.push_back(std::move(task));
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
    return {m_view.data(), GetActiveDocument(), m_docCommands.get(), m_template, this, app};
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
    RouteUpdate(Route(), ui);
}

void CFrameWnd::RouteUpdate(const CCmdRoute &route, CCmdUI &ui) const
{
    if (m_previewMode && !m_panes.contains(ui.m_nID)) {
        ui.Enable(false);
        return;
    }
    route.Update(ui);
}

void CFrameWnd::SetPreviewMode(bool on)
{
    m_previewMode = on;
    UpdateAll();
}

void CFrameWnd::UpdatePane(const CCmdRoute &route, int id, QLabel *pane)
{
    // A pane without an update handler keeps what it shows; one whose handler
    // disables it shows nothing.
    if (!route.HasUpdate(id))
        return;
    CCmdUIState state(id);
    state.text = m_paneTexts.value(id);
    RouteUpdate(route, state);
    m_paneTexts.insert(id, state.text);
    const QString shown = state.enabled ? state.text : QString();
    if (pane->text() != shown)
        pane->setText(shown);
}

void CFrameWnd::UpdatePane(int id)
{
    if (QLabel *pane = m_panes.value(id))
        UpdatePane(Route(), id, pane);
}

void CFrameWnd::SetPaneText(int id, const QString &text)
{
    QLabel *pane = m_panes.value(id);
    if (!pane)
        return;
    m_paneTexts.insert(id, text);
    if (pane->text() != text)
        pane->setText(text);
}

void CFrameWnd::UpdateAll()
{
    // Whatever asked for a pass has it now.
    m_idleTimer.stop();
    const CCmdRoute route = Route();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        CActionCmdUI ui(it.key(), it.value());
        RouteUpdate(route, ui);
    }
    for (auto it = m_panes.cbegin(); it != m_panes.cend(); ++it)
        UpdatePane(route, it.key(), it.value());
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
    statusBar()->showMessage(text.isEmpty() ? IdleText() : text);
}

void CFrameWnd::SetStandingText(const QString &text)
{
    m_standingText = text;
    SetMessageText(QString());
}

QString CFrameWnd::IdleText() const
{
    return m_standingText.isEmpty() ? QStringLiteral("Ready") : m_standingText;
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
