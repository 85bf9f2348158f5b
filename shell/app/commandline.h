#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the command line asks for. Filled by ParseCommandLine; carried out by
// the application's start-up.
struct CCommandLineInfo
{
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bShowHelp = false;
    bool m_bShowVersion = false;
    // --new-block FILE:LINE: the file parameter names where a new block goes.
    bool m_bNewBlock = false;

    // --export OUT IN and --export-dir DIR IN...: a drawing written in another
    // format without a window; OUT "-" is standard output. The format, the
    // scale and the number of jobs as given, empty when not given;
    // m_exportUsage says what is wrong with the arguments, if anything.
    enum ExportMode { NoExport, ExportFile, ExportDir };
    ExportMode m_exportMode = NoExport;
    QString m_exportTarget;
    QStringList m_exportInputs;
    QString m_exportFormat;
    QString m_exportScale;
    QString m_exportJobs;
    bool m_exportAllowCut = false;
    QString m_exportUsage;
    // --export-blocks FILE DIR: the diagram blocks of FILE are the drawings,
    // each written into DIR (the target) as for --export-dir.
    QString m_exportBlocksOf;
};

// Whether a file of that name exists; the parser asks so that an absolute
// path is not taken for a switch. Tests pass their own.
using FileExists = std::function<bool(const QString &)>;

// Reads the arguments after the program's name, in order. An argument that
// begins with "-" is a switch named by the rest. One that begins with "/" is a
// switch too, but only when the rest holds no further "/" and no file of that
// name exists: on this system "/home/me/box.txt" is a file. Switches "p",
// "pt" and "dde" match in letter case; "Unregister", "Unregserver" and
// "Embedding" in any case; others are ignored. The first parameter is the
// file; after "pt" the next three are printer, driver and port. "--help" (or
// "-h") and "--version" ask for the usage text and the version.
// With "--export" or "--export-dir" the arguments are an export's instead:
// its options ("--format F", "--scale N", "--jobs N", "--allow-cut") and its
// input files.
void ParseCommandLine(const QStringList &args, CCommandLineInfo &info, const FileExists &exists = {});

// The texts "--help" and "--version" print on standard output.
QString UsageText();
QString VersionText();

// Prints the usage or version text when the arguments ask for one and
// answers true; the program then ends with exit code 0.
bool PrintInfoIfAsked(const CCommandLineInfo &info);
