/*
 * Sends real Qt key, mouse and input method events to a view on a small document and checks
 * typing, block moves, key drawing and cancelled drags. A test usually sets the grid and the
 * selection directly in the document, without undo steps, then plays the events. It compares the
 * grid as text, the selection's corners, the number of undo steps and, for the drag preview, the
 * painted image. Typing, block moves and key drawing each gather a run of keys into one undo step,
 * so much of the checking is about where a run ends.
 */
#include "document/orvendaldoc.h"
#include "editing/editcommands.h"
#include "commands/commandids.h"
#include "framework/settingsstore.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Typing at the insertion point, the block moved with Ctrl+arrows and with
// Ctrl+drag, through the view's key and pointer handlers.

namespace {

// Fixes the cell at 8 by 12 pixels, whatever font the machine has, so that the tests can work out
// pointer positions and rectangles.
class CCellView : public COrvendalView
{
protected:
    QSize MeasureCells() const override { return QSize(8, 12); }
};

struct CFixture
{
    explicit CFixture(int width, int height)
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(width, height));
        // Inside a window and with the focus, as in the program: keys the
        // view does not take travel on to the window.
        view = new CCellView;
        view->setParent(&window);
        doc->AddView(view);
        view->OnInitialUpdate();
        view->m_tool = '*';
        // Small on purpose: 80 columns of 8 pixels are 640 wide, so the larger grids have to
        // scroll while the small ones fit.
        view->resize(300, 200);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window))
            view->setFocus();
    }
    // Members go in reverse order, the document first and then the window, which deletes the view
    // as its child. The view is therefore taken off the document while both still exist.
    ~CFixture() { doc->RemoveView(view); }

    // Writes the cells directly, with no undo step and no modified mark. The picture must not be
    // larger than the grid, as nothing here checks its size.
    void Draw(const QString &picture)
    {
        const QStringList rows = picture.split('\n');
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                doc->m_rows[r][c] = rows[r][c] == '.' ? ' ' : rows[r][c].toLatin1();
    }
    QString Picture() const
    {
        QStringList rows;
        for (int r = 0; r < doc->m_height; ++r)
            rows << QString::fromLatin1(doc->m_rows[r], doc->m_width).replace(' ', '.');
        return rows.join('\n');
    }
    // Equal corners make an insertion point. For a block the second corner lies one past the last
    // cell: (1, 1) to (3, 3) covers columns and rows 1 and 2. The corners may come in any order,
    // and Corners gives them back unsorted.
    void Select(int x1, int y1, int x2, int y2)
    {
        doc->m_selX1 = x1;
        doc->m_selY1 = y1;
        doc->m_selX2 = x2;
        doc->m_selY2 = y2;
    }
    QRect Corners() const { return QRect(QPoint(doc->m_selX1, doc->m_selY1), QPoint(doc->m_selX2, doc->m_selY2)); }
    int UndoSteps() const
    {
        // The slots form a ring, so the current index can be below the oldest. Adding kUndoSlots
        // keeps the difference from going negative: with n slots, oldest n - 1 and current 1 give
        // (1 - (n - 1) + n) % n = 2.
        return (doc->m_undoCurrent - doc->m_undoOldest + COrvendalDoc::kUndoSlots) % COrvendalDoc::kUndoSlots;
    }

    // Keys as typed: characters stand for themselves, {Name} for a key, with
    // Ctrl+, Alt+ or Shift+ before the name for a key held with it.
    void Keys(const QString &keys)
    {
        // Group 1 holds a name in braces, group 2 a single typed character. The dot matches a
        // whole code point, so a character beyond the 16-bit range arrives as one key text and not
        // as two halves.
        static const QRegularExpression token(QStringLiteral("\\{([^}]*)\\}|(.)"));
        for (auto it = token.globalMatch(keys); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(2).isEmpty()) {
                const QString text = m.captured(2);
                const QChar c = text.at(0);
                // Qt's key codes for ASCII are the upper-case characters, so 'a' is sent as Key_A
                // with the text "a". Other characters have only their text to go by.
                const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, view, key, text, Qt::NoModifier);
                continue;
            }
            const QKeySequence sequence = QKeySequence::fromString(m.captured(1), QKeySequence::PortableText);
            // The macro returns from Keys alone: the test is marked as failed, but the caller
            // carries on.
            QVERIFY2(sequence.count() == 1, qPrintable(m.captured(1)));
            QTest::keyClick(view, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }

    QPoint CellCentre(int column, int row) const
    {
        // Cells start one pixel in from the edge, so the centre is 1 + 4 across and 1 + 6 down:
        // cell (3, 1) is at (29, 19) before scrolling is taken off.
        return QPoint(column * 8 + 5, row * 12 + 7) - view->GetScrollPosition();
    }
    void Mouse(QEvent::Type type, QPoint cell, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPoint at = CellCentre(cell.x(), cell.y());
        // Qt gives the buttons still down after the event, so a release of the only button reports
        // none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // The whole surface as the view paints it.
    QImage Render() const
    {
        // Covers the full scroll size, not just the visible part, on a fixed background, so that
        // two renderings can be compared pixel by pixel.
        QImage image(view->GetTotalSize(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter p(&image);
        view->OnDraw(p, QRegion(image.rect()), false);
        return image;
    }

    QWidget window;
    std::unique_ptr<COrvendalDoc> doc;
    CCellView *view;
};

} // namespace

class tst_Typing : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void typing_data();
    void typing();
    void aRunIsOneUndoStep_data();
    void aRunIsOneUndoStep();
    void composedTextIsTyped();
    void keysWithoutInsertionPoint();
    void thePointStaysInSight();
    void ctrlArrowsMoveTheBlock();
    void ctrlDrag_data();
    void ctrlDrag();
    void dragPreviewIsDrawnNotWritten();
    void cursorKeys_data();
    void cursorKeys();
    void undoOfAMoveBringsTheSelectionBack();
    void escapeCancels_data();
    void escapeCancels();
    void theViewFollowsTheGridsSize();
};

