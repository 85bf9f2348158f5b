#include "shell/app/orvendalapp.h"

#include "document/orvendaldoc.h"
#include "document/ui/dochostui.h"
#include "editing/editcommands.h"
#include "shell/app/commandline.h"
#include "shell/app/drawingrecovery.h"
#include "shell/app/printfromcommandline.h"
#include "commands/commandids.h"
#include "framework/filelocation.h"
#include "framework/message.h"
#include "framework/ui/filedialog.h"
#include "framework/settingsstore.h"
#include "framework/ui/singledoctemplate.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/mainfrm.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

using namespace ids;

COrvendalApp::COrvendalApp() : m_host(std::make_unique<CDocHostUi>())
{
    RegisterStdCommands();
    HandleCommand(ID_APP_ABOUT, [this] {
        CAboutDlg about(GetMainWnd());
        about.DoModal();
    });
    HandleCommand(ID_FILE_NEW_BLOCK, [this] { OnFileNewBlock(); });
}

// The Open chooser asks where: its name field takes FILE:LINE.
void COrvendalApp::OnFileNewBlock()
{
    const CDocument *doc = GetDocTemplate() ? GetDocTemplate()->Document() : nullptr;
    const QString start = doc && !doc->GetPathName().isEmpty() ? doc->GetPathName() : QString();
    const QString location = AfxFileDialog(FileDialogKind::Open, start);
    if (!location.isEmpty())
        NewBlock(location);
}

bool COrvendalApp::NewBlock(const QString &location)
{
    QString file;
    int line = 0;
    if (!SplitFileLocation(location, file, line)) {
        AfxMessageBox(QStringLiteral("%1 does not name a line of a file (FILE:LINE)").arg(location));
        return false;
    }
    CSingleDocTemplate *docTemplate = GetDocTemplate();
    if (!docTemplate || !docTemplate->OpenDocumentFile(QString()))
        return false;
    auto *doc = dynamic_cast<COrvendalDoc *>(docTemplate->Document());
    return doc && ShowOutcome(doc->StartNewBlock(QFileInfo(location).absoluteFilePath()));
}

COrvendalApp::~COrvendalApp()
{
    // The document keeps a pointer to the host: it goes first.
    CloseAllDocuments();
}

bool COrvendalApp::InitInstance()
{
    // The settings store needs no opening: every read and write names the
    // vendor and the application itself.
    LoadStdProfileSettings(4);

    CDocHostUi *host = m_host.get();
    AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME, [host] { return new COrvendalDoc(host, COrvendalDoc::RememberedSize()); }, [] { return new CMainFrame; },
        [](CFrameWnd *frame, CDocument *doc) {
            frame->SetDocumentCommands(std::make_unique<CEditCommands>(static_cast<COrvendalDoc &>(*doc)));
            return new COrvendalView(frame);
        }));

    CCommandLineInfo info;
    ParseCommandLine(m_args ? *m_args : QCoreApplication::arguments().mid(1), info);
    if (PrintInfoIfAsked(info))
        return false;

    // The store refuses a settings file it must not open; say so once.
    if (info.m_nShellCommand != CCommandLineInfo::AppUnregister && !CSettingsStore::IsUsable())
        AfxMessageBox(QStringLiteral("The settings file %1 cannot be used; settings will not be kept.")
                          .arg(CSettingsStore::FilePath()));

    const bool interactive = IsInteractiveStart(info);
    if (interactive)
        GetDocTemplate()->WatchAfterFirstPaint();
    if (interactive)
        m_recovery = std::make_unique<CDrawingRecovery>([this](int code) {
            SetExitCode(code);
            m_endRequested = true;
            // Leaves every event loop, a dialog's included, without the save
            // question.
            QApplication::exit(code);
        });

    if (!CarryOut(info))
        return false;
    if (interactive) {
        m_recovery->Attach(GetDocTemplate());
        m_recovery->OfferRecovered();
    }
    // A signal during start-up: exit() has no loop to leave yet.
    if (m_endRequested)
        return false;
    CFrameWnd *frame = GetMainWnd();
    if (!frame) {
        SetExitCode(1);
        return false;
    }
    frame->show();
    frame->raise();
    frame->activateWindow();
    return true;
}

int COrvendalApp::ExitInstance()
{
    if (m_recovery)
        m_recovery->AtExit();
    return CWinApp::ExitInstance();
}

bool COrvendalApp::IsInteractiveStart(const CCommandLineInfo &info)
{
    // The one place that tells a run with a window from one that ends by
    // itself; a new way of running without a window belongs in the second
    // group.
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileOpen:
        return !info.m_bShowHelp && !info.m_bShowVersion;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppUnregister:
        return false;
    }
    return false;
}

// Carries out the command line's action. False when the program is to end
// here: the action failed, or it was one that ends by itself.
bool COrvendalApp::CarryOut(const CCommandLineInfo &info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        break;
    case CCommandLineInfo::FileOpen:
        if (info.m_bNewBlock) {
            if (!NewBlock(info.m_strFileName)) {
                SetExitCode(1);
                return false;
            }
            break;
        }
        // The open hook shows its messages when the file cannot be read.
        if (!OpenDocumentFile(QFileInfo(info.m_strFileName).absoluteFilePath())) {
            SetExitCode(1);
            return false;
        }
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        SetExitCode(PrintFromCommandLine(info) ? 0 : 1);
        return false;
    case CCommandLineInfo::FileDDE:
        // No shell conversation to take part in: no document, nothing shown.
        return false;
    case CCommandLineInfo::AppUnregister:
        Unregister(info);
        return false;
    }
    if (!GetMainWnd()) {
        SetExitCode(1);
        return false;
    }
    return true;
}

void COrvendalApp::Unregister(const CCommandLineInfo &info)
{
    // No file type is ever registered, so only the settings store goes.
    CSettingsStore::RemoveAll();
    SkipSaveSettings();
    if (!info.m_bRunEmbedded)
        AfxMessageBox(QStringLiteral(
            "System registry entries have been removed and the INI file (if any) was deleted."));
}
