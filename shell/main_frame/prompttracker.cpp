#include "shell/main_frame/prompttracker.h"

#include "shell/main_frame/commandbuilder.h"
#include "commands/commandtable.h"
#include "shell/main_frame/mainfrm.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

CPromptTracker::CPromptTracker(CMainFrame &frame) : QObject(&frame), m_frame(frame) {}

void CPromptTracker::WatchMenuBar(QMenuBar &menuBar)
{
    // The bar also reports every item highlighted in a menu it opened; only
    // its own titles empty the pane.
    connect(&menuBar, &QMenuBar::hovered, this, [this, &menuBar](QAction *action) {
        if (menuBar.actions().contains(action))
            m_frame.ClearMessageText();
    });
    for (QAction *title : menuBar.actions()) {
        QMenu *menu = title->menu();
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this] { m_frame.ClearMessageText(); });
        connect(menu, &QMenu::hovered, this, [this](QAction *action) {
            if (action->isSeparator() || action->menu())
                m_frame.ClearMessageText();
            else
                m_frame.SetMessageText(commands::CommandPrompt(commands::CommandIdOf(action)));
        });
        connect(menu, &QMenu::aboutToHide, this, &CPromptTracker::MenuClosed, Qt::QueuedConnection);
    }
}

void CPromptTracker::MenuClosed()
{
    // Moving from one menu to the next closes the first after the second has
    // opened; only when no menu is left open is the pane "Ready" again.
    if (!qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        m_frame.SetMessageText(QString());
}

void CPromptTracker::WatchToolBar(QToolBar &toolBar)
{
    for (QAction *action : toolBar.actions()) {
        if (QWidget *button = toolBar.widgetForAction(action); button && !action->isSeparator())
            button->installEventFilter(this);
    }
}

bool CPromptTracker::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    const int id = button ? commands::CommandIdOf(button->defaultAction()) : 0;
    if (id == 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_frame.SetMessageText(commands::CommandPrompt(id));
        break;
    case QEvent::Leave:
        m_frame.SetMessageText(QString());
        break;
    case QEvent::ToolTip:
        if (commands::CommandTooltip(id).isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
