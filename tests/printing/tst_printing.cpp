// Printing: the page layout, the print job on a PDF file and on the print
// spooler's PDF queue, the command line's print switches, and the preview
// shown inside the frame. Tests that need the spooler skip themselves when
// scripts/start-services.sh could not set it up.

#include "printfixture.h"

#include "shell/framework/message.h"
#include "shell/framework/ui/framewnd.h"
#include "shell/framework/ui/printjob.h"
#include "shell/framework/ui/printlayout.h"
#include "shell/framework/ui/printpreview.h"
#include "shell/framework/ui/winapp.h"

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QPageSize>
#include <QPrinter>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// Tests printing at two levels. In this process, layout, print job and preview run over a
// CTextGridView and the printer from CPrintJob::AppPrinter(); out of process, RunProgram starts
// the built program with print switches. What was printed is read back from the PDF as text and
// compared with the rows that went in. The application's printer and preview setting outlive a
// single test, so the tests that use them set them first, while MessageLog and DialogAnswer put
// back what they replace. The two declarations here let cells and page lists be test data columns.
Q_DECLARE_METATYPE(CPrintCells)
Q_DECLARE_METATYPE(QList<CPrintPage>)

namespace {

// Rows whose every cell can be told from its neighbours, so a page cut in the
// wrong place, a lost row or a repeated one shows in the text.
QStringList PatternRows(int columns, int rows)
{
    static const QString chars = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QStringList result;
    for (int r = 0; r < rows; ++r) {
        QString row;
        // Each row starts seven characters further on: row 0 with a, row 1 with h, row 6 with g,
        // since 6 * 7 = 42 and 42 % 36 = 6. As 7 and 36 share no factor, 36 rows pass before one
        // repeats.
        for (int c = 0; c < columns; ++c)
            row += chars[(c + r * 7) % chars.size()];
        result.append(row);
    }
    return result;
}

// Collects message boxes while it lives and answers each with Ok, so no test stops at a box
// waiting for a user.
struct MessageLog
{
    MessageLog()
    {
        // The presenter keeps a pointer to this object, so the object must stay where it is and
        // must not be copied while it is installed.
        old = SetMessagePresenter([this](const MsgRequest &r) {
            texts.append(r.text);
            return MsgAnswer::Ok;
        });
    }
    // Puts the earlier presenter back. Nested logs therefore have to end in the reverse order of
    // their start, which scopes on the stack ensure.
    ~MessageLog() { SetMessagePresenter(std::move(old)); }
    QStringList texts;
    MsgPresenter old;
};

// Answers the print dialogs with the given function for the length of a scope, then restores the
// presenter that was there before.
struct DialogAnswer
{
    explicit DialogAnswer(CPrintJob::DialogPresenter p)
    {
        old = CPrintJob::SetDialogPresenter(std::move(p));
    }
    ~DialogAnswer() { CPrintJob::SetDialogPresenter(std::move(old)); }
    CPrintJob::DialogPresenter old;
};

class CTestApp : public CWinApp
{
public:
    bool InitInstance() override { return true; }
};

// The run's printer writing to a PDF file, as the preview and the file tests
// need no spooler.
void PrintToFile(const QString &path)
{
    // This changes the one printer the whole application prints with, so it stays on this file
    // until another test points it elsewhere.
    QPrinter &printer = CPrintJob::AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

void PrintToDefaultPrinter()
{
    QPrinter &printer = CPrintJob::AppPrinter();
    // The file name has to be cleared first: as long as one is set, output goes to the file and
    // not to the spooler.
    printer.setOutputFileName(QString());
    CPrintJob::SelectPrinter(printer, QPrinterInfo::defaultPrinterName());
}

// What of the screen's decorations a printed page shows: coloured pixels (the
// blue grid dots, the red insertion mark) or a frame, whose edges would be
// solid lines bounding everything drawn. Empty when none.
QString Decorations(const QString &pdf, const QString &folder)
{
    // Each call writes to the same page.png in the folder.
    const QString stem = folder + QStringLiteral("/page");
    QProcess p;
    // Renders only the first page, at 300 dots per inch. With -singlefile the tool adds no page
    // number to the name, so the image is exactly the stem plus .png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                         QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf, stem});
    p.waitForFinished(60000);
    const QImage image = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    // An image that cannot be loaded is returned as a finding, so the caller's check for an empty
    // result fails.
    if (image.isNull())
        return QStringLiteral("page not rendered");
    // Grows to the smallest rectangle around everything drawn; the frame check below looks along
    // its four edges.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            // Greys have nearly equal channels, and a spread of up to 8 still counts as grey. For
            // example (120, 124, 121) differs by 4 and passes, while (200, 200, 255) differs by 55
            // and is reported.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 8)
                return QStringLiteral("coloured pixel at %1, %2").arg(x).arg(y);
            // A one-pixel line of the printer is a faint grey at this scale.
            if (std::min({r, g, b}) < 250)
                ink |= QRect(x, y, 1, 1);
        }
    }
    // A page without ink has no decorations either, but it would mean that nothing was printed, so
    // it is reported too.
    if (ink.isEmpty())
        return QStringLiteral("blank page");
    // Uses the same limit of 250 as the ink test, so faint printer lines count along the edges as
    // well.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 250; };
    int top = 0, bottom = 0, left = 0, right = 0;
    // Counts dark pixels along the top and bottom edges of the ink; adding the bool adds 1 for
    // each dark one.
    for (int x = ink.left(); x <= ink.right(); ++x) {
        top += dark(x, ink.top());
        bottom += dark(x, ink.bottom());
    }
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        left += dark(ink.left(), y);
        right += dark(ink.right(), y);
    }
    // An edge that is dark for more than 60 percent of its length counts as a line. With ink 1000
    // pixels wide the limit is 600: a frame's edge fills about all 1000, while the tops of letters
    // touch the edge only here and there.
    const int across = ink.width() * 6 / 10;
    const int down = ink.height() * 6 / 10;
    if (top > across || bottom > across || left > down || right > down)
        return QStringLiteral("a frame around the rows");
    return {};
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data beforehand
// to fill the rows of its test. RunProgram is a plain private method so that it is not taken for a
// test.
class tst_Printing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layout_data();
    void layout();

    void everyCellReachesItsPage_data();
    void everyCellReachesItsPage();
    void pageRangeIsForOneJob();
    void cancelledDialogPrintsNothing();
    void jobThatCannotStart_data();
    void jobThatCannotStart();
    void unknownPrinterIsRefused();

    void printsOnSpooler();
    void commandLinePrints_data();
    void commandLinePrints();
    void commandLineLargeGrid();
    void commandLineSmallDrawingOnLargeGrid();
    void commandLineFailures_data();
    void commandLineFailures();

    void previewInFrame();
    void previewRemembersTwoPages();
    void localePaper_data();
    void localePaper();
    void previewWithoutPrinter();

