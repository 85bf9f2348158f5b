#pragma once

#include "shell/framework/ui/winapp.h"

#include <QStringList>
#include <memory>
#include <optional>

class CDocHostUi;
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

    // The arguments start-up reads in place of the process's own (for tests).
    void SetCommandLine(const QStringList &args) { m_args = args; }

private:
    bool CarryOut(const CCommandLineInfo &info);
    void Unregister(const CCommandLineInfo &info);

    // The dialogs and clipboard the document asks for; outlives the document.
    std::unique_ptr<CDocHostUi> m_host;
    std::optional<QStringList> m_args;
};
