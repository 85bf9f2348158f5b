// A block of another file as the drawing: a fenced block of a Markdown file
// or a comment block of a source file, opened by FILE:LINE and written back
// with every byte outside the block as it was, also when another program
// changed the file meanwhile.

#include "common/answers.h"
#include "common/docchecks.h"

#include "document/blocksource.h"

#include <QTemporaryDir>
#include <QtTest>


namespace {

// A question left unscripted is cancelled where it offers Cancel.
MsgAnswer CancelOrNo(MsgButtons buttons)
{
    return buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::No;
}

} // namespace

// The tests work on real files in a scratch folder and compare them byte for byte after the save
// hook has run. Questions and messages go to a scripted answerer, which also records their texts.
class tst_CodeBlock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void edits_data();
    void edits();
    void refused_data();
    void refused();
    void secondWriter_data();
    void secondWriter();
    void rowsThatWouldEndTheBlock_data();
    void rowsThatWouldEndTheBlock();
    void newBlock_data();
    void newBlock();
    void colonInName();
    void cutBlockAsks();
    void saveAsElsewhereLeavesTheFile();
    void recoveredBlockAsks();
    void diagramBlocks();

private:
    // Opens FILE:LINE as the template does; the file holds `bytes`.
    bool Open(const QString &name, const QByteArray &bytes, int line);

    // Lives as long as the test object, so files of earlier tests and rows are still there; each
    // test writes the files it needs itself.
    QTemporaryDir m_dir;
    FakeHost m_host;
    // Declared after the host it was made with, so it is destroyed before it.
    std::unique_ptr<COrvendalDoc> m_doc;
    QString m_path;
};

// Runs before each data row too, so each starts with a blank grid of 8 by 4 cells.
void tst_CodeBlock::init()
{
    m_doc = MakeDoc(m_host, 8, 4);
}

void tst_CodeBlock::cleanup()
{
    m_doc.reset();
}

// False when the file cannot be written or the open hook refuses. m_path is set first, so a caller
// can still read the file after a refusal, while the path name is set only after success, which
// leaves the old title in place otherwise.
bool tst_CodeBlock::Open(const QString &name, const QByteArray &bytes, int line)
{
    m_path = m_dir.filePath(name);
    if (!WriteBytes(m_path, bytes))
        return false;
    const QString location = m_path + QStringLiteral(":%1").arg(line);
    if (!m_doc->RunOpenHook(location))
        return false;
    // FileOf takes the line number off again, so the path name is the plain file; the lines in the
    // title come from the block the document holds.
    m_doc->SetPathName(m_doc->FileOf(location));
    return true;
}

