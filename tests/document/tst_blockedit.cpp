/*
 * Tests the edits that act on a rectangular selection, and the filter for typed bytes, on a bare
 * document with no window. The usual course is to make a document on a fake host, draw a picture
 * into its grid, set the selection corners and then route a command or drive the move object
 * directly. Results are read back as the grid's picture, the corners, the number of undo steps and
 * the modified flag. In the pictures a dot stands for a blank cell and a line feed parts the rows.
 */
#include "common/docfixture.h"

#include "document/blockedit.h"
#include "document/blockmove.h"
#include "document/typingrun.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"

#include <QtTest>

using namespace ids;
using blockedit::CCorners;

// QTest columns travel in a QVariant, which needs the type declared to the meta-type system; the
// macro has to stand at global scope.
Q_DECLARE_METATYPE(Blanks)
Q_DECLARE_METATYPE(CCorners)

namespace {

// Sends a fresh state object through the document's update route and reads the flag the handlers
// left in it; the command itself does not run.
bool Enabled(COrvendalDoc &doc, int id)
{
    CCmdUIState ui(id);
    DocRoute(doc).Update(ui);
    return ui.enabled;
}

int UndoSteps(const COrvendalDoc &doc)
{
    // The undo slots form a ring, so current can have wrapped to a lower index than oldest. Adding
    // the slot count keeps the left side of % from going negative: with oldest in the last slot
    // and current at 0 the result is 1.
    return (doc.m_undoCurrent - doc.m_undoOldest + COrvendalDoc::kUndoSlots) % COrvendalDoc::kUndoSlots;
}

// The corners come back as stored, not sorted, so a comparison also checks which corner is which.
CCorners CornersOf(const COrvendalDoc &doc)
{
    return CCorners{doc.m_selX1, doc.m_selY1, doc.m_selX2, doc.m_selY2};
}

} // namespace

// Edit > Delete, the block move and Paste Transparent, on the document alone.
class tst_BlockEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and data row, so no setting stored by one
    // reaches the next.
    void init() { CSettingsStore::RemoveAll(); }

    void deleteBlanksTheSelection_data();
    void deleteBlanksTheSelection();
    void moveBlock_data();
    void moveBlock();
    void aRunOfMovesIsOneStep();
    void moveNoticesOtherEdits();
    void pasteTransparent_data();
    void pasteTransparent();
    void typedCharacters();
    void selectAllTakesEveryCell();
};

void tst_BlockEdit::deleteBlanksTheSelection_data()
{
    QTest::addColumn<CCorners>("corners");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("steps");

    const QString drawing = "+--+\n|ab|\n+--+";
    // Corners lie on cell boundaries and the greater one is exclusive: 3,2 and 1,0 span columns
    // 1-2 and rows 0-1, so row 2 stays whole.
    QTest::newRow("rectangle, corners either way round") << CCorners{3, 2, 1, 0} << "+..+\n|..|\n+--+" << 1;
    // A selection of no size still counts as an edit: the step, the modified flag and the view
    // update are expected although the picture stays.
    QTest::newRow("insertion point: a step, no cell") << CCorners{1, 1, 1, 1} << drawing << 1;
    QTest::newRow("no selection: nothing") << CCorners{} << drawing << 0;
}

void tst_BlockEdit::deleteBlanksTheSelection()
{
    QFETCH(CCorners, corners);
    QFETCH(QString, after);
    QFETCH(int, steps);
    FakeHost host;
    // Filled beforehand so that the check below can tell that Delete, unlike a cut, leaves the
    // clipboard alone.
    host.clipboard = QByteArray("kept");
    auto doc = MakeDoc(host, 4, 3);
    CountingView view;
    doc->AddView(&view);
    Draw(*doc, "+--+\n|ab|\n+--+");
    Select(*doc, corners.x1, corners.y1, corners.x2, corners.y2);

    QCOMPARE(Enabled(*doc, ID_EDIT_DELETE), corners.x1 != -1);
    // The route has to report the command as handled in every row, also without a selection, where
    // it is disabled and must change nothing.
    QVERIFY(DocRoute(*doc).Command(ID_EDIT_DELETE));
    QCOMPARE(Picture(*doc), after);
    QCOMPARE(UndoSteps(*doc), steps);
    QCOMPARE(doc->IsModified(), steps == 1);
    QCOMPARE(view.updates, steps);
    QVERIFY(!doc->HasSelection());
    QCOMPARE(host.clipboard, std::optional<QByteArray>("kept"));

    // In the row without a selection no step was recorded, so this also checks that Undo with an
    // empty history leaves the picture as it is.
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("+--+\n|ab|\n+--+"));
}

