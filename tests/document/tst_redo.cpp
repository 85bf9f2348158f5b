#include "common/docfixture.h"

#include "commands/commandids.h"
#include "framework/cmdui.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace ids;

namespace {

constexpr int kWidth = 26;

bool Enabled(COrvendalDoc &doc, int id)
{
    CCmdUIState ui(id);
    DocRoute(doc).Update(ui);
    return ui.enabled;
}

int Steps(int from, int to)
{
    return (to - from + COrvendalDoc::kUndoSlots) % COrvendalDoc::kUndoSlots;
}

// The top row as a picture: the text, then blanks to the grid's width.
QString Row(const char *text)
{
    return QString::fromLatin1(text).leftJustified(kWidth, QLatin1Char('.'));
}

QString TopRow(const COrvendalDoc &doc)
{
    return Picture(doc).section(QLatin1Char('\n'), 0, 0);
}

// Every buffer the document's grids live in: the grid and the 16 snapshots.
QSet<const char *> Buffers(const COrvendalDoc &doc)
{
    QSet<const char *> buffers{doc.m_rows.bytes.get()};
    for (const CGridRows &snapshot : doc.m_undo)
        buffers.insert(snapshot.bytes.get());
    return buffers;
}

// Plays a run of actions on a document of kWidth x 2 cells. A small letter is
// one edit: an undo step, then the letter in its own column ('a' in column 0).
// U is Undo, R Redo, S a save, O opening what was saved, N a File > New.
struct Player
{
    FakeHost host;
    std::unique_ptr<COrvendalDoc> doc = MakeDoc(host, kWidth, 2);
    QTemporaryDir dir;

    void Play(const QString &actions)
    {
        const QString path = dir.filePath(QStringLiteral("d.txt"));
        host.sizeAnswer = QSize(kWidth, 2);
        for (const QChar action : actions) {
            const char a = action.toLatin1();
            if (a >= 'a' && a <= 'z') {
                doc->PushUndo();
                doc->m_rows[0][a - 'a'] = a;
            } else if (a == 'U') {
                DocRoute(*doc).Command(ID_EDIT_UNDO);
            } else if (a == 'R') {
                DocRoute(*doc).Command(ID_EDIT_REDO);
            } else if (a == 'S') {
                QVERIFY(doc->RunSaveHook(path));
            } else if (a == 'O') {
                QVERIFY(doc->RunOpenHook(path));
            } else if (a == 'N') {
                // As the framework does before the hook.
                doc->SetModifiedFlag(false);
                QVERIFY(doc->RunNewHook());
            }
        }
    }
};

} // namespace

class tst_Redo : public QObject
{
    Q_OBJECT

private slots:
    void ring_data();
    void ring();
    void redoOnlyWhenThereIsAStep();
    void memoryStaysTheGridsAllocatedUpFront();
};

void tst_Redo::ring_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("undos");
    QTest::addColumn<int>("redos");
    QTest::addColumn<bool>("modified");

    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    const QString U = QStringLiteral("U");
    const QString R = QStringLiteral("R");
    QTest::newRow("undo, then redo brings it back") << "abcUR" << Row("abc") << 3 << 0 << true;
    QTest::newRow("redo takes the undone steps in order") << "abcUUUR" << Row("a") << 1 << 2 << true;
    QTest::newRow("undo after redo") << "abUURU" << Row("") << 0 << 2 << true;
    QTest::newRow("nothing undone: redo does nothing") << "abR" << Row("ab") << 2 << 0 << false;
    QTest::newRow("more redos than undos") << "abcUURRRR" << Row("abc") << 3 << 0 << true;
    QTest::newRow("a new step gives up the redo steps") << "abcUUdR" << Row("a..d") << 2 << 0 << true;
    QTest::newRow("all undone, a new step") << "abcUUUdR" << Row("...d") << 1 << 0 << true;
    QTest::newRow("save keeps the redo steps") << "abcUUS" << Row("a") << 1 << 2 << false;
    QTest::newRow("redo after a save marks modified") << "abcUUSR" << Row("ab") << 2 << 1 << true;
    QTest::newRow("open empties both") << "abcUSdUO" << Row("ab") << 0 << 0 << false;
    QTest::newRow("new empties both") << "abcUNR" << Row("") << 0 << 0 << false;
    // Fifteen steps in all: what fifteen undos took back comes back, no more.
    QTest::newRow("twenty edits, twenty undos") << twenty + U.repeated(20) << Row("abcde") << 0 << 15 << true;
    QTest::newRow("twenty edits, twenty undos, twenty redos")
        << twenty + U.repeated(20) + R.repeated(20) << Row("abcdefghijklmnopqrst") << 15 << 0 << true;
    // The steps to redo share the ring: new steps after undoing part of it
    // take over the slots the redo steps held, and wrap round.
    const QString fifteenThenSeven = twenty.left(15) + U.repeated(7);
    QTest::newRow("undo seven of fifteen, seven new steps, undo all")
        << fifteenThenSeven + "pqrstuv" + U.repeated(15) << Row("") << 0 << 15 << true;
    QTest::newRow("then redo all")
        << fifteenThenSeven + "pqrstuv" + U.repeated(15) + R.repeated(15) << Row("abcdefgh.......pqrstuv")
        << 15 << 0 << true;
    QTest::newRow("a sixteenth step gives up the oldest")
        << fifteenThenSeven + "pqrstuvw" + U.repeated(20) << Row("a") << 0 << 15 << true;
}

void tst_Redo::ring()
{
    QFETCH(QString, actions);
    QFETCH(QString, after);
    QFETCH(int, undos);
    QFETCH(int, redos);
    QFETCH(bool, modified);

    Player player;
    player.Play(actions);
    COrvendalDoc &doc = *player.doc;
    QCOMPARE(TopRow(doc), after);
    QCOMPARE(Steps(doc.m_undoOldest, doc.m_undoCurrent), undos);
    QCOMPARE(Steps(doc.m_undoCurrent, doc.m_undoNewest), redos);
    QCOMPARE(Enabled(doc, ID_EDIT_UNDO), undos > 0);
    QCOMPARE(Enabled(doc, ID_EDIT_REDO), redos > 0);
    QCOMPARE(doc.IsModified(), modified);
}

// A Redo with nothing to redo changes nothing: no repaint, no modified mark.
void tst_Redo::redoOnlyWhenThereIsAStep()
{
    Player player;
    COrvendalDoc &doc = *player.doc;
    CountingView view;
    doc.AddView(&view);
    player.Play(QStringLiteral("aS"));
    doc.OnEditRedo();
    QCOMPARE(view.updates, 0);
    QVERIFY(!doc.IsModified());
    player.Play(QStringLiteral("US"));
    QCOMPARE(view.updates, 1);
    doc.OnEditRedo();
    QCOMPARE(view.updates, 2);
    QVERIFY(doc.IsModified());
    QCOMPARE(TopRow(doc), Row("a"));
    doc.RemoveView(&view);
}

// Undo and Redo keep to the 17 grids allocated with the document: no buffer
// is added or given up, however the ring turns.
void tst_Redo::memoryStaysTheGridsAllocatedUpFront()
{
    Player player;
    const QSet<const char *> before = Buffers(*player.doc);
    QCOMPARE(before.size(), 1 + COrvendalDoc::kUndoSlots);
    player.Play(QStringLiteral("abcdefghijklmnopqrstUUUUUUUUUUUUUUUUUURRRRRRRRRRRRRRRRRRUUUxyz"));
    QCOMPARE(Buffers(*player.doc), before);
}

QTEST_APPLESS_MAIN(tst_Redo)
#include "tst_redo.moc"
