/*
 * Drives a real document and view through geometry, painting, mouse and command checks, then
 * compares pixels, grid characters, selection corners and stored settings with expected ones. A
 * fixture passes the grid size to the document through the settings store, attaches the view and
 * lets it measure. Paint checks set a full render against the window, a partial repaint or
 * hand-computed pixels; mouse checks send events straight to the viewport and read the document
 * afterwards. The settings outlive a fixture, so they are wiped before each test, while a second
 * fixture inside one test picks up what the first stored.
 */
#include "document/orvendaldoc.h"
#include "shell/commands/commandids.h"
#include "shell/framework/cmdui.h"
#include "shell/framework/message.h"
#include "shell/framework/settingsstore.h"
#include "view/orvendalview.h"
#include "view/selection/selectionblock.h"
#include "view/tools/newtooldlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <memory>
#include <set>

using namespace ids;

namespace {

const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kWhite = qRgb(255, 255, 255);

// The view with its cell size fixed (unless `cell` is empty, when the font
// decides), and a record of its paints replayed onto a picture of the whole surface.
class CTestView : public COrvendalView
{
public:
    // A fixed size keeps the pixel numbers in the tests independent of installed fonts. Cell (3,
    // 2) starts at (3 * 8 + 1, 2 * 12 + 1) = (25, 25), the 1 being the frame line before the first
    // cell.
    QSize cell{8, 12};
    // One entry per screen paint since the last clear, in document coordinates, so the same cell
    // gives the same region at any scroll position.
    QList<QRegion> drawn;
    QImage replay;
    // Tests set this to 0 after building a fixture, so that updates from the setup are not
    // counted.
    int updates = 0;

    // A default QSize() is -1 by -1 and counts as empty, which is how a fixture asks for the real
    // font measurement.
    QSize MeasureCells() const override { return cell.isEmpty() ? COrvendalView::MeasureCells() : cell; }

    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override
    {
        COrvendalView::OnDraw(painter, region, printing);
        // Printed pages are left out, so the record holds screen paints alone.
        if (printing)
            return;
        drawn.append(region);
        if (replay.size() != GetTotalSize()) {
            replay = QImage(GetTotalSize(), QImage::Format_RGB32);
            replay.fill(kGrey);
        }
        QPainter p(&replay);
        p.setClipRegion(region);
        p.fillRect(replay.rect(), kGrey);
        COrvendalView::OnDraw(p, region, false);
    }

    void OnUpdate(CView *sender) override
    {
        ++updates;
        COrvendalView::OnUpdate(sender);
    }
};

// One document of the given size with one view on it.
struct CFixture
{
    explicit CFixture(int width = 80, int height = 24, QSize cell = QSize(8, 12))
    {
        // The settings store is the only way the size reaches the document, so both values must be
        // written before it is constructed.
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("x"), width);
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("y"), height);
        doc = std::make_unique<COrvendalDoc>(nullptr);
        view = std::make_unique<CTestView>();
        // Must come before OnInitialUpdate, which measures the cells and sizes the scroll area
        // from them.
        view->cell = cell;
        doc->AddView(view.get());
        view->OnInitialUpdate();
    }

    void Show(QSize size = QSize(300, 200))
    {
        view->resize(size);
        view->show();
        // On failure QVERIFY returns from this helper only; the calling test runs on, already
        // marked as failed.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The first paints have to be done before the record is cleared, or a test would find them
        // among its own.
        QApplication::processEvents();
        view->drawn.clear();
    }

    // Writes the character directly, past the tool, join and undo handling, and asks for no
    // repaint. The caller keeps column and row inside the grid.
    void Put(int column, int row, char c) { doc->m_rows[row][column] = c; }
    // Sets the raw corners without a repaint; they may come in any order, and an x1 of -1 means no
    // selection.
    void Select(int x1, int y1, int x2, int y2)
    {
        doc->m_selX1 = x1;
        doc->m_selY1 = y1;
        doc->m_selX2 = x2;
        doc->m_selY2 = y2;
    }

    // The whole surface painted once, on a grey background.
    QImage Render(bool printing = false) const
    {
        // Four spare pixels to the right and below stay grey unless the view paints past its total
        // size.
        QImage image(view->GetTotalSize() + QSize(4, 4), QImage::Format_RGB32);
        image.fill(kGrey);
        QPainter p(&image);
        // The qualified call goes around the recording override, so rendering a reference picture
        // leaves the paint record as it was.
        view->COrvendalView::OnDraw(p, QRegion(image.rect()), printing);
        return image;
    }

    // Gives viewport coordinates for the current scroll position, so work it out after scrolling.
    // With 8 by 12 cells, cell (0, 0) gives (1 + 4, 1 + 6) = (5, 7) unscrolled; the result is
    // negative for a cell scrolled out to the left.
    QPoint CellCentre(int column, int row) const
    {
        return QPoint(column * view->m_charWidth + 1 + view->m_charWidth / 2,
                      row * view->m_lineHeight + 1 + view->m_lineHeight / 2)
            - view->GetScrollPosition();
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The held buttons are the state after the event: a press includes its own button, a
        // release has none left. A move counts as a left drag whatever button is passed, so a drag
        // with another button has to go through Send.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                         : Qt::MouseButtons(button);
        Send(type, button, held, at, keys);
    }

    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button, held, keys);
        // sendEvent delivers at once, so the gesture's effect can be read as soon as this returns.
        QApplication::sendEvent(view->viewport(), &event);
    }

    // What the window shows where the viewport is, in document coordinates
    // from the scroll position on.
    QImage Shown() const
    {
        // The viewport sits inside the view's frame, so the grab starts at that offset and not at
        // the view's own corner.
        const QPoint corner = view->viewport()->mapTo(view.get(), QPoint());
        const QSize size = view->viewport()->size();
        return view->QWidget::screen()->grabWindow(view->winId(), corner.x(), corner.y(), size.width(), size.height()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<COrvendalDoc> doc;
    // Declared after the document so that it is destroyed first, while the document it is attached
    // to still exists.
    std::unique_ptr<CTestView> view;
};

// The pixels where two pictures differ.
std::set<std::pair<int, int>> Changed(const QImage &a, const QImage &b)
{
    // Walks the size of the first picture, so the second must be at least as large.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.insert({x, y});
    return out;
}

std::set<std::pair<int, int>> PixelsOf(const QRect &r)
{
    // A default QRect has its right and bottom edges one before its left and top, so both loops
    // are skipped and the set is empty. Tests use that for "nothing changed".
    std::set<std::pair<int, int>> out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.insert({x, y});
    return out;
}

int StoredTool()
{
    // The tool is stored as a signed byte, -128 to 127, so 1000 can only mean that nothing was
    // written or that a test planted it.
    return CSettingsStore::GetProfileInt(QStringLiteral("default"), QStringLiteral("tool"), 1000);
}

bool Checked(const COrvendalView &view, int id)
{
    // A fresh state goes through the view's own update handler, as a menu or toolbar would ask, so
    // this reads the check mark and not the field behind it.
    CCmdUIState ui(id);
    view.RunUpdate(ui);
    return ui.checked != 0;
}

} // namespace

