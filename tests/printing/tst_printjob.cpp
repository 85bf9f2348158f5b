// The print job: one job for a page range, nothing for a cancelled dialog, a
// job that cannot start or names an unknown printer refused with a message,
// a job on the print spooler's PDF queue, and the paper a locale uses. Tests that need the spooler
// skip themselves when scripts/start-services.sh could not set it up.

#include "printjobfixture.h"

#include "framework/ui/framewnd.h"
#include "framework/ui/printlayout.h"
#include "framework/ui/printpreview.h"

#include <QAction>
#include <QMenuBar>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// Runs print jobs on a text grid and judges them by what comes out: the text of the PDF, a file
// that must not exist, or the messages shown meanwhile. The jobs go through the printer that
// CPrintJob::AppPrinter() hands out, so a test points it at a file or a queue before it calls
// Print. A DialogAnswer replies in place of the user when Print starts with a dialog, and a
// MessageLog collects message texts. Printer selection and paper size are checked by direct calls.
class tst_PrintJob : public CPrintTest
{
    Q_OBJECT

private slots:
    void pageRangeIsForOneJob();
    void cancelledDialogPrintsNothing();
    void jobThatCannotStart_data();
    void jobThatCannotStart();
    void unknownPrinterIsRefused();
    void printsOnSpooler();
    void localePaper_data();
    void localePaper();
};

void tst_PrintJob::pageRangeIsForOneJob()
{
    if (!HaveTool(QStringLiteral("pdftotext")))
        QSKIP("no pdftotext (poppler-utils)");
    CTextGridView view(PatternRows(20, 200));
    const QString first = m_tmp.filePath(QStringLiteral("range.pdf"));
    PrintToFile(first);
    {
        DialogAnswer answer([](QPrinter &printer, PrintDialogKind kind, QWidget *) {
            if (kind != PrintDialogKind::Print)
                return false;
            printer.setPrintRange(QPrinter::PageRange);
            // Printer page numbers start at 1, so 2 to 2 means the second page, which is layout[1]
            // in the list counted from 0.
            printer.setFromTo(2, 2);
            return true;
        });
        QVERIFY(CPrintJob::Print(view, PrintStart::Dialog));
    }
    const QList<CPrintPage> layout = CPrintJob::Pages(view, CPrintJob::AppPrinter());
    const QList<QStringList> pages = PdfPages(first);
    QCOMPARE(pages.size(), 1);
    // A printed line equals a whole row just as long as the 20 columns fit across one page; a
    // wider grid would break this comparison.
    QCOMPARE(pages[0].first(), view.m_rows[layout[1].firstRow]);

    const QString second = m_tmp.filePath(QStringLiteral("after-range.pdf"));
    PrintToFile(second);
    // This job sets no range, so the full page count must come out. If 2 to 2 had stayed on the
    // shared printer, the PDF would have one page again.
    QVERIFY(CPrintJob::Print(view, PrintStart::Direct));
    QCOMPARE(PdfPages(second).size(), layout.size());
}

void tst_PrintJob::cancelledDialogPrintsNothing()
{
    const QString pdf = m_tmp.filePath(QStringLiteral("cancelled.pdf"));
    PrintToFile(pdf);
    CTextGridView view(PatternRows(10, 10));
    MessageLog log;
    DialogAnswer answer([](QPrinter &, PrintDialogKind, QWidget *) { return false; });
    QVERIFY(!CPrintJob::Print(view, PrintStart::Dialog));
    QVERIFY(!QFile::exists(pdf));
    // Print returns false for a cancelled dialog as it does for a job that cannot start, so the
    // empty log is what tells the two apart.
    QCOMPARE(log.texts, QStringList());
}

void tst_PrintJob::jobThatCannotStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("no output at all") << QString();
    QTest::newRow("a folder that does not exist") << QStringLiteral("/nonexistent-folder/out.pdf");
}

void tst_PrintJob::jobThatCannotStart()
{
    QFETCH(QString, file);
    // An empty file name puts the printer back on the spooler; the PDF
    // format is chosen after it.
    QPrinter &printer = CPrintJob::AppPrinter();
    printer.setOutputFileName(file);
    printer.setOutputFormat(QPrinter::PdfFormat);
    CTextGridView view(PatternRows(10, 10));
    MessageLog log;
    QVERIFY(!CPrintJob::Print(view, PrintStart::Direct));
    // Comparing the whole list also fails the test if the same error is reported twice.
    QCOMPARE(log.texts, QStringList{QStringLiteral("Could not start print job.")});
}

void tst_PrintJob::unknownPrinterIsRefused()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString before = printer.printerName();
    QVERIFY(!CPrintJob::SelectPrinter(printer, QStringLiteral("NoSuchPrinter-4711")));
    QCOMPARE(printer.printerName(), before);
    QVERIFY(!CPrintJob::SelectPrinter(printer, QString()));
}

void tst_PrintJob::printsOnSpooler()
{
    if (const QString why = CPdfQueue::Missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    PrintToDefaultPrinter();
    QVERIFY(CPrintJob::CanStart(CPrintJob::AppPrinter()));
    CTextGridView view(PatternRows(40, 10));
    const QString title = CPdfQueue::UniqueTitle(QStringLiteral("grid"));
    // The title is how WaitForJob finds this job's PDF again, so it must be set before Print and
    // differ from other jobs in the queue.
    CPrintJob::AppPrinter().setDocName(title);
    MessageLog log;
    QVERIFY(CPrintJob::Print(view, PrintStart::Direct));
    QCOMPARE(log.texts, QStringList());
    const QString pdf = CPdfQueue::WaitForJob(title);
    QVERIFY2(!pdf.isEmpty(), "no job reached the PDF queue");
    const QList<QStringList> pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0], view.m_rows);
}

void tst_PrintJob::localePaper_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    // Neither language nor country code alone is taken for granted: en_CA and en_GB share a
    // language but not a paper, while en_CA and fr_CA differ in language and both use Letter.
    QTest::newRow("United States") << QStringLiteral("en_US") << QPageSize::Letter;
    QTest::newRow("Canada, English") << QStringLiteral("en_CA") << QPageSize::Letter;
    QTest::newRow("United Kingdom") << QStringLiteral("en_GB") << QPageSize::A4;
    QTest::newRow("Germany") << QStringLiteral("de_DE") << QPageSize::A4;
    QTest::newRow("Canada, French") << QStringLiteral("fr_CA") << QPageSize::Letter;
    QTest::newRow("C") << QStringLiteral("C") << QPageSize::A4;
}

void tst_PrintJob::localePaper()
{
    QFETCH(QString, locale);
    QFETCH(QPageSize::PageSizeId, paper);
    QCOMPARE(CPrintJob::LocalePaperSize(QLocale(locale)).id(), paper);
}

QTEST_MAIN(tst_PrintJob)
#include "tst_printjob.moc"
