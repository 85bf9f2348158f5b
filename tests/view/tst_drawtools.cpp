/*
 * Drives a shown view with commands and synthetic mouse events, then checks the document's
 * characters, its undo position, the stored tool setting and the rendered pixels. Most tests build
 * a fixture that owns a document and a view with cells of fixed size, so a cell number turns into
 * a viewport point by plain arithmetic. Presses, moves and releases reach the viewport through one
 * synchronous sender, and results can be compared right after each. The settings store is shared
 * by all views: it is emptied before each test, and a test that needs a stored tool writes it
 * before making its fixture.
 */
#include "document/orvendaldoc.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/settingsstore.h"
#include "framework/ui/dialog.h"
#include "view/gestures/gestures.h"
#include "view/orvendalview.h"
#include "view/selection/autoscroll.h"
#include "view/tools/toolsettings.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace ids;

namespace {

// Fixed cell sizes keep the pixel arithmetic below independent of the fonts on the machine.
class CFixedCellView : public COrvendalView
{
public:
    QSize MeasureCells() const override { return QSize(8, 12); }
};

// One document with one shown view of 8 x 12 cells.
struct CFixture
{
    // The default grid needs 20 * 8 + 2 = 162 by 8 * 12 + 2 = 98 pixels and fits the default size.
    // The last argument sizes the view widget, not its inner viewport, so a test that needs the
    // exact lower edge must ask the viewport for its height.
    explicit CFixture(int width = 20, int height = 8, QSize viewport = QSize(300, 200))
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(width, height));
        view = std::make_unique<CFixedCellView>();
        doc->AddView(view.get());
        view->OnInitialUpdate();
        view->resize(viewport);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    QPoint Centre(int column, int row) const
    {
        // Cells start one pixel in, behind the frame line, hence 1 + 4 across and 1 + 6 down: cell
        // (1, 0) gives (13, 7) when unscrolled. Subtracting the scroll position turns the surface
        // point into a viewport point, which may lie outside the viewport.
        return QPoint(column * 8 + 5, row * 12 + 7) - view->GetScrollPosition();
    }

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // A move reports the left button as held, since the drags here are left-button drags. A
        // press reports its own button alone, even when it comes in the middle of another button's
        // drag, and a release reports none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                         : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button, held, keys);
        // sendEvent delivers the event before it returns, so its effects are in place for the next
        // line.
        QApplication::sendEvent(view->viewport(), &event);
    }
    void Press(int c, int r, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, Qt::LeftButton, Centre(c, r), keys);
    }
    void Move(int c, int r, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Send(QEvent::MouseMove, Qt::NoButton, Centre(c, r), keys);
    }
    void Release(int c, int r, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonRelease, Qt::LeftButton, Centre(c, r), keys);
    }

    // The grid as text, '.' for a blank.
    QString Picture(int rows = -1) const
    {
        // A negative row count takes the whole document; every row, the last one too, ends in a
        // newline.
        QString out;
        for (int r = 0; r < (rows < 0 ? doc->m_height : rows); ++r)
            out += QString::fromLatin1(doc->m_rows[r]).replace(QLatin1Char(' '), QLatin1Char('.')) + QLatin1Char('\n');
        return out;
    }

    // The whole surface as the view paints it on the screen.
    QImage Render() const
    {
        QImage image(view->GetTotalSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels. Without the fill, two renders of the same state could
        // differ wherever the view paints nothing.
        image.fill(Qt::white);
        QPainter p(&image);
        view->OnDraw(p, QRegion(image.rect()), false);
        return image;
    }

    // Members are destroyed in reverse order, so the view goes first, while the document it was
    // added to still exists. Keep the document declared before it.
    std::unique_ptr<COrvendalDoc> doc;
    std::unique_ptr<CFixedCellView> view;
};

bool Checked(const COrvendalView &view, int id)
{
    // The state is filled by the view's own update handling, so this tells what a menu item with
    // this id would show.
    CCmdUIState ui(id);
    view.RunUpdate(ui);
    return ui.checked != 0;
}

QString PaneText(const COrvendalView &view)
{
    CCmdUIState ui(ID_INDICATOR_TOOL);
    view.RunUpdate(ui);
    return ui.text;
}

int StoredTool()
{
    // The fallback 1000 is a value no test here expects, so a tool that was never stored can't
    // pass for a stored one.
    return CSettingsStore::GetProfileInt(QStringLiteral("default"), QStringLiteral("tool"), 1000);
}

} // namespace

