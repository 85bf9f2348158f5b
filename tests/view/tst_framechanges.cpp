// The cells a fast mouse changes within a frame: every one of them is in the
// region repainted at the frame's end, and a straight run is one rectangle.

#include "view/cells/framechanges.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<QPoint>)

class tst_FrameChanges : public QObject
{
    Q_OBJECT

private slots:
    void regionCoversEveryCell_data();
    void regionCoversEveryCell();
    void paneIsTakenOnce();
};

namespace {

QRect Cell(QPoint cell)
{
    // The pixels of an 8 by 12 cell behind a one-pixel frame: (3, 2) starts at (25, 25).
    // Neighbours touch without overlapping, so a straight run joins into an exact rectangle.
    return QRect(cell.x() * 8 + 1, cell.y() * 12 + 1, 8, 12);
}

} // namespace

void tst_FrameChanges::regionCoversEveryCell_data()
{
    QTest::addColumn<QList<QPoint>>("cells");
    // Rectangles gathered before they are joined. A cell that is already covered adds none, as on
    // the way back. At a corner the row keeps its last cell and the column below starts a second
    // rectangle. Cells that meet only diagonally stay apart.
    QTest::addColumn<int>("rects");
    QTest::newRow("one cell") << QList<QPoint>{{3, 2}} << 1;
    QTest::newRow("run to the right") << QList<QPoint>{{3, 2}, {4, 2}, {5, 2}, {6, 2}} << 1;
    QTest::newRow("run to the left") << QList<QPoint>{{6, 2}, {5, 2}, {4, 2}} << 1;
    QTest::newRow("there and back") << QList<QPoint>{{3, 2}, {4, 2}, {5, 2}, {4, 2}, {3, 2}} << 1;
    QTest::newRow("run down") << QList<QPoint>{{3, 2}, {3, 3}, {3, 4}} << 1;
    QTest::newRow("run up") << QList<QPoint>{{3, 4}, {3, 3}, {3, 2}} << 1;
    QTest::newRow("corner") << QList<QPoint>{{3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}} << 2;
    QTest::newRow("diagonal") << QList<QPoint>{{3, 2}, {4, 3}, {5, 4}} << 3;
    QTest::newRow("gap in a row") << QList<QPoint>{{3, 2}, {5, 2}} << 2;
    QTest::newRow("next row, not below") << QList<QPoint>{{3, 2}, {4, 2}, {5, 3}} << 2;
}

void tst_FrameChanges::regionCoversEveryCell()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, rects);
    CFrameChanges changes;
    QRegion expected;
    for (QPoint cell : cells) {
        changes.AddCell(Cell(cell));
        // The plain union of the cells, built without the class under test.
        expected |= Cell(cell);
    }
    QVERIFY(!changes.Empty());
    // Taking hands the region over and empties the store, so a second take yields nothing.
    const QRegion region = changes.TakeCells();
    QCOMPARE(region, expected);
    QVERIFY(changes.Empty());
    QCOMPARE(changes.TakeCells(), QRegion());
    // The gathered rectangles, before the region joins them.
    CFrameChanges again;
    // Gathered afresh, since the take emptied the first object. Equal regions say nothing about
    // how many rectangles were stored, so the count is checked on its own.
    for (QPoint cell : cells)
        again.AddCell(Cell(cell));
    QCOMPARE(again.Rects(), rects);
}

void tst_FrameChanges::paneIsTakenOnce()
{
    CFrameChanges changes;
    QVERIFY(changes.Empty());
    // A changed pane alone makes the object non-empty, with no cell added; taking it clears the
    // mark.
    changes.PaneChanged();
    QVERIFY(!changes.Empty());
    QVERIFY(changes.TakePane());
    QVERIFY(!changes.TakePane());
    QVERIFY(changes.Empty());
}

// No application object is needed: nothing here opens a window or runs an event loop.
QTEST_APPLESS_MAIN(tst_FrameChanges)
#include "tst_framechanges.moc"
