#pragma once

#include "view/paint/glyphatlas.h"

#include <QFont>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <vector>

class QPainter;
class QImage;

// What one paint shows: the grid's rows, the selection's corners, the Grid
// option, and the font and cell size it is drawn with.
struct CGridPicture
{
    char *const *rows = nullptr;  // rows[r][c] is cell (c, r)
    int columns = 0;
    int rowCount = 0;
    int selX1 = -1;  // -1: neither insertion point nor selection
    int selY1 = -1;
    int selX2 = -1;
    int selY2 = -1;
    // The keyboard cursor's cell, framed; -1 when it is not shown.
    int cursorX = -1;
    int cursorY = -1;
    bool gridDots = false;
    QFont font;
    QSize cell;
};

// The view's paint routine. On the screen it draws the frame, the cells that
// meet the region being repainted, the insertion mark or the inverted
// selection block, the keyboard cursor's frame and the grid dots; on a printer page the cells' characters
// alone, measured on the printer.
class CGridPainter
{
public:
    // `region` is in document coordinates, as the painter's are.
    void PaintScreen(QPainter &painter, const QRegion &region, const CGridPicture &picture);
    static void PaintPrinter(QPainter &painter, const QRegion &region, const CGridPicture &picture);

private:
    void PaintCells(QPainter &painter, const QRegion &region, const CGridPicture &picture);
    bool CopyGlyphs(QPainter &painter, const QRegion &region, const CGridPicture &picture);
    void CopyRect(QImage &image, QPoint offset, const QRect &deviceRect, const CGridPicture &picture);
    static void DrawGlyphs(QPainter &painter, const QRect &cellRange, const CGridPicture &picture,
                           QSize cell, int ascent);
    void PaintDots(QPainter &painter, const QRegion &region, const CGridPicture &picture);

    CGlyphAtlas m_atlas;
    std::vector<QPoint> m_dots;
};
