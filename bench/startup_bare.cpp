// The reference for the start-up figure: a bare main window with a menu bar,
// a toolbar, a status bar and a scrolling area in the middle, as large as the
// editor's window on a large drawing, quitting a while after its area is
// first painted.
#include "firstpaint.h"

#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char **argv)
{
    StartClockApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
    window.addToolBar(QStringLiteral("Toolbar"))->addAction(QStringLiteral("New"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto *area = new QAbstractScrollArea;
    area->viewport()->setAutoFillBackground(true);
    window.setCentralWidget(area);
    window.resize(window.screen()->availableGeometry().size() * 3 / 4);
    window.show();
    return app.exec();
}
