// Start-up: the command-line parser as a table, and the start-up actions run
// in-process with the message seam answering (a missing file, Unregister,
// "dde", a plain first start).

#include "orvendalversion.h"
#include "shell/app/commandline.h"
#include "shell/app/orvendalapp.h"
#include "framework/document.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/singledoctemplate.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks start-up inside the test process. One group of tests feeds argument lists to
// ParseCommandLine and compares the filled CCommandLineInfo; the other hands arguments to a
// COrvendalApp, calls InitInstance or Run, and looks at the window, the document, the recorded
// messages and the settings store. A MessageRecorder has to be in place before the app starts,
// because it answers the messages that start-up raises. The tests share the settings store, which
// init() empties, and the process's current directory, which stays where the last test set it.
Q_DECLARE_METATYPE(CCommandLineInfo::ShellCommand)

namespace {

// Keeps the message texts in the order they were shown. The presenter's lambda holds this object's
// address, so a recorder must outlive the app that may call it; declared before the app, it is
// destroyed after it.
struct MessageRecorder
{
    MessageRecorder()
    {
        SetMessagePresenter([this](const MsgRequest &r) {
            texts << r.text;
            // A message with only an OK button gets Ok; whatever else is asked gets Cancel, so no
            // test agrees to a question by accident.
            return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
        });
    }
    // Takes the lambda out again, since it would otherwise be called with the address of a
    // destroyed recorder.
    ~MessageRecorder() { SetMessagePresenter(nullptr); }
    QStringList texts;
};

// A small drawing, box.txt, in `dir`.
bool WriteBox(const QTemporaryDir &dir)
{
    // Opened without text mode, so the bytes go out as given: four characters, CR and LF make the
    // 6 that the write must report. The file is closed on return, when f goes out of scope.
    QFile f(dir.filePath("box.txt"));
    return f.open(QIODevice::WriteOnly) && f.write("+--+\r\n") == 6;
}

bool anyFrameVisible()
{
    // Goes through the top-level widgets instead of asking the app for its window, so a frame the
    // app no longer points to would be found too.
    const auto widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](QWidget *w) { return qobject_cast<CFrameWnd *>(w) && w->isVisible(); });
}

} // namespace

class tst_App : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and before each row of a table, so no row sees
    // settings written by an earlier one.
    void init() { CSettingsStore::RemoveAll(); }

    void parse_data();
    void parse();
    void infoSwitches();

    void missingFileEndsWithTwoMessages();
    void unregisterRemovesStore_data();
    void unregisterRemovesStore();
    void ddeMakesNoDocument();
    void firstStartMakesUntitledDocument();
    void fileOnCommandLineOpens();
    void blocksFromCommandLine_data();
    void blocksFromCommandLine();
    void runListsItsFileOnceShown();
};

void tst_App::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CCommandLineInfo::ShellCommand>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("printer"); // printer, driver, port
    QTest::addColumn<bool>("embedded");

    using C = CCommandLineInfo;
    // parse() builds a list of three strings from the info, so "no printer" has to be three empty
    // strings; an empty list would not compare equal.
    const QStringList none{"", "", ""};
    QTest::newRow("nothing") << QStringList{} << C::FileNew << "" << none << false;
    QTest::newRow("a file") << QStringList{"box.txt"} << C::FileOpen << "box.txt" << none << false;
    // The existence check answers false for this path, yet it must not be dropped as an unknown
    // switch.
    QTest::newRow("absolute path is a file")
        << QStringList{"/home/me/box.txt"} << C::FileOpen << "/home/me/box.txt" << none << false;
    // Here the existence check decides: /srv is reported to exist and becomes the file, while /P
    // further down is not and is skipped like an unknown switch.
    QTest::newRow("existing /name is a file") << QStringList{"/srv"} << C::FileOpen << "/srv" << none << false;
    QTest::newRow("two files: first wins") << QStringList{"a.txt", "b.txt"} << C::FileOpen << "a.txt" << none << false;
    QTest::newRow("quoted name") << QStringList{"\"my box.txt\""} << C::FileOpen << "my box.txt" << none << false;
    QTest::newRow("/p prints") << QStringList{"/p", "box.txt"} << C::FilePrint << "box.txt" << none << false;
    QTest::newRow("-p prints") << QStringList{"-p", "box.txt"} << C::FilePrint << "box.txt" << none << false;
    QTest::newRow("/P is no switch") << QStringList{"/P", "box.txt"} << C::FileOpen << "box.txt" << none << false;
    // Only three values follow the file name into the printer fields; "extra" is dropped.
    QTest::newRow("pt with printer, driver, port")
        << QStringList{"/pt", "box.txt", "PDF", "drv", "port", "extra"} << C::FilePrintTo << "box.txt"
        << QStringList{"PDF", "drv", "port"} << false;
    // PDF becomes neither a printer name nor a second file.
    QTest::newRow("parameters after p are ignored")
        << QStringList{"-p", "box.txt", "PDF"} << C::FilePrint << "box.txt" << none << false;
    // This switch matches in any case, unlike p and dde, whose capital forms are ignored in the
    // rows around it.
    QTest::newRow("Unregister any case") << QStringList{"/UNREGISTER"} << C::AppUnregister << "" << none << false;
    // The action and the embedded flag are set independently, so one switch does not cancel the
    // other.
    QTest::newRow("Unregserver with Embedding")
        << QStringList{"-unregserver", "/Embedding"} << C::AppUnregister << "" << none << true;
    QTest::newRow("dde") << QStringList{"/dde"} << C::FileDDE << "" << none << false;
    QTest::newRow("DDE is no switch") << QStringList{"/DDE"} << C::FileNew << "" << none << false;
    // /Print is not read as the switch p with something after it, and a lone dash is skipped as
    // well; the name behind them still opens.
    QTest::newRow("unknown switches ignored")
        << QStringList{"-x", "/Print", "-", "box.txt"} << C::FileOpen << "box.txt" << none << false;
}

