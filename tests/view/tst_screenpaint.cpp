// What the view paints: the frame and dots, the mark and the block, the
// glyphs in their cells, printing, and repaints of a region or after a scroll.

#include "common/viewfixture.h"

#include <QTest>

using namespace ids;

class tst_ScreenPaint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
};

void tst_ScreenPaint::init()
{
    CSettingsStore::RemoveAll();
}

void tst_ScreenPaint::cleanup()
{
    SetModalPresenter(nullptr);
    SetMessagePresenter(nullptr);
}

void tst_ScreenPaint::frameAndDots()
{
    CFixture f(6, 4, QSize(8, 13));
    const QImage plain = f.Render();
    // The frame: black lines at x = 0, x = W*w + 1, y = 0, y = H*h + 1 around
    // white cells, and nothing painted outside.
    QCOMPARE(plain.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(49, 20), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(20, 53), qRgb(0, 0, 0));
    QCOMPARE(plain.pixel(1, 1), kWhite);
    QCOMPARE(plain.pixel(48, 52), kWhite);
    QCOMPARE(plain.pixel(50, 20), kGrey);
    QCOMPARE(plain.pixel(20, 54), kGrey);

    f.view->m_grid = 1;
    const QImage dotted = f.Render();
    std::set<std::pair<int, int>> dots;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            dots.insert({c * 8 + 5, r * 13 + 7});
    QCOMPARE(Changed(plain, dotted), dots);
    QCOMPARE(dotted.pixel(5 + 8 * 5, 7 + 13 * 3), qRgb(0, 0, 255));
}

void tst_ScreenPaint::markAndBlock_data()
{
    QTest::addColumn<QRect>("corners");  // (x1, y1) and (x2, y2) as a rect's two points
    QTest::addColumn<QRect>("inverted"); // in pixels; empty for none
    QTest::addColumn<bool>("mark");

    QTest::newRow("no selection, corners ignored") << QRect(QPoint(-1, 2), QPoint(5, 7)) << QRect() << false;
    QTest::newRow("insertion point") << QRect(QPoint(5, 3), QPoint(5, 3)) << QRect() << true;
    QTest::newRow("block") << QRect(QPoint(2, 3), QPoint(5, 7)) << QRect(QPoint(17, 37), QPoint(40, 84)) << false;
    QTest::newRow("block, corners the other way")
        << QRect(QPoint(5, 3), QPoint(2, 7)) << QRect(QPoint(17, 37), QPoint(40, 84)) << false;
    QTest::newRow("zero width") << QRect(QPoint(5, 3), QPoint(5, 7)) << QRect() << false;
}

void tst_ScreenPaint::markAndBlock()
{
    QFETCH(QRect, corners);
    QFETCH(QRect, inverted);
    QFETCH(bool, mark);

    CFixture f(10, 10);
    for (int c = 0; c < 10; ++c)
        f.Put(c, 4, char('A' + c));
    const QImage plain = f.Render();
    f.Select(corners.left(), corners.top(), corners.right(), corners.bottom());
    const QImage shown = f.Render();

    const auto changed = Changed(plain, shown);
    if (mark) {
        // The insertion point is the cursor's frame around its cell.
        QCOMPARE(changed, CursorFrameOf(QRect(41, 37, 8, 12)));
        QCOMPARE(shown.pixel(42, 38), qRgb(255, 0, 0));
    } else {
        QCOMPARE(changed, PixelsOf(inverted));
    }
    // Every pixel of the block is the inverse of what it covers, letters too.
    for (const auto &[x, y] : PixelsOf(inverted))
        QCOMPARE(shown.pixel(x, y), plain.pixel(x, y) ^ 0x00ffffffu);
}

void tst_ScreenPaint::glyphsSitInTheirCells()
{
    // The font's own advance need not be a whole number of pixels; every
    // glyph must still start at its own cell, the last column's too.
    CFixture f(256, 3, QSize());
    const int w = f.view->m_charWidth;
    const int h = f.view->m_lineHeight;
    for (int c = 0; c < 255; ++c)
        f.Put(c, 0, 'W');
    f.Put(255, 1, 'W');
    const QImage image = f.Render();

    const QRect box = QRect(255 * w + 1, 1 * h + 1, w, h);
    int ink = 0;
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

void tst_ScreenPaint::glyphsAreTheFontsPixels_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("copied into 32-bit pixels") << QImage::Format_RGB32;
    QTest::newRow("copied into premultiplied pixels") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("drawn on any other surface") << QImage::Format_RGB888;
}

