#include "shell/main_frame/commandbuilder.h"

#include "commands/commandids.h"
#include "commands/commandtable.h"
#include "framework/ui/framewnd.h"

#include <QAction>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <queue>
#include <tuple>
#include <utility>
#include <vector>

using namespace commands;
using namespace ids;

namespace main_frame {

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

// The width of the widest of `texts` in `font`, before the window is first
// painted, so it has to be quick. Measuring a text shapes it, which for a
// short text costs far more than its glyphs, and the tool pane has a text for
// every character a tool may have. So each text starts with an upper bound:
// the advances of the characters that several texts share (each measured
// once), and the font's widest advance for every other character, a
// character without a glyph included (it shows as the font's missing-glyph
// box). A tab goes to the next tab stop, which no advance bounds: a text
// with one is measured whole at once. Then, widest bound first, a bound is
// made exact by measuring its own characters, and a text whose exact bound
// could still win (kerning aside, within a space's width) is measured whole,
// until no bound can beat the widest measured.
int WidestText(const QFont &font, const QStringList &texts)
{
    const QFontMetrics metrics(font);
    const int widestAdvance = metrics.maxWidth();
    const int slack = metrics.horizontalAdvance(QLatin1Char(' ')) + 1;
    QHash<char16_t, int> shared;
    for (const QString &text : texts)
        for (QChar ch : text)
            ++shared[ch.unicode()];
    QHash<char16_t, int> advances;
    auto advance = [&](QChar ch) {
        auto it = advances.find(ch.unicode());
        if (it == advances.end())
            it = advances.insert(ch.unicode(), metrics.horizontalAdvance(ch));
        return *it;
    };
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        if (it.value() > 1 && it.key() != u'\t')
            advance(QChar(it.key()));
    auto bound = [&](const QString &text, bool exact) {
        int sum = 0;
        for (QChar ch : text)
            sum += exact || advances.contains(ch.unicode()) ? advance(ch) : widestAdvance;
        return sum;
    };

    int widest = 0;
    // (bound, exact, text), the widest bound on top.
    std::priority_queue<std::tuple<int, bool, qsizetype>> queue;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i].contains(QLatin1Char('\t')))
            widest = qMax(widest, metrics.horizontalAdvance(texts[i]));
        else
            queue.emplace(bound(texts[i], false), false, i);
    }
    while (!queue.empty()) {
        const auto [limit, exact, i] = queue.top();
        if (limit + slack < widest)
            break;
        queue.pop();
        if (exact)
            widest = qMax(widest, metrics.horizontalAdvance(texts[i]));
        else
            queue.emplace(bound(texts[i], true), true, i);
    }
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

QLabel *CCommandBuilder::BuildPanes(QStatusBar &statusBar, const std::function<QStringList(int id)> &shows)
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
        QStringList texts = shows ? shows(entry.id) : QStringList();
        if (texts.isEmpty())
            texts = QStringList{pane->text()};
        pane->setFixedWidth(PaneWidth(*pane, statusBar.font(), texts));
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

} // namespace main_frame