// Qt Test runs the private slots as tests and calls a test once for each row of the slot with the
// same name plus _data. The init and cleanup slots run around each of those calls, so rows do not
// see one another's settings.
class tst_View : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellFromPoint_data();
    void cellFromPoint();
    void scrollSizes();
    void invalidateCell();

    void frameAndDots();
    void markAndBlock_data();
    void markAndBlock();
    void glyphsSitInTheirCells();
    void glyphsAreTheFontsPixels_data();
    void glyphsAreTheFontsPixels();
    void printingDrawsTheRowsOnly();
    void repaintDrawsOnlyTheRegion();
    void scrolledRepaintCutsCells();
    void pendingCellFollowsTheScroll();
    void sizeHintShowsTheGrid();

    void pointerStrokes();
    void shiftDragSetsTheCorners();
    void bandMatchesThePaintedBlock_data();
    void bandMatchesThePaintedBlock();
    void lostReleaseEndsTheGesture_data();
    void lostReleaseEndsTheGesture();

    void toolCommands_data();
    void toolCommands();
    void storedTool_data();
    void storedTool();
    void options();
    void customTool_data();
    void customTool();
    void customToolRefusesCharacters_data();
    void customToolRefusesCharacters();
};

void tst_View::init()
{
    // Without this a tool or option stored by an earlier test would become the starting state of
    // the next view.
    CSettingsStore::RemoveAll();
}

void tst_View::cleanup()
{
    // The presenters capture local variables of a test by reference, so they must be gone once
    // that test has returned. This slot also runs after a failed check.
    SetModalPresenter(nullptr);
    SetMessagePresenter(nullptr);
}

// With 8 by 12 cells, cell c covers the pixels c * 8 + 1 to (c + 1) * 8, and rows work the same
// way with 12. The expected cell is (point + scroll - 1) divided by the cell size, rounded toward
// zero.
void tst_View::cellFromPoint_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inGrid");

    QTest::newRow("first pixel of the first cell") << QPoint() << QPoint(1, 1) << 0 << 0 << true;
    QTest::newRow("last pixel of the first cell") << QPoint() << QPoint(8, 12) << 0 << 0 << true;
    QTest::newRow("first pixel of the second cell") << QPoint() << QPoint(9, 13) << 1 << 1 << true;
    QTest::newRow("frame corner") << QPoint() << QPoint(0, 0) << 0 << 0 << true;
    // 1 + 16 - 1 = 16 gives column 2, and 1 + 24 - 1 = 24 gives row 2.
    QTest::newRow("scrolled") << QPoint(16, 24) << QPoint(1, 1) << 2 << 2 << true;
    QTest::newRow("last column") << QPoint() << QPoint(640, 5) << 79 << 0 << true;
    // 641 - 1 = 640, and 640 / 8 = 80, one past the last column. The number is still reported
    // although the point is outside the grid.
    QTest::newRow("right frame line") << QPoint() << QPoint(641, 5) << 80 << 0 << false;
    // -6 - 1 = -7, which divides to 0, so a strip just outside the grid still counts as column 0.
    // At -7 the sum is -8 and the column becomes -1.
    QTest::newRow("left of the view, truncated to 0") << QPoint() << QPoint(-6, 5) << 0 << 0 << true;
    QTest::newRow("further left") << QPoint() << QPoint(-7, 5) << -1 << 0 << false;
    QTest::newRow("above, truncated to 0") << QPoint() << QPoint(5, -10) << 0 << 0 << true;
    QTest::newRow("further up") << QPoint() << QPoint(5, -11) << 0 << -1 << false;
    QTest::newRow("bottom frame line") << QPoint() << QPoint(5, 289) << 0 << 24 << false;
}