private:
    QString RunProgram(const QStringList &args, const QMap<QString, int> &settings, int *exitCode,
                       const QString &cupsServer = QString());

    CTestApp *m_app = nullptr;
    // Holds the PDFs, drawings, rendered pages and settings folders of all tests; the folder is
    // removed with the test object.
    QTemporaryDir m_tmp;
};

void tst_Printing::initTestCase()
{
    // A failure here keeps Qt Test from running any of the tests, which all rely on this set-up.
    QVERIFY(m_tmp.isValid());
    m_app = new CTestApp;
}

void tst_Printing::layout_data()
{
    // Expected pages read first column, columns, first row, rows: {0, 10, 5, 2} is columns 0 to 9
    // of rows 5 and 6.
    QTest::addColumn<CPrintCells>("grid");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QList<CPrintPage>>("pages");

    // A page of 1 + 10 * 8 by 1 + 5 * 13 pixels holds exactly 10 by 5 cells.
    const QSize page(81, 66);
    // (81 - 1) / 8 = 10 columns and (66 - 1) / 13 = 5 rows, so the page is filled with no pixel to
    // spare.
    QTest::newRow("fits on one page")
        << CPrintCells{10, 5, {8, 13}} << page << QList<CPrintPage>{{0, 10, 0, 5}};
    // At 80 by 65, 79 / 8 gives 9 columns and 64 / 13 gives 4 rows. The tenth column and the fifth
    // row move to pages of their own, which makes four pages.
    QTest::newRow("one pixel short drops a row and a column")
        << CPrintCells{10, 5, {8, 13}} << QSize(80, 65)
        << QList<CPrintPage>{{0, 9, 0, 4}, {0, 9, 4, 1}, {9, 1, 0, 4}, {9, 1, 4, 1}};
    // Twelve rows at five a page leave 5, 5 and 2; the page is wide enough for all four columns.
    QTest::newRow("rows go on down the next pages")
        << CPrintCells{4, 12, {8, 13}} << page
        << QList<CPrintPage>{{0, 4, 0, 5}, {0, 4, 5, 5}, {0, 4, 10, 2}};
    // 25 columns make bands of 10, 10 and 5, and seven rows make 5 and 2, so there are six pages.
    // Both pages of a band come before the next band starts.
    QTest::newRow("columns go on across, each band down first")
        << CPrintCells{25, 7, {8, 13}} << page
        << QList<CPrintPage>{{0, 10, 0, 5}, {0, 10, 5, 2}, {10, 10, 0, 5}, {10, 10, 5, 2},
                             {20, 5, 0, 5}, {20, 5, 5, 2}};
    // Neither a column nor a row fits here by division. The layout must still put at least one
    // cell on a page, or it would never get through the grid.
    QTest::newRow("a cell larger than the page still prints, one a page")
        << CPrintCells{2, 1, {100, 100}} << page << QList<CPrintPage>{{0, 1, 0, 1}, {1, 1, 0, 1}};
    // An empty grid gives an empty list, not one blank page.
    QTest::newRow("nothing to print") << CPrintCells{0, 0, {8, 13}} << page << QList<CPrintPage>{};
}

