#include "document/orvendaldoc.h"

#include "document/dochost.h"
#include "document/textfile.h"
#include "shell/commands/commandids.h"
#include "shell/framework/cmdui.h"
#include "shell/framework/message.h"
#include "shell/framework/settingsstore.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace ids;

namespace {

const QString kSection = QStringLiteral("default");

const char kNeedPoint[] = "Please Shift+Click an insertion point before using this command";
const char kNeedPointText[] = "Please use Shift+Click to select an insertion point before using this command";

int SizeSetting(const char *name, int fallback)
{
    const int v = CSettingsStore::GetProfileInt(kSection, QLatin1String(name), fallback);
    // Only a store edited from outside holds a size the dialog would refuse.
    return std::clamp(v, COrvendalDoc::kMinSize, COrvendalDoc::kMaxSize);
}

void ShowReadError(const QString &path)
{
    AfxMessageBox(QStringLiteral("Read error"));
    AfxMessageBox(path);
}

} // namespace

COrvendalDoc::COrvendalDoc(CDocHost *host) : m_host(host)
{
    m_width = SizeSetting("x", 80);
    m_height = SizeSetting("y", 24);
    ClearSelection();
    m_firstNew = 1;
    if (AllocRows(m_rows))
        AllocUndo();
    RegisterCommands();
}

COrvendalDoc::~COrvendalDoc()
{
    FreeUndo();
    FreeRows();
}

void COrvendalDoc::RegisterCommands()
{
    HandleCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    HandleUpdate(ID_EDIT_UNDO, [this](CCmdUI &ui) { ui.Enable(CanUndo()); });
    HandleCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    HandleCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    HandleUpdate(ID_EDIT_CUT, [this](CCmdUI &ui) { ui.Enable(HasSelection()); });
    HandleCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    HandleUpdate(ID_EDIT_PASTE, [this](CCmdUI &ui) { ui.Enable(m_host && m_host->ClipboardHasText()); });
    HandleCommand(ID_INSERT_TEXT, [this] { OnInsertText(); });
    HandleCommand(ID_INSERT_LIBRARY, [this] { OnInsertLibrary(); });
}

// ---- Grid memory -----------------------------------------------------------

bool COrvendalDoc::AllocGrid(CGridRows &target, int width, int height)
{
    target = CGridRows();
    const size_t stride = static_cast<size_t>(width) + 1;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[stride * static_cast<size_t>(height)]);
    std::vector<char *> rows;
    try {
        rows.resize(static_cast<size_t>(height));
    } catch (const std::bad_alloc &) {
        bytes.reset();
    }
    if (!bytes) {
        AfxMessageBox(QStringLiteral("Memory error"));
        return false;
    }
    // Blank from the start, so no cell ever holds 0, not even before the
    // first New or Open fills the grid.
    for (int r = 0; r < height; ++r) {
        char *row = bytes.get() + stride * static_cast<size_t>(r);
        std::memset(row, ' ', static_cast<size_t>(width));
        row[width] = '\0';
        rows[static_cast<size_t>(r)] = row;
    }
    target.bytes = std::move(bytes);
    target.rows = std::move(rows);
    return true;
}

bool COrvendalDoc::AllocRows(CGridRows &target)
{
    return AllocGrid(target, m_width, m_height);
}

void COrvendalDoc::FreeRows()
{
    m_rows = CGridRows();
}

bool COrvendalDoc::AllocUndo()
{
    m_undoOldest = m_undoCurrent = 0;
    for (int i = 0; i < kUndoSlots; ++i) {
        if (!AllocRows(m_undo[i])) {
            FreeUndo();
            return false;
        }
    }
    ResetUndo();
    return true;
}

void COrvendalDoc::FreeUndo()
{
    for (CGridRows &snapshot : m_undo)
        snapshot = CGridRows();
}

void COrvendalDoc::CopyGrid(const CGridRows &from, CGridRows &to) const
{
    if (!from || !to)
        return;
    std::memcpy(to.bytes.get(), from.bytes.get(),
                static_cast<size_t>(m_width + 1) * static_cast<size_t>(m_height));
}

