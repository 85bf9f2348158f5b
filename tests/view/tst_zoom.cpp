/*
 * Checks that zooming a text-grid view changes the size of its font and cells, and that drawing,
 * pointer handling, scrolling and the settings store agree with the new size. The stepping rules
 * are tested on a bare CZoom; the rest drives a real document and view through CZoomFixture with
 * commands and synthetic events, then compares the cells with an independent font measurement.
 * Pixel tests draw into images and compare sets of changed pixels. The settings store is shared
 * between tests, so it is emptied before each run, and a stored zoom has to be written before the
 * fixture is built.
 */
#include "document/orvendaldoc.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/settingsstore.h"
#include "view/cells/cellgeometry.h"
#include "view/cells/zoom.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <set>

using namespace ids;

namespace {

// Background for screen renders. The view paints white, black, red and blue in these tests, so a
// pixel that is still grey was not painted at all.
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

const QString kView = QStringLiteral("View");
const QString kZoom = QStringLiteral("zoom");

// The cell the font gives at a zoom, measured here on its own, as the view
// must measure it at every size.
QSize CellAt(int percent, const QWidget *on)
{
    return cells::MeasureCell(cells::FixedFont(percent), on);
}

// One document with one view that measures its cells from the font.
struct CZoomFixture
{
    // The view is attached before its initial update, which measures the cells; tests can
    // therefore read Cell() right after construction, even without showing a window.
    explicit CZoomFixture(int width = 40, int height = 20)
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(width, height));
        view = std::make_unique<COrvendalView>();
        doc->AddView(view.get());
        view->OnInitialUpdate();
    }

    void Show(QSize size = QSize(300, 200))
    {
        view->resize(size);
        view->show();
        // Scroll ranges and pointer mapping depend on the real viewport size, so wait for the
        // window and let pending resize events run before a test scrolls or clicks.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
    }

    // Zooms in or out by commands until the view is at `percent`.
    void ZoomTo(int percent)
    {
        // `percent` has to be one of the 25% steps. With 110, the first loop would run up to 125
        // and the second back to 100, ending off the target. A failing QVERIFY leaves only this
        // helper, not the calling test.
        while (view->Zoom().Percent() < percent)
            QVERIFY(view->RunCommand(ID_VIEW_ZOOM_IN));
        while (view->Zoom().Percent() > percent)
            QVERIFY(view->RunCommand(ID_VIEW_ZOOM_OUT));
    }

    QSize Cell() const { return QSize(view->m_charWidth, view->m_lineHeight); }

    QImage Render(bool printing = false) const
    {
        // Four spare pixels to the right and below keep the background visible beyond the surface,
        // so painting outside the frame shows up.
        QImage image(view->GetTotalSize() + QSize(4, 4), QImage::Format_RGB32);
        image.fill(printing ? kWhite : kGrey);
        QPainter p(&image);
        view->OnDraw(p, QRegion(image.rect()), printing);
        return image;
    }

    // A point in the viewport `into` pixels into cell (column, row).
    QPoint PointIn(int column, int row, QPoint into) const
    {
        // CellRect gives surface coordinates; taking off the scroll position turns them into
        // viewport coordinates, so the result holds only until the next scroll or zoom.
        return cells::CellRect(column, row, Cell()).topLeft() + into - view->GetScrollPosition();
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // Qt reports the buttons held after the event, so a release of the only pressed button
        // carries none, while a press or a drag carries the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          keys);
        QApplication::sendEvent(view->viewport(), &event);
    }

    void Wheel(QPoint at, int angle, Qt::KeyboardModifiers keys)
    {
        // The turn goes in the angle delta, where 120 is one notch of a common wheel; the pixel
        // delta stays empty. sendEvent delivers at once, so the effect can be checked as soon as
        // this returns.
        QWheelEvent event(QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle),
                          Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // The length is passed explicitly, so the row is read as exactly m_width characters, trailing
    // blanks included.
    QString Row(int row) const { return QString::fromLatin1(doc->m_rows[row], doc->m_width); }

    // Members are destroyed in reverse order, so the view goes while the document it was added to
    // still exists.
    std::unique_ptr<COrvendalDoc> doc;
    std::unique_ptr<COrvendalView> view;
};

