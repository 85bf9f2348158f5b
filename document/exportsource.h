#pragma once

#include "document/textfile.h"

#include <QString>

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

// The name an exported drawing takes in a folder, without the extension:
// the file's base name, and for FILE:LINE the base name and the line
// ("README-42").
QString OutputBaseName(const QString &path);

// FILE:LINE of every diagram block of a Markdown file (a fenced block whose
// info string is text, ascii, diagram or none, and that holds a line
// character), LINE the block's first content line. False when the file
// cannot be read.
bool DiagramBlocks(const QString &file, QStringList &locations);

} // namespace exportsource
