#include "shell/app/commandline.h"
#include "shell/app/headlessexport.h"
#include "shell/app/orvendalapp.h"
#include "shell/app/unregister.h"
#include "framework/ui/msgbox.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // --help, --version and an export answer before any window system is needed.
    {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        CCommandLineInfo info;
        ParseCommandLine(args, info);
        if (PrintInfoIfAsked(info))
            return 0;
        // An export needs neither a window nor a display, nor the start-up.
        if (info.m_exportMode != CCommandLineInfo::NoExport)
            return RunHeadlessExport(info, argc, argv);
        // Removing the settings needs no window; without a display the
        // platform would end the program before anything was removed.
        if (info.m_nShellCommand == CCommandLineInfo::AppUnregister && !DisplayAvailable())
            return UnregisterWithoutDisplay(info, argc, argv);
    }

    // Every pointer move reaches the view: a fast stroke must not skip cells.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvendal"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    // Lets the desktop match the window to the launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvendal.Orvendal"));
    InstallWidgetPresenters();

    COrvendalApp app;
    return app.Run();
}
