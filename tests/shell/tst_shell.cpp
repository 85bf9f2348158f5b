/*
 * Builds real main frames and drives them with keys, synthetic mouse events and routed commands,
 * then compares what they show and issue with fixed expectations and with the command,
 * accelerator, menu, toolbar and pane tables. A test creates its frame on the stack and calls
 * OnCreate before asking for actions, bars or panes; tests that depend on window state also show
 * it and wait. UpdateAll comes before reads of state that handlers or the view supply. What would
 * leave the frame is caught: message requests land in a list emptied before each test, while web
 * addresses and modal dialogs go to callbacks swapped in for one test and then put back.
 */
#include "orvendalversion.h"
#include "shell/main_frame/commandbuilder.h"
#include "shell/commands/commandids.h"
#include "shell/commands/commandtable.h"
#include "shell/framework/cmdui.h"
#include "shell/framework/message.h"
#include "shell/framework/settingsstore.h"
#include "shell/framework/ui/dialog.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/appicon.h"
#include "shell/main_frame/helppages.h"
#include "shell/main_frame/keysdlg.h"
#include "shell/main_frame/mainfrm.h"
#include "view/orvendalview.h"
#include "view/strokes/strokerules.h"
#include "view/tools/toolpane.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

using namespace ids;

using namespace commands;

namespace {

// The frame with a counting handler for every command a key issues, each
// enabled while `enabled` says so.
class CKeyedFrame : public CMainFrame
{
public:
    // The handlers are attached in the constructor, so they are already in place when a test calls
    // OnCreate.
    CKeyedFrame()
    {
        for (const AcceleratorEntry &key : AcceleratorTable()) {
            // The pane commands stay without a handler; Quick Help is the
            // frame's own and is counted through its message.
            // Twin keys share their command, which gets one handler.
            if (key.id == ID_NEXT_PANE || key.id == ID_PREV_PANE || key.id == ID_HELP
                || runs.contains(key.id))
                continue;
            // The id is copied to a local so that both lambdas hold their own value and not the
            // loop's table entry.
            const int id = key.id;
            // The zero entry does two jobs: it marks the command as already handled for a twin key
            // further on, and it lets a test see that a command did not run.
            runs.insert(id, 0);
            HandleCommand(id, [this, id] { ++runs[id]; });
            HandleUpdate(id, [this](CCmdUI &ui) { ui.Enable(enabled); });
        }
    }
    // Runs per command id. An id is present exactly when the constructor gave its command a
    // counting handler.
    QMap<int, int> runs;
    // Read through the frame at each update, so a test can switch all counted commands off after
    // the handlers are attached.
    bool enabled = true;
};

// A submenu's items follow its title, indented once more.
void AddMenuLines(QMenu *menu, const QString &indent, QStringList &lines)
{
    // The indent grows by two spaces per level: an item of a top menu gets two, and "&LF" inside
    // "&Line Ends" gets four.
    for (QAction *item : menu->actions()) {
        // Hidden items are skipped, which is why the unused recent-file slots do not appear in the
        // list menuTree expects.
        if (!item->isVisible())
            continue;
        lines << (item->isSeparator() ? indent + QStringLiteral("-") : indent + item->text());
        if (item->menu())
            AddMenuLines(item->menu(), indent + QStringLiteral("  "), lines);
    }
}

// Flattens the whole menu bar into one list of lines, titles unindented, so that order, nesting,
// separators and key texts are all compared at once. Each title must have a menu, since
// AddMenuLines uses it directly.
QStringList MenuLines(QMenuBar *bar)
{
    QStringList lines;
    for (QAction *title : bar->actions()) {
        lines << title->text();
        AddMenuLines(title->menu(), QStringLiteral("  "), lines);
    }
    return lines;
}

// Gives null when the command's action is not on the toolbar or its widget is not a tool button,
// so callers check the result before sending events to it.
QToolButton *ButtonFor(CMainFrame &frame, int id)
{
    return qobject_cast<QToolButton *>(frame.ToolBar()->widgetForAction(frame.ActionFor(id)));
}

// Finds a status bar pane by its object name, "pane" followed by the numeric command id; null when
// there is no such label.
QLabel *Pane(CMainFrame &frame, int id)
{
    return frame.statusBar()->findChild<QLabel *>(QStringLiteral("pane%1").arg(id));
}

} // namespace

