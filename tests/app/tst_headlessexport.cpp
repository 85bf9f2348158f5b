// The runs of the built program that need no display, as a build pipeline or
// a script runs them: the export on real drawings, with its exit statuses
// and error lines, and -Unregister.

#include "common/tmpfs.h"
#include "view/export/drawingexporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the built program as a child process without a display and checks its exit status, its
// error lines and the files or standard output it produces. Run() strips the display variables and
// returns a CRun, which the tests compare with bytes read back from disk or with sizes worked out
// from ScreenLook() in the test process. The status is 0 for a complete run, 1 when a drawing
// could not be read or written and 2 for wrong arguments. Several tests share m_dir and keep apart
// by using different names in it; those that depend on a folder's exact contents make their own.
QString Drawing(const QString &name)
{
    return QStringLiteral(ORVENDAL_DRAWINGS "/") + name;
}

struct CRun
{
    // -1 means no normal exit: a crash, a failed start or a timeout. The tests expect 0, 1 or 2,
    // so it never passes as a result.
    int status = -1;
    QByteArray err;
    QByteArray out;
};

// An empty optional argument leaves the default in place: the test's own working directory, the
// inherited settings folder, and standard output collected in CRun::out.
CRun Run(const QStringList &args, const QString &folder = QString(), const QString &configHome = QString(),
         const QString &appendOutputTo = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these keeps a desktop session, or a platform chosen for the tests, from giving the
    // child a display by inheritance.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QLatin1String(name));
    // Points the child's settings folder elsewhere, so that a test of -Unregister removes only the
    // settings it made itself.
    if (!configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    // The child then writes straight into the file and CRun::out stays empty. Append mode keeps
    // the file's present bytes, which truncation would destroy before the program even starts.
    if (!appendOutputTo.isEmpty())
        p.setStandardOutputFile(appendOutputTo, QIODevice::Append);
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    CRun run;
    // Also false when the program could not be started. After the kill, the second wait lets the
    // child end before QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = p.readAllStandardError();
    run.out = p.readAllStandardOutput();
    return run;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure. Leaving the function closes the file, so a child started
    // afterwards sees all of it.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Exactly one line, ours.
bool OneLine(const QByteArray &err)
{
    // One line break, and that at the very end, rules out a second line as well as an unfinished
    // one.
    return err.startsWith("orvendal: ") && err.count('\n') == 1 && err.endsWith('\n');
}

// A drawing of width x height characters.
QByteArray Wide(int width, int height)
{
    // Starts with one x per row and replaces each by a full row; text already inserted is not
    // searched again. Wide(3, 2) goes from "xx" to "xxx\nxxx\n".
    return QByteArray(height, 'x').replace("x", QByteArray(width, 'x') + '\n');
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    // The marker tells a missing or unreadable file from an empty one, which matters for
    // empty.txt, whose text export is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The pipeline drawing's lines as the text export writes them.
QByteArray PipelineText()
{
    QByteArray text = Read(Drawing(QStringLiteral("pipeline.txt"))).replace("\r\n", "\n");
    // Drops the empty rows at the top, which lie outside the drawing's extent; a first row of
    // blanks would stay.
    while (text.startsWith('\n'))
        text.remove(0, 1);
    return text;
}

} // namespace

class tst_HeadlessExport : public QObject
{
    Q_OBJECT

private slots:
    void eachFormat_data();
    void eachFormat();
    void exportDir();
    void errors_data();
    void errors();
    void helpListsIt();
    void outputOverInput_data();
    void outputOverInput();
    void readsEveryInputFirst();
    void cutDrawing_data();
    void cutDrawing();
    void standardOutput();
    void exportDirMakesFolder();
    void causeFromSystem_data();
    void causeFromSystem();
    void lockedPlaces();
    void jobs_data();
    void jobs();
    void unregisterWithoutDisplay();

private:
    // Shared by the tests that use it and removed with the test object, so a name one test expects
    // to be absent must not be written by another.
    QTemporaryDir m_dir;
};

void tst_HeadlessExport::eachFormat_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");
    QTest::newRow("png from the name") << QStringList() << "out.png";
    QTest::newRow("png at 3x") << QStringList{"--scale", "3"} << "big.png";
    QTest::newRow("svg") << QStringList() << "out.svg";
    // Both kinds of SVG end in .svg, so the line-art form has to be asked for with --format.
    QTest::newRow("svg line art") << QStringList{"--format", "svg-lines"} << "lines.svg";
    QTest::newRow("html") << QStringList() << "out.htm";
    QTest::newRow("txt") << QStringList() << "out.txt";
    QTest::newRow("format over the name") << QStringList{"--format", "txt"} << "out.png.txt";
}

void tst_HeadlessExport::eachFormat()
{
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    const QString out = m_dir.filePath(output);
    // The options come after the input, so the program has to accept them there as well.
    const CRun run = Run(QStringList{"--export", out, Drawing("pipeline.txt")} + options);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QByteArray bytes = Read(out);

    // The drawing is 89 columns by 30 rows, larger than a new grid: the
    // grid grows to hold all of it. Its extent leaves out the first row and
    // the leading blanks.
    const drawingexport::CExportLook look = drawingexport::ScreenLook();
    // Columns: 89 less 3 leading blanks plus a margin cell on each side, 88. Rows: 30 less the
    // first plus the same margin, 31.
    const QSize cells(89 - 3 + 2, 30 - 1 + 2);
    if (output.endsWith(".png")) {
        const int scale = options.contains("3") ? 3 : 1;
        const QImage image = QImage::fromData(bytes, "PNG");
        // The scale multiplies the finished pixel size: at 3x the image is as wide as 88 * 3 = 264
        // unscaled cells.
        QCOMPARE(image.size(), QSize(cells.width() * look.cell.width(), cells.height() * look.cell.height()) * scale);
    } else if (output.endsWith(".svg")) {
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), QSize(cells.width() * look.cell.width(), cells.height() * look.cell.height()));
        // Checks both directions at once: the line-art form must contain line elements and the
        // plain SVG must have none.
        QCOMPARE(bytes.contains("<line"), options.contains("svg-lines"));
    } else if (output.endsWith(".htm")) {
        // The drawing's own &, < and > have to arrive escaped, or a browser would take them for
        // markup.
        QVERIFY(bytes.contains("304 &amp; &lt;etag&gt;"));
        QVERIFY(bytes.contains("<title>pipeline.txt</title>"));
    } else {
        // Every line but the blank ones starts with the three blanks left of the extent.
        QCOMPARE(bytes, PipelineText().replace("\n   ", "\n").mid(3));
    }
}