void tst_Printing::layout()
{
    QFETCH(CPrintCells, grid);
    QFETCH(QSize, page);
    QFETCH(QList<CPrintPage>, pages);
    const QList<CPrintPage> got = LayoutPrintPages(grid, page);
    // Checked before the loop, which uses the index of the result for the expected list as well.
    QCOMPARE(got.size(), pages.size());
    for (int i = 0; i < got.size(); ++i) {
        const CPrintPage &g = got[i];
        const CPrintPage &e = pages[i];
        // The message gives the page as first column + columns and first row + rows, with pages
        // counted from 1.
        QVERIFY2(g == e, qPrintable(QStringLiteral("page %1: columns %2+%3 rows %4+%5")
                                        .arg(i + 1).arg(g.firstColumn).arg(g.columns)
                                        .arg(g.firstRow).arg(g.rows)));
    }
}

void tst_Printing::everyCellReachesItsPage_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // The three sizes split the grid by rows, by columns, and in both directions at once.
    QTest::newRow("taller than a page") << 30 << 200;
    QTest::newRow("wider than a page") << 256 << 3;
    QTest::newRow("the largest grid") << 256 << 256;
}

void tst_Printing::everyCellReachesItsPage()
{
    if (!HaveTool(QStringLiteral("pdftotext")))
        QSKIP("no pdftotext (poppler-utils)");
    QFETCH(int, columns);
    QFETCH(int, rows);
    // The size is part of the name, so each data row reads back its own file and not the one
    // before it.
    const QString pdf = m_tmp.filePath(QStringLiteral("cells-%1x%2.pdf").arg(columns).arg(rows));
    PrintToFile(pdf);
    CTextGridView view(PatternRows(columns, rows));
    MessageLog log;
    QVERIFY(CPrintJob::Print(view, PrintStart::Direct));
    QCOMPARE(log.texts, QStringList());

    // Asks for the layout with the same printer that just printed, so both use the same paper and
    // font measures.
    const QList<CPrintPage> layout = CPrintJob::Pages(view, CPrintJob::AppPrinter());
    // Guards the purpose of the test: with a single page, nothing would be learned about where
    // pages are cut.
    QVERIFY(layout.size() > 1);
    // No pitch is needed, because the pattern has no blanks whose number could be misjudged.
    const QList<QStringList> pages = PdfPages(pdf);
    QCOMPARE(pages.size(), layout.size());
    for (int i = 0; i < layout.size(); ++i) {
        const CPrintPage &p = layout[i];
        QStringList expected;
        // Cuts the page's block out of the source rows. A column or row that is lost, doubled or
        // shifted at a page edge makes this differ from the printed text.
        for (int r = p.firstRow; r < p.firstRow + p.rows; ++r)
            expected.append(view.m_rows[r].mid(p.firstColumn, p.columns));
        QCOMPARE(pages[i], expected);
    }
}

