/*
 * Keeps the application's state for one run: the current instance, the document template it owns,
 * the recent-file list and the preview page count. Commands arrive through handlers registered on
 * the command target and end in the template's open call, which reports each successful path back
 * to the list. Changes to the list pass through one gate that drops, delays or writes them. Run
 * holds that gate before InitInstance and opens it after the first paint, or at exit at the
 * latest.
 */
#include "framework/ui/winapp.h"

#include "framework/stdids.h"
#include "framework/cmdui.h"
#include "framework/document.h"
#include "framework/settingsstore.h"
#include "framework/stdsettings.h"
#include "framework/ui/filedialog.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/printjob.h"
#include "framework/ui/singledoctemplate.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>

#include <utility>

using namespace ids;

namespace {

CWinApp *g_app = nullptr;

using namespace stdsettings;

QString recentKey(int n)
{
    return kRecentFilePrefix + QString::number(n);
}

// The position in this array is also the index into the recent-file list, so the order matters.
constexpr int kMruIds[] = {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4};

} // namespace

void CRecentFileList::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString full = QFileInfo(path).absoluteFilePath();
    // Removing the path first makes a reopened file move to the front instead of appearing twice:
    // with a, b, c, d and room for four, adding c gives c, a, b, d, and adding e then drops d.
    m_entries.removeAll(full);
    m_entries.prepend(full);
    while (m_entries.size() > m_size)
        m_entries.removeLast();
    Changed();
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries.removeAt(index);
    Changed();
}

void CRecentFileList::Changed() const
{
    // Until ReadList has run, a change stays in memory, so a list not yet loaded cannot replace
    // the stored one.
    if (!m_kept)
        return;
    if (m_held)
        m_pending = true;
    else
        WriteList();
}

void CRecentFileList::Release()
{
    m_held = false;
    // Clearing the pending flag here makes a second Release harmless; ExitInstance relies on that.
    if (std::exchange(m_pending, false) && m_kept)
        WriteList();
}

void CRecentFileList::ReadList()
{
    m_kept = true;
    m_entries.clear();
    for (int n = 1; n <= m_size; ++n) {
        const QString path = CSettingsStore::GetProfileString(kRecentFileList, recentKey(n));
        if (!path.isEmpty() && !m_entries.contains(path))
            m_entries.append(path);
    }
}

void CRecentFileList::WriteList() const
{
    QList<std::pair<QString, QString>> values;
    // Numbers come from the values gathered so far, not from the list position, so a skipped empty
    // path leaves no gap.
    for (const QString &path : m_entries)
        if (!path.isEmpty())
            values.append({recentKey(int(values.size()) + 1), path});
    CSettingsStore::ReplaceSection(kRecentFileList, values);
}

CWinApp::CWinApp()
{
    g_app = this;
    HandleCommand(ID_APP_EXIT, [this] {
        if (CFrameWnd *frame = GetMainWnd())
            frame->close();
        else
            QApplication::quit();
    });
    for (int i = 0; i < 4; ++i) {
        HandleCommand(kMruIds[i], [this, i] { OnOpenRecentFile(i); });
        // The first entry stands as a disabled "Recent File" while the list is
        // empty; entries past the list's end are hidden.
        HandleUpdate(kMruIds[i], [this, i](CCmdUI &ui) {
            const QStringList &entries = m_recent.Entries();
            if (entries.isEmpty() && i == 0) {
                ui.SetText(QStringLiteral("Recent File"));
                ui.SetVisible(true);
                ui.Enable(false);
            } else if (i < entries.size()) {
                QString path = entries.at(i);
                // A single ampersand in menu text marks the shortcut letter, so those in the path
                // are doubled: /a&b as first entry shows as "&1 /a&&b". The path is filled in
                // last, so a %1 inside it stays as it is.
                path.replace(QLatin1Char('&'), QStringLiteral("&&"));
                ui.SetText(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
                ui.SetVisible(true);
                ui.Enable(true);
            } else {
                ui.SetVisible(false);
                ui.Enable(false);
            }
        });
    }
}

CWinApp::~CWinApp()
{
    // The template's callback uses m_recent, which is declared after m_template and would be
    // destroyed before it, so the template goes first.
    CloseAllDocuments();
    if (g_app == this)
        g_app = nullptr;
}

CWinApp *CWinApp::Instance()
{
    return g_app;
}

int CWinApp::Run()
{
    // The file a start opens goes to the list once the window is on the
    // screen: the write is synced to the disk, which the first sight of the
    // drawing need not wait for.
    m_recent.Hold();
    if (InitInstance()) {
        if (CFrameWnd *frame = GetMainWnd())
            frame->AfterFirstPaint([this] { m_recent.Release(); });
        else
            m_recent.Release();
        m_exitCode = QApplication::exec();
    }
    const int code = ExitInstance();
    CloseAllDocuments();
    return code;
}

int CWinApp::ExitInstance()
{
    // Writes a change still waiting when the window was never painted or InitInstance failed.
    m_recent.Release();
    return m_exitCode;
}

void CWinApp::SetPreviewPages(int pages)
{
    if (pages == m_previewPages)
        return;
    m_previewPages = pages;
    if (!m_skipSave)
        CSettingsStore::WriteProfileInt(kSettings, kPreviewPages, m_previewPages);
}

void CWinApp::SkipSaveSettings()
{
    m_skipSave = true;
    m_recent.StopWriting();
}

void CWinApp::CloseAllDocuments()
{
    m_template.reset();
}

void CWinApp::AddDocTemplate(CSingleDocTemplate *docTemplate)
{
    // Takes ownership and destroys any earlier template; null is accepted.
    m_template.reset(docTemplate);
    if (m_template)
        m_template->addToRecentFiles = [this](const QString &path) { m_recent.Add(path); };
}

CFrameWnd *CWinApp::GetMainWnd() const
{
    return m_template ? m_template->Frame() : nullptr;
}

void CWinApp::LoadStdProfileSettings(int mruCount)
{
    // The new list starts without the hold, so it is carried over; otherwise a load during
    // InitInstance would end the delay Run set up.
    const bool held = m_recent.Held();
    m_recent = CRecentFileList(mruCount);
    if (held)
        m_recent.Hold();
    m_recent.ReadList();
    // Must follow ReadList, which turns writing on again.
    if (m_skipSave)
        m_recent.StopWriting();
    m_previewPages = CSettingsStore::GetProfileInt(kSettings, kPreviewPages, 0);
}

void CWinApp::OnFileNew()
{
    if (m_template)
        m_template->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    const CDocument *doc = m_template ? m_template->Document() : nullptr;
    const QString start = doc && !doc->GetPathName().isEmpty() ? doc->GetPathName() : QString();
    const QString path = AfxFileDialog(FileDialogKind::Open, start);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

bool CWinApp::OpenDocumentFile(const QString &path)
{
    return m_template && m_template->OpenDocumentFile(path);
}

void CWinApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_recent.Entries().size())
        return;
    // A copy, because a successful open reorders the list. After a failure the position is looked
    // up afresh, and Remove ignores -1.
    const QString path = m_recent.Entries().at(index);
    // Only a file that could not be read leaves the list; Cancel at the save
    // question keeps it.
    if (!OpenDocumentFile(path) && m_template && m_template->OpenHookFailed())
        m_recent.Remove(m_recent.Entries().indexOf(path));
}

void CWinApp::OnFilePrintSetup()
{
    CPrintJob::PrintSetup(GetMainWnd());
}

void CWinApp::RegisterStdCommands()
{
    HandleCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    HandleCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    HandleCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
}
