#pragma once

#include "document/textfile.h"

#include <QString>

// The drawing a command-line export reads: any text file, read with the
// drawing file's rules into a grid just large enough to hold it.
namespace exportsource {

// Reads the file at path into `rows`, allocated here just large enough for
// the text: as many columns as its longest line and as many rows as it has
// lines, as the open hook reads them, each from 2 to 256.
textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height);

} // namespace exportsource
