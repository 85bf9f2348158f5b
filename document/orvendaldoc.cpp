#include "document/orvendaldoc.h"

#include "document/blockedit.h"
#include "document/blocksource.h"
#include "document/dochost.h"
#include "document/docsettings.h"
#include "document/selectioncells.h"
#include "document/textfile.h"
#include "framework/filestamp.h"
#include "framework/message.h"
#include "framework/settingsstore.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

int SizeSetting(QLatin1StringView name, int fallback)
{
    const int v = CSettingsStore::GetProfileInt(settingskeys::kDefault, name, fallback);
    // Only a store edited from outside holds a size the dialog would refuse.
    return std::clamp(v, COrvendalDoc::kMinSize, COrvendalDoc::kMaxSize);
}

QString FileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

CDocOutcome MemoryError()
{
    return CDocOutcome::Failed(QStringLiteral("Memory error"));
}

// "Read error", then the file's path.
CDocOutcome ReadError(const QString &path)
{
    return CDocOutcome::Failed(QStringLiteral("Read error")).Say(path);
}

} // namespace

COrvendalDoc::COrvendalDoc(CDocHost *host, QSize size) : m_host(host)
{
    m_width = std::clamp(size.width(), kMinSize, kMaxSize);
    m_height = std::clamp(size.height(), kMinSize, kMaxSize);
    ClearSelection();
    m_firstNew = 1;
    m_form = CFileForm::NewDrawing(DefaultLineEnd());
    if (AllocRows(m_rows))
        AllocUndo();
}

COrvendalDoc::~COrvendalDoc()
{
    FreeUndo();
    FreeRows();
}

// ---- Grid memory -----------------------------------------------------------

bool COrvendalDoc::AllocGrid(CGridRows &target, int width, int height)
{
    // Blank from the start, so no cell ever holds 0, not even before the
    // first New or Open fills the grid.
    return AllocBlankRows(target, width, height);
}

// The grid memory that no hook or operation result can report: at
// construction, for an undo step after the grid grew, for a growing placement.
void COrvendalDoc::SayMemoryError()
{
    AfxMessageBox(QStringLiteral("Memory error"));
}

bool COrvendalDoc::AllocRows(CGridRows &target)
{
    if (AllocGrid(target, m_width, m_height))
        return true;
    SayMemoryError();
    return false;
}

void COrvendalDoc::FreeRows()
{
    m_rows = CGridRows();
}

