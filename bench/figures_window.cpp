#include "bench/benchutil.h"
#include "bench/diagram.h"

#include "document/orvendaldoc.h"
#include "shell/app/orvendalapp.h"
#include "framework/settingsstore.h"
#include "framework/ui/singledoctemplate.h"
#include "shell/main_frame/mainfrm.h"
#include "view/orvendalview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <memory>
#include <vector>

// The figures of the whole main window, as the program runs it: the frame
// with its menus, toolbar, status bar, application-wide event filter and idle
// pass, and the view in it. Pointer events are made beforehand, as the window
// system delivers them made, and given to the top-level window, which finds
// the widget under the pointer as it does for real input.
namespace bench {

namespace {

const QSize kWindowSize(1200, 860);
// Moves between two turns of the event loop: a 1000 Hz mouse over a 60 Hz
// display brings about 16 moves per frame.
constexpr int kMovesPerPass = 16;

// A bare Qt main window: a scroll area in the middle whose viewport takes the
// mouse and does nothing with it.
class CAcceptingArea : public QAbstractScrollArea
{
protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// Counts the paints a widget gets.
class CPaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void WaitExposed(QWidget &window)
{
    for (int i = 0; i < 500 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// The pointer in window coordinates, sent through the top-level window.
class CPointer
{
public:
    CPointer(QWidget &window, QWidget &target) : m_window(window), m_target(target) {}

    std::unique_ptr<QMouseEvent> Make(QEvent::Type type, QPoint inTarget, Qt::MouseButton button,
                                      Qt::MouseButtons held, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        const QPointF at = m_target.mapTo(&m_window, QPointF(inTarget));
        return std::make_unique<QMouseEvent>(type, at, m_window.mapToGlobal(at), button, held, keys);
    }
    void Send(QMouseEvent *event) const { QCoreApplication::sendEvent(m_window.windowHandle(), event); }
    void Send(QEvent::Type type, QPoint inTarget, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        Send(Make(type, inTarget, button, held, keys).get());
    }

private:
    QWidget &m_window;
    QWidget &m_target;
};

// The main window as start-up makes it, on a 256 x 256 grid.
struct CEditor
{
    CEditor()
    {
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("x"), 256);
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("y"), 256);
        CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), '*');
        app.SetCommandLine({});
        app.InitInstance();
        frame = app.GetMainWnd();
        view = dynamic_cast<COrvendalView *>(app.GetDocTemplate()->View());
        doc = view->GetDocument();
        FillRealistic(*doc);
        view->viewport()->update();
        frame->resize(kWindowSize);
        WaitExposed(*frame);
    }
    COrvendalApp app;
    CFrameWnd *frame = nullptr;
    COrvendalView *view = nullptr;
    COrvendalDoc *doc = nullptr;
};

// A bare Qt main window laid out as the editor's: a menu bar with as many
// menus, a toolbar with as many buttons, a status bar with as many panes, and
// the accepting area in the middle; no event filter and no idle pass.
struct CBare
{
    explicit CBare(const CFrameWnd &like)
    {
        const QMainWindow &editor = like;
        for (QAction *menu : editor.menuBar()->actions())
            window.menuBar()->addMenu(menu->text())->addAction(QStringLiteral("Item"));
        QToolBar *bar = window.addToolBar(QStringLiteral("Toolbar"));
        bar->setIconSize(QSize(16, 15));
        if (const QToolBar *theirs = editor.findChild<QToolBar *>()) {
            for (QAction *action : theirs->actions()) {
                if (action->isSeparator())
                    bar->addSeparator();
                else
                    bar->addAction(action->icon(), QStringLiteral("Button"));
            }
        }
        for (const QLabel *pane : editor.statusBar()->findChildren<QLabel *>())
            window.statusBar()->addPermanentWidget(new QLabel(pane->text()));
        window.setCentralWidget(area);
        window.resize(kWindowSize);
        window.show();
        WaitExposed(window);
    }
    QMainWindow window;
    CAcceptingArea *area = new CAcceptingArea;
};

// Moves one cell apart, to and fro over rows that the diagram leaves blank,
// so that each move writes a cell.
std::vector<QPoint> StrokePath(QSize cell, int moves)
{
    std::vector<QPoint> path;
    for (int i = 0; path.size() < static_cast<size_t>(moves); ++i) {
        const int row = 7 + (i / 60) % 5;
        const int column = (i / 60) % 2 ? 64 - i % 60 : 5 + i % 60;
        path.emplace_back(column * cell.width() + 1 + cell.width() / 2, row * cell.height() + 1 + cell.height() / 2);
    }
    return path;
}

void PointerFigure(Tally &tally, const QString &platform, CEditor &editor, CBare &bare)
{
    const QSize cell(editor.view->m_charWidth, editor.view->m_lineHeight);
    const std::vector<QPoint> path = StrokePath(cell, 4000);
    CPointer ours(*editor.frame, *editor.view->viewport());
    CPointer ref(bare.window, *bare.area->viewport());
    std::vector<std::unique_ptr<QMouseEvent>> ourMoves, refMoves;
    for (QPoint p : path) {
        ourMoves.push_back(ours.Make(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton));
        refMoves.push_back(ref.Make(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton));
    }
    auto drag = [](const CPointer &pointer, QPoint start, std::vector<std::unique_ptr<QMouseEvent>> &moves) {
        return [&pointer, start, &moves] {
            pointer.Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
            for (size_t i = 0; i < moves.size(); ++i) {
                pointer.Send(moves[i].get());
                if (i % kMovesPerPass == kMovesPerPass - 1)
                    QCoreApplication::processEvents();
            }
            pointer.Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
            QCoreApplication::processEvents();
        };
    };
    const double n = double(path.size());
    Compared c = Compare(drag(ours, path.front(), ourMoves), drag(ref, path.front(), refMoves), 2, 31);
    c.ours /= n;
    c.ref /= n;
    tally.Line(QStringLiteral("pointer move, main window (%1)").arg(platform), Human(c.ours),
               Slower(QStringLiteral("bare window"), c), QStringLiteral("within 1.5x"), c.Ratio() <= 1.5);
}

void BandFigures(Tally &tally, const QString &platform, CEditor &editor)
{
    COrvendalView &view = *editor.view;
    QWidget &viewport = *view.viewport();
    const QSize cell(view.m_charWidth, view.m_lineHeight);
    CPointer pointer(*editor.frame, viewport);
    auto centre = [&](int column, int row, int dx = 0) {
        return QPoint(column * cell.width() + 1 + cell.width() / 2 + dx, row * cell.height() + 1 + cell.height() / 2);
    };
    // A band of 60 x 30 cells from cell (2, 2), fully in the window; its
    // corner then goes to and fro between two neighbouring cells.
    pointer.Send(QEvent::MouseButtonPress, centre(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    pointer.Send(QEvent::MouseMove, centre(62, 32), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    auto grow = pointer.Make(QEvent::MouseMove, centre(63, 33), Qt::NoButton, Qt::LeftButton);
    auto back = pointer.Make(QEvent::MouseMove, centre(62, 32), Qt::NoButton, Qt::LeftButton);
    auto within = pointer.Make(QEvent::MouseMove, centre(62, 32, 1), Qt::NoButton, Qt::LeftButton);
    bool grown = false;
    const Compared c = Compare([&] {
        pointer.Send(grown ? back.get() : grow.get());
        grown = !grown;
        QCoreApplication::processEvents();
    }, [&] {
        viewport.repaint();
        QCoreApplication::processEvents();
    }, 20, 21);
    tally.Line(QStringLiteral("band move to the next cell, 60x30 (%1)").arg(platform), Human(c.ours),
               Slower(QStringLiteral("full-viewport repaint"), c), QStringLiteral("at most 0.25x"),
               c.Ratio() <= 0.25);

    if (grown)
        pointer.Send(back.get());
    QCoreApplication::processEvents();
    CPaintCounter counter;
    viewport.installEventFilter(&counter);
    bool shifted = false;
    const Compared inside = Compare([&] {
        pointer.Send(shifted ? back.get() : within.get());
        shifted = !shifted;
        QCoreApplication::processEvents();
    }, [&] {
        viewport.repaint();
        QCoreApplication::processEvents();
    }, 20, 5);
    viewport.removeEventFilter(&counter);
    // The reference's own repaints: 5 batches of 20, and the warm-up call.
    const int ourPaints = counter.paints - 5 * 20 - 1;
    tally.Line(QStringLiteral("band move inside the cell (%1)").arg(platform), Human(inside.ours),
               QStringLiteral("%1 repaints; full repaint %2").arg(ourPaints).arg(Human(inside.ref)),
               QStringLiteral("no repaint"), ourPaints == 0);
    pointer.Send(QEvent::MouseButtonRelease, centre(62, 32), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

} // namespace

void WindowFigures(Tally &tally, const QString &platform)
{
    CEditor editor;
    CBare bare(*editor.frame);
    PointerFigure(tally, platform, editor, bare);
    BandFigures(tally, platform, editor);
}

} // namespace bench