void tst_App::parse()
{
    QFETCH(QStringList, args);
    QFETCH(CCommandLineInfo::ShellCommand, action);
    QFETCH(QString, file);
    QFETCH(QStringList, printer);
    QFETCH(bool, embedded);
    // Only /srv exists, as far as the parser is told.
    CCommandLineInfo info;
    ParseCommandLine(args, info, [](const QString &p) { return p == QLatin1String("/srv"); });
    QCOMPARE(info.m_nShellCommand, action);
    QCOMPARE(info.m_strFileName, file);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{info.m_strPrinterName, info.m_strDriverName, info.m_strPortName}), printer);
    QCOMPARE(info.m_bRunEmbedded, embedded);
    QVERIFY(!info.m_bShowHelp && !info.m_bShowVersion);
}

void tst_App::infoSwitches()
{
    CCommandLineInfo help;
    // Help is noticed even behind a file name.
    ParseCommandLine({"box.txt", "--help"}, help);
    QVERIFY(help.m_bShowHelp);
    CCommandLineInfo shortHelp;
    ParseCommandLine({"-h"}, shortHelp);
    QVERIFY(shortHelp.m_bShowHelp);
    CCommandLineInfo version;
    ParseCommandLine({"--version"}, version);
    QVERIFY(version.m_bShowVersion && !version.m_bShowHelp);
    // The build's version, in the program's form: major.minor and a release letter.
    QVERIFY(QRegularExpression(QStringLiteral("^orvendal [0-9]+\\.[0-9]+[a-z]\n$")).match(VersionText()).hasMatch());
    // The pattern above fixes the form, this line the value. The literals are joined by the
    // compiler, so ORVENDAL_VERSION_TEXT has to be a string literal.
    QCOMPARE(VersionText(), QStringLiteral("orvendal " ORVENDAL_VERSION_TEXT "\n"));
    for (const char *line : {"FILE", "-p FILE", "-pt FILE PRINTER DRIVER PORT", "-Unregister", "--help", "--version"})
        QVERIFY2(UsageText().contains(QLatin1String(line)), line);
}

void tst_App::missingFileEndsWithTwoMessages()
{
    QTemporaryDir dir;
    // The argument is a bare name and resolves against the current directory; the second message
    // is expected to carry the absolute path.
    QVERIFY(QDir::setCurrent(dir.path()));
    MessageRecorder messages;
    COrvendalApp app;
    app.SetCommandLine({"missing.txt"});
    // Run has to come back by itself: no timer is set here that would end an event loop.
    QVERIFY(app.Run() != 0);
    QCOMPARE(messages.texts, (QStringList{"Read error", dir.filePath("missing.txt")}));
    QVERIFY(!app.GetMainWnd());
    QVERIFY(!anyFrameVisible());
}

void tst_App::unregisterRemovesStore_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("message");
    QTest::newRow("Unregister") << QStringList{"/Unregister"} << true;
    QTest::newRow("with Embedding: silent") << QStringList{"-Unregserver", "-Embedding"} << false;
}

void tst_App::unregisterRemovesStore()
{
    QFETCH(QStringList, args);
    QFETCH(bool, message);
    // Puts something in the store, so that its file exists and its absence after the run is the
    // app's doing.
    CSettingsStore::WriteProfileInt("default", "x", 100);
    CSettingsStore::WriteProfileString("Recent File List", "File1", "/tmp/box.txt");
    QVERIFY(QFile::exists(CSettingsStore::FilePath()));
    MessageRecorder messages;
    {
        // The inner block destroys the app before the file is looked for, so settings written by
        // its destructor would be noticed.
        COrvendalApp app;
        app.SetCommandLine(args);
        QCOMPARE(app.Run(), 0);
        QVERIFY(!app.GetMainWnd());
    }
    const QStringList expected{"System registry entries have been removed and the INI file (if any) was deleted."};
    QCOMPARE(messages.texts, message ? expected : QStringList{});
    // Gone, and not written again at exit: the next start sees every default.
    QVERIFY(!QFile::exists(CSettingsStore::FilePath()));
    // The folder that held the file has to go as well.
    QVERIFY(!QFileInfo::exists(QFileInfo(CSettingsStore::FilePath()).path()));
}

