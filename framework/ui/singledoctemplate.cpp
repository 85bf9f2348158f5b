#include "framework/ui/singledoctemplate.h"

#include "framework/stdids.h"
#include "framework/document.h"
#include "framework/message.h"
#include "framework/ui/filedialog.h"
#include "framework/ui/filewatcher.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/scrollview.h"

#include <QFileInfo>

#include <utility>

using namespace ids;

CSingleDocTemplate::CSingleDocTemplate(int, DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_docFactory(std::move(doc)), m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view))
{
    HandleCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    HandleCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    DestroyObjects();
}

bool CSingleDocTemplate::MakeObjects()
{
    m_doc.reset(m_docFactory());
    m_frame = m_frameFactory();
    if (!m_doc || !m_frame) {
        DestroyObjects();
        return false;
    }
    m_frame->SetDocTemplate(this);
    if (!m_frame->OnCreate()) {
        DestroyObjects();
        return false;
    }
    m_view = m_viewFactory(m_frame, m_doc.get());
    if (!m_view) {
        DestroyObjects();
        return false;
    }
    m_doc->AddView(m_view);
    m_frame->SetActiveView(m_view);
    CFrameWnd *frame = m_frame;
    m_doc->titleChanged = [frame] { frame->OnUpdateFrameTitle(); };
    m_doc->noticed = [frame](const QString &text) { frame->SetMessageText(text); };
    m_watcher = std::make_unique<CFileWatcher>(m_frame, [this] { CheckDiskFile(); });
    return true;
}

void CSingleDocTemplate::DestroyObjects()
{
    // The frame owns the view; the view leaves the document as it goes.
    if (m_doc)
        m_doc->titleChanged = nullptr;
    m_watcher.reset();
    m_watchQueued = false;
    delete m_frame;
    m_frame = nullptr;
    m_view = nullptr;
    m_doc.reset();
}

bool CSingleDocTemplate::OpenDocumentFile(const QString &path, bool makeVisible)
{
    m_openHookFailed = false;
    const QString fullPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();

    // The document's own file only brings its window forward. Paths are
    // compared as the file system does: letter case matters here.
    if (m_doc && !fullPath.isEmpty() && fullPath == m_doc->Location()) {
        if (makeVisible) {
            m_frame->show();
            m_frame->raise();
            m_frame->activateWindow();
        }
        return true;
    }

    const bool created = !m_doc;
    if (created && !MakeObjects())
        return false;
    if (!created && !SaveModified())
        return false;

    const bool ok = fullPath.isEmpty() ? NewDocument() : OpenFile(fullPath);
    if (!ok) {
        // Objects made for this call are given up with it.
        if (created)
            DestroyObjects();
        return false;
    }
    FinishOpen(makeVisible);
    return true;
}

bool CSingleDocTemplate::NewDocument()
{
    // A New whose hook fails (the size dialog cancelled) leaves the document
    // as it stood: same title, path and modified flag.
    const QString title = m_doc->GetTitle();
    const QString path = m_doc->GetPathName();
    const bool modified = m_doc->IsModified();

    m_doc->ClearPathName();
    m_doc->SetModifiedFlag(false);
    m_doc->SetTitle(QStringLiteral("Untitled"));
    if (m_doc->RunNewHook()) {
        TakeDiskState(CFileState{});
        return true;
    }

    if (path.isEmpty())
        m_doc->ClearPathName();
    else
        m_doc->SetPathName(path);
    m_doc->SetTitle(title);
    m_doc->SetModifiedFlag(modified);
    return false;
}

bool CSingleDocTemplate::OpenFile(const QString &fullPath)
{
    const bool modified = m_doc->IsModified();
    // Taken before reading: a change made while the file is read shows as
    // one afterwards.
    const QString file = m_doc->FileOf(fullPath);
    const CFileStamp stamp = CFileStamp::Of(file);
    m_doc->SetModifiedFlag(false);
    m_doc->SetFileDigest(QByteArray());
    if (!m_doc->RunOpenHook(fullPath)) {
        m_doc->SetModifiedFlag(modified);
        m_openHookFailed = true;
        return false;
    }
    m_doc->SetPathName(file);
    m_doc->SetModifiedFlag(false);
    TakeDiskState(StateAfterHook(stamp, file));
    if (addToRecentFiles)
        addToRecentFiles(m_doc->Location());
    return true;
}

void CSingleDocTemplate::FinishOpen(bool makeVisible)
{
    m_frame->OnUpdateFrameTitle();
    m_view->OnInitialUpdate();
    if (changesSettled)
        changesSettled();
    if (makeVisible && !m_frame->isVisible())
        m_frame->show();
}

