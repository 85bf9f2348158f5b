#include "shell/main_frame/mainfrm.h"

#include "shell/main_frame/commandbuilder.h"
#include "commands/commandids.h"
#include "commands/commandtable.h"
#include "framework/cmdui.h"
#include "framework/message.h"
#include "shell/main_frame/appicon.h"
#include "shell/main_frame/helppages.h"
#include "shell/main_frame/keysdlg.h"
#include "shell/main_frame/prompttracker.h"
#include "view/cells/pointerpane.h"
#include "view/cells/zoom.h"
#include "view/tools/toolpane.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

using namespace ids;

namespace {

const char *const kQuickHelp =
    "Use Left+Drag to draw. Shift+Left+Drag selects. To Paste, Shift+LeftClick to select a point "
    "and then paste. RightClick to change. You can't draw over + signs (use RightClick to remove).";

// Every text a pane whose text changes may show, so the bar sizes it for
// the widest before the window first appears: it never moves after. Empty
// for the panes that keep their table text.
QStringList PaneTexts(int id)
{
    switch (id) {
    case ID_INDICATOR_CELL: return PointerPaneTexts();
    case ID_INDICATOR_TOOL: return ToolPaneTexts();
    case ID_INDICATOR_LINE_ENDS: return {QStringLiteral("LF"), QStringLiteral("CR LF"), QStringLiteral("Mixed")};
    case ID_INDICATOR_ZOOM: return CZoom::PaneTexts();
    default: return {};
    }
}

} // namespace

CMainFrame::CMainFrame()
{
    setWindowIcon(AppIcon());
    // The bars' own context menu would be a second way to hide them, outside
    // the command vocabulary; View > Toolbar and View > Status Bar are the way.
    setContextMenuPolicy(Qt::PreventContextMenu);
    RegisterHandlers();
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::OnCreate()
{
    main_frame::CCommandBuilder builder(*this);
    builder.BuildActions();
    builder.BuildMenus(*menuBar());
    CreateToolBar();
    builder.BuildToolBar(*m_toolBar, ToolBarIcon);
    CreateStatusBar();
    m_message = builder.BuildPanes(*statusBar(), PaneTexts);

    m_prompts = new CPromptTracker(this);
    connect(m_prompts, &CPromptTracker::promptShown, this, &CMainFrame::SetMessageText);
    connect(m_prompts, &CPromptTracker::promptCleared, this, &CMainFrame::ClearMessageText);
    m_prompts->WatchMenuBar(*menuBar());
    m_prompts->WatchToolBar(*m_toolBar);
    SetMessageText(QString());
    m_lockKeys.Refresh();
    return m_message != nullptr;
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The locks are read again only when they can have changed: at a lock
    // key, which reaches the program wherever its focus is, and when the
    // program gets the focus back from a window where one may have been hit.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key event passes here once for each widget it travels up through.
        const auto *key = static_cast<const QKeyEvent *>(event);
        const LockKeyEvent seen{key->type(), key->key(), key->timestamp()};
        if (CLockKeys::IsLockKey(key->key()) && !key->isAutoRepeat() && seen != m_lastLockKey) {
            m_lastLockKey = seen;
            m_lockKeys.Refresh();
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double click on the zoom pane is Actual Size.
        if (watched == statusBar()->findChild<QLabel *>(main_frame::CCommandBuilder::PaneName(ID_INDICATOR_ZOOM))
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            RouteCommand(ID_VIEW_ZOOM_RESET);
        break;
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
            m_lockKeys.Refresh();
        break;
    default:
        break;
    }
    return CFrameWnd::eventFilter(watched, event);
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("IDR_MAINFRAME"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // Placed afresh at the top on every run: no saved state is restored.
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    statusBar()->setSizeGripEnabled(true);
}

void CMainFrame::SetMessageText(const QString &text)
{
    if (m_message)
        m_message->setText(text.isEmpty() ? IdleText() : text);
}

void CMainFrame::ClearMessageText()
{
    if (m_message)
        m_message->clear();
}

void CMainFrame::RegisterHandlers()
{
    struct LockPane { int id; LockKey key; };
    for (const LockPane &pane : {LockPane{ID_INDICATOR_CAPS, LockKey::Caps},
                                 LockPane{ID_INDICATOR_NUM, LockKey::Num},
                                 LockPane{ID_INDICATOR_SCRL, LockKey::Scroll}}) {
        HandleUpdate(pane.id, [this, pane](CCmdUI &ui) {
            ui.SetText(commands::PaneText(pane.id));
            ui.Enable(m_lockKeys.IsOn(pane.key));
        });
    }

    HandleCommand(ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(m_toolBar->isHidden()); });
    HandleUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI &ui) { ui.SetCheck(m_toolBar && !m_toolBar->isHidden()); });
    HandleCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    HandleUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI &ui) { ui.SetCheck(!statusBar()->isHidden()); });

    HandleCommand(ID_HELP, [] { AfxMessageBox(QString::fromLatin1(kQuickHelp), MsgButtons::Ok, MsgIcon::None); });
    HandleCommand(ID_HELP_KEYS, [this] {
        CKeysDlg keys(this);
        keys.DoModal();
    });
    HandleCommand(ID_HELP_ONLINE, [] { OpenHelpPage(HelpPage::Online); });
    HandleCommand(ID_HELP_HOMEPAGE, [] { OpenHelpPage(HelpPage::Home); });
}
