// The headless export's arguments and paths. The input first lays out a small
// tree of files, folders, symlinks and hard links in a folder of its own,
// then names an export's arguments, each from a few words and those names
// (plain, with "./", through a folder and back, or whole). Whatever the
// arguments and the tree: a file named as an input holds the same bytes
// afterwards; an export refused for writing over an input changes nothing
// at all; the status is 0 exactly when nothing was said, and otherwise 1 or 2.
// Now and then a Markdown file joins the tree and its blocks are drawings:
// one named FILE:LINE among the arguments, or all of them by --export-blocks.
#include "fuzz/fuzzsupport.h"

#include "shell/app/commandline.h"
#include "shell/app/headlessexport.h"
#include "view/export/drawingexporter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The places of the tree; a folder comes before what lies in it.
const char *const kNames[] = {"a.txt", "b.txt", "a.svg", "a.html", "l.svg", "sub", "sub/a.txt",
                              "sub/a.svg", "out", "out/a.txt", "out/b.html"};
constexpr int kNameCount = int(sizeof kNames / sizeof *kNames);

const char *const kWords[] = {"--export", "--export-dir", "--format", "txt", "html", "svg-lines",
                              "--jobs", "1", "2", "--allow-cut", "-", "--scale", "out/new", "x.txt"};
constexpr int kWordCount = int(sizeof kWords / sizeof *kWords);

void Lay(CFuzzInput &in, const QString &root)
{
    for (int i = 0; i < kNameCount; ++i) {
        const QByteArray path = QFile::encodeName(root + QLatin1Char('/') + QLatin1String(kNames[i]));
        const QByteArray other = QFile::encodeName(root + QLatin1Char('/') + QLatin1String(kNames[in.Range(0, kNameCount - 1)]));
        switch (in.Range(0, 5)) {
        case 0: break;  // nothing there
        case 1: ::mkdir(path.constData(), 0700); break;
        case 2: ::symlink(kNames[in.Range(0, kNameCount - 1)], path.constData()); break;
        case 3: ::link(other.constData(), path.constData()); break;
        default: {
            // A drawing of a few lines; sometimes one wider than the largest grid.
            QByteArray text = "+-" + QByteArray::number(i) + "-+\n|" + in.Rest().left(in.Range(0, 12)) + "|\n";
            if (in.Range(0, 15) == 0)
                text += QByteArray(300, 'w') + '\n';
            QFile f(QFile::decodeName(path));
            if (f.open(QIODevice::WriteOnly))
                f.write(text);
            break;
        }
        }
    }
}

QString Spelling(CFuzzInput &in, const QString &root, const char *name)
{
    const QString n = QLatin1String(name);
    switch (in.Range(0, 3)) {
    case 0: return n;
    case 1: return QStringLiteral("./") + n;
    case 2: return QStringLiteral("sub/../") + n;
    default: return root + QLatin1Char('/') + n;
    }
}

// Every entry of the tree, with what it holds: the bytes of a file, the
// target of a symlink, a mark for a folder.
QMap<QString, QByteArray> Snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            entries[path] = "link:" + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            entries[path] = "folder";
        else
            entries[path] = FuzzReadFile(path);
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    static int argc = 1;
    static char name[] = "fuzz_export";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static const drawingexport::CExportLook look = drawingexport::ScreenLook();

    // Relative names are taken in the tree's folder; libFuzzer's own are
    // taken where it started, so the folder is given back at the end.
    static const QString start = QDir::currentPath();
    struct CBack
    {
        ~CBack() { QDir::setCurrent(start); }
    } back;
    const QString root = FuzzScratch() + QStringLiteral("/tree");
    QDir(root).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(root));
    FUZZ_CHECK(QDir::setCurrent(root));

    CFuzzInput in(data, size);
    Lay(in, root);
    QStringList args;
    const int count = in.Range(1, 8);
    for (int i = 0; i < count; ++i) {
        if (in.Range(0, 1))
            args << QLatin1String(kWords[in.Range(0, kWordCount - 1)]);
        else
            args << Spelling(in, root, kNames[in.Range(0, kNameCount - 1)]);
    }
    const int blocks = in.Range(0, 3);  // 2: one block among the inputs; 3: --export-blocks
    if (blocks >= 2) {
        const QByteArray markdown = "# r\n\n```\n+--+\n|" + in.Rest().left(in.Range(0, 8)).replace('`', '|')
                                    + "|\n```\n\n~~~text\n-x-\n~~~\n";
        QFile f(root + QStringLiteral("/r.md"));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(markdown) == markdown.size());
    }
    if (blocks == 2)
        args << Spelling(in, root, "r.md") + QStringLiteral(":%1").arg(in.Range(1, 12));
    else if (blocks == 3)
        args = QStringList{"--export-blocks", Spelling(in, root, "r.md"), Spelling(in, root, kNames[in.Range(0, kNameCount - 1)]),
                           "--format", "txt", "--jobs", "2"};
    CCommandLineInfo info;
    ParseCommandLine(args, info);
    if (info.m_exportMode == CCommandLineInfo::NoExport)
        return 0;
    // PNG is left out: its painting is not what is fuzzed here, and slow.
    if (info.m_exportFormat == QLatin1String("png") || (info.m_exportFormat.isEmpty() && info.m_exportTarget.endsWith(QLatin1String(".png"))))
        return 0;

    const QMap<QString, QByteArray> before = Snapshot(root);
    QMap<QString, QByteArray> inputs;
    for (const QString &input : info.m_exportInputs) {
        if (QFileInfo(input).isFile())
            inputs[input] = FuzzReadFile(input);
        else if (const qsizetype colon = input.lastIndexOf(QLatin1Char(':')); colon > 0 && QFileInfo(input.left(colon)).isFile())
            inputs[input.left(colon)] = FuzzReadFile(input.left(colon));
    }
    if (QFileInfo(info.m_exportBlocksOf).isFile())
        inputs[info.m_exportBlocksOf] = FuzzReadFile(info.m_exportBlocksOf);

    QStringList errors;
    QByteArray standardOutput;
    const int status = ExportDrawings(info, look, errors, &standardOutput);

    FUZZ_CHECK(status == 0 || status == 1 || status == 2);
    FUZZ_CHECK((status == 0) == errors.isEmpty());
    for (const QString &line : errors)
        FUZZ_CHECK(!line.isEmpty() && !line.contains(QLatin1Char('\n')));
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        FUZZ_CHECK(FuzzReadFile(it.key()) == it.value());
    const bool refused = std::any_of(errors.cbegin(), errors.cend(), [](const QString &line) {
        return line.contains(QLatin1String("is the drawing"));
    });
    if (refused || status == 2)
        FUZZ_CHECK(Snapshot(root) == before);
    return 0;
}