void tst_HeadlessExport::exportDir()
{
    const QString dir = m_dir.filePath(QStringLiteral("many"));
    QVERIFY(QDir().mkpath(dir));
    // --format stands between the inputs and still applies to those before it as well as to the
    // one after.
    const CRun run = Run({"--export-dir", dir, Drawing("pipeline.txt"), Drawing("empty.txt"), "--format", "txt",
                          Drawing("latin1.txt")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(QDir(dir).entryList(QDir::Files), (QStringList{"empty.txt", "latin1.txt", "pipeline.txt"}));
    QCOMPARE(Read(dir + "/empty.txt"), QByteArray());
    // The accented letter comes out as the two UTF-8 bytes C3 A9 but takes one column, so the
    // box's lower rows are indented by five blanks.
    QCOMPARE(Read(dir + "/latin1.txt"), QByteArray("caf\xC3\xA9 +--+\n     |  |\n     +--+\n"));

    // Two drawings of one name: the first is written, the second refused.
    const QString other = m_dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QFile copy(other + "/latin1.txt");
    QVERIFY(copy.open(QIODevice::WriteOnly));
    // The content differs from the first drawing's, so an overwrite would show in the comparison
    // below.
    copy.write("second\n");
    copy.close();
    const CRun twice = Run({"--export-dir", dir, "--format", "txt", Drawing("latin1.txt"), other + "/latin1.txt"});
    QCOMPARE(twice.status, 1);
    QCOMPARE(twice.err.count('\n'), 1);
    QCOMPARE(Read(dir + "/latin1.txt"), QByteArray("caf\xC3\xA9 +--+\n     |  |\n     +--+\n"));

    // svg unless told otherwise; a blank drawing is one blank cell and its margin.
    const CRun svg = Run({"--export-dir", dir, Drawing("empty.txt")});
    QCOMPARE(svg.status, 0);
    const drawingexport::CExportLook look = drawingexport::ScreenLook();
    // One cell and a margin cell on each side: 1 + 2 = 3 in both directions.
    QCOMPARE(QSvgRenderer(Read(dir + "/empty.svg")).defaultSize(), look.cell * 3);
}

// The `output` column names a file that must not exist after the run, and `says` a part of the
// error line. The rows use names under m_dir that no successful export writes.
void tst_HeadlessExport::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("says");
    const QString out = m_dir.filePath(QStringLiteral("failed.png"));
    const QString pipeline = Drawing("pipeline.txt");
    QTest::newRow("unreadable input") << QStringList{"--export", out, Drawing("missing.txt")} << 1 << out
                                      << QByteArray("Read error: ");
    QTest::newRow("a folder as input") << QStringList{"--export", out, QStringLiteral(ORVENDAL_DRAWINGS)} << 1
                                       << out << QByteArray("Read error: ");
    // --export does not create missing folders; --export-dir does, as exportDirMakesFolder checks.
    const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/out.svg"));
    QTest::newRow("unwritable output") << QStringList{"--export", nowhere, pipeline} << 1 << nowhere
                                       << QByteArray("File error: ");
    // A plain file in the path stops the program from creating the folder "sub" below it.
    Write(m_dir.filePath("plain-file"), "x\n");
    QTest::newRow("a file where the folder should be")
        << QStringList{"--export-dir", m_dir.filePath("plain-file/sub"), pipeline} << 1
        << m_dir.filePath("plain-file/sub/pipeline.svg") << QByteArray("File error: ");
    QTest::newRow("unknown format") << QStringList{"--export", out, pipeline, "--format", "gif"} << 2 << out
                                    << QByteArray("unknown format");
    QTest::newRow("no format in the name") << QStringList{"--export", m_dir.filePath("out.gif"), pipeline} << 2
                                           << m_dir.filePath("out.gif") << QByteArray("give --format");
    // 3 is accepted in eachFormat, so 4 lies just past a value that works.
    QTest::newRow("scale out of range") << QStringList{"--export", out, pipeline, "--scale", "4"} << 2 << out
                                        << QByteArray("unknown scale");
    QTest::newRow("no input") << QStringList{"--export", out} << 2 << out << QByteArray("no drawing");
    QTest::newRow("two inputs for one file") << QStringList{"--export", out, pipeline, pipeline} << 2 << out
                                             << QByteArray("one drawing");
    QTest::newRow("option without its value") << QStringList{"--export", out, pipeline, "--scale"} << 2 << out
                                              << QByteArray("needs a value");
    // Standard output has no file name to take the format from. The output column holds a file
    // this row never mentions, only to satisfy the common check.
    QTest::newRow("standard output without a format") << QStringList{"--export", "-", pipeline} << 2 << out
                                                      << QByteArray("give --format");
    QTest::newRow("no jobs") << QStringList{"--export-dir", m_dir.path(), "--jobs", "0", pipeline} << 2
                             << m_dir.filePath("pipeline.svg") << QByteArray("number of jobs");
    QTest::newRow("jobs not a number") << QStringList{"--export-dir", m_dir.path(), "--jobs", "all", pipeline} << 2
                                       << m_dir.filePath("pipeline.svg") << QByteArray("number of jobs");
    // --format takes the next word as its value whatever it looks like, so --export-dir is used up
    // and no output is named. The child inherits the test's current directory, and that is where a
    // stray file would appear.
    QTest::newRow("the folder only as another option's value")
        << QStringList{"--format", "--export-dir", pipeline} << 2 << QDir::current().filePath("pipeline.svg")
        << QByteArray("no output named");
}

void tst_HeadlessExport::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QByteArray, says);
    const CRun run = Run(args);
    QCOMPARE(run.status, status);
    // Exactly one line, ours, and no output file.
    QVERIFY2(run.err.startsWith("orvendal: ") && run.err.count('\n') == 1 && run.err.endsWith('\n'),
             run.err.constData());
    QVERIFY2(run.err.contains(says), run.err.constData());
    QVERIFY(!QFile::exists(output));
}

