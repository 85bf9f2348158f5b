#include "view/paint/gridpainter.h"

#include "view/cells/cellgeometry.h"
#include "view/cells/selectionblock.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

namespace {

const QColor kMarkColour(255, 0, 0);
const QColor kDotColour(0, 0, 255);

bool IsBlank(unsigned char byte)
{
    return byte == ' ';
}

// A blank cell's pixels: opaque white.
constexpr std::uint32_t kWhite = 0xffffffffu;

// The image a raster painter writes into, when glyph boxes can be copied into
// it pixel for pixel: 32-bit opaque-compatible pixels, one pixel per unit,
// and nothing but a whole-pixel shift between the painter and the image.
QImage *CopyTarget(QPainter &painter, QPoint &offset)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32
        && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    // A shared image would be copied by bits(), away from the painter's pixels.
    if (image->devicePixelRatio() != 1.0 || !image->isDetached())
        return nullptr;
    if (painter.opacity() != 1.0)
        return nullptr;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate)
        return nullptr;
    offset = QPoint(qRound(t.dx()), qRound(t.dy()));
    if (QPointF(offset) != QPointF(t.dx(), t.dy()))
        return nullptr;
    return image;
}

// Copies the line `line` of `count` whole cells' glyphs; W is the cell width,
// fixed at compile time for the usual widths so each copy is a few moves.
// Runs of blanks, most of a drawing, are filled white in one go rather than
// copied cell by cell.
template <int W>
void CopyCellLines(std::uint32_t *dst, CGlyphAtlas &atlas, const unsigned char *text, int line, int count)
{
    for (int i = 0; i < count;) {
        if (IsBlank(text[i])) {
            int j = i + 1;
            while (j < count && IsBlank(text[j]))
                ++j;
            std::fill_n(dst + i * W, (j - i) * W, kWhite);
            i = j;
        } else {
            std::memcpy(dst + i * W, atlas.RawGlyph(text[i]) + line, W * 4);
            ++i;
        }
    }
}

// The same for cells wider than the table holds (large zooms).
void CopyCellLinesAnyWidth(std::uint32_t *dst, CGlyphAtlas &atlas, const unsigned char *text, int line,
                           int count, int w)
{
    for (int i = 0; i < count;) {
        if (IsBlank(text[i])) {
            int j = i + 1;
            while (j < count && IsBlank(text[j]))
                ++j;
            std::fill_n(dst + i * w, (j - i) * w, kWhite);
            i = j;
        } else {
            std::memcpy(dst + i * w, atlas.RawGlyph(text[i]) + line, size_t(w) * 4);
            ++i;
        }
    }
}

using CopyLinesFn = void (*)(std::uint32_t *, CGlyphAtlas &, const unsigned char *, int, int);

template <int... W>
constexpr std::array<CopyLinesFn, sizeof...(W)> MakeCopyTable(std::integer_sequence<int, W...>)
{
    return {&CopyCellLines<W>...};
}

// Index w holds the copier for cells w pixels wide (index 0 unused).
constexpr auto kCopyLines = MakeCopyTable(std::make_integer_sequence<int, 25>());

} // namespace