void tst_BlockEdit::moveBlock_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<CCorners>("corners");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<Blanks>("blanks");
    QTest::addColumn<QString>("after");
    QTest::addColumn<CCorners>("cornersAfter");

    // The block is columns 1-2, rows 0-1: "ab" over "c.".
    const QString drawing = ".ab..\n.c.|.\n...|.";
    // The old and new places share column 2, so the old cells must be blanked before the block is
    // written; the other way round would wipe the new "a" and "c". The block's own blank lands on
    // column 3 of row 1 and covers the bar.
    QTest::newRow("right, overlapping its old place")
        << drawing << CCorners{1, 0, 3, 2} << QPoint(1, 0) << Blanks::Cover
        << "..ab.\n..c..\n...|." << CCorners{2, 0, 4, 2};
    QTest::newRow("transparent: the blank leaves the bar")
        << drawing << CCorners{1, 0, 3, 2} << QPoint(1, 1) << Blanks::Keep
        << ".....\n..ab.\n..c|." << CCorners{2, 1, 4, 2};
    QTest::newRow("opaque: the blank covers the bar")
        << drawing << CCorners{1, 0, 3, 2} << QPoint(1, 1) << Blanks::Cover
        << ".....\n..ab.\n..c.." << CCorners{2, 1, 4, 2};
    // Only the block's lower row, "c.", is still inside. Corner 1,0 would go to 0,-1 and is held
    // at 0,0, and the corners keep their order.
    QTest::newRow("past the left and top edges: clipped")
        << drawing << CCorners{3, 2, 1, 0} << QPoint(-1, -1) << Blanks::Cover
        << "c....\n...|.\n...|." << CCorners{2, 1, 0, 0};
    // The far corner would go to 6,3 and is held at the last column and row, 4,2. The selection
    // left has no width, though column 4 shows the block's first column.
    QTest::newRow("past the right edge: clipped, the corner stays in the grid")
        << drawing << CCorners{1, 0, 3, 2} << QPoint(3, 1) << Blanks::Cover
        << ".....\n...|a\n...|c" << CCorners{4, 1, 4, 2};
    // A placement that reached the edge, or Select All, has its far corner
    // on the edge; it stays there and the block keeps its last column.
    QTest::newRow("a corner on the far edge stays on it")
        << ".....\n...ab\n...cd" << CCorners{3, 1, 5, 3} << QPoint(0, -1) << Blanks::Cover
        << "...ab\n...cd\n....." << CCorners{3, 0, 5, 2};
}

void tst_BlockEdit::moveBlock()
{
    QFETCH(QString, before);
    QFETCH(CCorners, corners);
    QFETCH(QPoint, offset);
    QFETCH(Blanks, blanks);
    QFETCH(QString, after);
    FakeHost host;
    auto doc = MakeDoc(host, 5, 3);
    Draw(*doc, before);
    Select(*doc, corners.x1, corners.y1, corners.x2, corners.y2);

    CBlockMove move;
    QVERIFY(move.Begin(*doc));
    // The preview is what the move writes.
    std::vector<char> composed;
    // Compose is given no document, so it has to work from what Begin took; it runs before MoveTo
    // to be a true preview.
    move.Compose(offset, blanks, composed);
    move.MoveTo(*doc, offset, blanks);
    QCOMPARE(Picture(*doc), after);
    QString preview = QString::fromLatin1(composed.data(), qsizetype(composed.size())).replace(' ', '.');
    // The composed cells have no line ends. They are inserted from the last row up, at 10 and then
    // 5 for this 5 by 3 grid, so that no insertion shifts a position still to come.
    for (int r = doc->m_height - 1; r > 0; --r)
        preview.insert(r * doc->m_width, QLatin1Char('\n'));
    QCOMPARE(preview, after);
    QFETCH(CCorners, cornersAfter);
    QCOMPARE(CornersOf(*doc), cornersAfter);
    QCOMPARE(UndoSteps(*doc), 1);
    QVERIFY(doc->IsModified());
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), before);
}