bool COrvendalDoc::AllocUndo()
{
    ResetUndo();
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
CDocOutcome COrvendalDoc::ReplaceGrids(int width, int height)
{
    CGridRows rows;
    if (!AllocGrid(rows, width, height))
        return MemoryError();
    std::unique_ptr<CGridRows[]> undo(new (std::nothrow) CGridRows[kUndoSlots]);
    if (!undo)
        return CDocOutcome::Failed(QStringLiteral("Memory Error!"));
    for (int i = 0; i < kUndoSlots; ++i)
        if (!AllocGrid(undo[i], width, height))
            return MemoryError();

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
CDocOutcome COrvendalDoc::OnNewDocument()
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
    const QSize before(m_width, m_height);
    if (CDocOutcome built = ReplaceGrids(width, height); !built)
        return built;
    m_cutOnOpen = false;
    m_form = CFileForm::NewDrawing(DefaultLineEnd());
    m_block.reset();

    CSettingsStore::WriteProfileInts(settingskeys::kDefault,
                                     {{settingskeys::kWidth, m_width}, {settingskeys::kHeight, m_height}});

    // A selection made on a larger grid may no longer fit; one that still
    // lies inside stays.
    if (!SelectionFits(before))
        ClearSelection();
    return true;
}

// File > Open, the recent files and the command line. A file that fits is
// read into the grid at its present size; a larger one grows the grid to fit,
// up to the largest grid, and what lies beyond that is cut and said at once.
// "FILE:LINE" reads the block around that line instead.
CDocOutcome COrvendalDoc::OnOpenDocument(const QString &path)
{
    // 1. The ring goes first, so even an open that fails has emptied it.
    ResetUndo();
    if (!m_rows)
        return false;
    QString file;
    int line = 0;
    if (CBlockSource::ParseLocation(path, file, line))
        return OpenBlock(file, line);
    // 2. Read into a scratch grid of the largest size; the drawing changes
    // only when all went well.
    // The reader blanks every cell it does not fill.
    CGridRows scratch;
    if (!AllocUnfilledRows(scratch, kMaxSize, kMaxSize))
        return MemoryError();
    textfile::CGridExtent extent;
    CFileForm form;
    QByteArray digest;
    if (textfile::ReadGridFile(path, scratch, kMaxSize, kMaxSize, &extent, &form, &digest) !=
        textfile::ReadResult::Ok)
        return ReadError(path);
    form.ChooseNewLines(DefaultLineEnd());
    CDocOutcome taken = TakeScratch(scratch, extent, FileName(path));
    if (!taken)
        return taken;
    SetFileDigest(digest);
    m_form = std::move(form);
    m_block.reset();
    return taken;
}

CDocOutcome COrvendalDoc::OpenBlock(const QString &file, int line)
{
    auto source = std::make_unique<CBlockSource>();
    if (m_block)
        *source = *m_block;
    const CBlockSource::ReadResult read = source->Read(file, line);
    if (read != CBlockSource::ReadResult::Ok)
        return CDocOutcome::Failed(CBlockSource::ErrorText(read, file, line));
    CGridRows scratch;
    if (!AllocGrid(scratch, kMaxSize, kMaxSize))
        return MemoryError();
    textfile::CGridTextReader reader(scratch, kMaxSize, kMaxSize);
    const QByteArray text = source->DrawingText();
    reader.Feed(text.constData(), text.size());
    reader.Finish();
    // Set first, so the title the open gives names the block.
    std::swap(m_block, source);
    CDocOutcome taken = TakeScratch(scratch, reader.Extent(), m_block->Title());
    if (!taken) {
        std::swap(m_block, source);
        return taken;
    }
    SetFileDigest(m_block->Digest());
    m_blockRecovered = false;
    m_form = CFileForm::NewDrawing(m_block->Block().eol == "\r\n" ? LineEnd::CRLF : LineEnd::LF);
    if (m_block->Block().unclosed && noticed)
        noticed(QStringLiteral("The code block at %1 is never closed: it runs to the end of the file.")
                    .arg(m_block->Title()));
    return taken;
}

// 3. of an open: grow, never shrink; built like a New of that size, the
// settings left alone. What lies beyond the largest grid is cut and said.
CDocOutcome COrvendalDoc::TakeScratch(CGridRows &scratch, const textfile::CGridExtent &extent, const QString &name)
{
    const int width = std::max(m_width, std::min(extent.columns, kMaxSize));
    const int height = std::max(m_height, std::min(extent.rows, kMaxSize));
    if (width != m_width || height != m_height)
        if (CDocOutcome built = ReplaceGrids(width, height); !built)
            return built;
    if (m_width == kMaxSize && m_height == kMaxSize)
        std::swap(m_rows, scratch);
    else
        for (int r = 0; r < m_height; ++r)
            std::memcpy(m_rows[r], scratch[r], static_cast<size_t>(m_width));
    m_cutOnOpen = extent.columns > kMaxSize || extent.rows > kMaxSize;
    SetModifiedFlag(false);
    CDocOutcome taken;
    if (m_cutOnOpen)
        taken.Say(QStringLiteral("%1 is larger than the largest drawing (%2 x %2 characters). The part beyond "
                                 "it is not shown, and saving would remove it.")
                      .arg(name)
                      .arg(kMaxSize));
    return taken;
}

// Over the file it came from, a cut drawing would lose the part not shown,
// and so would one whose file held more than could be kept.
std::optional<QString> COrvendalDoc::SaveQuestion(const QString &path) const
{
    if (!m_rows || !(m_cutOnOpen || m_form.lost) || path != GetPathName())
        return std::nullopt;
    const QString question = QStringLiteral("Saving will remove the part of %1 that is not shown. Save anyway?");
    return question.arg(m_block ? m_block->Title() : FileName(path));
}

// File > Save and Save As, once SaveQuestion has had its answer. The old file
// is replaced only once the new one is completely written.
CDocOutcome COrvendalDoc::OnSaveDocument(const QString &path)
{
    if (!m_rows)
        return false;
    if (m_block && QFileInfo(path).absoluteFilePath() == m_block->File())
        return SaveBlock(path);
    CFileForm written;
    const QByteArray bytes = textfile::FormFileText(m_rows, m_width, m_height, m_form, &written);
    if (CDocOutcome saved = SaveResultOutcome(textfile::SaveFile(path, bytes)); !saved)
        return saved;
    // The file now holds what is shown, whatever name it went to; the
    // drawing is a file of its own now.
    TakeSaved(bytes);
    m_form = std::move(written);
    m_block.reset();
    return true;
}

void COrvendalDoc::TakeSaved(const QByteArray &bytes)
{
    m_cutOnOpen = false;
    m_blockRecovered = false;
    CFileDigest digest;
    digest.Add(bytes.constData(), bytes.size());
    SetFileDigest(digest.Result());
    SetModifiedFlag(false);
}

CDocOutcome COrvendalDoc::SaveResultOutcome(textfile::SaveResult result)
{
    switch (result) {
    case textfile::SaveResult::Ok:
        return true;
    case textfile::SaveResult::OpenFailed:
        return CDocOutcome::Failed(QStringLiteral("File error"));
    case textfile::SaveResult::WriteFailed:
        return CDocOutcome::Failed(QStringLiteral("Write error"));
    case textfile::SaveResult::CommitFailed:
        return CDocOutcome::Failed(QStringLiteral("Can't close file"));
    }
    return false;
}

// Over the file a block came from: only the block's lines are written, into
// the file as it is now; a block changed or gone on disk is asked about.
CDocOutcome COrvendalDoc::SaveBlock(const QString &path)
{
    const CBlockSource::CPlan plan = m_block->Plan(TrimmedRows());
    const QString title = m_block->Title();
    // A recovered drawing's block was read again after the run that kept it
    // ended; whether another program changed it meanwhile is not known, so
    // the first save asks as for a block changed on disk.
    CBlockSource::Fit fit = plan.fit;
    if (m_blockRecovered && (fit == CBlockSource::Fit::Same || fit == CBlockSource::Fit::Moved))
        fit = CBlockSource::Fit::Changed;
    switch (fit) {
    case CBlockSource::Fit::Same:
    case CBlockSource::Fit::Moved:
        break;
    case CBlockSource::Fit::ReadFailed:
        return ReadError(path);
    case CBlockSource::Fit::EndsBlock:
        return CDocOutcome::Failed(
            QStringLiteral("Row %1 of the drawing would end the block %2 early; change it before saving.")
                .arg(plan.endingRow + 1)
                .arg(title));
    case CBlockSource::Fit::Changed: {
        const QString question = QStringLiteral(
            "The block %1 has been changed by another program since it was opened. Overwrite the block?\n"
            "No saves the drawing under another name.");
        const MsgAnswer answer = AfxMessageBox(question.arg(title), MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::No)
            RequestSaveAs();
        if (answer != MsgAnswer::Yes)
            return false;
        break;
    }
    case CBlockSource::Fit::Lost: {
        const QString question = QStringLiteral("The block %1 can no longer be found in %2: another program has "
                                                "changed it. Save the drawing under another name?");
        if (AfxMessageBox(question.arg(title, FileName(path)), MsgButtons::YesNo) == MsgAnswer::Yes)
            RequestSaveAs();
        return false;
    }
    }
    if (CDocOutcome saved = SaveResultOutcome(textfile::SaveFile(path, plan.bytes)); !saved)
        return saved;
    TakeSaved(plan.bytes);
    m_block->Saved(plan);
    // The save is done whatever following the joined block has to say.
    CDocOutcome saved = FollowJoinedBlock();
    saved.ok = true;
    return saved;
}

CDocOutcome COrvendalDoc::FollowJoinedBlock()
{
    QByteArrayList held = codeblock::TrimmedText(m_block->Block());
    while (!held.isEmpty() && held.last().isEmpty())
        held.removeLast();
    if (held == TrimmedRows())
        return true;
    CGridRows scratch;
    if (!AllocGrid(scratch, kMaxSize, kMaxSize))
        return MemoryError();
    textfile::CGridTextReader reader(scratch, kMaxSize, kMaxSize);
    const QByteArray text = m_block->DrawingText();
    reader.Feed(text.constData(), text.size());
    reader.Finish();
    ResetUndo();
    CDocOutcome taken = TakeScratch(scratch, reader.Extent(), m_block->Title());
    if (!taken)
        return taken;
    UpdateAllViews(nullptr);
    if (noticed)
        noticed(QStringLiteral("The new block joined the comment around it: the drawing is now %1.")
                    .arg(m_block->Title()));
    return taken;
}

CDocOutcome COrvendalDoc::StartNewBlock(const QString &location)
{
    QString file;
    int line = 0;
    if (!CBlockSource::ParseLocation(location, file, line))
        return CDocOutcome::Failed(QStringLiteral("%1 does not name a line of a file (FILE:LINE)").arg(location));
    auto source = std::make_unique<CBlockSource>();
    const CBlockSource::ReadResult read = source->StartNew(file, line);
    if (read != CBlockSource::ReadResult::Ok)
        return CDocOutcome::Failed(CBlockSource::ErrorText(read, file, line));
    m_block = std::move(source);
    m_blockRecovered = false;
    m_cutOnOpen = false;
    SetPathName(m_block->File());
    SetModifiedFlag(false);
    return true;
}

QByteArrayList COrvendalDoc::TrimmedRows() const
{
    QByteArrayList rows;
    for (int r = 0; r < m_height; ++r) {
        int len = m_width;
        while (len > 0 && m_rows[r][len - 1] == ' ')
            --len;
        rows.append(QByteArray(m_rows[r], len));
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QString COrvendalDoc::FileOf(const QString &opened) const
{
    QString file;
    int line = 0;
    return CBlockSource::ParseLocation(opened, file, line) ? QFileInfo(file).absoluteFilePath() : opened;
}

QString COrvendalDoc::Location() const
{
    // A new block has no place in the file yet: it has no name to open it
    // again, and a recovered copy is saved under a name asked for.
    return m_block && GetPathName() == m_block->File() ? m_block->Location() : GetPathName();
}

QString COrvendalDoc::TitleFor(const QString &path) const
{
    return m_block && path == m_block->File() ? m_block->Title() : CDocument::TitleFor(path);
}

bool COrvendalDoc::KeepsOtherChanges(const QString &target) const
{
    return m_block && target == m_block->File();
}

bool COrvendalDoc::TakeRecoveredPath(const QString &path)
{
    QString file;
    int line = 0;
    if (!CBlockSource::ParseLocation(path, file, line)) {
        SetPathName(path);
        return true;
    }
    auto source = std::make_unique<CBlockSource>();
    if (source->Read(file, line) != CBlockSource::ReadResult::Ok) {
        ClearPathName();
        return false;
    }
    m_block = std::move(source);
    m_blockRecovered = true;
    SetPathName(m_block->File());
    return true;
}

CDocOutcome COrvendalDoc::TakeRecovered(int width, int height, const QByteArray &cells, const CFileForm *form)
{
    if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize
        || cells.size() != qsizetype(width) * height)
        return false;
    const QSize before(m_width, m_height);
    if (width != m_width || height != m_height || !m_rows)
        if (CDocOutcome built = ReplaceGrids(width, height); !built)
            return built;
    for (int r = 0; r < height; ++r)
        std::memcpy(m_rows[r], cells.constData() + qsizetype(r) * width, size_t(width));
    m_form = form ? *form : CFileForm::NewDrawing(LineEnd::CRLF);
    ResetUndo();
    m_block.reset();
    if (!SelectionFits(before))
        ClearSelection();
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
    return true;
}

// ---- Settings ----------------------------------------------------------------

QSize COrvendalDoc::RememberedSize()
{
    return QSize(SizeSetting(settingskeys::kWidth, 80), SizeSetting(settingskeys::kHeight, 24));
}

// ---- Line ends ---------------------------------------------------------------

LineEnd COrvendalDoc::DefaultLineEnd()
{
    const QString value = CSettingsStore::GetProfileString(settingskeys::kDefault, settingskeys::kLineEnds,
                                                           QStringLiteral("crlf"));
    return value == QLatin1String("lf") ? LineEnd::LF : LineEnd::CRLF;
}

void COrvendalDoc::SetLineEnds(LineEnd end)
{
    if (m_form.SetLineEnds(end))
        SetModifiedFlag(true);
}

QString COrvendalDoc::LineEndsText() const
{
    switch (m_form.Uniform()) {
    case LineEnd::LF: return QStringLiteral("LF");
    case LineEnd::CRLF: return QStringLiteral("CR LF");
    case LineEnd::None: break;
    }
    return QStringLiteral("Mixed");
}

// ---- Undo ring ---------------------------------------------------------------

// The slots from m_undoOldest + 1 to m_undoCurrent hold the grids before
// each step, oldest first; those after it, up to m_undoNewest, the grids that
// Undo replaced. Together they are at most 15 steps.
void COrvendalDoc::PushUndo()
{
    m_undoCurrent = (m_undoCurrent + 1) % kUndoSlots;
    if (m_undoCurrent == m_undoOldest)
        m_undoOldest = (m_undoOldest + 1) % kUndoSlots;
    // A new step leads away from what Undo took back: it cannot come back.
    m_undoNewest = m_undoCurrent;
    m_undoSelection[m_undoCurrent] = CStepSelection{};
    // A slot last used at another size (before the grid grew) is made anew.
    CGridRows &slot = m_undo[m_undoCurrent];
    if (m_rows && slot && (slot.width != m_width || slot.height != m_height) && !AllocGrid(slot, m_width, m_height))
        SayMemoryError();
    CopyGrid(m_rows, slot);
}

void COrvendalDoc::KeepSelectionWithStep()
{
    m_undoSelection[m_undoCurrent] = CStepSelection{true, m_selX1, m_selY1, m_selX2, m_selY2};
}

void COrvendalDoc::ResetUndo()
{
    m_undoOldest = m_undoCurrent = m_undoNewest = 0;
}

void COrvendalDoc::OnEditUndo()
{
    if (!CanUndo())
        return;
    // The grid the snapshot replaces stays in its slot, for Redo.
    ExchangeWithSnapshot(m_undoCurrent);
    m_undoCurrent = m_undoCurrent == 0 ? kUndoSlots - 1 : m_undoCurrent - 1;
    // The cells now differ from what was last saved or opened.
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
}

void COrvendalDoc::OnEditRedo()
{
    if (!CanRedo())
        return;
    m_undoCurrent = (m_undoCurrent + 1) % kUndoSlots;
    // The slot takes back the grid from before the step, for the next Undo.
    ExchangeWithSnapshot(m_undoCurrent);
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
}

// Exchanging the two grids copies no cell; the snapshot brings its own size
// (the grid before a placement grew it). A ring whose allocation failed has
// nothing to give.
void COrvendalDoc::ExchangeWithSnapshot(int slot)
{
    CGridRows &snapshot = m_undo[slot];
    if (!m_rows || !snapshot)
        return;
    const QSize before(m_width, m_height);
    std::swap(m_rows, snapshot);
    m_width = m_rows.width;
    m_height = m_rows.height;
    CStepSelection &kept = m_undoSelection[slot];
    if (kept.kept) {
        CStepSelection now{true, m_selX1, m_selY1, m_selX2, m_selY2};
        m_selX1 = kept.x1;
        m_selY1 = kept.y1;
        m_selX2 = kept.x2;
        m_selY2 = kept.y2;
        kept = now;
    }
    if (!SelectionFits(before))
        ClearSelection();
}

// ---- Placement and region text -----------------------------------------------

namespace {

// The columns and rows a text covers from its first cell: its widest line and
// the lines up to the last one holding a character. CR takes no cell.
QSize TextExtent(const char *text)
{
    int widest = 0;
    int rows = 0;
    int column = 0;
    int row = 0;
    for (const char *p = text; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n') {
            ++row;
            column = 0;
            continue;
        }
        widest = std::max(widest, ++column);
        rows = row + 1;
    }
    return QSize(widest, rows);
}

} // namespace

QSize COrvendalDoc::PlaceText(const char *text, Blanks blanks)
{
    // Callers make sure of a selection; an anchor outside the grid would
    // write outside it, so such a call does nothing at all.
    if (m_selX1 < 0 || m_selX1 >= m_width || m_selY1 < 0 || m_selY1 >= m_height || !m_rows)
        return QSize(0, 0);
    const QSize extent = TextExtent(text);
    const int needColumns = m_selX1 + extent.width();
    const int needRows = m_selY1 + extent.height();
    // 1. One undo step, even for an empty text, and with the old size.
    PushUndo();
    // 2. Grown for what reaches past the edges, up to the largest grid.
    const int width = std::max(m_width, std::min(needColumns, kMaxSize));
    const int height = std::max(m_height, std::min(needRows, kMaxSize));
    if (width != m_width || height != m_height)
        GrowTo(width, height);
    Place(text, extent, blanks);
    return QSize(std::max(0, needColumns - m_width), std::max(0, needRows - m_height));
}

// Rebuilds the grid at a larger size with its cells in place. The ring keeps
// its snapshots at the size they were taken; a failed allocation leaves the
// grid as it was, and the text is cut at its edges.
bool COrvendalDoc::GrowTo(int width, int height)
{
    CGridRows grown;
    if (!AllocGrid(grown, width, height)) {
        SayMemoryError();
        return false;
    }
    for (int r = 0; r < m_height; ++r)
        std::memcpy(grown[r], m_rows[r], static_cast<size_t>(m_width));
    m_rows = std::move(grown);
    m_width = width;
    m_height = height;
    return true;
}

void COrvendalDoc::Place(const char *text, QSize placed, Blanks blanks)
{
    const int left = m_selX1;
    const int top = m_selY1;
    int col = left;
    int row = top;
    // 3. Only LF starts a line; CR is ignored; what leaves the grid is dropped.
    for (const char *p = text; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n') {
            if (++row == m_height)
                break;
            col = left;
            continue;
        }
        if (col < m_width && (blanks == Blanks::Cover || *p != ' '))
            m_rows[row][col] = *p;
        ++col;
    }
    // 4. However the loop ended: the placed text is the selection (an
    // insertion point at the anchor for a text of no cells), so a Ctrl+drag
    // moves it at once, 5. every view repaints, 6. the drawing is modified.
    if (placed.isEmpty()) {
        m_selX2 = left;
        m_selY2 = top;
    } else {
        m_selX2 = std::min(left + placed.width(), m_width);
        m_selY2 = std::min(top + placed.height(), m_height);
    }
    UpdateAllViews(nullptr);
    SetModifiedFlag(true);
}