void tst_View::cellFromPoint()
{
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, point);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(bool, inGrid);

    CFixture f;
    f.Show();
    f.view->ScrollToPosition(scroll);
    // Makes sure the scroll was not cut short: the 300 by 200 window must leave enough of the 642
    // by 290 surface hidden.
    QCOMPARE(f.view->GetScrollPosition(), scroll);
    // A value no row expects, so a result that was never written shows up, also for points outside
    // the grid.
    int c = 99;
    int r = 99;
    QCOMPARE(f.view->CellFromPoint(point, c, r), inGrid);
    QCOMPARE(c, column);
    QCOMPARE(r, row);
}

void tst_View::scrollSizes()
{
    CFixture f(80, 24);
    // The cells plus one frame line on each side: 80 * 8 + 2 = 642 and 24 * 12 + 2 = 290. A page
    // step is a tenth of that and a single step a hundredth, rounded down: 64 and 29, 6 and 2.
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
    // 80 * 10 + 2 = 802 and 24 * 20 + 2 = 482.
    QCOMPARE(f.view->GetTotalSize(), QSize(802, 482));
}

void tst_View::invalidateCell()
{
    CFixture f;
    f.Show();
    for (QPoint scroll : {QPoint(0, 0), QPoint(16, 24)}) {
        f.view->ScrollToPosition(scroll);
        QApplication::processEvents();
        f.view->drawn.clear();
        f.view->InvalidateCell(3, 2);
        // Waits for the posted paint, and one entry shows that a single cell costs a single paint.
        QTRY_COMPARE(f.view->drawn.size(), 1);
        // The same rectangle at both scroll positions, because the region handed to OnDraw is in
        // document coordinates.
        QCOMPARE(f.view->drawn.front(), QRegion(QRect(25, 25, 8, 12)));
    }
}

void tst_View::frameAndDots()
{
    CFixture f(6, 4, QSize(8, 13));
    const QImage plain = f.Render();
    // The frame: black lines at x = 0, x = W*w + 1, y = 0, y = H*h + 1 around
    // white cells, and nothing painted outside.
    QCOMPARE(plain.pixel(0, 0), qRgb(0, 0, 0));
    // The right line is at 6 * 8 + 1 = 49 and the bottom line at 4 * 13 + 1 = 53. The last cell
    // ends one pixel before them, and the grey starts one pixel after.
    QCOMPARE(plain.pixel(49, 20), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(20, 53), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(1, 1), kWhite);
    QCOMPARE(plain.pixel(48, 52), kWhite);
    QCOMPARE(plain.pixel(50, 20), kGrey);
    QCOMPARE(plain.pixel(20, 54), kGrey);

    f.view->m_grid = 1;
    const QImage dotted = f.Render();
    std::set<std::pair<int, int>> dots;
    // One dot per cell at its middle, half the cell size rounded down: 1 + 8 / 2 = 5 across and 1
    // + 13 / 2 = 7 down from the cell's frame-side edge.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            dots.insert({c * 8 + 5, r * 13 + 7});
    // Comparing whole sets also proves that switching the grid on changes no pixel besides the
    // dots.
    QCOMPARE(Changed(plain, dotted), dots);
    QCOMPARE(dotted.pixel(5 + 8 * 5, 7 + 13 * 3), qRgb(0, 0, 255));
}

void tst_View::markAndBlock_data()
{
    QTest::addColumn<QRect>("corners");  // (x1, y1) and (x2, y2) as a rect's two points
    QTest::addColumn<QRect>("inverted"); // in pixels; empty for none
    QTest::addColumn<bool>("mark");

    QTest::newRow("no selection, corners ignored") << QRect(QPoint(-1, 2), QPoint(5, 7)) << QRect() << false;
    QTest::newRow("insertion point") << QRect(QPoint(5, 3), QPoint(5, 3)) << QRect() << true;
    // The larger corner is exclusive: columns 2 to 4 and rows 3 to 6 are inverted, so x runs from
    // 2 * 8 + 1 = 17 to 5 * 8 = 40 and y from 3 * 12 + 1 = 37 to 7 * 12 = 84.
    QTest::newRow("block") << QRect(QPoint(2, 3), QPoint(5, 7)) << QRect(QPoint(17, 37), QPoint(40, 84)) << false;
    QTest::newRow("block, corners the other way")
        << QRect(QPoint(5, 3), QPoint(2, 7)) << QRect(QPoint(17, 37), QPoint(40, 84)) << false;
    // Equal columns with different rows cover no cell, and they are not an insertion point either,
    // as that needs both corners to be the same.
    QTest::newRow("zero width") << QRect(QPoint(5, 3), QPoint(5, 7)) << QRect() << false;
}

void tst_View::markAndBlock()
{
    QFETCH(QRect, corners);
    QFETCH(QRect, inverted);
    QFETCH(bool, mark);

    CFixture f(10, 10);
    // Letters in row 4 lie inside the block rows, so the inversion is checked over ink as well as
    // over white.
    for (int c = 0; c < 10; ++c)
        f.Put(c, 4, char('A' + c));
    const QImage plain = f.Render();
    f.Select(corners.left(), corners.top(), corners.right(), corners.bottom());
    const QImage shown = f.Render();

    const auto changed = Changed(plain, shown);
    if (mark) {
        // The mark is two by two pixels in the top left of cell (5, 3): 5 * 8 + 1 = 41 and 3 * 12
        // + 1 = 37.
        QCOMPARE(changed, PixelsOf(QRect(41, 37, 2, 2)));
        QCOMPARE(shown.pixel(42, 38), qRgb(255, 0, 0));
    } else {
        QCOMPARE(changed, PixelsOf(inverted));
    }
    // Every pixel of the block is the inverse of what it covers, letters too.
    for (const auto &[x, y] : PixelsOf(inverted))
        QCOMPARE(shown.pixel(x, y), plain.pixel(x, y) ^ 0x00ffffffu);
}

