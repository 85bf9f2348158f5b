#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include "view/cells/cellgeometry.h"
#include "view/paint/gridpainter.h"
#include "view/paint/glyphatlas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace bench {

namespace {

// The whole grid painted at 200%, as the view paints it after Zoom In when
// the window shows all of it, against filling the same image. The picture is
// what the view hands its painter; the view itself is left out because its
// zoom commands write the user's settings.
void ZoomedPaintFigure(Tally &tally, const COrvendalDoc &doc)
{
    CGridPicture picture;
    picture.rows = doc.m_rows.rows.data();
    picture.columns = doc.m_width;
    picture.rowCount = doc.m_height;
    picture.font = cells::FixedFont(200);
    picture.cell = cells::MeasureCell(picture.font);
    const QSize surface = cells::SurfaceSize(doc.m_width, doc.m_height, picture.cell);
    QImage image(surface, QImage::Format_RGB32);
    CGridPainter painter;
    const QRegion whole(QRect(QPoint(0, 0), surface));
    const Compared c = Compare([&] {
        QPainter p(&image);
        painter.PaintScreen(p, whole, picture);
    }, [&] { image.fill(Qt::white); }, 2, 15);
    tally.Line(QStringLiteral("paint whole grid at 200% vs fill"), Human(c.ours),
               Slower(QStringLiteral("QImage::fill"), c), QStringLiteral("within 2x"), c.Ratio() <= 2);
}

// A zoom step rebuilds the atlas at the new size; the worst case draws every
// glyph again at once. Each call is a real rebuild, stepping between two
// sizes, against the plain way: an image of the same size filled white and
// drawText of each of the same glyphs once into it, stepping likewise.
void AtlasRebuildFigure(Tally &tally, int percent)
{
    const QFont fonts[] = {cells::FixedFont(percent), cells::FixedFont(percent - 25)};
    const QSize sizes[] = {cells::MeasureCell(fonts[0]), cells::MeasureCell(fonts[1])};
    const int ascents[] = {QFontMetrics(fonts[0]).ascent(), QFontMetrics(fonts[1]).ascent()};
    CGlyphAtlas atlas;
    int which = 0, plainWhich = 0;
    const Compared c = Compare([&] {
        atlas.Prepare(fonts[which], sizes[which]);
        for (int byte = 1; byte < 256; ++byte)
            atlas.Ensure(static_cast<unsigned char>(byte));
        which ^= 1;
    }, [&] {
        const QSize cell = sizes[plainWhich];
        QImage image(cell.width(), 256 * cell.height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(fonts[plainWhich]);
        p.setPen(Qt::black);
        for (int byte = 1; byte < 256; ++byte)
            if (byte != ' ')
                p.drawText(0, byte * cell.height() + ascents[plainWhich], QString(QChar(char16_t(byte))));
        plainWhich ^= 1;
    }, 4, 15);
    tally.Line(QStringLiteral("atlas rebuild at %1% (every glyph)").arg(percent), Human(c.ours),
               Slower(QStringLiteral("drawText of each glyph"), c), QStringLiteral("within 1.25x"),
               c.Ratio() <= 1.25);
}

} // namespace

void ZoomFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    ZoomedPaintFigure(tally, doc);
    AtlasRebuildFigure(tally, 200);
    AtlasRebuildFigure(tally, 400);
}

} // namespace bench
