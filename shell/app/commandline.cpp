#include "shell/app/commandline.h"

#include "orvendalversion.h"

#include <QFileInfo>
#include <cstdio>

namespace {

void parseSwitch(const QString &name, CCommandLineInfo &info)
{
    if (name == QLatin1String("pt"))
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    else if (name == QLatin1String("p"))
        info.m_nShellCommand = CCommandLineInfo::FilePrint;
    else if (name == QLatin1String("dde"))
        info.m_nShellCommand = CCommandLineInfo::FileDDE;
    else if (name.compare(QLatin1String("Unregister"), Qt::CaseInsensitive) == 0 ||
             name.compare(QLatin1String("Unregserver"), Qt::CaseInsensitive) == 0)
        info.m_nShellCommand = CCommandLineInfo::AppUnregister;
    else if (name.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0)
        info.m_bRunEmbedded = true;
}

void parseParameter(const QString &param, CCommandLineInfo &info)
{
    if (info.m_strFileName.isEmpty())
        info.m_strFileName = param;
    else if (info.m_nShellCommand != CCommandLineInfo::FilePrintTo)
        return; // further parameters are ignored
    else if (info.m_strPrinterName.isEmpty())
        info.m_strPrinterName = param;
    else if (info.m_strDriverName.isEmpty())
        info.m_strDriverName = param;
    else if (info.m_strPortName.isEmpty())
        info.m_strPortName = param;
}

// A name handed over in double quotes loses them, unless a file is really
// named with the quotes.
QString unquote(const QString &arg, const FileExists &exists)
{
    if (arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"')) && !exists(arg))
        return arg.mid(1, arg.size() - 2);
    return arg;
}

bool isSwitch(const QString &arg, const FileExists &exists)
{
    if (arg.startsWith(QLatin1Char('-')))
        return true;
    if (!arg.startsWith(QLatin1Char('/')))
        return false;
    return !arg.mid(1).contains(QLatin1Char('/')) && !exists(arg);
}

} // namespace

void ParseCommandLine(const QStringList &args, CCommandLineInfo &info, const FileExists &exists)
{
    const FileExists fileExists = exists ? exists : [](const QString &p) { return QFileInfo::exists(p); };
    for (const QString &raw : args) {
        if (raw == QLatin1String("--help") || raw == QLatin1String("-h")) {
            info.m_bShowHelp = true;
            continue;
        }
        if (raw == QLatin1String("--version")) {
            info.m_bShowVersion = true;
            continue;
        }
        const QString arg = unquote(raw, fileExists);
        if (isSwitch(arg, fileExists))
            parseSwitch(arg.mid(1), info);
        else
            parseParameter(arg, info);
    }
    if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: orvendal [FILE]\n"
        "       orvendal -p FILE\n"
        "       orvendal -pt FILE PRINTER DRIVER PORT\n"
        "       orvendal -Unregister\n"
        "\n"
        "A diagram editor for drawings made of text characters.\n"
        "\n"
        "  FILE                       open this drawing instead of a new one\n"
        "  -p FILE                    print the drawing on the default printer and end\n"
        "  -pt FILE PRINTER DRIVER PORT\n"
        "                             print the drawing on the named printer and end\n"
        "  -Unregister                remove the program's settings and end\n"
        "  -h, --help                 show this text and end\n"
        "  --version                  show the version and end\n"
        "\n"
        "Switches may also be written with \"/\" (/p, /pt, /Unregister).\n");
}

QString VersionText()
{
    return QStringLiteral("orvendal " ORVENDAL_VERSION_TEXT "\n");
}

bool PrintInfoIfAsked(const CCommandLineInfo &info)
{
    if (!info.m_bShowHelp && !info.m_bShowVersion)
        return false;
    const QString text = info.m_bShowHelp ? UsageText() : VersionText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return true;
}
