// The command-line export as a build pipeline runs it: the built program with
// no display in its environment, on real drawings, and its exit statuses.

#include "common/headlessrun.h"
#include "view/export/drawingexporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Drawing(const QString &name)
{
    return QStringLiteral(ORVENDAL_DRAWINGS "/") + name;
}

// The pipeline drawing's lines as the text export writes them.
QByteArray PipelineText()
{
    QByteArray text = ReadOrMark(Drawing(QStringLiteral("pipeline.txt"))).replace("\r\n", "\n");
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

private:
    QTemporaryDir m_dir;
};

void tst_HeadlessExport::eachFormat_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");
    QTest::newRow("png from the name") << QStringList() << "out.png";
    QTest::newRow("png at 3x") << QStringList{"--scale", "3"} << "big.png";
    QTest::newRow("svg") << QStringList() << "out.svg";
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
    const CRun run = RunHeadless(QStringList{"--export", out, Drawing("pipeline.txt")} + options);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    const QByteArray bytes = ReadOrMark(out);

    // The drawing is 89 columns by 30 rows, larger than a new grid: the
    // grid grows to hold all of it. Its extent leaves out the first row and
    // the leading blanks.
    const drawingexport::CExportLook look = drawingexport::ScreenLook();
    const QSize cells(89 - 3 + 2, 30 - 1 + 2);
    if (output.endsWith(".png")) {
        const int scale = options.contains("3") ? 3 : 1;
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(cells.width() * look.cell.width(), cells.height() * look.cell.height()) * scale);
    } else if (output.endsWith(".svg")) {
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), QSize(cells.width() * look.cell.width(), cells.height() * look.cell.height()));
        QCOMPARE(bytes.contains("<line"), options.contains("svg-lines"));
    } else if (output.endsWith(".htm")) {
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
    const CRun run = RunHeadless({"--export-dir", dir, Drawing("pipeline.txt"), Drawing("empty.txt"), "--format", "txt",
                          Drawing("latin1.txt")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(QDir(dir).entryList(QDir::Files), (QStringList{"empty.txt", "latin1.txt", "pipeline.txt"}));
    QCOMPARE(ReadOrMark(dir + "/empty.txt"), QByteArray());
    QCOMPARE(ReadOrMark(dir + "/latin1.txt"), QByteArray("caf\xC3\xA9 +--+\n     |  |\n     +--+\n"));

    // Two drawings of one name: the first is written, the second refused.
    const QString other = m_dir.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    QFile copy(other + "/latin1.txt");
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write("second\n");
    copy.close();
    const CRun twice = RunHeadless({"--export-dir", dir, "--format", "txt", Drawing("latin1.txt"), other + "/latin1.txt"});
    QCOMPARE(twice.status, 1);
    QCOMPARE(twice.err.count('\n'), 1);
    QCOMPARE(ReadOrMark(dir + "/latin1.txt"), QByteArray("caf\xC3\xA9 +--+\n     |  |\n     +--+\n"));

    // svg unless told otherwise; a blank drawing is one blank cell and its margin.
    const CRun svg = RunHeadless({"--export-dir", dir, Drawing("empty.txt")});
    QCOMPARE(svg.status, 0);
    const drawingexport::CExportLook look = drawingexport::ScreenLook();
    QCOMPARE(QSvgRenderer(ReadOrMark(dir + "/empty.svg")).defaultSize(), look.cell * 3);
}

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
    const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/out.svg"));
    QTest::newRow("unwritable output") << QStringList{"--export", nowhere, pipeline} << 1 << nowhere
                                       << QByteArray("File error: ");
    QTest::newRow("output into a missing folder")
        << QStringList{"--export-dir", m_dir.filePath("absent"), pipeline} << 1
        << m_dir.filePath("absent/pipeline.svg") << QByteArray("File error: ");
    QTest::newRow("unknown format") << QStringList{"--export", out, pipeline, "--format", "gif"} << 2 << out
                                    << QByteArray("unknown format");
    QTest::newRow("no format in the name") << QStringList{"--export", m_dir.filePath("out.gif"), pipeline} << 2
                                           << m_dir.filePath("out.gif") << QByteArray("give --format");
    QTest::newRow("scale out of range") << QStringList{"--export", out, pipeline, "--scale", "4"} << 2 << out
                                        << QByteArray("unknown scale");
    QTest::newRow("no input") << QStringList{"--export", out} << 2 << out << QByteArray("no drawing");
    QTest::newRow("two inputs for one file") << QStringList{"--export", out, pipeline, pipeline} << 2 << out
                                             << QByteArray("one drawing");
    QTest::newRow("option without its value") << QStringList{"--export", out, pipeline, "--scale"} << 2 << out
                                              << QByteArray("needs a value");
}

void tst_HeadlessExport::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QByteArray, says);
    const CRun run = RunHeadless(args);
    QCOMPARE(run.status, status);
    // Exactly one line, ours, and no output file.
    QVERIFY2(run.err.startsWith("orvendal: ") && run.err.count('\n') == 1 && run.err.endsWith('\n'),
             run.err.constData());
    QVERIFY2(run.err.contains(says), run.err.constData());
    QVERIFY(!QFile::exists(output));
}

void tst_HeadlessExport::helpListsIt()
{
    QProcess p;
    p.start(QStringLiteral(ORVENDAL_BINARY), {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(10000));
    const QByteArray help = p.readAllStandardOutput();
    for (const char *word : {"--export OUT IN", "--export-dir DIR", "--format", "svg-lines", "--scale"})
        QVERIFY2(help.contains(word), word);
}

QTEST_MAIN(tst_HeadlessExport)
#include "tst_headlessexport.moc"