bool Enabled(const COrvendalView &view, int id)
{
    CCmdUIState ui(id);
    view.RunUpdate(ui);
    return ui.enabled;
}

std::set<std::pair<int, int>> Changed(const QImage &a, const QImage &b)
{
    // A set of positions lets a test demand an exact match: a missing pixel fails as surely as an
    // extra one. Both images must have the same size, which holds for two renders at the same
    // zoom.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.insert({x, y});
    return out;
}

} // namespace

// Qt Test runs the private slots in order; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row.
class tst_Zoom : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void steps_data();
    void steps();
    void wheelTurnsIntoSteps();
    void commandsMeasureAgainAndStop();
    void storedZoom_data();
    void storedZoom();

    void pointerFollowsTheCells_data();
    void pointerFollowsTheCells();
    void anchorCellStays_data();
    void anchorCellStays();
    void plainWheelScrolls();

    void pixelsAtDoubleSize();
    void printingUnaffected();
};

void tst_Zoom::init()
{
    // Runs before every test and every data row. Zoom commands write to the store, so without this
    // a new view would open at the zoom the previous run left behind.
    CSettingsStore::RemoveAll();
}

void tst_Zoom::steps_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("percent");

    QTest::newRow("normal") << QList<int>{} << 100;
    QTest::newRow("one in") << QList<int>{1} << 125;
    QTest::newRow("one out") << QList<int>{-1} << 75;
    // Twelve steps of 25 take 100 to exactly 400.
    QTest::newRow("up to the largest") << QList<int>{12} << 400;
    QTest::newRow("past the largest stops there") << QList<int>{12, 1} << 400;
    // Step counts this large would overflow if simply multiplied by 25 in an int; each must end at
    // its bound, first 400, then 50.
    QTest::newRow("far past both bounds") << QList<int>{1 << 30, -(1 << 30)} << 50;
    QTest::newRow("down to the smallest") << QList<int>{-1, -1} << 50;
    // Clamping happens at each call, not at the end: three steps down stop at 50 and one up gives
    // 75. An unclamped sum would reach 25 and come back to 50.
    QTest::newRow("past the smallest, then back") << QList<int>{-3, 1} << 75;
}

void tst_Zoom::steps()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, percent);

    CZoom zoom;
    for (int s : steps)
        zoom.Step(s);
    QCOMPARE(zoom.Percent(), percent);
    QCOMPARE(zoom.CanZoomIn(), percent < 400);
    QCOMPARE(zoom.CanZoomOut(), percent > 50);
    // The return value tells whether the zoom changed, so it must agree with CanZoomIn. This call
    // may move the zoom, which is why the percentage is compared before it.
    QCOMPARE(zoom.ZoomIn(), percent < 400);
    zoom.Reset();
    QCOMPARE(zoom.Percent(), 100);
    QVERIFY(!zoom.Reset());
}

void tst_Zoom::wheelTurnsIntoSteps()
{
    CZoom zoom;
    QCOMPARE(zoom.WheelSteps(120), 1);
    QCOMPARE(zoom.WheelSteps(-240), -2);
    // A touchpad's small turns add up to a notch.
    QCOMPARE(zoom.WheelSteps(50), 0);
    QCOMPARE(zoom.WheelSteps(50), 0);
    // The third 50 brings the sum to 150: one step is given out and 30 is kept.
    QCOMPARE(zoom.WheelSteps(50), 1);
    // What is left of a turn does not count against one the other way.
    QCOMPARE(zoom.WheelSteps(60), 0);
    // The kept 30 and the 60 make 90. If that counted against the reverse turn, 90 - 120 would
    // leave -30 and no step; dropping it gives a full step down.
    QCOMPARE(zoom.WheelSteps(-120), -1);
}

