// The command table and what the frame builds from it: ids, keys and prompts
// consistent, the menu tree, the keys a menu names, mnemonics, and every key
// issuing its command only while the command is enabled.

#include "shellfixture.h"

#include "orvendalversion.h"
#include "shell/main_frame/commandbuilder.h"
#include "framework/ui/dialog.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/appicon.h"
#include "shell/main_frame/helppages.h"
#include "view/orvendalview.h"
#include "view/strokes/strokerules.h"
#include "view/tools/toolpane.h"
#include "view/tools/toolrows.h"
#include "view/tools/toolsettings.h"

#include <QDir>
#include <QImage>
#include <QHelpEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

// Checks the command, accelerator, menu, toolbar, pane and tool tables for consistency, then
// compares them with the menus and shortcuts a real frame builds from them. The table tests read
// the tables directly; the others need OnCreate on a fresh frame before they look at its actions
// or menu bar. The key tests also show the frame, send real key events and count what arrives
// through CKeyedFrame's handlers. Around each test init and cleanup swap the message presenter, so
// a message box is recorded in m_messages instead of waiting for an answer.
class tst_CommandTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tableIsConsistent();
    void toolRowsRoundTrip();
    void menuTree();
    void menuKeysComeFromTheAccelerators();
    void mnemonicsUniquePerMenu();
    void keysIssueTheirCommand_data();
    void keysIssueTheirCommand();
    void paneKeysDoNothing();

private:
    // Between Start and Stop the installed presenter holds this object's address, so the record
    // has to outlive that span.
    MessageRecord m_messages;
};

void tst_CommandTable::init()
{
    // Qt Test calls init before each data row as well as each test, so a message recorded for one
    // row can't count for the next.
    m_messages.Start();
}

void tst_CommandTable::cleanup()
{
    // Qt Test calls this after a failed test too, so the earlier presenter comes back either way.
    m_messages.Stop();
}

void tst_CommandTable::tableIsConsistent()
{
    QSet<int> ids;
    // The insert runs only if the id is new, and the comma drops its result for true. A first id 5
    // goes in and passes; a second 5 is found and fails under the entry's name.
    for (const CommandEntry &entry : CommandTable())
        QVERIFY2(!ids.contains(entry.id) && (ids.insert(entry.id), true), entry.name);

    QSet<int> keys;
    for (const AcceleratorEntry &key : AcceleratorTable()) {
        // Key and modifiers fold into one int, so Ctrl+Z and Ctrl+Shift+Z differ, while the same
        // combination entered twice fails.
        const int combined = key.keys.toCombined();
        QVERIFY2(!keys.contains(combined), qPrintable(QKeySequence(key.keys).toString()));
        keys.insert(combined);
        QVERIFY(FindCommand(key.id));
    }

    // Menu and toolbar ids go into one list because both need a prompt. An id of 0 names no
    // command and is passed over below.
    QList<int> bound;
    for (const MenuEntry &menu : MenuTable())
        for (const MenuItemEntry &item : menu.items)
            bound << item.id;
    for (const ToolbarEntry &button : ToolbarTable()) {
        bound << button.id;
        // The dereference reads the first character of the image name, so an empty name fails
        // unless the id is 0.
        QVERIFY2(button.id == 0 || *button.image, qPrintable(QString::number(button.id)));
    }
    for (int id : bound) {
        if (id != 0)
            QVERIFY2(!CommandPrompt(id).isEmpty(), qPrintable(QString::number(id)));
    }
    for (const PaneEntry &pane : PaneTable())
        QVERIFY(pane.id == ID_SEPARATOR || *pane.text);
}

// Each tool row: its stored value reads back as the same row, its pane text
// is what the pane shows for it, and its image exists.
void tst_CommandTable::toolRowsRoundTrip()
{
    QSet<int> stored;
    for (const commands::ToolEntry &row : commands::ToolTable()) {
        // Stands before the Custom row is skipped, as that row needs an image too.
        QVERIFY2(!ToolBarIcon(QString::fromLatin1(row.image)).isNull(), row.name);
        if (row.rule == commands::ToolRule::Custom)
            continue;
        // Two rows with one stored value could not both read back as themselves, so a duplicate is
        // reported before the round trip is tried.
        QVERIFY2(!stored.contains(row.stored) && (stored.insert(row.stored), true), row.name);
        const ShapeTool shape = toolsettings::ShapeFromStored(row.stored);
        // A stored value is tried as a shape first, and as a character only if it is none. For a
        // shape '*' goes along as the character, and the checks below still expect the shape's own
        // row, stored value and pane text.
        const unsigned char tool = shape == ShapeTool::None ? toolsettings::ToolFromStored(row.stored) : '*';
        // Compares addresses: Find must return this very entry of the table, not one that looks
        // the same.
        QVERIFY2(toolrows::Find(tool, shape) == &row, row.name);
        QCOMPARE(toolsettings::StoredFromTool(tool, shape), row.stored);
        QCOMPARE(ToolPaneText(tool, shape), QString::fromLatin1(row.pane));
    }
}

