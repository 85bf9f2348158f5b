// The toolbar: its buttons in the table's order, the images compiled in
// matching their drawings, and the View menu showing and hiding the bars.

#include "shellfixture.h"

#include "orvendalversion.h"
#include "shell/main_frame/commandbuilder.h"
#include "framework/ui/dialog.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/appicon.h"
#include "shell/main_frame/helppages.h"
#include "view/orvendalview.h"
#include "view/strokes/strokerules.h"
#include "view/tools/toolpane.h"

#include <QDir>
#include <QImage>
#include <QHelpEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

// The tests build a real CMainFrame or read the compiled icons directly, sharing only the message
// record that init starts and cleanup stops around each of them.
class tst_ToolBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolbarOrder();
    void imagesMatchTheirDrawings();
    void viewBarsToggle();

private:
    MessageRecord m_messages;
};

void tst_ToolBar::init()
{
    m_messages.Start();
}

void tst_ToolBar::cleanup()
{
    m_messages.Stop();
}

void tst_ToolBar::toolbarOrder()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // A 0 stands for a separator, as in the loop below, so comparing the two lists checks the
    // grouping of the buttons as well as their order.
    const QList<int> expected = {
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_REDO, 0,
        ID_VIEW_GRID, 0, ID_FILE_PRINT, 0, ID_INSERT_TEXT, ID_INSERT_LIBRARY, 0,
        ID_TOOL_STAR, ID_TOOL_PLUS, ID_TOOL_VERTICAL, ID_TOOL_HORIZONTAL, ID_TOOL_BLANK, ID_TOOL_CUSTOM,
        ID_TOOL_AUTO, ID_TOOL_BOX, ID_TOOL_LINE, 0, ID_APP_ABOUT,
    };
    QList<int> shown;
    for (QAction *action : frame.ToolBar()->actions()) {
        shown << (action->isSeparator() ? 0 : main_frame::CommandIdOf(action));
        if (!action->isSeparator()) {
            // Each button has its image at both densities.
            const QList<QSize> sizes = action->icon().availableSizes();
            // The second size is exactly twice the first, for screens with a device pixel ratio of
            // 2. A failure prints the text of the button concerned.
            QVERIFY2(sizes.contains(QSize(16, 15)) && sizes.contains(QSize(32, 30)), qPrintable(action->text()));
        }
    }
    QCOMPARE(shown, expected);
    QCOMPARE(frame.ToolBar()->iconSize(), QSize(16, 15));
    QCOMPARE(frame.toolBarArea(frame.ToolBar()), Qt::TopToolBarArea);
    QCOMPARE(frame.ToolBar()->allowedAreas(), Qt::AllToolBarAreas);
    QVERIFY(frame.ToolBar()->isMovable() && frame.ToolBar()->isFloatable());
    QVERIFY(!frame.windowIcon().isNull());
}

// The images compiled into the program are the PNG drawings beside their
// SVGs, pixel for pixel, at both densities.
void tst_ToolBar::imagesMatchTheirDrawings()
{
    // The directory comes from a macro that must expand to a string literal, because
    // QStringLiteral takes nothing else.
    const QDir icons(QStringLiteral(ORVENDAL_ICON_DIR));
    const QStringList drawings = icons.entryList({QStringLiteral("*@2x.png")});
    // Without this check a wrong or empty directory would let the test pass with nothing compared.
    QVERIFY(!drawings.isEmpty());
    for (const QString &doubled : drawings) {
        const QString name = doubled.chopped(7);
        const QIcon icon = name == QLatin1String("orvendal") ? AppIcon() : ToolBarIcon(name);
        for (const qreal ratio : {1.0, 2.0}) {
            const QString file = ratio == 1.0 ? name + QStringLiteral(".png") : doubled;
            // Both images are brought to one format first, since QImage's comparison also looks at
            // the format and could differ on equal pixels.
            const QImage drawn = QImage(icons.filePath(file)).convertToFormat(QImage::Format_ARGB32);
            // The size asked for is in logical pixels: a 32 x 30 drawing at ratio 2 asks for 16 x
            // 15, which yields 32 x 30 device pixels to compare.
            const QImage shown = icon.pixmap(drawn.size() / ratio, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(shown == drawn, qPrintable(file + QStringLiteral(": run icons/render-images.py")));
        }
    }
}

void tst_ToolBar::viewBarsToggle()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // The frame has to be on screen because isVisible, used below, is true only when the widget's
    // parents are visible too.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    struct Bar { int id; QWidget *widget; };
    for (const Bar &bar : {Bar{ID_VIEW_TOOLBAR, frame.ToolBar()}, Bar{ID_VIEW_STATUS_BAR, frame.statusBar()}}) {
        QAction *action = frame.ActionFor(bar.id);
        // The menu action's check mark is compared only after UpdateAll, here and after each
        // command.
        frame.UpdateAll();
        QVERIFY(action->isChecked());
        // The same command is routed twice: the first call hides the bar and the second brings it
        // back, so each bar ends as it began.
        QVERIFY(frame.RouteCommand(bar.id));
        frame.UpdateAll();
        QVERIFY(bar.widget->isHidden());
        QVERIFY(!action->isChecked());
        QVERIFY(frame.RouteCommand(bar.id));
        frame.UpdateAll();
        QVERIFY(bar.widget->isVisible());
        QVERIFY(action->isChecked());
    }
}

QTEST_MAIN(tst_ToolBar)
#include "tst_toolbar.moc"
