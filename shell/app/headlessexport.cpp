#include "shell/app/headlessexport.h"

#include "document/drawingexport.h"
#include "document/exportsource.h"
#include "shell/app/commandline.h"
#include "view/export/drawingexporter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

#include <cstdio>

using namespace drawingexport;

namespace {

constexpr int kWritten = 0;
constexpr int kFileFailed = 1;
constexpr int kUsage = 2;

void Say(const QString &line)
{
    std::fputs(("orvendal: " + line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// What the arguments ask for, once checked.
struct CExportJob
{
    std::optional<Format> format;  // none: from each output's extension
    int scale = 1;
};

// The job, or the usage line that says why there is none.
std::optional<CExportJob> CheckArguments(const CCommandLineInfo &info, QString &usage)
{
    usage = info.m_exportUsage;
    if (!usage.isEmpty())
        return std::nullopt;
    CExportJob job;
    if (!info.m_exportFormat.isEmpty()) {
        job.format = FormatFromName(info.m_exportFormat);
        if (!job.format) {
            usage = QStringLiteral("unknown format \"%1\" (png, svg, svg-lines, html or txt)").arg(info.m_exportFormat);
            return std::nullopt;
        }
    } else if (info.m_exportMode == CCommandLineInfo::ExportDir) {
        job.format = Format::Svg;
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
    return job;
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

int ExportOne(const QString &input, const QString &output, Format format, const CExportLook &look)
{
    if (QFileInfo(input).absoluteFilePath() == QFileInfo(output).absoluteFilePath()) {
        Say(QStringLiteral("%1: would replace the drawing itself").arg(output));
        return kFileFailed;
    }
    CGridRows rows;
    int width = 0;
    int height = 0;
    QString why;
    if (exportsource::ReadGrownToFit(input, rows, width, height, &why) != textfile::ReadResult::Ok) {
        Say(why.isEmpty() ? QStringLiteral("Read error: %1").arg(input) : why);
        return kFileFailed;
    }
    const QRect used = UsedExtent(rows, width, height);
    const QList<QByteArray> block = BlockRows(rows, used.isNull() ? QRect(0, 0, 1, 1) : used);
    CExportLook titled = look;
    titled.title = QFileInfo(input).fileName();
    const QByteArray bytes = ExportBytes(block, format, titled);
    if (bytes.isEmpty() && format == Format::Png) {
        Say(QStringLiteral("Write error: %1").arg(output));
        return kFileFailed;
    }
    const textfile::SaveResult saved = WriteExport(output, bytes);
    if (saved != textfile::SaveResult::Ok) {
        Say(QStringLiteral("%1: %2").arg(SaveFailure(saved), output));
        return kFileFailed;
    }
    return kWritten;
}

} // namespace

int RunHeadlessExport(const CCommandLineInfo &given, int &argc, char **argv)
{
    // --export-blocks: the file's diagram blocks are the drawings.
    CCommandLineInfo info = given;
    if (!info.m_exportBlocksOf.isEmpty() && info.m_exportUsage.isEmpty()
        && !exportsource::DiagramBlocks(info.m_exportBlocksOf, info.m_exportInputs)) {
        Say(QStringLiteral("Read error: %1").arg(info.m_exportBlocksOf));
        return kFileFailed;
    }
    QString usage;
    const std::optional<CExportJob> job = CheckArguments(info, usage);
    if (!job) {
        Say(usage + QStringLiteral("; see orvendal --help"));
        return kUsage;
    }
    // 1. No display is needed, whatever the environment names; 2. the
    //    platform's diagnostics (fonts, runtime folders) are no errors of ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Quiet);
    QGuiApplication app(argc, argv);

    CExportLook look = ScreenLook();
    look.scale = job->scale;
    int status = kWritten;
    QSet<QString> written;
    for (const QString &input : info.m_exportInputs) {
        Format format = job->format.value_or(Format::Png);
        QString output = info.m_exportTarget;
        if (info.m_exportMode == CCommandLineInfo::ExportDir)
            output = QDir(info.m_exportTarget).filePath(exportsource::OutputBaseName(input) + Extension(format));
        else if (!job->format)
            format = *FormatFromPath(output);
        // Two drawings of one name in different folders would meet in DIR;
        // the second must not replace the first without a word.
        const QString absolute = QFileInfo(output).absoluteFilePath();
        if (written.contains(absolute)) {
            Say(QStringLiteral("%1: written already from another drawing of that name").arg(output));
            status = kFileFailed;
            continue;
        }
        if (ExportOne(input, output, format, look) == kWritten)
            written.insert(absolute);
        else
            status = kFileFailed;
    }
    return status;
}
