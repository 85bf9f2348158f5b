/*
 * Builds the bindings that join the view's command ids to their actions and to the handlers that
 * update menu marks and pane texts. The handlers keep a pointer to the view and ask it for its
 * present state at each call, so the bindings must not be used after the view is gone. Pane
 * entries have no action, and commands without a state to show have no update handler.
 */
#include "view/viewcommands.h"

#include "commands/commandids.h"
#include "document/orvendaldoc.h"
#include "framework/cmdui.h"
#include "framework/ui/printjob.h"
#include "framework/ui/printpreview.h"
#include "view/cells/zoom.h"
#include "view/export/drawingexporter.h"
#include "view/export/exportcommand.h"
#include "view/gestures/gestures.h"
#include "view/orvendalview.h"
#include "view/tools/toolsettings.h"

#include <QMainWindow>
#include <QMenuBar>

using namespace ids;

namespace viewcommands {

namespace {

void ToggleGrid(COrvendalView &view)
{
    // The field changes before the repaint, so that the views are drawn with the new value.
    view.m_grid = view.m_grid ? 0 : 1;
    toolsettings::SaveGrid(view.m_grid);
    // The qualified call takes the base class's CDocument, which is enough here, as COrvendalView
    // has its own GetDocument for the derived type. A null sender leaves no view out of the
    // update, this one included; without a document the view repaints just itself.
    if (CDocument *doc = view.CView::GetDocument())
        doc->UpdateAllViews(nullptr);
    else
        view.viewport()->update();
}

// F10 opens the first menu, as on other desktops; the arrows go on from there.
void OpenMenuBar(const COrvendalView &view)
{
    // Does nothing when the view's window is no QMainWindow. The test for actions is needed
    // because menuBar() creates an empty bar if there was none, and first() needs a non-empty
    // list.
    if (auto *frame = qobject_cast<QMainWindow *>(view.window()))
        if (QMenuBar *bar = frame->menuBar(); bar && !bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
}

// Zoom in and zoom out are enabled as CZoom reports room for another step, and reset only while
// the percentage differs from kNormal, since at kNormal it would change nothing.
std::vector<CCommandBinding> ZoomBindings(COrvendalView &view)
{
    COrvendalView *v = &view;
    return {
        {ID_VIEW_ZOOM_IN, [v] { v->ZoomIn(); }, [v](CCmdUI &ui) { ui.Enable(v->Zoom().CanZoomIn()); }},
        {ID_VIEW_ZOOM_OUT, [v] { v->ZoomOut(); }, [v](CCmdUI &ui) { ui.Enable(v->Zoom().CanZoomOut()); }},
        {ID_VIEW_ZOOM_RESET, [v] { v->ZoomReset(); },
         [v](CCmdUI &ui) { ui.Enable(v->Zoom().Percent() != CZoom::kNormal); }},
        {ID_INDICATOR_ZOOM, nullptr,
         [v](CCmdUI &ui) {
             ui.SetText(CZoom::PaneText(v->Zoom().Percent()));
             ui.Enable();
         }},
    };
}

} // namespace

std::vector<CCommandBinding> Bindings(COrvendalView &view)
{
    COrvendalView *v = &view;
    std::vector<CCommandBinding> bindings = {
        {ID_VIEW_MENU_BAR, [v] { OpenMenuBar(*v); }, nullptr},
        {ID_INDICATOR_CELL, nullptr,
         [v](CCmdUI &ui) {
             // The text is fetched at each update, so the pane follows the pointer without a copy
             // kept here.
             ui.SetText(v->PointerPane().Text());
             ui.Enable();
         }},
        // The framework's print job and preview, which call OnDraw for each page.
        {ID_FILE_PRINT, [v] { CPrintJob::Print(*v, PrintStart::Dialog, v->window()); }, nullptr},
        {ID_FILE_PRINT_DIRECT, [v] { CPrintJob::Print(*v, PrintStart::Direct, v->window()); }, nullptr},
        {ID_FILE_PRINT_PREVIEW, [v] { CPrintPreview::Show(*v); }, nullptr},
        {ID_FILE_EXPORT,
         [v] {
             // Without a document the export command ends here quietly.
             if (const COrvendalDoc *doc = v->GetDocument())
                 drawingexport::ExportDrawing(*doc, v->ExportLook(), v->window());
         },
         nullptr},
        {ID_TOOL_DRAW_KEYS, [v] { v->Gestures().ToggleKeyDrawing(); },
         [v](CCmdUI &ui) {
             ui.Enable();
             ui.SetCheck(v->Gestures().KeyDrawing() ? 1 : 0);
         }},
        {ID_VIEW_GRID, [v] { ToggleGrid(*v); },
         [v](CCmdUI &ui) {
             ui.Enable(true);
             ui.SetCheck(v->m_grid ? 1 : 0);
         }},
    };
    // The temporary vector lives until the loop ends, so its elements can be moved out instead of
    // copied.
    for (CCommandBinding &binding : ZoomBindings(view))
        bindings.push_back(std::move(binding));
    return bindings;
}

} // namespace viewcommands
