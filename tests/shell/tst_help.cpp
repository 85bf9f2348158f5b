// Help: Quick Help's message, the help addresses opened from the settings,
// the keys page listing every input, and the About box.

#include "shellfixture.h"

#include "orvendalversion.h"
#include "shell/main_frame/commandbuilder.h"
#include "framework/ui/dialog.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/appicon.h"
#include "shell/main_frame/helppages.h"
#include "shell/main_frame/keysdlg.h"
#include "view/orvendalview.h"
#include "view/strokes/strokerules.h"
#include "view/tools/toolpane.h"

#include <QDir>
#include <QImage>
#include <QHelpEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <algorithm>

// Runs the help commands and the About box with their ways out replaced: messages go to
// m_messages, addresses to a list and dialogs to a lambda that inspects them. The Set functions
// hand back the hook that was there before, and the tests put it back after the call. The hooks
// fill local variables while RouteCommand or DoModal runs, and the comparisons follow once it has
// returned. The keys page is also held against the accelerator table, the input table and the menu
// bar, so a new key or input has to appear there.
class tst_Help : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void quickHelp();
    void helpAddress_data();
    void helpAddress();
    void aboutBox();
    void keysPageListsEveryInput();

private:
    MessageRecord m_messages;
};

void tst_Help::init()
{
    // The emptied settings matter to helpAddress: a row that stores nothing must not find the
    // address an earlier row wrote.
    m_messages.Start();
}

void tst_Help::cleanup()
{
    m_messages.Stop();
}

// The frame is not shown; RouteCommand is given the command's id directly, so no key or menu takes
// part.
void tst_Help::quickHelp()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QVERIFY(frame.RouteCommand(ID_HELP));
    // The count comes first because a failed QCOMPARE leaves the test, and indexing an empty list
    // below would be out of bounds.
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text,
             QStringLiteral("Use Left+Drag to draw. Shift+Left+Drag selects. To Paste, Shift+LeftClick to select a "
                            "point and then paste. RightClick to change. You can't draw over + signs (use "
                            "RightClick to remove)."));
    QCOMPARE(m_messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(m_messages[0].icon, MsgIcon::None);
}

void tst_Help::helpAddress_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");  // a null string: nothing stored
    QTest::addColumn<QString>("opened");  // empty: nothing opened

    QTest::newRow("help default") << ID_HELP_ONLINE << QString() << "https://orvendal.org/free/orvendalhelp.htm";
    QTest::newRow("home default") << ID_HELP_HOMEPAGE << QString() << "https://orvendal.org/free/orvendal.htm";
    QTest::newRow("help configured") << ID_HELP_ONLINE << "http://mirror.example/help.htm"
                                     << "http://mirror.example/help.htm";
    // QUrl lower-cases the scheme when it parses an address, so HTTPS comes back as https.
    QTest::newRow("home upper-case scheme") << ID_HELP_HOMEPAGE << "HTTPS://example.org/a" << "https://example.org/a";
    // This row and those after it must open nothing: other schemes, a path without a scheme, http
    // without a host, and an empty text. The command still counts as handled and shows no message.
    QTest::newRow("file") << ID_HELP_ONLINE << "file:///etc/passwd" << "";
    QTest::newRow("script") << ID_HELP_HOMEPAGE << "javascript:alert(1)" << "";
    QTest::newRow("plain path") << ID_HELP_ONLINE << "/usr/bin/xterm" << "";
    QTest::newRow("no host") << ID_HELP_HOMEPAGE << "http://" << "";
    QTest::newRow("empty") << ID_HELP_ONLINE << "" << "";
}

void tst_Help::helpAddress()
{
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    // Tests for null and not for empty, so the last row does write its empty value. That must open
    // nothing, while an unwritten setting opens the default address.
    if (!stored.isNull()) {
        CSettingsStore::WriteProfileString(QStringLiteral("default"),
                                           id == ID_HELP_ONLINE ? QStringLiteral("helpurl") : QStringLiteral("homeurl"),
                                           stored);
    }
    QList<QUrl> urls;
    // Collects the address in place of opening it, so no browser starts.
    const UrlOpener previous = SetUrlOpener([&urls](const QUrl &url) { urls << url; });
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QVERIFY(frame.RouteCommand(id));
    SetUrlOpener(previous);

    // A null QString equals an empty one, so a row that opened nothing matches its "".
    QCOMPARE(urls.isEmpty() ? QString() : urls.first().toString(), opened);
    // Looking at first() alone would hide a second address opened by the same command.
    QVERIFY(urls.size() <= 1);
    QVERIFY(m_messages.isEmpty());
}

