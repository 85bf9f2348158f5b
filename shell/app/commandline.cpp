/*
 * Turns the program's arguments into a CCommandLineInfo and prints the texts they may ask for.
 * ParseCommandLine picks one of two readings: if an export option stands anywhere, parseExport
 * takes the whole list, otherwise each argument is sorted into a switch or a parameter. Nothing is
 * carried out here, and a wrong export only leaves its message in m_exportUsage. The readings
 * build on what info already holds, so it should come in with its default values.
 */
#include "shell/app/commandline.h"

#include "orvendalversion.h"

#include <QFileInfo>
#include <cstdio>

namespace {

// The name comes without its leading character, so "--dde" arrives as "-dde" and matches nothing.
// Of several commands the last one wins; an unknown name changes nothing.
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

// A parameter goes into the first field still empty, so position decides its meaning. After "-pt",
// the arguments a b c d become file, printer, driver and port, and a fifth is dropped. The command
// is read as it stands at that moment: in "a b -pt" the b is already dropped when "-pt" arrives.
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
    // The length test keeps a lone quote character, which both starts and ends with a quote, from
    // being cut. The file lookup comes last, so it is made only for quoted names.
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

// The export's arguments: options with their values, in any order, and the
// input files. Only the first problem found is kept.
void parseExport(const QStringList &args, CCommandLineInfo &info)
{
    // An empty m_exportUsage means that no problem was found. Reading goes on after most problems,
    // so the order of the checks decides which message is kept.
    auto problem = [&info](const QString &text) {
        if (info.m_exportUsage.isEmpty())
            info.m_exportUsage = text;
    };
    bool targetGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool takesValue = arg == QLatin1String("--export") || arg == QLatin1String("--export-dir")
                                || arg == QLatin1String("--format") || arg == QLatin1String("--scale")
                                || arg == QLatin1String("--jobs");
        // This test lets the branches below read args[++i] without a check of their own, so a new
        // option with a value must be added to takesValue too. The value is taken whatever it
        // looks like: "--format --jobs" makes "--jobs" the format.
        if (takesValue && i + 1 >= args.size()) {
            problem(QStringLiteral("%1 needs a value").arg(arg));
            break;
        }
        if (arg == QLatin1String("--export-blocks")) {
            if (i + 2 >= args.size()) {
                problem(QStringLiteral("--export-blocks needs a file and a folder"));
                break;
            }
            if (info.m_exportMode != CCommandLineInfo::NoExport)
                problem(QStringLiteral("--export-blocks is given with another export or twice"));
            // Blocks are written into a folder, so the mode is the same as for --export-dir; a
            // non-empty m_exportBlocksOf tells the two apart.
            info.m_exportMode = CCommandLineInfo::ExportDir;
            info.m_exportBlocksOf = args[++i];
            info.m_exportTarget = args[++i];
            targetGiven = true;
            continue;
        }
        if (arg == QLatin1String("--help")) {
            info.m_bShowHelp = true;
        } else if (arg == QLatin1String("--version")) {
            info.m_bShowVersion = true;
        } else if (arg == QLatin1String("--export") || arg == QLatin1String("--export-dir")) {
            const auto mode = arg == QLatin1String("--export") ? CCommandLineInfo::ExportFile
                                                                : CCommandLineInfo::ExportDir;
            // A second target option is recorded as a problem but still overwrites the mode and
            // target, so those fields mean little once m_exportUsage is set.
            if (info.m_exportMode != CCommandLineInfo::NoExport)
                problem(QStringLiteral("--export and --export-dir are given together or twice"));
            info.m_exportMode = mode;
            info.m_exportTarget = args[++i];
            targetGiven = true;
        } else if (arg == QLatin1String("--format")) {
            // Format, scale and jobs are stored as typed; a wrong value is not noticed in this
            // parser.
            info.m_exportFormat = args[++i];
        } else if (arg == QLatin1String("--scale")) {
            info.m_exportScale = args[++i];
        } else if (arg == QLatin1String("--jobs")) {
            info.m_exportJobs = args[++i];
        } else if (arg == QLatin1String("--allow-cut")) {
            info.m_exportAllowCut = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            problem(QStringLiteral("unknown option %1").arg(arg));
        } else {
            info.m_exportInputs << arg;
        }
    }
    // Asked for, if only with its value missing: still an export, one that
    // ends at its usage line.
    if (info.m_exportMode == CCommandLineInfo::NoExport)
        info.m_exportMode = args.contains(QLatin1String("--export")) ? CCommandLineInfo::ExportFile
                                                                     : CCommandLineInfo::ExportDir;
    // Named only as the value of another option ("--format --export-dir").
    if (!targetGiven)
        problem(QStringLiteral("no output named: give --export OUT, --export-dir DIR or --export-blocks FILE DIR"));
    // These checks also run after the loop broke off, when problem drops their messages:
    // "--export" alone keeps "--export needs a value" although target and input are missing too.
    // With "--export-blocks a.md out b.txt" the inputs hold b.txt, and the first branch reports
    // it.
    if (!info.m_exportBlocksOf.isEmpty() && !info.m_exportInputs.isEmpty())
        problem(QStringLiteral("--export-blocks takes no other drawing"));
    else if (info.m_exportInputs.isEmpty() && info.m_exportBlocksOf.isEmpty())
        problem(QStringLiteral("no drawing to export"));
    else if (info.m_exportMode == CCommandLineInfo::ExportFile && info.m_exportInputs.size() > 1)
        problem(QStringLiteral("--export takes one drawing; use --export-dir for several"));
}

} // namespace

