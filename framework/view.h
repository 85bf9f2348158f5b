#pragma once

#include "framework/cmdtarget.h"

class CDocument;

// The document's side of a view: what the document and the template may ask of
// any view. The widget side (CScrollView) adds the window.
class CView : public CCmdTarget
{
public:
    ~CView() override;

    CDocument *GetDocument() const { return m_document; }

    // Called by the template after every successful New and Open, before the
    // view is painted with that document.
    virtual void OnInitialUpdate() { OnUpdate(nullptr); }
    // Called by CDocument::UpdateAllViews for every view but the sender.
    virtual void OnUpdate(CView *sender) = 0;

protected:
    // The repaint hook above would hide the update-handler registration of
    // CCmdTarget; both are wanted under the one name.

private:
    friend class CDocument;
    CDocument *m_document = nullptr;
};