void tst_HeadlessExport::helpListsIt()
{
    // Started directly and not through Run(), so the child keeps the test's environment, display
    // variables included.
    QProcess p;
    p.start(QStringLiteral(ORVENDAL_BINARY), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(10000));
    const QByteArray help = p.readAllStandardOutput();
    for (const char *word : {"--export OUT IN", "--export - IN", "--export-dir DIR", "--format", "svg-lines", "--scale",
                             "--jobs N", "--allow-cut"})
        QVERIFY2(help.contains(word), word);
}

// An output that is one of the inputs, by whatever name, stops the export
// before it writes anything: one line naming both, exit 1.
void tst_HeadlessExport::outputOverInput_data()
{
    // `kind` selects the files and arguments that outputOverInput() sets up; `dir` marks the rows
    // that export into a folder.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dir");
    QTest::newRow("a symlink to the drawing") << "symlink" << false;
    QTest::newRow("a hard link of the drawing") << "hardlink" << false;
    QTest::newRow("the drawing by another name") << "name" << false;
    QTest::newRow("through a symlinked folder") << "folder" << false;
    QTest::newRow("standard output appending to the drawing") << "stdout" << false;
    QTest::newRow("--export-dir: the output of another drawing") << "other" << true;
    QTest::newRow("--export-dir: a drawing's own output") << "own" << true;
    QTest::newRow("a symlink to the file of a block") << "block" << false;
    QTest::newRow("--export-blocks: a hard link of the file") << "blocks" << true;
}

