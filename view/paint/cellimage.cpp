#include "view/paint/cellimage.h"

#include "view/paint/gridpainter.h"

#include <QBuffer>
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

QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Black on white is often grey alone; then one channel says it all.
    const bool gray = image.allGray();
    if (!writer.write(gray ? image.convertToFormat(QImage::Format_Grayscale8) : image))
        return {};
    return bytes;
}

} // namespace cellimage
