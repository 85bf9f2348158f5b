#pragma once

struct CCommandLineInfo;

// The print switches: opens the drawing named on the command line without
// showing the main window and prints it, on the default printer ("p") or on
// the named one ("pt"). A file that cannot be opened shows the open's
// messages and nothing is printed. True when the job was sent.
bool PrintFromCommandLine(const CCommandLineInfo &info);