QString COrvendalDoc::CutMessage(QSize cut)
{
    QStringList parts;
    if (cut.width() > 0)
        parts << (cut.width() == 1 ? QStringLiteral("1 column") : QStringLiteral("%1 columns").arg(cut.width()));
    if (cut.height() > 0)
        parts << (cut.height() == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(cut.height()));
    return QStringLiteral("The text reaches past the largest drawing (%1 x %1 characters): %2 of it cut.")
        .arg(kMaxSize)
        .arg(parts.join(QStringLiteral(" and ")));
}

void COrvendalDoc::SelectAll()
{
    m_selX1 = 0;
    m_selY1 = 0;
    m_selX2 = m_width;
    m_selY2 = m_height;
    UpdateAllViews(nullptr);
}

bool COrvendalDoc::SelectionFits(QSize before) const
{
    if (!HasSelection())
        return true;
    const bool edgeColumn = m_selX2 == m_width && before.width() == m_width;
    const bool edgeRow = m_selY2 == m_height && before.height() == m_height;
    return m_selX1 >= 0 && m_selY1 >= 0 && m_selX1 < m_width && m_selY1 < m_height && m_selX2 >= 0
           && m_selY2 >= 0 && (m_selX2 < m_width || edgeColumn) && (m_selY2 < m_height || edgeRow);
}

QRect COrvendalDoc::SelectedCells() const
{
    if (!HasSelection())
        return QRect();
    // The corners always lie inside the grid; keep it so even if they don't.
    return CellsBetween(std::clamp(m_selX1, 0, m_width), std::clamp(m_selY1, 0, m_height),
                        std::clamp(m_selX2, 0, m_width), std::clamp(m_selY2, 0, m_height));
}

QByteArray COrvendalDoc::RegionText(bool erase)
{
    if (!m_rows)
        return {};
    int left = 0, top = 0, right = m_width, bottom = m_height;
    if (HasSelection()) {
        const QRect cells = SelectedCells();
        left = cells.left();
        top = cells.top();
        right = left + cells.width();
        bottom = top + cells.height();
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
