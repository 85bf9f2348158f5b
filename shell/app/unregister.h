#pragma once

struct CCommandLineInfo;

// Whether a window could be shown: a platform that needs no display server
// (QT_QPA_PLATFORM offscreen, minimal, ...), or a Wayland or X display whose
// socket answers. Without one, the platform would end the program before
// anything is done.
bool DisplayAvailable();

// -Unregister without a display: removes the settings store as the
// application's own unregister does and writes its message to standard error
// (none with -Embedding). Returns the exit status.
int UnregisterWithoutDisplay(const CCommandLineInfo &info, int &argc, char **argv);