class tst_Shell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableIsConsistent();
    void menuTree();
    void menuKeysComeFromTheAccelerators();
    void mnemonicsUniquePerMenu();
    void keysIssueTheirCommand_data();
    void keysIssueTheirCommand();
    void paneKeysDoNothing();
    void toolbarOrder();
    void imagesMatchTheirDrawings();
    void promptAndTooltip_data();
    void promptAndTooltip();
    void menuHoverShowsPrompt();
    void toolPaneText_data();
    void toolPaneText();
    void toolPaneFollowsView();
    void viewBarsToggle();
    void quickHelp();
    void helpAddress_data();
    void helpAddress();
    void aboutBox();
    void keysPageListsEveryInput();

private:
    // The presenter that init replaced, kept so that cleanup can put it back.
    MsgPresenter m_oldPresenter;
    // The message requests made during the current test. Some tests count them, others use the
    // empty list to show that nothing was reported.
    QList<MsgRequest> m_messages;
};

// Runs before each test function and before each row of a data-driven one, so counts start at zero
// every time.
void tst_Shell::init()
{
    m_messages.clear();
    // Answering Ok at once keeps a message box from waiting for a user. The lambda uses this
    // object, so it must not stay installed beyond the test; cleanup sees to that.
    m_oldPresenter = SetMessagePresenter([this](const MsgRequest &request) {
        m_messages << request;
        return MsgAnswer::Ok;
    });
    // Stored settings outlast a frame. Without this, an address written by one helpAddress row
    // would still be there for the next row's default.
    CSettingsStore::RemoveAll();
}

void tst_Shell::cleanup()
{
    SetMessagePresenter(m_oldPresenter);
}

void tst_Shell::tableIsConsistent()
{
    QSet<int> ids;
    // The comma expression inserts the id only if it is new and then yields true, so a second
    // entry with the same id fails with that entry's name.
    for (const CommandEntry &entry : CommandTable())
        QVERIFY2(!ids.contains(entry.id) && (ids.insert(entry.id), true), entry.name);

    QSet<int> keys;
    for (const AcceleratorEntry &key : AcceleratorTable()) {
        // Key and modifiers packed into one integer, so Ctrl+Z and Ctrl+Shift+Z count as different
        // while the same combination listed twice is caught, even for one command.
        const int combined = key.keys.toCombined();
        QVERIFY2(!keys.contains(combined), qPrintable(QKeySequence(key.keys).toString()));
        keys.insert(combined);
        // A key may only lead to a command that the command table knows.
        QVERIFY(FindCommand(key.id));
    }

    // Gathers the ids used by menus and toolbar, repeats included, to check that each has a prompt
    // for the message pane.
    QList<int> bound;
    for (const MenuEntry &menu : MenuTable())
        for (const MenuItemEntry &item : menu.items)
            bound << item.id;
    for (const ToolbarEntry &button : ToolbarTable()) {
        bound << button.id;
        // Id 0 stands for a separator on the toolbar and needs no image; a button must name one,
        // which the test of the first character checks.
        QVERIFY2(button.id == 0 || *button.image, qPrintable(QString::number(button.id)));
    }
    for (int id : bound) {
        if (id != 0)
            QVERIFY2(!CommandPrompt(id).isEmpty(), qPrintable(QString::number(id)));
    }
    // Only the separator pane may have an empty text.
    for (const PaneEntry &pane : PaneTable())
        QVERIFY(pane.id == ID_SEPARATOR || *pane.text);
}

