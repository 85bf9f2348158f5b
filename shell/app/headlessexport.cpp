#include "shell/app/headlessexport.h"

#include "document/blocksource.h"
#include "document/drawingexport.h"
#include "document/exportsource.h"
#include "shell/app/commandline.h"
#include "view/export/drawingexporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QBuffer>
#include <QHash>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace drawingexport;

namespace {

constexpr int kWritten = 0;
constexpr int kFileFailed = 1;
constexpr int kUsage = 2;
constexpr int kMaxSize = 256;
constexpr int kMaxJobs = 1024;

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// What the arguments ask for, once checked.
struct CExportJob
{
    std::optional<Format> format;  // none: from each output's extension
    int scale = 1;
    int jobs = 1;
    bool toStandardOutput = false;
};

// The job, or the usage line that says why there is none.
std::optional<CExportJob> CheckArguments(const CCommandLineInfo &info, QString &usage)
{
    usage = info.m_exportUsage;
    if (!usage.isEmpty())
        return std::nullopt;
    CExportJob job;
    job.toStandardOutput = info.m_exportMode == CCommandLineInfo::ExportFile && info.m_exportTarget == QLatin1String("-");
    if (!info.m_exportFormat.isEmpty()) {
        job.format = FormatFromName(info.m_exportFormat);
        if (!job.format) {
            usage = QStringLiteral("unknown format \"%1\" (png, svg, svg-lines, html or txt)").arg(info.m_exportFormat);
            return std::nullopt;
        }
    } else if (info.m_exportMode == CCommandLineInfo::ExportDir) {
        job.format = Format::Svg;
    } else if (job.toStandardOutput) {
        usage = QStringLiteral("standard output has no extension to tell the format: give --format");
        return std::nullopt;
    } else if (!FormatFromPath(info.m_exportTarget)) {
        usage = QStringLiteral("cannot tell the format from \"%1\": give --format").arg(info.m_exportTarget);
        return std::nullopt;
    }
    if (!info.m_exportScale.isEmpty()) {
        bool number = false;
        job.scale = info.m_exportScale.toInt(&number);
        if (!number || job.scale < 1 || job.scale > 3) {
            usage = QStringLiteral("unknown scale \"%1\" (1, 2 or 3)").arg(info.m_exportScale);
            return std::nullopt;
        }
    }
    job.jobs = std::max(1, QThread::idealThreadCount());
    if (!info.m_exportJobs.isEmpty()) {
        bool number = false;
        job.jobs = info.m_exportJobs.toInt(&number);
        if (!number || job.jobs < 1 || job.jobs > kMaxJobs) {
            usage = QStringLiteral("unknown number of jobs \"%1\" (1 to %2)").arg(info.m_exportJobs).arg(kMaxJobs);
            return std::nullopt;
        }
    }
    return job;
}

// The system's words for an error number.
QString Cause(int error)
{
    return error ? qt_error_string(error) : QStringLiteral("cause unknown");
}

// A file as the system knows it, whatever the name that led to it.
struct CFileId
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const CFileId &other) const { return device == other.device && inode == other.inode; }
};

std::optional<CFileId> IdOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return CFileId{st.st_dev, st.st_ino};
}

// What tells two outputs apart: the file, when it is there; else its name in
// its folder, the folder taken as the file it is, so two names of one
// folder (one through a symlink) meet.
QString OutputKey(const QString &output, const std::optional<CFileId> &id)
{
    if (id)
        return QStringLiteral("file %1 %2").arg(id->device).arg(id->inode);
    const QFileInfo info(output);
    if (const std::optional<CFileId> folder = IdOf(info.absolutePath()))
        return QStringLiteral("in %1 %2 ").arg(folder->device).arg(folder->inode) + info.fileName();
    return QStringLiteral("name ") + QDir::cleanPath(info.absoluteFilePath());
}

// One drawing of the export, from its reading to its written file.
struct CDrawingJob
{
    QString input;
    QString output;                 // empty for standard output
    Format format = Format::Svg;
    std::optional<CFileId> inputId;
    QList<QByteArray> block;        // the cells to export, once read
    bool write = false;             // read well, and nothing stands against writing it
    QString line;                   // the error line, if any
};

// A file opened for reading as the system knows it: opened once and looked
// at through what was opened, so the file read is the file whose identity
// is kept. On failure, the error line names `name` and the cause.
struct COpenedInput
{
    QFile file;
    std::optional<CFileId> id;
    QString line;
};

