#include "document/exportsource.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>

namespace exportsource {

namespace {
constexpr int kMax = 256;
constexpr int kMin = 2;
constexpr qint64 kChunk = 64 * 1024;

bool AllocBlank(CGridRows &grid, int width, int height)
{
    const size_t stride = size_t(width) + 1;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[stride * size_t(height)]);
    if (!bytes)
        return false;
    grid.rows.assign(size_t(height), nullptr);
    for (int r = 0; r < height; ++r) {
        char *row = bytes.get() + stride * size_t(r);
        std::memset(row, ' ', size_t(width));
        row[width] = '\0';
        grid.rows[size_t(r)] = row;
    }
    grid.bytes = std::move(bytes);
    return true;
}
} // namespace

void CDrawingMeasure::EndLine()
{
    m_widest = std::max(m_widest, m_length);
    m_length = 0;
    m_inLine = false;
    m_cut = false;
    if (++m_lines >= kMax)
        m_done = true;
}

void CDrawingMeasure::Feed(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size && !m_done; ++i) {
        const char c = data[i];
        if (m_pendingCR) {
            m_pendingCR = false;
            if (c == '\n') {
                EndLine();
                continue;
            }
            // A lone CR is a character of its line.
            if (!m_cut)
                ++m_length;
        }
        if (c == textfile::kCtrlZ) {
            Finish();
            return;
        }
        m_inLine = true;
        if (c == '\r')
            m_pendingCR = true;
        else if (c == '\n')
            EndLine();
        else if (c == '\0')
            m_cut = true;
        else if (!m_cut)
            ++m_length;
    }
}

void CDrawingMeasure::Finish()
{
    if (m_done)
        return;
    if (m_pendingCR && !m_cut)
        ++m_length;
    if (m_inLine || m_pendingCR)
        EndLine();
    m_done = true;
}

QSize CDrawingMeasure::Size() const
{
    return QSize(std::clamp(m_widest, kMin, kMax), std::clamp(m_lines, kMin, kMax));
}

textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height)
{
    QFile file;
    if (!textfile::OpenRegularFile(path, file))
        return textfile::ReadResult::OpenFailed;
    // 1. The size, from a first pass over the text.
    CDrawingMeasure measure;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (!measure.Done()) {
        const qint64 n = file.read(chunk.data(), kChunk);
        if (n < 0)
            return textfile::ReadResult::ReadFailed;
        if (n == 0)
            break;
        measure.Feed(chunk.constData(), n);
    }
    measure.Finish();
    // 2. The cells, read from the start into a grid of that size.
    const QSize size = measure.Size();
    CGridRows grid;
    if (!AllocBlank(grid, size.width(), size.height()) || !file.seek(0))
        return textfile::ReadResult::ReadFailed;
    const textfile::ReadResult read = textfile::ReadGridFrom(file, grid, size.width(), size.height());
    if (read != textfile::ReadResult::Ok)
        return read;
    rows = std::move(grid);
    width = size.width();
    height = size.height();
    return textfile::ReadResult::Ok;
}

} // namespace exportsource