void tst_Shell::menuTree()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // Update handlers decide how items look, so they run before the menus are read.
    frame.UpdateAll();
    // Two leading spaces stand for each level, and a tab parts a label from its key. The zoom
    // lines hold the tab as a character in the literal instead of an escape, which gives the same
    // string.
    const QStringList expected = {
        "&File", "  &New\tCtrl+N", "  &Open...\tCtrl+O", "  &Save\tCtrl+S", "  Save &As...", "  &Export...",
        "  &Line Ends", "    &LF", "    &CR LF", "  -",
        "  &Print...\tCtrl+P", "  Print Pre&view", "  P&rint Setup...", "  -", "  Recent File", "  -", "  E&xit",
        "&Edit", "  &Undo\tCtrl+Z", "  &Redo\tCtrl+Y", "  -", "  Cu&t\tCtrl+X", "  &Copy\tCtrl+C", "  Copy A&s",
        "    &Markdown Code Block", "    Comment Block (&//)", "    Comment Block (&#)", "    Comment Block ( &* )",
        "    Plain &Text (LF)", "  &Paste\tCtrl+V",
        "  Paste Tra&nsparent\tCtrl+Shift+V", "  &Delete\tDel",
        "&Insert", "  &Library", "  &Text",
        "&Tools", "  &Star (*)", "  &Plus (+)", "  &Vertical (|)", "  &Horizontal (-)", "  &Blank", "  &Custom",
        "  &Auto Mode", "  B&ox", "  &Line", "  -", "  P&rotect +", "  Auto &Join",
        "&View", "  &Grid", "  &Toolbar", "  &Status Bar", "  -", "  Zoom &In	Ctrl++", "  Zoom &Out	Ctrl+-",
        "  &Actual Size	Ctrl+0",
        "&Help", "  &Quick Help", "  &Keys and Mouse", "  Help &Online", "  &Home Page", "  &About ORVENDAL...",
    };
    QCOMPARE(MenuLines(frame.menuBar()), expected);

    // With no recent-file list behind it the slot stays, disabled.
    QAction *recent = frame.ActionFor(ID_FILE_MRU_FILE1);
    QVERIFY(recent && recent->isVisible());
    QVERIFY(!recent->isEnabled());
    // The other recent-file slots must exist as actions yet stay hidden, so the menu shows a
    // single "Recent File" line.
    for (int id : {ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4})
        QVERIFY(frame.ActionFor(id) && !frame.ActionFor(id)->isVisible());
}

// The key a menu item names is the one that issues it: the first of its
// command's keys in the accelerator table, and among the action's shortcuts.
void tst_Shell::menuKeysComeFromTheAccelerators()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // Counts the items whose key was really compared, so the test cannot pass by skipping
    // everything.
    int named = 0;
    for (const MenuEntry &menu : MenuTable()) {
        for (const MenuItemEntry &item : menu.items) {
            if (item.id == 0)
                continue;
            const QAction *action = frame.ActionFor(item.id);
            QVERIFY(action);
            // Takes what follows the first tab: "&Undo\tCtrl+Z" gives "Ctrl+Z", and a text without
            // a tab gives an empty string.
            const QString shown = action->text().section(QLatin1Char('\t'), 1);
            // A command can have several keys, but the menu names just the first. Undo shows
            // Ctrl+Z although Alt+Backspace issues it too.
            const QList<QKeyCombination> keys = KeysFor(item.id, KeyShown::InMenu);
            // With no key meant for the menu, the item must not name one. Quick Help is such a
            // case: F1 issues it, but its line in menuTree has no key.
            if (keys.isEmpty()) {
                QVERIFY2(shown.isEmpty(), item.label);
                continue;
            }
            // The shown text is parsed back into a key sequence, so the comparison is between keys
            // and not between spellings.
            const QKeySequence key = QKeySequence::fromString(shown, QKeySequence::PortableText);
            QCOMPARE(key, QKeySequence(keys.first()));
            // Showing a key is not enough; the action must also hold it as a shortcut for the text
            // to be true.
            QVERIFY2(action->shortcuts().contains(key), item.label);
            ++named;
        }
    }
    QVERIFY(named > 0);
}

void tst_Shell::mnemonicsUniquePerMenu()
{
    for (const MenuEntry &menu : MenuTable()) {
        // A fresh set for each menu, as the same letter may be used again in another one.
        QSet<QChar> letters;
        for (const MenuItemEntry &item : menu.items) {
            const QString label = QString::fromLatin1(item.label);
            const qsizetype amp = label.indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            // The letter after the first ampersand, in lower case because mnemonics ignore case:
            // "Save &As..." gives "a". A label's ampersand must therefore be followed by a
            // character.
            const QChar letter = label.at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), item.label);
            letters.insert(letter);
        }
    }
}