void tst_View::glyphsSitInTheirCells()
{
    // The font's own advance need not be a whole number of pixels; every
    // glyph must still start at its own cell, the last column's too.
    CFixture f(256, 3, QSize());
    const int w = f.view->m_charWidth;
    const int h = f.view->m_lineHeight;
    // Over 255 columns even a small fraction of a pixel per glyph would add up to a visible shift.
    // Column 255 stays empty here and gets its letter one row down, alone, so that stray ink can
    // be told apart.
    for (int c = 0; c < 255; ++c)
        f.Put(c, 0, 'W');
    f.Put(255, 1, 'W');
    const QImage image = f.Render();

    const QRect box = QRect(255 * w + 1, 1 * h + 1, w, h);
    int ink = 0;
    // Covers rows 1 and 2 inside the frame, where the lone letter is the only ink allowed.
    for (int y = h + 1; y <= 3 * h; ++y) {
        for (int x = 1; x <= 256 * w; ++x) {
            if (image.pixel(x, y) == kWhite)
                continue;
            QVERIFY2(box.contains(x, y), qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
            ++ink;
        }
    }
    QVERIFY(ink > 0);
    // Row 0 shows the same glyph in column 0 and column 254.
    QCOMPARE(image.copy(QRect(254 * w + 1, 1, w, h)), image.copy(QRect(1, 1, w, h)));
}

void tst_View::glyphsAreTheFontsPixels_data()
{
    // The surface format is varied because glyphs may reach the pixels in different ways, and all
    // of them must give the same picture.
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("copied into 32-bit pixels") << QImage::Format_RGB32;
    QTest::newRow("copied into premultiplied pixels") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("drawn on any other surface") << QImage::Format_RGB888;
}

void tst_View::glyphsAreTheFontsPixels()
{
    QFETCH(QImage::Format, format);

    CFixture f(16, 2, QSize());
    const int w = f.view->m_charWidth;
    const int h = f.view->m_lineHeight;
    // Every other cell, so no neighbour's ink can reach into a box.
    const QByteArray text("Ag|\xe9\xff~#x");
    // Eight characters in every second column fill the 16 columns: the last one goes to column 14.
    for (int i = 0; i < text.size(); ++i)
        f.Put(2 * i, 1, text[i]);
    QImage image(f.view->GetTotalSize(), format);
    image.fill(kGrey);
    {
        QPainter p(&image);
        f.view->COrvendalView::OnDraw(p, QRegion(image.rect()), false);
    }

    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < text.size(); ++i) {
        QImage expected(w, h, format);
        expected.fill(Qt::white);
        QPainter p(&expected);
        p.setFont(font);
        // drawText takes the baseline, so the font's ascent puts the top of the glyph box at y =
        // 0, as in the view's cell. The byte goes through uchar because a negative char would turn
        // into a different code point.
        p.drawText(QPoint(0, QFontMetrics(font).ascent()), QString(QChar(uchar(text[i]))));
        p.end();
        QCOMPARE(image.copy(QRect(2 * i * w + 1, h + 1, w, h)), expected);
    }
}

void tst_View::printingDrawsTheRowsOnly()
{
    CFixture f(8, 3, QSize());
    for (int c = 0; c < 8; ++c)
        f.Put(c, 1, "+--a*-|+"[c]);
    // Taken before dots and block are switched on, so it holds the bare characters that the page
    // must match.
    const QImage screenPlain = f.Render();
    f.view->m_grid = 1;
    f.Select(1, 0, 6, 3);
    QImage page(f.view->GetTotalSize() + QSize(4, 4), QImage::Format_RGB32);
    // The page starts white, as printing is expected to lay down characters and no background of
    // its own.
    page.fill(kWhite);
    QPainter p(&page);
    f.view->COrvendalView::OnDraw(p, QRegion(page.rect()), true);
    p.end();

    // No frame, no block, no dots: the characters where the screen has them.
    const QRect cellsArea(1, 1, 8 * f.view->m_charWidth, 3 * f.view->m_lineHeight);
    QCOMPARE(page.copy(cellsArea), screenPlain.copy(cellsArea));
    QCOMPARE(page.pixel(0, 0), kWhite);

    // Paper takes the rows up to the last one holding a character.
    const CPrintCells cells = f.view->GetPrintCells(page);
    QCOMPARE(cells.columns, 8);
    // The characters are in row 1, so two rows are needed; the empty third row is dropped while
    // the full width of 8 columns stays.
    QCOMPARE(cells.rows, 2);
    QCOMPARE(cells.cell, QSize(f.view->m_charWidth, f.view->m_lineHeight));
}

