#pragma once

#include "document/textfile.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// The export formats and the bytes each makes of a block of cells, for File >
// Export and for the command line alike. The images are drawn with the view's
// font on the view's cells.
namespace drawingexport {

enum class Format { Png, Svg, SvgLines, Html, Text };

// "png", "svg", "svg-lines", "html", "txt"; nothing for any other name.
std::optional<Format> FormatFromName(const QString &name);
QString FormatName(Format format);
// The format a file name's extension asks for (.png, .svg, .html or .htm,
// .txt), letter case aside; nothing for any other.
std::optional<Format> FormatFromPath(const QString &path);
// ".png", ".svg", ".html", ".txt"; svg-lines writes ".svg" as well.
QString Extension(Format format);

struct CExportLook
{
    QFont font;
    QSize cell;      // the view's cell at normal size
    int scale = 1;   // PNG only: 1, 2 or 3
    QString title;   // the HTML page's title
};

// The view's font and the cell it measures on the screen.
CExportLook ScreenLook();

QByteArray ExportBytes(const QList<QByteArray> &block, Format format, const CExportLook &look);

// Writes through the same saving code as File > Save: the old file is
// replaced only once the new one is whole, and a failed export leaves no file
// of that name that was not there before.
textfile::SaveResult WriteExport(const QString &path, const QByteArray &bytes);

} // namespace drawingexport