void tst_Typing::typing_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QPoint>("pointAfter");

    QTest::newRow("a word") << QPoint(1, 1) << "abc" << "......\n.abc..\n......" << QPoint(4, 1);
    QTest::newRow("Latin-1 as it is, beyond it ?")
        << QPoint(0, 0) << QString::fromUtf8("A\u00e9\u20ac\U0001F600!") << QString::fromLatin1("A\xe9?" "?!.\n......\n......")
        << QPoint(5, 0);
    // "ab" starts at column 1, which becomes the margin: Return goes to (1, 1), Enter after the
    // 'c' to (1, 2), and the 'd' leaves the point at (2, 2).
    QTest::newRow("Enter goes back to where the typing began")
        << QPoint(1, 0) << "ab{Return}c{Enter}d" << ".ab...\n.c....\n.d...." << QPoint(2, 2);
    // After "abc" the point is at column 4. The two Backspaces blank columns 3 and 2, and the 'x'
    // then goes into column 2.
    QTest::newRow("Backspace blanks the cell it moves to")
        << QPoint(1, 0) << "abc{Backspace}{Backspace}x" << ".ax...\n......\n......" << QPoint(3, 0);
    // 'b' lands in column 5, the last one, and the point cannot move past it. 'c' and 'd' are
    // dropped rather than written over the 'b'.
    QTest::newRow("the right edge stops the point; its cell keeps the first character")
        << QPoint(4, 0) << "abcd" << "....ab\n......\n......" << QPoint(5, 0);
    QTest::newRow("Backspace at the left edge does nothing")
        << QPoint(0, 1) << "{Backspace}a" << "......\na.....\n......" << QPoint(1, 1);
    QTest::newRow("Enter on the last row does nothing")
        << QPoint(2, 2) << "a{Return}b" << "......\n......\n..ab.." << QPoint(4, 2);
    // The arrows lead to (2, 1), so "ab" sets the margin to 2 and Return goes to (2, 2). After the
    // 'c' the point is at (3, 2); the third Up has no row left, and 'd' goes into (3, 0).
    QTest::newRow("arrows move it; typing after them starts a new margin")
        << QPoint(0, 0) << "{Down}{Right}{Right}ab{Return}c{Up}{Up}{Up}d"
        << "...d..\n..ab..\n..c..." << QPoint(4, 0);
    // End goes to the last column, where 'x' is written without moving the point on; Home goes to
    // column 0, not to the margin.
    QTest::newRow("Home and End") << QPoint(2, 1) << "{End}x{Home}y" << "......\ny....x\n......" << QPoint(1, 1);
    QTest::newRow("the left and bottom edges stop the arrows")
        << QPoint(0, 2) << "{Left}{Down}z" << "......\n......\nz....." << QPoint(1, 2);
    QTest::newRow("keys with Ctrl or Alt type nothing")
        << QPoint(1, 1) << "{Ctrl+A}{Alt+B}{Ctrl+Right}{Tab}" << "......\n......\n......" << QPoint(1, 1);
}