void tst_Shell::keysIssueTheirCommand_data()
{
    // The column holds a QKeyCombination, which a modifier joined to a key already yields. A key
    // on its own, such as Delete or F1, has to be wrapped or its type would not match the column.
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("id");
    QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << ID_FILE_NEW;
    QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O) << ID_FILE_OPEN;
    QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << ID_FILE_SAVE;
    QTest::newRow("Ctrl+P") << (Qt::CTRL | Qt::Key_P) << ID_FILE_PRINT;
    QTest::newRow("Ctrl+Z") << (Qt::CTRL | Qt::Key_Z) << ID_EDIT_UNDO;
    // Rows such as this one cover the second key of a command; both rows expect the same id.
    QTest::newRow("Alt+Backspace") << (Qt::ALT | Qt::Key_Backspace) << ID_EDIT_UNDO;
    QTest::newRow("Ctrl+Y") << (Qt::CTRL | Qt::Key_Y) << ID_EDIT_REDO;
    QTest::newRow("Ctrl+Shift+Z") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << ID_EDIT_REDO;
    QTest::newRow("Ctrl+X") << (Qt::CTRL | Qt::Key_X) << ID_EDIT_CUT;
    QTest::newRow("Shift+Delete") << (Qt::SHIFT | Qt::Key_Delete) << ID_EDIT_CUT;
    QTest::newRow("Ctrl+C") << (Qt::CTRL | Qt::Key_C) << ID_EDIT_COPY;
    QTest::newRow("Ctrl+Insert") << (Qt::CTRL | Qt::Key_Insert) << ID_EDIT_COPY;
    QTest::newRow("Ctrl+V") << (Qt::CTRL | Qt::Key_V) << ID_EDIT_PASTE;
    QTest::newRow("Shift+Insert") << (Qt::SHIFT | Qt::Key_Insert) << ID_EDIT_PASTE;
    QTest::newRow("Ctrl+Shift+V") << (Qt::CTRL | Qt::SHIFT | Qt::Key_V) << ID_EDIT_PASTE_TRANSPARENT;
    QTest::newRow("Delete") << QKeyCombination(Qt::Key_Delete) << ID_EDIT_DELETE;
    QTest::newRow("F1") << QKeyCombination(Qt::Key_F1) << ID_HELP;
    QTest::newRow("Ctrl++") << (Qt::CTRL | Qt::Key_Plus) << ID_VIEW_ZOOM_IN;
    // On many keyboards plus is the shifted equals key, so Ctrl with the unshifted key must zoom
    // in as well.
    QTest::newRow("Ctrl+=") << (Qt::CTRL | Qt::Key_Equal) << ID_VIEW_ZOOM_IN;
    // The keypad's plus arrives with an extra keypad modifier, which makes it a different
    // combination from Ctrl++ and worth a row of its own.
    QTest::newRow("Ctrl++ on the keypad") << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus) << ID_VIEW_ZOOM_IN;
    QTest::newRow("Ctrl+-") << (Qt::CTRL | Qt::Key_Minus) << ID_VIEW_ZOOM_OUT;
    QTest::newRow("Ctrl+0") << (Qt::CTRL | Qt::Key_0) << ID_VIEW_ZOOM_RESET;
}

void tst_Shell::keysIssueTheirCommand()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, id);
    CKeyedFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    // Shortcuts are matched against the active window, so a key sent before activation could go
    // unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    // F1 has no counting handler in CKeyedFrame, so its runs are the messages recorded since init;
    // any other command is looked up in the frame's counts.
    const auto issued = [&] { return id == ID_HELP ? int(m_messages.size()) : frame.runs.value(id); };
    QTest::keyClick(&frame, key.key(), key.keyboardModifiers());
    QCOMPARE(issued(), 1);
    // Also shows that the key issued nothing else: for Ctrl+S the save count is 1 and every other
    // count is 0.
    for (auto it = frame.runs.cbegin(); it != frame.runs.cend(); ++it)
        QCOMPARE(it.value(), it.key() == id ? 1 : 0);

    // A disabled command's key does nothing.
    if (id != ID_HELP) {
        // The test calls no UpdateAll after this change, so the frame itself has to find the
        // command disabled. The count must stay at the 1 left by the first press.
        frame.enabled = false;
        QTest::keyClick(&frame, key.key(), key.keyboardModifiers());
        QCOMPARE(frame.runs.value(id), 1);
    }
}

void tst_Shell::paneKeysDoNothing()
{
    // CKeyedFrame leaves the two pane commands without a handler, and that is the condition under
    // test.
    CKeyedFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // The spies are attached before the keys are sent, so a trigger cannot be missed.
    QSignalSpy next(frame.ActionFor(ID_NEXT_PANE), &QAction::triggered);
    QSignalSpy prev(frame.ActionFor(ID_PREV_PANE), &QAction::triggered);
    QTest::keyClick(&frame, Qt::Key_F6);
    QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
    // Counts cannot be negative, so a sum of zero means that neither action fired.
    QCOMPARE(next.count() + prev.count(), 0);
    QVERIFY(!frame.ActionFor(ID_NEXT_PANE)->isEnabled());
    // The keys must not reach some other command either, nor bring up a message.
    for (int runs : frame.runs)
        QCOMPARE(runs, 0);
    QVERIFY(m_messages.isEmpty());
}

