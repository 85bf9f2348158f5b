/*
 * Keeps one document, one host and one scratch folder for the whole process, and resets the host
 * and document for each run. FuzzSetUp belongs before the rest, since it redirects the environment
 * and captures messages; CFuzzInput then turns raw bytes into sizes and choices. FuzzCheckDocument
 * tests grid, undo ring and selection, while FuzzPlaced works out on its own what placed text
 * leaves, in the same cell layout as FuzzCells. A failed check ends in FuzzFail, which prints the
 * recorded messages and aborts.
 */
#include "fuzz/fuzzsupport.h"

#include "framework/message.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

void FuzzFail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "\n==fuzz== check failed at %s:%d: %s\n", file, line, what);
    for (const QString &m : FuzzMessages())
        std::fprintf(stderr, "==fuzz== message shown: %s\n", qPrintable(m));
    // Abort skips the handlers registered with atexit, so after a failed check RemoveScratch does
    // not run and the scratch folder stays on disk.
    std::abort();
}

bool CFuzzHost::AskDocSize(int &width, int &height)
{
    if (!m_sizeOk)
        return false;
    width = m_width;
    height = m_height;
    return true;
}

bool CFuzzHost::AskText(QByteArray &text)
{
    if (m_textOk)
        text = m_text;
    return m_textOk;
}

bool CFuzzHost::AskLibraryFile(QString &path)
{
    if (m_libraryOk)
        path = m_libraryPath;
    return m_libraryOk;
}

// hi must not be below lo: hi == lo - 1 makes the span 0 and the modulo a division by zero. For 1
// to 300 two bytes are read, high byte first; 0x01 0x2D gives 301, 301 % 300 is 1, and the result
// is 2. With no input left Byte gives 0 and the result is lo.
int CFuzzInput::Range(int lo, int hi)
{
    const unsigned span = static_cast<unsigned>(hi - lo) + 1;
    unsigned v = Byte();
    if (span > 256)
        v = (v << 8) | Byte();
    return lo + static_cast<int>(v % span);
}

QByteArray CFuzzInput::Rest() const
{
    return QByteArray(reinterpret_cast<const char *>(m_data + m_pos), static_cast<qsizetype>(m_size - m_pos));
}

const QString &FuzzScratch()
{
    // Runs on the first call only. mkdtemp writes the chosen name over the X characters in place,
    // so the template must be writable. FuzzFail must not ask for this folder, since it can be
    // called while the static is still being built.
    static const QString dir = [] {
        const char *base = QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm" : "/tmp";
        QByteArray tmpl = QByteArray(base) + "/orvendal-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            FuzzFail("mkdtemp", __FILE__, __LINE__);
        return QString::fromLocal8Bit(tmpl);
    }();
    return dir;
}

QStringList &FuzzMessages()
{
    static QStringList messages;
    return messages;
}

namespace {
void RemoveScratch()
{
    QDir(FuzzScratch()).removeRecursively();
}
} // namespace

void FuzzSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString dir = FuzzScratch();
    QDir().mkpath(dir + QStringLiteral("/config"));
    QDir().mkpath(dir + QStringLiteral("/home"));
    setenv("XDG_CONFIG_HOME", qPrintable(dir + QStringLiteral("/config")), 1);
    setenv("XDG_STATE_HOME", qPrintable(dir + QStringLiteral("/state")), 1);
    setenv("HOME", qPrintable(dir + QStringLiteral("/home")), 1);
    // The recovery copies' other places as well, the runtime folder for the
    // user alone as the program expects it.
    QDir().mkpath(dir + QStringLiteral("/runtime"));
    QDir().mkpath(dir + QStringLiteral("/tmp"));
    QFile::setPermissions(dir + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", qPrintable(dir + QStringLiteral("/runtime")), 1);
    setenv("TMPDIR", qPrintable(dir + QStringLiteral("/tmp")), 1);
    // FuzzScratch has already been called above, so its static string is destroyed only after this
    // handler has run. Registering first could let the string go before RemoveScratch uses it.
    std::atexit(RemoveScratch);
    SetMessagePresenter([](const MsgRequest &r) {
        FuzzMessages().append(r.text);
        // A request whose buttons are Ok gets Ok and every other one gets Cancel, so no run waits
        // for a user.
        return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    });
}

