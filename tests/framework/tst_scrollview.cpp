// The scrolling view: scroll bars follow the sizes, and painting is in
// document coordinates.

#include "common/framefixture.h"

#include <QtTest>

using namespace ids;

class tst_ScrollView : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void scrollBarsFollowSizes();
    void paintIsInDocumentCoordinates();
};

void tst_ScrollView::init()
{
    CSettingsStore::RemoveAll();
}

void tst_ScrollView::scrollBarsFollowSizes()
{
    FakeView view;
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QSize area = view.viewport()->size();
    view.SetScrollSizes(QSize(1000, 800), QSize(100, 50), QSize(10, 5));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 1000 - area.width());
    QCOMPARE(view.verticalScrollBar()->maximum(), 800 - area.height());
    QCOMPARE(view.horizontalScrollBar()->pageStep(), 100);
    QCOMPARE(view.verticalScrollBar()->singleStep(), 5);
    view.ScrollToPosition(QPoint(30, 40));
    QCOMPARE(view.GetScrollPosition(), QPoint(30, 40));

    // A surface smaller than the viewport does not scroll.
    view.SetScrollSizes(QSize(50, 50), QSize(10, 10), QSize(1, 1));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(view.GetScrollPosition(), QPoint(0, 0));
}

void tst_ScrollView::paintIsInDocumentCoordinates()
{
    FakeView view;
    view.resize(200, 160);
    view.SetScrollSizes(QSize(400, 400), QSize(50, 50), QSize(1, 1));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.ScrollToPosition(QPoint(30, 40));
    const QImage shot = view.viewport()->grab().toImage();
    QCOMPARE(view.drawnPrinting, false);
    // The region painted, in document coordinates, starts at the scroll
    // position.
    QCOMPARE(view.drawnRegion.boundingRect().topLeft(), QPoint(30, 40));
    // Document (0..99) is red, (100, 100) blue: at viewport (70, 60).
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(69, 59), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(70, 60), QColor(Qt::blue));
    // Beyond the surface, the window colour shows. (Inside it the paint
    // leaves every pixel to OnDraw, so only past its edge is the colour
    // known.)
    view.SetScrollSizes(QSize(100, 100), QSize(50, 50), QSize(1, 1));
    const QImage small = view.viewport()->grab().toImage();
    QCOMPARE(small.pixelColor(99, 99), QColor(Qt::red));
    QCOMPARE(small.pixelColor(120, 100), view.palette().color(QPalette::Window));
    QCOMPARE(small.pixelColor(50, 120), view.palette().color(QPalette::Window));
}

QTEST_MAIN(tst_ScrollView)
#include "tst_scrollview.moc"