void tst_Help::aboutBox()
{
    QString caption, text;
    bool plain = false, okDefault = false;
    // QVERIFY can't be used inside this lambda, because it returns without a value and an int is
    // needed. Findings go into the variables above and are checked after DoModal.
    const ModalPresenter previous = SetModalPresenter([&](CDialog &dialog) {
        PrepareDialog(dialog);
        caption = dialog.windowTitle();
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("IDC_STATIC"));
        // Without the label the text stays empty and plain becomes false, which the checks at the
        // end report.
        text = label ? label->text() : QString();
        plain = label && label->textFormat() == Qt::PlainText;
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("IDOK"));
        okDefault = ok && ok->isDefault() && ok->text() == QLatin1String("OK");
        auto *icon = dialog.findChild<QLabel *>(QStringLiteral("IDR_MAINFRAME"));
        // The icon has no flag of its own: if it is missing or blank, IDCANCEL comes back and the
        // result check fails.
        if (!icon || icon->pixmap().isNull())
            return int(CDialog::IDCANCEL);
        // Clicking the real button, rather than returning IDOK, shows that it ends the dialog with
        // that result.
        ok->click();
        return dialog.result();
    });
    CAboutDlg dialog;
    const int result = dialog.DoModal();
    SetModalPresenter(previous);

    QCOMPARE(result, int(CDialog::IDOK));
    QCOMPARE(caption, QStringLiteral("About orvendal"));
    // The version macro is a string literal joined on at compile time, so a new version needs no
    // change here.
    QCOMPARE(text, QStringLiteral("ORVENDAL Version " ORVENDAL_VERSION_TEXT));
    QVERIFY(plain);
    QVERIFY(okDefault);
}

// Help > Keys and Mouse shows a line for every key of the accelerator table,
// with the key text its menu item shows, and one for every other input.
void tst_Help::keysPageListsEveryInput()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QList<QPair<QString, QString>> lines;
    const ModalPresenter previous = SetModalPresenter([&](CDialog &dialog) {
        PrepareDialog(dialog);
        // For a dialog of another type this is null and the loop is not entered, so lines stays
        // empty and the lookups below fail.
        auto *keys = qobject_cast<CKeysDlg *>(&dialog);
        for (int i = 0; keys && i < keys->List()->topLevelItemCount(); ++i)
            lines.append({keys->List()->topLevelItem(i)->text(0), keys->List()->topLevelItem(i)->text(1)});
        return int(CDialog::IDOK);
    });
    QVERIFY(frame.RouteCommand(ID_HELP_KEYS));
    SetModalPresenter(previous);
    QVERIFY(m_messages.isEmpty());

    // One line may list several keys. Splitting at the comma and comparing whole names finds each
    // of them, yet keeps Del from matching inside Shift+Del. A key that is not listed gives an
    // empty string.
    const auto lineFor = [&lines](const QString &key) {
        for (const auto &line : lines)
            if (line.first.split(QStringLiteral(", ")).contains(key))
                return line.second;
        return QString();
    };
    for (const AcceleratorEntry &entry : AcceleratorTable()) {
        const QString key = QKeySequence(entry.keys).toString(QKeySequence::PortableText);
        // Only the end is compared, since a menu path may stand before the prompt, as in "Edit >
        // Undo: Undo the last action".
        QVERIFY2(lineFor(key).endsWith(CommandPrompt(entry.id)), qPrintable(key));
    }
    // The menu's key text leads to the line that names that menu item.
    frame.UpdateAll();
    for (QAction *title : frame.menuBar()->actions()) {
        for (QAction *item : title->menu()->actions()) {
            const QString shown = item->text().section(QLatin1Char('\t'), 1);
            if (shown.isEmpty())
                continue;
            // Title "&File" and item "&Open...\tCtrl+O" give "File > Open": key, ampersands and
            // dots are cut. Items inside submenus are not visited.
            const QString path = title->text().remove(QLatin1Char('&')) + QStringLiteral(" > ")
                + item->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
            QVERIFY2(lineFor(shown).startsWith(path), qPrintable(shown + QStringLiteral(": ") + lineFor(shown)));
        }
    }
    // Spelled out in full, because the checks above take their expected text from the program's
    // own tables and menus.
    QCOMPARE(lineFor(QStringLiteral("Ctrl+Z")), QStringLiteral("Edit > Undo: Undo the last action"));
    for (const InputEntry &input : InputTable())
        QVERIFY2(lines.contains({QString::fromLatin1(input.input), QString::fromLatin1(input.does)}), input.input);
    // The view's own keys, which no accelerator names, are on the page too.
    for (const char *input : {"Arrows", "Shift+arrows", "Enter with a rectangle selected", "Space", "Esc during a drag"})
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [input](const auto &line) { return line.first == input; }),
                 input);
    // The checks above only look for lines that must be there; the count catches one lost or
    // doubled between KeysPageRows and the list.
    QCOMPARE(lines.size(), KeysPageRows().size());
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
