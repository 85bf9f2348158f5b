// The editor started as its main() starts it, quitting a while after the
// view's first paint, for the start-up figure.
#include "firstpaint.h"

#include "shell/app/orvendalapp.h"
#include "framework/ui/msgbox.h"

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    StartClockApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvendal"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvendal.Orvendal"));
    InstallWidgetPresenters();
    COrvendalApp app;
    return app.Run();
}