// The line given may be a row of the block or its opening fence. The title names the block's own
// rows, counted from 1 and without the fences.
void tst_CodeBlock::edits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("drawn");   // written over the grid from row 0; '.' a blank
    QTest::addColumn<QByteArray>("after");

    // Draw writes only the characters given, so "|X" over "|  |" leaves the blank and the closing
    // bar, and row 2 stays as it was read.
    QTest::newRow("markdown, info string")
        << "README.md" << QByteArray("# Title\n\n```text\n+--+\n|  |\n+--+\n```\nafter\n") << 5 << "README.md:4-6"
        << "+--+\n|X" << QByteArray("# Title\n\n```text\n+--+\n|X |\n+--+\n```\nafter\n");
    // The fence's four blanks of indentation are not cells: "a+b" goes in at column 0 and the
    // blanks are put back. The last line has no line end and gets none.
    QTest::newRow("tilde fence in a list item")
        << "notes.md" << QByteArray("- item\n\n    ~~~\n    a-b\n    ~~~\n  tail") << 3 << "notes.md:4"
        << "a+b" << QByteArray("- item\n\n    ~~~\n    a+b\n    ~~~\n  tail");
    QTest::newRow("CR LF kept")
        << "crlf.md" << QByteArray("x\r\n```\r\na-b\r\n```\r\n") << 3 << "crlf.md:3"
        << "a-b\nc|d" << QByteArray("x\r\n```\r\na-b\r\nc|d\r\n```\r\n");
    // Only the final CR LF is the line end. The CR before it is the third cell of its row, so it
    // has to come back with the row.
    QTest::newRow("a CR cell before CR LF kept")
        << "cr.md" << QByteArray("```\r\na|\r\r\nc\r\n```\r\n") << 2 << "cr.md:2-3" << "a|\nd"
        << QByteArray("```\r\na|\r\r\nd\r\n```\r\n");
    QTest::newRow("unclosed fence, no last line end")
        << "open.md" << QByteArray("```\nx-y") << 2 << "open.md:2" << "x+y" << QByteArray("```\nx+y");
    QTest::newRow("nested fences: the outer block")
        << "nest.md" << QByteArray("````\n```text\na\n```\n````\n") << 3 << "nest.md:2-4"
        << "```text\nb" << QByteArray("````\n```text\nb\n```\n````\n");
    QTest::newRow("rows grow the block")
        << "grow.md" << QByteArray("```\n+\n```\n") << 1 << "grow.md:2" << "+\n|\n+"
        << QByteArray("```\n+\n|\n+\n```\n");
    // The drawing blanks "a" and "b" and the third row was blank already, so no row is left and
    // the fences end up next to each other.
    QTest::newRow("blank rows at the end dropped")
        << "drop.md" << QByteArray("```\na\nb\n\n```\n") << 2 << "drop.md:2-4" << ".\n."
        << QByteArray("```\n```\n");
    QTest::newRow("empty block filled")
        << "empty.md" << QByteArray("```\n```\n") << 1 << "empty.md:2" << "-" << QByteArray("```\n-\n```\n");
    QTest::newRow("slashes, indented, blank comment line kept")
        << "a.cpp" << QByteArray("int a;\n    // +--+\n    // |  |\n    //\n    // +--+\nint b;\n") << 3
        << "a.cpp:2-5" << "+--+\n|X" << QByteArray("int a;\n    // +--+\n    // |X |\n    //\n    // +--+\nint b;\n");
    // The first row is drawn with the cells it already had, so its line keeps its bytes, trailing
    // blanks included; only the second line is written anew.
    QTest::newRow("hashes, unedited trailing blanks kept")
        << "a.py" << QByteArray("x = 1\n# a-b   \n# c\n") << 2 << "a.py:2-3" << "a-b\nd"
        << QByteArray("x = 1\n# a-b   \n# d\n");
    QTest::newRow("stars inside /* */")
        << "a.c" << QByteArray("/*\n * +-+\n * | |\n */\n") << 3 << "a.c:2-3" << "+-+\n|*"
        << QByteArray("/*\n * +-+\n * |*|\n */\n");
    // The new row takes the prefix "-- " from the block; its blank first cell then adds the second
    // blank before "b".
    QTest::newRow("dashes, a new row in the prefix")
        << "q.sql" << QByteArray("-- a\nselect 1;\n") << 1 << "q.sql:1" << "a\n.b"
        << QByteArray("-- a\n--  b\nselect 1;\n");
    // These markers have no blank after them to copy, so one is put between "//" and the cells "
    // x". The second row stays blank and is dropped.
    QTest::newRow("bare markers take the blank")
        << "x.cpp" << QByteArray("//\n//\n") << 1 << "x.cpp:1-2" << ".x" << QByteArray("//  x\n");
    // The line indented less than its fence is unedited and stays as it is, while the new row gets
    // the fence's two blanks.
    QTest::newRow("less indented line with a trailing tab kept")
        << "t.md" << QByteArray("  ```\na\t\n  ```\n") << 2 << "t.md:2" << "a\nb"
        << QByteArray("  ```\na\t\n  b\n  ```\n");
    // Without fences an erased comment would leave no trace of its place, so one bare marker
    // stays, and the second save can find the block there.
    QTest::newRow("comment erased keeps its marker")
        << "x.ini" << QByteArray("; a\n; b\nk=v\n") << 1 << "x.ini:1-2" << ".\n." << QByteArray(";\nk=v\n");
}

