// The reference for the start-up figure: a bare main window with a menu bar,
// a toolbar and a status bar, quitting at its first paint.
#include "firstpaint.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintQuitter quitter;
    app.installEventFilter(&quitter);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
    window.addToolBar(QStringLiteral("Toolbar"))->addAction(QStringLiteral("New"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.setCentralWidget(new QWidget);
    window.show();
    return app.exec();
}
