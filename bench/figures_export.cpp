#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include "document/drawingexport.h"
#include "view/export/drawingexporter.h"
#include "view/paint/cellimage.h"

#include <QImage>
#include <QTemporaryDir>

namespace bench {

namespace {

// File > Export to PNG as the user runs it (the block, the paint, the
// encoding and the atomic write) against the plain way: QImage::save of the
// same image, already painted.
void PngFigure(Tally &tally, const COrvendalDoc &doc, const char *which)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.png"));
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    const drawingexport::CExportLook look = drawingexport::ScreenLook();
    const QList<QByteArray> block = drawingexport::BlockRows(doc.m_rows, drawingexport::ExportRect(doc));
    const QImage image = cellimage::RenderCells(block, look.font, look.cell, 1);

    const Compared c = Compare([&] {
        const QList<QByteArray> cells = drawingexport::BlockRows(doc.m_rows, drawingexport::ExportRect(doc));
        drawingexport::WriteExport(ours, drawingexport::ExportBytes(cells, drawingexport::Format::Png, look));
    }, [&] {
        image.save(plain, "PNG");
    }, 1, 7);
    tally.Line(QStringLiteral("PNG export 256x256 (%1)").arg(which), Human(c.ours),
               Slower(QStringLiteral("QImage::save"), c), QStringLiteral("within 2x"), c.Ratio() <= 2);
}

} // namespace

void ExportFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    PngFigure(tally, doc, "realistic");
    FillDense(doc);
    PngFigure(tally, doc, "dense");
}

} // namespace bench
