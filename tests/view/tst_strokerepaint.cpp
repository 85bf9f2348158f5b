// How a stroke's cells reach the screen: the first change of a display frame
// at once, the frame's other changes together when it ends, and whatever is
// left at the release, so a fast mouse paints once per frame.

#include "document/orvendaldoc.h"
#include "framework/settingsstore.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

// Cells of 8 x 12 pixels, and a record of what each paint covered.
class CRecordingView : public COrvendalView
{
public:
    QRegion drawn;
    int paints = 0;
    QSize MeasureCells() const override { return QSize(8, 12); }
    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override
    {
        if (!printing) {
            drawn |= region;
            ++paints;
        }
        COrvendalView::OnDraw(painter, region, printing);
    }
};

QRegion Cells(int c0, int c1, int row)
{
    return QRegion(c0 * 8 + 1, row * 12 + 1, (c1 - c0 + 1) * 8, 12);
}

} // namespace

class tst_StrokeRepaint : public QObject
{
    Q_OBJECT

private slots:
    void fastStrokePaintsPerFrame();
};

void tst_StrokeRepaint::fastStrokePaintsPerFrame()
{
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), '*');
    COrvendalDoc doc(nullptr, QSize(40, 20));
    CRecordingView view;
    doc.AddView(&view);
    view.OnInitialUpdate();
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();

    QWidget *viewport = view.viewport();
    auto send = [&](QEvent::Type type, int column) {
        const QPointF at(column * 8 + 5, 2 * 12 + 7);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    view.drawn = QRegion();
    view.paints = 0;
    // The press writes the first cell and shows it at once; the keyboard
    // cursor, shown in the focused view, leaves the top-left cell for it.
    send(QEvent::MouseButtonPress, 3);
    QApplication::processEvents();
    QCOMPARE(view.drawn, view.hasFocus() ? Cells(3, 3, 2) | Cells(0, 0, 0) : Cells(3, 3, 2));

    // The moves of the same frame wait for its end, then show in one paint.
    view.drawn = QRegion();
    view.paints = 0;
    for (int c = 4; c <= 9; ++c)
        send(QEvent::MouseMove, c);
    QApplication::processEvents();
    QCOMPARE(QByteArray(doc.m_rows[2], 11), QByteArray("   *******"" "));
    // The first move's path starts in the pressed cell, which it writes again.
    QTRY_COMPARE(view.drawn, Cells(3, 9, 2));
    QCOMPARE(view.paints, 1);

    // A frame without changes ends the pacing: the next change shows at once.
    QTest::qWait(50);
    view.drawn = QRegion();
    send(QEvent::MouseMove, 10);
    QApplication::processEvents();
    QCOMPARE(view.drawn, Cells(10, 10, 2));

    // The release shows what is left of the frame at once.
    view.drawn = QRegion();
    send(QEvent::MouseMove, 11);
    send(QEvent::MouseMove, 12);
    send(QEvent::MouseButtonRelease, 12);
    QApplication::processEvents();
    QCOMPARE(view.drawn, Cells(11, 12, 2));
    QCOMPARE(QByteArray(doc.m_rows[2], 14), QByteArray("   **********"" "));
    doc.RemoveView(&view);
}

QTEST_MAIN(tst_StrokeRepaint)
#include "tst_strokerepaint.moc"
