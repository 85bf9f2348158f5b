#include "commands/commandids.h"
#include "framework/settingsstore.h"
#include "shell/main_frame/mainfrm.h"
#include "view/orvendalview.h"
#include "view/tools/toolpane.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

using namespace ids;

// The status bar's tool pane: its texts for the shape tools and a width that
// holds every text it can show.
class tst_ToolPane : public QObject
{
    Q_OBJECT

private slots:
    void shapeTexts_data();
    void shapeTexts();
    void widthFitsEveryText();
};

void tst_ToolPane::shapeTexts_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("text");
    QTest::newRow("box") << int('*') << int(ShapeTool::Box) << "Tool=Box";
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

void tst_ToolPane::widthFitsEveryText()
{
    CSettingsStore::RemoveAll();
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    auto *pane = frame.statusBar()->findChild<QLabel *>(QStringLiteral("pane%1").arg(ID_INDICATOR_TOOL));
    QVERIFY(pane);
    const QStringList texts = ToolPaneTexts();
    QVERIFY(texts.contains(QStringLiteral("Tool=W")) && texts.contains(QStringLiteral("Tool=Line"))
            && texts.contains(QStringLiteral("Auto")) && texts.contains(QStringLiteral("Tool=\t")));
    const QFontMetrics metrics(frame.statusBar()->font());
    auto fits = [&](const QStringList &some) {
        const int room = pane->contentsRect().width() - pane->indent();
        for (const QString &text : some)
            if (metrics.horizontalAdvance(text) > room)
                return false;
        return true;
    };
    // The named texts fit from the start, every text once the window has
    // been painted.
    QVERIFY(fits(ToolPaneNamedTexts()));
    auto *view = new COrvendalView(&frame);
    frame.SetActiveView(view);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_VERIFY(fits(texts));
    const int width = pane->width();

    // The width stays as the view's texts change.
    view->m_shape = ShapeTool::Line;
    frame.UpdateAll();
    QCOMPARE(pane->text(), QStringLiteral("Tool=Line"));
    QCOMPARE(pane->width(), width);
}

QTEST_MAIN(tst_ToolPane)
#include "tst_toolpane.moc"
