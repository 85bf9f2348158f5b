#pragma once

#include "document/orvendaldoc.h"
#include "framework/cmdtarget.h"

// Binds the drawing's operations to the Edit and Insert commands and the line
// ends: the handlers, their enabled states and the messages they show. The
// frame routes it right after the document. The clipboard, the text dialog and
// the library chooser are asked through the document's host.
class CEditCommands : public CCmdTarget
{
public:
    explicit CEditCommands(COrvendalDoc &doc);

    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste(Blanks blanks = Blanks::Cover);
    // Paste with the text's blanks left out, so a part can be laid over a
    // drawing.
    void OnEditPasteTransparent();
    void OnInsertText();
    void OnInsertLibrary();
    // Edit > Copy As: the selection, or the drawing's used extent, as text
    // ready for code and Markdown. The selection stays.
    void CopyAs(drawingexport::CopyAsStyle style);

private:
    void RegisterCommands();
    // Region text to the clipboard (and, with erase, clears the selection and
    // repaints).
    void CopyRegion(bool erase);
    void SayCut(QSize cut);
    bool HasClipboardText() const;

    COrvendalDoc &m_doc;
};
