#pragma once

#include "document/fileform.h"
#include "document/gridrows.h"
#include "framework/filestamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The recovery file: a drawing kept while it is modified, so that a program
// ended by a signal, a logout or a lost display can give it back at the next
// start. The format is ours, so that damage shows:
//
//   orvendal recovery 1
//   size <width> <height>
//   title <title, percent-encoded UTF-8>
//   path <full path or nothing, percent-encoded UTF-8>
//   blake2b <BLAKE2b-256 hex digest of the lines above, the rows and the fields>
//   <height rows of exactly width cells, each followed by LF>
//   <optional fields, one "name value" line each, see CFileFacts>
//   [the drawing's file form, when it has one: CFileForm::Serialize()]
//
// Cells are stored as they are: a row is its fixed number of bytes, so no
// cell byte needs escaping. The optional fields come after the rows, so the
// layout before them is the same as in files without them, which are still
// read; a field this version does not know is skipped.
namespace recoveryfile {

// What the drawing knew of its file, kept with it so that the recovered
// drawing asks what it would have asked. Written as the optional fields
//   cut <1 when the file was cut on opening, else 0>
//   file <size> <mtime ns> <ctime ns> <device> <inode> <digest>, or "file none"
// A file without the "file" field (one written before the fields were kept)
// leaves `read` unknown.
struct CFileFacts
{
    bool cutOnOpen = false;
    CFileState read = CFileState::Unknown();
};

struct CRecoveredDrawing
{
    int width = 0;
    int height = 0;
    QString title;
    QString path;
    // height rows of width cells, without terminators.
    QByteArray cells;
    CFileFacts file;
    // How the drawing's file is laid out; none in a file written before
    // forms were kept.
    std::optional<CFileForm> form;
};

// The file's bytes for a grid, and its file form when given.
QByteArray Encode(const CGridRows &rows, int width, int height, const QString &title, const QString &path,
                  const CFileFacts &file = {}, const CFileForm *form = nullptr);
// False for anything that is not a whole, undamaged recovery file of a size
// the document accepts; `out` is then left as it was.
bool Decode(const QByteArray &bytes, CRecoveredDrawing &out);

enum class LoadResult { Ok, Unreadable, Damaged };
// Reads only a regular file, and no more of it than the largest grid needs.
LoadResult Load(const QString &path, CRecoveredDrawing &out);

} // namespace recoveryfile