void tst_Printing::pageRangeIsForOneJob()
{
    if (!HaveTool(QStringLiteral("pdftotext")))
        QSKIP("no pdftotext (poppler-utils)");
    CTextGridView view(PatternRows(20, 200));
    const QString first = m_tmp.filePath(QStringLiteral("range.pdf"));
    PrintToFile(first);
    {
        // Plays a user who picks page 2 only. Other kinds of dialog are declined, so a wrong kind
        // would make Print fail below.
        DialogAnswer answer([](QPrinter &printer, PrintDialogKind kind, QWidget *) {
            if (kind != PrintDialogKind::Print)
                return false;
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 2);
            return true;
        });
        QVERIFY(CPrintJob::Print(view, PrintStart::Dialog));
    }
    const QList<CPrintPage> layout = CPrintJob::Pages(view, CPrintJob::AppPrinter());
    const QList<QStringList> pages = PdfPages(first);
    QCOMPARE(pages.size(), 1);
    // The only page in the file must start with the first row of the layout's second page, which
    // shows that page 2 was printed and not page 1.
    QCOMPARE(pages[0].first(), view.m_rows[layout[1].firstRow]);

    const QString second = m_tmp.filePath(QStringLiteral("after-range.pdf"));
    PrintToFile(second);
    // The dialog's answer set the range on the application's printer. This second job on the same
    // printer must again print all pages, so the range may not outlast the first.
    QVERIFY(CPrintJob::Print(view, PrintStart::Direct));
    QCOMPARE(PdfPages(second).size(), layout.size());
}

void tst_Printing::cancelledDialogPrintsNothing()
{
    const QString pdf = m_tmp.filePath(QStringLiteral("cancelled.pdf"));
    PrintToFile(pdf);
    CTextGridView view(PatternRows(10, 10));
    MessageLog log;
    // Returning false stands for the user's Cancel.
    DialogAnswer answer([](QPrinter &, PrintDialogKind, QWidget *) { return false; });
    QVERIFY(!CPrintJob::Print(view, PrintStart::Dialog));
    // Cancelling is no error: Print returns false, but there must be neither a file nor a message.
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(log.texts, QStringList());
}

void tst_Printing::jobThatCannotStart_data()
{
    QTest::addColumn<QString>("file");
    // With an empty name, the PDF format chosen in the test has no file to write to.
    QTest::newRow("no output at all") << QString();
    QTest::newRow("a folder that does not exist") << QStringLiteral("/nonexistent-folder/out.pdf");
}

void tst_Printing::jobThatCannotStart()
{
    QFETCH(QString, file);
    // An empty file name puts the printer back on the spooler; the PDF
    // format is chosen after it.
    QPrinter &printer = CPrintJob::AppPrinter();
    // The order counts: clearing the name would undo a PDF format set earlier.
    printer.setOutputFileName(file);
    printer.setOutputFormat(QPrinter::PdfFormat);
    CTextGridView view(PatternRows(10, 10));
    MessageLog log;
    QVERIFY(!CPrintJob::Print(view, PrintStart::Direct));
    // Comparing the whole list also proves that the user is told once and not twice.
    QCOMPARE(log.texts, QStringList{QStringLiteral("Could not start print job.")});
}