void tst_Zoom::commandsMeasureAgainAndStop()
{
    CZoomFixture f(40, 20);
    QCOMPARE(f.Cell(), CellAt(100, f.view->viewport()));
    QVERIFY(!Enabled(*f.view, ID_VIEW_ZOOM_RESET));

    QSize previous = f.Cell();
    for (int percent = 125; percent <= 400; percent += 25) {
        QVERIFY(Enabled(*f.view, ID_VIEW_ZOOM_IN));
        QVERIFY(f.view->RunCommand(ID_VIEW_ZOOM_IN));
        QCOMPARE(f.view->Zoom().Percent(), percent);
        QCOMPARE(CSettingsStore::GetProfileInt(kView, kZoom, 0), percent);
        QCOMPARE(f.Cell(), CellAt(percent, f.view->viewport()));
        // Not strictly larger, because font metrics are rounded and two neighbouring steps may
        // measure alike in one direction.
        QVERIFY(f.Cell().width() >= previous.width() && f.Cell().height() >= previous.height());
        QCOMPARE(f.view->GetTotalSize(), cells::SurfaceSize(40, 20, f.Cell()));
        previous = f.Cell();
    }
    QVERIFY(!Enabled(*f.view, ID_VIEW_ZOOM_IN));
    // The font itself grew: four times the size gives cells about four times as large.
    const QSize normal = CellAt(100, f.view->viewport());
    // Three times rather than four leaves room for rounding and hinting in the font metrics.
    QVERIFY(f.Cell().width() >= 3 * normal.width() && f.Cell().height() >= 3 * normal.height());
    // At the largest a further Zoom In changes nothing, not even the store.
    CSettingsStore::WriteProfileInt(kView, kZoom, 1234);
    // Called directly because the command is disabled here; the method has to respect the bound by
    // itself. The odd stored value would be overwritten if it saved anyway.
    f.view->ZoomIn();
    QCOMPARE(f.view->Zoom().Percent(), 400);
    QCOMPARE(CSettingsStore::GetProfileInt(kView, kZoom, 0), 1234);

    f.ZoomTo(50);
    QVERIFY(!Enabled(*f.view, ID_VIEW_ZOOM_OUT));
    QVERIFY(f.Cell().width() < CellAt(100, f.view->viewport()).width());
    f.view->ZoomOut();
    QCOMPARE(f.view->Zoom().Percent(), 50);

    QVERIFY(Enabled(*f.view, ID_VIEW_ZOOM_RESET));
    QVERIFY(f.view->RunCommand(ID_VIEW_ZOOM_RESET));
    QCOMPARE(f.view->Zoom().Percent(), 100);
    QCOMPARE(f.Cell(), CellAt(100, f.view->viewport()));
    QCOMPARE(CSettingsStore::GetProfileInt(kView, kZoom, 0), 100);

    // A New keeps the zoom: its initial update measures at the same size.
    f.ZoomTo(200);
    f.view->OnInitialUpdate();
    QCOMPARE(f.Cell(), CellAt(200, f.view->viewport()));
}

void tst_Zoom::storedZoom_data()
{
    QTest::addColumn<QString>("stored"); // null: nothing stored
    QTest::addColumn<int>("percent");

    QTest::newRow("nothing stored") << QString() << 100;
    QTest::newRow("a step") << QStringLiteral("200") << 200;
    QTest::newRow("the smallest") << QStringLiteral("50") << 50;
    QTest::newRow("the largest") << QStringLiteral("400") << 400;
    // 137 is 12 above 125 and 13 below 150, so it goes down; 140 is 15 above and 10 below, so it
    // goes up.
    QTest::newRow("between steps, nearer the lower") << QStringLiteral("137") << 125;
    QTest::newRow("between steps, nearer the upper") << QStringLiteral("140") << 150;
    QTest::newRow("too large") << QStringLiteral("100000") << 400;
    QTest::newRow("too small") << QStringLiteral("10") << 50;
    // Zero and negative values count as no usable setting and give 100, whereas a small positive
    // value such as 10 is clamped to 50.
    QTest::newRow("zero") << QStringLiteral("0") << 100;
    QTest::newRow("negative") << QStringLiteral("-200") << 100;
    QTest::newRow("not a number") << QStringLiteral("large") << 100;
    QTest::newRow("past 32 bits") << QStringLiteral("99999999999") << 100;
}

