// The command-line parser. The input is the argument list, arguments
// separated by zero bytes, each read as UTF-8; its first byte chooses which
// names exist as files. Whatever the arguments, the result must hang
// together: the file and the printer fields come from the arguments, the
// action matches them, and parsing is the same the second time.
#include "fuzz/fuzzsupport.h"

#include "shell/app/commandline.h"

namespace {

bool SameInfo(const CCommandLineInfo &a, const CCommandLineInfo &b)
{
    return a.m_nShellCommand == b.m_nShellCommand && a.m_strFileName == b.m_strFileName
        && a.m_strPrinterName == b.m_strPrinterName && a.m_strDriverName == b.m_strDriverName
        && a.m_strPortName == b.m_strPortName && a.m_bRunEmbedded == b.m_bRunEmbedded
        && a.m_bShowHelp == b.m_bShowHelp
        && a.m_bShowVersion == b.m_bShowVersion && a.m_exportMode == b.m_exportMode
        && a.m_exportTarget == b.m_exportTarget && a.m_exportInputs == b.m_exportInputs
        && a.m_exportFormat == b.m_exportFormat && a.m_exportScale == b.m_exportScale
        && a.m_exportJobs == b.m_exportJobs && a.m_exportAllowCut == b.m_exportAllowCut
        && a.m_exportUsage == b.m_exportUsage && a.m_exportBlocksOf == b.m_exportBlocksOf && a.m_bNewBlock == b.m_bNewBlock;
}

// Some argument is the value itself, or the value in double quotes.
bool FromArgument(const QString &value, const QStringList &args)
{
    for (const QString &a : args) {
        if (value == a)
            return true;
        if (a.size() >= 2 && a.startsWith(QLatin1Char('"')) && a.endsWith(QLatin1Char('"'))
            && value == a.mid(1, a.size() - 2))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CFuzzInput in(data, size);
    const uint8_t existing = in.Byte();
    QStringList args;
    for (const QByteArray &a : in.Rest().split('\0'))
        args << QString::fromUtf8(a);
    // A name exists when its length picks a set bit: a stable, input-chosen
    // answer, without touching the disk.
    const FileExists exists = [existing](const QString &p) { return (existing >> (p.size() % 8)) & 1; };

    CCommandLineInfo info;
    ParseCommandLine(args, info, exists);
    CCommandLineInfo again;
    ParseCommandLine(args, again, exists);
    FUZZ_CHECK(SameInfo(info, again));

    FUZZ_CHECK(info.m_nShellCommand >= CCommandLineInfo::FileNew
               && info.m_nShellCommand <= CCommandLineInfo::AppUnregister);
    FUZZ_CHECK(info.m_strFileName.isEmpty() || FromArgument(info.m_strFileName, args));
    FUZZ_CHECK(info.m_strPrinterName.isEmpty() || FromArgument(info.m_strPrinterName, args));
    FUZZ_CHECK(info.m_strDriverName.isEmpty() || FromArgument(info.m_strDriverName, args));
    FUZZ_CHECK(info.m_strPortName.isEmpty() || FromArgument(info.m_strPortName, args));
    // The printer, driver and port follow the file, in that order, and only
    // once the switch for a named printer was given (a later switch may still
    // change the action).
    if (!info.m_strPrinterName.isEmpty())
        FUZZ_CHECK(!info.m_strFileName.isEmpty()
                   && (FromArgument(QStringLiteral("-pt"), args) || FromArgument(QStringLiteral("/pt"), args)));
    if (!info.m_strDriverName.isEmpty())
        FUZZ_CHECK(!info.m_strPrinterName.isEmpty());
    if (!info.m_strPortName.isEmpty())
        FUZZ_CHECK(!info.m_strDriverName.isEmpty());
    // A file without another action opens it; no file, no open.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew)
        FUZZ_CHECK(info.m_strFileName.isEmpty());
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
        FUZZ_CHECK(!info.m_strFileName.isEmpty());

    // An export is asked for by name and takes everything from the arguments;
    // one its usage line does not refuse has a target and a drawing to read.
    const bool exportAsked = args.contains(QStringLiteral("--export")) || args.contains(QStringLiteral("--export-dir"))
                             || args.contains(QStringLiteral("--export-blocks"));
    FUZZ_CHECK(exportAsked == (info.m_exportMode != CCommandLineInfo::NoExport));
    if (exportAsked) {
        FUZZ_CHECK(info.m_exportTarget.isEmpty() || args.contains(info.m_exportTarget));
        for (const QString &input : info.m_exportInputs)
            FUZZ_CHECK(args.contains(input));
        FUZZ_CHECK(info.m_exportBlocksOf.isEmpty() || args.contains(info.m_exportBlocksOf));
        if (info.m_exportUsage.isEmpty())
            FUZZ_CHECK((!info.m_exportInputs.isEmpty() || !info.m_exportBlocksOf.isEmpty())
                       && args.contains(info.m_exportTarget));
    }

    // Without a single switch-like argument, the first one is the file.
    bool plain = !args.isEmpty();
    for (const QString &a : args)
        plain = plain && !a.startsWith(QLatin1Char('-')) && !a.startsWith(QLatin1Char('/'))
             && !a.startsWith(QLatin1Char('"'));
    if (plain && !args.first().isEmpty()) {
        FUZZ_CHECK(info.m_nShellCommand == CCommandLineInfo::FileOpen);
        FUZZ_CHECK(info.m_strFileName == args.first());
    }
    return 0;
}