bool OpenInput(const QString &path, const QString &name, COpenedInput &in)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        in.id = IdOf(path);
        in.line = QStringLiteral("Read error: %1: %2").arg(name, Cause(error));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        in.line = QStringLiteral("Read error: %1: %2").arg(name, Cause(error));
        return false;
    }
    in.id = CFileId{st.st_dev, st.st_ino};
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        in.line = QStringLiteral("Read error: %1: %2")
                      .arg(name, S_ISDIR(st.st_mode) ? Cause(EISDIR) : QStringLiteral("Not a regular file"));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!in.file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        in.line = QStringLiteral("Read error: %1: %2").arg(name, in.file.errorString());
        return false;
    }
    return true;
}

// The whole of an opened file; false, with the error line, when it cannot
// be read to its end.
bool ReadWhole(COpenedInput &in, const QString &name, QByteArray &bytes)
{
    errno = 0;
    bytes = in.file.readAll();
    if (in.file.error() == QFileDevice::NoError)
        return true;
    in.line = QStringLiteral("Read error: %1: %2").arg(name, Cause(errno));
    return false;
}

// Reads the drawing into the job, or says why it cannot be. For FILE:LINE,
// FILE is what is opened (and whose identity is kept), and the drawing is
// the block around LINE of the bytes read from it.
void ReadDrawing(CDrawingJob &job, bool allowCut)
{
    QString path = job.input;
    int line = 0;
    const bool isBlock = CBlockSource::ParseLocation(job.input, path, line);
    COpenedInput in;
    const bool opened = OpenInput(path, job.input, in);
    job.inputId = in.id;
    if (!opened) {
        job.line = in.line;
        return;
    }
    QBuffer blockText;
    QIODevice *text = &in.file;
    if (isBlock) {
        QByteArray bytes;
        if (!ReadWhole(in, job.input, bytes)) {
            job.line = in.line;
            return;
        }
        CBlockSource source;
        const CBlockSource::ReadResult found = source.ReadBytes(path, bytes, line);
        if (found != CBlockSource::ReadResult::Ok) {
            job.line = CBlockSource::ErrorText(found, path, line);
            return;
        }
        blockText.setData(source.DrawingText());
        blockText.open(QIODevice::ReadOnly);
        text = &blockText;
    }
    CGridRows rows;
    int width = 0;
    int height = 0;
    textfile::CGridExtent extent;
    errno = 0;
    if (exportsource::ReadGrownToFitFrom(*text, rows, width, height, &extent) != textfile::ReadResult::Ok) {
        job.line = QStringLiteral("Read error: %1: %2").arg(job.input, Cause(errno));
        return;
    }
    if (!allowCut && (extent.columns > kMaxSize || extent.rows > kMaxSize)) {
        qint64 columns = extent.columns;
        qint64 lines = extent.rows;
        if (text->seek(0))
            exportsource::MeasureText(*text, columns, lines);
        job.line = QStringLiteral("%1: %2 x %3 characters is larger than the largest drawing (%4 x %4); "
                                  "give --allow-cut to export it cut")
                       .arg(job.input)
                       .arg(columns)
                       .arg(lines)
                       .arg(kMaxSize);
        return;
    }
    const QRect used = UsedExtent(rows, width, height);
    job.block = BlockRows(rows, used.isNull() ? QRect(0, 0, 1, 1) : used);
    job.write = true;
}

// --export-blocks: the diagram blocks of the file become the drawings, as
// FILE:LINE each. False, with the error line, when the file cannot be read.
bool ExpandBlocks(CCommandLineInfo &info, QString &errorLine)
{
    const QString &file = info.m_exportBlocksOf;
    COpenedInput in;
    QByteArray bytes;
    if (!OpenInput(file, file, in) || !ReadWhole(in, file, bytes)) {
        errorLine = in.line;
        return false;
    }
    if (!exportsource::DiagramBlocks(file, bytes, info.m_exportInputs)) {
        errorLine = QStringLiteral("Read error: %1: not a text file (it holds a zero byte)").arg(file);
        return false;
    }
    return true;
}

// Makes the folder and every missing folder above it; 0 or the error number.
int MakeFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != QFileInfo(path).absoluteFilePath())
        if (const int error = MakeFolder(parent))
            return error;
    if (::mkdir(name.constData(), 0777) == 0)
        return 0;
    const int error = errno;
    return error == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : error;
}