void tst_Shell::toolbarOrder()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // Zeros mark separators, so the grouping is compared along with the order of the buttons.
    const QList<int> expected = {
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_REDO, 0,
        ID_VIEW_GRID, 0, ID_FILE_PRINT, 0, ID_INSERT_TEXT, ID_INSERT_LIBRARY, 0,
        ID_TOOL_STAR, ID_TOOL_PLUS, ID_TOOL_VERTICAL, ID_TOOL_HORIZONTAL, ID_TOOL_BLANK, ID_TOOL_CUSTOM,
        ID_TOOL_AUTO, ID_TOOL_BOX, ID_TOOL_LINE, 0, ID_APP_ABOUT,
    };
    QList<int> shown;
    for (QAction *action : frame.ToolBar()->actions()) {
        // Separators are mapped to 0 to match the expected list; a button is turned back into its
        // command id.
        shown << (action->isSeparator() ? 0 : CommandIdOf(action));
        if (!action->isSeparator()) {
            // Each button has its image at both densities.
            const QList<QSize> sizes = action->icon().availableSizes();
            QVERIFY2(sizes.contains(QSize(16, 15)) && sizes.contains(QSize(32, 30)), qPrintable(action->text()));
        }
    }
    QCOMPARE(shown, expected);
    // This size is in logical pixels: the 16 x 15 image fits it at single density and the 32 x 30
    // one at double.
    QCOMPARE(frame.ToolBar()->iconSize(), QSize(16, 15));
    QCOMPARE(frame.toolBarArea(frame.ToolBar()), Qt::TopToolBarArea);
    QCOMPARE(frame.ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
    QVERIFY(frame.ToolBar()->isMovable() && frame.ToolBar()->isFloatable());
    QVERIFY(!frame.windowIcon().isNull());
}

// The images compiled into the program are the PNG drawings beside their
// SVGs, pixel for pixel, at both densities.
void tst_Shell::imagesMatchTheirDrawings()
{
    // The build must define the folder as a string literal, because the macro is pasted into
    // QStringLiteral.
    const QDir icons(QStringLiteral(ORVENDAL_ICON_DIR));
    const QStringList drawings = icons.entryList({QStringLiteral("*@2x.png")});
    // An empty listing, as from a wrong folder, must fail here; otherwise the loop would pass
    // without comparing anything.
    QVERIFY(!drawings.isEmpty());
    for (const QString &doubled : drawings) {
        const QString name = doubled.chopped(7);
        const QIcon icon = name == QLatin1String("orvendal") ? AppIcon() : ToolBarIcon(name);
        for (const qreal ratio : {1.0, 2.0}) {
            const QString file = ratio == 1.0 ? name + QStringLiteral(".png") : doubled;
            // Both sides are converted to one pixel format, since images in different formats
            // would not compare equal even with the same colours.
            const QImage drawn = QImage(icons.filePath(file)).convertToFormat(QImage::Format_ARGB32);
            // The icon is asked for a logical size plus a ratio: a drawing of 32 x 30 at ratio 2
            // is requested as 16 x 15, which should give back all 32 x 30 pixels without scaling.
            const QImage shown = icon.pixmap(drawn.size() / ratio, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(shown == drawn, qPrintable(file + QStringLiteral(": run icons/render-images.py")));
        }
    }
}

void tst_Shell::promptAndTooltip_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("tooltip");
    // The prompt and the tooltip are separate expectations: this button has a prompt for the pane
    // but must show no tip.
    QTest::newRow("star, own command: no tooltip") << ID_TOOL_STAR << "Select Star Tool" << "";
    QTest::newRow("new") << ID_FILE_NEW << "Create a new document" << "New";
    QTest::newRow("redo") << ID_EDIT_REDO << "Redo the last action undone" << "Redo";
    QTest::newRow("insert text") << ID_INSERT_TEXT << "Insert a Text String" << "";
    QTest::newRow("about") << ID_APP_ABOUT << "Display program information, version number and copyright"
                           << "About";
}

