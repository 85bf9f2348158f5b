// The built program's print switches: printing a file without a window, on
// the default printer or a named one, large grids and their pages, and the
// failures it reports. Tests that need the spooler skip themselves when
// scripts/start-services.sh could not set it up.

#include "printjobfixture.h"

#include "framework/ui/framewnd.h"
#include "framework/ui/printlayout.h"
#include "framework/ui/printpreview.h"

#include <QAction>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// Starts the built program as a child process with print switches and judges the runs by exit
// code, stderr text and the PDF that arrives in the spooler's queue. The printing tests write a
// drawing to a file named by CPdfQueue::UniqueTitle, pass it to RunProgram and then look the job
// up by that same title, so the file name ties a run to its PDF. RunProgram gives each run a
// settings folder of its own, so no run sees what another one stored. The _data functions supply
// the rows for the test of the same name.
class tst_PrintCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLinePrints_data();
    void commandLinePrints();
    void commandLineLargeGrid();
    void commandLineSmallDrawingOnLargeGrid();
    void commandLineFailures_data();
    void commandLineFailures();

private:
    QString RunProgram(const QStringList &args, const QMap<QString, int> &settings, int *exitCode,
                       const QString &cupsServer = QString());

    CTestApp *m_app = nullptr;
    QTemporaryDir m_tmp;
};

// Qt Test calls this once before the other slots; if the QVERIFY fails, none of the tests run,
// since they all keep their drawings and settings in m_tmp.
void tst_PrintCommandLine::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_app = new CTestApp;
}

QString tst_PrintCommandLine::RunProgram(const QStringList &args, const QMap<QString, int> &settings,
                                         int *exitCode, const QString &cupsServer)
{
    // A settings folder of its own, filled with what the run should find.
    static int run = 0;
    // The counter is static, so it goes on across tests and data rows: config-1, config-2 and so
    // on, and no folder is used twice.
    const QString config = m_tmp.filePath(QStringLiteral("config-%1").arg(++run));
    QDir().mkpath(config + QStringLiteral("/home"));
    {
        // The inner scope matters: QSettings writes its file at the latest when it is destroyed,
        // and that has to happen before the program starts and reads it. Keys go in under
        // "default/", so {"x", 256} is stored as default/x=256.
        QSettings store(config + QStringLiteral("/Korvane/orvendal.ini"), QSettings::IniFormat);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            store.setValue(QStringLiteral("default/") + it.key(), it.value());
    }
    // Starts from this process's environment so that PATH and the like stay valid, then overrides
    // what would lead to the user's own settings or a real screen. HOME moves too, but CPdfQueue
    // still finds the output folder because it asks the system's user record and not HOME.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVENDAL_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), config + QStringLiteral("/home"));
    // An empty name leaves CUPS_SERVER as it was inherited. A given one reaches the child only, so
    // this process keeps talking to the usual spooler.
    if (!cupsServer.isEmpty())
        env.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    // A run that showed its window would wait for the user and never end.
    if (!p.waitForFinished(30000)) {
        // The second wait lets the killed process be reaped before QProcess is destroyed. A
        // program that could not be started at all ends up here as well, because waitForFinished
        // then returns false.
        p.kill();
        p.waitForFinished();
        *exitCode = -1;
        // Callers search the returned text for "did not end", so this wording and their checks
        // must change together.
        return QStringLiteral("did not end by itself");
    }
    *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAllStandardError());
}

// A drawing as the program writes it: rows of the grid with trailing blanks
// dropped, runs of blanks inside.
static const QStringList kDrawing = {
    QStringLiteral("+------+        +---+"),
    QStringLiteral("| Box  |*****>  | 2 |"),
    QStringLiteral("+------+        +---+"),
    QString(),
    QStringLiteral("   * * *   labels   here"),
};

