// Points to cells and back: the cell under a point, the scroll sizes, and
// the area one cell repaints.

#include "common/viewfixture.h"

#include <QTest>

using namespace ids;

class tst_CellMapping : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellFromPoint_data();
    void cellFromPoint();
    void scrollSizes();
    void invalidateCell();
};

void tst_CellMapping::init()
{
    // Stored settings outlive a view, so each test begins with none left over from another.
    CSettingsStore::RemoveAll();
}

void tst_CellMapping::cleanup()
{
    SetModalPresenter(nullptr);
    SetMessagePresenter(nullptr);
}

void tst_CellMapping::cellFromPoint_data()
{
    // With 8 by 12 cells behind a one-pixel frame, the expected values fit (x + scroll - 1) / 8
    // and (y + scroll - 1) / 12 in integer division, which truncates toward zero. So x = -6 gives
    // -7 / 8 = 0 and still counts as inside, while x = -7 gives -8 / 8 = -1.
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inGrid");

    QTest::newRow("first pixel of the first cell") << QPoint() << QPoint(1, 1) << 0 << 0 << true;
    QTest::newRow("last pixel of the first cell") << QPoint() << QPoint(8, 12) << 0 << 0 << true;
    QTest::newRow("first pixel of the second cell") << QPoint() << QPoint(9, 13) << 1 << 1 << true;
    QTest::newRow("frame corner") << QPoint() << QPoint(0, 0) << 0 << 0 << true;
    QTest::newRow("scrolled") << QPoint(16, 24) << QPoint(1, 1) << 2 << 2 << true;
    QTest::newRow("last column") << QPoint() << QPoint(640, 5) << 79 << 0 << true;
    QTest::newRow("right frame line") << QPoint() << QPoint(641, 5) << 80 << 0 << false;
    QTest::newRow("left of the view, truncated to 0") << QPoint() << QPoint(-6, 5) << 0 << 0 << true;
    QTest::newRow("further left") << QPoint() << QPoint(-7, 5) << -1 << 0 << false;
    QTest::newRow("above, truncated to 0") << QPoint() << QPoint(5, -10) << 0 << 0 << true;
    QTest::newRow("further up") << QPoint() << QPoint(5, -11) << 0 << -1 << false;
    QTest::newRow("bottom frame line") << QPoint() << QPoint(5, 289) << 0 << 24 << false;
}

void tst_CellMapping::cellFromPoint()
{
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, point);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, inGrid);

    CFixture f;
    f.Show();
    f.view->ScrollToPosition(scroll);
    // The view must have taken the scroll unclamped, or the expected cells would be off.
    QCOMPARE(f.view->GetScrollPosition(), scroll);
    // No row expects 99, so a call that leaves the outputs unset is caught, also when it returns
    // false.
    int c = 99;
    int r = 99;
    QCOMPARE(f.view->CellFromPoint(point, c, r), inGrid);
    QCOMPARE(c, column);
    QCOMPARE(r, row);
}

void tst_CellMapping::scrollSizes()
{
    CFixture f(80, 24);
    // One frame pixel on each side: 80 * 8 + 2 = 642 and 24 * 12 + 2 = 290. The page steps are a
    // tenth of these, the single steps a tenth of the page steps, rounded down.
    QCOMPARE(f.view->GetTotalSize(), QSize(642, 290));
    QCOMPARE(f.view->horizontalScrollBar()->pageStep(), 64);
    QCOMPARE(f.view->verticalScrollBar()->pageStep(), 29);
    QCOMPARE(f.view->horizontalScrollBar()->singleStep(), 6);
    QCOMPARE(f.view->verticalScrollBar()->singleStep(), 2);

    // Each initial update measures again and follows the grid.
    f.view->cell = QSize(10, 20);
    f.view->OnInitialUpdate();
    QCOMPARE(f.view->m_charWidth, 10);
    QCOMPARE(f.view->m_lineHeight, 20);
    QCOMPARE(f.view->GetTotalSize(), QSize(802, 482));
}

void tst_CellMapping::invalidateCell()
{
    CFixture f;
    f.Show();
    for (QPoint scroll : {QPoint(0, 0), QPoint(16, 24)}) {
        f.view->ScrollToPosition(scroll);
        // Paints still pending from the show and the scroll are handled first, so the one counted
        // below comes from InvalidateCell.
        QApplication::processEvents();
        f.view->drawn.clear();
        f.view->InvalidateCell(3, 2);
        QTRY_COMPARE(f.view->drawn.size(), 1);
        // Recorded in surface coordinates: 1 + 3 * 8 = 25 and 1 + 2 * 12 = 25 at either scroll
        // position.
        QCOMPARE(f.view->drawn.front(), QRegion(QRect(25, 25, 8, 12)));
    }
}

QTEST_MAIN(tst_CellMapping)
#include "tst_cellmapping.moc"
