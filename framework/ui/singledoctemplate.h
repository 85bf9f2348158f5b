#pragma once

#include "framework/cmdtarget.h"
#include "framework/filestamp.h"

#include <QString>
#include <functional>
#include <memory>

class CDocument;
class CFileWatcher;
class CFrameWnd;
class CScrollView;

// Ties the one document, the one frame and the one view together. They are
// made at the first New or Open and reused by every later one. The template
// also handles the document's framework commands (Save, Save As) and asks the
// save-changes question before New, Open and closing. It watches the
// document's file: a change made by another program is asked about when the
// window is next active, and a save over a changed file asks first.
class CSingleDocTemplate : public CCmdTarget
{
public:
    using DocFactory = std::function<CDocument *()>;
    using FrameFactory = std::function<CFrameWnd *()>;
    using ViewFactory = std::function<CScrollView *(CFrameWnd *frame, CDocument *doc)>;

    // The resource id names the program's menu, keys and icon; here the frame
    // builds those from the command tables, so the template keeps no copy.
    CSingleDocTemplate(int resourceId, DocFactory doc, FrameFactory frame, ViewFactory view);
    ~CSingleDocTemplate() override;

    // An empty path makes a new document: reset title to "Untitled", path and
    // modified flag, then the new-document hook. A path opens that file. Either
    // way the view's initial update follows success. Returns success; when the
    // objects were made for this call and it fails, they are given up.
    bool OpenDocumentFile(const QString &path, bool makeVisible = true);

    // "Save changes to %1?" when modified: Yes saves, No goes on, Cancel or a
    // failed save answers false.
    bool SaveModified();
    // Save, Save As and the save half of the question. An empty path, or a file
    // that cannot be written, asks for a name.
    bool DoSave(const QString &path);
    bool DoFileSave();

    // True when the last OpenDocumentFile of a path failed in the document's
    // open hook (not at the save question): the file itself could not be read.
    bool OpenHookFailed() const { return m_openHookFailed; }

    // The document's file as it is on disk now, against what was read or last
    // saved: asks to reload it when it changed, says once that it has gone.
    // Runs when the window is active after a change; each change is asked
    // about once.
    void CheckDiskFile();
    // The document's file as it was read or last saved: its stamp and the
    // digest of its bytes.
    const CFileState &ReadState() const { return m_read; }
    // A recovered drawing's file as it was when the drawing was read or last
    // saved; the document's path is already set. The file is watched from
    // now on, and a save over it asks if it differs.
    void TakeRecoveredState(const CFileState &state);

    // The watch on the document's file starts only once the window has been
    // painted, for a start that shows a window: the first sight of the
    // drawing need not wait for it. A change in between is seen then.
    void WatchAfterFirstPaint() { m_watchAfterPaint = true; }

    CDocument *Document() const { return m_doc.get(); }
    CFrameWnd *Frame() const { return m_frame; }
    CScrollView *View() const { return m_view; }

    // Called with the full path after every successful open or save.
    std::function<void(const QString &)> addToRecentFiles;
    // Called when the drawing's changes are settled: saved, given up with No
    // at the save question, or the drawing replaced by a successful New or
    // Open. Its recovery file is no longer wanted.
    std::function<void()> changesSettled;

private:
    bool MakeObjects();
    void DestroyObjects();
    bool NewDocument();
    bool OpenFile(const QString &fullPath);
    void FinishOpen(bool makeVisible);
    // What was read or written is what is on disk now.
    CFileState StateAfterHook(const CFileStamp &stamp, const QString &path) const;
    void TakeDiskState(const CFileState &state);
    // Watches the document's file, from now or from the first paint.
    void StartWatch();
    bool AllowOverwrite(const QString &target);

    DocFactory m_docFactory;
    FrameFactory m_frameFactory;
    ViewFactory m_viewFactory;
    std::unique_ptr<CDocument> m_doc;
    CFrameWnd *m_frame = nullptr;
    CScrollView *m_view = nullptr;
    bool m_openHookFailed = false;
    std::unique_ptr<CFileWatcher> m_watcher;
    bool m_watchAfterPaint = false;
    bool m_watchQueued = false;
    // The file as it was read or last saved, and as it was when last looked
    // at (stamp and digest), so each change is asked about once.
    CFileState m_read;
    CFileStamp m_seenStamp;
    QByteArray m_seenDigest;
};
