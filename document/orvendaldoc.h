#pragma once

#include "document/drawingexport.h"
#include "document/fileform.h"
#include "document/gridrows.h"
#include "document/textfile.h"
#include "framework/document.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSize>
#include <memory>
#include <vector>

class CBlockSource;
class CDocHost;

// Whether the blanks of a text or block written into the grid cover the cells
// under them or leave them as they are.
enum class Blanks { Cover, Keep };

// The drawing: a grid of one-byte cells, its 16 undo snapshots (which hold
// the steps to redo as well) and the selection. It owns the new, open and save
// hooks and offers the operations that the edit commands (editing/) bind. It
// shows no dialog itself: it asks its host, and its hooks return what
// happened for the framework to show.
class COrvendalDoc : public CDocument
{
public:
    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 256;
    static constexpr int kUndoSlots = 16;

    // A drawing of `size` cells (kept within the smallest and largest grid),
    // blank; the first New keeps that size without asking.
    COrvendalDoc(CDocHost *host, QSize size);
    ~COrvendalDoc() override;

    CDocOutcome OnNewDocument() override;
    CDocOutcome OnOpenDocument(const QString &path) override;
    CDocOutcome OnSaveDocument(const QString &path) override;
    std::optional<QString> SaveQuestion(const QString &path) const override;
    // "FILE:LINE" opens the code or comment block around that line of FILE
    // as the drawing; its saves write back only the block.
    QString FileOf(const QString &opened) const override;
    QString Location() const override;
    QString TitleFor(const QString &path) const override;
    bool KeepsOtherChanges(const QString &target) const override;
    // The block the drawing was read from, or null for a whole file.
    const CBlockSource *BlockSource() const { return m_block.get(); }
    // A recovered drawing's path: a block's location binds the drawing to
    // that block again (the grid stays); false, with no path, when the block
    // cannot be found, so that Save asks for a name.
    bool TakeRecoveredPath(const QString &path);
    // File > New Block... and --new-block FILE:LINE, after a New: the blank
    // drawing becomes a new block that the first save inserts after LINE of
    // FILE. Fails, with the message to show and the drawing as it was, when
    // no block can go there.
    CDocOutcome StartNewBlock(const QString &location);
    // Puts a recovered drawing in place of the current one: its size and its
    // height rows of width cells, with an empty undo ring, marked modified.
    // The size is not remembered for the next start. Fails when the grids
    // cannot be built ("Memory error" to show); the drawing stays.
    // Without a form it saves as a new drawing with CR LF line ends.
    CDocOutcome TakeRecovered(int width, int height, const QByteArray &cells, const CFileForm *form = nullptr);

    // File > Line Ends: every line of the next save ends so.
    void SetLineEnds(LineEnd end);
    // The status pane's text: "LF", "CR LF" or "Mixed".
    QString LineEndsText() const;
    // The grid size remembered at the last New, from the settings, for the
    // drawing of the next start.
    static QSize RememberedSize();
    // The line ends of a new drawing, from the settings.
    static LineEnd DefaultLineEnd();

    // Undo ring. A push records a new step and gives up the steps to redo;
    // Undo and Redo exchange the grid with the snapshot they restore, so the
    // ring holds both directions in the memory allocated with the grid.
    void PushUndo();
    void ResetUndo();
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndo() const { return m_undoCurrent != m_undoOldest; }
    bool CanRedo() const { return m_undoCurrent != m_undoNewest; }
    // The step just pushed brings the selection back with its grid: Undo
    // restores the selection as it is now, Redo the one it had after the step
    // (a block move's selection travels with the block).
    void KeepSelectionWithStep();

    // Writes a zero-terminated text from the selection's anchor. A text that
    // reaches past the right or bottom edge grows the grid to hold it, up to
    // the largest grid, in the same undo step; the placed text is selected
    // afterwards. Returns the columns and rows cut at the largest grid (0 x 0
    // when none).
    QSize PlaceText(const char *text, Blanks blanks = Blanks::Cover);
    // The region's text, each row followed by CR LF; blanks the cells when
    // `erase` is set. The selection's rectangle, or the whole grid without one.
    QByteArray RegionText(bool erase);