void tst_Shell::promptAndTooltip()
{
    QFETCH(int, id);
    QFETCH(QString, prompt);
    QFETCH(QString, tooltip);
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The idle text is checked first, so the later change can only come from the enter event.
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));

    QToolButton *button = ButtonFor(frame, id);
    QVERIFY(button);
    QEnterEvent enter(QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)), button->mapToGlobal(QPointF(4, 4)));
    // Sent straight to the button, so the frame has to notice events that go to its toolbar's
    // children.
    QApplication::sendEvent(button, &enter);
    QCOMPARE(frame.MessagePane()->text(), prompt);

    QToolTip::hideText();
    // Asks for the tip directly, without waiting for the delay that a resting pointer would need.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &help);
    // A missing tip is read as an empty string and so matches the rows whose tooltip column is
    // empty.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
    QToolTip::hideText();

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    // Leaving the button must bring the idle text back, not just clear the prompt.
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));
}

void tst_Shell::menuHoverShowsPrompt()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    // Waits for activation and not mere exposure, since the menu is about to be worked through the
    // bar.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QAction *helpTitle = nullptr;
    for (QAction *title : frame.menuBar()->actions())
        if (title->text() == QLatin1String("&Help"))
            helpTitle = title;
    // If the title's text changes, the test stops here and does not follow a null pointer on the
    // next line.
    QVERIFY(helpTitle);
    QMenu *help = helpTitle->menu();

    // Opened from the menu bar, as a user does: a highlighted item is then
    // reported by the menu and by the bar that opened it.
    frame.menuBar()->setActiveAction(helpTitle);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(frame.MessagePane()->text(), QString());
    // Highlights the item as moving to it would, without running its command.
    help->setActiveAction(frame.ActionFor(ID_HELP_ONLINE));
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Read Help Web Page"));
    // A second item shows that the prompt follows the highlight and is not set just once.
    help->setActiveAction(frame.ActionFor(ID_HELP));
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Quick help!"));

    // A menu title highlighted leaves the pane empty.
    emit frame.menuBar()->hovered(helpTitle);
    QCOMPARE(frame.MessagePane()->text(), QString());
    help->close();
    frame.menuBar()->setActiveAction(nullptr);
    // The menu is closed and the bar's highlight removed first; the idle text may come back only
    // after their events are handled.
    QTRY_COMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));
}

void tst_Shell::toolPaneText_data()
{
    // The tool travels as an int because the rows mix character literals, a named constant and a
    // byte value.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("text");
    QTest::newRow("star") << int('*') << "Tool=*";
    QTest::newRow("auto, no prefix") << int(AUTO_TOOL) << "Auto";
    // The blank tool shows its own space after the equals sign, so the expected text ends in a
    // space.
    QTest::newRow("blank") << int(' ') << "Tool= ";
    // A byte above 127 must appear as the Latin-1 character with that code: 0xE9 is an e with an
    // acute accent.
    QTest::newRow("latin-1 byte") << 0xE9 << QString::fromUtf8("Tool=\u00e9");
}

void tst_Shell::toolPaneText()
{
    QFETCH(int, tool);
    QFETCH(QString, text);
    // As an unsigned char, 0xE9 stays 233; a signed char would turn it negative.
    QCOMPARE(ToolPaneText(static_cast<unsigned char>(tool)), text);
}

void tst_Shell::toolPaneFollowsView()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QLabel *pane = Pane(frame, ID_INDICATOR_TOOL);
    QVERIFY(pane);
    // Before any view is set, the pane already names the star tool.
    QCOMPARE(pane->text(), QStringLiteral("Tool=*"));
    QVERIFY(pane->width() >= pane->fontMetrics().horizontalAdvance(QStringLiteral("Tool=*")));
    // Kept to show at the end that the pane does not change width as its text changes, which would
    // shift its neighbours.
    const int width = pane->width();

    // The frame is the view's parent and deletes it, so the test does not.
    auto *view = new COrvendalView(&frame);
    frame.SetActiveView(view);
    view->m_tool = AUTO_TOOL;
    // The tool is set directly on the view, so the pane learns of it only when the updates run.
    frame.UpdateAll();
    QCOMPARE(pane->text(), QStringLiteral("Auto"));
    view->m_tool = 'W';
    frame.UpdateAll();
    QCOMPARE(pane->text(), QStringLiteral("Tool=W"));
    QCOMPARE(pane->width(), width);

    // Offscreen there is no keyboard to ask: the lock panes stay blank.
    for (int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        QCOMPARE(Pane(frame, id)->text(), QString());
}