// Why a file could not be written at path: what stands in the way, looked
// at after the failure, else the error the failed write left.
QString WriteCause(const QString &path, int leftError)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat st;
    if (::stat(folder.constData(), &st) != 0)
        return Cause(errno);
    if (!S_ISDIR(st.st_mode))
        return Cause(ENOTDIR);
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return Cause(errno);
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return Cause(EISDIR);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("Not a regular file");
    }
    const long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (QFile::encodeName(info.fileName()).size() > (nameMax > 0 ? nameMax : NAME_MAX))
        return Cause(ENAMETOOLONG);
    return Cause(leftError);
}

QString SaveFailure(textfile::SaveResult result)
{
    switch (result) {
    case textfile::SaveResult::OpenFailed: return QStringLiteral("File error");
    case textfile::SaveResult::WriteFailed: return QStringLiteral("Write error");
    case textfile::SaveResult::CommitFailed: return QStringLiteral("Can't close file");
    case textfile::SaveResult::Ok: break;
    }
    return QString();
}

// Renders and writes one drawing; runs on any of the export's threads.
void WriteDrawing(CDrawingJob &job, const CExportLook &look)
{
    CExportLook titled = look;
    titled.title = QFileInfo(job.input).fileName();
    const QByteArray bytes = ExportBytes(job.block, job.format, titled);
    if (bytes.isEmpty() && job.format == Format::Png) {
        job.line = QStringLiteral("Write error: %1: the image could not be encoded").arg(job.output);
        return;
    }
    errno = 0;
    const textfile::SaveResult saved = WriteExport(job.output, bytes);
    const int left = errno;
    if (saved != textfile::SaveResult::Ok)
        job.line = QStringLiteral("%1: %2: %3").arg(SaveFailure(saved), job.output, WriteCause(job.output, left));
}

// The drawings to write, on `threads` threads at most; each thread has a
// font of its own, as a QFont is not to be shared between threads.
void WriteAll(std::vector<CDrawingJob> &jobs, const CExportLook &look, int threads)
{
    std::vector<CDrawingJob *> todo;
    for (CDrawingJob &job : jobs)
        if (job.write)
            todo.push_back(&job);
    threads = std::min<int>(threads, int(todo.size()));
    if (threads <= 1) {
        for (CDrawingJob *job : todo)
            WriteDrawing(*job, look);
        return;
    }
    const QString fontName = look.font.toString();
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            CExportLook own = look;
            own.font = QFont();
            own.font.fromString(fontName);
            for (size_t i = next++; i < todo.size(); i = next++)
                WriteDrawing(*todo[i], own);
        });
    for (std::thread &thread : pool)
        thread.join();
}

bool WriteStandardOutput(const QByteArray &bytes, QString &cause)
{
    // A reader that goes away is an error to say, not a signal that ends us.
    std::signal(SIGPIPE, SIG_IGN);
    errno = 0;
    const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
                    && std::fflush(stdout) == 0;
    if (!ok)
        cause = Cause(errno);
    return ok;
}

} // namespace

