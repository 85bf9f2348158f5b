#pragma once

#include "document/dochost.h"
#include "document/orvendaldoc.h"

#include <QByteArray>
#include <algorithm>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// Pieces every fuzz target shares: a host that answers the document's
// questions from the input, the checks that a document is still whole, and a
// scratch folder for files and settings. A failed check prints what broke and
// aborts, so libFuzzer keeps the input as a crash.

[[noreturn]] void FuzzFail(const char *what, const char *file, int line);
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : FuzzFail(#cond, __FILE__, __LINE__))

// Answers the document's dialogs and holds a clipboard of its own.
class CFuzzHost : public CDocHost
{
public:
    bool AskDocSize(int &width, int &height) override;
    bool AskText(QByteArray &text) override;
    bool AskLibraryFile(QString &path) override;
    bool ClipboardHasText() const override { return m_clipboard.has_value(); }
    std::optional<QByteArray> ClipboardText() const override { return m_clipboard; }
    void SetClipboardText(const QByteArray &text) override { m_clipboard = text; }

    int m_width = 80;
    int m_height = 24;
    bool m_sizeOk = true;
    QByteArray m_text;
    bool m_textOk = true;
    QString m_libraryPath;
    bool m_libraryOk = true;
    std::optional<QByteArray> m_clipboard;
};

// Reads the input from the front: bytes, numbers in a range, the rest.
class CFuzzInput
{
public:
    CFuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // lo to hi inclusive, from one byte (two when the range needs it).
    int Range(int lo, int hi);
    QByteArray Rest() const;
    size_t Left() const { return m_size - m_pos; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Once per process: a scratch folder (in /dev/shm when there is one) with
// XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR, TMPDIR and HOME pointing
// into it, so no target ever reads or writes the user's settings or state,
// and a message presenter that records every text.
void FuzzSetUp();
const QString &FuzzScratch();
QStringList &FuzzMessages();

// The host of FuzzDocument's document, with every answer reset to its
// default.
CFuzzHost &FuzzHost();
// A blank document of the given size with an empty ring, no selection and
// not modified. It is one document, kept between runs: a new size is made
// through the new-document hook, as File > New makes it.
COrvendalDoc &FuzzDocument(int width, int height);

// The grid and every undo snapshot have `height` rows of `width` cells and a
// terminating zero, no cell holds 0, the rows do not overlap, and the
// selection lies inside the grid or is cleared.
void FuzzCheckDocument(const COrvendalDoc &doc, int width, int height);

// A grid of that shape, every byte 'Q' but the terminating zeros, for the
// readers that fill a grid given to them.
CGridRows FuzzAllocRows(int width, int height);
QByteArray FuzzCells(const CGridRows &rows, int width, int height);
// Each row has its terminating zero and no cell holds 0.
void FuzzCheckRows(const CGridRows &rows, int width, int height);

// All cells, row after row, without the terminating zeros.
QByteArray FuzzCells(const COrvendalDoc &doc);
// Fills the grid from the input's bytes (a zero becomes a blank) without
// going through any document operation.
void FuzzFillCells(COrvendalDoc &doc, const QByteArray &bytes);

// Writes the bytes to a file in the scratch folder and returns its path.
// The placement rules as a model over width x height cells: CR is skipped, LF
// goes down a row to the anchor column (and past the last row ends the
// text), any other byte is stored while the column is inside the grid.
void FuzzPlace(QByteArray &cells, int width, int height, int x, int y, const QByteArray &text);

// What a placement leaves: the grid grown to hold the text from (x, y), up to
// the largest grid, its old cells kept in place and the text written over
// them; and the selection's far corner, on the placed text's far edge.
struct CFuzzPlaced
{
    QByteArray cells;
    int width = 0;
    int height = 0;
    int x2 = 0;
    int y2 = 0;
};
CFuzzPlaced FuzzPlaced(const QByteArray &cells, int width, int height, int x, int y, const QByteArray &text);

QString FuzzWriteFile(const QString &name, const QByteArray &bytes);
QByteArray FuzzReadFile(const QString &path);

// Feeds `bytes` to a reader in pieces of 1 to maxPiece bytes whose sizes
// follow `seed`, as a file read in chunks splits a CR LF pair or a long line,
// then finishes it.
template <typename Reader>
void FeedInPieces(Reader &reader, const QByteArray &bytes, unsigned seed, int maxPiece)
{
    for (qsizetype pos = 0; pos < bytes.size();) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype piece = std::min<qsizetype>(bytes.size() - pos, 1 + (seed >> 16) % maxPiece);
        const bool more = reader.Feed(bytes.constData() + pos, piece);
        pos += piece;
        if (!more)
            break;
    }
    reader.Finish();
}