void tst_Printing::unknownPrinterIsRefused()
{
    // A printer of its own, so the application's printer is left as it is.
    QPrinter printer(QPrinter::HighResolution);
    const QString before = printer.printerName();
    QVERIFY(!CPrintJob::SelectPrinter(printer, QStringLiteral("NoSuchPrinter-4711")));
    // A refused name must leave the earlier choice in place, so that a failed switch does not lose
    // a working printer.
    QCOMPARE(printer.printerName(), before);
    QVERIFY(!CPrintJob::SelectPrinter(printer, QString()));
}

void tst_Printing::printsOnSpooler()
{
    if (const QString why = CPdfQueue::Missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Needed because earlier tests leave the application's printer on a file or without any
    // output.
    PrintToDefaultPrinter();
    QVERIFY(CPrintJob::CanStart(CPrintJob::AppPrinter()));
    CTextGridView view(PatternRows(40, 10));
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("grid"));
    // WaitForJob finds the PDF by this title, so it has to be set before printing.
    CPrintJob::AppPrinter().setDocName(title);
    MessageLog log;
    QVERIFY(CPrintJob::Print(view, PrintStart::Direct));
    QCOMPARE(log.texts, QStringList());
    const QString pdf = CPdfQueue::WaitForJob(title);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    const QList<QStringList> pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    // All ten rows of 40 cells fit on one page, so the text must equal the view's rows as they
    // stand.
    QCOMPARE(pages[0], view.m_rows);
}

QString tst_Printing::RunProgram(const QStringList &args, const QMap<QString, int> &settings,
                                 int *exitCode, const QString &cupsServer)
{
    // A settings folder of its own, filled with what the run should find.
    static int run = 0;
    // Each run counts up, so a run cannot find settings written for an earlier one.
    const QString config = m_tmp.filePath(QStringLiteral("config-%1").arg(++run));
    QDir().mkpath(config + QStringLiteral("/home"));
    {
        // The settings must be on disk before the program starts; leaving this scope destroys the
        // QSettings object, which writes them.
        QSettings store(config + QStringLiteral("/Korvane/orvendal.ini"), QSettings::IniFormat);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            store.setValue(QStringLiteral("default/") + it.key(), it.value());
    }
    // Variables not set here are passed on unchanged. The offscreen platform spares the program a
    // display, and messages go to stderr, where the tests read them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVENDAL_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), config + QStringLiteral("/home"));
    // Set for the child process only; this process still checks the queue on its usual server.
    if (!cupsServer.isEmpty())
        env.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    // A run that showed its window would wait for the user and never end.
    if (!p.waitForFinished(30000)) {
        // Kills the program and waits until it is gone. The exit code of -1 and the text returned
        // below tell the caller about the timeout.
        p.kill();
        p.waitForFinished();
        *exitCode = -1;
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

// The placeholder %file is replaced by the drawing's path, which for -pt has to stand between the
// switch and the printer name.
void tst_Printing::commandLinePrints_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("-p") << QStringList{QStringLiteral("-p")};
    QTest::newRow("/p") << QStringList{QStringLiteral("/p")};
    QTest::newRow("-pt on the PDF queue")
        << QStringList{QStringLiteral("-pt"), QStringLiteral("%file"), QStringLiteral("PDF"),
                       QStringLiteral("driver"), QStringLiteral("port")};
}

void tst_Printing::commandLinePrints()
{
    if (const QString why = CPdfQueue::Missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(QStringList, switches);
    // The job is titled after the file.
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("drawing"));
    const QString file = m_tmp.filePath(title + QStringLiteral(".txt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QString &row : kDrawing)
            f.write(row.toLatin1() + "\r\n");
    }
    QStringList args = switches;
    // Without the placeholder the path goes last, as -p and /p expect.
    if (args.contains(QStringLiteral("%file")))
        args.replace(args.indexOf(QStringLiteral("%file")), file);
    else
        args.append(file);

    int code = 0;
    const QString err = RunProgram(args, {{QStringLiteral("grid"), 1}}, &code);
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("orvendal:")), qPrintable(err));
    // Success needs all three: an ending by itself, no "orvendal:" in the output and exit code 0.
    QCOMPARE(code, 0);
    const QString pdf = CPdfQueue::WaitForJob(title);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    QCOMPARE(CPdfQueue::PageCount(pdf), 1);
    // The program ran with its grid setting at 1; the paper must still show neither coloured dots
    // nor a frame.
    const QString decorations = Decorations(pdf, m_tmp.path());
    QVERIFY2(decorations.isEmpty(), qPrintable(decorations));
    // The program's cells on the run's printer, in points.
    QPrinter printer(QPrinter::HighResolution);
    const QFont font(QFontDatabase::systemFont(QFontDatabase::FixedFont), &printer);
    // The cell width in points lets pdftotext count blanks instead of guessing them; 50 pixels at
    // 600 per inch are 50 * 72 / 600 = 6 points.
    const double pitch = QFontMetrics(font, &printer).averageCharWidth() * 72.0 / printer.resolution();
    const QList<QStringList> pages = PdfPages(pdf, pitch);
    QCOMPARE(pages.size(), 1);
    QStringList expected = kDrawing;
    // The drawing's empty row has no counterpart in PdfPages' result, which leaves out empty
    // lines.
    expected.removeAll(QString());
    QCOMPARE(pages[0], expected);
}