bool CSingleDocTemplate::SaveModified()
{
    if (!m_doc || !m_doc->IsModified())
        return true;
    const QString name = m_doc->GetPathName().isEmpty() ? m_doc->GetTitle()
                                                        : QFileInfo(m_doc->GetPathName()).fileName();
    switch (AfxMessageBox(QStringLiteral("Save changes to %1?").arg(name), MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        return DoFileSave();
    case MsgAnswer::No:
        if (changesSettled)
            changesSettled();
        return true;
    default:
        return false;
    }
}

bool CSingleDocTemplate::DoFileSave()
{
    if (!m_doc)
        return false;
    const QFileInfo file(m_doc->GetPathName());
    // A file that has gone, or is read-only, is saved under a new name. The
    // owner's write bit counts too, so that a read-only file stays read-only
    // even for a user whom the system would let write it.
    const bool readOnly = !file.isWritable() || !(file.permissions() & QFileDevice::WriteOwner);
    if (m_doc->GetPathName().isEmpty() || !file.exists() || readOnly)
        return DoSave(QString());
    return DoSave(m_doc->GetPathName());
}

bool CSingleDocTemplate::DoSave(const QString &path)
{
    if (!m_doc)
        return false;
    QString target = path;
    if (target.isEmpty()) {
        const QString start = m_doc->GetPathName().isEmpty() ? m_doc->GetTitle() : m_doc->GetPathName();
        target = AfxFileDialog(FileDialogKind::SaveAs, start);
        if (target.isEmpty())
            return false;
        target = QFileInfo(target).absoluteFilePath();
        if (QFileInfo::exists(target) && target != m_doc->GetPathName()) {
            const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                         .arg(QFileInfo(target).fileName());
            if (AfxMessageBox(question, MsgButtons::YesNo, MsgIcon::Exclamation) != MsgAnswer::Yes)
                return false;
        }
    }
    target = QFileInfo(target).absoluteFilePath();
    if (!AllowOverwrite(target))
        return false;

    const bool existed = QFileInfo::exists(target);
    m_doc->SetFileDigest(QByteArray());
    if (!m_doc->RunSaveHook(target)) {
        // A failed save under a new name leaves no file behind; a file that
        // was there before is never deleted.
        if (!existed && QFileInfo::exists(target))
            QFile::remove(target);
        if (m_doc->TakeSaveAsRequest())
            return DoSave(QString());
        return false;
    }
    m_doc->SetPathName(target);
    m_doc->SetModifiedFlag(false);
    TakeDiskState(StateAfterHook(CFileStamp::Of(target), target));
    if (addToRecentFiles)
        addToRecentFiles(m_doc->Location());
    if (changesSettled)
        changesSettled();
    return true;
}

// ---- The file on disk --------------------------------------------------------

CFileState CSingleDocTemplate::StateAfterHook(const CFileStamp &stamp, const QString &path) const
{
    // The hook's digest is of the very bytes it read or wrote; a document
    // that does not say is known by the file as it is now.
    CFileState state{stamp, m_doc->FileDigest()};
    if (state.digest.isEmpty() && stamp.exists)
        state.digest = CFileDigest::OfFile(path);
    return state;
}

void CSingleDocTemplate::TakeDiskState(const CFileState &state)
{
    m_read = state;
    m_seenStamp = state.stamp;
    m_seenDigest = state.digest;
    StartWatch();
}

void CSingleDocTemplate::TakeRecoveredState(const CFileState &state)
{
    m_read = state;
    // Only what happens to the file from now on is asked about; a change
    // made while no program had it open is asked about at the save.
    const QString path = m_doc ? m_doc->GetPathName() : QString();
    m_seenStamp = CFileStamp::Of(path);
    m_seenDigest = m_seenStamp.exists ? CFileDigest::OfFile(path) : QByteArray();
    StartWatch();
}

// Saving over the document's own file when another program has changed it
// since it was read or last saved, also after No to the reload question.
bool CSingleDocTemplate::AllowOverwrite(const QString &target)
{
    if (target != m_doc->GetPathName() || (m_read.known && !m_read.stamp.exists) || m_doc->KeepsOtherChanges(target))
        return true;
    CFileStamp now;
    if (m_read.Compare(target, now) != CFileState::Now::Changed)
        return true;
    const QString question = QStringLiteral("%1 has been changed by another program since it was opened. Overwrite it?")
                                 .arg(QFileInfo(target).fileName());
    return AfxMessageBox(question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

void CSingleDocTemplate::StartWatch()
{
    if (!m_watcher)
        return;
    if (m_watchAfterPaint && m_frame && !m_frame->IsPainted()) {
        // The frame drops its tasks when it goes, and the watcher with it.
        if (!std::exchange(m_watchQueued, true))
            m_frame->AfterFirstPaint([this] {
                m_watchQueued = false;
                if (!m_watcher)
                    return;
                m_watcher->Watch(m_doc ? m_doc->GetPathName() : QString());
                // What changed before the watch began is asked about now.
                if (m_doc && !m_doc->GetPathName().isEmpty())
                    CheckDiskFile();
            });
        return;
    }
    m_watcher->Watch(m_doc ? m_doc->GetPathName() : QString());
}

void CSingleDocTemplate::CheckDiskFile()
{
    if (!m_doc || m_doc->GetPathName().isEmpty())
        return;
    const QString path = m_doc->GetPathName();
    CFileStamp now;
    QByteArray nowDigest;
    const CFileState::Now what = m_read.Compare(path, now, &nowDigest);
    if (now == m_seenStamp && nowDigest == m_seenDigest)
        return;
    m_seenStamp = now;
    m_seenDigest = nowDigest;
    // Changed and changed back, or only its times touched, is no change.
    if (what == CFileState::Now::Same) {
        m_read.stamp = now;
        return;
    }
    const QString name = QFileInfo(path).fileName();
    if (what == CFileState::Now::Gone) {
        // What is shown is now the only copy: closing asks to save it.
        m_doc->SetModifiedFlag(true);
        AfxMessageBox(QStringLiteral("%1 has been deleted or moved by another program.").arg(name));
        return;
    }
    const QString question = m_doc->IsModified()
                                 ? QStringLiteral("%1 has been changed by another program. Reload it and lose your changes?")
                                 : QStringLiteral("%1 has been changed by another program. Reload it?");
    if (AfxMessageBox(question.arg(name), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (OpenFile(m_doc->Location()))
        FinishOpen(false);
}
