// What the rubber band repaints while it is dragged: nothing while the corner
// stays in its cell, and otherwise only the cells whose inversion changed, in
// one paint.

#include "document/orvendaldoc.h"
#include "framework/settingsstore.h"
#include "view/gestures/gestures.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

namespace {

// Cells of 8 x 12 pixels, and a record of what each paint was asked to cover.
class CRecordingView : public COrvendalView
{
public:
    QList<QRegion> drawn;
    QSize MeasureCells() const override { return QSize(8, 12); }
    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override
    {
        if (!printing)
            drawn.append(region);
        COrvendalView::OnDraw(painter, region, printing);
    }
};

// The document box of the cells from (c0, r0) to (c1, r1), both included.
QRect Cells(int c0, int r0, int c1, int r1)
{
    return QRect(c0 * 8 + 1, r0 * 12 + 1, (c1 - c0 + 1) * 8, (r1 - r0 + 1) * 12);
}

} // namespace

class tst_BandRepaint : public QObject
{
    Q_OBJECT

private slots:
    void moves_data();
    void moves();
};

void tst_BandRepaint::moves_data()
{
    // The anchor is cell (2, 3); the far corner is at `from` when the move
    // to a point inside cell `to` comes. `within` moves inside the cell.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRegion>("repainted");

    QTest::newRow("inside the corner's cell") << QPoint(10, 8) << QPoint(10, 8) << QRegion();
    QTest::newRow("inside the anchor's cell") << QPoint(2, 3) << QPoint(2, 3) << QRegion();
    QTest::newRow("one column wider") << QPoint(10, 8) << QPoint(11, 8) << QRegion(Cells(10, 3, 10, 7));
    QTest::newRow("one row shorter") << QPoint(10, 8) << QPoint(10, 7) << QRegion(Cells(2, 7, 9, 7));
    QTest::newRow("one cell diagonally")
        << QPoint(10, 8) << QPoint(11, 9) << (QRegion(Cells(10, 3, 10, 8)) | QRegion(Cells(2, 8, 9, 8)));
    QTest::newRow("wider and shorter")
        << QPoint(10, 8) << QPoint(12, 6) << (QRegion(Cells(10, 3, 11, 5)) | QRegion(Cells(2, 6, 9, 7)));
    // Across the anchor the bands share no cell: both are repainted whole.
    QTest::newRow("flipped over the anchor")
        << QPoint(10, 8) << QPoint(0, 1) << (QRegion(Cells(2, 3, 9, 7)) | QRegion(Cells(0, 1, 1, 2)));
    QTest::newRow("from the insertion point") << QPoint(2, 3) << QPoint(4, 5) << QRegion(Cells(2, 3, 3, 4));
    QTest::newRow("back to the anchor's row") << QPoint(10, 8) << QPoint(10, 3) << QRegion(Cells(2, 3, 9, 7));
}

void tst_BandRepaint::moves()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRegion, repainted);

    COrvendalDoc doc(nullptr, QSize(40, 30));
    CRecordingView view;
    doc.AddView(&view);
    view.OnInitialUpdate();
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QWidget *viewport = view.viewport();
    auto send = [&](QEvent::Type type, QPoint cell, Qt::KeyboardModifiers keys, int dx = 4, int dy = 6) {
        const QPointF at(cell.x() * 8 + 1 + dx, cell.y() * 12 + 1 + dy);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, keys);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(2, 3), Qt::ShiftModifier);
    if (from != QPoint(2, 3))
        send(QEvent::MouseMove, from, Qt::NoModifier);
    QApplication::processEvents();
    view.drawn.clear();

    // At another pixel of the cell, so that a move inside it is a real move.
    send(QEvent::MouseMove, to, Qt::NoModifier, 6, 9);
    QCOMPARE(QList<int>({doc.m_selX2, doc.m_selY2}), QList<int>({to.x(), to.y()}));
    if (repainted.isEmpty()) {
        QVERIFY2(view.drawn.isEmpty(), "a move inside the cell repaints nothing");
    } else {
        QCOMPARE(view.drawn.size(), 1);
        QCOMPARE(view.drawn.first(), repainted);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoModifier);
    QVERIFY(!view.Gestures().Selecting());
    doc.RemoveView(&view);
}

QTEST_MAIN(tst_BandRepaint)
#include "tst_bandrepaint.moc"
