// The mouse on the view: strokes, Shift-drag corners, the rubber band, and
// a gesture whose release never comes.

#include "common/viewfixture.h"
#include "view/gestures/gestures.h"

#include <QTest>

using namespace ids;

class tst_Pointer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pointerStrokes();
    void shiftDragSetsTheCorners();
    void bandMatchesThePaintedBlock_data();
    void bandMatchesThePaintedBlock();
    void lostReleaseEndsTheGesture_data();
    void lostReleaseEndsTheGesture();
};

void tst_Pointer::init()
{
    CSettingsStore::RemoveAll();
}

void tst_Pointer::cleanup()
{
    SetModalPresenter(nullptr);
    SetMessagePresenter(nullptr);
}

void tst_Pointer::pointerStrokes()
{
    CFixture f(10, 5);
    f.Show();
    f.view->m_tool = '*';
    f.view->m_join = 1;
    const int undoBefore = f.doc->m_undoCurrent;

    // Two separate clicks: the second press finds "*" and joins.
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(1, 1));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(1, 1));
    QCOMPARE(f.doc->m_rows[1][1], '*');
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(1, 1));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(1, 1));
    QCOMPARE(f.doc->m_rows[1][1], '+');

    // A double click's second press is nothing at all.
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(3, 1));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(3, 1));
    const int undoAfterClick = f.doc->m_undoCurrent;
    f.Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, f.CellCentre(3, 1));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(3, 1));
    QCOMPARE(f.doc->m_rows[1][3], '*');
    QCOMPARE(f.doc->m_undoCurrent, undoAfterClick);
    QCOMPARE(undoAfterClick, (undoBefore + 3) % COrvendalDoc::kUndoSlots);

    // A drag goes on outside the view and back; the release ends it.
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(0, 3));
    QCOMPARE(f.view->m_drawing, 1);
    f.Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(-40, -40));
    f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(2, 3));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(2, 3));
    QCOMPARE(f.view->m_drawing, 0);
    f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(4, 3));
    QCOMPARE(QByteArray(f.doc->m_rows[3]), QByteArray("* *       "));
    QVERIFY(f.doc->IsModified());

    // The right press takes a cell back.
    f.Mouse(QEvent::MouseButtonPress, Qt::RightButton, f.CellCentre(1, 1));
    QCOMPARE(f.doc->m_rows[1][1], '*');
}

void tst_Pointer::shiftDragSetsTheCorners()
{
    CFixture f(10, 10);
    f.Show();
    f.Select(4, 4, 6, 6);
    // Outside the grid a Shift press leaves the selection alone.
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(200, 5), Qt::ShiftModifier);
    QVERIFY(!f.view->Gestures().Selecting());
    QCOMPARE(f.doc->m_selX1, 4);
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(200, 5));

    f.doc->SetModifiedFlag(false);
    const int undo = f.doc->m_undoCurrent;
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(2, 3), Qt::ShiftModifier);
    QVERIFY(f.view->Gestures().Selecting());
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}),
             QList<int>({2, 3, 2, 3}));
    // Shift may go: the drag goes on until the release. A jump out to the
    // left takes the far corner along its path to column 0; a path that
    // stays outside leaves it there.
    f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(5, 7));
    f.Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(-30, f.CellCentre(0, 8).y()));
    f.Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(-30, 500));
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}),
             QList<int>({2, 3, 0, 8}));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(5, 7));
    QVERIFY(!f.view->Gestures().Selecting());
    QCOMPARE(f.doc->m_selX2, 0);
    // A selection is no edit.
    QVERIFY(!f.doc->IsModified());
    QCOMPARE(f.doc->m_undoCurrent, undo);
}

void tst_Pointer::bandMatchesThePaintedBlock_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("unscrolled") << QPoint(0, 0);
    // Column 0 then lies left of the view: the far corner still follows.
    QTest::newRow("scrolled") << QPoint(13, 7);
}