// "%file" marks where the drawing's path goes. With -pt the path stands before the printer, driver
// and port names, so it cannot simply be appended as it is for -p and /p.
void tst_PrintCommandLine::commandLinePrints_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("-p") << QStringList{QStringLiteral("-p")};
    QTest::newRow("/p") << QStringList{QStringLiteral("/p")};
    QTest::newRow("-pt on the PDF queue")
        << QStringList{QStringLiteral("-pt"), QStringLiteral("%file"), QStringLiteral("PDF"),
                       QStringLiteral("driver"), QStringLiteral("port")};
}

void tst_PrintCommandLine::commandLinePrints()
{
    if (const QString why = CPdfQueue::Missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(QStringList, switches);
    // The job is titled after the file.
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("drawing"));
    const QString file = m_tmp.filePath(title + QStringLiteral(".txt"));
    {
        // The file is closed at the end of this scope, which flushes it before the program opens
        // it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QString &row : kDrawing)
            f.write(row.toLatin1() + "\r\n");
    }
    // For the third row the list becomes -pt, the path, PDF, driver, port; for the first it
    // becomes -p, the path.
    QStringList args = switches;
    if (args.contains(QStringLiteral("%file")))
        args.replace(args.indexOf(QStringLiteral("%file")), file);
    else
        args.append(file);

    int code = 0;
    // The grid setting is set to 1 for this run, and Decorations below accepts no coloured pixel
    // on the page.
    const QString err = RunProgram(args, {{QStringLiteral("grid"), 1}}, &code);
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("orvendal:")), qPrintable(err));
    QCOMPARE(code, 0);
    const QString pdf = CPdfQueue::WaitForJob(title);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    QCOMPARE(CPdfQueue::PageCount(pdf), 1);
    const QString decorations = Decorations(pdf, m_tmp.path());
    QVERIFY2(decorations.isEmpty(), qPrintable(decorations));
    // The program's cells on the run's printer, in points.
    QPrinter printer(QPrinter::HighResolution);
    const QFont font(QFontDatabase::systemFont(QFontDatabase::FixedFont), &printer);
    // Converts the cell width from printer pixels to points, 72 to the inch: 100 pixels at 1200
    // per inch give 100 * 72 / 1200 = 6. PdfPages needs this figure to bring back the runs of
    // blanks inside kDrawing exactly.
    const double pitch = QFontMetrics(font, &printer).averageCharWidth() * 72.0 / printer.resolution();
    const QList<QStringList> pages = PdfPages(pdf, pitch);
    QCOMPARE(pages.size(), 1);
    QStringList expected = kDrawing;
    // PdfPages drops empty lines, so the blank fourth row goes from the expected text too. The
    // last row keeps its three leading blanks, because other rows start in column 0 and the common
    // indent is therefore 0.
    expected.removeAll(QString());
    QCOMPARE(pages[0], expected);
}

void tst_PrintCommandLine::commandLineLargeGrid()
{
    if (const QString why = CPdfQueue::Missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Each row starts with its number and ends, in the last column, with it.
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("large"));
    const QString file = m_tmp.filePath(title + QStringLiteral(".txt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int r = 0; r < 256; ++r) {
            // A row is 4 + 248 + 4 = 256 characters, for example R007, 248 times x, E007. The
            // filler has no R or E, so a mark found in the text can only come from a row's own
            // ends.
            QByteArray row = QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0')).toLatin1();
            row += QByteArray(256 - 8, 'x');
            row += QStringLiteral("E%1").arg(r, 3, 10, QLatin1Char('0')).toLatin1();
            f.write(row + "\r\n");
        }
    }
    int code = 0;
    const QString err = RunProgram({QStringLiteral("-p"), file},
                                   {{QStringLiteral("x"), 256}, {QStringLiteral("y"), 256}}, &code);
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    // Waits up to a minute instead of the default 20 seconds, as this job has many more cells to
    // print and convert.
    const QString pdf = CPdfQueue::WaitForJob(title, 60000);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    QVERIFY(CPdfQueue::PageCount(pdf) > 1);
    QString text;
    // The layout is guessed here, since no pitch is passed; that is enough for finding marks that
    // contain no blanks.
    for (const QStringList &page : PdfPages(pdf))
        text += page.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (int r = 0; r < 256; ++r) {
        for (const char *mark : {"R", "E"}) {
            const QString token = QStringLiteral("%1%2").arg(QLatin1String(mark)).arg(r, 3, 10, QLatin1Char('0'));
            QVERIFY2(text.contains(token), qPrintable(token + QStringLiteral(" is not on paper")));
        }
    }
}