void tst_ScreenPaint::glyphsAreTheFontsPixels()
{
    QFETCH(QImage::Format, format);

    CFixture f(16, 2, QSize());
    const int w = f.view->m_charWidth;
    const int h = f.view->m_lineHeight;
    // Every other cell, so no neighbour's ink can reach into a box.
    const QByteArray text("Ag|\xe9\xff~#x");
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
        p.drawText(QPoint(0, QFontMetrics(font).ascent()), QString(QChar(uchar(text[i]))));
        p.end();
        QCOMPARE(image.copy(QRect(2 * i * w + 1, h + 1, w, h)), expected);
    }
}

void tst_ScreenPaint::printingDrawsTheRowsOnly()
{
    CFixture f(8, 3, QSize());
    for (int c = 0; c < 8; ++c)
        f.Put(c, 1, "+--a*-|+"[c]);
    const QImage screenPlain = f.Render();
    f.view->m_grid = 1;
    f.Select(1, 0, 6, 3);
    QImage page(f.view->GetTotalSize() + QSize(4, 4), QImage::Format_RGB32);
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
    QCOMPARE(cells.rows, 2);
    QCOMPARE(cells.cell, QSize(f.view->m_charWidth, f.view->m_lineHeight));
}

void tst_ScreenPaint::repaintDrawsOnlyTheRegion()
{
    CFixture f(20, 6);
    for (int c = 0; c < 20; ++c)
        f.Put(c, 2, 'x');
    f.view->m_grid = 1;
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
        f.view->COrvendalView::OnDraw(p, two, false);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), two.contains(QPoint(x, y)) ? full.pixel(x, y) : kGrey);
}

void tst_ScreenPaint::scrolledRepaintCutsCells()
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
    QCOMPARE(before, f.Render().copy(QRect(scroll, area)));

    // New characters everywhere, then a repaint of rectangles that cut cells
    // in half: inside them the new picture, outside the old one untouched.
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c)
            f.Put(c, r, "Ax|-+"[(c + 2 * r) % 5]);
    f.doc->m_selY2 = 12;
    const QRegion cut = QRegion(5, 3, 11, 9) | QRegion(40, 20, 7, 30) | QRegion(60, 66, 23, 5);
    f.view->viewport()->repaint(cut);
    const QImage after = f.Render().copy(QRect(scroll, area));
    QImage expected = before;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (cut.contains(QPoint(x, y)))
                expected.setPixel(x, y, after.pixel(x, y));
    QCOMPARE(f.Shown(), expected);
}

void tst_ScreenPaint::pendingCellFollowsTheScroll()
{
    // A cell waits for its repaint; the view scrolls by one cell before the
    // paint, so the next cell lies where the waiting one was on the screen.
    CFixture f;
    f.Show(QSize(200, 150));
    f.view->InvalidateCell(3, 2);
    f.view->ScrollToPosition(QPoint(8, 0));
    f.view->InvalidateCell(4, 2);
    QApplication::processEvents();
    QRegion drawn;
    for (const QRegion &r : std::as_const(f.view->drawn))
        drawn |= r;
    QVERIFY(drawn.contains(QRect(33, 25, 8, 12)));
}

void tst_ScreenPaint::sizeHintShowsTheGrid()
{
    CFixture f(20, 10);
    const int frame = 2 * f.view->frameWidth();
    const int bar = f.view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.view.get());
    QCOMPARE(f.view->sizeHint(), QSize(162 + frame + bar, 122 + frame + bar));

    // A grid larger than the screen asks for three quarters of it.
    CFixture large(256, 256);
    const QSize available = large.view->QWidget::screen()->availableGeometry().size();
    QCOMPARE(large.view->sizeHint(), QSize(available.width() * 3 / 4, available.height() * 3 / 4));
}

QTEST_MAIN(tst_ScreenPaint)
#include "tst_screenpaint.moc"
