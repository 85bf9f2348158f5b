/*
 * Reads a drawing from a file, a block inside a file or an open device into a grid of fitting
 * size, and measures or names such sources. Both readers hand GrowToFit a function that fills the
 * largest grid and reports how far the text reached. MeasureText walks the bytes without a grid,
 * so the 256 limit does not bind it. ParseLocation decides whether a path means a whole file or a
 * block, for reading and for output names alike.
 */
#include "document/exportsource.h"

#include "document/blocksource.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <cstring>

namespace exportsource {

namespace {

constexpr int kMax = 256;
constexpr int kMin = 2;

// 1. The whole text into the largest grid, as the open hook reads it, which
// also tells how far the text reaches; 2. a grid just large enough for it.
textfile::ReadResult GrowToFit(const std::function<textfile::ReadResult(CGridRows &, textfile::CGridExtent &)> &read,
                               CGridRows &rows, int &width, int &height, textfile::CGridExtent *extentOut)
{
    CGridRows largest;
    if (!AllocBlankRows(largest, kMax, kMax))
        return textfile::ReadResult::ReadFailed;
    textfile::CGridExtent extent;
    const textfile::ReadResult result = read(largest, extent);
    if (result != textfile::ReadResult::Ok)
        return result;
    // An extent of 1 column and 300 rows gives a grid of 2 by 256. The upper limit also keeps the
    // copy below inside the largest grid.
    const int w = std::clamp(extent.columns, kMin, kMax);
    const int h = std::clamp(extent.rows, kMin, kMax);
    CGridRows grid;
    if (!AllocBlankRows(grid, w, h))
        return textfile::ReadResult::ReadFailed;
    for (int r = 0; r < h; ++r)
        std::memcpy(grid.rows[size_t(r)], largest.rows[size_t(r)], size_t(w));
    // The caller's values are set only once nothing can fail any more, so a failed read leaves the
    // old grid and its size as they were.
    rows = std::move(grid);
    width = w;
    height = h;
    // The extent goes out unclamped; width and height alone could not tell a text of exactly 256
    // columns from a longer one.
    if (extentOut)
        *extentOut = extent;
    return textfile::ReadResult::Ok;
}

} // namespace

textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height, QString *why)
{
    QString file;
    int line = 0;
    if (!CBlockSource::ParseLocation(path, file, line))
        return GrowToFit([&path](CGridRows &grid, textfile::CGridExtent &e) {
            return textfile::ReadGridFile(path, grid, kMax, kMax, &e);
        }, rows, width, height, nullptr);
    CBlockSource source;
    const CBlockSource::ReadResult found = source.Read(file, line);
    if (found != CBlockSource::ReadResult::Ok) {
        // Only a block that could not be read sets the reason; a failed read of a whole file
        // leaves it untouched.
        if (why)
            *why = CBlockSource::ErrorText(found, file, line);
        return textfile::ReadResult::ReadFailed;
    }
    const QByteArray text = source.DrawingText();
    // The text is captured by reference, which holds because GrowToFit calls the function before
    // it returns. Reading from memory always reports Ok here, so only an allocation can still
    // fail.
    return GrowToFit([&text](CGridRows &grid, textfile::CGridExtent &e) {
        textfile::CGridTextReader reader(grid, kMax, kMax);
        reader.Feed(text.constData(), text.size());
        reader.Finish();
        e = reader.Extent();
        return textfile::ReadResult::Ok;
    }, rows, width, height, nullptr);
}

textfile::ReadResult ReadGrownToFitFrom(QIODevice &device, CGridRows &rows, int &width, int &height,
                                        textfile::CGridExtent *extent)
{
    return GrowToFit([&device](CGridRows &grid, textfile::CGridExtent &e) {
        return textfile::ReadGridFrom(device, grid, kMax, kMax, &e);
    }, rows, width, height, extent);
}

// Counts in one pass, holding each CR back until the next byte shows whether it belongs to a line
// end. The line's state lives outside the read loop, so a CR LF split between two chunks still
// counts as one line end. On a failed read the results hold what was counted so far.
bool MeasureText(QIODevice &device, qint64 &columns, qint64 &lines)
{
    columns = lines = 0;
    qint64 length = 0;      // the current line's text so far
    bool inLine = false;    // the current line has begun
    bool ended = false;     // a zero byte ended this line's text
    bool pendingCR = false; // a CR that may belong to the line end
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    // After a zero byte the length stands still until endLine clears the flag, so the rest of that
    // line adds no columns.
    auto put = [&](qint64 n) {
        if (!ended)
            length += n;
        columns = std::max(columns, length);
    };
    auto endLine = [&] {
        ++lines;
        length = 0;
        inLine = ended = false;
    };
    for (;;) {
        const qint64 n = device.read(chunk.data(), chunk.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        for (qint64 i = 0; i < n; ++i) {
            const char c = chunk[i];
            // The held CR has no LF after it and counts as a cell: "ab", CR, Ctrl-Z measures 3
            // columns and 1 line. Right after an LF no line has begun, so none is added.
            if (c == textfile::kCtrlZ) {
                if (pendingCR)
                    put(1);
                if (inLine || pendingCR)
                    endLine();
                return true;
            }
            // The held CR is settled before the new byte is looked at. "ab" CR LF measures 2
            // columns, while "a" CR "b" measures 3, the CR being a cell.
            if (pendingCR) {
                pendingCR = false;
                inLine = true;
                if (c == '\n') {
                    endLine();
                    continue;
                }
                put(1);
            }
            inLine = true;
            if (c == '\n')
                endLine();
            else if (c == '\r')
                pendingCR = true;
            else if (c == '\0')
                ended = true;
            else
                put(1);
        }
    }
    if (pendingCR)
        put(1);
    // A last line without a line end counts as well, so "a" LF "b" has 2 lines, the same as with
    // an LF after the "b".
    if (inLine || pendingCR)
        endLine();
    return true;
}

QString OutputBaseName(const QString &path)
{
    QString file;
    int line = 0;
    if (CBlockSource::ParseLocation(path, file, line))
        return QStringLiteral("%1-%2").arg(QFileInfo(file).completeBaseName()).arg(line);
    return QFileInfo(path).completeBaseName();
}

bool DiagramBlocks(const QString &file, const QByteArray &bytes, QStringList &locations)
{
    if (bytes.contains('\0'))
        return false;
    for (const codeblock::CBlock &block : codeblock::FencedBlocks(bytes))
        if (codeblock::IsDiagram(block))
            locations << QStringLiteral("%1:%2").arg(file).arg(block.first + 1);
    return true;
}

} // namespace exportsource