// Every step starts from the grid as it was: what the block passes over on
// its way comes back, and the run is one undo step.
void tst_BlockEdit::aRunOfMovesIsOneStep()
{
    FakeHost host;
    auto doc = MakeDoc(host, 6, 2);
    Draw(*doc, "ab.|..\n......");
    Select(*doc, 0, 0, 2, 1);
    CBlockMove move;
    QVERIFY(move.Begin(*doc));
    // Both points of this QRect are inclusive: a block of 2 by 1 cells at 0,0 in a 6 by 2 grid can
    // go 0 to 4 columns right and 0 to 1 rows down.
    QCOMPARE(move.OffsetsInside(), QRect(QPoint(0, 0), QPoint(4, 1)));
    for (int x = 1; x <= 4; ++x) {
        move.MoveTo(*doc, QPoint(x, 0), Blanks::Cover);
        QVERIFY(move.Unchanged(*doc));
    }
    // The offset counts from where Begin found the block, not from the last step, so the block
    // ends at column 1 and the bar it had covered on the way is back.
    move.MoveTo(*doc, QPoint(1, 1), Blanks::Cover);
    QCOMPARE(Picture(*doc), QString("...|..\n.ab..."));
    QCOMPARE(UndoSteps(*doc), 1);
    // Undo and Redo bring the selection back with the block.
    doc->OnEditUndo();
    QCOMPARE(CornersOf(*doc), (CCorners{0, 0, 2, 1}));
    doc->OnEditRedo();
    QCOMPARE(Picture(*doc), QString("...|..\n.ab..."));
    QCOMPARE(CornersOf(*doc), (CCorners{1, 1, 3, 1}));
    // A block without cells does not move.
    Select(*doc, 2, 0, 2, 1);
    QVERIFY(!move.Begin(*doc));
}

void tst_BlockEdit::moveNoticesOtherEdits()
{
    FakeHost host;
    auto doc = MakeDoc(host, 6, 2);
    Draw(*doc, "ab....");
    Select(*doc, 0, 0, 2, 1);
    CBlockMove move;
    QVERIFY(move.Begin(*doc));
    QVERIFY(move.Unchanged(*doc));
    move.MoveTo(*doc, QPoint(2, 0), Blanks::Cover);
    QVERIFY(move.Unchanged(*doc));
    doc->m_rows[1][5] = 'x';
    QVERIFY(!move.Unchanged(*doc));
    // Putting the old byte back makes the check pass again, so it goes by the cells' contents and
    // not by whether something was written.
    doc->m_rows[1][5] = ' ';
    QVERIFY(move.Unchanged(*doc));
    doc->ClearSelection();
    QVERIFY(!move.Unchanged(*doc));
}

void tst_BlockEdit::pasteTransparent_data()
{
    QTest::addColumn<QByteArray>("clipboard");
    QTest::addColumn<QString>("after");

    // The blank between "a" and "b" leaves the bar of row 0, and the two leading blanks leave
    // column 0 and the bar of row 1.
    QTest::newRow("blanks leave the cells") << QByteArray("a b\r\n  c\r\n") << "a|b..\n.|c..\n.|...";
    QTest::newRow("only blanks: nothing changes") << QByteArray("   \n   ") << ".|...\n.|...\n.|...";
    QTest::newRow("other bytes cover, as Paste's do") << QByteArray("-+-") << "-+-..\n.|...\n.|...";
}

