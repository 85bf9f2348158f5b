// When the frame runs its idle pass (the update handlers of toolbar buttons
// and status panes): after what can change what a command shows, once per
// event-loop pass, and never for a pointer move that changes nothing.

#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/document.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/scrollview.h"
#include "framework/ui/singledoctemplate.h"
#include "framework/ui/winapp.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

using namespace ids;

namespace {

constexpr int ID_COUNTED = 40101;

class CountingDoc : public CDocument
{
public:
    CDocOutcome OnNewDocument() override { return true; }
    CDocOutcome OnOpenDocument(const QString &) override { return true; }
    CDocOutcome OnSaveDocument(const QString &) override { return true; }
};

// A view that reports a change as a gesture's moves do, on demand.
class CountingView : public CScrollView
{
public:
    using CScrollView::CScrollView;
    void OnDraw(QPainter &, const QRegion &, bool) override {}
    void ReportChange(IdleWhen when) { CommandStateChanged(when); }
};

// Counts its idle passes through the update handler of one pane.
class CountingFrame : public CFrameWnd
{
public:
    CountingFrame()
    {
        HandleUpdate(ID_COUNTED, [this](CCmdUI &ui) {
            ++passes;
            ui.Enable();
        });
        BindPane(ID_COUNTED, new QLabel(this));
    }
    int passes = 0;
};

class TestApp : public CWinApp
{
public:
    bool InitInstance() override { return true; }
};

struct Fixture
{
    Fixture()
    {
        app.AddDocTemplate(new CSingleDocTemplate(
            IDR_MAINFRAME, [] { return new CountingDoc; }, [] { return new CountingFrame; },
            [](CFrameWnd *frame, CDocument *) { return new CountingView(frame); }));
        app.OnFileNew();
        frame()->resize(300, 200);
        frame()->show();
        if (!QTest::qWaitForWindowExposed(frame()))
            qFatal("frame not shown");
        QTest::qWait(30); // the window's own start-up events and their pass
        frame()->passes = 0;
    }
    CountingFrame *frame() const { return static_cast<CountingFrame *>(app.GetDocTemplate()->Frame()); }
    CountingView *view() const { return static_cast<CountingView *>(app.GetDocTemplate()->View()); }
    CDocument *doc() const { return app.GetDocTemplate()->Document(); }

    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        QWidget *target = view()->viewport();
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Lets every zero timer and posted event run, several loop passes.
    static void Drain()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    TestApp app;
};

} // namespace

class tst_IdlePass : public QObject
{
    Q_OBJECT

private slots:
    void pointerMovesScheduleNothing();
    void changesScheduleOnePass_data();
    void changesScheduleOnePass();
    void gestureChangesWaitForTheFrame();
};

void tst_IdlePass::pointerMovesScheduleNothing()
{
    Fixture fx;
    // Hovering, and dragging over a view that reports nothing.
    for (Qt::MouseButtons held : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::LeftButton)}) {
        for (int x = 5; x < 200; x += 3)
            fx.Mouse(QEvent::MouseMove, Qt::NoButton, held, QPoint(x, 40));
        Fixture::Drain();
        QTest::qWait(40);
        QCOMPARE(fx.frame()->passes, 0);
    }
}

void tst_IdlePass::changesScheduleOnePass_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("before"); // passes run while the events are handled
    QTest::newRow("a document-wide change") << "document" << 0;
    QTest::newRow("a change the view reports") << "view" << 0;
    // Each key brings its commands up to date before the shortcut map sees
    // it, so that a disabled command's key does nothing.
    QTest::newRow("keys") << "key" << 3;
    QTest::newRow("a button") << "button" << 0;
    QTest::newRow("the clipboard") << "clipboard" << 0;
}

void tst_IdlePass::changesScheduleOnePass()
{
    QFETCH(QString, change);
    QFETCH(int, before);
    Fixture fx;
    // Three of a kind before the loop runs: still one pass.
    for (int i = 0; i < 3; ++i) {
        if (change == QLatin1String("document"))
            fx.doc()->UpdateAllViews(nullptr);
        else if (change == QLatin1String("view"))
            fx.view()->ReportChange(IdleWhen::NextPass);
        else if (change == QLatin1String("key"))
            QTest::keyClick(fx.view()->viewport(), Qt::Key_A);
        else if (change == QLatin1String("button"))
            fx.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10 + i));
        else
            QGuiApplication::clipboard()->setText(QStringLiteral("clip %1").arg(i));
    }
    if (change == QLatin1String("button"))
        fx.Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    QCOMPARE(fx.frame()->passes, before);
    Fixture::Drain();
    QCOMPARE(fx.frame()->passes, before + 1);
    QTest::qWait(40);
    QCOMPARE(fx.frame()->passes, before + 1);
}

void tst_IdlePass::gestureChangesWaitForTheFrame()
{
    Fixture fx;
    // A stroke's moves report a change each: one pass for the lot, within a
    // frame, not one per loop pass.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 50; ++i) {
        fx.view()->ReportChange(IdleWhen::NextFrame);
        QCoreApplication::processEvents();
    }
    // A busy machine may take several frames for the loop.
    QVERIFY(fx.frame()->passes <= 1 + clock.elapsed() / 16);
    QTest::qWait(40);
    fx.frame()->passes = 0;
    fx.view()->ReportChange(IdleWhen::NextFrame);
    QCoreApplication::processEvents();
    QCOMPARE(fx.frame()->passes, 0);
    QTRY_COMPARE_WITH_TIMEOUT(fx.frame()->passes, 1, 200);
    QTest::qWait(40);
    QCOMPARE(fx.frame()->passes, 1);

    // A change due at once does not wait behind one due at the frame.
    fx.view()->ReportChange(IdleWhen::NextFrame);
    fx.view()->ReportChange(IdleWhen::NextPass);
    Fixture::Drain();
    QCOMPARE(fx.frame()->passes, 2);
    QTest::qWait(40);
    QCOMPARE(fx.frame()->passes, 2);
}

QTEST_MAIN(tst_IdlePass)
#include "tst_idlepass.moc"
