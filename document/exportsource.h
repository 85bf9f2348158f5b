#pragma once

#include "document/textfile.h"

#include <QString>
#include <QStringList>

class QIODevice;

// The drawing a command-line export reads: any text file, read with the
// drawing file's rules into a grid just large enough to hold it.
namespace exportsource {

// Reads the file at path into `rows`, allocated here just large enough for
// the text: as many columns as its longest line and as many rows as it has
// lines, as the open hook reads them, each from 2 to 256. A path of the form
// FILE:LINE reads the code or comment block around that line of FILE; why,
// when given, gets the reason a block could not be read.
textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height,
                                    QString *why = nullptr);
// The same from a device opened already, holding a drawing's text. The
// extent, when asked for, tells whether the text went past 256 (and was cut
// there).
textfile::ReadResult ReadGrownToFitFrom(QIODevice &device, CGridRows &rows, int &width, int &height,
                                        textfile::CGridExtent *extent = nullptr);

// The whole text's size in lines and its longest line, read to its end with
// the same rules (a line ends at LF, CR LF counts as the line end, Ctrl-Z ends
// the text, a zero byte ends the line's text). For saying how large a drawing
// that did not fit really is. False when the device could not be read.
bool MeasureText(QIODevice &device, qint64 &columns, qint64 &lines);

// The name an exported drawing takes in a folder, without the extension:
// the file's base name, and for FILE:LINE the base name and the line
// ("README-42").
QString OutputBaseName(const QString &path);

// FILE:LINE of every diagram block of a Markdown file, from its bytes (a
// fenced block whose info string is text, ascii, diagram or none, and that
// holds a line character), LINE the block's first content line. False when
// the bytes are no text (they hold a zero byte).
bool DiagramBlocks(const QString &file, const QByteArray &bytes, QStringList &locations);

} // namespace exportsource
