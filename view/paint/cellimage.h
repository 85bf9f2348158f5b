#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>

// A block of cells as an image: the pixels the screen's paint routine makes
// for those cells (characters on white, without the frame, the grid dots, the
// insertion mark or the selection block), with a margin of one blank cell on
// every side. At scale n every length is n times the cell's, as the view
// paints on a screen of n device pixels to the pixel.
namespace cellimage {

QImage RenderCells(const QList<QByteArray> &block, const QFont &font, QSize cell, int scale);

// The image as PNG bytes, in one grey channel when the image is all grey;
// empty when it could not be encoded.
QByteArray PngBytes(const QImage &image);

// The PNG bytes of RenderCells' image of the block, made without painting
// that image where the glyphs can be copied straight into the file's grey
// pixels: the same bytes either way.
QByteArray CellsPng(const QList<QByteArray> &block, const QFont &font, QSize cell, int scale);

} // namespace cellimage