void tst_Printing::commandLineLargeGrid()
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
            QByteArray row = QStringLiteral("R%1").arg(r, 3, 10, QLatin1Char('0')).toLatin1();
            // The marks at both ends take 8 of the 256 columns, so 248 fillers bring the E mark to
            // the last four.
            row += QByteArray(256 - 8, 'x');
            row += QStringLiteral("E%1").arg(r, 3, 10, QLatin1Char('0')).toLatin1();
            f.write(row + "\r\n");
        }
    }
    int code = 0;
    const QString err = RunProgram({QStringLiteral("-p"), file},
                                   {{QStringLiteral("x"), 256}, {QStringLiteral("y"), 256}}, &code);
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    const QString pdf = CPdfQueue::WaitForJob(title, 60000);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    // More than one page is all that is asked, since the exact number depends on paper and font.
    QVERIFY(CPdfQueue::PageCount(pdf) > 1);
    QString text;
    // Joins all pages into one text, because a row's R mark and E mark may lie on different pages.
    for (const QStringList &page : PdfPages(pdf))
        text += page.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (int r = 0; r < 256; ++r) {
        for (const char *mark : {"R", "E"}) {
            const QString token = QStringLiteral("%1%2").arg(QLatin1String(mark)).arg(r, 3, 10, QLatin1Char('0'));
            QVERIFY2(text.contains(token), qPrintable(token + QStringLiteral(" is not on paper")));
        }
    }
}

void tst_Printing::commandLineSmallDrawingOnLargeGrid()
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
    // Passes the largest grid size although the drawing has only five rows, so a page count taken
    // from the grid would show up below.
    const QString err = RunProgram({QStringLiteral("-p"), file},
                                   {{QStringLiteral("x"), 256}, {QStringLiteral("y"), 256}}, &code);
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    QCOMPARE(code, 0);
    const QString pdf = CPdfQueue::WaitForJob(title);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    QCOMPARE(CPdfQueue::PageCount(pdf), 1);
}

void tst_Printing::commandLineFailures_data()
{
    // The columns hold the program's arguments, the texts its stderr must contain, the spooler
    // address for the child and the title under which no job may arrive.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("cupsServer");
    QTest::addColumn<QString>("title");
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("refused"));
    const QString missing = m_tmp.filePath(title + QStringLiteral("missing.txt"));
    const QString file = m_tmp.filePath(title + QStringLiteral(".txt"));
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
    // Two texts are expected: the error and the path, so the message must say which file it was.
    QTest::newRow("-p with a file that cannot be opened")
        << QStringList{QStringLiteral("-p"), missing}
        << QStringList{QStringLiteral("Read error"), missing} << QString() << title;
}