void tst_View::repaintDrawsOnlyTheRegion()
{
    CFixture f(20, 6);
    for (int c = 0; c < 20; ++c)
        f.Put(c, 2, 'x');
    f.view->m_grid = 1;
    // Puts the repainted cell (5, 2) inside the block and gives it a dot, so text, dot and
    // inversion must all respect the region.
    f.Select(1, 1, 9, 4);
    const QImage full = f.Render();

    // A repaint of one cell writes that cell's pixels and nothing else.
    QImage image(full.size(), QImage::Format_RGB32);
    image.fill(kGrey);
    const QRect cell(5 * 8 + 1, 2 * 12 + 1, 8, 12);
    {
        QPainter p(&image);
        f.view->COrvendalView::OnDraw(p, QRegion(cell), false);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), cell.contains(x, y) ? full.pixel(x, y) : kGrey);

    // Two rectangles of one region, as the band repaints, each drawn once.
    const QRegion two = QRegion(QRect(3, 3, 30, 20)) | QRegion(QRect(20, 10, 40, 30));
    image.fill(kGrey);
    {
        QPainter p(&image);
        p.translate(0, 0);
        // The rectangles overlap inside the selected block. Inverting the overlap twice would
        // bring back the plain pixels there and fail the comparison below.
        f.view->COrvendalView::OnDraw(p, two, false);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), two.contains(QPoint(x, y)) ? full.pixel(x, y) : kGrey);
}

void tst_View::scrolledRepaintCutsCells()
{
    CFixture f(40, 30);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c)
            f.Put(c, r, "*+-|#Wg"[(c * 3 + r) % 7]);
    f.view->m_grid = 1;
    f.Select(3, 4, 20, 25);
    f.Show(QSize(200, 150));
    const QPoint scroll(13, 7);
    f.view->ScrollToPosition(scroll);
    QApplication::processEvents();
    const QSize area = f.view->viewport()->size();
    const QImage before = f.Shown();
    // Ties the window to the off-screen render first, so that the render can stand in for a
    // correct window further down.
    QCOMPARE(before, f.Render().copy(QRect(scroll, area)));

    // New characters everywhere, then a repaint of rectangles that cut cells
    // in half: inside them the new picture, outside the old one untouched.
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c)
            f.Put(c, r, "Ax|-+"[(c + 2 * r) % 5]);
    // Changed without telling the view, so the old, taller block must stay visible outside the
    // repainted rectangles.
    f.doc->m_selY2 = 12;
    // In viewport coordinates. With the scroll of 13, the first rectangle covers x = 18 to 28 of
    // the document, which cuts column 2 (17 to 24) and column 3 (25 to 32).
    const QRegion cut = QRegion(5, 3, 11, 9) | QRegion(40, 20, 7, 30) | QRegion(60, 66, 23, 5);
    // repaint works at once, so the window can be grabbed without running the event loop.
    f.view->viewport()->repaint(cut);
    const QImage after = f.Render().copy(QRect(scroll, area));
    QImage expected = before;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (cut.contains(QPoint(x, y)))
                expected.setPixel(x, y, after.pixel(x, y));
    QCOMPARE(f.Shown(), expected);
}

void tst_View::pendingCellFollowsTheScroll()
{
    // A cell waits for its repaint; the view scrolls by one cell before the
    // paint, so the next cell lies where the waiting one was on the screen.
    CFixture f;
    f.Show(QSize(200, 150));
    // Cell 3 starts at x = 25 on the screen. After the scroll by 8, cell 4, at 33 in the document,
    // starts at 25 too, so a request remembered by screen position alone would be mistaken for the
    // new one.
    f.view->InvalidateCell(3, 2);
    f.view->ScrollToPosition(QPoint(8, 0));
    f.view->InvalidateCell(4, 2);
    QApplication::processEvents();
    // The waiting cells may arrive in one paint or several, so the regions are joined before the
    // check.
    QRegion drawn;
    for (const QRegion &r : std::as_const(f.view->drawn))
        drawn |= r;
    QVERIFY(drawn.contains(QRect(33, 25, 8, 12)));
}

void tst_View::sizeHintShowsTheGrid()
{
    CFixture f(20, 10);
    const int frame = 2 * f.view->frameWidth();
    const int bar = f.view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.view.get());
    // 20 * 8 + 2 = 162 and 10 * 12 + 2 = 122, plus the frame on both sides and room for each
    // scroll bar, so the whole grid fits.
    QCOMPARE(f.view->sizeHint(), QSize(162 + frame + bar, 122 + frame + bar));

    // A grid larger than the screen asks for three quarters of it.
    CFixture large(256, 256);
    const QSize available = large.view->QWidget::screen()->availableGeometry().size();
    QCOMPARE(large.view->sizeHint(), QSize(available.width() * 3 / 4, available.height() * 3 / 4));
}

void tst_View::pointerStrokes()
{
    CFixture f(10, 5);
    f.Show();
    f.view->m_tool = '*';
    // Joining is what turns the second star on the same cell into a plus.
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
    // Qt sends a double click in place of the second press, so this cell stays a star instead of
    // joining into a plus, and no undo step is added.
    f.Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, f.CellCentre(3, 1));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(3, 1));
    QCOMPARE(f.doc->m_rows[1][3], '*');
    QCOMPARE(f.doc->m_undoCurrent, undoAfterClick);
    // Three presses, three undo steps. The position runs around a ring of slots, hence the
    // remainder.
    QCOMPARE(undoAfterClick, (undoBefore + 3) % COrvendalDoc::kUndoSlots);

    // A drag goes on outside the view and back; the release ends it.
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(0, 3));
    QCOMPARE(f.view->m_drawing, 1);
    f.Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(-40, -40));
    f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(2, 3));
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(2, 3));
    QCOMPARE(f.view->m_drawing, 0);
    // Sent with the left button held, yet column 4 stays blank because the release has already
    // ended the stroke.
    f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(4, 3));
    // Column 1 is blank: the stroke left the grid after column 0 and came back at column 2, and
    // the cells in between are not filled in.
    QCOMPARE(QByteArray(f.doc->m_rows[3]), QByteArray("* *       "));
    QVERIFY(f.doc->IsModified());

    // The right press takes a cell back.
    f.Mouse(QEvent::MouseButtonPress, Qt::RightButton, f.CellCentre(1, 1));
    // The cell returns to the star it held before the join, although later strokes changed other
    // cells.
    QCOMPARE(f.doc->m_rows[1][1], '*');
}

