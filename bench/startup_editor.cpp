// The editor started as its main() starts it, quitting once the view's first
// paint has finished, for the start-up figure.
#include "firstpaint.h"

#include "shell/app/orvendalapp.h"
#include "framework/ui/msgbox.h"

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvendal"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvendal.Orvendal"));
    FirstPaintQuitter quitter;
    qapp.installEventFilter(&quitter);
    InstallWidgetPresenters();
    COrvendalApp app;
    return app.Run();
}