// Builds the grid and ring of the new size before letting the old ones go,
// so a failed allocation leaves the drawing whole. The new ring is empty.
bool COrvendalDoc::ReplaceGrids(int width, int height)
{
    CGridRows rows;
    if (!AllocGrid(rows, width, height))
        return false;
    std::unique_ptr<CGridRows[]> undo(new (std::nothrow) CGridRows[kUndoSlots]);
    if (!undo) {
        AfxMessageBox(QStringLiteral("Memory Error!"));
        return false;
    }
    for (int i = 0; i < kUndoSlots; ++i)
        if (!AllocGrid(undo[i], width, height))
            return false;

    FreeUndo();
    FreeRows();
    m_width = width;
    m_height = height;
    m_rows = std::move(rows);
    for (int i = 0; i < kUndoSlots; ++i)
        m_undo[i] = std::move(undo[i]);
    ResetUndo();
    return true;
}

// ---- Hooks -----------------------------------------------------------------

// File > New, after the framework has reset the title, path and modified flag.
// The first call (at start-up) asks nothing and keeps the remembered size.
bool COrvendalDoc::OnNewDocument()
{
    int width = m_width;
    int height = m_height;
    if (!m_firstNew) {
        if (!m_host || !m_host->AskDocSize(width, height))
            return false;
        width = std::clamp(width, kMinSize, kMaxSize);
        height = std::clamp(height, kMinSize, kMaxSize);
    }
    m_firstNew = 0;
    if (!ReplaceGrids(width, height))
        return false;

    CSettingsStore::WriteProfileInts(kSection, {{QStringLiteral("x"), m_width}, {QStringLiteral("y"), m_height}});

    // A selection made on a larger grid may no longer fit; one that still
    // lies inside stays.
    if (HasSelection()
        && (std::max(m_selX1, m_selX2) >= m_width || std::max(m_selY1, m_selY2) >= m_height))
        ClearSelection();
    return true;
}

// File > Open: the file is read into the grid at its present size.
bool COrvendalDoc::OnOpenDocument(const QString &path)
{
    // 1. The ring goes first, so even an open that fails has emptied it.
    ResetUndo();
    if (!m_rows)
        return false;
    // 2. Read into a scratch grid; the drawing changes only when all went well.
    CGridRows scratch;
    if (!AllocRows(scratch))
        return false;
    if (textfile::ReadGridFile(path, scratch, m_width, m_height) != textfile::ReadResult::Ok) {
        ShowReadError(path);
        return false;
    }
    CopyGrid(scratch, m_rows);
    SetModifiedFlag(false);
    return true;
}

// File > Save and Save As. The old file is replaced only once the new one is
// completely written.
bool COrvendalDoc::OnSaveDocument(const QString &path)
{
    if (!m_rows)
        return false;
    const QByteArray bytes = textfile::GridFileText(m_rows, m_width, m_height);
    switch (textfile::SaveFile(path, bytes)) {
    case textfile::SaveResult::Ok:
        SetModifiedFlag(false);
        return true;
    case textfile::SaveResult::OpenFailed:
        AfxMessageBox(QStringLiteral("File error"));
        return false;
    case textfile::SaveResult::WriteFailed:
        AfxMessageBox(QStringLiteral("Write error"));
        return false;
    case textfile::SaveResult::CommitFailed:
        AfxMessageBox(QStringLiteral("Can't close file"));
        return false;
    }
    return false;
}

bool COrvendalDoc::TakeRecovered(int width, int height, const QByteArray &cells)
{
    if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize
        || cells.size() != qsizetype(width) * height)
        return false;
    if ((width != m_width || height != m_height || !m_rows) && !ReplaceGrids(width, height))
        return false;
    for (int r = 0; r < height; ++r)
        std::memcpy(m_rows[r], cells.constData() + qsizetype(r) * width, size_t(width));
    ResetUndo();
    if (HasSelection()
        && (std::max(m_selX1, m_selX2) >= m_width || std::max(m_selY1, m_selY2) >= m_height))
        ClearSelection();
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
    return true;
}

// ---- Undo ring ---------------------------------------------------------------

void COrvendalDoc::PushUndo()
{
    m_undoCurrent = (m_undoCurrent + 1) % kUndoSlots;
    if (m_undoCurrent == m_undoOldest)
        m_undoOldest = (m_undoOldest + 1) % kUndoSlots;
    CopyGrid(m_rows, m_undo[m_undoCurrent]);
}