void tst_HeadlessExport::outputOverInput()
{
    QFETCH(QString, kind);
    QFETCH(bool, dir);
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // The text export ends lines with LF alone, so even a faithful rewrite of this CR LF drawing
    // would change its bytes and be caught.
    const QByteArray drawing = "+--+\r\n|ab|\r\n+--+\r\n";
    QVERIFY(Write(d + "/d.txt", drawing));
    QVERIFY(Write(d + "/x.html", "<p>\n"));
    const QByteArray markdown = "```\n+--+\n```\n";
    QVERIFY(Write(d + "/r.md", markdown));
    QStringList args;
    if (kind == "symlink") {
        // The link's target is relative and resolves from the folder the link is in, so it leads
        // to d.txt there.
        QVERIFY(QFile::link("d.txt", d + "/pic.svg"));
        args = {"--export", "pic.svg", "d.txt"};
    } else if (kind == "hardlink") {
        // QFile::link makes a symbolic link on Unix; a hard link needs the system call, which
        // returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(d + "/d.txt").constData(), QFile::encodeName(d + "/pic.svg").constData()), 0);
        args = {"--export", "pic.svg", "d.txt"};
    } else if (kind == "name") {
        // The system walks through sub to reach its parent, so the folder has to exist for
        // sub/../d.txt to mean d.txt.
        QVERIFY(QDir(d).mkdir("sub"));
        args = {"--export", "sub/../d.txt", "./d.txt", "--format", "txt"};
    } else if (kind == "folder") {
        // A link to the folder it is in, so that same/d.txt and d.txt are one file.
        QVERIFY(QFile::link(".", d + "/same"));
        args = {"--export", "same/d.txt", "d.txt", "--format", "html"};
    } else if (kind == "stdout") {
        // No output file is named in the arguments; the Run() call below appends the child's
        // standard output to d.txt itself.
        args = {"--export", "-", "d.txt", "--format", "txt"};
    } else if (kind == "other") {
        // x.html's output is the drawing x.txt, named after it.
        QVERIFY(Write(d + "/x.txt", drawing));
        args = {"--export-dir", ".", "--format", "txt", "x.html", "x.txt"};
    } else if (kind == "block") {
        // The input is given as FILE:LINE, so the program has to compare the output with r.md and
        // not with the text "r.md:2".
        QVERIFY(QFile::link("r.md", d + "/pic.txt"));
        args = {"--export", "pic.txt", "r.md:2"};
    } else if (kind == "blocks") {
        // The block's output, r-2.txt, is the Markdown file itself.
        QCOMPARE(::link(QFile::encodeName(d + "/r.md").constData(), QFile::encodeName(d + "/r-2.txt").constData()), 0);
        args = {"--export-blocks", "r.md", ".", "--format", "txt"};
    } else {
        // In text format d.txt's output is again called d.txt, in the folder it was read from.
        args = {"--export-dir", d, "--format", "txt", "d.txt"};
    }
    // Taken before the run and compared at the end, so a new file, a leftover temporary or a
    // removed link is noticed. QDir::System makes broken links appear in the list as well.
    const QStringList before = QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const CRun run = Run(args, d, QString(), kind == "stdout" ? d + "/d.txt" : QString());
    QCOMPARE(run.status, 1);
    const bool block = kind.startsWith("block");
    // Both the name the error line must contain and, except for the block rows, the file whose
    // bytes must be unchanged.
    const QByteArray name = kind == "other" ? "x.txt" : block ? "r.md:2" : "d.txt";
    QVERIFY2(run.err.contains(" is the drawing ") && run.err.contains(name), run.err.constData());
    // The two --export-dir rows leave the number of error lines open; the others must print
    // exactly one.
    if (!dir || block)
        QVERIFY2(OneLine(run.err), run.err.constData());
    if (block)
        QCOMPARE(Read(d + "/r.md"), markdown);
    else
        QCOMPARE(Read(d + "/" + name), drawing);
    QCOMPARE(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
}

// The output of the first drawing takes the name of the second, which is not
// there: the second is missing, not read from what the first wrote.
void tst_HeadlessExport::readsEveryInputFirst()
{
    QTemporaryDir tmp;
    QVERIFY(Write(tmp.filePath("x.html"), "<p>\n"));
    const CRun run = Run({"--export-dir", ".", "--format", "txt", "x.html", "x.txt"}, tmp.path());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QByteArray("orvendal: Read error: x.txt: No such file or directory\n"));
    // The first drawing is written although the second failed, which shows that x.txt came into
    // being during the run and was still reported as missing.
    QCOMPARE(Read(tmp.filePath("x.txt")), QByteArray("<p>\n"));
}

