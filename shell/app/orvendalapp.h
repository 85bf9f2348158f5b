#pragma once

#include "framework/ui/winapp.h"

#include <QStringList>
#include <memory>
#include <optional>

class CDocHostUi;
class CDrawingRecovery;
struct CCommandLineInfo;

// The program's application: its start-up (settings, the one template, the
// command line and its action, the main window) and the About command. New,
// Open and Print Setup go to the framework's handlers.
class COrvendalApp : public CWinApp
{
public:
    COrvendalApp();
    ~COrvendalApp() override;

    // Start-up, in this order: the recent-file list and preview page count,
    // the template, the command line, its action, the main window. False ends
    // the program (always so after printing, unregistering and "dde").
    bool InitInstance() override;
    int ExitInstance() override;

    // Whether the command line starts a run with a window that the user works
    // in: only such a run keeps a recovery file, catches the ending signals
    // and offers the drawings that earlier runs left behind. Printing,
    // Unregister and "dde" end by themselves.
    static bool IsInteractiveStart(const CCommandLineInfo &info);
    // The recovery of this run's drawing; null unless the start is interactive.
    CDrawingRecovery *Recovery() const { return m_recovery.get(); }

    // The arguments start-up reads in place of the process's own (for tests).
    void SetCommandLine(const QStringList &args) { m_args = args; }

private:
    bool CarryOut(const CCommandLineInfo &info);
    // File > New Block... and --new-block: a New, then the new drawing made
    // a new block of the file at location (FILE:LINE).
    bool NewBlock(const QString &location);
    void OnFileNewBlock();
    void Unregister(const CCommandLineInfo &info);

    // The dialogs and clipboard the document asks for; outlives the document.
    std::unique_ptr<CDocHostUi> m_host;
    std::optional<QStringList> m_args;
    std::unique_ptr<CDrawingRecovery> m_recovery;
    // Set when a signal has asked the run to end before its event loop ran.
    bool m_endRequested = false;
};
