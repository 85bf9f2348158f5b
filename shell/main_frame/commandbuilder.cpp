#include "shell/main_frame/commandbuilder.h"

#include "shell/commands/commandids.h"
#include "shell/commands/commandtable.h"
#include "shell/framework/ui/framewnd.h"

#include <QAction>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <utility>
#include <vector>

using namespace ids;

namespace commands {

namespace {

QString MenuText(const MenuItemEntry &item)
{
    QString text = QString::fromLatin1(item.label);
    const QString key = MenuShortcutText(item.id);
    if (!key.isEmpty())
        text += QLatin1Char('\t') + key;
    return text;
}

QList<QKeySequence> Sequences(const QList<QKeyCombination> &keys)
{
    QList<QKeySequence> sequences;
    for (QKeyCombination key : keys)
        sequences.append(QKeySequence(key));
    return sequences;
}

// The width of the widest of `texts` in `font`. Measuring a text shapes it,
// which for a short text costs far more than its glyphs, and the tool pane
// has a text for every character a tool may have. So a text of printing
// characters is first ranked by the sum of its characters' own advances
// (each character measured once), and only those within a space's width of
// the widest by that sum, which kerning could make the widest, are measured
// whole; the few with a character that does not print (a tab goes to the
// next tab stop) are measured whole as they are.
int WidestText(const QFont &font, const QStringList &texts)
{
    const QFontMetrics metrics(font);
    QHash<char16_t, int> advances;
    std::vector<std::pair<int, qsizetype>> ranked;
    int widest = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        int sum = 0;
        bool prints = true;
        for (QChar ch : text) {
            if (!ch.isPrint()) {
                prints = false;
                break;
            }
            auto it = advances.find(ch.unicode());
            if (it == advances.end())
                it = advances.insert(ch.unicode(), metrics.horizontalAdvance(ch));
            sum += *it;
        }
        if (prints)
            ranked.emplace_back(sum, i);
        else
            widest = qMax(widest, metrics.horizontalAdvance(text));
    }
    int top = 0;
    for (const auto &[sum, i] : ranked)
        top = qMax(top, sum);
    const int slack = metrics.horizontalAdvance(QLatin1Char(' ')) + 1;
    for (const auto &[sum, i] : ranked)
        if (sum + slack >= top)
            widest = qMax(widest, metrics.horizontalAdvance(texts[i]));
    return widest;
}

// A pane's width for the widest of `texts`, with its frame and a space's
// width on either side.
int PaneWidth(const QLabel &pane, const QFont &font, const QStringList &texts)
{
    const int margins = 2 * (pane.frameWidth() + pane.margin()) + QFontMetrics(font).horizontalAdvance(QLatin1Char(' ')) * 2;
    return WidestText(font, texts) + margins;
}

} // namespace

int CommandIdOf(const QAction *action)
{
    return action ? action->data().toInt() : 0;
}

QAction *CCommandBuilder::MakeAction(int id, const QString &text)
{
    if (QAction *existing = m_actions.value(id))
        return existing;
    auto *action = new QAction(text, m_frame.ActionOwner());
    action->setData(id);
    action->setShortcuts(Sequences(KeysFor(id, KeyShown::InMenu)));
    // An empty tooltip makes Qt fall back to the action's text; the toolbar
    // suppresses that, so only a command's own tooltip is ever shown.
    action->setToolTip(CommandTooltip(id));
    action->setIconVisibleInMenu(false);
    const CommandEntry *entry = FindCommand(id);
    action->setCheckable(entry && entry->check == Check::Yes);
    // Binding also puts the action on the frame, so its keys work while no
    // menu holds it.
    m_frame.BindAction(id, action);
    m_actions.insert(id, action);
    return action;
}

void CCommandBuilder::MakeMenuActions(const std::vector<MenuItemEntry> &items)
{
    for (const MenuItemEntry &item : items) {
        if (item.id != 0)
            MakeAction(item.id, MenuText(item));
        MakeMenuActions(item.submenu);
    }
}

void CCommandBuilder::BuildActions()
{
    for (const MenuEntry &menu : MenuTable())
        MakeMenuActions(menu.items);
    for (const AcceleratorEntry &key : AcceleratorTable()) {
        if (key.shown == KeyShown::InMenu)
            MakeAction(key.id, CommandTooltip(key.id));
    }
    for (const ToolbarEntry &button : ToolbarTable()) {
        if (button.id != 0)
            MakeAction(button.id, CommandTooltip(button.id));
    }

    // A silent key issues its command through the bound action, so it obeys
    // the same enable state, without the menu item naming the key.
    for (const AcceleratorEntry &key : AcceleratorTable()) {
        QAction *bound = m_actions.value(key.id);
        if (key.shown != KeyShown::Silent || !bound)
            continue;
        auto *shortcut = new QAction(m_frame.ActionOwner());
        shortcut->setShortcut(QKeySequence(key.keys));
        m_frame.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, bound, &QAction::trigger);
    }
}

void CCommandBuilder::FillMenu(QMenu &menu, const std::vector<MenuItemEntry> &items)
{
    for (const MenuItemEntry &item : items) {
        if (item.id == 0 && !item.submenu.empty()) {
            FillMenu(*menu.addMenu(QString::fromLatin1(item.label)), item.submenu);
            continue;
        }
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction *action = m_actions.value(item.id);
        if (!*item.label)
            action->setVisible(false);
        menu.addAction(action);
    }
    m_frame.BindMenu(&menu);
}

void CCommandBuilder::BuildMenus(QMenuBar &menuBar)
{
    for (const MenuEntry &entry : MenuTable())
        FillMenu(*menuBar.addMenu(QString::fromLatin1(entry.title)), entry.items);
}

void CCommandBuilder::BuildToolBar(QToolBar &toolBar, const std::function<QIcon(const QString &)> &icon)
{
    for (const ToolbarEntry &entry : ToolbarTable()) {
        if (entry.id == 0) {
            toolBar.addSeparator();
            continue;
        }
        QAction *action = m_actions.value(entry.id);
        action->setIcon(icon(QString::fromLatin1(entry.image)));
        toolBar.addAction(action);
    }
}

QLabel *CCommandBuilder::BuildPanes(QStatusBar &statusBar)
{
    QLabel *message = nullptr;
    const QFontMetrics metrics(statusBar.font());
    for (const PaneEntry &entry : PaneTable()) {
        auto *pane = new QLabel(QString::fromLatin1(entry.text), &statusBar);
        pane->setObjectName(PaneName(entry.id));
        if (entry.id == ID_SEPARATOR) {
            pane->setText(QString());
            statusBar.addWidget(pane, 1);
            message = pane;
            continue;
        }
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pane->setIndent(metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1);
        pane->setFixedWidth(PaneWidth(*pane, statusBar.font(), {pane->text()}));
        pane->setTextFormat(Qt::PlainText);
        pane->setFixedHeight(pane->sizeHint().height());
        statusBar.addPermanentWidget(pane);
        m_frame.BindPane(entry.id, pane);
    }
    return message;
}

QString CCommandBuilder::PaneName(int id)
{
    return QStringLiteral("pane%1").arg(id);
}

void CCommandBuilder::FitPane(QStatusBar &statusBar, int id, const QStringList &texts)
{
    if (auto *pane = statusBar.findChild<QLabel *>(PaneName(id)))
        pane->setFixedWidth(PaneWidth(*pane, statusBar.font(), texts));
}

} // namespace commands
