#pragma once

#include "framework/cmdtarget.h"
#include "framework/message.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CView;

// What a new, open or save hook did: whether it succeeded, and the messages
// to show once it has returned, in order (a success may carry a notice). A
// hook with nothing to say returns true or false.
struct CDocOutcome
{
    CDocOutcome(bool ok = true) : ok(ok) {}
    // A failure that says why.
    static CDocOutcome Failed(const QString &text) { return CDocOutcome(false).Say(text); }
    CDocOutcome &Say(const QString &text)
    {
        messages.push_back(MsgRequest{text});
        return *this;
    }
    explicit operator bool() const { return ok; }

    bool ok;
    std::vector<MsgRequest> messages;
};

// Shows the outcome's messages in order through the message box; returns
// its success.
bool ShowOutcome(const CDocOutcome &outcome);

// The framework's document: title, path, modified flag and views. The program's
// document derives from it and supplies the new, open and save hooks; the
// document template calls them (see CSingleDocTemplate).
class CDocument : public CCmdTarget
{
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument &) = delete;
    CDocument &operator=(const CDocument &) = delete;

    const QString &GetTitle() const { return m_title; }
    void SetTitle(const QString &title);
    // The full path of the file, empty for a document never saved or opened.
    const QString &GetPathName() const { return m_path; }
    // Sets the path and takes the title from TitleFor.
    void SetPathName(const QString &path);
    void ClearPathName() { m_path.clear(); }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true)
    {
        m_modified = modified;
        if (modified && modifiedSet)
            modifiedSet();
    }

    void AddView(CView *view);
    void RemoveView(CView *view);
    // Every view but the sender repaints whole; a null sender repaints all.
    void UpdateAllViews(CView *sender);

    // Hooks, each returning success. New runs after the template has reset the
    // title, path and modified flag; open and save get the full path.
    // A hook shows nothing itself: it returns what happened.
    virtual CDocOutcome OnNewDocument() = 0;
    virtual CDocOutcome OnOpenDocument(const QString &path) = 0;
    virtual CDocOutcome OnSaveDocument(const QString &path) = 0;
    // A question to ask before the save hook writes to path (Yes or No); none
    // when the save needs no say. Anything but Yes leaves the document
    // unsaved and modified.
    virtual std::optional<QString> SaveQuestion(const QString &path) const
    {
        (void)path;
        return std::nullopt;
    }

    // The hooks as the template runs them: the save question first, then
    // the hook, then its messages. Each returns the hook's success.
    bool RunNewHook();
    bool RunOpenHook(const QString &path);
    bool RunSaveHook(const QString &path);

    // A document may be a part of a file (lines of it) rather than the whole.
    // The file that an opened name reads, before it is opened.
    virtual QString FileOf(const QString &opened) const { return opened; }
    // The name that opens this document again, for the recent list.
    virtual QString Location() const { return m_path; }
    // The title for the path just set: its file name.
    virtual QString TitleFor(const QString &path) const;
    // True when a save over target writes only this document's own part of
    // it, so changes other programs made around it are kept, not overwritten.
    virtual bool KeepsOtherChanges(const QString &) const { return false; }
    // A failed save hook that asks for Save As instead.
    void RequestSaveAs() { m_saveAsWanted = true; }
    bool TakeSaveAsRequest() { return std::exchange(m_saveAsWanted, false); }
    // The digest (CFileDigest) of the bytes the open hook last read or the
    // save hook last wrote, so that the file is later known by what it held
    // then; empty when the hook did not say. The template clears it before
    // each hook.
    const QByteArray &FileDigest() const { return m_fileDigest; }
    void SetFileDigest(const QByteArray &digest) { m_fileDigest = digest; }

    // Called whenever the title changes, so the frame can follow it.
    std::function<void()> titleChanged;
    // Called at every edit (each one sets the modified flag), so that the
    // recovery file can follow the drawing.
    std::function<void()> modifiedSet;
    // Called with a short note for the message pane (an open that went well
    // but has something to say).
    std::function<void(const QString &)> noticed;

private:
    QString m_title;
    QString m_path;
    bool m_modified = false;
    bool m_saveAsWanted = false;
    QByteArray m_fileDigest;
    std::vector<CView *> m_views;
};
