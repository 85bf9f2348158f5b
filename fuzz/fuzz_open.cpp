// The drawing file reader and writer, at every grid size. The input chooses
// the width and the height, the selection and the pieces the reader is fed
// in, then is the file itself. The grid read must be
// what the line rules give, grown to the file's extent up to 256 x 256 (and
// the cut said), the ring empty and the selection untouched; the file saved
// from it unedited must be the input's bytes (when it was not cut), and
// reading what is saved back must give the same cells.
#include "fuzz/fuzzsupport.h"

#include "document/textfile.h"

#include <QList>

#include <algorithm>

namespace {

// The lines of `file` as the reading rules see them: Ctrl-Z ends the text,
// LF ends a line and a CR just before it belongs to the line end, and a zero
// byte ends a line's text.
QList<QByteArray> ModelLines(QByteArray file)
{
    const qsizetype eof = file.indexOf('\x1a');
    if (eof >= 0)
        file.truncate(eof);
    QList<QByteArray> lines;
    for (qsizetype pos = 0; pos < file.size();) {
        qsizetype end = file.indexOf('\n', pos);
        const qsizetype next = end < 0 ? file.size() : end + 1;
        if (end < 0)
            end = file.size();
        else if (end > pos && file[end - 1] == '\r')
            --end;
        QByteArray line = file.mid(pos, end - pos);
        const qsizetype nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        lines.append(line);
        pos = next;
    }
    return lines;
}

// The grid that reading `file` must give: its lines cut at the width and
// padded with blanks; lines past the last row are not read.
QByteArray ExpectedCells(const QByteArray &file, int width, int height)
{
    const QList<QByteArray> lines = ModelLines(file);
    QByteArray cells;
    for (int r = 0; r < height; ++r)
        cells += (r < lines.size() ? lines[r].left(width) : QByteArray()).leftJustified(width, ' ');
    return cells;
}

// How far the first `height` lines reach and how many lines there are, each
// counted to one past the grid.
textfile::CGridExtent ExpectedExtent(const QByteArray &file, int width, int height)
{
    const QList<QByteArray> lines = ModelLines(file);
    textfile::CGridExtent extent;
    extent.rows = int(std::min<qsizetype>(lines.size(), height + 1));
    for (int r = 0; r < lines.size() && r < height; ++r)
        extent.columns = std::max<int>(extent.columns, int(std::min<qsizetype>(lines[r].size(), width + 1)));
    return extent;
}

// The size a grid of width x height takes on when `file` is opened into it,
// and whether the file is cut.
struct Grown
{
    int width;
    int height;
    bool cut;
};
Grown GrownBy(const QByteArray &file, int width, int height)
{
    const textfile::CGridExtent e = ExpectedExtent(file, 256, 256);
    return {std::max(width, std::min(e.columns, 256)), std::max(height, std::min(e.rows, 256)),
            e.columns > 256 || e.rows > 256};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    CFuzzInput in(data, size);
    const int width = in.Range(2, 256);
    const int height = in.Range(2, 256);
    const int selX1 = in.Range(-1, width - 1);
    const int selX2 = in.Range(0, width - 1);
    const int selY = in.Range(0, height - 1);
    const unsigned pieceSeed = in.Byte();
    const QByteArray file = in.Rest();

    // The reader fed in pieces of changing size (a CR LF pair or a long line
    // split between two pieces) gives the grid that the whole text gives.
    const QByteArray expected = ExpectedCells(file, width, height);
    {
        CGridRows grid = FuzzAllocRows(width, height);
        textfile::CGridTextReader reader(grid, width, height);
        FeedInPieces(reader, file, pieceSeed, 97);
        FuzzCheckRows(grid, width, height);
        FUZZ_CHECK(FuzzCells(grid, width, height) == expected);
        const textfile::CGridExtent extent = reader.Extent();
        const textfile::CGridExtent model = ExpectedExtent(file, width, height);
        FUZZ_CHECK(extent.columns == model.columns && extent.rows == model.rows);
    }

    COrvendalDoc &doc = FuzzDocument(width, height);
    // Leave something in every cell and in the ring that the open must replace.
    FuzzFillCells(doc, QByteArray(width * height, 'Q'));
    doc.PushUndo();
    doc.m_selX1 = selX1;
    doc.m_selY1 = doc.m_selY2 = selX1 == -1 ? -1 : selY;
    doc.m_selX2 = selX1 == -1 ? -1 : selX2;
    doc.SetModifiedFlag(true);

    const QString path = FuzzWriteFile(QStringLiteral("drawing.txt"), file);
    FuzzMessages().clear();
    FUZZ_CHECK(doc.RunOpenHook(path));
    Grown grown = GrownBy(file, width, height);
    FUZZ_CHECK(FuzzMessages().size() == (grown.cut ? 1 : 0));
    FuzzMessages().clear();
    FuzzCheckDocument(doc, grown.width, grown.height);
    FUZZ_CHECK(!doc.CanUndo());
    FUZZ_CHECK(!doc.IsModified());
    FUZZ_CHECK(doc.m_selX1 == selX1);
    if (selX1 != -1)
        FUZZ_CHECK(doc.m_selY1 == selY && doc.m_selX2 == selX2 && doc.m_selY2 == selY);
    const QByteArray cells = FuzzCells(doc);
    FUZZ_CHECK(cells == ExpectedCells(file, grown.width, grown.height));

    // Save what was read, then the input's bytes taken as cells, and read
    // each back.
    const QString saved = FuzzScratch() + QStringLiteral("/saved.txt");
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            FuzzFillCells(doc, file);
        const QByteArray before = FuzzCells(doc);
        doc.SetModifiedFlag(true);
        FUZZ_CHECK(doc.RunSaveHook(saved));
        FUZZ_CHECK(!doc.IsModified());
        FUZZ_CHECK(FuzzCells(doc) == before);
        const QByteArray written = FuzzReadFile(saved);
        if (pass == 0 && !grown.cut)
            FUZZ_CHECK(written == file);

        FuzzFillCells(doc, QByteArray(grown.width * grown.height, 'Q'));
        FUZZ_CHECK(doc.RunOpenHook(saved));
        // Line feeds held in cells make more lines, which grow the grid.
        const Grown again = GrownBy(written, grown.width, grown.height);
        FuzzCheckDocument(doc, again.width, again.height);
        // A cell holding Ctrl-Z or a line feed cannot come back from a text
        // file; every other byte must.
        if (!before.contains('\x1a') && !before.contains('\n'))
            FUZZ_CHECK(FuzzCells(doc) == before);
        else
            FUZZ_CHECK(FuzzCells(doc) == ExpectedCells(written, again.width, again.height));
        if (again.cut)
            FuzzMessages().clear();
        grown = again;
    }
    FUZZ_CHECK(FuzzMessages().isEmpty());
    return 0;
}