void COrvendalDoc::ResetUndo()
{
    m_undoOldest = m_undoCurrent = 0;
}

void COrvendalDoc::OnEditUndo()
{
    if (!CanUndo())
        return;
    CopyGrid(m_undo[m_undoCurrent], m_rows);
    m_undoCurrent = m_undoCurrent == 0 ? kUndoSlots - 1 : m_undoCurrent - 1;
    // The cells now differ from what was last saved or opened.
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
}

// ---- Placement and region text -----------------------------------------------

void COrvendalDoc::PlaceText(const char *text)
{
    // Callers make sure of a selection; an anchor outside the grid would
    // write outside it, so such a call does nothing at all.
    if (m_selX1 < 0 || m_selX1 >= m_width || m_selY1 < 0 || m_selY1 >= m_height || !m_rows)
        return;
    // 1. Start at the anchor. 2. One undo step, even for an empty text.
    int col = m_selX1;
    int row = m_selY1;
    PushUndo();
    // 3. Only LF starts a line; CR is ignored; what leaves the grid is dropped.
    for (const char *p = text; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n') {
            if (++row == m_height)
                break;
            col = m_selX1;
            continue;
        }
        if (col < m_width)
            m_rows[row][col] = *p;
        ++col;
    }
    // 4. to 6. However the loop ended.
    ClearSelection();
    UpdateAllViews(nullptr);
    SetModifiedFlag(true);
}

QByteArray COrvendalDoc::RegionText(bool erase)
{
    if (!m_rows)
        return {};
    int left = 0, top = 0, right = m_width, bottom = m_height;
    if (HasSelection()) {
        left = std::min(m_selX1, m_selX2);
        right = std::max(m_selX1, m_selX2);
        top = std::min(m_selY1, m_selY2);
        bottom = std::max(m_selY1, m_selY2);
        // The corners always lie inside the grid; keep it so even if they don't.
        left = std::clamp(left, 0, m_width);
        right = std::clamp(right, 0, m_width);
        top = std::clamp(top, 0, m_height);
        bottom = std::clamp(bottom, 0, m_height);
    }
    QByteArray text;
    text.reserve((bottom - top) * (right - left + 2));
    for (int r = top; r < bottom; ++r) {
        for (int c = left; c < right; ++c) {
            text.append(m_rows[r][c]);
            if (erase)
                m_rows[r][c] = ' ';
        }
        text.append("\r\n", 2);
    }
    return text;
}

void COrvendalDoc::CopyRegion(bool erase)
{
    const QByteArray text = RegionText(erase);
    if (m_host)
        m_host->SetClipboardText(text);
    if (erase) {
        ClearSelection();
        UpdateAllViews(nullptr);
    }
}

// ---- Commands ------------------------------------------------------------------

void COrvendalDoc::OnEditCopy()
{
    CopyRegion(false);
}

void COrvendalDoc::OnEditCut()
{
    if (!HasSelection())
        return;
    PushUndo();
    CopyRegion(true);
    SetModifiedFlag(true);
}

void COrvendalDoc::OnEditPaste()
{
    if (!HasSelection()) {
        AfxMessageBox(QLatin1String(kNeedPoint));
        return;
    }
    if (!m_host)
        return;
    const std::optional<QByteArray> text = m_host->ClipboardText();
    if (text)
        PlaceText(text->constData());
}

void COrvendalDoc::OnInsertText()
{
    if (!HasSelection()) {
        AfxMessageBox(QLatin1String(kNeedPointText));
        return;
    }
    QByteArray text;
    if (m_host && m_host->AskText(text))
        PlaceText(text.constData());
}

void COrvendalDoc::OnInsertLibrary()
{
    if (!HasSelection()) {
        AfxMessageBox(QLatin1String(kNeedPoint));
        return;
    }
    QString path;
    if (!m_host || !m_host->AskLibraryFile(path))
        return;
    QByteArray text;
    switch (textfile::ReadLibraryFile(path, text)) {
    case textfile::ReadResult::Ok:
        PlaceText(text.constData());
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
        ShowReadError(path);
        return;
    }
}