void tst_Typing::typing()
{
    QFETCH(QPoint, point);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QPoint, pointAfter);
    CFixture f(6, 3);
    f.Select(point.x(), point.y(), point.x(), point.y());
    f.Keys(keys);
    QCOMPARE(f.Picture(), after);
    QCOMPARE(f.Corners(), QRect(pointAfter, pointAfter));
    // Every row starts from a blank grid, so any other result means that something was written.
    // However many keys a row has, they form one run and one Undo must clear it.
    const bool changed = after != "......\n......\n......";
    QCOMPARE(f.UndoSteps(), changed ? 1 : 0);
    QCOMPARE(f.doc->IsModified(), changed);
    if (changed) {
        f.doc->OnEditUndo();
        QCOMPARE(f.Picture(), QString("......\n......\n......"));
    }
}

void tst_Typing::aRunIsOneUndoStep_data()
{
    // In the first row "ab" leaves the point at column 3. Left and Backspace blank column 1, Right
    // returns to column 2, and "cd" still belongs to the same run, so one Undo clears it all.
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("afterUndo");

    // "ab" typed at (1, 1), then what comes between, then "cd".
    QTest::newRow("arrows and Backspace keep the run") << "{Left}{Backspace}{Right}" << "......\n......\n......";
    QTest::newRow("another key ends it") << "{F5}" << "......\n.ab...\n......";
    QTest::newRow("a pointer press elsewhere ends it") << "press" << "......\n.ab...\n......";
    QTest::newRow("a new insertion point ends it") << "shift+click" << "......\n.ab...\n......";
    // The first Undo removes "ab". "cd" then begins a step of its own, which the closing Undo
    // removes, so the grid ends blank.
    QTest::newRow("Undo ends it") << "undo" << "......\n......\n......";
}

void tst_Typing::aRunIsOneUndoStep()
{
    QFETCH(QString, between);
    QFETCH(QString, afterUndo);
    CFixture f(6, 3);
    // A press on this widget never goes to the view, and it still has to end the view's run.
    QWidget elsewhere;
    f.Select(1, 1, 1, 1);
    f.Keys("ab");
    if (between == "press") {
        QTest::mouseClick(&elsewhere, Qt::LeftButton);
    } else if (between == "shift+click") {
        // Shift with a press and release in one cell sets the insertion point there, so "cd" goes
        // into row 2 as a run of its own.
        f.Mouse(QEvent::MouseButtonPress, QPoint(1, 2), Qt::ShiftModifier);
        f.Mouse(QEvent::MouseButtonRelease, QPoint(1, 2), Qt::ShiftModifier);
    } else if (between == "undo") {
        f.doc->OnEditUndo();
    } else {
        f.Keys(between);
    }
    f.Keys("cd");
    f.doc->OnEditUndo();
    QCOMPARE(f.Picture(), afterUndo);
}

