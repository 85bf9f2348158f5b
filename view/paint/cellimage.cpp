#include "view/paint/cellimage.h"

#include "view/paint/gridpainter.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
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

} // namespace

QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Black on white is often grey alone; then one channel says it all.
    const QImage grey = GreyImage(image);
    if (!writer.write(grey.isNull() ? image : grey))
        return {};
    return bytes;
}

} // namespace cellimage