void tst_View::shiftDragSetsTheCorners()
{
    CFixture f(10, 10);
    f.Show();
    f.Select(4, 4, 6, 6);
    // Outside the grid a Shift press leaves the selection alone.
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(200, 5), Qt::ShiftModifier);
    QCOMPARE(f.view->m_selecting, 0);
    QCOMPARE(f.doc->m_selX1, 4);
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(200, 5));

    // Clears the flag so that the check at the end sees only what the drag itself does.
    f.doc->SetModifiedFlag(false);
    const int undo = f.doc->m_undoCurrent;
    f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, f.CellCentre(2, 3), Qt::ShiftModifier);
    QCOMPARE(f.view->m_selecting, 1);
    // The press puts both corners on the same cell, which on its own is an insertion point.
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}),
             QList<int>({2, 3, 2, 3}));
    // Shift may go: the drag goes on until the release. A jump out to the
    // left takes the far corner along its path to column 0; a path that
    // stays outside leaves it there.
    f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(5, 7));
    // The path runs from (45, 91) to (-30, 103). It enters row 8 at y = 97, where x is about 7 and
    // so in column 0, and leaves the grid further left; the last cell touched is therefore (0, 8).
    f.Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(-30, f.CellCentre(0, 8).y()));
    f.Mouse(QEvent::MouseMove, Qt::NoButton, QPoint(-30, 500));
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}),
             QList<int>({2, 3, 0, 8}));
    // The release is over cell (5, 7), but it only ends the drag and does not move the corner
    // there.
    f.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, f.CellCentre(5, 7));
    QCOMPARE(f.view->m_selecting, 0);
    QCOMPARE(f.doc->m_selX2, 0);
    // A selection is no edit.
    QVERIFY(!f.doc->IsModified());
    QCOMPARE(f.doc->m_undoCurrent, undo);
}

void tst_View::bandMatchesThePaintedBlock_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("unscrolled") << QPoint(0, 0);
    // Column 0 then lies left of the view: the far corner still follows.
    QTest::newRow("scrolled") << QPoint(13, 7);
}

void tst_View::bandMatchesThePaintedBlock()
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
    // Used as a pair of corner cells, not as an area: right() and bottom() give back exactly the
    // far corner that was set, also when it lies left of or above the first one.
    QRect band(QPoint(2, 3), QPoint(2, 3));
    // A repeated cell must repaint nothing, (5, 7) shrinks the band, (0, 1) flips it to the other
    // side of the starting cell, and (11, 9) flips it back and enlarges it.
    const QPoint moves[] = {{5, 7}, {6, 8}, {6, 8}, {5, 7}, {0, 1}, {11, 9}};
    for (QPoint to : moves) {
        f.view->drawn.clear();
        f.Mouse(QEvent::MouseMove, Qt::NoButton, f.CellCentre(to.x(), to.y()));
        const QRect before = selection::BlockRect(2, 3, band.right(), band.bottom(), cell);
        const QRect after = selection::BlockRect(2, 3, to.x(), to.y(), cell);
        band.setBottomRight(to);
        // Painted at once, and only where the old and the new band differ.
        QRegion repainted;
        for (const QRegion &r : std::as_const(f.view->drawn))
            repainted |= r;
        // Read right after the move with no event processing in between, so a paint that was
        // merely scheduled would be missing. The part outside the viewport is cut off because it
        // cannot be painted.
        QCOMPARE(repainted, QRegion(before).xored(QRegion(after)) & QRegion(shownArea));
        // The window shows what a whole paint of the new selection shows.
        QCOMPARE(f.Shown(), f.Render().copy(shownArea));
        // A repaint across the band's edge (part of the window uncovered)
        // leaves what the next move expects.
        f.view->viewport()->repaint(QRect(20, 20, 37, 41));
        QCOMPARE(f.Shown(), f.Render().copy(shownArea));
    }
}

void tst_View::lostReleaseEndsTheGesture_data()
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
    // The starting cell stays blank in both strokes, and the direction of the move picks the
    // character. Nothing appears at (5, 0), which shows that the second stroke does not go on from
    // (2, 0).
    QTest::newRow("the next Auto stroke starts afresh")
        << int(AUTO_TOOL) << "L0,0 M0,0 M1,0 M2,0 L5,0 M5,0 M5,1"
        << ".--.......\n"
           ".....|....\n"
        << QList<int>{-1, -1, -1, -1};
    // The plain press ends the open selection drag: the corners keep (1, 1) and (3, 1), and
    // columns 6 and 7 are drawn instead of being selected.
    QTest::newRow("a stroke after a band draws")
        << int('*') << "S1,1 M3,1 L6,1 M7,1"
        << "..........\n"
           "......**..\n"
        << QList<int>{1, 1, 3, 1};
}

