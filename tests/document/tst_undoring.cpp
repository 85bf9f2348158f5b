// The undo ring: its depth, what empties it, and Undo after a save.

#include "common/docchecks.h"

#include "commands/commandids.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ids;

// Edits cells directly and checks what the ring then gives back, by the picture, the ring's
// indices and the count of view updates. An edit must take its undo step before it touches the
// grid, because Undo restores the snapshot. Each test makes its own host and document, and
// settings are cleared before each one.
class tst_UndoRing : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void undoWorkedRun();
    void undoTwentyStrokes();
    void undoEmptiedByOpenAndNew();
    void undoMarksModified();
};

namespace {
// One edit: an undo step, then a cell.
void Edit(COrvendalDoc &doc, int col, char c)
{
    // Taken before the cell changes: pushed afterwards, the step would hold the new letter and
    // Undo would bring back nothing older.
    doc.PushUndo();
    doc.m_rows[0][col] = c;
}
} // namespace

void tst_UndoRing::undoWorkedRun()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    CountingView view;
    doc->AddView(&view);
    auto state = [&] { return QList<int>{doc->m_undoOldest, doc->m_undoCurrent}; };

    Edit(*doc, 0, '1');
    Edit(*doc, 1, '2');
    Edit(*doc, 2, '3');
    // Three edits move current from 0 to 3 while oldest stays, so three steps can be undone.
    QCOMPARE(state(), (QList<int>{0, 3}));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("12..\n...."));
    QCOMPARE(view.updates, 1);
    // Undo moved current back to 2, so this step takes it to 3 again instead of 4.
    Edit(*doc, 3, '4');
    QCOMPARE(state(), (QList<int>{0, 3}));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("12..\n...."));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("1...\n...."));
    QVERIFY(Enabled(*doc, ID_EDIT_UNDO));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), Blank(4, 2));
    QCOMPARE(state(), (QList<int>{0, 0}));
    QVERIFY(!Enabled(*doc, ID_EDIT_UNDO));
    doc->OnEditUndo();
    // Five undos were asked for, but the last found the ring empty and repainted nothing. Edit
    // writes cells without telling the views, so it adds no updates.
    QCOMPARE(view.updates, 4);
}

void tst_UndoRing::undoTwentyStrokes()
{
    FakeHost host;
    auto doc = MakeDoc(host, 20, 2);
    QString afterFifth;
    for (int i = 0; i < 20; ++i) {
        Edit(*doc, i, 'a' + i);
        if (i == 4)
            afterFifth = Picture(*doc);
    }
    QCOMPARE(UndoSteps(*doc), 15);
    for (int i = 0; i < 20; ++i)
        DocRoute(*doc).Command(ID_EDIT_UNDO);
    // Twenty edits less the 15 steps kept leave the first five letters, and the last five undos
    // change nothing.
    QCOMPARE(Picture(*doc), afterFifth);
    QVERIFY(!doc->CanUndo());
}

void tst_UndoRing::undoEmptiedByOpenAndNew()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    QVERIFY(!doc->CanUndo());

    QTemporaryDir dir;
    const QString path = dir.filePath("d.txt");
    QVERIFY(WriteBytes(path, "ab\r\n"));
    Edit(*doc, 0, 'x');
    QVERIFY(doc->RunOpenHook(path));
    QVERIFY(!doc->CanUndo());

    Edit(*doc, 0, 'x');
    MessageLog log;
    // A failed open empties the ring too, although no new drawing was read.
    QVERIFY(!doc->RunOpenHook(dir.filePath("missing.txt")));
    QVERIFY(!doc->CanUndo());

    Edit(*doc, 0, 'x');
    host.sizeAnswer = QSize(4, 2);
    QVERIFY(doc->RunNewHook());
    QVERIFY(!doc->CanUndo());
    QCOMPARE(Picture(*doc), Blank(4, 2));
}

// After a save, an Undo changes the drawing, so closing must ask again.
void tst_UndoRing::undoMarksModified()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Edit(*doc, 0, 'x');
    QTemporaryDir dir;
    QVERIFY(doc->RunSaveHook(dir.filePath("d.txt")));
    // The save has cleared the mark, so the one checked below can only come from the Undo.
    QVERIFY(!doc->IsModified());
    doc->OnEditUndo();
    QVERIFY(doc->IsModified());
}

QTEST_APPLESS_MAIN(tst_UndoRing)
#include "tst_undoring.moc"
