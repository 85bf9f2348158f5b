/*
 * Checks that a shape tool's name takes the place of the character in the tool pane, and that a
 * pane's width does not depend on the text it shows. Both tests take their rows from a data
 * function. The width test builds a new frame for each row, measures the pane before the window is
 * shown, and then expects the same width after painting and after a change of tool.
 */
#include "commands/commandids.h"
#include "framework/settingsstore.h"
#include "shell/main_frame/mainfrm.h"
#include "view/cells/pointerpane.h"
#include "view/cells/zoom.h"
#include "view/orvendalview.h"
#include "view/tools/toolpane.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

using namespace ids;

// The status bar's changing panes: the tool pane's texts for the shape tools,
// and a width that holds every text a pane can show from the start.
class tst_ToolPane : public QObject
{
    Q_OBJECT

private slots:
    void shapeTexts_data();
    void shapeTexts();
    void widthFitsEveryText_data();
    void widthFitsEveryText();
};

void tst_ToolPane::shapeTexts_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("text");
    QTest::newRow("box") << int('*') << int(ShapeTool::Box) << "Tool=Box";
    // AUTO_TOOL without a shape reads "Auto"; with the line shape set, the shape decides and the
    // text is "Tool=Line".
    QTest::newRow("line, whatever the character") << int(AUTO_TOOL) << int(ShapeTool::Line) << "Tool=Line";
    QTest::newRow("no shape: the character") << int('W') << int(ShapeTool::None) << "Tool=W";
}

void tst_ToolPane::shapeTexts()
{
    QFETCH(int, tool);
    QFETCH(int, shape);
    QFETCH(QString, text);
    QCOMPARE(ToolPaneText(static_cast<unsigned char>(tool), ShapeTool(shape)), text);
}

void tst_ToolPane::widthFitsEveryText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("some"); // a few the pane must hold among them
    QTest::newRow("tool") << int(ID_INDICATOR_TOOL) << ToolPaneTexts()
                          << QStringList{"Tool=W", "Tool=Line", "Auto", "Tool=\t", "Tool=\x01", "Tool=\u00fe"};
    QTest::newRow("pointer") << int(ID_INDICATOR_CELL) << PointerPaneTexts()
                             << QStringList{"255, 255", "256 x 256"};
    // These texts are listed here by hand, so one list serves both columns.
    const QStringList lineEnds{"LF", "CR LF", "Mixed"};
    QTest::newRow("line ends") << int(ID_INDICATOR_LINE_ENDS) << lineEnds << lineEnds;
    QTest::newRow("zoom") << int(ID_INDICATOR_ZOOM) << CZoom::PaneTexts() << QStringList{"100%"};
}

void tst_ToolPane::widthFitsEveryText()
{
    QFETCH(int, id);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, some);
    // This has to come before the frame is created, so that OnCreate finds no stored settings.
    CSettingsStore::RemoveAll();
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    // The pane is looked up by object name, which is "pane" followed by the command id in decimal.
    auto *pane = frame.statusBar()->findChild<QLabel *>(QStringLiteral("pane%1").arg(id));
    QVERIFY(pane);
    // The width check is only as good as its list of texts: an empty list would fit any pane.
    // These samples show that the list reaches the unusual cases.
    for (const QString &text : some)
        QVERIFY2(texts.contains(text), qPrintable(text));
    const QFontMetrics metrics(frame.statusBar()->font());
    auto fits = [&] {
        // The label's indent takes room from the text: with contents 60 pixels wide and an indent
        // of 4, a text may be 56 wide.
        const int room = pane->contentsRect().width() - pane->indent();
        for (const QString &text : texts)
            if (metrics.horizontalAdvance(text) > room)
                return false;
        return true;
    };
    // Every text fits before the window first appears, and the width stays
    // once it has been painted and as the view's texts change.
    QVERIFY(fits());
    const int width = pane->width();
    auto *view = new COrvendalView(&frame);
    frame.SetActiveView(view);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Runs the event loop for 50 ms so that pending layout and paint events are handled before the
    // width is read again.
    QTest::qWait(50);
    QCOMPARE(pane->width(), width);
    view->m_shape = ShapeTool::Line;
    frame.UpdateAll();
    QCOMPARE(pane->width(), width);
}

QTEST_MAIN(tst_ToolPane)
#include "tst_toolpane.moc"
