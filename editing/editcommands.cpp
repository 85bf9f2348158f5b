/*
 * Connects command ids to operations on one document. The constructor registers a handler for each
 * command, and update handlers for those whose state depends on the document or clipboard. Copying
 * goes from the document's text to the host's clipboard; pasting and both inserts get text from
 * the host or a file and hand it to PlaceText, whose result SayCut reports. Without a host,
 * nothing can be copied, pasted or asked for.
 */
#include "editing/editcommands.h"

#include "document/blockedit.h"
#include "document/dochost.h"
#include "document/textfile.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/message.h"

#include <optional>
#include <utility>

using namespace ids;

namespace {

// Shown by Paste and Insert Library; Insert Text has its own wording below.
const char kNeedPoint[] = "Please Shift+Click an insertion point before using this command";
const char kNeedPointText[] = "Please use Shift+Click to select an insertion point before using this command";

} // namespace

CEditCommands::CEditCommands(COrvendalDoc &doc) : m_doc(doc)
{
    RegisterCommands();
}

// The handlers capture this, so the object must stay at its address for as long as a command route
// can reach it. A copy would carry handlers that still act on the original.
void CEditCommands::RegisterCommands()
{
    HandleCommand(ID_EDIT_UNDO, [this] { m_doc.OnEditUndo(); });
    HandleUpdate(ID_EDIT_UNDO, [this](CCmdUI &ui) { ui.Enable(m_doc.CanUndo()); });
    HandleCommand(ID_EDIT_REDO, [this] { m_doc.OnEditRedo(); });
    HandleUpdate(ID_EDIT_REDO, [this](CCmdUI &ui) { ui.Enable(m_doc.CanRedo()); });
    // Copy has no update handler, so CCmdRoute::Update leaves it enabled simply because a command
    // handler exists. Select All, the inserts and the Copy As commands work the same way.
    HandleCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    HandleCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    HandleUpdate(ID_EDIT_CUT, [this](CCmdUI &ui) { ui.Enable(m_doc.HasSelection()); });
    HandleCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    HandleUpdate(ID_EDIT_PASTE, [this](CCmdUI &ui) { ui.Enable(HasClipboardText()); });
    HandleCommand(ID_EDIT_PASTE_TRANSPARENT, [this] { OnEditPasteTransparent(); });
    HandleUpdate(ID_EDIT_PASTE_TRANSPARENT, [this](CCmdUI &ui) { ui.Enable(HasClipboardText()); });
    HandleCommand(ID_EDIT_DELETE, [this] { blockedit::DeleteSelection(m_doc); });
    HandleUpdate(ID_EDIT_DELETE, [this](CCmdUI &ui) { ui.Enable(m_doc.HasSelection()); });
    HandleCommand(ID_EDIT_SELECT_ALL, [this] { m_doc.SelectAll(); });
    HandleCommand(ID_INSERT_TEXT, [this] { OnInsertText(); });
    // The loop variable is captured by value, so each pair of handlers keeps its own line end.
    // When Uniform() equals neither value, neither item is checked.
    for (const LineEnd end : {LineEnd::LF, LineEnd::CRLF}) {
        const int id = end == LineEnd::LF ? ID_FILE_LINE_ENDS_LF : ID_FILE_LINE_ENDS_CRLF;
        HandleCommand(id, [this, end] { m_doc.SetLineEnds(end); });
        // A block is written in its file's own line ends.
        HandleUpdate(id, [this, end](CCmdUI &ui) {
            ui.SetCheck(m_doc.Form().Uniform() == end ? 1 : 0);
            ui.Enable(!m_doc.BlockSource());
        });
    }
    HandleUpdate(ID_INDICATOR_LINE_ENDS, [this](CCmdUI &ui) {
        ui.SetText(m_doc.LineEndsText());
        ui.Enable();
    });
    HandleCommand(ID_INSERT_LIBRARY, [this] { OnInsertLibrary(); });
    using drawingexport::CopyAsStyle;
    const std::pair<int, CopyAsStyle> copyAs[] = {
        {ID_EDIT_COPY_AS_MARKDOWN, CopyAsStyle::Markdown}, {ID_EDIT_COPY_AS_SLASHES, CopyAsStyle::SlashComment},
        {ID_EDIT_COPY_AS_HASHES, CopyAsStyle::HashComment}, {ID_EDIT_COPY_AS_STARS, CopyAsStyle::StarComment},
        {ID_EDIT_COPY_AS_TEXT, CopyAsStyle::PlainText}};
    for (const auto &[id, style] : copyAs) {
        // A structured binding can't be captured by a lambda before C++20, hence the plain copy.
        const CopyAsStyle s = style;
        HandleCommand(id, [this, s] { CopyAs(s); });
    }
}

