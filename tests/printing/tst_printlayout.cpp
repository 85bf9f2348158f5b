// The page layout: which cells each page holds, and every cell of a drawing
// on paper exactly once, on its page, read back from the PDF.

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

// Checks paging in two stages, first as arithmetic and then on paper. The layout test hands
// LayoutPrintPages a grid and a page size in pixels and compares the page list, including its
// order. The second test prints a patterned grid to a PDF, asks CPrintJob::Pages for the layout on
// the same printer, and uses it to cut the expected text out of the rows. The metatype
// declarations let the layout types travel as test data columns.
Q_DECLARE_METATYPE(CPrintCells)
Q_DECLARE_METATYPE(QList<CPrintPage>)

class tst_PrintLayout : public CPrintTest
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void everyCellReachesItsPage_data();
    void everyCellReachesItsPage();
};

void tst_PrintLayout::layout_data()
{
    QTest::addColumn<CPrintCells>("grid");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QList<CPrintPage>>("pages");

    // A page of 1 + 10 * 8 by 1 + 5 * 13 pixels holds exactly 10 by 5 cells.
    const QSize page(81, 66);
    QTest::newRow("fits on one page")
        << CPrintCells{10, 5, {8, 13}} << page << QList<CPrintPage>{{0, 10, 0, 5}};
    // One pixel goes off before dividing: (80 - 1) / 8 gives 9 columns and (65 - 1) / 13 gives 4
    // rows, so 10 by 5 cells need four pages.
    QTest::newRow("one pixel short drops a row and a column")
        << CPrintCells{10, 5, {8, 13}} << QSize(80, 65)
        << QList<CPrintPage>{{0, 9, 0, 4}, {0, 9, 4, 1}, {9, 1, 0, 4}, {9, 1, 4, 1}};
    QTest::newRow("rows go on down the next pages")
        << CPrintCells{4, 12, {8, 13}} << page
        << QList<CPrintPage>{{0, 4, 0, 5}, {0, 4, 5, 5}, {0, 4, 10, 2}};
    QTest::newRow("columns go on across, each band down first")
        << CPrintCells{25, 7, {8, 13}} << page
        << QList<CPrintPage>{{0, 10, 0, 5}, {0, 10, 5, 2}, {10, 10, 0, 5}, {10, 10, 5, 2},
                             {20, 5, 0, 5}, {20, 5, 5, 2}};
    // The plain count (81 - 1) / 100 is 0, yet each page must take at least one cell for the
    // layout to move on.
    QTest::newRow("a cell larger than the page still prints, one a page")
        << CPrintCells{2, 1, {100, 100}} << page << QList<CPrintPage>{{0, 1, 0, 1}, {1, 1, 0, 1}};
    QTest::newRow("nothing to print") << CPrintCells{0, 0, {8, 13}} << page << QList<CPrintPage>{};
}

void tst_PrintLayout::layout()
{
    QFETCH(CPrintCells, grid);
    QFETCH(QSize, page);
    QFETCH(QList<CPrintPage>, pages);
    const QList<CPrintPage> got = LayoutPrintPages(grid, page);
    // The sizes must match first, because the loop indexes both lists with the same i.
    QCOMPARE(got.size(), pages.size());
    for (int i = 0; i < got.size(); ++i) {
        const CPrintPage &g = got[i];
        const CPrintPage &e = pages[i];
        QVERIFY2(g == e, qPrintable(QStringLiteral("page %1: columns %2+%3 rows %4+%5")
                                        .arg(i + 1).arg(g.firstColumn).arg(g.columns)
                                        .arg(g.firstRow).arg(g.rows)));
    }
}

void tst_PrintLayout::everyCellReachesItsPage_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("taller than a page") << 30 << 200;
    QTest::newRow("wider than a page") << 256 << 3;
    QTest::newRow("the largest grid") << 256 << 256;
}

void tst_PrintLayout::everyCellReachesItsPage()
{
    if (!HaveTool(QStringLiteral("pdftotext")))
        QSKIP("no pdftotext (poppler-utils)");
    QFETCH(int, columns);
    QFETCH(int, rows);
    const QString pdf = m_tmp.filePath(QStringLiteral("cells-%1x%2.pdf").arg(columns).arg(rows));
    PrintToFile(pdf);
    CTextGridView view(PatternRows(columns, rows));
    MessageLog log;
    QVERIFY(CPrintJob::Print(view, PrintStart::Direct));
    QCOMPARE(log.texts, QStringList());

    const QList<CPrintPage> layout = CPrintJob::Pages(view, CPrintJob::AppPrinter());
    // A grid that fitted on one page would pass without testing any page break.
    QVERIFY(layout.size() > 1);
    const QList<QStringList> pages = PdfPages(pdf);
    QCOMPARE(pages.size(), layout.size());
    for (int i = 0; i < layout.size(); ++i) {
        const CPrintPage &p = layout[i];
        QStringList expected;
        // Cuts the page's block out of the grid: a page {10, 10, 5, 2} expects characters 10 to 19
        // of rows 5 and 6. A cell lost, doubled or moved at a page edge makes the lists differ.
        for (int r = p.firstRow; r < p.firstRow + p.rows; ++r)
            expected.append(view.m_rows[r].mid(p.firstColumn, p.columns));
        QCOMPARE(pages[i], expected);
    }
}

QTEST_MAIN(tst_PrintLayout)
#include "tst_printlayout.moc"