void tst_Zoom::storedZoom()
{
    QFETCH(QString, stored);
    QFETCH(int, percent);

    if (!stored.isNull())
        CSettingsStore::WriteProfileString(kView, kZoom, stored);
    // The value must be in the store by now, since building the fixture is what picks it up.
    CZoomFixture f(20, 10);
    QCOMPARE(f.view->Zoom().Percent(), percent);
    QCOMPARE(f.Cell(), CellAt(percent, f.view->viewport()));
    // Read, not written back: the store keeps what the user wrote until the
    // zoom changes.
    QCOMPARE(CSettingsStore::GetProfileString(kView, kZoom), stored);

    // The first window shows the whole grid at that size.
    const QSize total = cells::SurfaceSize(20, 10, f.Cell());
    QCOMPARE(f.view->GetTotalSize(), total);
    const int frame = 2 * f.view->frameWidth();
    const int bar = f.view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.view.get());
    // Room for both scroll bars is included on top of the frame, so the hint is larger than the
    // grid alone needs.
    QCOMPARE(f.view->sizeHint(), total + QSize(frame + bar, frame + bar));
}

void tst_Zoom::pointerFollowsTheCells_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("50%") << 50;
    QTest::newRow("125%") << 125;
    QTest::newRow("200%") << 200;
    QTest::newRow("400%") << 400;
}

void tst_Zoom::pointerFollowsTheCells()
{
    QFETCH(int, percent);

    CZoomFixture f(30, 12);
    f.Show(QSize(600, 400));
    f.ZoomTo(percent);
    const QSize cell = CellAt(percent, f.view->viewport());
    QCOMPARE(f.Cell(), cell);
    // The offset is deliberately not a whole number of cells, so cell edges do not line up with
    // the viewport edge and a mapping that ignores the scroll remainder fails.
    f.view->ScrollToPosition(QPoint(cell.width() * 2 + 3, cell.height() + 1));
    QApplication::processEvents();

    // The first and the last pixel of a cell map to it, the next pixel to
    // its neighbour.
    const QPoint last(cell.width() - 1, cell.height() - 1);
    int column = -1;
    int row = -1;
    QVERIFY(f.view->CellFromPoint(f.PointIn(6, 4, QPoint()), column, row));
    QCOMPARE(QPoint(column, row), QPoint(6, 4));
    QVERIFY(f.view->CellFromPoint(f.PointIn(6, 4, last), column, row));
    QCOMPARE(QPoint(column, row), QPoint(6, 4));
    // One pixel past the last in both directions lands in the diagonal neighbour, so (6, 4)
    // becomes (7, 5).
    QVERIFY(f.view->CellFromPoint(f.PointIn(6, 4, last + QPoint(1, 1)), column, row));
    QCOMPARE(QPoint(column, row), QPoint(7, 5));

    // A stroke lands in the cells under the pointer, edge pixels included.
    f.Mouse(QEvent::MouseButtonPress, f.PointIn(3, 2, QPoint()));
    f.Mouse(QEvent::MouseMove, f.PointIn(4, 2, last));
    f.Mouse(QEvent::MouseMove, f.PointIn(5, 2, QPoint(0, last.y())));
    f.Mouse(QEvent::MouseButtonRelease, f.PointIn(5, 2, QPoint()));
    // The stroke covers columns 3 to 5, and mid(2, 5) takes columns 2 to 6, so a blank on either
    // side proves that an edge pixel did not spill into a neighbour.
    QCOMPARE(f.Row(2).mid(2, 5), QStringLiteral(" *** "));
    QCOMPARE(f.Row(1).trimmed(), QString());
    QCOMPARE(f.Row(3).trimmed(), QString());

    // So do the insertion point and the far corner of a band.
    f.Mouse(QEvent::MouseButtonPress, f.PointIn(8, 5, last), Qt::ShiftModifier);
    f.Mouse(QEvent::MouseMove, f.PointIn(11, 7, QPoint()));
    f.Mouse(QEvent::MouseButtonRelease, f.PointIn(11, 7, QPoint()));
    // The QRects only pack the four selection values into one comparison. Pressing on the last
    // pixel of (8, 5) must still give 8, 5 and not round up to the next cell.
    QCOMPARE(QRect(QPoint(f.doc->m_selX1, f.doc->m_selY1), QPoint(f.doc->m_selX2, f.doc->m_selY2)),
             QRect(QPoint(8, 5), QPoint(11, 7)));
}