// A drawing recovered after its run ended finds its block again at the line
// it knew; whether another program changed that block meanwhile is not known,
// so the first save asks, and only Yes writes it.
void tst_CodeBlock::recoveredBlockAsks()
{
    const QByteArray before("# Title\n\n```\nother\n```\n");
    m_path = m_dir.filePath(QStringLiteral("README.md"));
    QVERIFY(WriteBytes(m_path, before));
    // The cells come row by row with their blanks, 8 for the first row and 24 for the other three,
    // which fills the 8 by 4 grid.
    QByteArray cells = QByteArray("a-b     ") + QByteArray(8 * 3, ' ');
    QVERIFY(m_doc->TakeRecovered(8, 4, cells));
    QVERIFY(m_doc->TakeRecoveredPath(m_path + QStringLiteral(":4")));

    CAnswers answers(CancelOrNo);
    // Nothing is queued, so the question is cancelled: the save fails and the file keeps the other
    // text.
    QVERIFY(!m_doc->RunSaveHook(m_path));
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().contains(QStringLiteral("has been changed by another program")),
             qPrintable(answers.texts.first()));
    QCOMPARE(ReadAll(m_path), before);

    answers.texts.clear();
    answers.queue = {MsgAnswer::Yes};
    QVERIFY(m_doc->RunSaveHook(m_path));
    QCOMPARE(ReadAll(m_path), QByteArray("# Title\n\n```\na-b\n```\n"));
    // Once saved, the block is the drawing's own again.
    answers.texts.clear();
    QVERIFY(m_doc->RunSaveHook(m_path));
    QCOMPARE(answers.texts, QStringList());
}

void tst_CodeBlock::edits()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(int, line);
    QFETCH(QString, title);
    QFETCH(QString, drawn);
    QFETCH(QByteArray, after);

    CAnswers answers(CancelOrNo);
    QVERIFY(Open(name, before, line));
    QCOMPARE(m_doc->GetTitle(), title);
    Draw(*m_doc, drawn);
    QVERIFY(m_doc->RunSaveHook(m_path));
    QCOMPARE(ReadAll(m_path), after);
    QVERIFY(!m_doc->IsModified());
    // The block is held where the save put it: a second save changes nothing.
    QVERIFY(m_doc->RunSaveHook(m_path));
    QCOMPARE(ReadAll(m_path), after);
    // Other messages are allowed; only one that calls the block never closed fails the row.
    for (const QString &text : answers.texts)
        QVERIFY2(text.contains(QLatin1String("never closed")) == false, qPrintable(text));
}

void tst_CodeBlock::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("markdown text") << "README.md" << QByteArray("a\n```\nb\n```\n") << 1
                                   << "README.md:1 is not inside a code block or a comment block";
    QTest::newRow("past the end") << "README.md" << QByteArray("```\nb\n```\n") << 42
                                  << "README.md:42 is not inside a code block or a comment block";
    QTest::newRow("source code") << "a.cpp" << QByteArray("// x\nint a;\n") << 2
                                 << "a.cpp:2 is not inside a code block or a comment block";
    QTest::newRow("stars without /*") << "a.c" << QByteArray("int a;\n * b\n") << 2
                                      << "a.c:2 is not inside a code block or a comment block";
    // The length is given because the bytes hold a zero in the middle; taken as a C string they
    // would end after "a". The message names the file without a line, since the file as a whole is
    // refused.
    QTest::newRow("not text") << "bin.md" << QByteArray("```\na\0b\n```\n", 12) << 2 << "bin.md is not a text file";
    QTest::newRow("tabs unlike the fence")
        << "tabs.md" << QByteArray("  ```\n\ta\n  ```\n") << 2
        << "tabs.md:2: the block's lines are indented with tabs unlike its fence, so it cannot be written back as "
           "it was";
}

void tst_CodeBlock::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, message);

    // Gives the document a picture and a title first, so the checks below can tell that a refused
    // open leaves both alone. The old path does not need to exist.
    Draw(*m_doc, "kept");
    m_doc->SetPathName(QStringLiteral("/nowhere/old.txt"));
    CAnswers answers(CancelOrNo);
    QVERIFY(!Open(name, bytes, line));
    QCOMPARE(answers.texts, QStringList{message});
    QCOMPARE(Picture(*m_doc).left(4), QStringLiteral("kept"));
    QCOMPARE(m_doc->GetTitle(), QStringLiteral("old.txt"));
    QCOMPARE(ReadAll(m_path), bytes);
}