// The Box and Line tools through their commands and the mouse, and the view
// scrolling under a drag.
class tst_DrawTools : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void shapeCommands_data();
    void shapeCommands();
    void storedShapes_data();
    void storedShapes();
    void customAfterShape_data();
    void customAfterShape();
    void boxPreviewThenOneUndoStep();
    void lineWithArrowhead();
    void otherButtonsWithShapes();
    void autoScrollStep_data();
    void autoScrollStep();
    void strokeFollowsTheScroll();
};

void tst_DrawTools::init()
{
    CSettingsStore::RemoveAll();
}

void tst_DrawTools::shapeCommands_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("pane");
    QTest::newRow("box") << ID_TOOL_BOX << 0x100 << "Tool=Box";
    QTest::newRow("line") << ID_TOOL_LINE << 0x200 << "Tool=Line";
}

void tst_DrawTools::shapeCommands()
{
    QFETCH(int, id);
    QFETCH(int, stored);
    QFETCH(QString, pane);

    const int tools[] = {ID_TOOL_STAR, ID_TOOL_PLUS,  ID_TOOL_VERTICAL, ID_TOOL_HORIZONTAL, ID_TOOL_BLANK,
                         ID_TOOL_AUTO, ID_TOOL_BOX, ID_TOOL_LINE};
    {
        // The inner block destroys this fixture before the next one is made, which leaves the
        // settings store as the only way for the choice to reach the second view.
        CFixture f;
        QVERIFY(f.view->RunCommand(id));
        QCOMPARE(StoredTool(), stored);
        QCOMPARE(PaneText(*f.view), pane);
        // The eight tools exclude one another: the chosen one is checked and the other seven are
        // not.
        for (int other : tools)
            QCOMPARE(Checked(*f.view, other), other == id);
    }
    // The next view starts with it; a character tool takes over from it.
    CFixture again;
    QVERIFY(Checked(*again.view, id));
    QVERIFY(again.view->RunCommand(ID_TOOL_PLUS));
    QCOMPARE(again.view->m_shape, ShapeTool::None);
    QCOMPARE(again.view->m_tool, static_cast<unsigned char>('+'));
    QCOMPARE(StoredTool(), int('+'));
    QVERIFY(!Checked(*again.view, id));
    QCOMPARE(PaneText(*again.view), QStringLiteral("Tool=+"));
}

void tst_DrawTools::storedShapes_data()
{
    // 0x100 and 0x200 select shapes and leave the star as the character. Every other value here
    // counts by its low byte: -23 is 256 - 23 = 0xE9, and 0x123 is 0x23, '#'. A low byte of zero,
    // as in 0x300, falls back to the star.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("tool");
    QTest::newRow("box") << 0x100 << int(ShapeTool::Box) << int('*');
    QTest::newRow("line") << 0x200 << int(ShapeTool::Line) << int('*');
    // Values stored before the shape tools mean what they meant.
    QTest::newRow("auto") << -1 << int(ShapeTool::None) << int(AUTO_TOOL);
    QTest::newRow("accented letter") << -23 << int(ShapeTool::None) << 0xE9;
    QTest::newRow("low byte of a larger value") << 0x123 << int(ShapeTool::None) << int('#');
    QTest::newRow("another multiple of 256 is the star") << 0x300 << int(ShapeTool::None) << int('*');
}

void tst_DrawTools::storedShapes()
{
    QFETCH(int, stored);
    QFETCH(int, shape);
    QFETCH(int, tool);
    // Written before the fixture exists, because the new view takes its tool from the store.
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("tool"), stored);
    CFixture f;
    QCOMPARE(int(f.view->m_shape), shape);
    QCOMPARE(int(f.view->m_tool), tool);
}

void tst_DrawTools::customAfterShape_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("stored");
    QTest::newRow("a typed character takes over") << "IDOK" << int(ShapeTool::None) << int('#');
    QTest::newRow("cancel keeps the box") << "IDCANCEL" << int(ShapeTool::Box) << 0x100;
}