void tst_HeadlessExport::cutDrawing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<bool>("crlf");
    QTest::newRow("wider") << QSize(300, 10) << false << false;
    // 257 rows are one past the limit. The CR must count neither as a column nor as a row: the
    // message has to say 10 x 257.
    QTest::newRow("taller, CR LF line ends") << QSize(10, 257) << false << true;
    QTest::newRow("both, --export-dir") << QSize(300, 300) << true << false;
}

// Larger than 256 x 256: an error that says the size, unless --allow-cut.
void tst_HeadlessExport::cutDrawing()
{
    QFETCH(QSize, size);
    QFETCH(bool, dir);
    QFETCH(bool, crlf);
    QTemporaryDir tmp;
    QByteArray text = Wide(size.width(), size.height());
    if (crlf)
        text.replace("\n", "\r\n");
    QVERIFY(Write(tmp.filePath("big.txt"), text));
    // A different ending or a separate folder keeps the output from being the input, which would
    // be refused for another reason.
    const QString out = tmp.filePath(dir ? "out/big.txt" : "big.html");
    const QStringList args = dir ? QStringList{"--export-dir", tmp.filePath("out"), "--format", "txt", tmp.filePath("big.txt")}
                                 : QStringList{"--export", out, tmp.filePath("big.txt")};
    const CRun run = Run(args);
    QCOMPARE(run.status, 1);
    QVERIFY2(OneLine(run.err), run.err.constData());
    const QByteArray says = QStringLiteral("big.txt: %1 x %2 characters").arg(size.width()).arg(size.height()).toUtf8();
    QVERIFY2(run.err.contains(says) && run.err.contains("--allow-cut"), run.err.constData());
    // The refusal comes before anything is written, so no cut file is left behind.
    QVERIFY(!QFile::exists(out));

    const CRun cut = Run(args + QStringList{"--allow-cut"});
    QCOMPARE(cut.err, QByteArray());
    QCOMPARE(cut.status, 0);
    QVERIFY(QFile::exists(out));
    // Only the text output can be compared character by character: 300 x 300 has to come out as
    // 256 rows of 256.
    if (dir)
        QCOMPARE(Read(out), Wide(std::min(size.width(), 256), std::min(size.height(), 256)));
}