    bool HasSelection() const { return m_selX1 != -1; }
    bool HasInsertionPoint() const { return HasSelection() && m_selX1 == m_selX2 && m_selY1 == m_selY2; }
    // The cells the selection covers (CellsBetween its corners, kept inside
    // the grid); a null rectangle without a selection.
    QRect SelectedCells() const;
    void ClearSelection() { m_selX1 = m_selY1 = m_selX2 = m_selY2 = -1; }
    // Edit > Select All: every cell, the far corner on the grid's bottom-right
    // edge.
    void SelectAll();
    // Whether the selection still lies in the grid: the anchor on a cell, the
    // far corner on a cell, or on the right or bottom edge where it lay on
    // that same edge of the grid before (`before`, the size it was made on).
    bool SelectionFits(QSize before) const;

    // Grid memory at the current size. Each shows "Memory error" and fails,
    // leaving nothing half built.
    bool AllocRows(CGridRows &target);
    void FreeRows();
    bool AllocUndo();
    void FreeUndo();

    // The dialogs, file chooser and clipboard the drawing's commands ask
    // through; null in tests that need none.
    CDocHost *Host() const { return m_host; }
    bool HasGrid() const { return bool(m_rows); }
    const CGridRows &Rows() const { return m_rows; }
    // How the file the drawing came from is laid out.
    const CFileForm &Form() const { return m_form; }

    // What a placement that reached past the largest grid lost, for the
    // status bar's message pane.
    static QString CutMessage(QSize cut);

    // Fields, in this order.
    int m_undoOldest = 0;
    int m_undoCurrent = 0;
    // The newest snapshot held: from m_undoCurrent + 1 up to it, the grids
    // that Undo replaced, which Redo brings back in turn.
    int m_undoNewest = 0;
    CGridRows m_undo[kUndoSlots];
    int m_firstNew = 1;
    int m_selX1 = -1;
    int m_selY1 = -1;
    int m_selX2 = -1;
    int m_selY2 = -1;
    CGridRows m_rows;
    int m_width = 80;
    int m_height = 24;
    // The open file held more than the largest grid; saving over it asks.
    bool m_cutOnOpen = false;
    // The selection each undo slot brings back with its grid, when its step
    // keeps one (KeepSelectionWithStep).
    struct CStepSelection
    {
        bool kept = false;
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    };
    CStepSelection m_undoSelection[kUndoSlots];
    // How the file the drawing came from is laid out, for the next save.
    CFileForm m_form;

private:
    static bool AllocGrid(CGridRows &target, int width, int height);
    static void SayMemoryError();
    // Fails with "Memory error" (the table of snapshots: "Memory Error!").
    CDocOutcome ReplaceGrids(int width, int height);
    void CopyGrid(const CGridRows &from, CGridRows &to) const;
    void ExchangeWithSnapshot(int slot);
    bool GrowTo(int width, int height);
    void Place(const char *text, QSize placed, Blanks blanks);
    CDocOutcome OpenBlock(const QString &file, int line);
    // The scratch grid read at an open becomes the drawing: grown to fit the
    // extent, never shrunk; what lies beyond the largest grid is cut and said.
    CDocOutcome TakeScratch(CGridRows &scratch, const textfile::CGridExtent &extent, const QString &name);
    CDocOutcome SaveBlock(const QString &path);
    // After a save: a new comment that joined the comment around it makes
    // that whole comment the drawing.
    CDocOutcome FollowJoinedBlock();
    // A failed save's message; success for a good one.
    static CDocOutcome SaveResultOutcome(textfile::SaveResult result);
    // After a good save: the file holds these bytes and what is shown.
    void TakeSaved(const QByteArray &bytes);
    // The drawing's rows as a block holds them: trailing blanks trimmed and
    // trailing blank rows dropped.
    QByteArrayList TrimmedRows() const;

    CDocHost *m_host;
    std::unique_ptr<CBlockSource> m_block;
    // The block was found again at its line when a recovered drawing came
    // back: what stands there now may not be the block the drawing was.
    bool m_blockRecovered = false;
};
