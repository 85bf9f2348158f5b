// The message pane's prompts and the buttons' tooltips, for a pointed-at
// button and for a highlighted menu item.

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

class tst_Prompts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function, and around each data row of
    // promptAndTooltip, so Start and Stop are paired once per row.
    void init();
    void cleanup();
    void promptAndTooltip_data();
    void promptAndTooltip();
    void menuHoverShowsPrompt();

private:
    MessageRecord m_messages;
};

void tst_Prompts::init()
{
    m_messages.Start();
}

void tst_Prompts::cleanup()
{
    m_messages.Stop();
}

void tst_Prompts::promptAndTooltip_data()
{
    // The column types must match the types QFETCH names in promptAndTooltip; the string literals
    // streamed below are stored as QString.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("tooltip");
    // An empty tooltip column means that no tip may be showing after the help event.
    QTest::newRow("star, own command: no tooltip") << ID_TOOL_STAR << "Select Star Tool" << "";
    QTest::newRow("new") << ID_FILE_NEW << "Create a new document" << "New";
    QTest::newRow("redo") << ID_EDIT_REDO << "Redo the last action undone" << "Redo";
    QTest::newRow("insert text") << ID_INSERT_TEXT << "Insert a Text String" << "";
    QTest::newRow("about") << ID_APP_ABOUT << "Display program information, version number and copyright"
                           << "About";
}

void tst_Prompts::promptAndTooltip()
{
    QFETCH(int, id);
    QFETCH(QString, prompt);
    QFETCH(QString, tooltip);
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));

    QToolButton *button = ButtonFor(frame, id);
    QVERIFY(button);
    // A synthetic enter event makes the test independent of where the real cursor is. Its three
    // points are the local, scene and global positions, and the global one serves for the last
    // two.
    QEnterEvent enter(QPointF(4, 4), button->mapToGlobal(QPointF(4, 4)), button->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(frame.MessagePane()->text(), prompt);

    // The tip is shared by the whole application, so one left from before is dismissed before this
    // button is asked for its own.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &help);
    // No visible tip counts as an empty string, so one comparison serves both kinds of row: "New"
    // for the new command, nothing for the star.
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tooltip);
    QToolTip::hideText();

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));
}

void tst_Prompts::menuHoverShowsPrompt()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    // The Help title is found by its text, mnemonic ampersand included.
    QAction *helpTitle = nullptr;
    for (QAction *title : frame.menuBar()->actions())
        if (title->text() == QLatin1String("&Help"))
            helpTitle = title;
    QVERIFY(helpTitle);
    QMenu *help = helpTitle->menu();

    // Opened from the menu bar, as a user does: a highlighted item is then
    // reported by the menu and by the bar that opened it.
    frame.menuBar()->setActiveAction(helpTitle);
    // The menu may open only once events are processed, so this polls instead of checking once.
    QTRY_VERIFY(help->isVisible());
    // With a title active and no item highlighted yet, the pane is empty and not "Ready".
    QCOMPARE(frame.MessagePane()->text(), QString());
    help->setActiveAction(frame.ActionFor(ID_HELP_ONLINE));
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Read Help Web Page"));
    help->setActiveAction(frame.ActionFor(ID_HELP));
    QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Quick help!"));

    // A menu title highlighted leaves the pane empty.
    emit frame.menuBar()->hovered(helpTitle);
    QCOMPARE(frame.MessagePane()->text(), QString());
    help->close();
    frame.menuBar()->setActiveAction(nullptr);
    // "Ready" may return only after the closing menu's events have run, hence the polling
    // comparison.
    QTRY_COMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));
}

// The generated main creates the QApplication that the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Prompts)
#include "tst_prompts.moc"