// A compose sequence or an input method hands over finished text, not keys.
void tst_Typing::composedTextIsTyped()
{
    CFixture f(6, 2);
    f.Select(1, 0, 1, 0);
    // Called through QWidget, where this function is public. An input method needs the enabled
    // flag to be on at all, and the rectangle to place its window by the point.
    QVERIFY(static_cast<QWidget *>(f.view)->inputMethodQuery(Qt::ImEnabled).toBool());
    QCOMPARE(static_cast<QWidget *>(f.view)->inputMethodQuery(Qt::ImCursorRectangle).toRect().size(), QSize(8, 12));
    // Text still being composed has no commit string and must not reach the grid.
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(f.view, &composing);
    QCOMPARE(f.Picture(), QString("......\n......"));
    QInputMethodEvent done;
    // The first character exists in Latin-1 and is kept; the second does not and becomes '?'.
    done.setCommitString(QString::fromUtf8("\u00ea\u4e2d"));
    QApplication::sendEvent(f.view, &done);
    f.Keys("x");
    QCOMPARE(f.Picture(), QString::fromLatin1(".\xea?x..\n......"));
    // The committed text and the 'x' typed after it belong to one run.
    QCOMPARE(f.UndoSteps(), 1);
}

void tst_Typing::keysWithoutInsertionPoint()
{
    CFixture f(80, 24);
    f.Keys("a{Backspace}{Return}");
    QCOMPARE(f.UndoSteps(), 0);
    // An arrow moves the cursor from the top-left cell and makes it the
    // insertion point; the view scrolls to keep it in sight.
    f.Keys("{Right}");
    QCOMPARE(f.Corners(), QRect(QPoint(1, 0), QPoint(1, 0)));
    // Without a selection again, so that PgDown too starts from no insertion point.
    f.doc->ClearSelection();
    f.Keys("{PgDown}");
    QVERIFY(f.view->GetScrollPosition().y() > 0);

    // A rectangle is no insertion point.
    f.Select(1, 1, 3, 3);
    f.Keys("ab");
    QCOMPARE(f.UndoSteps(), 0);
    QCOMPARE(f.Corners(), QRect(QPoint(1, 1), QPoint(3, 3)));
}

void tst_Typing::thePointStaysInSight()
{
    CFixture f(80, 24);
    const QSize area = f.view->viewport()->size();
    f.Select(3, 1, 3, 1);
    f.Keys("{End}");
    // The last cell of row 1 in surface coordinates, with the one-pixel margin. At x = 633 it is
    // far outside a view 300 pixels wide unless End scrolls.
    const QRect cell(79 * 8 + 1, 1 * 12 + 1, 8, 12);
    QVERIFY(QRect(f.view->GetScrollPosition(), area).contains(cell));
    f.Keys("{Home}");
    QCOMPARE(f.view->GetScrollPosition().x(), 0);
    // 22 Returns lead from row 1 to row 23, the last. They go to column 3, where the point was
    // set: End and Home moved it, but nothing was typed afterwards to start a new margin.
    for (int i = 0; i < 22; ++i)
        f.Keys("{Return}");
    QCOMPARE(f.Corners().topLeft(), QPoint(3, 23));
    QVERIFY(QRect(f.view->GetScrollPosition(), area).contains(QRect(3 * 8 + 1, 23 * 12 + 1, 8, 12)));
}