bool CEditCommands::HasClipboardText() const
{
    return m_doc.Host() && m_doc.Host()->ClipboardHasText();
}

// Shared by Copy and Cut. The text is taken while the selection still stands, and only Cut goes on
// to clear it. The null sender means that no view is left out of the update.
void CEditCommands::CopyRegion(bool erase)
{
    const QByteArray text = m_doc.RegionText(erase);
    if (m_doc.Host())
        m_doc.Host()->SetClipboardText(text);
    if (erase) {
        m_doc.ClearSelection();
        m_doc.UpdateAllViews(nullptr);
    }
}

void CEditCommands::CopyAs(drawingexport::CopyAsStyle style)
{
    if (!m_doc.HasGrid() || !m_doc.Host())
        return;
    const QList<QByteArray> block = drawingexport::BlockRows(m_doc.Rows(), drawingexport::ExportRect(m_doc));
    m_doc.Host()->SetClipboardText(drawingexport::CopyAsText(block, style));
}

// One positive dimension is enough for a message: a cut of 3 by 0 is reported, while 0 by 0, or a
// default QSize of -1 by -1, stays silent.
void CEditCommands::SayCut(QSize cut)
{
    if ((cut.width() > 0 || cut.height() > 0) && m_doc.Host())
        m_doc.Host()->ShowStatusMessage(COrvendalDoc::CutMessage(cut));
}

void CEditCommands::OnEditCopy()
{
    CopyRegion(false);
}

void CEditCommands::OnEditCut()
{
    if (!m_doc.HasSelection())
        return;
    // The undo state has to be saved before CopyRegion, which erases the cells and drops the
    // selection.
    m_doc.PushUndo();
    CopyRegion(true);
    m_doc.SetModifiedFlag(true);
}

// The menu item is enabled by the clipboard alone, so the command can arrive with nothing
// selected; that case gets a message instead of a paste.
void CEditCommands::OnEditPaste(Blanks blanks)
{
    if (!m_doc.HasSelection()) {
        AfxMessageBox(QLatin1String(kNeedPoint));
        return;
    }
    if (!m_doc.Host())
        return;
    const std::optional<QByteArray> text = m_doc.Host()->ClipboardText();
    // The test is on the optional, not on its length, so empty text still reaches PlaceText. The
    // pointer from constData is valid only while text lives.
    if (text)
        SayCut(m_doc.PlaceText(text->constData(), blanks));
}

void CEditCommands::OnEditPasteTransparent()
{
    OnEditPaste(Blanks::Keep);
}

void CEditCommands::OnInsertText()
{
    if (!m_doc.HasSelection()) {
        AfxMessageBox(QLatin1String(kNeedPointText));
        return;
    }
    QByteArray text;
    // AskText returns false when the dialog is cancelled, and the drawing is then left alone.
    if (m_doc.Host() && m_doc.Host()->AskText(text))
        SayCut(m_doc.PlaceText(text.constData()));
}

// The selection is checked before the file chooser opens, so the user doesn't pick a file that
// can't be placed. Cancelling the chooser ends the command without a message.
void CEditCommands::OnInsertLibrary()
{
    if (!m_doc.HasSelection()) {
        AfxMessageBox(QLatin1String(kNeedPoint));
        return;
    }
    QString path;
    if (!m_doc.Host() || !m_doc.Host()->AskLibraryFile(path))
        return;
    QByteArray text;
    // Only Ok changes the drawing; the other results just show a message. With no default label, a
    // compiler can warn when a new ReadResult value isn't handled.
    switch (textfile::ReadLibraryFile(path, text)) {
    case textfile::ReadResult::Ok:
        SayCut(m_doc.PlaceText(text.constData()));
        return;
    case textfile::ReadResult::TooLarge:
        AfxMessageBox(QStringLiteral("This library file is too large: at most %1 characters can be inserted.")
                          .arg(textfile::kLibraryMaxText));
        return;
    case textfile::ReadResult::OpenFailed:
        AfxMessageBox(QStringLiteral("Can't open file"));
        return;
    case textfile::ReadResult::ReadFailed:
        // Opened, then failed part way: nothing of it is placed.
        AfxMessageBox(QStringLiteral("Read error"));
        // A second box names the file that failed.
        AfxMessageBox(path);
        return;
    }
}