void tst_Printing::commandLineFailures()
{
    // The refusal needs no spooler, but with one it must also send no job.
    const bool spooler = CPdfQueue::Missing().isEmpty();
    QFETCH(QStringList, args);
    QFETCH(QStringList, messages);
    QFETCH(QString, cupsServer);
    QFETCH(QString, title);
    int code = 0;
    // The settings are empty, so the program runs on its defaults.
    const QString err = RunProgram(args, {}, &code, cupsServer);
    // Without this check a killed run would satisfy the non-zero exit code below with its -1.
    QVERIFY2(!err.contains(QStringLiteral("did not end")), qPrintable(err));
    for (const QString &m : messages)
        QVERIFY2(err.contains(m), qPrintable(QStringLiteral("missing \"%1\" in: %2").arg(m, err)));
    QVERIFY(!err.contains(QStringLiteral("The print job failed.")));
    QVERIFY(code != 0);
    // Waits 1.5 seconds before looking, so that a job sent by mistake has time to reach the output
    // folder.
    if (spooler)
        QVERIFY2(CPdfQueue::NoJobWithin(title, 1500), "a job was printed");
}

void tst_Printing::previewInFrame()
{
    PrintToFile(m_tmp.filePath(QStringLiteral("preview.pdf")));
    m_app->SetPreviewPages(0);
    CFrameWnd frame;
    auto *view = new CTextGridView(PatternRows(20, 200));
    frame.SetActiveView(view);
    QAction *newAction = frame.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Ties the menu action to the command that CTextGridView counts in m_newCount.
    frame.BindAction(CTextGridView::ids_new, newAction);
    QToolBar *toolbar = frame.addToolBar(QStringLiteral("main"));
    toolbar->addAction(newAction);
    frame.statusBar()->show();
    frame.show();
    frame.activateWindow();
    // Shortcuts work only in an active window, so key presses sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    // Shows that the shortcut works before the preview opens; otherwise the unchanged count
    // further down would prove nothing.
    QCOMPARE(view->m_newCount, 1);

    CPrintPreview *preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    QCOMPARE(frame.CentralStack()->currentWidget(), preview);
    QVERIFY(!frame.menuBar()->isVisible());
    QVERIFY(!toolbar->isVisible());
    QVERIFY(frame.statusBar()->isVisible());
    // Pages are counted after the preview is shown, hence the retries. More than two are needed,
    // as the keys below go to page 3.
    QTRY_VERIFY(preview->PageCount() > 2);
    QCOMPARE(preview->CurrentPage(), 1);

    QTest::keyClick(&frame, Qt::Key_PageDown);
    QCOMPARE(preview->CurrentPage(), 2);
    QTest::keyClick(&frame, Qt::Key_PageDown);
    QCOMPARE(preview->CurrentPage(), 3);
    QTest::keyClick(&frame, Qt::Key_PageUp);
    QCOMPARE(preview->CurrentPage(), 2);

    // The main keys do nothing while the preview is up.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(view->m_newCount, 1);
    // Sends the command without the shortcut, so the block holds for the command itself and not
    // just for the hidden menu's keys.
    QVERIFY(!frame.RouteCommand(CTextGridView::ids_new));

    // The bar's prompts go to the message pane.
    const QList<QAction *> buttons = preview->Bar()->actions();
    // Finds the button by the prompt stored as its data, not by its place on the bar.
    auto close = std::find_if(buttons.begin(), buttons.end(), [](QAction *a) {
        return a->data().toString() == QLatin1String("Close print preview mode");
    });
    QVERIFY(close != buttons.end());
    (*close)->hover();
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Close print preview mode"));

    QTest::keyClick(&frame, Qt::Key_Escape);
    // Escape must remove the preview altogether, not just hide it behind the view.
    QVERIFY(!CPrintPreview::Current(frame));
    QCOMPARE(frame.CentralStack()->currentWidget(), view);
    QVERIFY(frame.menuBar()->isVisible());
    QVERIFY(toolbar->isVisible());
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    // The count is 2 and not 3: the key pressed during the preview was dropped, not kept for
    // later.
    QCOMPARE(view->m_newCount, 2);
    // Opening and closing the preview without switching the page mode leaves the stored setting at
    // 0.
    QCOMPARE(m_app->PreviewPages(), 0);
}