void CGridPainter::PaintScreen(QPainter &painter, const QRegion &region, const CGridPicture &picture)
{
    if (!picture.rows || region.isEmpty() || picture.cell.isEmpty())
        return;
    const QSize cell = picture.cell;
    // Every step fills only what lies in the region, rectangle by rectangle:
    // the inverted block above all must not reach past it, since inverting a
    // pixel twice undoes it.
    auto fillInRegion = [&](const QRect &area, const QColor &colour) {
        if (!region.intersects(area))
            return;
        for (const QRect &r : region)
            if (const QRect part = area & r; !part.isEmpty())
                painter.fillRect(part, colour);
    };

    // 1. The frame: a black outline around the cells.
    const QSize surface = cells::SurfaceSize(picture.columns, picture.rowCount, cell);
    const int frame = cells::kFrame;
    fillInRegion(QRect(0, 0, surface.width(), frame), Qt::black);
    fillInRegion(QRect(0, surface.height() - frame, surface.width(), frame), Qt::black);
    fillInRegion(QRect(0, 0, frame, surface.height()), Qt::black);
    fillInRegion(QRect(surface.width() - frame, 0, frame, surface.height()), Qt::black);

    // 2. The cells, white with their characters.
    PaintCells(painter, region, picture);

    // 3. The selection block inverted; an insertion point is shown by the
    // cursor's frame.
    if (picture.selX1 != -1 && (picture.selX1 != picture.selX2 || picture.selY1 != picture.selY2)) {
        const QRect block = cells::BlockRect(picture.selX1, picture.selY1, picture.selX2, picture.selY2, cell);
        if (!block.isEmpty() && region.intersects(block)) {
            const QPainter::CompositionMode mode = painter.compositionMode();
            const bool rasterOps = painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
            painter.setCompositionMode(rasterOps ? QPainter::RasterOp_SourceXorDestination
                                                 : QPainter::CompositionMode_Difference);
            fillInRegion(block, Qt::white);
            painter.setCompositionMode(mode);
        }
    }

    // 4. The cursor: a frame inside its cell, thick enough to find at every
    // zoom and thin enough to leave the character readable.
    if (picture.cursorX >= 0 && picture.cursorY >= 0) {
        const QRect c = cells::CellRect(picture.cursorX, picture.cursorY, cell);
        const int t = std::max(2, std::min(c.width(), c.height()) / 8);
        fillInRegion(QRect(c.left(), c.top(), c.width(), t), kMarkColour);
        fillInRegion(QRect(c.left(), c.bottom() - t + 1, c.width(), t), kMarkColour);
        fillInRegion(QRect(c.left(), c.top(), t, c.height()), kMarkColour);
        fillInRegion(QRect(c.right() - t + 1, c.top(), t, c.height()), kMarkColour);
    }

    // 5. The grid dots, one in the middle of every cell.
    PaintDots(painter, region, picture);
}

void CGridPainter::PaintCells(QPainter &painter, const QRegion &region, const CGridPicture &picture)
{
    if (CopyGlyphs(painter, region, picture))
        return;
    // Any other surface: white boxes, then each character drawn at its cell.
    const QSize cell = picture.cell;
    painter.save();
    painter.setFont(picture.font);
    painter.setPen(Qt::black);
    const int ascent = QFontMetrics(picture.font, painter.device()).ascent();
    for (const QRect &rect : region) {
        const QRect range = cells::CellsMeeting(rect, picture.columns, picture.rowCount, cell);
        if (range.isEmpty())
            continue;
        const QRect boxes(cells::CellOrigin(range.left(), range.top(), cell),
                          QSize(range.width() * cell.width(), range.height() * cell.height()));
        // Clipped per rectangle, so a cell cut by two of them is drawn once
        // on each part and never twice on the same pixel.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.fillRect(boxes & rect, Qt::white);
        DrawGlyphs(painter, range, picture, cell, ascent);
        painter.restore();
    }
    painter.restore();
}

bool CGridPainter::CopyGlyphs(QPainter &painter, const QRegion &region, const CGridPicture &picture)
{
    QPoint offset;
    QImage *image = CopyTarget(painter, offset);
    if (!image)
        return false;
    const QSize cell = picture.cell;
    m_atlas.Prepare(picture.font, cell);

    // The device pixels to write: the region's cells, inside the image and
    // the engine's own clip. The painter's clip is the region itself (the
    // caller clips to what it asks to repaint).
    QRect bounds = QRect(1, 1, picture.columns * cell.width(), picture.rowCount * cell.height()).translated(offset)
                   & image->rect();
    const QRegion systemClip = painter.paintEngine()->systemClip();
    const bool simpleSystemClip = systemClip.rectCount() <= 1;
    if (!systemClip.isEmpty() && simpleSystemClip)
        bounds &= systemClip.boundingRect();

    for (const QRect &rect : region) {
        const QRect r = rect.translated(offset) & bounds;
        if (r.isEmpty())
            continue;
        if (simpleSystemClip) {
            CopyRect(*image, offset, r, picture);
        } else {
            for (const QRect &part : systemClip & r)
                CopyRect(*image, offset, part, picture);
        }
    }
    return true;
}