void tst_Pointer::bandMatchesThePaintedBlock()
{
    QFETCH(QPoint, scroll);

    CFixture f(40, 30);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c)
            f.Put(c, r, char('a' + (c + r) % 26));
    f.view->m_grid = 1;
    f.Show(QSize(200, 150));
    f.view->ScrollToPosition(scroll);
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(2, 3), Qt::ShiftModifier);
    QApplication::processEvents();
    const QRect shownArea(scroll, f.view->viewport()->size());

    const QSize cell(8, 12);
    QRect band(QPoint(2, 3), QPoint(2, 3));
    const QPoint moves[] = {{5, 7}, {6, 8}, {6, 8}, {5, 7}, {0, 1}, {11, 9}};
    for (QPoint to : moves) {
        f.view->drawn.clear();
        f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(to.x(), to.y()));
        const QRect before = cells::BlockRect(2, 3, band.right(), band.bottom(), cell);
        const QRect after = cells::BlockRect(2, 3, to.x(), to.y(), cell);
        band.setBottomRight(to);
        // Painted at once, and only where the old and the new band differ.
        QRegion repainted;
        for (const QRegion &r : std::as_const(f.view->drawn))
            repainted |= r;
        QCOMPARE(repainted, QRegion(before).xored(QRegion(after)) & QRegion(shownArea));
        // The window shows what a whole paint of the new selection shows.
        QCOMPARE(f.Shown(), f.Render().copy(shownArea));
        // A repaint across the band's edge (part of the window uncovered)
        // leaves what the next move expects.
        f.view->viewport()->repaint(QRect(20, 20, 37, 41));
        QCOMPARE(f.Shown(), f.Render().copy(shownArea));
    }
}

void tst_Pointer::lostReleaseEndsTheGesture_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("corners");

    // The left release of the first gesture never comes, as when a modal
    // window opened during the drag. L left press, S the same with Shift,
    // M move with the left button, m move with only the right one, R right
    // press; then column,row.
    QTest::newRow("a right drag after it draws nothing")
        << int('*') << "L1,1 M2,1 R5,1 m6,1 m7,1"
        << "..........\n"
           ".**.......\n"
        << QList<int>{-1, -1, -1, -1};
    QTest::newRow("the next Auto stroke starts afresh")
        << int(AUTO_TOOL) << "L0,0 M0,0 M1,0 M2,0 L5,0 M5,0 M5,1"
        << ".--.......\n"
           ".....|....\n"
        << QList<int>{-1, -1, -1, -1};
    QTest::newRow("a stroke after a band draws")
        << int('*') << "S1,1 M3,1 L6,1 M7,1"
        << "..........\n"
           "......**..\n"
        << QList<int>{1, 1, 3, 1};
}

void tst_Pointer::lostReleaseEndsTheGesture()
{
    QFETCH(int, tool);
    QFETCH(QString, events);
    QFETCH(QString, after);
    QFETCH(QList<int>, corners);

    CFixture f(10, 2);
    f.Show();
    f.view->m_tool = static_cast<unsigned char>(tool);
    for (const QString &event : events.split(QLatin1Char(' '))) {
        const QStringList at = event.mid(1).split(QLatin1Char(','));
        const QPoint point = f.CellCentre(at[0].toInt(), at[1].toInt());
        switch (event[0].toLatin1()) {
        case 'L': f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, point); break;
        case 'S': f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, point, Qt::ShiftModifier); break;
        case 'M': f.Mouse(QEvent::MouseMove, Qt::NoButton, point); break;
        case 'm': f.Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, point); break;
        case 'R': f.Mouse(QEvent::MouseButtonPress, Qt::RightButton, point); break;
        }
    }
    QString grid;
    for (int r = 0; r < 2; ++r)
        grid += QString::fromLatin1(f.doc->m_rows[r]).replace(QLatin1Char(' '), QLatin1Char('.')) + QLatin1Char('\n');
    QCOMPARE(grid, after);
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}), corners);
}

QTEST_MAIN(tst_Pointer)
#include "tst_pointer.moc"
