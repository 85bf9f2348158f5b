#include "view/paint/cellimage.h"

#include "view/paint/glyphatlas.h"
#include "view/paint/gridpainter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace cellimage {

QImage RenderCells(const QList<QByteArray> &block, const QFont &font, QSize cell, int scale)
{
    int columns = 0;
    for (const QByteArray &row : block)
        columns = std::max(columns, int(row.size()));
    // The margin is made of blank cells, so the paint routine draws it.
    const int width = columns + 2;
    const int height = int(block.size()) + 2;
    std::vector<QByteArray> rows(size_t(height), QByteArray(width, ' '));
    for (int r = 0; r < int(block.size()); ++r)
        std::copy(block[r].cbegin(), block[r].cend(), rows[size_t(r) + 1].begin() + 1);
    std::vector<char *> pointers;
    pointers.reserve(rows.size());
    for (QByteArray &row : rows)
        pointers.push_back(row.data());

    CGridPicture picture;
    picture.rows = pointers.data();
    picture.columns = width;
    picture.rowCount = height;
    picture.font = font;
    picture.cell = cell;

    QImage image(width * cell.width() * scale, height * cell.height() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The cells start one pixel in, past the frame the region leaves out.
        painter.translate(-1, -1);
        const QRegion cells(1, 1, width * cell.width(), height * cell.height());
        painter.setClipRegion(cells);
        CGridPainter paint;
        paint.PaintScreen(painter, cells, picture);
    }
    image.setDevicePixelRatio(1);
    return image;
}

namespace {

// The image as one grey channel when every pixel is grey, else a null image.
// The painted images are RGB32, whose grey pixels are copied from one channel
// in one pass that stops at the first coloured pixel: the same pixels as
// QImage::convertToFormat(Format_Grayscale8) gives, at a fraction of its cost.
QImage GreyImage(const QImage &image)
{
    if (image.format() != QImage::Format_RGB32)
        return image.allGray() ? image.convertToFormat(QImage::Format_Grayscale8) : QImage();
    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return QImage();
    grey.setDotsPerMeterX(image.dotsPerMeterX());
    grey.setDotsPerMeterY(image.dotsPerMeterY());
    grey.setColorSpace(image.colorSpace());
    for (const QString &key : image.textKeys())
        grey.setText(key, image.text(key));
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        uchar *out = grey.scanLine(y);
        quint32 coloured = 0;
        for (int x = 0; x < width; ++x) {
            const quint32 p = in[x];
            const quint32 b = p & 0xff;
            // Red and green equal to blue: the pixel is b * 0x010101.
            coloured |= (p & 0xffffff) ^ (b * 0x010101u);
            out[x] = uchar(b);
        }
        if (coloured)
            return QImage();
    }
    return grey;
}

// The image's PNG bytes as they are, or empty.
QByteArray Encoded(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

// The cells at one pixel a pixel straight in one grey channel, when every
// glyph they hold is grey: each pixel row copied from the glyphs' boxes of
// the atlas that the paint routine copies from, so the pixels are those of
// RenderCells, without painting the colour image or converting it. A null
// image when a glyph has colour in it.
QImage GreyCells(const QList<QByteArray> &block, const QFont &font, QSize cell)
{
    int columns = 0;
    for (const QByteArray &row : block)
        columns = std::max(columns, int(row.size()));
    const int width = columns + 2;
    const int height = int(block.size()) + 2;
    const int w = cell.width();
    const int h = cell.height();
    const size_t box = size_t(w) * size_t(h);

    bool used[256] = {};
    used[static_cast<unsigned char>(' ')] = true;
    for (const QByteArray &row : block)
        for (const char c : row)
            used[static_cast<unsigned char>(c)] = true;
    // Every box starts white, as the atlas's do.
    std::vector<uchar> boxes(256 * box, 0xff);
    CGlyphAtlas atlas;
    atlas.Prepare(font, cell);
    for (int byte = 0; byte < 256; ++byte) {
        if (!used[byte])
            continue;
        atlas.Ensure(static_cast<unsigned char>(byte));
        const std::uint32_t *in = atlas.RawGlyph(static_cast<unsigned char>(byte));
        uchar *out = boxes.data() + size_t(byte) * box;
        for (size_t i = 0; i < box; ++i) {
            const std::uint32_t b = in[i] & 0xff;
            if ((in[i] & 0xffffff) != b * 0x010101u)
                return QImage();
            out[i] = uchar(b);
        }
    }

    QImage grey(width * w, height * h, QImage::Format_Grayscale8);
    if (grey.isNull())
        return QImage();
    const QByteArray blank(width, ' ');
    QByteArray text(width, ' ');
    for (int r = 0; r < height; ++r) {
        // The margin is blank cells, on every side.
        const bool inside = r > 0 && r <= int(block.size());
        if (inside) {
            text.fill(' ');
            const QByteArray &cells = block[r - 1];
            std::copy(cells.cbegin(), cells.cend(), text.begin() + 1);
        }
        const auto *bytes = reinterpret_cast<const unsigned char *>(inside ? text.constData() : blank.constData());
        for (int line = 0; line < h; ++line) {
            uchar *out = grey.scanLine(r * h + line);
            for (int c = 0; c < width; ++c)
                std::memcpy(out + c * w, boxes.data() + size_t(bytes[c]) * box + size_t(line) * size_t(w), size_t(w));
        }
    }
    return grey;
}

} // namespace

QByteArray PngBytes(const QImage &image)
{
    // Black on white is often grey alone; then one channel says it all.
    const QImage grey = GreyImage(image);
    return Encoded(grey.isNull() ? image : grey);
}

QByteArray CellsPng(const QList<QByteArray> &block, const QFont &font, QSize cell, int scale)
{
    // At one pixel a pixel the cells are the atlas's boxes, which can go
    // straight into the grey image the file holds.
    if (scale == 1 && !cell.isEmpty()) {
        const QImage grey = GreyCells(block, font, cell);
        if (!grey.isNull())
            return Encoded(grey);
    }
    return PngBytes(RenderCells(block, font, cell, scale));
}

} // namespace cellimage
