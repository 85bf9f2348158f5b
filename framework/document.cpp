/*
 * Keeps documents and views linked in both directions, and shows the messages that opening,
 * creating and saving produce. The Run hooks call the document's own operation and pass its
 * outcome to ShowOutcome, which returns its success flag.
 */
#include "framework/document.h"

#include "framework/view.h"

#include <QFileInfo>
#include <algorithm>

CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

bool ShowOutcome(const CDocOutcome &outcome)
{
    // Messages are shown whether or not the operation succeeded, so a success may carry a warning.
    for (const MsgRequest &message : outcome.messages)
        AfxMessageBox(message.text, message.buttons, message.icon);
    return outcome.ok;
}

bool CDocument::RunNewHook()
{
    return ShowOutcome(OnNewDocument());
}

bool CDocument::RunOpenHook(const QString &path)
{
    return ShowOutcome(OnOpenDocument(path));
}

bool CDocument::RunSaveHook(const QString &path)
{
    if (const std::optional<QString> question = SaveQuestion(path)) {
        // An answer other than Yes abandons the save before anything is written and leaves the
        // document marked as modified.
        if (AfxMessageBox(*question, MsgButtons::YesNo) != MsgAnswer::Yes) {
            SetModifiedFlag(true);
            return false;
        }
    }
    return ShowOutcome(OnSaveDocument(path));
}

// Views may outlive the document. Clearing their pointers keeps ~CView from calling RemoveView on
// a destroyed object.
CDocument::~CDocument()
{
    for (CView *v : m_views)
        v->m_document = nullptr;
}

void CDocument::SetTitle(const QString &title)
{
    m_title = title;
    if (titleChanged)
        titleChanged();
}

void CDocument::SetPathName(const QString &path)
{
    // An absolute path stays valid if the working directory changes later.
    m_path = QFileInfo(path).absoluteFilePath();
    SetTitle(TitleFor(m_path));
}

QString CDocument::TitleFor(const QString &path) const
{
    return QFileInfo(path).fileName();
}

// Adding a view twice has no effect. A view attached elsewhere leaves its old document first, so
// it belongs to one document at a time.
void CDocument::AddView(CView *view)
{
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView *view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    view->m_document = nullptr;
}

void CDocument::UpdateAllViews(CView *sender)
{
    // The loop walks m_views itself, so OnUpdate must not add or remove views.
    for (CView *v : m_views)
        if (v != sender)
            v->OnUpdate(sender);
}