void tst_CodeBlock::secondWriter_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("other");    // what another program wrote after the open
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QByteArray>("after");

    const QByteArray md("intro\n```\na-b\n```\nend\n");
    // The drawing's edit in every row: "a+b".
    QTest::newRow("paragraph added above")
        << md << QByteArray("new\n\nintro\n```\na-b\n```\nend\n") << QList<MsgAnswer>{} << true << false
        << QByteArray("new\n\nintro\n```\na+b\n```\nend\n");
    // The CR LF written by the other program lies outside the block and must survive, although the
    // block's own lines end in LF.
    QTest::newRow("text after changed")
        << md << QByteArray("intro\n```\na-b\n```\nthe end\r\n") << QList<MsgAnswer>{} << true << false
        << QByteArray("intro\n```\na+b\n```\nthe end\r\n");
    QTest::newRow("block changed, overwrite")
        << md << QByteArray("intro\n```\nzzz\n```\nend\n") << QList<MsgAnswer>{MsgAnswer::Yes} << true << false
        << QByteArray("intro\n```\na+b\n```\nend\n");
    // No turns the save into a request for Save As: the hook fails, the request is set and the
    // file keeps the other program's text.
    QTest::newRow("block changed, Save As")
        << md << QByteArray("intro\n```\nzzz\n```\nend\n") << QList<MsgAnswer>{MsgAnswer::No} << false << true
        << QByteArray("intro\n```\nzzz\n```\nend\n");
    QTest::newRow("block changed, cancel")
        << md << QByteArray("intro\n```\nzzz\n```\nend\n") << QList<MsgAnswer>{MsgAnswer::Cancel} << false << false
        << QByteArray("intro\n```\nzzz\n```\nend\n");
    // There is no block left to write over, so even Yes leads to Save As and the file stays
    // untouched.
    QTest::newRow("block gone") << md << QByteArray("intro\nend\n") << QList<MsgAnswer>{MsgAnswer::Yes} << false
                                << true << QByteArray("intro\nend\n");
    QTest::newRow("twins: the same one of them")
        << QByteArray("x\n```\na-b\n```\n```\na-b\n```\n") << QByteArray("new\nx\n```\na-b\n```\n```\na-b\n```\n")
        << QList<MsgAnswer>{} << true << false << QByteArray("new\nx\n```\na+b\n```\n```\na-b\n```\n");
    // One block was opened and two copies now stand in other surroundings. Writing to either could
    // be wrong, so the save ends with a message, no question and no Save As.
    QTest::newRow("two copies elsewhere: no guess")
        << md << QByteArray("```\na-b\n```\nintro\nend\n```\na-b\n```\n") << QList<MsgAnswer>{} << false << false
        << QByteArray("```\na-b\n```\nintro\nend\n```\na-b\n```\n");
}

void tst_CodeBlock::secondWriter()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, other);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(bool, saved);
    QFETCH(bool, saveAs);
    QFETCH(QByteArray, after);

    QVERIFY(Open(QStringLiteral("doc.md"), before, 3));
    // Changes only the second cell, so "a-b" becomes "a+b". The other program's version is written
    // after this, between the open and the save.
    Draw(*m_doc, "a+");
    QVERIFY(WriteBytes(m_path, other));
    CAnswers box(CancelOrNo);
    box.queue.assign(answers.begin(), answers.end());
    QCOMPARE(m_doc->KeepsOtherChanges(m_path), true);
    QCOMPARE(m_doc->RunSaveHook(m_path), saved);
    QCOMPARE(m_doc->TakeSaveAsRequest(), saveAs);
    QCOMPARE(ReadAll(m_path), after);
    // A scripted answer stands for one question, and a refusal without a question adds one
    // message: the row with two copies expects 0 + 1, the rows that save silently 0.
    QCOMPARE(box.texts.size(), int(answers.size()) + (!saved && answers.isEmpty() ? 1 : 0));
}

