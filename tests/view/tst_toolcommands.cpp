// The tool commands: choosing a tool, the tool remembered for the next
// run, the options, and the custom tool's character.

#include "common/viewfixture.h"

#include <QTest>

using namespace ids;

// A new fixture's view reads the stored settings when it is built and the commands write them, so
// the tests build a second fixture to see what has been kept for the next run.
class tst_ToolCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolCommands_data();
    void toolCommands();
    void storedTool_data();
    void storedTool();
    void options();
    void customTool_data();
    void customTool();
    void customToolRefusesCharacters_data();
    void customToolRefusesCharacters();
};

void tst_ToolCommands::init()
{
    // QTest calls init before each row as well as each function, so a tool stored by one row
    // cannot become the starting tool of the next.
    CSettingsStore::RemoveAll();
}

void tst_ToolCommands::cleanup()
{
    // The presenters are lambdas that hold references to a test's local variables. They have to go
    // before the next test, also when a failed comparison has returned early.
    SetModalPresenter(nullptr);
    SetMessagePresenter(nullptr);
}

void tst_ToolCommands::toolCommands_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("stored");

    QTest::newRow("star") << ID_TOOL_STAR << int('*') << 42;
    QTest::newRow("plus") << ID_TOOL_PLUS << int('+') << 43;
    QTest::newRow("vertical") << ID_TOOL_VERTICAL << int('|') << 124;
    QTest::newRow("horizontal") << ID_TOOL_HORIZONTAL << int('-') << 45;
    QTest::newRow("blank") << ID_TOOL_BLANK << int(' ') << 32;
    // The tool is stored as a signed char, so the auto tool's 0xFF reads back as -1.
    QTest::newRow("auto") << ID_TOOL_AUTO << int(AUTO_TOOL) << -1;
}

void tst_ToolCommands::toolCommands()
{
    QFETCH(int, id);
    QFETCH(int, tool);
    QFETCH(int, stored);

    const int ids[] = {ID_TOOL_STAR, ID_TOOL_PLUS, ID_TOOL_VERTICAL, ID_TOOL_HORIZONTAL,
                       ID_TOOL_BLANK, ID_TOOL_AUTO, ID_TOOL_CUSTOM};
    {
        CFixture f;
        QCOMPARE(f.view->m_tool, static_cast<unsigned char>('*'));
        // A character that belongs to none of the commands, so the star row too has to change the
        // tool rather than find it already set.
        f.view->m_tool = 'q';
        f.view->updates = 0;
        QVERIFY(f.view->RunCommand(id));
        QCOMPARE(int(f.view->m_tool), tool);
        QCOMPARE(StoredTool(), stored);
        // Exactly one item may carry the check mark. The custom item is in the list although no
        // row chooses it, so it must stay unchecked.
        for (int other : ids)
            QCOMPARE(Checked(*f.view, other), other == id);
        QCOMPARE(f.view->updates, 0);
    }
    // The next view starts with it.
    CFixture again;
    QCOMPARE(int(again.view->m_tool), tool);
    QVERIFY(Checked(*again.view, id));
}

void tst_ToolCommands::storedTool_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("tool");

    // -23 is 0xE9 as a signed byte: 256 - 23 = 233. SaveTool writes the same -23 back.
    QTest::newRow("accented letter, stored negative") << -23 << 0xE9;
    QTest::newRow("only the low byte counts") << 0x100 + '#' << int('#');
    QTest::newRow("zero gives the star") << 0 << int('*');
    QTest::newRow("line feed gives the star") << 0x0A << int('*');
    // The low byte is taken first and tested afterwards: 0x30A becomes 0x0A, which is refused like
    // the plain line feed above.
    QTest::newRow("line feed in the low byte gives the star") << 0x30A << int('*');
    QTest::newRow("Ctrl-Z gives the star") << 0x1A << int('*');
}

void tst_ToolCommands::storedTool()
{
    QFETCH(int, stored);
    QFETCH(int, tool);

    // Has to be written before the fixture is built, because the view takes its tool from the
    // store at that point.
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), stored);
    CFixture f;
    QCOMPARE(int(f.view->m_tool), tool);
    f.view->SaveTool();
    // Saving writes the tool in use, not the value found: a stored 0 gives the star and is saved
    // as 42.
    QCOMPARE(StoredTool(), int(static_cast<signed char>(tool)));
}

void tst_ToolCommands::options()
{
    struct Option
    {
        int id;
        const char *name;
        // A pointer to member lets one loop check three different fields of the view.
        int COrvendalView::*field;
        int initial;
    };
    const Option options[] = {{ID_VIEW_GRID, "grid", &COrvendalView::m_grid, 0},
                              {ID_TOOL_PROTECT, "prot", &COrvendalView::m_protect, 1},
                              {ID_TOOL_AUTOJOIN, "join", &COrvendalView::m_join, 1}};
    for (const Option &o : options) {
        // All three options run within one test function, where init has run only once, so each
        // clears the store itself.
        CSettingsStore::RemoveAll();
        const QString name = QLatin1String(o.name);
        {
            CFixture f;
            QCOMPARE((*f.view).*o.field, o.initial);
            QCOMPARE(Checked(*f.view, o.id), o.initial != 0);
            f.view->updates = 0;
            f.view->RunCommand(o.id);
            // The default of 99 is neither 0 nor 1, so an option that was never written fails here
            // instead of passing by chance.
            QCOMPARE(CSettingsStore::GetProfileInt(QStringLiteral("default"), name, 99), 1 - o.initial);
            // Only the grid dots change what is on the screen.
            QCOMPARE(f.view->updates, o.id == ID_VIEW_GRID ? 1 : 0);
        }
        // Kept for the next view; a stored 7 counts as on, and the toggle
        // after it stores 0.
        CFixture kept;
        QCOMPARE((*kept.view).*o.field, 1 - o.initial);
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), name, 7);
        CFixture seven;
        QVERIFY(Checked(*seven.view, o.id));
        // The toggle goes by on or off, not by arithmetic on the number: 7 becomes 0.
        seven.view->RunCommand(o.id);
        QCOMPARE(CSettingsStore::GetProfileInt(QStringLiteral("default"), name, 99), 0);
        QVERIFY(!Checked(*seven.view, o.id));
    }
}

