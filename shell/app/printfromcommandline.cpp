#include "shell/app/printfromcommandline.h"

#include "shell/app/commandline.h"
#include "framework/message.h"
#include "framework/ui/printjob.h"
#include "framework/ui/singledoctemplate.h"
#include "framework/ui/winapp.h"

#include <QFileInfo>

bool PrintFromCommandLine(const CCommandLineInfo &info)
{
    CWinApp *app = CWinApp::Instance();
    if (!app || !app->GetDocTemplate())
        return false;
    // A print switch with nothing to print must not end the run in silence.
    if (info.m_strFileName.isEmpty()) {
        AfxMessageBox(CPrintJob::CouldNotStartText());
        return false;
    }
    // 1. The drawing, opened without showing the window; a file that cannot be
    //    read has shown its messages and nothing is printed.
    const QString path = QFileInfo(info.m_strFileName).absoluteFilePath();
    if (!app->GetDocTemplate()->OpenDocumentFile(path, false))
        return false;
    CScrollView *view = app->GetDocTemplate()->View();
    if (!view)
        return false;
    // 2. The named printer, which the spooler must know: Qt would otherwise
    //    keep the default printer without a word. The driver and the port
    //    name nothing on this system and are not needed.
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo
        && !CPrintJob::SelectPrinter(CPrintJob::AppPrinter(), info.m_strPrinterName)) {
        AfxMessageBox(CPrintJob::CouldNotStartText());
        return false;
    }
    // 3. The direct print request: no dialog.
    return CPrintJob::Print(*view, PrintStart::Direct);
}