void tst_CommandTable::menuTree()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // MenuLines reads texts and visibility as they stand at that moment, so the update has to come
    // first.
    frame.UpdateAll();
    // Two spaces mark each level below a title, "-" is a separator, and the key follows a tab. The
    // zoom entries hold real tab characters where others write the escape; turning those into
    // spaces would break the comparison.
    const QStringList expected = {
        "&File", "  &New\tCtrl+N", "  New &Block...", "  &Open...\tCtrl+O", "  &Save\tCtrl+S", "  Save &As...",
        "  &Export...", "  &Line Ends", "    &LF", "    &CR LF", "  -",
        "  &Print...\tCtrl+P", "  Print Pre&view", "  P&rint Setup...", "  -", "  Recent File", "  -", "  E&xit",
        "&Edit", "  &Undo\tCtrl+Z", "  &Redo\tCtrl+Y", "  -", "  Cu&t\tCtrl+X", "  &Copy\tCtrl+C", "  Copy A&s",
        "    &Markdown Code Block", "    Comment Block (&//)", "    Comment Block (&#)", "    Comment Block ( &* )",
        "    Plain &Text (LF)", "  &Paste\tCtrl+V",
        "  Paste Tra&nsparent\tCtrl+Shift+V", "  &Delete\tDel", "  -", "  Select &All\tCtrl+A",
        "&Insert", "  &Library", "  &Text",
        "&Tools", "  &Star (*)", "  &Plus (+)", "  &Vertical (|)", "  &Horizontal (-)", "  &Blank", "  &Custom",
        "  &Auto Mode", "  B&ox", "  &Line", "  -", "  Draw with &Keys\tCtrl+D", "  -", "  P&rotect +", "  Auto &Join",
        "&View", "  &Grid", "  &Toolbar", "  &Status Bar", "  -", "  Zoom &In	Ctrl++", "  Zoom &Out	Ctrl+-",
        "  &Actual Size	Ctrl+0",
        "&Help", "  &Quick Help", "  &Keys and Mouse", "  Help &Online", "  &Home Page", "  &About ORVENDAL...",
    };
    QCOMPARE(MenuLines(frame.menuBar()), expected);

    // With no recent-file list behind it the slot stays, disabled.
    QAction *recent = frame.ActionFor(ID_FILE_MRU_FILE1);
    QVERIFY(recent && recent->isVisible());
    QVERIFY(!recent->isEnabled());
    // The other three slots exist but are hidden, which is why the expected list has a single
    // Recent File line.
    for (int id : {ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4})
        QVERIFY(frame.ActionFor(id) && !frame.ActionFor(id)->isVisible());
}

// The key a menu item names is the one that issues it: the first of its
// command's keys in the accelerator table, and among the action's shortcuts.
void tst_CommandTable::menuKeysComeFromTheAccelerators()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // Counts the items that name a key, so the test can't pass merely because no menu shows one.
    int named = 0;
    for (const MenuEntry &menu : MenuTable()) {
        for (const MenuItemEntry &item : menu.items) {
            if (item.id == 0)
                continue;
            const QAction *action = frame.ActionFor(item.id);
            QVERIFY(action);
            // Section 1 is what follows the tab: "Ctrl+Z" for "&Undo\tCtrl+Z", and an empty string
            // for a text without a tab.
            const QString shown = action->text().section(QLatin1Char('\t'), 1);
            const QList<QKeyCombination> keys = KeysFor(item.id, KeyShown::InMenu);
            if (keys.isEmpty()) {
                QVERIFY2(shown.isEmpty(), item.label);
                continue;
            }
            const QKeySequence key = QKeySequence::fromString(shown, QKeySequence::PortableText);
            QCOMPARE(key, QKeySequence(keys.first()));
            QVERIFY2(action->shortcuts().contains(key), item.label);
            ++named;
        }
    }
    QVERIFY(named > 0);
}