// Each call wipes the answers and the clipboard but assigns into the same object, so a pointer to
// the host stays good. Set the answers after this call, not before.
CFuzzHost &FuzzHost()
{
    static CFuzzHost host;
    host = CFuzzHost();
    return host;
}

COrvendalDoc &FuzzDocument(int width, int height)
{
    static CFuzzHost *const host = &FuzzHost();
    static std::unique_ptr<COrvendalDoc> doc;
    if (!doc) {
        doc = std::make_unique<COrvendalDoc>(host, QSize(width, height));
        // The first new document keeps its size without a dialog.
        FUZZ_CHECK(doc->RunNewHook());
    }
    // The hook learns a changed size through AskDocSize, so the host must carry the new numbers
    // before it runs.
    if (doc->m_width != width || doc->m_height != height) {
        host->m_width = width;
        host->m_height = height;
        FUZZ_CHECK(doc->RunNewHook());
        FUZZ_CHECK(doc->m_width == width && doc->m_height == height);
    }
    *host = CFuzzHost();
    FuzzFillCells(*doc, QByteArray());
    doc->ResetUndo();
    doc->ClearSelection();
    doc->SetModifiedFlag(false);
    FuzzCheckDocument(*doc, width, height);
    return *doc;
}

namespace {
void CheckRows(const CGridRows &grid, int width, int height, bool cells)
{
    FUZZ_CHECK(static_cast<bool>(grid));
    FUZZ_CHECK(grid.rows.size() == static_cast<size_t>(height));
    std::vector<const char *> starts;
    for (int r = 0; r < height; ++r) {
        const char *row = grid[r];
        FUZZ_CHECK(row != nullptr);
        if (!cells)
            continue;
        FUZZ_CHECK(std::memchr(row, 0, static_cast<size_t>(width)) == nullptr);
        FUZZ_CHECK(row[width] == 0);
        starts.push_back(row);
    }
    // Once sorted, comparing neighbours is enough to find an overlap. A row takes its cells and a
    // zero, so rows of 80 cells must start at least 81 bytes apart.
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        FUZZ_CHECK(starts[i] - starts[i - 1] >= width + 1);
}
} // namespace

void FuzzCheckDocument(const COrvendalDoc &doc, int width, int height)
{
    FUZZ_CHECK(doc.m_width == width);
    FUZZ_CHECK(doc.m_height == height);
    FUZZ_CHECK(width >= COrvendalDoc::kMinSize && width <= COrvendalDoc::kMaxSize);
    FUZZ_CHECK(height >= COrvendalDoc::kMinSize && height <= COrvendalDoc::kMaxSize);
    CheckRows(doc.m_rows, width, height, true);
    // A snapshot that was never taken holds whatever the allocation left, so
    // only its shape is checked: the size it was taken at (a placement may
    // have grown the grid since).
    for (const CGridRows &snapshot : doc.m_undo) {
        FUZZ_CHECK(snapshot.width >= COrvendalDoc::kMinSize && snapshot.width <= COrvendalDoc::kMaxSize);
        FUZZ_CHECK(snapshot.height >= COrvendalDoc::kMinSize && snapshot.height <= COrvendalDoc::kMaxSize);
        CheckRows(snapshot, snapshot.width, snapshot.height, false);
    }
    FUZZ_CHECK(doc.m_undoOldest >= 0 && doc.m_undoOldest < COrvendalDoc::kUndoSlots);
    FUZZ_CHECK(doc.m_undoCurrent >= 0 && doc.m_undoCurrent < COrvendalDoc::kUndoSlots);
    FUZZ_CHECK(doc.m_undoNewest >= 0 && doc.m_undoNewest < COrvendalDoc::kUndoSlots);
    // The steps to undo and those to redo share the ring without overlapping.
    const int ring = COrvendalDoc::kUndoSlots;
    // Steps are counted forward around the ring. In a ring of 8 with oldest 6, current 1 and
    // newest 3 there are 3 to undo and 2 to redo, which fits; with oldest 2 they would be 7 and 2,
    // and the check fails.
    FUZZ_CHECK((doc.m_undoCurrent - doc.m_undoOldest + ring) % ring
                   + (doc.m_undoNewest - doc.m_undoCurrent + ring) % ring
               < ring);
    if (doc.m_selX1 != -1) {
        FUZZ_CHECK(doc.m_selX1 >= 0 && doc.m_selX1 < width);
        // The far corner may stand on the right or bottom edge (Select All,
        // placed text reaching the edge).
        FUZZ_CHECK(doc.m_selX2 >= 0 && doc.m_selX2 <= width);
        FUZZ_CHECK(doc.m_selY1 >= 0 && doc.m_selY1 < height);
        FUZZ_CHECK(doc.m_selY2 >= 0 && doc.m_selY2 <= height);
    }
}