void tst_Typing::ctrlArrowsMoveTheBlock()
{
    CFixture f(6, 4);
    f.Draw("......\n.ab.|.\n.c..|.\n......");
    // The moved block is columns 1 and 2, rows 1 and 2. Three moves bring it to columns 4 and 5;
    // the last two of the five would push it out and have no effect.
    f.Select(1, 1, 3, 3);

    // A run of moves is one step, and what the block passes over comes back.
    f.Keys("{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}");
    QCOMPARE(f.Picture(), QString("......\n....ab\n....c.\n......"));
    QCOMPARE(f.UndoSteps(), 1);
    // Against the right edge the selection keeps inside the grid.
    QCOMPARE(f.Corners(), QRect(QPoint(4, 1), QPoint(5, 3)));
    // Clipping the selection at the edge has not narrowed the block: both its columns come back,
    // and the bar at column 4 shows again as soon as they have passed it.
    f.Keys("{Ctrl+Left}{Ctrl+Left}");
    QCOMPARE(f.Picture(), QString("......\n..ab|.\n..c.|.\n......"));

    // Another key ends the run; with Shift the block's blanks keep what is under them.
    f.Keys("{F5}{Ctrl+Shift+Right}{Ctrl+Shift+Right}{Ctrl+Shift+Up}{Ctrl+Shift+Up}");
    QCOMPARE(f.Picture(), QString("....ab\n....c.\n....|.\n......"));
    QCOMPARE(f.UndoSteps(), 2);
    // Undoes only the run with Shift, back to where F5 ended the first one; the next Undo takes
    // back the first run.
    f.doc->OnEditUndo();
    QCOMPARE(f.Picture(), QString("......\n..ab|.\n..c.|.\n......"));
    f.doc->OnEditUndo();
    QCOMPARE(f.Picture(), QString("......\n.ab.|.\n.c..|.\n......"));
}

void tst_Typing::ctrlDrag_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<Qt::KeyboardModifiers>("atRelease");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QRect>("corners");

    // The block is columns 1-2, rows 1-2; the selection's corners (1, 1) and (3, 3).
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto ctrlShift = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    // The block moves by the pointer's whole way, from (1, 1) to (3, 2), so both corners shift by
    // two columns and one row. Its columns 3 and 4 do not reach the bar at column 5.
    QTest::newRow("opaque") << QPoint(1, 1) << QList<QPoint>{{2, 1}, {3, 1}, {3, 2}} << ctrl
                            << ".......\n.....|.\n...ab|.\n...c...\n......." << QRect(QPoint(3, 2), QPoint(5, 4));
    // The pointer moves three columns, so the blank to the right of the 'c' lands on the bar at
    // (5, 2) and wipes it out. The next row leaves the bar there, since blanks are then
    // see-through.
    QTest::newRow("opaque over the bar")
        << QPoint(2, 2) << QList<QPoint>{{5, 2}} << ctrl
        << ".......\n....ab.\n....c..\n.......\n......." << QRect(QPoint(4, 1), QPoint(6, 3));
    QTest::newRow("transparent over the bar: Shift at the release")
        << QPoint(2, 2) << QList<QPoint>{{3, 2}, {5, 2}} << ctrlShift
        << ".......\n....ab.\n....c|.\n.......\n......." << QRect(QPoint(4, 1), QPoint(6, 3));
    // The pointer's cell is held at the grid's last one, (6, 4), so the shift is five columns and
    // three rows. Only the 'a' still fits, and both corners end on its cell.
    QTest::newRow("past the grid's corner: clipped")
        << QPoint(1, 1) << QList<QPoint>{{6, 4}, {40, 40}} << ctrl
        << ".......\n.....|.\n.....|.\n.......\n......a" << QRect(QPoint(6, 4), QPoint(6, 4));
    // A move that comes back to its start must not add an undo step that would change nothing.
    QTest::newRow("back where it began: nothing")
        << QPoint(1, 1) << QList<QPoint>{{3, 3}, {1, 1}} << ctrl
        << ".......\n.ab..|.\n.c...|.\n.......\n......." << QRect(QPoint(1, 1), QPoint(3, 3));
    QTest::newRow("Ctrl outside the block draws")
        << QPoint(0, 4) << QList<QPoint>{{1, 4}} << ctrl
        << ".......\n.ab..|.\n.c...|.\n.......\n**....." << QRect(QPoint(1, 1), QPoint(3, 3));
    QTest::newRow("without Ctrl inside the block draws")
        << QPoint(2, 2) << QList<QPoint>{{2, 2}} << Qt::KeyboardModifiers()
        << ".......\n.ab..|.\n.c*..|.\n.......\n......." << QRect(QPoint(1, 1), QPoint(3, 3));
}