void tst_PrintCommandLine::commandLineSmallDrawingOnLargeGrid()
{
    if (const QString why = CPdfQueue::Missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // A small drawing on the largest grid: paper gets the one page that holds it.
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("small"));
    const QString file = m_tmp.filePath(title + QStringLiteral(".txt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QString &row : kDrawing)
            f.write(row.toLatin1() + "\r\n");
    }
    int code = 0;
    // Same grid size as in the large grid test but with five short rows, so the single page comes
    // from the drawing's extent and not from the grid's.
    const QString err = RunProgram({QStringLiteral("-p"), file},
                                   {{QStringLiteral("x"), 256}, {QStringLiteral("y"), 256}}, &code);
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    QCOMPARE(code, 0);
    const QString pdf = CPdfQueue::WaitForJob(title);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    QCOMPARE(CPdfQueue::PageCount(pdf), 1);
}

void tst_PrintCommandLine::commandLineFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("cupsServer");
    QTest::addColumn<QString>("title");
    // One title serves all rows. The missing file's name begins with it as well, so the search for
    // a stray job, which matches on the start of the name, covers both files.
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("refused"));
    const QString missing = m_tmp.filePath(title + QStringLiteral("missing.txt"));
    const QString file = m_tmp.filePath(title + QStringLiteral(".txt"));
    // The file is flushed and closed when this function returns, which is before Qt Test runs the
    // first row.
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("*\r\n");
    QTest::newRow("-pt with a printer the spooler does not know")
        << QStringList{QStringLiteral("-pt"), file, QStringLiteral("NoSuchPrinter-4711"),
                       QStringLiteral("drv"), QStringLiteral("port")}
        << QStringList{QStringLiteral("Could not start print job.")} << QString() << title;
    // A port where no spooler listens: the program finds no printer at all.
    QTest::newRow("-p with no spooler to reach")
        << QStringList{QStringLiteral("-p"), file}
        << QStringList{QStringLiteral("Could not start print job.")} << QStringLiteral("127.0.0.1:9") << title;
    QTest::newRow("-p without a file")
        << QStringList{QStringLiteral("-p")}
        << QStringList{QStringLiteral("Could not start print job.")} << QString() << title;
    QTest::newRow("-p with a file that cannot be opened")
        << QStringList{QStringLiteral("-p"), missing}
        << QStringList{QStringLiteral("Read error"), missing} << QString() << title;
}

void tst_PrintCommandLine::commandLineFailures()
{
    // The refusal needs no spooler, but with one it must also send no job.
    const bool spooler = CPdfQueue::Missing().isEmpty();
    QFETCH(QStringList, args);
    QFETCH(QStringList, messages);
    QFETCH(QString, cupsServer);
    QFETCH(QString, title);
    int code = 0;
    const QString err = RunProgram(args, {}, &code, cupsServer);
    // Has to come before the exit code check: a run that was killed reports -1, which would pass
    // as a failure code.
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    for (const QString &m : messages)
        QVERIFY2(err.contains(m), qPrintable(QStringLiteral("missing \"%1\" in: %2").arg(m, err)));
    // This message must be absent: the program has to refuse the job at the start and not report a
    // job that broke off later.
    QVERIFY(!err.contains(QStringLiteral("The print job failed.")));
    QVERIFY(code != 0);
    // NoJobWithin waits the full 1.5 seconds and then looks once, so each row takes at least that
    // long when the queue is there.
    if (spooler)
        QVERIFY2(CPdfQueue::NoJobWithin(title, 1500), "a job was printed");
}

QTEST_MAIN(tst_PrintCommandLine)
#include "tst_printcommandline.moc"