void tst_Zoom::anchorCellStays_data()
{
    QTest::addColumn<int>("angle");   // 0: Zoom In from the keys
    QTest::addColumn<int>("percent");

    QTest::newRow("wheel up a notch") << 120 << 125;
    // A single event of 360 is three notches, so it has to give 100 + 3 * 25 = 175 at once.
    QTest::newRow("wheel up three notches") << 360 << 175;
    QTest::newRow("wheel down a notch") << -120 << 75;
    QTest::newRow("the keys, about the top-left cell") << 0 << 125;
}

void tst_Zoom::anchorCellStays()
{
    QFETCH(int, angle);
    QFETCH(int, percent);

    CZoomFixture f(200, 100);
    f.Show(QSize(400, 300));
    const QSize before = f.Cell();
    // Far from every edge of the 200 by 100 grid, so the scroll position needed to hold the anchor
    // is not cut off by the scroll range.
    f.view->ScrollToPosition(QPoint(before.width() * 50 + 3, before.height() * 30 + 5));
    QApplication::processEvents();
    const QPoint pointer = angle ? QPoint(151, 97) : QPoint(0, 0);
    int column = -1;
    int row = -1;
    // The cell under the pointer is noted before zooming; the same viewport point must map to it
    // afterwards.
    QVERIFY(f.view->CellFromPoint(pointer, column, row));

    if (angle)
        f.Wheel(pointer, angle, Qt::ControlModifier);
    else
        QVERIFY(f.view->RunCommand(ID_VIEW_ZOOM_IN));
    QCOMPARE(f.view->Zoom().Percent(), percent);
    QCOMPARE(f.Cell(), CellAt(percent, f.view->viewport()));
    int after = -1;
    int afterRow = -1;
    QVERIFY(f.view->CellFromPoint(pointer, after, afterRow));
    QCOMPARE(QPoint(after, afterRow), QPoint(column, row));
}

void tst_Zoom::plainWheelScrolls()
{
    CZoomFixture f(200, 100);
    f.Show(QSize(400, 300));
    f.Wheel(QPoint(100, 100), -120, Qt::NoModifier);
    // A negative angle turns the wheel towards the user, which scrolls down from the top.
    QVERIFY(f.view->GetScrollPosition().y() > 0);
    QCOMPARE(f.view->Zoom().Percent(), 100);

    // At a bound Ctrl+wheel neither zooms nor scrolls.
    f.ZoomTo(400);
    // Taken after ZoomTo, because zooming itself may move the scroll position.
    const QPoint scroll = f.view->GetScrollPosition();
    f.Wheel(QPoint(100, 100), 120, Qt::ControlModifier);
    QCOMPARE(f.view->Zoom().Percent(), 400);
    QCOMPARE(f.view->GetScrollPosition(), scroll);
}

