// The status bar's panes: the tool pane's text for each tool and the panes
// following the view they report on.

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

// Qt Test calls init before and cleanup after each run of a test function, once per data row, so
// every check happens while the message record is running.
class tst_StatusPanes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolPaneText_data();
    void toolPaneText();
    void toolPaneFollowsView();

private:
    MessageRecord m_messages;
};

void tst_StatusPanes::init()
{
    m_messages.Start();
}

void tst_StatusPanes::cleanup()
{
    m_messages.Stop();
}

void tst_StatusPanes::toolPaneText_data()
{
    // The tool travels as an int and is narrowed to unsigned char in toolPaneText, so a byte above
    // 127, such as 0xE9, stays 233 and does not turn negative.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("text");
    QTest::newRow("star") << int('*') << "Tool=*";
    QTest::newRow("auto, no prefix") << int(AUTO_TOOL) << "Auto";
    QTest::newRow("blank") << int(' ') << "Tool= ";
    // The byte stands for one Latin-1 character, so the expected text ends in the single character
    // U+00E9.
    QTest::newRow("latin-1 byte") << 0xE9 << QString::fromUtf8("Tool=\u00e9");
}

void tst_StatusPanes::toolPaneText()
{
    QFETCH(int, tool);
    QFETCH(QString, text);
    QCOMPARE(ToolPaneText(static_cast<unsigned char>(tool)), text);
}

void tst_StatusPanes::toolPaneFollowsView()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QLabel *pane = Pane(frame, ID_INDICATOR_TOOL);
    QVERIFY(pane);
    // No view is active yet, and the pane already has to show the star tool.
    QCOMPARE(pane->text(), QStringLiteral("Tool=*"));
    QVERIFY(pane->width() >= pane->fontMetrics().horizontalAdvance(QStringLiteral("Tool=*")));
    // Taken while the pane shows its first text. The later texts have other lengths, and the final
    // comparison holds the pane to this width so that its neighbours do not shift.
    const int width = pane->width();

    auto *view = new COrvendalView(&frame);
    frame.SetActiveView(view);
    // The tool is set straight on the view, so the pane is compared only after UpdateAll has
    // refreshed it.
    view->m_tool = AUTO_TOOL;
    frame.UpdateAll();
    QCOMPARE(pane->text(), QStringLiteral("Auto"));
    view->m_tool = 'W';
    frame.UpdateAll();
    QCOMPARE(pane->text(), QStringLiteral("Tool=W"));
    QCOMPARE(pane->width(), width);

    // Offscreen there is no keyboard to ask: the lock panes stay blank.
    for (int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        QCOMPARE(Pane(frame, id)->text(), QString());
}

QTEST_MAIN(tst_StatusPanes)
#include "tst_statuspanes.moc"