void tst_ToolCommands::customTool_data()
{
    QTest::addColumn<int>("toolBefore");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("toolAfter");

    QTest::newRow("typed #") << int('|') << "|" << "#" << "IDOK" << int('#');
    // With the auto tool the box opens empty, since that tool has no character to show.
    QTest::newRow("typed star") << int(AUTO_TOOL) << "" << "*" << "IDOK" << int('*');
    QTest::newRow("typed accented letter") << int('*') << "*" << QStringLiteral("\u00e9") << "IDOK" << 0xE9;
    // This character has the same value as AUTO_TOOL, so typing it chooses the auto tool.
    QTest::newRow("typed the 0xFF character") << int('*') << "*" << QStringLiteral("\u00ff") << "IDOK"
                                              << int(AUTO_TOOL);
    QTest::newRow("auto button, whatever the box") << int('*') << "*" << "x" << "IDC_AUTO" << int(AUTO_TOOL);
    QTest::newRow("empty box keeps the tool") << int('+') << "+" << "" << "IDOK" << int('+');
    QTest::newRow("cancel keeps the tool") << int('+') << "+" << "x" << "IDCANCEL" << int('+');
}

void tst_ToolCommands::customTool()
{
    QFETCH(int, toolBefore);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(int, toolAfter);

    QStringList messages;
    SetMessagePresenter([&](const MsgRequest &m) {
        messages << m.text;
        return MsgAnswer::Ok;
    });
    QString caption;
    // Plays the user: checks how the box opens, types into it and clicks the row's button.
    SetModalPresenter([&](CDialog &dlg) {
        PrepareDialog(dlg);
        caption = dlg.windowTitle();
        auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("IDC_TOOL"));
        if (!edit)
            return int(CDialog::IDCANCEL);
        // The current character must be shown, fully selected so that typing replaces it, and the
        // box limited to one character. Otherwise the dialog ends as cancelled, and a row that
        // expects a new tool fails on m_tool.
        if (edit->text() != shown || edit->selectedText() != shown || edit->maxLength() != 1)
            return int(CDialog::IDCANCEL);
        edit->setText(typed);
        dlg.findChild<QPushButton *>(button)->click();
        return dlg.result() == CDialog::IDOK ? int(CDialog::IDOK) : int(CDialog::IDCANCEL);
    });

    CFixture f;
    f.view->m_tool = static_cast<unsigned char>(toolBefore);
    // Whatever happens, the tool is written: a stale value shows it was.
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), 1000);
    f.view->RunCommand(ID_TOOL_CUSTOM);

    QCOMPARE(caption, QStringLiteral("Select New Tool"));
    QCOMPARE(int(f.view->m_tool), toolAfter);
    QCOMPARE(StoredTool(), int(static_cast<signed char>(toolAfter)));
    QVERIFY(messages.isEmpty());
    // The custom item has no check mark even when its character is in use, but typing '*' checks
    // the star's own item.
    QVERIFY(!Checked(*f.view, ID_TOOL_CUSTOM));
    QCOMPARE(Checked(*f.view, ID_TOOL_STAR), toolAfter == '*');
}

void tst_ToolCommands::customToolRefusesCharacters_data()
{
    QTest::addColumn<QString>("refused");
    // The euro sign has no code in ISO 8859-1, and a cell holds a single byte.
    QTest::newRow("beyond ISO 8859-1") << QStringLiteral("\u20ac");
    // It would end the saved file's text there when the file is read back.
    QTest::newRow("Ctrl-Z") << QStringLiteral("\u001a");
}

void tst_ToolCommands::customToolRefusesCharacters()
{
    QFETCH(QString, refused);

    QStringList messages;
    SetMessagePresenter([&](const MsgRequest &m) {
        messages << m.text;
        return MsgAnswer::Ok;
    });
    bool stayedOpen = false;
    SetModalPresenter([&](CDialog &dlg) {
        PrepareDialog(dlg);
        auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("IDC_TOOL"));
        edit->setText(refused);
        dlg.OnOK();
        // A result still at 0 after OnOK means that the dialog has not finished.
        stayedOpen = dlg.result() == 0;
        // The pound sign is 0xA3 in ISO 8859-1, so the second OK is accepted and the same dialog
        // can end normally.
        edit->setText(QStringLiteral("\u00a3"));
        dlg.OnOK();
        return dlg.result() == CDialog::IDOK ? int(CDialog::IDOK) : int(CDialog::IDCANCEL);
    });

    CFixture f;
    f.view->RunCommand(ID_TOOL_CUSTOM);
    QVERIFY(stayedOpen);
    // Exactly one message: the refused character brings it, and the accepted one adds none.
    QCOMPARE(messages, QStringList{CNewToolDlg::NotACellCharacterText()});
    QCOMPARE(int(f.view->m_tool), 0xA3);
}

// Widgets and dialogs need a QApplication, which this macro creates.
QTEST_MAIN(tst_ToolCommands)
#include "tst_toolcommands.moc"
