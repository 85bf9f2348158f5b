// Command routing: the first target with a handler wins, update handlers
// decide the state, a disabled key does nothing, and menus and the idle
// pass run the updates.

#include "common/framefixture.h"

#include <QtTest>

using namespace ids;

class tst_CmdRoute : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void routeFirstHandlerWins_data();
    void routeFirstHandlerWins();
    void updateHandlerDecides();
    void disabledKeyDoesNothing();
    void menuOpenAndIdleRunUpdates();
};

void tst_CmdRoute::init()
{
    CSettingsStore::RemoveAll();
}

// Each letter is a target with a handler: v view, d document, t template
// (Save is the template's own), f frame, a application.
void tst_CmdRoute::routeFirstHandlerWins_data()
{
    QTest::addColumn<QString>("handlers");
    QTest::addColumn<QString>("winner");
    QTest::newRow("view before all") << "vdfa" << "v";
    QTest::newRow("document before frame") << "dfa" << "d";
    QTest::newRow("frame before application") << "fa" << "f";
    QTest::newRow("application last") << "a" << "a";
    QTest::newRow("no handler: disabled") << "" << "";
}

void tst_CmdRoute::routeFirstHandlerWins()
{
    QFETCH(QString, handlers);
    QFETCH(QString, winner);
    Fixture fx;
    QString ran;
    auto add = [&](QChar tag, auto *target) {
        if (handlers.contains(tag))
            target->Handle(ID_TEST, [&ran, tag] { ran += tag; });
    };
    add(QLatin1Char('v'), fx.view());
    add(QLatin1Char('d'), fx.doc());
    add(QLatin1Char('f'), fx.frame());
    add(QLatin1Char('a'), &fx.app);

    auto *action = new QAction(QStringLiteral("Test"), fx.frame());
    fx.frame()->BindAction(ID_TEST, action);
    fx.frame()->UpdateAll();
    QCOMPARE(action->isEnabled(), !winner.isEmpty());
    QCOMPARE(fx.frame()->RouteCommand(ID_TEST), !winner.isEmpty());
    action->setEnabled(true);
    action->trigger();
    QCOMPARE(ran, winner + winner);
}

void tst_CmdRoute::updateHandlerDecides()
{
    Fixture fx;
    int runs = 0;
    bool enable = false;
    fx.frame()->Handle(ID_TEST, [&] { ++runs; });
    // The document's update handler comes before the frame's handler and
    // decides alone; the view's only checks and leaves it enabled.
    fx.doc()->Update(ID_TEST, [&](CCmdUI &ui) { ui.Enable(enable); });
    fx.view()->Update(ID_FILE_SAVE, [](CCmdUI &ui) { ui.SetCheck(1); });

    auto *test = new QAction(fx.frame());
    auto *save = new QAction(fx.frame());
    fx.frame()->BindAction(ID_TEST, test);
    fx.frame()->BindAction(ID_FILE_SAVE, save);
    fx.frame()->UpdateAll();
    QVERIFY(!test->isEnabled());
    QVERIFY(save->isEnabled());
    QVERIFY(save->isChecked());
    QVERIFY(!fx.frame()->RouteCommand(ID_TEST));
    QCOMPARE(runs, 0);

    enable = true;
    QVERIFY(fx.frame()->RouteCommand(ID_TEST));
    QCOMPARE(runs, 1);
}

void tst_CmdRoute::disabledKeyDoesNothing()
{
    Fixture fx;
    int runs = 0;
    bool enable = true;
    fx.doc()->Handle(ID_TEST, [&] { ++runs; });
    fx.doc()->Update(ID_TEST, [&](CCmdUI &ui) { ui.Enable(enable); });
    auto *menu = fx.frame()->menuBar()->addMenu(QStringLiteral("&Test"));
    QAction *action = menu->addAction(QStringLiteral("Test"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    fx.frame()->BindAction(ID_TEST, action);
    fx.frame()->BindMenu(menu);
    fx.frame()->show();
    QVERIFY(QTest::qWaitForWindowActive(fx.frame()));
    fx.frame()->UpdateAll();
    QVERIFY(action->isEnabled());

    // The state changes with no idle pass in between: the key itself must
    // bring the action up to date, in both directions.
    enable = false;
    QTest::keyClick(fx.view()->viewport(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(runs, 0);
    QVERIFY(!action->isEnabled());

    enable = true;
    QTest::keyClick(fx.view()->viewport(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(runs, 1);
}

void tst_CmdRoute::menuOpenAndIdleRunUpdates()
{
    Fixture fx;
    QString tool = QStringLiteral("Tool=*");
    bool lockOn = true;
    bool enable = true;
    fx.frame()->Update(ID_TEST, [&](CCmdUI &ui) { ui.SetText(tool); });
    fx.frame()->Update(ID_TEST + 1, [&](CCmdUI &ui) { ui.Enable(lockOn); });
    fx.frame()->Handle(ID_TEST + 2, [] {});
    fx.frame()->Update(ID_TEST + 2, [&](CCmdUI &ui) { ui.Enable(enable); });
    auto *toolPane = new QLabel(fx.frame());
    auto *capsPane = new QLabel(QStringLiteral("CAP"), fx.frame());
    auto *plainPane = new QLabel(QStringLiteral("kept"), fx.frame());
    fx.frame()->BindPane(ID_TEST, toolPane);
    fx.frame()->BindPane(ID_TEST + 1, capsPane);
    fx.frame()->BindPane(ID_TEST + 3, plainPane);
    auto *menu = new QMenu(fx.frame());
    QAction *item = menu->addAction(QStringLiteral("Item"));
    fx.frame()->BindAction(ID_TEST + 2, item);
    fx.frame()->BindMenu(menu);
    fx.frame()->show();
    QVERIFY(QTest::qWaitForWindowActive(fx.frame()));
    QTRY_COMPARE(toolPane->text(), QStringLiteral("Tool=*"));
    QTest::qWait(20); // let the window's own start-up events drain
    QCOMPARE(capsPane->text(), QStringLiteral("CAP"));
    QCOMPARE(plainPane->text(), QStringLiteral("kept")); // no handler: left alone

    // Without input nothing polls.
    tool = QStringLiteral("Tool=+");
    lockOn = false;
    QTest::qWait(50);
    QCOMPARE(toolPane->text(), QStringLiteral("Tool=*"));

    // An input event brings one pass once it has been handled.
    QTest::mouseClick(fx.view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(toolPane->text(), QStringLiteral("Tool=+"));
    QCOMPARE(capsPane->text(), QString());
    lockOn = true;
    QTest::keyClick(fx.view()->viewport(), Qt::Key_Shift);
    QTRY_COMPARE(capsPane->text(), QStringLiteral("CAP"));

    enable = false;
    emit menu->aboutToShow();
    QVERIFY(!item->isEnabled());
    enable = true;
    emit menu->aboutToShow();
    QVERIFY(item->isEnabled());
}

QTEST_MAIN(tst_CmdRoute)
#include "tst_cmdroute.moc"