int ExportDrawings(const CCommandLineInfo &given, const CExportLook &baseLook, QStringList &errors,
                   QByteArray *standardOutput)
{
    QString usage;
    const std::optional<CExportJob> job = CheckArguments(given, usage);
    if (!job) {
        errors << usage + QStringLiteral("; see orvendal --help");
        return kUsage;
    }
    CCommandLineInfo info = given;
    if (!info.m_exportBlocksOf.isEmpty()) {
        QString line;
        if (!ExpandBlocks(info, line)) {
            errors << line;
            return kFileFailed;
        }
    }
    CExportLook look = baseLook;
    look.scale = job->scale;
    const bool toDir = info.m_exportMode == CCommandLineInfo::ExportDir;

    // 1. Every drawing read, every input looked at, before anything is written.
    std::vector<CDrawingJob> jobs(size_t(info.m_exportInputs.size()));
    for (size_t i = 0; i < jobs.size(); ++i) {
        CDrawingJob &d = jobs[i];
        d.input = info.m_exportInputs[qsizetype(i)];
        d.format = job->format.value_or(Format::Png);
        if (toDir)
            d.output = QDir(info.m_exportTarget).filePath(exportsource::OutputBaseName(d.input) + Extension(d.format));
        else if (!job->toStandardOutput)
            d.output = info.m_exportTarget;
        if (!toDir && !job->format && !job->toStandardOutput)
            d.format = *FormatFromPath(d.output);
        ReadDrawing(d, info.m_exportAllowCut);
    }

    // 2. No output may be one of the inputs, by any name; and two drawings
    //    that meet in one output (two of one name in different folders) must
    //    not replace each other without a word: the first is written.
    bool overInput = false;
    QHash<QString, size_t> outputs;  // by OutputKey
    std::vector<size_t> meetings;    // the drawings refused for a name taken already
    for (size_t i = 0; i < jobs.size(); ++i) {
        CDrawingJob &d = jobs[i];
        if (d.output.isEmpty() || !d.write)
            continue;
        const std::optional<CFileId> outId = IdOf(d.output);
        if (outId) {
            for (const CDrawingJob &in : jobs) {
                if (in.inputId && *in.inputId == *outId) {
                    d.line = QStringLiteral("%1: its output %2 is the drawing %3; nothing written")
                                 .arg(d.input, d.output, in.input);
                    d.write = false;
                    overInput = true;
                    break;
                }
            }
        }
        if (!d.write)
            continue;
        const QString key = OutputKey(d.output, outId);
        const auto first = outputs.constFind(key);
        if (first != outputs.constEnd()) {
            d.line = QStringLiteral("%1: written already from %2, another drawing of that name")
                         .arg(d.output, jobs[*first].input);
            d.write = false;
            meetings.push_back(i);
        } else {
            outputs.insert(key, i);
        }
    }
    // Standard output may be one of the drawings too, opened for appending.
    if (job->toStandardOutput && !standardOutput && jobs.front().write) {
        struct stat st;
        if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
            const CFileId out{st.st_dev, st.st_ino};
            for (const CDrawingJob &in : jobs) {
                if (in.inputId && *in.inputId == out) {
                    jobs.front().line = QStringLiteral("%1: standard output is the drawing %2; nothing written")
                                            .arg(jobs.front().input, in.input);
                    jobs.front().write = false;
                    overInput = true;
                }
            }
        }
    }
    if (overInput) {
        // Nothing is written, so no name is taken either.
        for (CDrawingJob &d : jobs)
            d.write = false;
        for (size_t i : meetings)
            jobs[i].line.clear();
    } else if (toDir) {
        // 3. The folder, with its parents, when something is to go in it.
        const bool any = std::any_of(jobs.begin(), jobs.end(), [](const CDrawingJob &d) { return d.write; });
        if (any) {
            if (const int error = MakeFolder(info.m_exportTarget)) {
                errors << QStringLiteral("File error: %1: %2").arg(info.m_exportTarget, Cause(error));
                for (CDrawingJob &d : jobs)
                    if (!d.line.isEmpty())
                        errors << d.line;
                return kFileFailed;
            }
        }
    }

    // 4. The drawings, on as many threads as asked for.
    if (job->toStandardOutput) {
        CDrawingJob &d = jobs.front();
        if (d.write) {
            CExportLook titled = look;
            titled.title = QFileInfo(d.input).fileName();
            const QByteArray bytes = ExportBytes(d.block, d.format, titled);
            QString cause;
            if (bytes.isEmpty() && d.format == Format::Png)
                d.line = QStringLiteral("Write error: standard output: the image could not be encoded");
            else if (standardOutput)
                standardOutput->append(bytes);
            else if (!WriteStandardOutput(bytes, cause))
                d.line = QStringLiteral("Write error: standard output: %1").arg(cause);
        }
    } else {
        WriteAll(jobs, look, job->jobs);
    }

    int status = kWritten;
    for (const CDrawingJob &d : jobs) {
        if (!d.line.isEmpty()) {
            errors << d.line;
            status = kFileFailed;
        }
    }
    return status;
}

int RunHeadlessExport(const CCommandLineInfo &info, int &argc, char **argv)
{
    auto say = [](const QStringList &lines) {
        for (const QString &line : lines)
            std::fputs(("orvendal: " + line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    };
    // The arguments are checked before the platform is brought up.
    QString usage;
    if (!CheckArguments(info, usage)) {
        say({usage + QStringLiteral("; see orvendal --help")});
        return kUsage;
    }
    // 1. No display is needed, whatever the environment names; 2. the
    //    platform's diagnostics (fonts, runtime folders) are no errors of ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Quiet);
    QGuiApplication app(argc, argv);
    QStringList errors;
    const int status = ExportDrawings(info, ScreenLook(), errors);
    say(errors);
    return status;
}