CGridRows FuzzAllocRows(int width, int height)
{
    CGridRows grid;
    const size_t stride = static_cast<size_t>(width) + 1;
    grid.bytes = std::make_unique<char[]>(stride * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        char *row = grid.bytes.get() + stride * static_cast<size_t>(r);
        std::fill(row, row + width, 'Q');
        row[width] = 0;
        grid.rows.push_back(row);
    }
    return grid;
}

void FuzzCheckRows(const CGridRows &rows, int width, int height)
{
    CheckRows(rows, width, height, true);
}

QByteArray FuzzCells(const CGridRows &rows, int width, int height)
{
    QByteArray cells;
    cells.reserve(width * height);
    for (int r = 0; r < height; ++r)
        cells.append(rows[r], width);
    return cells;
}

QByteArray FuzzCells(const COrvendalDoc &doc)
{
    return FuzzCells(doc.m_rows, doc.m_width, doc.m_height);
}

// Bytes beyond the grid are ignored and cells beyond the bytes become blanks, so an empty array
// blanks the whole document. CheckRows would fail on a zero inside a row.
void FuzzFillCells(COrvendalDoc &doc, const QByteArray &bytes)
{
    const char *from = bytes.constData();
    qsizetype left = bytes.size();
    for (int r = 0; r < doc.m_height; ++r) {
        char *row = doc.m_rows[r];
        for (int c = 0; c < doc.m_width; ++c) {
            const char b = left > 0 ? (--left, *from++) : ' ';
            row[c] = b == 0 ? ' ' : b;
        }
    }
}

QString FuzzWriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FuzzScratch() + QLatin1Char('/') + name;
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    f.close();
    return path;
}

QByteArray FuzzReadFile(const QString &path)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// y must be a row of the grid, since the row is compared with height only after a LF. The column
// counts on past the right edge: at x 8 in a grid 10 wide, "abcd" stores "ab" and drops "cd".
void FuzzPlace(QByteArray &cells, int width, int height, int x, int y, const QByteArray &text)
{
    int col = x;
    int row = y;
    for (const char b : text) {
        if (b == '\r')
            continue;
        if (b == '\n') {
            if (++row == height)
                return;
            col = x;
            continue;
        }
        if (col < width)
            cells[row * width + col] = b;
        ++col;
    }
}

CFuzzPlaced FuzzPlaced(const QByteArray &cells, int width, int height, int x, int y, const QByteArray &text)
{
    // The text's widest line and its last line holding a character.
    int widest = 0;
    int lines = 0;
    int col = 0;
    int row = 0;
    for (const char b : text) {
        if (b == '\r')
            continue;
        if (b == '\n') {
            ++row;
            col = 0;
            continue;
        }
        widest = std::max(widest, ++col);
        lines = row + 1;
    }
    CFuzzPlaced placed;
    // The grid grows but never shrinks. Text 5 wide at x 78 in a grid 80 wide asks for 83 columns,
    // cut to kMaxSize if that is less.
    placed.width = std::max(width, std::min(x + widest, COrvendalDoc::kMaxSize));
    placed.height = std::max(height, std::min(y + lines, COrvendalDoc::kMaxSize));
    placed.cells = QByteArray(placed.width * placed.height, ' ');
    // Rows are copied one at a time because a wider grid moves the start of each row after the
    // first.
    for (int r = 0; r < height; ++r)
        std::memcpy(placed.cells.data() + r * placed.width, cells.constData() + r * width, size_t(width));
    FuzzPlace(placed.cells, placed.width, placed.height, x, y, text);
    const bool none = widest == 0 || lines == 0;
    placed.x2 = none ? x : std::min(x + widest, placed.width);
    placed.y2 = none ? y : std::min(y + lines, placed.height);
    return placed;
}
