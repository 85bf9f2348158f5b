#pragma once

#include <QImage>

// A small image kept in the program's source as a palette and one letter per
// pixel ('a' is the palette's first colour), rows top to bottom.
struct CPixelArt
{
    int width;
    int height;
    const unsigned int *palette; // 0xAARRGGBB
    const char *pixels;          // width * height letters
};

inline QImage ToImage(const CPixelArt &art)
{
    QImage image(art.width, art.height, QImage::Format_ARGB32);
    const char *p = art.pixels;
    for (int y = 0; y < art.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < art.width; ++x)
            line[x] = art.palette[*p++ - 'a'];
    }
    return image;
}