void tst_Shell::viewBarsToggle()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    struct Bar { int id; QWidget *widget; };
    // Each bar goes through a full cycle, shown, hidden and shown again, so the same command has
    // to work in both directions.
    for (const Bar &bar : {Bar{ID_VIEW_TOOLBAR, frame.ToolBar()}, Bar{ID_VIEW_STATUS_BAR, frame.statusBar()}}) {
        QAction *action = frame.ActionFor(bar.id);
        // The check mark is set by the update handlers, so they run before each look at the
        // action.
        frame.UpdateAll();
        QVERIFY(action->isChecked());
        QVERIFY(frame.RouteCommand(bar.id));
        frame.UpdateAll();
        // Checks that the bar itself was hidden. The opposite check below, isVisible, also needs
        // the frame on screen, which is why it was shown at the start.
        QVERIFY(bar.widget->isHidden());
        QVERIFY(!action->isChecked());
        QVERIFY(frame.RouteCommand(bar.id));
        frame.UpdateAll();
        QVERIFY(bar.widget->isVisible());
        QVERIFY(action->isChecked());
    }
}

void tst_Shell::quickHelp()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // A true result means that the frame handled the command itself.
    QVERIFY(frame.RouteCommand(ID_HELP));
    // The count comes first because a failed comparison leaves the function, so the indexing below
    // never meets an empty list.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text,
             QStringLiteral("Use Left+Drag to draw. Shift+Left+Drag selects. To Paste, Shift+LeftClick to select a "
                            "point and then paste. RightClick to change. You can't draw over + signs (use "
                            "RightClick to remove)."));
    QCOMPARE(m_messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(m_messages[0].icon, MsgIcon::None);
}

void tst_Shell::helpAddress_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");  // a null string: nothing stored
    QTest::addColumn<QString>("opened");  // empty: nothing opened

    // A null string, unlike an empty one, makes helpAddress write nothing, so the built-in address
    // is expected.
    QTest::newRow("help default") << ID_HELP_ONLINE << QString() << "https://orvendal.org/free/orvendalhelp.htm";
    QTest::newRow("home default") << ID_HELP_HOMEPAGE << QString() << "https://orvendal.org/free/orvendal.htm";
    QTest::newRow("help configured") << ID_HELP_ONLINE << "http://mirror.example/help.htm"
                                     << "http://mirror.example/help.htm";
    // QUrl puts the scheme in lower case, so the opened text differs from the stored one.
    QTest::newRow("home upper-case scheme") << ID_HELP_HOMEPAGE << "HTTPS://example.org/a" << "https://example.org/a";
    QTest::newRow("file") << ID_HELP_ONLINE << "file:///etc/passwd" << "";
    QTest::newRow("script") << ID_HELP_HOMEPAGE << "javascript:alert(1)" << "";
    QTest::newRow("plain path") << ID_HELP_ONLINE << "/usr/bin/xterm" << "";
    // A web scheme alone is not enough; without a host nothing may be opened.
    QTest::newRow("no host") << ID_HELP_HOMEPAGE << "http://" << "";
    // An empty string is stored and must open nothing, instead of falling back to the default
    // address.
    QTest::newRow("empty") << ID_HELP_ONLINE << "" << "";
}

void tst_Shell::helpAddress()
{
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    if (!stored.isNull()) {
        // Written before the frame is created, so the frame can find the value whenever it reads
        // its settings.
        CSettingsStore::WriteProfileString(QStringLiteral("default"),
                                           id == ID_HELP_ONLINE ? QStringLiteral("helpurl") : QStringLiteral("homeurl"),
                                           stored);
    }
    QList<QUrl> urls;
    // The replacement records the address instead of starting a browser.
    const UrlOpener previous = SetUrlOpener([&urls](const QUrl &url) { urls << url; });
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QVERIFY(frame.RouteCommand(id));
    // Restored before the comparisons, as a failing one returns from the function at once.
    SetUrlOpener(previous);

    QCOMPARE(urls.isEmpty() ? QString() : urls.first().toString(), opened);
    // The line above looks at the first address only, so a command that opened two is caught here.
    QVERIFY(urls.size() <= 1);
    // A refused address is dropped without a message as well.
    QVERIFY(m_messages.isEmpty());
}