void tst_HeadlessExport::standardOutput()
{
    // Runs in m_dir so that a file literally called "-" would appear there and be found below.
    const CRun run = Run({"--export", "-", Drawing("latin1.txt"), "--format", "txt"}, m_dir.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("caf\xC3\xA9 +--+\n     |  |\n     +--+\n"));
    QVERIFY(!QFile::exists(m_dir.filePath("-")));
    const CRun png = Run({"--export", "-", Drawing("latin1.txt"), "--format", "png"});
    QCOMPARE(png.status, 0);
    // Decoding the captured bytes shows that binary output passes through unaltered and with no
    // other text mixed in.
    QVERIFY(!QImage::fromData(png.out, "PNG").isNull());
}

void tst_HeadlessExport::exportDirMakesFolder()
{
    QTemporaryDir tmp;
    // None of the three folder levels exists yet. No format is given, so the result is an .svg.
    const CRun run = Run({"--export-dir", "build/img/a", Drawing("latin1.txt")}, tmp.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QVERIFY(QFileInfo(tmp.filePath("build/img/a/latin1.svg")).isFile());
}

// Every error line ends in the system's words for its cause.
void tst_HeadlessExport::causeFromSystem_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("line");
    const QString pipeline = Drawing("pipeline.txt");
    QTest::newRow("missing input") << QStringList{"--export", "out.png", "d/nonexist.txt"}
                                   << QByteArray("orvendal: Read error: d/nonexist.txt: No such file or directory\n");
    QTest::newRow("a folder as input") << QStringList{"--export", "out.png", "."}
                                       << QByteArray("orvendal: Read error: .: Is a directory\n");
    // Relies on the machine having no folder /nonexistent.
    QTest::newRow("missing output folder")
        << QStringList{"--export", "/nonexistent/dir/out.png", pipeline}
        << QByteArray("orvendal: File error: /nonexistent/dir/out.png: No such file or directory\n");
    QTest::newRow("a folder as output") << QStringList{"--export", "/tmp", pipeline, "--format", "txt"}
                                        << QByteArray("orvendal: File error: /tmp: Is a directory\n");
    // Uses the drawing itself as a folder. Its path depends on where the sources are, so only the
    // end of the line is given, and causeFromSystem() compares ends.
    QTest::newRow("a file above the output") << QStringList{"--export", pipeline + "/out.svg", pipeline}
                                             << QByteArray(": Not a directory\n");
}

void tst_HeadlessExport::causeFromSystem()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, line);
    QTemporaryDir tmp;
    // Runs inside the empty folder, so the relative names above are missing there, and the
    // messages repeat them as they were typed.
    const CRun run = Run(args, tmp.path());
    QCOMPARE(run.status, 1);
    QVERIFY2(OneLine(run.err) && run.err.endsWith(line), run.err.constData());
}

// "Permission denied" as a user meets it; root passes every permission, so
// there a read-only mount stands in for the locked folder.
void tst_HeadlessExport::lockedPlaces()
{
    const QString pipeline = Drawing("pipeline.txt");
    if (::geteuid() != 0) {
        QTemporaryDir tmp;
        QVERIFY(Write(tmp.filePath("secret.txt"), "x\n"));
        // Mode 0 takes the read permission even from the file's owner, which is the user running
        // the test.
        QCOMPARE(::chmod(QFile::encodeName(tmp.filePath("secret.txt")).constData(), 0), 0);
        QVERIFY(QDir(tmp.path()).mkdir("locked"));
        // 0555 lets the folder be entered and listed but nothing be created in it. Being empty, it
        // can still be deleted with the temporary folder, since that needs write permission on the
        // parent only.
        QCOMPARE(::chmod(QFile::encodeName(tmp.filePath("locked")).constData(), 0555), 0);
        const CRun read = Run({"--export", "out.txt", "secret.txt"}, tmp.path());
        QCOMPARE(read.err, QByteArray("orvendal: Read error: secret.txt: Permission denied\n"));
        const CRun write = Run({"--export", "locked/out.txt", pipeline}, tmp.path());
        QCOMPARE(write.err, QByteArray("orvendal: File error: locked/out.txt: Permission denied\n"));
        QCOMPARE(write.status, 1);
        return;
    }
    TmpfsMount mount;
    // Mounting may be impossible even for root, in a container for example; the test is then
    // skipped, not failed.
    if (!mount.Mount("size=64k") || !mount.MakeReadOnly())
        QSKIP("no tmpfs can be mounted here");
    const QString out = mount.FilePath("out.txt");
    const CRun write = Run({"--export", out, pipeline});
    QCOMPARE(write.status, 1);
    QCOMPARE(write.err, "orvendal: File error: " + QFile::encodeName(out) + ": Read-only file system\n");
    // Here creating the folder already fails, so the line names the folder and not a drawing's
    // file in it.
    const CRun dir = Run({"--export-dir", mount.FilePath("new"), pipeline});
    QCOMPARE(dir.err, "orvendal: File error: " + QFile::encodeName(mount.FilePath("new")) + ": Read-only file system\n");
}

