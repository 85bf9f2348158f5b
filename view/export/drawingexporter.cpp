/*
 * Turns a block of cells into the bytes of a chosen format and writes them to a file. The table
 * kFormats ties each format to its name and extension, and the lookups go through it, while
 * ExportBytes picks the code that makes the bytes. A new format therefore needs both a row in the
 * table and a case in ExportBytes.
 */
#include "view/export/drawingexporter.h"

#include "document/drawingexport.h"
#include "document/svgexport.h"
#include "view/cells/cellgeometry.h"
#include "view/paint/cellimage.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

namespace drawingexport {

namespace {
struct CFormatName
{
    Format format;
    const char *name;
    const char *extension;
};

// FormatFromPath looks file suffixes up among these names, so a name that differs from its
// extension needs handling there.
const CFormatName kFormats[] = {
    {Format::Png, "png", ".png"},
    {Format::Svg, "svg", ".svg"},
    {Format::SvgLines, "svg-lines", ".svg"},
    {Format::Html, "html", ".html"},
    {Format::Text, "txt", ".txt"},
};
} // namespace

std::optional<Format> FormatFromName(const QString &name)
{
    for (const CFormatName &f : kFormats)
        if (name == QLatin1String(f.name))
            return f.format;
    return std::nullopt;
}

QString FormatName(Format format)
{
    for (const CFormatName &f : kFormats)
        if (f.format == format)
            return QLatin1String(f.name);
    return QString();
}

std::optional<Format> FormatFromPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm"))
        return Format::Html;
    // This is a format name but not a file extension, and the lookup below would accept it.
    if (suffix == QLatin1String("svg-lines"))
        return std::nullopt;
    return FormatFromName(suffix);
}

QString Extension(Format format)
{
    for (const CFormatName &f : kFormats)
        if (f.format == format)
            return QLatin1String(f.extension);
    return QString();
}

CExportLook ScreenLook()
{
    CExportLook look;
    look.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    look.cell = cells::MeasureCell(look.font);
    return look;
}

QByteArray ExportBytes(const QList<QByteArray> &block, Format format, const CExportLook &look)
{
    switch (format) {
    case Format::Png:
        return cellimage::CellsPng(block, look.font, look.cell, look.scale);
    case Format::Svg:
    case Format::SvgLines: {
        svgexport::CSvgMetrics metrics;
        metrics.cell = look.cell;
        const QFontInfo info(look.font);
        const qreal advance = QFontMetricsF(look.font).horizontalAdvance(QLatin1Char('M'));
        // The font size is scaled until an M advances by exactly one cell, so that text keeps to
        // the grid: 16 pixels with an M of 10 on a cell 8 wide become 12.8. A font that gives no
        // advance keeps its own size.
        metrics.fontPixelSize = advance > 0 ? info.pixelSize() * look.cell.width() / advance : info.pixelSize();
        metrics.ascent = QFontMetrics(look.font).ascent();
        metrics.fontFamily = info.family();
        return svgexport::SvgImage(block, metrics,
                                   format == Format::Svg ? svgexport::Style::Text : svgexport::Style::LineArt);
    }
    case Format::Html:
        return HtmlPage(block, look.title);
    case Format::Text:
        return PlainTextUtf8(block);
    }
    return {};
}

textfile::SaveResult WriteExport(const QString &path, const QByteArray &bytes)
{
    // This has to be asked before saving, since afterwards an old file could not be told from one
    // that a failed save left behind.
    const bool existed = QFileInfo::exists(path);
    const textfile::SaveResult result = textfile::SaveFile(path, bytes);
    if (result != textfile::SaveResult::Ok && !existed && QFileInfo::exists(path))
        QFile::remove(path);
    return result;
}

} // namespace drawingexport
