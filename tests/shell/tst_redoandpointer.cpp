#include "document/orvendaldoc.h"
#include "editing/editcommands.h"
#include "commands/commandids.h"
#include "framework/settingsstore.h"
#include "shell/main_frame/mainfrm.h"
#include "view/orvendalview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace ids;

namespace {

// Cells of 8 x 12 pixels, whatever the font.
class CCellView : public COrvendalView
{
public:
    using COrvendalView::COrvendalView;
    QSize MeasureCells() const override { return QSize(8, 12); }
};

// The main window as the template puts it together: frame, view and a blank
// document of the given size.
struct CWindow
{
    explicit CWindow(int width = 20, int height = 10)
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(width, height));
        doc->RunNewHook();
        frame = std::make_unique<CMainFrame>();
        frame->OnCreate();
        frame->SetDocumentCommands(std::make_unique<CEditCommands>(*doc));
        view = new CCellView(frame.get());
        doc->AddView(view);
        frame->SetActiveView(view);
        view->OnInitialUpdate();
        frame->resize(500, 400);
        frame->show();
    }

    QPoint At(QPoint cell) const
    {
        return QPoint(cell.x() * 8 + 5, cell.y() * 12 + 7) - view->GetScrollPosition();
    }

    void Mouse(QEvent::Type type, QPoint cell, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        Qt::MouseButtons held = Qt::NoButton;
        if (type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && dragging))
            held = Qt::LeftButton;
        dragging = type == QEvent::MouseButtonPress || (dragging && type == QEvent::MouseMove);
        const QPointF at(At(cell));
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(view->viewport(), &event);
    }

    QString PaneText() const
    {
        return frame->statusBar()->findChild<QLabel *>(QStringLiteral("pane%1").arg(ID_INDICATOR_CELL))->text();
    }

    bool Enabled(int id)
    {
        frame->UpdateAll();
        return frame->ActionFor(id)->isEnabled();
    }

    // The frame owns the view, which leaves the document as it goes.
    std::unique_ptr<COrvendalDoc> doc;
    std::unique_ptr<CMainFrame> frame;
    CCellView *view = nullptr;
    bool dragging = false;
};

} // namespace

class tst_RedoAndPointer : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }
    void paneText_data();
    void paneText();
    void paneFollowsScrolling();
    void paneSitsLeftOfTheToolPane();
    void redoEnabledExactlyWhenThereIsAStep();
};

void tst_RedoAndPointer::paneText_data()
{
    // One gesture per row, each step "<what> <column> <row>": h a move with
    // no button, p a press, P a press with Shift, d a move with the button
    // down, r the release, l the pointer leaving the view. Cells outside the
    // 20 x 10 grid (and left of it, outside the view) are allowed.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("over a cell") << QStringList{"h 3 2"} << "3, 2";
    QTest::newRow("over the first cell") << QStringList{"h 0 0"} << "0, 0";
    QTest::newRow("over the last cell") << QStringList{"h 19 9"} << "19, 9";
    QTest::newRow("right of the grid") << QStringList{"h 3 2", "h 20 2"} << "";
    QTest::newRow("below the grid") << QStringList{"h 3 2", "h 3 10"} << "";
    QTest::newRow("left the view") << QStringList{"h 3 2", "l 0 0"} << "";
    QTest::newRow("band") << QStringList{"P 2 3", "d 6 7"} << "4 x 4";
    QTest::newRow("band dragged up and left") << QStringList{"P 6 7", "d 2 3"} << "4 x 4";
    QTest::newRow("band of one column") << QStringList{"P 4 1", "d 4 6"} << "0 x 5";
    QTest::newRow("band just pressed") << QStringList{"P 2 3"} << "0 x 0";
    // A band's path runs on to the grid's last cell on the way out.
    QTest::newRow("band dragged off the grid") << QStringList{"P 2 3", "d 6 7", "d 30 7"} << "17 x 4";
    QTest::newRow("band dragged out of the view") << QStringList{"P 2 3", "d 6 7", "d -3 7"} << "2 x 4";
    QTest::newRow("band released") << QStringList{"P 2 3", "d 6 7", "r 6 7"} << "6, 7";
    QTest::newRow("Shift press off the grid") << QStringList{"P 25 3"} << "";
    QTest::newRow("stroke") << QStringList{"p 1 1", "d 4 1"} << "4, 1";
    QTest::newRow("stroke out of the view") << QStringList{"p 1 1", "d -3 1"} << "";
}