void CGridPainter::CopyRect(QImage &image, QPoint offset, const QRect &r, const CGridPicture &picture)
{
    const int w = picture.cell.width();
    const int h = picture.cell.height();
    // In surface pixels from the first cell's corner.
    const int x0 = r.left() - offset.x() - cells::kFrame;
    const int x1 = x0 + r.width();
    const int y0 = r.top() - offset.y() - cells::kFrame;
    const int firstColumn = x0 / w;
    const int lastColumn = (x1 - 1) / w;
    for (int row = y0 / h; row <= (y0 + r.height() - 1) / h; ++row)
        for (int c = firstColumn; c <= lastColumn; ++c)
            m_atlas.Ensure(static_cast<unsigned char>(picture.rows[row][c]));

    // The cells cut by the rectangle's sides, and the whole ones between.
    const int headSkip = x0 % w;
    const int head = headSkip ? std::min(w - headSkip, x1 - x0) : 0;
    const int wholeFirst = firstColumn + (head ? 1 : 0);
    const int wholeCount = (x1 - x0 - head) / w;
    const int tail = x1 - x0 - head - wholeCount * w;
    const CopyLinesFn copyWhole = w < int(kCopyLines.size()) ? kCopyLines[size_t(w)] : nullptr;
    // bits() and not constBits(): it tells the image its pixels change. The
    // image is not shared (CopyTarget checked), so it stays the painter's.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < r.height(); ++y) {
        const int surfaceY = y0 + y;
        const auto *text = reinterpret_cast<const unsigned char *>(picture.rows[surfaceY / h]);
        const int line = (surfaceY % h) * w;
        auto *dst = reinterpret_cast<std::uint32_t *>(bits + (r.top() + y) * stride) + r.left();
        if (head) {
            std::memcpy(dst, m_atlas.RawGlyph(text[firstColumn]) + line + headSkip, size_t(head) * 4);
            dst += head;
        }
        if (copyWhole)
            copyWhole(dst, m_atlas, text + wholeFirst, line, wholeCount);
        else
            CopyCellLinesAnyWidth(dst, m_atlas, text + wholeFirst, line, wholeCount, w);
        dst += wholeCount * w;
        if (tail > 0)
            std::memcpy(dst, m_atlas.RawGlyph(text[wholeFirst + wholeCount]) + line, size_t(tail) * 4);
    }
}

void CGridPainter::DrawGlyphs(QPainter &painter, const QRect &cellRange, const CGridPicture &picture,
                              QSize cell, int ascent)
{
    for (int r = cellRange.top(); r <= cellRange.bottom(); ++r) {
        const auto *text = reinterpret_cast<const unsigned char *>(picture.rows[r]);
        for (int c = cellRange.left(); c <= cellRange.right(); ++c) {
            if (IsBlank(text[c]))
                continue;
            // Each character at its own cell: a run of text would follow the
            // font's advance, which need not be a whole number of pixels.
            painter.drawText(cells::CellOrigin(c, r, cell) + QPoint(0, ascent),
                             QString(QChar(text[c])));
        }
    }
}

void CGridPainter::PaintDots(QPainter &painter, const QRegion &region, const CGridPicture &picture)
{
    if (!picture.gridDots)
        return;
    const QSize cell = picture.cell;
    m_dots.clear();
    for (const QRect &rect : region) {
        const QRect range = cells::CellsMeeting(rect, picture.columns, picture.rowCount, cell);
        for (int r = range.top(); r <= range.bottom(); ++r) {
            for (int c = range.left(); c <= range.right(); ++c) {
                const QPoint dot = cells::CellOrigin(c, r, cell) + QPoint(cell.width() / 2, cell.height() / 2);
                if (rect.contains(dot))
                    m_dots.push_back(dot);
            }
        }
    }
    if (m_dots.empty())
        return;
    const QPen pen = painter.pen();
    painter.setPen(QPen(kDotColour, 1));
    painter.drawPoints(m_dots.data(), int(m_dots.size()));
    painter.setPen(pen);
}

void CGridPainter::PaintPrinter(QPainter &painter, const QRegion &region, const CGridPicture &picture)
{
    if (!picture.rows)
        return;
    // Measured on the printer, whose pixels are not the screen's.
    const QSize cell = cells::MeasureCell(picture.font, painter.device());
    const int ascent = QFontMetrics(picture.font, painter.device()).ascent();
    const QRect area = region.isEmpty() ? QRect(0, 0, INT_MAX / 2, INT_MAX / 2) : region.boundingRect();
    const QRect range = cells::CellsMeeting(area, picture.columns, picture.rowCount, cell);
    if (range.isEmpty())
        return;
    painter.save();
    painter.setFont(picture.font);
    painter.setPen(Qt::black);
    DrawGlyphs(painter, range, picture, cell, ascent);
    painter.restore();
}