void tst_Typing::ctrlDrag()
{
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, path);
    QFETCH(Qt::KeyboardModifiers, atRelease);
    QFETCH(QString, after);
    QFETCH(QRect, corners);
    CFixture f(7, 5);
    const QString before = ".......\n.ab..|.\n.c...|.\n.......\n.......";
    f.Draw(before);
    f.Select(1, 1, 3, 3);

    // Shift is kept out of the press and the moves, so a transparent result can come only from the
    // keys held at the release.
    const Qt::KeyboardModifiers held = atRelease & Qt::ControlModifier;
    f.Mouse(QEvent::MouseButtonPress, press, held);
    for (const QPoint &cell : path)
        f.Mouse(QEvent::MouseMove, cell, held);
    f.Mouse(QEvent::MouseButtonRelease, path.last(), atRelease);
    QCOMPARE(f.Picture(), after);
    QCOMPARE(f.Corners(), corners);
    QCOMPARE(f.UndoSteps(), after == before ? 0 : 1);
    if (after != before) {
        f.doc->OnEditUndo();
        QCOMPARE(f.Picture(), before);
    }
}

// While the button is down the grid is as it was; what is painted is what
// the release then writes, selection included.
void tst_Typing::dragPreviewIsDrawnNotWritten()
{
    CFixture f(7, 5);
    const QString before = ".......\n.ab..|.\n.c...|.\n.......\n.......";
    f.Draw(before);
    f.Select(1, 1, 3, 3);
    // The picture before any drag; the preview has to differ from it although the grid does not.
    const QImage still = f.Render();

    f.Mouse(QEvent::MouseButtonPress, QPoint(1, 1), Qt::ControlModifier);
    f.Mouse(QEvent::MouseMove, QPoint(3, 2), Qt::ControlModifier);
    // The second move goes back up a row, so the preview must be worked out anew from the
    // unchanged grid and not laid over the one before.
    f.Mouse(QEvent::MouseMove, QPoint(4, 1), Qt::ControlModifier);
    const QImage opaque = f.Render();
    // Shift while the pointer rests shows the transparent move at once.
    QTest::keyPress(f.view, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(f.Render() != opaque);
    QCOMPARE(f.Picture(), before);
    QCOMPARE(f.UndoSteps(), 0);
    const QImage preview = f.Render();
    QVERIFY(preview != still);
    f.Mouse(QEvent::MouseButtonRelease, QPoint(4, 1), Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.Picture(), QString(".......\n....ab.\n....c|.\n.......\n......."));
    // The block and the selection frame must look after the release just as in the preview.
    QCOMPARE(f.Render(), preview);

    // A release lost to a modal window: a move with only the right button
    // down ends the preview and writes nothing.
    const QImage settled = f.Render();
    f.Mouse(QEvent::MouseButtonPress, QPoint(4, 1), Qt::ControlModifier);
    f.Mouse(QEvent::MouseMove, QPoint(1, 1), Qt::ControlModifier);
    QVERIFY(f.Render() != settled);
    const QPoint at = f.CellCentre(2, 2);
    // The left button is missing from the buttons held, which is how the view can tell that its
    // release went elsewhere.
    QMouseEvent lost(QEvent::MouseMove, QPointF(at), f.view->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f.view->viewport(), &lost);
    QCOMPARE(f.Render(), settled);
    QCOMPARE(f.UndoSteps(), 1);
}

void tst_Typing::cursorKeys_data()
{
    QTest::addColumn<QRect>("selection"); // null: none
    QTest::addColumn<bool>("drawWithKeys");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QRect>("corners");   // null: none

    // A default QRect is null, while a single cell's rectangle has width and height 1. An
    // insertion point is therefore never taken for having no selection.
    const QRect none;
    // With no selection the cursor starts at (0, 0). Right and Down bring it to (1, 1), and "ab"
    // moves the point on to (3, 1).
    QTest::newRow("an arrow makes the cursor the insertion point")
        << none << false << "{Right}{Down}ab" << "......\n.ab...\n......" << QRect(QPoint(3, 1), QPoint(3, 1));
    // The first corner stays and the second follows the arrows; the second Down has no effect on
    // the last row.
    QTest::newRow("Shift+arrows stretch the selection from the cursor")
        << QRect(QPoint(1, 1), QPoint(1, 1)) << false << "{Shift+Right}{Shift+Right}{Shift+Down}{Shift+Down}"
        << "......\n......\n......" << QRect(QPoint(1, 1), QPoint(3, 2));
    // Corner (6, 3) is one past the last cell of the 6 by 3 grid. Up brings it to row 2, and Right
    // leaves column 6 as it is, not pulled in to 5.
    QTest::newRow("Shift+arrows keep a corner on the far edge")
        << QRect(QPoint(0, 0), QPoint(6, 3)) << false << "{Shift+Up}{Shift+Right}" << "......\n......\n......"
        << QRect(QPoint(0, 0), QPoint(6, 2));
    // Here the corner cells themselves belong to the shape: corners 4 and 1 give '+' at columns 1
    // and 4. The selection keeps its reversed order.
    QTest::newRow("Enter draws a box from corner to corner")
        << QRect(QPoint(4, 2), QPoint(1, 0)) << false << "{Return}" << ".+--+.\n.|..|.\n.+--+."
        << QRect(QPoint(4, 2), QPoint(1, 0));
    // As with the pointer, the starting cell stays blank and the corner becomes '+' only when the
    // next step turns.
    QTest::newRow("draw with keys: Auto mode turns corners")
        << none << true << "{Right}{Right}{Down}{Down}" << ".-+...\n..|...\n..|..." << none;
    // The first Space lifts the pen, so columns 2 and 3 are passed without drawing; the second
    // lowers it and column 4 is drawn. That makes two runs and two undo steps.
    QTest::newRow("draw with keys: Space lifts and lowers the pen")
        << none << true << "{Right} {Right}{Right} {Right}" << ".-..-.\n......\n......" << none;
    // Shift stretches the selection to (2, 0) without drawing. The line goes on from there: Down
    // writes '|' at (2, 1), which Right turns into '+', and the selection stays as it was.
    QTest::newRow("draw with keys from a selection's far corner")
        << QRect(QPoint(0, 0), QPoint(0, 0)) << true << "{Shift+Right}{Shift+Right}{Down}{Right}"
        << "......\n..+-..\n......" << QRect(QPoint(0, 0), QPoint(2, 0));
    // Unlike the auto tool, a fixed one also marks the cell it starts from, so (0, 0) gets its
    // star.
    QTest::newRow("draw with keys: a fixed tool writes every cell")
        << none << true << "*{Right}{Down}" << "**....\n.*....\n......" << none;
    QTest::newRow("draw with keys moves the insertion point along")
        << QRect(QPoint(0, 1), QPoint(0, 1)) << true << "{Right}{Right}" << "......\n.--...\n......"
        << QRect(QPoint(2, 1), QPoint(2, 1));
}

void tst_Typing::cursorKeys()
{
    QFETCH(QRect, selection);
    QFETCH(bool, drawWithKeys);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(QRect, corners);
    CFixture f(6, 3);
    f.view->m_tool = keys.startsWith('*') ? '*' : AUTO_TOOL;
    // The leading star only chooses the tool and must not be sent as a key.
    keys.remove(QRegularExpression("^\\*"));
    if (!selection.isNull())
        f.Select(selection.left(), selection.top(), selection.right(), selection.bottom());
    if (drawWithKeys)
        QVERIFY(f.view->RunCommand(ids::ID_TOOL_DRAW_KEYS));
    f.Keys(keys);
    QCOMPARE(f.Picture(), after);
    if (corners.isNull())
        QVERIFY(!f.doc->HasSelection());
    else
        QCOMPARE(f.Corners(), corners);
    // Each run of key drawing, like a run of typing, is one undo step.
    const int runs = keys.count(' ') / 2 + 1;
    // Two Spaces mean one lift and one lowering, thus 2 / 2 + 1 = 2 runs. Without key drawing one
    // step is expected, and rows that leave the grid blank are not counted.
    if (after != "......\n......\n......")
        QCOMPARE(f.UndoSteps(), drawWithKeys ? runs : 1);
}

void tst_Typing::undoOfAMoveBringsTheSelectionBack()
{
    CFixture f(12, 2);
    f.Select(0, 0, 0, 0);
    f.Keys("ABCDEF");
    // The second corner is one past the text: columns 0 to 5 of row 0.
    f.Select(0, 0, 6, 1);
    f.Keys("{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}");
    QCOMPARE(f.Picture(), QString("....ABCDEF..\n............"));
    f.doc->OnEditUndo();
    QCOMPARE(f.Corners(), QRect(QPoint(0, 0), QPoint(6, 1)));
    // Delete works on the selection, so a blank grid shows that the restored corners cover the
    // text again and not the place it had been moved to.
    QVERIFY(CEditCommands(*f.doc).RunCommand(ids::ID_EDIT_DELETE));
    QCOMPARE(f.Picture(), QString("............\n............"));
}

void tst_Typing::escapeCancels_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::newRow("a box drag") << "box";
    QTest::newRow("a band") << "band";
    QTest::newRow("a block drag") << "block";
    QTest::newRow("a line drag with its arrowhead") << "line";
}