// The set starts empty for each menu of the table, so one letter may serve in two menus. Labels
// without an ampersand are passed over.
void tst_CommandTable::mnemonicsUniquePerMenu()
{
    for (const MenuEntry &menu : MenuTable()) {
        QSet<QChar> letters;
        for (const MenuItemEntry &item : menu.items) {
            const QString label = QString::fromLatin1(item.label);
            const qsizetype amp = label.indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            // Lower case, because mnemonics ignore it: "Cu&t" and "&Text" would both give t and
            // clash within one menu. A label must not end in its ampersand, as at() needs a valid
            // index.
            const QChar letter = label.at(amp + 1).toLower();
            QVERIFY2(!letters.contains(letter), item.label);
            letters.insert(letter);
        }
    }
}

// The keys are written out by hand instead of being read from the accelerator table, so a changed
// or dropped entry there fails here.
void tst_CommandTable::keysIssueTheirCommand_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("id");
    QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << ID_FILE_NEW;
    QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O) << ID_FILE_OPEN;
    QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << ID_FILE_SAVE;
    QTest::newRow("Ctrl+P") << (Qt::CTRL | Qt::Key_P) << ID_FILE_PRINT;
    QTest::newRow("Ctrl+Z") << (Qt::CTRL | Qt::Key_Z) << ID_EDIT_UNDO;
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
    QTest::newRow("Ctrl+=") << (Qt::CTRL | Qt::Key_Equal) << ID_VIEW_ZOOM_IN;
    // The keypad's plus carries KeypadModifier, which makes it a different combination from the
    // Ctrl++ row.
    QTest::newRow("Ctrl++ on the keypad") << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus) << ID_VIEW_ZOOM_IN;
    QTest::newRow("Ctrl+-") << (Qt::CTRL | Qt::Key_Minus) << ID_VIEW_ZOOM_OUT;
    QTest::newRow("Ctrl+0") << (Qt::CTRL | Qt::Key_0) << ID_VIEW_ZOOM_RESET;
}

void tst_CommandTable::keysIssueTheirCommand()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, id);
    CKeyedFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    // Window shortcuts are matched only in the active window, so a key sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    // The runs map has no entry for ID_HELP, so recorded messages are counted for it. For an id
    // without a handler value() gives 0, which fails the next check.
    const auto issued = [&] { return id == ID_HELP ? int(m_messages.size()) : frame.runs.value(id); };
    QTest::keyClick(&frame, key.key(), key.keyboardModifiers());
    QCOMPARE(issued(), 1);
    // One key must not set off a second command as well. For F1 no counter carries the id, so all
    // of them must stay at 0.
    for (auto it = frame.runs.cbegin(); it != frame.runs.cend(); ++it)
        QCOMPARE(it.value(), it.key() == id ? 1 : 0);

    // A disabled command's key does nothing.
    if (id != ID_HELP) {
        // The update handlers read this flag each time they run. The test calls no UpdateAll in
        // between, so the frame has to pick up the change by itself; the count then stays at 1
        // instead of reaching 2.
        frame.enabled = false;
        QTest::keyClick(&frame, key.key(), key.keyboardModifiers());
        QCOMPARE(frame.runs.value(id), 1);
    }
}

void tst_CommandTable::paneKeysDoNothing()
{
    CKeyedFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // CKeyedFrame counts nothing for these two commands, so the actions themselves are watched,
    // from before the keys are sent.
    QSignalSpy next(frame.ActionFor(ID_NEXT_PANE), &QAction::triggered);
    QSignalSpy prev(frame.ActionFor(ID_PREV_PANE), &QAction::triggered);
    QTest::keyClick(&frame, Qt::Key_F6);
    QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
    QCOMPARE(next.count() + prev.count(), 0);
    QVERIFY(!frame.ActionFor(ID_NEXT_PANE)->isEnabled());
    // Looping over the map gives its values, the counts: F6 must not reach some other command
    // either.
    for (int runs : frame.runs)
        QCOMPARE(runs, 0);
    QVERIFY(m_messages.isEmpty());
}

// The macro creates the QApplication that the frame's widgets need. The include after it brings in
// the moc code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(tst_CommandTable)
#include "tst_commandtable.moc"