void tst_BlockEdit::pasteTransparent()
{
    QFETCH(QByteArray, clipboard);
    QFETCH(QString, after);
    FakeHost host;
    auto doc = MakeDoc(host, 5, 3);
    Draw(*doc, ".|...\n.|...\n.|...");
    QVERIFY(!Enabled(*doc, ID_EDIT_PASTE_TRANSPARENT));
    host.clipboard = clipboard;
    QVERIFY(Enabled(*doc, ID_EDIT_PASTE_TRANSPARENT));
    {
        // The clipboard alone enables the command, so running it without an insertion point must
        // end in a message and no undo step.
        MessageLog log;
        DocRoute(*doc).commands.OnEditPasteTransparent();
        QCOMPARE(log.texts, QStringList{"Please Shift+Click an insertion point before using this command"});
        QCOMPARE(UndoSteps(*doc), 0);
    }
    Select(*doc, 0, 0, 0, 0);
    QVERIFY(DocRoute(*doc).Command(ID_EDIT_PASTE_TRANSPARENT));
    QCOMPARE(Picture(*doc), after);
    QVERIFY(doc->HasSelection());
    QCOMPARE(UndoSteps(*doc), 1);
    QVERIFY(doc->IsModified());
}

void tst_BlockEdit::typedCharacters()
{
    // Samples of the control bytes: those below 0x20, 0x7F, and both ends of 0x80-0x9F. The next
    // loop starts again at 0xA0, the first byte past that range.
    for (int byte : {0x00, 0x0A, 0x0D, 0x09, 0x1A, 0x1B, 0x7F, 0x80, 0x9F})
        QVERIFY2(!CTypingRun::IsTypedCharacter(static_cast<unsigned char>(byte)), qPrintable(QString::number(byte)));
    for (int byte : {0x20, int('a'), int('~'), 0xA0, 0xE9, 0xFF})
        QVERIFY2(CTypingRun::IsTypedCharacter(static_cast<unsigned char>(byte)), qPrintable(QString::number(byte)));

    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Select(*doc, 1, 0, 1, 0);
    CTypingRun run(*doc);
    // The selection is a proper insertion point here, so these refusals come from the bytes alone.
    QVERIFY(!run.Type('\n'));
    QVERIFY(!run.Type(0x1A));
    QCOMPARE(UndoSteps(*doc), 0);
    QVERIFY(!doc->IsModified());
    // A rectangle is no insertion point.
    Select(*doc, 1, 0, 2, 1);
    QVERIFY(!run.Type('a'));
    QCOMPARE(Picture(*doc), Blank(4, 2));
}

// Edit > Select All: the last column and row too, which no drag reaches; the
// selection survives a New of the same size and goes with a smaller one.
void tst_BlockEdit::selectAllTakesEveryCell()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 3);
    Draw(*doc, "+--+\n|ab|\n+--+");
    QVERIFY(DocRoute(*doc).Command(ID_EDIT_SELECT_ALL));
    DocRoute(*doc).Command(ID_EDIT_COPY);
    QCOMPARE(host.clipboard, std::optional<QByteArray>("+--+\r\n|ab|\r\n+--+\r\n"));
    QVERIFY(DocRoute(*doc).Command(ID_EDIT_DELETE));
    QCOMPARE(Picture(*doc), QString("....\n....\n...."));

    // Delete dropped the selection, so it is made again before the size changes.
    QVERIFY(DocRoute(*doc).Command(ID_EDIT_SELECT_ALL));
    host.sizeAnswer = QSize(4, 3);
    QVERIFY(doc->RunNewHook());
    // The far corner equals the grid's size, 4,3, because it is exclusive. In the 3 by 3 grid
    // below it would lie outside, so the selection goes.
    QCOMPARE(CornersOf(*doc), (CCorners{0, 0, 4, 3}));
    host.sizeAnswer = QSize(3, 3);
    QVERIFY(doc->RunNewHook());
    QVERIFY(!doc->HasSelection());
}

// Starts without an application object, so nothing here may create a widget.
QTEST_APPLESS_MAIN(tst_BlockEdit)
#include "tst_blockedit.moc"