void tst_App::ddeMakesNoDocument()
{
    MessageRecorder messages;
    COrvendalApp app;
    app.SetCommandLine({"/dde"});
    // InitInstance returns false although nothing failed: there is no document and no message.
    QVERIFY(!app.InitInstance());
    QVERIFY(!app.GetDocTemplate()->Document());
    QVERIFY(messages.texts.isEmpty());
}

void tst_App::firstStartMakesUntitledDocument()
{
    MessageRecorder messages;
    COrvendalApp app;
    app.SetCommandLine({});
    QVERIFY(app.InitInstance());
    QVERIFY(app.GetMainWnd()->isVisible());
    QCOMPARE(app.GetMainWnd()->windowTitle(), QStringLiteral("Untitled - orvendal"));
    QVERIFY(!app.GetDocTemplate()->Document()->IsModified());
    // The fallback 0 differs from 80 and 24, so these two checks pass only if start-up itself
    // stored the position.
    QCOMPARE(CSettingsStore::GetProfileInt("default", "x", 0), 80);
    QCOMPARE(CSettingsStore::GetProfileInt("default", "y", 0), 24);
    QVERIFY(messages.texts.isEmpty());
}

void tst_App::fileOnCommandLineOpens()
{
    QTemporaryDir dir;
    QVERIFY(WriteBox(dir));
    QVERIFY(QDir::setCurrent(dir.path()));
    MessageRecorder messages;
    {
        COrvendalApp app;
        app.LoadStdProfileSettings(4);
        // The second name is ignored, as in the parser's table; only box.txt may reach the title
        // and the recent-file list.
        app.SetCommandLine({"box.txt", "other.txt"});
        QVERIFY(app.InitInstance());
        QCOMPARE(app.GetDocTemplate()->Document()->GetPathName(), dir.filePath("box.txt"));
        QCOMPARE(app.GetMainWnd()->windowTitle(), QStringLiteral("box.txt - orvendal"));
        // Run is not used here, so the exit step is called by hand; the recent-file list is read
        // only after it.
        app.ExitInstance();
    }
    QCOMPARE(CSettingsStore::GetProfileString("Recent File List", "File1"), dir.filePath("box.txt"));
    QVERIFY(messages.texts.isEmpty());
}

// FILE:LINE opens a block, --new-block FILE:LINE starts one; a line in no
// block ends the run with its one message.
void tst_App::blocksFromCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("a block") << QStringList{"README.md:3"} << true << "README.md:3 - orvendal" << QStringList{};
    QTest::newRow("a new block") << QStringList{"--new-block", "README.md:1"} << true << "README.md:2 - orvendal"
                                 << QStringList{};
    QTest::newRow("no block there") << QStringList{"README.md:1"} << false << ""
                                    << QStringList{"README.md:1 is not inside a code block or a comment block"};
    QTest::newRow("no new block inside one")
        << QStringList{"--new-block", "README.md:3"} << false << ""
        << QStringList{"README.md:3 is inside a code block or past the end of the file: a new block cannot go after it"};
}

void tst_App::blocksFromCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, started);
    QFETCH(QString, title);
    QFETCH(QStringList, messages);

    QTemporaryDir dir;
    QFile readme(dir.filePath("README.md"));
    QVERIFY(readme.open(QIODevice::WriteOnly) && readme.write("# T\n```\n+-+\n```\n") == 16);
    // Closing writes out what QFile still buffers; the app opens the file by name and must find
    // all of it.
    readme.close();
    QVERIFY(QDir::setCurrent(dir.path()));
    MessageRecorder recorder;
    COrvendalApp app;
    app.LoadStdProfileSettings(4);
    app.SetCommandLine(args);
    QCOMPARE(app.InitInstance(), started);
    QCOMPARE(recorder.texts, messages);
    // The refused rows carry an empty title, so the window is asked for its title only after a
    // successful start.
    if (started)
        QCOMPARE(app.GetMainWnd()->windowTitle(), title);
    app.ExitInstance();
}

// A run writes the file it opened to the recent-file list while it runs,
// once its window is on the screen, not only when it ends.
void tst_App::runListsItsFileOnceShown()
{
    QTemporaryDir dir;
    QVERIFY(WriteBox(dir));
    MessageRecorder messages;
    COrvendalApp app;
    app.SetCommandLine({dir.filePath("box.txt")});
    bool listed = false;
    QTimer probe;
    probe.setInterval(10);
    // The probe fires only while Run's event loop is turning, so finding the entry here shows it
    // was stored during the run and not at exit.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (CSettingsStore::GetProfileString("Recent File List", "File1") == dir.filePath("box.txt")) {
            listed = true;
            QApplication::quit();
        }
    });
    probe.start();
    // Ends the run after 10 seconds if the entry never appears. Both ways of quitting return 0, so
    // it is `listed` that tells success from a timeout.
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    QCOMPARE(app.Run(), 0);
    QVERIFY(listed);
    QVERIFY(messages.texts.isEmpty());
}

QTEST_MAIN(tst_App)
#include "tst_app.moc"