void ParseCommandLine(const QStringList &args, CCommandLineInfo &info, const FileExists &exists)
{
    // Whole arguments are compared, in any place, even where one is the value of another option.
    // Ordinary switches then lose their meaning: "-p a.txt --export b.svg" ends with "unknown
    // option -p".
    if (args.contains(QLatin1String("--export")) || args.contains(QLatin1String("--export-dir"))
        || args.contains(QLatin1String("--export-blocks"))) {
        parseExport(args, info);
        return;
    }
    // Calling an empty std::function throws, so a lookup that was not given is replaced by the
    // real file system before the loop uses it.
    const FileExists fileExists = exists ? exists : [](const QString &p) { return QFileInfo::exists(p); };
    for (const QString &raw : args) {
        // The long names are matched before isSwitch, which would take them for switches called
        // "-help" and the like, and parseSwitch would ignore those.
        if (raw == QLatin1String("--help") || raw == QLatin1String("-h")) {
            info.m_bShowHelp = true;
            continue;
        }
        if (raw == QLatin1String("--version")) {
            info.m_bShowVersion = true;
            continue;
        }
        if (raw == QLatin1String("--new-block")) {
            info.m_bNewBlock = true;
            continue;
        }
        const QString arg = unquote(raw, fileExists);
        if (isSwitch(arg, fileExists))
            parseSwitch(arg.mid(1), info);
        else
            parseParameter(arg, info);
    }
    // This waits until every argument is read, and only the default FileNew is changed, so "-p
    // a.txt" and "a.txt -p" both stay FilePrint while "a.txt" alone becomes FileOpen.
    if (info.m_nShellCommand == CCommandLineInfo::FileNew && !info.m_strFileName.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
}

// The parser does not read this text: an option added to parseExport or ParseCommandLine, or a
// changed size limit or exit status, must be written here by hand.
QString UsageText()
{
    return QStringLiteral(
        "Usage: orvendal [FILE | FILE:LINE]\n"
        "       orvendal --new-block FILE:LINE\n"
        "       orvendal -p FILE\n"
        "       orvendal -pt FILE PRINTER DRIVER PORT\n"
        "       orvendal -Unregister\n"
        "       orvendal --export OUT IN [--format F] [--scale N] [--allow-cut]\n"
        "       orvendal --export - IN --format F [--scale N] [--allow-cut]\n"
        "       orvendal --export-dir DIR [--format F] [--scale N] [--jobs N] [--allow-cut] IN...\n"
        "       orvendal --export-blocks FILE DIR [--format F] [--scale N] [--jobs N] [--allow-cut]\n"
        "\n"
        "A diagram editor for drawings made of text characters.\n"
        "\n"
        "  FILE                       open this drawing instead of a new one\n"
        "  FILE:LINE                  open the code or comment block around LINE of FILE\n"
        "  --new-block FILE:LINE      start a drawing that the first save inserts after\n"
        "                             LINE of FILE as a new block\n"
        "  -p FILE                    print the drawing on the default printer and end\n"
        "  -pt FILE PRINTER DRIVER PORT\n"
        "                             print the drawing on the named printer and end\n"
        "  -Unregister                remove the program's settings and end\n"
        "  --export OUT IN            write the drawing IN to the file OUT without a window\n"
        "                             or a display, in the format of OUT's extension\n"
        "  --export - IN              write it to standard output (--format is needed)\n"
        "  --export-dir DIR IN...     write each drawing into DIR (made when missing),\n"
        "                             named as it is with the format's extension (svg\n"
        "                             unless --format says), several at once\n"
        "  --export-blocks FILE DIR   write each diagram block of the Markdown FILE into\n"
        "                             DIR as FILE-LINE with the format's extension\n"
        "  IN as FILE:LINE            the code or comment block around that line of FILE\n"
        "  --format F                 png, svg, svg-lines (line art), html or txt (LF ends)\n"
        "  --scale N                  pixels per screen pixel in a PNG: 1, 2 or 3\n"
        "  --jobs N                   drawings exported at once (the machine's cores unless\n"
        "                             given; 1 exports one after another)\n"
        "  --allow-cut                export a drawing larger than 256 x 256 cut to that\n"
        "                             size (without it, such a drawing is an error)\n"
        "  -h, --help                 show this text and end\n"
        "  --version                  show the version and end\n"
        "\n"
        "Switches may also be written with \"/\" (/p, /pt, /Unregister).\n"
        "\n"
        "An export writes the smallest rectangle of the drawing that holds every\n"
        "character, with a margin of one blank cell in PNG and SVG. It ends with status\n"
        "0 when every file was written, 1 when a drawing could not be read or a file\n"
        "not written, and 2 when the arguments are wrong; each error is one line on\n"
        "standard error, with its cause, and a failed export leaves no output file.\n"
        "Every drawing is read before any file is written, and an output that is one\n"
        "of the drawings (by name, link or hard link) stops the export before it\n"
        "writes anything.\n");
}

QString VersionText()
{
    // The version macro has to be a string literal, since it is joined with its neighbours when
    // compiled.
    return QStringLiteral("orvendal " ORVENDAL_VERSION_TEXT "\n");
}

bool PrintInfoIfAsked(const CCommandLineInfo &info)
{
    if (!info.m_bShowHelp && !info.m_bShowVersion)
        return false;
    // Help wins when both are asked for.
    const QString text = info.m_bShowHelp ? UsageText() : VersionText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // Flushed here so that the text is out however the process ends afterwards.
    std::fflush(stdout);
    return true;
}