void tst_HeadlessExport::jobs_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::newRow("one after another") << "1";
    QTest::newRow("four at once") << "4";
    // An empty value makes jobs() leave out --jobs, so that the program picks the number itself.
    QTest::newRow("the machine's cores") << "";
}

// In parallel or not, the same files, and the errors one line each in the
// order of the inputs.
void tst_HeadlessExport::jobs()
{
    QFETCH(QString, jobs);
    QTemporaryDir tmp;
    QStringList inputs;
    for (int i = 0; i < 12; ++i) {
        // Padded to two digits: d00.txt to d11.txt.
        const QString name = tmp.filePath(QStringLiteral("d%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        inputs << name;
        // Leaves out i = 3 and i = 8, the two whose remainder by 5 is 3, so 10 of the 12 inputs
        // exist.
        if (i % 5 != 3)
            QVERIFY(Write(name, QByteArray("+--+\n|") + QByteArray::number(i) + "|\n+--+\n"));
    }
    QStringList args{"--export-dir", tmp.filePath("out"), "--format", "png"};
    if (!jobs.isEmpty())
        args << "--jobs" << jobs;
    const CRun run = Run(args + inputs);
    QCOMPARE(run.status, 1);
    // The error for d03 has to come before the one for d08, whichever worker finishes first.
    QCOMPARE(run.err, "orvendal: Read error: " + QFile::encodeName(inputs[3]) + ": No such file or directory\n"
                      "orvendal: Read error: " + QFile::encodeName(inputs[8]) + ": No such file or directory\n");
    // The last drawing is exported once more on its own; its PNG must match, byte for byte, the
    // one made among the others.
    const CRun one = Run({"--export", tmp.filePath("one.png"), inputs[11]});
    QCOMPARE(one.status, 0);
    QCOMPARE(QDir(tmp.filePath("out")).entryList(QDir::Files).size(), 10);
    QCOMPARE(Read(tmp.filePath("out/d11.png")), Read(tmp.filePath("one.png")));
}

// No display at all: the settings go and the message goes to standard error.
void tst_HeadlessExport::unregisterWithoutDisplay()
{
    QTemporaryDir config;
    // The settings folder must exist before Write() can put the file in it, as QFile creates no
    // folders.
    QVERIFY(QDir(config.path()).mkpath("Korvane"));
    QVERIFY(Write(config.filePath("Korvane/orvendal.ini"), "[default]\nx=50\n"));
    const CRun run = Run({"-Unregister"}, QString(), config.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err,
             QByteArray("orvendal: System registry entries have been removed and the INI file (if any) was deleted.\n"));
    // The whole folder is gone, not just the file in it.
    QVERIFY(!QFileInfo::exists(config.filePath("Korvane")));
    // The second run finds nothing left to remove and still succeeds; with -Embedding it prints
    // nothing.
    const CRun embedded = Run({"-Unregister", "-Embedding"}, QString(), config.path());
    QCOMPARE(embedded.status, 0);
    QCOMPARE(embedded.err, QByteArray());
}

QTEST_MAIN(tst_HeadlessExport)
#include "tst_headlessexport.moc"
