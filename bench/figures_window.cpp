#include "bench/benchutil.h"
#include "bench/diagram.h"

#include "document/orvendaldoc.h"
#include "shell/app/orvendalapp.h"
#include "framework/settingsstore.h"
#include "framework/ui/singledoctemplate.h"
#include "shell/main_frame/mainfrm.h"
#include "view/cells/cellgeometry.h"
#include "view/orvendalview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QEventLoop>
#include <QFontMetrics>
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
// A real mouse reports every millisecond; a stroke of the pointer figures
// is this many of its moves.
constexpr int kCadenceMs = 1;
constexpr int kMovesPerStroke = 300;

// A bare Qt main window: a scroll area in the middle whose viewport writes
// the cell under the pointer into a grid of its own at every move, with a
// button held or none, and repaints that cell, the plain way: update() of
// the cell's rectangle, painted with fillRect and drawText.
class CCellArea : public QAbstractScrollArea
{
public:
    CCellArea()
    {
        viewport()->setMouseTracking(true);
        m_rows.assign(256, QByteArray(256, ' '));
    }
    void SetCell(QSize cell, const QFont &font)
    {
        m_cell = cell;
        m_font = font;
        m_ascent = QFontMetrics(font).ascent();
    }
    char ink = '*';

protected:
    void mousePressEvent(QMouseEvent *event) override { Write(event); }
    void mouseMoveEvent(QMouseEvent *event) override { Write(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.setFont(m_font);
        const QRect area = event->rect();
        painter.fillRect(area, Qt::white);
        for (int r = area.top() / m_cell.height(); r <= area.bottom() / m_cell.height() && r < 256; ++r)
            for (int c = area.left() / m_cell.width(); c <= area.right() / m_cell.width() && c < 256; ++c)
                if (m_rows[size_t(r)][c] != ' ')
                    painter.drawText(c * m_cell.width(), r * m_cell.height() + m_ascent,
                                     QString(QLatin1Char(m_rows[size_t(r)][c])));
    }

private:
    void Write(QMouseEvent *event)
    {
        event->accept();
        const QPoint at = event->position().toPoint();
        const int c = at.x() / m_cell.width(), r = at.y() / m_cell.height();
        if (c < 0 || r < 0 || c >= 256 || r >= 256)
            return;
        m_rows[size_t(r)][c] = ink;
        viewport()->update(c * m_cell.width(), r * m_cell.height(), m_cell.width(), m_cell.height());
    }
    std::vector<QByteArray> m_rows;
    QSize m_cell{8, 16};
    QFont m_font;
    int m_ascent = 12;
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
    CBare(const CFrameWnd &like, QSize cell)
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
        area->SetCell(cell, cells::FixedFont(100));
        window.setCentralWidget(area);
        window.resize(kWindowSize);
        window.show();
        WaitExposed(window);
    }
    QMainWindow window;
    CCellArea *area = new CCellArea;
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

// The moves of a stroke at the mouse's cadence, one per millisecond from a
// precise timer, the event loop running in between as for a user, so that
// the view's frame timer fires and paints; a hover when `held` is no
// button. After the last move the loop runs one frame more, so the paint
// that shows the last moves is counted too.
void Cadence(const CPointer &pointer, QPoint start, std::vector<std::unique_ptr<QMouseEvent>> &moves, bool held)
{
    if (held)
        pointer.Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kCadenceMs);
    size_t next = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        pointer.Send(moves[next].get());
        if (++next == moves.size()) {
            tick.stop();
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
        }
    });
    tick.start();
    loop.exec();
    if (held)
        pointer.Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

// The pointer moving one cell at every report of the mouse, through the
// whole window, against the bare window writing and repainting one cell per
// move: with the button held (a stroke, each move writing a cell) and
// without (a hover). Timed by the CPU time the process spends, which is what
// the moves take from the user's machine; the wait between moves is idle.
void PointerFigures(Tally &tally, const QString &platform, CEditor &editor, CBare &bare)
{
    const QSize cell(editor.view->m_charWidth, editor.view->m_lineHeight);
    const std::vector<QPoint> path = StrokePath(cell, kMovesPerStroke);
    CPointer ours(*editor.frame, *editor.view->viewport());
    CPointer ref(bare.window, *bare.area->viewport());
    for (const bool held : {true, false}) {
        const Qt::MouseButtons buttons = held ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton);
        std::vector<std::unique_ptr<QMouseEvent>> ourMoves, refMoves;
        for (QPoint p : path) {
            ourMoves.push_back(ours.Make(QEvent::MouseMove, p, Qt::NoButton, buttons));
            refMoves.push_back(ref.Make(QEvent::MouseMove, p, Qt::NoButton, buttons));
        }
        // Each stroke writes other characters than the last, so every move
        // changes its cell.
        bool star = false;
        const Compared c = CompareCpu([&] {
            editor.view->m_tool = (star = !star) ? '*' : '#';
            Cadence(ours, path.front(), ourMoves, held);
        }, [&] {
            bare.area->ink = star ? '*' : '#';
            Cadence(ref, path.front(), refMoves, held);
        }, 15);
        Compared per = c;
        per.ours /= double(path.size());
        per.ref /= double(path.size());
        tally.Line(QStringLiteral("%1 at 1 kHz, main window (%2)").arg(held ? "pointer move" : "hover move", platform),
                   Human(per.ours), Slower(QStringLiteral("bare window, cell repainted"), per),
                   QStringLiteral("within 1.25x"), per.Ratio() <= 1.25);
    }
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
    // The frame that shows the last change ends before the count begins.
    QEventLoop settle;
    QTimer::singleShot(50, &settle, &QEventLoop::quit);
    settle.exec();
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
    CBare bare(*editor.frame, QSize(editor.view->m_charWidth, editor.view->m_lineHeight));
    PointerFigures(tally, platform, editor, bare);
    BandFigures(tally, platform, editor);
}

} // namespace bench
