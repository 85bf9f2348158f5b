// The command-line export of diagrams kept in a README: FILE:LINE as a
// drawing, and every diagram block of a Markdown file into a folder.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built program as a child process in a temporary folder and compares its exit status,
// its error output and the files it wrote. initTestCase writes one README that the later tests
// read; each test then exports into a folder of its own or first removes the file it is about to
// check. Run() turns a child process into a CRun, and Read() fetches the result for comparison.
struct CRun
{
    // Stays -1 for a crash or a timeout, which matches none of the statuses 0, 1 and 2 the tests
    // expect.
    int status = -1;
    QByteArray err;
};

CRun Run(const QStringList &args, const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the child finds no display and no preset Qt platform, even when the
    // tests run on a desktop.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    CRun run;
    // False for a program that could not be started as well as for one still running after 30
    // seconds. The second wait lets the killed child end before QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = p.readAllStandardError();
    return run;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    // The marker tells a missing file from an empty one, which would read as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Two diagram blocks (lines 4 and 14), a code block that is none, and an
// indented one with an info string of its own.
const QByteArray kReadme = "# T\n\n```text\n+--+\n|hi|\n+--+\n```\n\n```cpp\nint a-b;\n```\n\n~~~\n  -->\n~~~\n"
                           "\n  ```diagram extra\n  |\n  ```\n";

} // namespace

class tst_BlockExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyDiagramBlock();
    void blocksInParallel();
    void oneBlock_data();
    void oneBlock();

private:
    QTemporaryDir m_dir;
};

void tst_BlockExport::initTestCase()
{
    QFile f(m_dir.filePath(QStringLiteral("README.md")));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kReadme) == kReadme.size());
}

void tst_BlockExport::everyDiagramBlock()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("all")));
    const CRun run = Run({"--export-blocks", "README.md", "all", "--format", "txt"}, m_dir.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(QDir(m_dir.filePath(QStringLiteral("all"))).entryList(QDir::Files),
             (QStringList{"README-14.txt", "README-18.txt", "README-4.txt"}));
    QCOMPARE(Read(m_dir.filePath(QStringLiteral("all/README-4.txt"))), QByteArray("+--+\n|hi|\n+--+\n"));
    // The source line is indented by two blanks; the export starts at the drawing's first used
    // column.
    QCOMPARE(Read(m_dir.filePath(QStringLiteral("all/README-14.txt"))), QByteArray("-->\n"));
    QCOMPARE(Read(m_dir.filePath(QStringLiteral("all/README-18.txt"))), QByteArray("|\n"));
}

// The blocks go through the parallel writer, and its errors still come in
// the order of the blocks.
void tst_BlockExport::blocksInParallel()
{
    // A folder in the place of the output file makes the first and the last block fail, while the
    // middle one must still be written.
    for (const char *taken : {"many/README-4.txt", "many/README-18.txt"})
        QVERIFY(QDir(m_dir.path()).mkpath(QLatin1String(taken)));
    const CRun run = Run({"--export-blocks", "README.md", "many", "--format", "txt", "--jobs", "3"}, m_dir.path());
    QCOMPARE(run.err, QByteArray("orvendal: File error: many/README-4.txt: Is a directory\n"
                                 "orvendal: File error: many/README-18.txt: Is a directory\n"));
    // One failed block is enough for status 1, although README-14.txt was written.
    QCOMPARE(run.status, 1);
    QCOMPARE(Read(m_dir.filePath(QStringLiteral("many/README-14.txt"))), QByteArray("-->\n"));
}

void tst_BlockExport::oneBlock_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<QByteArray>("written");   // one.txt

    QTest::newRow("FILE:LINE") << QStringList{"--export", "one.txt", "README.md:5"} << 0 << QByteArray()
                               << QByteArray("+--+\n|hi|\n+--+\n");
    QTest::newRow("outside a block")
        << QStringList{"--export", "one.txt", "README.md:1"} << 1
        << QByteArray("orvendal: README.md:1 is not inside a code block or a comment block\n") << QByteArray("(unreadable)");
    QTest::newRow("no such file") << QStringList{"--export-blocks", "NONE.md", "."} << 1
                                  << QByteArray("orvendal: Read error: NONE.md: No such file or directory\n") << QByteArray("(unreadable)");
    // Arguments that do not fit together give status 2; a read failure or a line outside a block
    // gives 1.
    QTest::newRow("drawings besides") << QStringList{"--export-blocks", "README.md", ".", "x.txt"} << 2
                                      << QByteArray("orvendal: --export-blocks takes no other drawing; see orvendal --help\n")
                                      << QByteArray("(unreadable)");
}

void tst_BlockExport::oneBlock()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    QFETCH(QByteArray, written);

    // A file left by an earlier row would hide that a failing run wrote nothing.
    QFile::remove(m_dir.filePath(QStringLiteral("one.txt")));
    const CRun run = Run(args, m_dir.path());
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    QCOMPARE(Read(m_dir.filePath(QStringLiteral("one.txt"))), written);
}

QTEST_GUILESS_MAIN(tst_BlockExport)
#include "tst_blockexport.moc"
