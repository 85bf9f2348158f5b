#pragma once

struct CCommandLineInfo;

// The command line's export: reads each drawing named and writes it in the
// chosen format, without a window and without needing a display (Qt's
// offscreen platform is chosen here, before the application object exists).
// Nothing of the interactive start runs: no settings are read or written, no
// dialog or message box is shown. Each error is one line on standard error,
// and Qt's own diagnostics are kept off it. Returns the exit status: 0 when
// every file was written, 1 when an input could not be read or an output not
// written, 2 for arguments that make no sense.
int RunHeadlessExport(const CCommandLineInfo &info, int &argc, char **argv);