// Tools > Custom with a shape tool chosen: the box starts empty, as in Auto
// mode, since the shape has no character to show.
void tst_DrawTools::customAfterShape()
{
    QFETCH(QString, button);
    QFETCH(int, shape);
    QFETCH(int, stored);

    // Tells an edit box that was empty from a presenter that never ran.
    QString shown = QStringLiteral("unset");
    // Stands in for the modal loop: it notes the initial text, types a character and clicks the
    // button under test. It captures locals by reference, so it is removed again before they go
    // out of scope.
    SetModalPresenter([&](CDialog &dlg) {
        PrepareDialog(dlg);
        auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("IDC_TOOL"));
        shown = edit->text();
        edit->setText(QStringLiteral("#"));
        dlg.findChild<QPushButton *>(button)->click();
        return dlg.result() == CDialog::IDOK ? int(CDialog::IDOK) : int(CDialog::IDCANCEL);
    });
    CFixture f;
    QVERIFY(f.view->RunCommand(ID_TOOL_BOX));
    f.view->RunCommand(ID_TOOL_CUSTOM);
    SetModalPresenter(nullptr);
    QCOMPARE(shown, QString());
    QCOMPARE(int(f.view->m_shape), shape);
    QCOMPARE(StoredTool(), stored);
    QCOMPARE(Checked(*f.view, ID_TOOL_BOX), shape == int(ShapeTool::Box));
}

void tst_DrawTools::boxPreviewThenOneUndoStep()
{
    CFixture f(10, 4);
    // Set directly rather than by command, so the settings store stays untouched.
    f.view->m_shape = ShapeTool::Box;
    f.doc->SetModifiedFlag(false);
    const QString blank = f.Picture();
    const int undo = f.doc->m_undoCurrent;
    const QImage before = f.Render();

    f.Press(1, 0);
    f.Move(2, 1);
    // One column too far and then back: the final box must span columns 1 to 5, from the pressed
    // cell to the latest one, with no trace of column 6.
    f.Move(6, 2);
    f.Move(5, 2);
    // The box shows, and nothing is written or recorded yet.
    const QImage preview = f.Render();
    QVERIFY(preview != before);
    QCOMPARE(f.Picture(), blank);
    QCOMPARE(f.doc->m_undoCurrent, undo);
    QVERIFY(!f.doc->IsModified());

    f.Release(5, 2);
    QCOMPARE(f.Picture(), QStringLiteral(".+---+....\n"
                                         ".|...|....\n"
                                         ".+---+....\n"
                                         "..........\n"));
    // The undo position runs in a ring of kUndoSlots, hence the modulo. The whole drag takes one
    // slot, however many moves it had.
    QCOMPARE(f.doc->m_undoCurrent, (undo + 1) % COrvendalDoc::kUndoSlots);
    QVERIFY(f.doc->IsModified());
    // A tool of None in the drag state means that no shape drag is under way.
    QCOMPARE(f.view->Gestures().ShapeDrag().tool, ShapeTool::None);
    // The preview showed exactly what was written.
    QCOMPARE(f.Render(), preview);
    f.doc->OnEditUndo();
    QCOMPARE(f.Picture(), blank);
}

void tst_DrawTools::lineWithArrowhead()
{
    CFixture f(10, 4);
    f.view->m_shape = ShapeTool::Line;
    // The pointer leaves the pressed cell downward first: down, then right,
    // and Ctrl at the release ends the line in an arrowhead.
    f.Press(1, 0);
    f.Move(1, 1);
    f.Move(4, 2);
    // No move went to column 6, so the release's own position must extend the line from column 4
    // to there. Ctrl is absent from the earlier events and counts at this moment.
    f.Release(6, 2, Qt::ControlModifier);
    QCOMPARE(f.Picture(3), QStringLiteral(".|........\n"
                                          ".|........\n"
                                          ".+---->...\n"));
    f.doc->OnEditUndo();
    QCOMPARE(f.Picture(3), QStringLiteral("..........\n"
                                          "..........\n"
                                          "..........\n"));
}

