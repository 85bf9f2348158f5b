#pragma once

#include <QByteArray>
#include <QStringList>

struct CCommandLineInfo;
namespace drawingexport {
struct CExportLook;
}

// --export, --export-dir and --export-blocks: drawings (a file, or the block
// around a line of one, FILE:LINE) written in another format without a
// window. Checks the arguments, then runs on the offscreen platform, so no
// display is needed. Returns the exit status: 0 when every file was written,
// 1 when a drawing could not be read or a file not written, 2 for wrong
// arguments. Each error is one line on standard error.
int RunHeadlessExport(const CCommandLineInfo &info, int &argc, char **argv);

// The export itself, in a process that has its QGuiApplication already; the
// font and cell of `look` are used, its scale and title are the export's own.
// The error lines (without the program's name) are appended to `errors`;
// with `standardOutput` given, "--export -" writes there instead of to the
// process's standard output. Returns the exit status as above.
//
// In this order: --export-blocks lists the file's diagram blocks as FILE:LINE
// drawings; every drawing is read (and every input looked at) before
// anything is written; an output that is one of the inputs (through a
// symlink, a hard link or another name) stops the export with nothing
// written; then the drawings are exported on --jobs threads (the machine's
// cores when not given), each file written whole or not at all.
int ExportDrawings(const CCommandLineInfo &info, const drawingexport::CExportLook &look, QStringList &errors,
                   QByteArray *standardOutput = nullptr);