// Esc during the drag leaves the drawing and the selection as before the
// press; the moves and the release that follow do nothing.
void tst_Typing::escapeCancels()
{
    QFETCH(QString, gesture);
    CFixture f(7, 5);
    const QString before = ".......\n.ab....\n.c.....\n.......\n.......";
    f.Draw(before);
    f.Select(1, 1, 3, 3);
    // The box and line drags start from their commands with no key held. On the block itself,
    // Shift starts a band and Ctrl a block drag.
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (gesture == "box")
        QVERIFY(f.view->RunCommand(ids::ID_TOOL_BOX));
    else if (gesture == "line")
        QVERIFY(f.view->RunCommand(ids::ID_TOOL_LINE));
    else
        held = gesture == "band" ? Qt::ShiftModifier : Qt::ControlModifier;
    f.Mouse(QEvent::MouseButtonPress, QPoint(1, 1), held);
    // Ctrl pressed during a line's drag asks for its arrowhead.
    if (gesture == "line")
        held = Qt::ControlModifier;
    f.Mouse(QEvent::MouseMove, QPoint(4, 3), held);
    // The key of the press is still held.
    QTest::keyClick(f.view, Qt::Key_Escape, held);
    // Goes on to a different cell, so that a drag still alive after Esc would show in the picture
    // or the corners.
    f.Mouse(QEvent::MouseMove, QPoint(5, 4), held);
    f.Mouse(QEvent::MouseButtonRelease, QPoint(5, 4), held);
    QCOMPARE(f.Picture(), before);
    QCOMPARE(f.Corners(), QRect(QPoint(1, 1), QPoint(3, 3)));
    QCOMPARE(f.UndoSteps(), 0);
}

// A placement that grows the grid, and its Undo, give the view the new size.
void tst_Typing::theViewFollowsTheGridsSize()
{
    CFixture f(6, 3);
    const QSize before = f.view->GetTotalSize();
    // From (4, 2) the text needs columns 4 to 7 and rows 2 and 3, so the 6 by 3 grid has to become
    // 8 by 4.
    f.Select(4, 2, 4, 2);
    f.doc->PlaceText("abcd\nef");
    // Two more columns of 8 pixels and one more row of 12.
    QCOMPARE(f.view->GetTotalSize(), before + QSize(2 * 8, 1 * 12));
    f.doc->OnEditUndo();
    QCOMPARE(f.view->GetTotalSize(), before);
}

QTEST_MAIN(tst_Typing)
#include "tst_typing.moc"
