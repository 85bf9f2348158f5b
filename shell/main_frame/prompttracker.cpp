#include "shell/main_frame/prompttracker.h"

#include "commands/commandtable.h"
#include "shell/main_frame/commandbuilder.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

CPromptTracker::CPromptTracker(QObject *parent) : QObject(parent) {}

void CPromptTracker::WatchMenuBar(QMenuBar &menuBar)
{
    // The bar also reports every item highlighted in a menu it opened; only
    // its own titles empty the pane.
    connect(&menuBar, &QMenuBar::hovered, this, [this, &menuBar](QAction *action) {
        if (menuBar.actions().contains(action))
            emit promptCleared();
    });
    for (QAction *title : menuBar.actions()) {
        QMenu *menu = title->menu();
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this] { emit promptCleared(); });
        connect(menu, &QMenu::hovered, this, [this](QAction *action) {
            if (action->isSeparator() || action->menu())
                emit promptCleared();
            else
                emit promptShown(commands::CommandPrompt(main_frame::CommandIdOf(action)));
        });
        connect(menu, &QMenu::aboutToHide, this, &CPromptTracker::MenuClosed, Qt::QueuedConnection);
    }
}

void CPromptTracker::MenuClosed()
{
    // Moving from one menu to the next closes the first after the second has
    // opened; only when no menu is left open is the pane "Ready" again.
    if (!qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        emit promptShown(QString());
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
    const int id = button ? main_frame::CommandIdOf(button->defaultAction()) : 0;
    if (id == 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        emit promptShown(commands::CommandPrompt(id));
        break;
    case QEvent::Leave:
        emit promptShown(QString());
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