void tst_RedoAndPointer::paneText()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    CWindow window;
    // Blank from the start, before any idle pass.
    QCOMPARE(window.PaneText(), QString());
    QVERIFY(QTest::qWaitForWindowExposed(window.frame.get()));

    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const QPoint cell(parts[1].toInt(), parts[2].toInt());
        switch (parts[0].at(0).toLatin1()) {
        case 'h':
        case 'd':
            window.Mouse(QEvent::MouseMove, cell);
            break;
        case 'p':
            window.Mouse(QEvent::MouseButtonPress, cell);
            break;
        case 'P':
            window.Mouse(QEvent::MouseButtonPress, cell, Qt::ShiftModifier);
            break;
        case 'r':
            window.Mouse(QEvent::MouseButtonRelease, cell);
            break;
        case 'l': {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(window.view->viewport(), &leave);
            break;
        }
        }
    }
    // Shown within the display frame of the last move, before any idle pass:
    // the first change of a frame at once, the frame's last at its end.
    QTRY_COMPARE_WITH_TIMEOUT(window.PaneText(), text, 100);
    window.frame->UpdateAll();
    QCOMPARE(window.PaneText(), text);
}

// A pointer that stays put while the view scrolls is over another cell.
void tst_RedoAndPointer::paneFollowsScrolling()
{
    CWindow window(200, 100);
    QVERIFY(QTest::qWaitForWindowExposed(window.frame.get()));
    window.Mouse(QEvent::MouseMove, QPoint(3, 2));
    QCOMPARE(window.PaneText(), QStringLiteral("3, 2"));
    const QPoint still = window.At(QPoint(3, 2));
    window.view->horizontalScrollBar()->setValue(16);
    window.view->verticalScrollBar()->setValue(24);
    QTRY_COMPARE_WITH_TIMEOUT(window.PaneText(), QStringLiteral("5, 4"), 100);
    QCOMPARE(window.view->PointerPane(), CPointerPane::Cell(5, 4));
    QCOMPARE(window.At(QPoint(5, 4)), still);
}

void tst_RedoAndPointer::paneSitsLeftOfTheToolPane()
{
    CWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(window.frame.get()));
    QStatusBar *bar = window.frame->statusBar();
    auto *cell = bar->findChild<QLabel *>(QStringLiteral("pane%1").arg(ID_INDICATOR_CELL));
    auto *tool = bar->findChild<QLabel *>(QStringLiteral("pane%1").arg(ID_INDICATOR_TOOL));
    QVERIFY(cell && tool);
    QVERIFY(cell->geometry().right() < tool->geometry().left());
    QVERIFY(cell->contentsRect().width()
            >= cell->indent() + cell->fontMetrics().horizontalAdvance(QStringLiteral("255, 255")));
}

// The menu item, the keys and the toolbar button share one action.
void tst_RedoAndPointer::redoEnabledExactlyWhenThereIsAStep()
{
    CWindow window(10, 4);
    QVERIFY(QTest::qWaitForWindowExposed(window.frame.get()));
    const auto stroke = [&](int row) {
        window.Mouse(QEvent::MouseButtonPress, QPoint(1, row));
        window.Mouse(QEvent::MouseMove, QPoint(2, row));
        window.Mouse(QEvent::MouseMove, QPoint(3, row));
        window.Mouse(QEvent::MouseButtonRelease, QPoint(3, row));
    };
    QVERIFY(!window.Enabled(ID_EDIT_REDO));
    stroke(0);
    stroke(1);
    QVERIFY(!window.Enabled(ID_EDIT_REDO));
    QVERIFY(window.frame->RouteCommand(ID_EDIT_UNDO));
    QVERIFY(window.Enabled(ID_EDIT_REDO));
    QVERIFY(window.frame->RouteCommand(ID_EDIT_UNDO));
    QVERIFY(window.frame->RouteCommand(ID_EDIT_REDO));
    QVERIFY(window.Enabled(ID_EDIT_REDO));
    QCOMPARE(QByteArray(window.doc->m_rows[0], 10), QByteArray(" ***      "));
    QVERIFY(window.frame->RouteCommand(ID_EDIT_REDO));
    QVERIFY(!window.Enabled(ID_EDIT_REDO));
    QVERIFY(!window.frame->RouteCommand(ID_EDIT_REDO));

    // A new stroke gives up what was undone.
    QVERIFY(window.frame->RouteCommand(ID_EDIT_UNDO));
    QVERIFY(window.Enabled(ID_EDIT_REDO));
    stroke(2);
    QVERIFY(!window.Enabled(ID_EDIT_REDO));
    QCOMPARE(QByteArray(window.doc->m_rows[1], 10), QByteArray("          "));
    QCOMPARE(QByteArray(window.doc->m_rows[2], 10), QByteArray(" ***      "));
}

QTEST_MAIN(tst_RedoAndPointer)
#include "tst_redoandpointer.moc"