void tst_Printing::previewRemembersTwoPages()
{
    PrintToFile(m_tmp.filePath(QStringLiteral("preview2.pdf")));
    m_app->SetPreviewPages(0);
    CFrameWnd frame;
    auto *view = new CTextGridView(PatternRows(20, 200));
    frame.SetActiveView(view);
    frame.show();

    CPrintPreview *preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    // The stored 0 stands for no choice made yet and opens with one page.
    QCOMPARE(preview->PagesShown(), 1);
    preview->TogglePages();
    // The choice is stored as soon as it is made, not when the preview closes.
    QCOMPARE(m_app->PreviewPages(), 2);
    QCOMPARE(preview->PreviewWidget()->viewMode(), QPrintPreviewWidget::FacingPagesView);
    preview->ClosePreview();

    // A new preview starts from the stored 2, and switching once more stores 1, not the initial 0.
    preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    QCOMPARE(preview->PagesShown(), 2);
    preview->TogglePages();
    QCOMPARE(m_app->PreviewPages(), 1);
    preview->ClosePreview();
}

// Canada appears in both languages to show that the country decides, not the language. The C
// locale gets A4.
void tst_Printing::localePaper_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("United States") << QStringLiteral("en_US") << QPageSize::Letter;
    QTest::newRow("Canada, English") << QStringLiteral("en_CA") << QPageSize::Letter;
    QTest::newRow("United Kingdom") << QStringLiteral("en_GB") << QPageSize::A4;
    QTest::newRow("Germany") << QStringLiteral("de_DE") << QPageSize::A4;
    QTest::newRow("Canada, French") << QStringLiteral("fr_CA") << QPageSize::Letter;
    QTest::newRow("C") << QStringLiteral("C") << QPageSize::A4;
}

void tst_Printing::localePaper()
{
    QFETCH(QString, locale);
    QFETCH(QPageSize::PageSizeId, paper);
    QCOMPARE(CPrintJob::LocalePaperSize(QLocale(locale)).id(), paper);
}

void tst_Printing::previewWithoutPrinter()
{
    // No output file and no printer: nothing a job could start on.
    QPrinter &printer = CPrintJob::AppPrinter();
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(!CPrintJob::CanStart(printer));
    CFrameWnd frame;
    auto *view = new CTextGridView(PatternRows(5, 5));
    frame.SetActiveView(view);
    frame.show();
    // Installed before the preview opens, so a message shown while opening would be caught as
    // well.
    MessageLog log;
    CPrintPreview *preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    QCOMPARE(log.texts, QStringList());
    QCOMPARE(frame.CentralStack()->currentWidget(), preview);
    // With no printer to ask, the preview lays out its pages on the paper usual for the current
    // locale.
    QCOMPARE(preview->LayoutPrinter().pageLayout().pageSize().id(),
             CPrintJob::LocalePaperSize(QLocale()).id());
    QTRY_COMPARE(preview->PageCount(), 1);

    // Print says why, shows no dialog and leaves the preview up.
    bool asked = false;
    // The assignment both records that a dialog was asked for and answers yes, so a job that got
    // this far would go on.
    DialogAnswer answer([&asked](QPrinter &, PrintDialogKind, QWidget *) { return asked = true; });
    preview->PrintFromPreview();
    QVERIFY(!asked);
    QCOMPARE(log.texts.size(), 1);
    // One message with two lines is expected: the fixed text first, then a reason. The reason's
    // wording is left open and only has to be there.
    const QStringList lines = log.texts.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("Could not start print job."));
    QVERIFY(!lines.last().isEmpty());
    // The failed print must leave the same preview object in place, still usable and closable.
    QCOMPARE(CPrintPreview::Current(frame), preview);
    QVERIFY(frame.InPreviewMode());
    preview->ClosePreview();
    QVERIFY(!frame.InPreviewMode());
}

QTEST_MAIN(tst_Printing)
#include "tst_printing.moc"