void tst_DrawTools::otherButtonsWithShapes()
{
    CFixture f(10, 4);
    f.view->m_shape = ShapeTool::Box;
    // Written past the document's editing methods. One is a line character and the other a letter,
    // and a single right press has to blank either of them.
    f.doc->m_rows[3][8] = '+';
    f.doc->m_rows[3][9] = 'x';
    // A right press erases, as in Auto mode, and the box drag goes on.
    f.Press(0, 0);
    f.Move(3, 1);
    f.Send(QEvent::MouseButtonPress, Qt::RightButton, f.Centre(8, 3));
    f.Send(QEvent::MouseButtonPress, Qt::RightButton, f.Centre(9, 3));
    // The left release still ends the box at its own corner. With only two rows, the top and
    // bottom edges leave no room for sides.
    f.Release(3, 1);
    QCOMPARE(f.Picture(), QStringLiteral("+--+......\n"
                                         "+--+......\n"
                                         "..........\n"
                                         "..........\n"));
    // A Shift press selects, as with every tool.
    f.Press(2, 2, Qt::ShiftModifier);
    // Shift is needed for the press alone; the moves and the release go on selecting without it.
    f.Move(5, 3);
    f.Release(5, 3);
    QCOMPARE(QList<int>({f.doc->m_selX1, f.doc->m_selY1, f.doc->m_selX2, f.doc->m_selY2}),
             QList<int>({2, 2, 5, 3}));
    QCOMPARE(f.Picture(2), QStringLiteral("+--+......\n+--+......\n"));
}

void tst_DrawTools::autoScrollStep_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("step");
    // The expected steps fit 1 + distance / 3 in integer division, with the distance counted from
    // the nearest edge pixel inside: x = 259 is 60 past 199 and gives 21, and y = 130 is 31 past
    // 99 and gives 11. The sign gives the direction, and 48 is the largest step.
    const QSize viewport(200, 100);
    QTest::newRow("inside") << QPoint(0, 99) << QPoint(0, 0);
    QTest::newRow("just right") << QPoint(200, 50) << QPoint(1, 0);
    QTest::newRow("just above") << QPoint(10, -1) << QPoint(0, -1);
    QTest::newRow("farther is faster") << QPoint(259, 50) << QPoint(21, 0);
    QTest::newRow("both ways") << QPoint(-30, 130) << QPoint(-11, 11);
    QTest::newRow("held to a limit") << QPoint(5000, 50) << QPoint(48, 0);
}

void tst_DrawTools::autoScrollStep()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, step);
    QCOMPARE(CAutoScroll::Step(pointer, QSize(200, 100)), step);
}

// Held below the viewport, a stroke scrolls the view down and draws into the
// rows that come into view, without gaps; the release stops the scrolling.
void tst_DrawTools::strokeFollowsTheScroll()
{
    // The surface is 60 * 12 + 2 = 722 pixels high and 20 * 8 + 2 = 162 wide, larger than the view
    // both ways, so a wrong sideways scroll would be possible too and is checked for below.
    CFixture f(20, 60, QSize(160, 120));
    f.view->m_tool = '*';
    // With joining on, a star drawn over a star can become '+', which would end the count of stars
    // below too early.
    f.view->m_join = 0;
    QCOMPARE(f.view->GetScrollPosition(), QPoint(0, 0));
    f.Press(3, 2);
    f.Move(3, 5);
    const int below = f.view->viewport()->height() + 20;
    // This is the last move before the release: from here on the scrolling must go on, and the
    // stroke with it, while the pointer rests.
    f.Send(QEvent::MouseMove, Qt::NoButton, QPoint(f.Centre(3, 0).x(), below));
    QVERIFY(f.view->Gestures().AutoScroll().IsActive());
    // Twenty rows of scrolling. The retrying check runs the event loop, without which no timer
    // could fire.
    QTRY_VERIFY(f.view->GetScrollPosition().y() >= 12 * 20);
    QCOMPARE(f.view->GetScrollPosition().x(), 0);
    f.Send(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(f.Centre(3, 0).x(), below));
    QVERIFY(!f.view->Gestures().AutoScroll().IsActive());

    // Counts on from the pressed row for as long as the stars are unbroken, so a single gap stops
    // it short of the row compared below.
    int last = 2;
    while (last + 1 < 60 && f.doc->m_rows[last + 1][3] == '*')
        ++last;
    // Down to the row under the pointer at the release, and nothing more.
    const int pointerRow = (below + f.view->GetScrollPosition().y() - 1) / 12;
    QCOMPARE(last, qMin(pointerRow, 59));
    for (int r = last + 1; r < 60; ++r)
        QCOMPARE(f.doc->m_rows[r][3], ' ');
    const int scrolled = f.view->GetScrollPosition().y();
    // Three timer intervals are long enough for a timer still running to move the view.
    QTest::qWait(3 * CAutoScroll::kIntervalMs);
    QCOMPARE(f.view->GetScrollPosition().y(), scrolled);
}

QTEST_MAIN(tst_DrawTools)
#include "tst_drawtools.moc"
