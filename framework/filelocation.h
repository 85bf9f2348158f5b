#pragma once

#include <QString>

// "FILE:LINE", a line of a file (counted from 1), as the command line, the
// Open dialog's name field and the recent list may give it: FILE names a
// regular file and the whole text names nothing, so a file whose name holds
// a colon still opens as itself.
bool SplitFileLocation(const QString &text, QString &file, int &line);
