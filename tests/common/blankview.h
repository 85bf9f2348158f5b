#pragma once

// A view that draws nothing, for tests of a document in its frame window
// where only the document, the frame and the questions matter.

#include "framework/ui/scrollview.h"

class BlankView : public CScrollView
{
public:
    using CScrollView::CScrollView;
    void OnDraw(QPainter &, const QRegion &, bool) override {}
    void OnUpdate(CView *) override {}
};