void tst_CodeBlock::rowsThatWouldEndTheBlock_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("drawn");

    // Four backticks would close the fence of three, and the text after them would fall out of the
    // block.
    QTest::newRow("a closing fence") << "a.md" << QByteArray("```\na\n```\nb\n") << "a\n````";
    // The marker has no blank after it, so the row "/b" would be written as "///b" and no longer
    // read as "//" followed by its cells.
    QTest::newRow("an unspaced marker made longer") << "a.cpp" << QByteArray("//a\n//b\n") << "a\n/b";
    QTest::newRow("the end of a /* comment") << "a.c" << QByteArray("/*\n * a\n */\n") << "a*/";
}

void tst_CodeBlock::rowsThatWouldEndTheBlock()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(QString, drawn);

    CAnswers answers(CancelOrNo);
    QVERIFY(Open(name, before, 2));
    Draw(*m_doc, drawn);
    QVERIFY(!m_doc->RunSaveHook(m_path));
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().startsWith(QLatin1String("Row 2 of the drawing")) || drawn.count('\n') == 0,
             qPrintable(answers.texts.first()));
    QCOMPARE(ReadAll(m_path), before);
}

void tst_CodeBlock::newBlock_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QByteArray>("other");    // written by another program before the save; empty: none
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QByteArray>("saved");    // empty: refused at the start, the file as it was
    QTest::addColumn<QString>("title");       // after the save

    QTest::newRow("markdown") << "a.md" << QByteArray("# T\n\ntext\n") << 2 << QByteArray() << "+-+"
                              << QByteArray("# T\n\n```text\n+-+\n```\ntext\n") << "a.md:4";
    // The last line has no line end, so a CR LF is added before the fence, and the closing fence
    // then ends the file without one.
    QTest::newRow("markdown, CR LF, no last line end")
        << "b.md" << QByteArray("a\r\nb") << 2 << QByteArray() << "-\n|"
        << QByteArray("a\r\nb\r\n```text\r\n-\r\n|\r\n```") << "b.md:4-5";
    QTest::newRow("markdown, a paragraph added above")
        << "c.md" << QByteArray("a\n\nb\n") << 1 << QByteArray("new\na\n\nb\n") << "-"
        << QByteArray("new\na\n```text\n-\n```\n\nb\n") << "c.md:4";
    QTest::newRow("inside a fenced block") << "d.md" << QByteArray("```\nx\n```\n") << 2 << QByteArray() << "-"
                                           << QByteArray() << "";
    QTest::newRow("past the end") << "e.md" << QByteArray("x\n") << 3 << QByteArray() << "-" << QByteArray() << "";
    // The comment copies the four blanks in front of "return 0;", the line it follows.
    QTest::newRow("source, the line's indentation")
        << "f.cpp" << QByteArray("int f() {\n    return 0;\n}\n") << 2 << QByteArray() << "+-+"
        << QByteArray("int f() {\n    return 0;\n    // +-+\n}\n") << "f.cpp:3";
    QTest::newRow("hash by extension") << "g.py" << QByteArray("x = 1\n") << 1 << QByteArray() << "a-b"
                                       << QByteArray("x = 1\n# a-b\n") << "g.py:2";
    QTest::newRow("joins the comment around it")
        << "h.cpp" << QByteArray("// intro\nint a;\n") << 1 << QByteArray() << "x"
        << QByteArray("// intro\n// x\nint a;\n") << "h.cpp:1-2";
}

void tst_CodeBlock::newBlock()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(int, after);
    QFETCH(QByteArray, other);
    QFETCH(QString, drawn);
    QFETCH(QByteArray, saved);
    QFETCH(QString, title);

    m_path = m_dir.filePath(name);
    QVERIFY(WriteBytes(m_path, before));
    CAnswers answers(CancelOrNo);
    const bool started = ShowOutcome(m_doc->StartNewBlock(m_path + QStringLiteral(":%1").arg(after)));
    // An empty expectation means the start must be refused; one message and the untouched file are
    // then all there is to check.
    QCOMPARE(started, !saved.isEmpty());
    if (!started) {
        QCOMPARE(answers.texts.size(), 1);
        QCOMPARE(ReadAll(m_path), before);
        return;
    }
    // Until the first save the block is in no file, so there is no location to give.
    QCOMPARE(m_doc->Location(), QString());
    if (!other.isEmpty())
        QVERIFY(WriteBytes(m_path, other));
    Draw(*m_doc, drawn);
    QVERIFY(m_doc->RunSaveHook(m_path));
    m_doc->SetPathName(m_path);
    QCOMPARE(ReadAll(m_path), saved);
    QCOMPARE(m_doc->GetTitle(), title);
    // Saved once, it is a block like any other.
    QVERIFY(!m_doc->Location().isEmpty());
    // Must write over the block just made; inserting once more would leave two of them in the
    // file.
    QVERIFY(m_doc->RunSaveHook(m_path));
    QCOMPARE(ReadAll(m_path), saved);
}