void tst_Shell::aboutBox()
{
    QString caption, text;
    bool plain = false, okDefault = false;
    // The callback stands in for the dialog's modal loop. It copies what it sees into locals, so
    // that the comparisons can wait until the old presenter is back.
    const ModalPresenter previous = SetModalPresenter([&](CDialog &dialog) {
        PrepareDialog(dialog);
        caption = dialog.windowTitle();
        // Children are found by object name. A missing label leaves the text empty and the plain
        // flag false, so the checks at the end fail.
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("IDC_STATIC"));
        text = label ? label->text() : QString();
        // Plain text format keeps the label from reading its text as markup.
        plain = label && label->textFormat() == Qt::PlainText;
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("IDOK"));
        okDefault = ok && ok->isDefault() && ok->text() == QLatin1String("OK");
        auto *icon = dialog.findChild<QLabel *>(QStringLiteral("IDR_MAINFRAME"));
        // Without a picture the dialog is cancelled, which makes the comparison of the result
        // fail.
        if (!icon || icon->pixmap().isNull())
            return int(CDialog::IDCANCEL);
        // The result comes from really pressing the button, so its connection to the dialog is
        // tested too.
        ok->click();
        return dialog.result();
    });
    CAboutDlg dialog;
    const int result = dialog.DoModal();
    SetModalPresenter(previous);

    QCOMPARE(result, int(CDialog::IDOK));
    QCOMPARE(caption, QStringLiteral("About orvendal"));
    // The version macro must be a string literal, as it is joined to the text before it at compile
    // time.
    QCOMPARE(text, QStringLiteral("ORVENDAL Version " ORVENDAL_VERSION_TEXT));
    QVERIFY(plain);
    QVERIFY(okDefault);
}

// Help > Keys and Mouse shows a line for every key of the accelerator table,
// with the key text its menu item shows, and one for every other input.
void tst_Shell::keysPageListsEveryInput()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // One pair per line of the page: the keys in the first column, what they do in the second.
    QList<QPair<QString, QString>> lines;
    const ModalPresenter previous = SetModalPresenter([&](CDialog &dialog) {
        PrepareDialog(dialog);
        // Null for any other dialog. The loop then does not run, and the lookups below fail on an
        // empty list.
        auto *keys = qobject_cast<CKeysDlg *>(&dialog);
        for (int i = 0; keys && i < keys->List()->topLevelItemCount(); ++i)
            lines.append({keys->List()->topLevelItem(i)->text(0), keys->List()->topLevelItem(i)->text(1)});
        return int(CDialog::IDOK);
    });
    QVERIFY(frame.RouteCommand(ID_HELP_KEYS));
    SetModalPresenter(previous);
    QVERIFY(m_messages.isEmpty());

    // A line may name several keys parted by a comma and a space, so whole parts are compared:
    // "Ctrl+Z" does not match a line holding only "Ctrl+Shift+Z". An unknown key gives a null
    // string.
    const auto lineFor = [&lines](const QString &key) {
        for (const auto &line : lines)
            if (line.first.split(QStringLiteral(", ")).contains(key))
                return line.second;
        return QString();
    };
    for (const AcceleratorEntry &entry : AcceleratorTable()) {
        const QString key = QKeySequence(entry.keys).toString(QKeySequence::PortableText);
        // The end of the line is compared because a menu path may stand before the prompt.
        QVERIFY2(lineFor(key).endsWith(CommandPrompt(entry.id)), qPrintable(key));
    }
    // The menu's key text leads to the line that names that menu item.
    frame.UpdateAll();
    for (QAction *title : frame.menuBar()->actions()) {
        for (QAction *item : title->menu()->actions()) {
            const QString shown = item->text().section(QLatin1Char('\t'), 1);
            if (shown.isEmpty())
                continue;
            // Builds the path as the page writes it: "&File" with "&Open...\tCtrl+O" becomes "File
            // > Open". The text calls return copies, so the actions keep their ampersands and
            // dots.
            const QString path = title->text().remove(QLatin1Char('&')) + QStringLiteral(" > ")
                + item->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
            QVERIFY2(lineFor(shown).startsWith(path), qPrintable(shown + QStringLiteral(": ") + lineFor(shown)));
        }
    }
    // One line compared in full, to fix the form that the two loops check only from its ends:
    // path, colon, prompt.
    QCOMPARE(lineFor(QStringLiteral("Ctrl+Z")), QStringLiteral("Edit > Undo: Undo the last action"));
    for (const InputEntry &input : InputTable())
        QVERIFY2(lines.contains({QString::fromLatin1(input.input), QString::fromLatin1(input.does)}), input.input);
    // The loops above look for missing lines; comparing the count with the row source also catches
    // extra ones.
    QCOMPARE(lines.size(), KeysPageRows().size());
}

QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"