void tst_View::lostReleaseEndsTheGesture()
{
    QFETCH(int, tool);
    QFETCH(QString, events);
    QFETCH(QString, after);
    QFETCH(QList<int>, corners);

    CFixture f(10, 2);
    f.Show();
    f.view->m_tool = static_cast<unsigned char>(tool);
    for (const QString &event : events.split(QLatin1Char(' '))) {
        // The first character is the kind of event and the rest its cell, so "M2,1" is a left drag
        // to column 2, row 1.
        const QStringList at = event.mid(1).split(QLatin1Char(','));
        const QPoint point = f.CellCentre(at[0].toInt(), at[1].toInt());
        switch (event[0].toLatin1()) {
        case 'L': f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, point); break;
        case 'S': f.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, point, Qt::ShiftModifier); break;
        case 'M': f.Mouse(QEvent::MouseMove, Qt::NoButton, point); break;
        // Goes through Send because Mouse would report the left button as held.
        case 'm': f.Send(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, point); break;
        case 'R': f.Mouse(QEvent::MouseButtonPress, Qt::RightButton, point); break;
        }
    }
    QString grid;
    // Blanks are shown as dots so that the expected grids can be read and trailing blanks count.
    for (int r = 0; r < 2; ++r)
        grid += QString::fromLatin1(f.doc->m_rows[r]).replace(QLatin1Char(' '), QLatin1Char('.')) + QLatin1Char('\n');
    QCOMPARE(grid, after);
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}), corners);
}

void tst_View::toolCommands_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("stored");

    QTest::newRow("star") << ID_TOOL_STAR << int('*') << 42;
    QTest::newRow("plus") << ID_TOOL_PLUS << int('+') << 43;
    QTest::newRow("vertical") << ID_TOOL_VERTICAL << int('|') << 124;
    QTest::newRow("horizontal") << ID_TOOL_HORIZONTAL << int('-') << 45;
    QTest::newRow("blank") << ID_TOOL_BLANK << int(' ') << 32;
    // The automatic tool is the byte 0xFF, which reads as -1 when stored as a signed byte.
    QTest::newRow("auto") << ID_TOOL_AUTO << int(AUTO_TOOL) << -1;
}

void tst_View::toolCommands()
{
    QFETCH(int, id);
    QFETCH(int, tool);
    QFETCH(int, stored);

    const int ids[] = {ID_TOOL_STAR, ID_TOOL_PLUS, ID_TOOL_VERTICAL, ID_TOOL_HORIZONTAL,
                       ID_TOOL_BLANK, ID_TOOL_AUTO, ID_TOOL_CUSTOM};
    {
        CFixture f;
        QCOMPARE(f.view->m_tool, static_cast<unsigned char>('*'));
        // A tool that belongs to no command, so the star row cannot pass merely because the star
        // is the default.
        f.view->m_tool = 'q';
        f.view->updates = 0;
        QVERIFY(f.view->RunCommand(id));
        QCOMPARE(int(f.view->m_tool), tool);
        QCOMPARE(StoredTool(), stored);
        // Exactly one check mark may be set, and the custom command, which is in the list but has
        // no row, must stay unchecked.
        for (int other : ids)
            QCOMPARE(Checked(*f.view, other), other == id);
        // The tool does not alter the picture, so picking one must not trigger an update of the
        // view.
        QCOMPARE(f.view->updates, 0);
    }
    // The next view starts with it.
    CFixture again;
    QCOMPARE(int(again.view->m_tool), tool);
    QVERIFY(Checked(*again.view, id));
}

void tst_View::storedTool_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("tool");

    // 256 - 23 = 233 = 0xE9, the same byte read without its sign.
    QTest::newRow("accented letter, stored negative") << -23 << 0xE9;
    QTest::newRow("only the low byte counts") << 0x100 + '#' << int('#');
    QTest::newRow("zero gives the star") << 0 << int('*');
    QTest::newRow("line feed gives the star") << 0x0A << int('*');
    // The byte is cut out before it is tested: 0x30A becomes 0x0A, which is refused like a plain
    // 0x0A.
    QTest::newRow("line feed in the low byte gives the star") << 0x30A << int('*');
    QTest::newRow("Ctrl-Z gives the star") << 0x1A << int('*');
}

void tst_View::storedTool()
{
    QFETCH(int, stored);
    QFETCH(int, tool);

    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), stored);
    CFixture f;
    QCOMPARE(int(f.view->m_tool), tool);
    f.view->SaveTool();
    // Saving writes the signed form again, so 0xE9 goes back as -23, and a replaced value is
    // stored as the star, 42.
    QCOMPARE(StoredTool(), int(static_cast<signed char>(tool)));
}

void tst_View::options()
{
    struct Option
    {
        int id;
        const char *name;
        // A pointer to the member lets one loop read a different option of the view for each
        // entry.
        int COrvendalView::*field;
        int initial;
    };
    // The last number is the state with nothing stored: dots off, protection and joining on.
    const Option options[] = {{ID_VIEW_GRID, "grid", &COrvendalView::m_grid, 0},
                              {ID_TOOL_PROTECT, "prot", &COrvendalView::m_protect, 1},
                              {ID_TOOL_AUTOJOIN, "join", &COrvendalView::m_join, 1}};
    for (const Option &o : options) {
        // Each option starts from an empty store, so the 7 written for the one before cannot leak
        // into it.
        CSettingsStore::RemoveAll();
        const QString name = QLatin1String(o.name);
        {
            CFixture f;
            QCOMPARE((*f.view).*o.field, o.initial);
            QCOMPARE(Checked(*f.view, o.id), o.initial != 0);
            f.view->updates = 0;
            f.view->RunCommand(o.id);
            // The toggle must write the opposite at once; 99 would mean that the key was not
            // written at all.
            QCOMPARE(CSettingsStore::GetProfileInt(QStringLiteral("default"), name, 99), 1 - o.initial);
            // Only the grid dots change what is on the screen.
            QCOMPARE(f.view->updates, o.id == ID_VIEW_GRID ? 1 : 0);
        }
        // Kept for the next view; a stored 7 counts as on, and the toggle
        // after it stores 0.
        CFixture kept;
        QCOMPARE((*kept.view).*o.field, 1 - o.initial);
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), name, 7);
        CFixture seven;
        QVERIFY(Checked(*seven.view, o.id));
        seven.view->RunCommand(o.id);
        QCOMPARE(CSettingsStore::GetProfileInt(QStringLiteral("default"), name, 99), 0);
        QVERIFY(!Checked(*seven.view, o.id));
    }
}