void tst_Zoom::pixelsAtDoubleSize()
{
    CZoomFixture f(6, 4);
    f.ZoomTo(200);
    const QSize cell = CellAt(200, f.view->viewport());
    const int w = cell.width();
    const int h = cell.height();
    // Two pixels of slack for rounding in the two separate measurements.
    QVERIFY(w >= 2 * CellAt(100, f.view->viewport()).width() - 2);
    const QImage plain = f.Render();

    // The frame: one-pixel black lines at 0 and at W*w + 1, H*h + 1.
    for (int x = 0; x <= 6 * w + 1; ++x) {
        QCOMPARE(plain.pixel(x, 0), kBlack);
        QCOMPARE(plain.pixel(x, 4 * h + 1), kBlack);
        QCOMPARE(plain.pixel(x, 4 * h + 2), kGrey);
    }
    for (int y = 0; y <= 4 * h + 1; ++y) {
        QCOMPARE(plain.pixel(0, y), kBlack);
        QCOMPARE(plain.pixel(6 * w + 1, y), kBlack);
        QCOMPARE(plain.pixel(6 * w + 2, y), kGrey);
    }
    // The cells start one pixel in, after the frame line, hence the + 1 in the cell boxes below;
    // the last cell pixel is at 6 * w, 4 * h.
    QCOMPARE(plain.pixel(1, 1), kWhite);
    QCOMPARE(plain.pixel(6 * w, 4 * h), kWhite);

    // The insertion point: the cursor's frame, as thick as the larger cell asks.
    f.doc->m_selX1 = f.doc->m_selX2 = 4;
    f.doc->m_selY1 = f.doc->m_selY2 = 2;
    // An eighth of the cell's shorter side, but at least 2: a side of 24 gives 3, while 15 gives 1
    // and is raised to 2.
    const int t = std::max(2, std::min(w, h) / 8);
    std::set<std::pair<int, int>> mark;
    for (int y = 2 * h + 1; y < 3 * h + 1; ++y)
        for (int x = 4 * w + 1; x < 5 * w + 1; ++x)
            if (x < 4 * w + 1 + t || x >= 5 * w + 1 - t || y < 2 * h + 1 + t || y >= 3 * h + 1 - t)
                mark.insert({x, y});
    const QImage marked = f.Render();
    QCOMPARE(Changed(plain, marked), mark);
    // Changed only tells where pixels differ, so the colour is sampled separately, at a point
    // inside the mark's border.
    QCOMPARE(marked.pixel(4 * w + 2, 2 * h + 2), qRgb(255, 0, 0));

    // The block: exactly the boxes of the covered cells, inverted.
    f.doc->m_selX2 = 1;
    f.doc->m_selY2 = 3;
    const QImage block = f.Render();
    std::set<std::pair<int, int>> inverted;
    for (int y = 2 * h + 1; y < 3 * h + 1; ++y)
        for (int x = 1 * w + 1; x < 4 * w + 1; ++x)
            inverted.insert({x, y});
    QCOMPARE(Changed(plain, block), inverted);
    // Removes the selection, so that the next render differs from `plain` by the dots alone.
    f.doc->m_selX1 = -1;

    // The dots: one blue pixel in the middle of every cell.
    f.view->RunCommand(ID_VIEW_GRID);
    const QImage dotted = f.Render();
    std::set<std::pair<int, int>> dots;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            dots.insert({c * w + w / 2 + 1, r * h + h / 2 + 1});
    QCOMPARE(Changed(plain, dotted), dots);
    QCOMPARE(dotted.pixel(5 * w + w / 2 + 1, 3 * h + h / 2 + 1), qRgb(0, 0, 255));
    // The command is a toggle; this second run turns the dots off so they do not disturb the glyph
    // comparison.
    f.view->RunCommand(ID_VIEW_GRID);

    // The glyphs are the font's own at the new size, each in its cell.
    const QFont font = cells::FixedFont(200);
    f.doc->m_rows[1][3] = 'W';
    f.doc->m_rows[3][0] = '+';
    const QImage text = f.Render();
    for (const QPoint at : {QPoint(3, 1), QPoint(0, 3)}) {
        QImage expected(w, h, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter p(&expected);
        p.setFont(font);
        // drawText places the baseline, so the ascent puts the top of the font at the top of the
        // cell. Points hold (column, row), while m_rows is indexed by row first.
        p.drawText(QPoint(0, QFontMetrics(font).ascent()),
                   QString(QChar(f.doc->m_rows[at.y()][at.x()])));
        // The painter must finish before the image is compared.
        p.end();
        QCOMPARE(text.copy(cells::CellRect(at.x(), at.y(), cell)), expected);
    }
}

void tst_Zoom::printingUnaffected()
{
    CZoomFixture f(10, 3);
    for (int c = 0; c < 10; ++c)
        f.doc->m_rows[1][c] = "+--a*-|+Wg"[c];
    // Sized once, before zooming, so that both prints have the same dimensions and can be compared
    // whole.
    QImage page(f.view->GetTotalSize() + QSize(4, 4), QImage::Format_RGB32);
    const auto print = [&] {
        page.fill(kWhite);
        QPainter p(&page);
        f.view->OnDraw(p, QRegion(page.rect()), true);
        // `page` is filled again by the next print, so the caller gets its own copy.
        return page.copy();
    };
    const QImage normal = print();
    const CPrintCells normalCells = f.view->GetPrintCells(page);

    f.ZoomTo(200);
    QCOMPARE(print(), normal);
    const CPrintCells zoomed = f.view->GetPrintCells(page);
    QCOMPARE(zoomed.cell, normalCells.cell);
    // Up to the last non-blank row, at any zoom.
    QCOMPARE(zoomed.columns, 10);
    // Text stands only in row 1 of three, so rows 0 and 1 are printed and the blank row 2 is left
    // out.
    QCOMPARE(zoomed.rows, 2);
}

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(tst_Zoom)
#include "tst_zoom.moc"