void tst_CodeBlock::colonInName()
{
    // A file named with a colon and a number is a file, not a location.
    const QString named = m_dir.filePath(QStringLiteral("a.md:2"));
    QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("a.md")), "x\n```\ny\n```\n"));
    QVERIFY(WriteBytes(named, "whole\r\n"));
    QVERIFY(m_doc->RunOpenHook(named));
    QCOMPARE(m_doc->FileOf(named), named);
    // No block source means the file was opened whole.
    QCOMPARE(m_doc->BlockSource(), nullptr);
    QCOMPARE(Picture(*m_doc).left(5), QStringLiteral("whole"));
}

void tst_CodeBlock::cutBlockAsks()
{
    const QByteArray wide = "```\n" + QByteArray(300, '-') + "\n```\nend\n";
    CAnswers answers(CancelOrNo);
    QVERIFY(Open(QStringLiteral("wide.md"), wide, 2));
    // The row of 300 dashes is cut to the widest grid allowed, and opening says so with one
    // message.
    QCOMPARE(m_doc->m_width, COrvendalDoc::kMaxSize);
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().contains(QLatin1String("larger than the largest drawing")));
    // No to the question: the file stays whole.
    QVERIFY(!m_doc->RunSaveHook(m_path));
    QCOMPARE(answers.texts.size(), 2);
    QCOMPARE(ReadAll(m_path), wide);
    // With Yes the cut row is written: 256 dashes remain of the 300, and the text after the block
    // is kept.
    answers.queue = {MsgAnswer::Yes};
    QVERIFY(m_doc->RunSaveHook(m_path));
    QCOMPARE(ReadAll(m_path), "```\n" + QByteArray(256, '-') + "\n```\nend\n");
}

void tst_CodeBlock::saveAsElsewhereLeavesTheFile()
{
    const QByteArray md("```\na\n```\n");
    QVERIFY(Open(QStringLiteral("doc.md"), md, 2));
    const QString other = m_dir.filePath(QStringLiteral("a.txt"));
    // Another path gets the whole grid as a plain file: four rows, "a" and three empty ones. The
    // document then lets go of its block, as the checks below show.
    QVERIFY(m_doc->RunSaveHook(other));
    m_doc->SetPathName(other);
    // In the line ends of the file the block came from.
    QCOMPARE(ReadAll(other), QByteArray("a\n\n\n\n"));
    QCOMPARE(ReadAll(m_path), md);
    QCOMPARE(m_doc->BlockSource(), nullptr);
    QCOMPARE(m_doc->GetTitle(), QStringLiteral("a.txt"));
}

void tst_CodeBlock::diagramBlocks()
{
    // The block marked cpp is left out in spite of its dash, and so is the unmarked "plain". The
    // unmarked block at the end counts for its dash, although its fence is not closed.
    const QByteArray md("```text\n+-+\n```\n```cpp\nint a-b;\n```\n```\nplain\n```\n~~~ascii\n|\n~~~\n```\n-\n");
    QList<int> firsts;
    // A block's first line counts from 0, so 1 is added to compare with the file's line numbers.
    for (const codeblock::CBlock &b : codeblock::FencedBlocks(md))
        if (codeblock::IsDiagram(b))
            firsts << b.first + 1;
    QCOMPARE(firsts, (QList<int>{2, 11, 14}));
}

QTEST_APPLESS_MAIN(tst_CodeBlock)
#include "tst_codeblock.moc"