void tst_View::customTool_data()
{
    QTest::addColumn<int>("toolBefore");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("toolAfter");

    QTest::newRow("typed #") << int('|') << "|" << "#" << "IDOK" << int('#');
    // With the automatic tool the box starts empty, as that tool has no character to show.
    QTest::newRow("typed star") << int(AUTO_TOOL) << "" << "*" << "IDOK" << int('*');
    QTest::newRow("typed accented letter") << int('*') << "*" << QStringLiteral("\u00e9") << "IDOK" << 0xE9;
    // This character has the code 255, the same byte as the automatic tool, so choosing it selects
    // that tool.
    QTest::newRow("typed the 0xFF character") << int('*') << "*" << QStringLiteral("\u00ff") << "IDOK"
                                              << int(AUTO_TOOL);
    QTest::newRow("auto button, whatever the box") << int('*') << "*" << "x" << "IDC_AUTO" << int(AUTO_TOOL);
    QTest::newRow("empty box keeps the tool") << int('+') << "+" << "" << "IDOK" << int('+');
    QTest::newRow("cancel keeps the tool") << int('+') << "+" << "x" << "IDCANCEL" << int('+');
}

void tst_View::customTool()
{
    QFETCH(int, toolBefore);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(int, toolAfter);

    QStringList messages;
    SetMessagePresenter([&](const MsgRequest &m) {
        messages << m.text;
        return MsgAnswer::Ok;
    });
    QString caption;
    // Stands in for the user while the dialog is open. If the box does not start as expected it
    // answers with cancel, the tool then stays as it was, and rows that expect a new tool fail.
    SetModalPresenter([&](CDialog &dlg) {
        PrepareDialog(dlg);
        caption = dlg.windowTitle();
        auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("IDC_TOOL"));
        if (!edit)
            return int(CDialog::IDCANCEL);
        // The old character must be selected as well as shown, so that typing replaces it despite
        // the limit of one character.
        if (edit->text() != shown || edit->selectedText() != shown || edit->maxLength() != 1)
            return int(CDialog::IDCANCEL);
        edit->setText(typed);
        dlg.findChild<QPushButton *>(button)->click();
        return dlg.result() == CDialog::IDOK ? int(CDialog::IDOK) : int(CDialog::IDCANCEL);
    });

    CFixture f;
    f.view->m_tool = static_cast<unsigned char>(toolBefore);
    // Whatever happens, the tool is written: a stale value shows it was.
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), 1000);
    f.view->RunCommand(ID_TOOL_CUSTOM);

    QCOMPARE(caption, QStringLiteral("Select New Tool"));
    QCOMPARE(int(f.view->m_tool), toolAfter);
    QCOMPARE(StoredTool(), int(static_cast<signed char>(toolAfter)));
    QVERIFY(messages.isEmpty());
    // A star picked through this dialog checks the star command, not the custom one.
    QVERIFY(!Checked(*f.view, ID_TOOL_CUSTOM));
    QCOMPARE(Checked(*f.view, ID_TOOL_STAR), toolAfter == '*');
}

void tst_View::customToolRefusesCharacters_data()
{
    QTest::addColumn<QString>("refused");
    // The cells hold single bytes, and the euro sign has no code below 256.
    QTest::newRow("beyond ISO 8859-1") << QStringLiteral("\u20ac");
    // It would end the saved file's text there when the file is read back.
    QTest::newRow("Ctrl-Z") << QStringLiteral("\u001a");
}

void tst_View::customToolRefusesCharacters()
{
    QFETCH(QString, refused);

    QStringList messages;
    SetMessagePresenter([&](const MsgRequest &m) {
        messages << m.text;
        return MsgAnswer::Ok;
    });
    bool stayedOpen = false;
    SetModalPresenter([&](CDialog &dlg) {
        PrepareDialog(dlg);
        auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("IDC_TOOL"));
        edit->setText(refused);
        dlg.OnOK();
        // A result of 0 means that the first OnOK neither accepted nor rejected, so the dialog is
        // still waiting for input.
        stayedOpen = dlg.result() == 0;
        // A valid character in the same dialog shows that the refusal left it usable; it must then
        // close and set 0xA3.
        edit->setText(QStringLiteral("\u00a3"));
        dlg.OnOK();
        return dlg.result() == CDialog::IDOK ? int(CDialog::IDOK) : int(CDialog::IDCANCEL);
    });

    CFixture f;
    f.view->RunCommand(ID_TOOL_CUSTOM);
    QVERIFY(stayedOpen);
    // The whole list is compared, so the message must appear once for the refused character and
    // not for the accepted one.
    QCOMPARE(messages, QStringList{CNewToolDlg::NotACellCharacterText()});
    QCOMPARE(int(f.view->m_tool), 0xA3);
}

// Creates the application object that widgets need and runs the slots. The test class is declared
// in a source and not in a header, so its moc output has to be included after it.
QTEST_MAIN(tst_View)
#include "tst_view.moc"
