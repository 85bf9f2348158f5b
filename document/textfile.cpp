#include "document/textfile.h"

#include "document/inplacesink.h"
#include "document/replacesink.h"
#include "framework/filestamp.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace textfile {

namespace {

// Big enough to read quickly, small enough that memory never grows with the
// file.
constexpr qint64 kChunk = 64 * 1024;

// A piece of the input in a buffer of the reader's caller; a negative count is
// a read error.
struct CPiece
{
    qint64 size;
    const char *data;
};

// Feeds the pieces that `next` reads to the reader until it wants no more.
// With a digest, every byte read goes into it too, and once the reader wants
// no more the rest of the file is read for the digest alone (up to what it
// covers); a digest that could not take the whole file is left empty. `next`
// is told whether the reader still wants what it reads.
template <typename Reader, typename NextPiece>
ReadResult ReadPieces(Reader &reader, QByteArray *digestOut, NextPiece next)
{
    CFileDigest digest;
    bool wanted = true;
    for (;;) {
        const CPiece piece = next(wanted);
        if (piece.size < 0) {
            if (wanted)
                return ReadResult::ReadFailed;
            if (digestOut)
                digestOut->clear();
            return ReadResult::Ok;
        }
        if (piece.size == 0)
            break;
        if (digestOut)
            digest.Add(piece.data, piece.size);
        if (wanted && !reader.Feed(piece.data, piece.size)) {
            wanted = false;
            if (!digestOut)
                return ReadResult::Ok;
        }
        if (!wanted && digest.Full())
            break;
    }
    if (wanted)
        reader.Finish();
    if (digestOut)
        *digestOut = digest.Result();
    return ReadResult::Ok;
}

template <typename Reader>
ReadResult ReadChunks(QIODevice &device, Reader &reader, QByteArray *digestOut = nullptr)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    return ReadPieces(reader, digestOut,
                      [&](bool) { return CPiece{device.read(chunk.data(), kChunk), chunk.constData()}; });
}

} // namespace

// ---- Writing ---------------------------------------------------------------

QByteArray GridFileText(const CGridRows &rows, int width, int height)
{
    QByteArray out;
    out.reserve(height * (width + 2));
    for (int r = 0; r < height; ++r) {
        const char *row = rows[r];
        int len = width;
        while (len > 0 && row[len - 1] == ' ')
            --len;
        out.append(row, len);
        out.append("\r\n", 2);
    }
    return out;
}

namespace {

int TrimmedLength(const char *row, int width)
{
    int len = width;
    while (len > 0 && row[len - 1] == ' ')
        --len;
    return len;
}

void AppendEnd(QByteArray &out, LineEnd end)
{
    if (end == LineEnd::CRLF)
        out.append("\r\n", 2);
    else if (end == LineEnd::LF)
        out.append('\n');
}

// A row's cells without their trailing blanks.
qsizetype AppendTrimmed(QByteArray &out, const char *row, int width)
{
    const int len = TrimmedLength(row, width);
    out.append(row, len);
    return len;
}

// Before an LF, a CR ending a line's bytes would read back as part of a CR
// LF. One blank after it keeps it what it was (a cell, or a byte after a zero
// byte); a CR in the last column ends its line with CR LF instead. The line
// starts at `line` in `out` and runs to its end; `text` of it are cells.
void KeepFinalCR(QByteArray &out, qsizetype line, qsizetype text, int width, LineEnd &end)
{
    if (end != LineEnd::LF || out.size() <= line || !out.endsWith('\r'))
        return;
    if (text < width || out.size() - line > text)
        out.append(' ');
    else
        end = LineEnd::CRLF;
}

} // namespace

bool RowShowsLine(const char *row, int width, const CFileForm &form, const CFileLine &line)
{
    if (!line.Kept() || line.text > width)
        return false;
    const auto text = static_cast<size_t>(line.text);
    if (std::memcmp(row, form.bytes.constData() + line.start, text) != 0)
        return false;
    for (int c = int(text); c < width; ++c)
        if (row[c] != ' ')
            return false;
    return true;
}

QByteArray FormFileText(const CGridRows &rows, int width, int height, const CFileForm &form, CFileForm *written)
{
    CFileForm made;
    made.everyRow = form.everyRow;
    made.newLines = form.newLines;
    QByteArray out;
    out.reserve(form.bytes.size() + height * (width + 2));
    // Every row of a new drawing; the file's lines, and below them up to the
    // last row that holds something.
    const int lines = form.everyRow ? 0 : int(std::min<size_t>(form.lines.size(), size_t(height)));
    int last = form.everyRow ? height - 1 : lines - 1;
    for (int r = height - 1; r > last; --r) {
        if (TrimmedLength(rows[r], width) > 0) {
            last = r;
            break;
        }
    }
    for (int r = 0; r <= last; ++r) {
        const char *row = rows[r];
        CFileLine line;
        line.start = out.size();
        LineEnd end = form.newLines;
        if (r < lines) {
            const CFileLine &read = form.lines[size_t(r)];
            end = read.end;
            // A last line without a line end gets one when rows follow it.
            if (end == LineEnd::None && r < last)
                end = form.newLines;
            if (RowShowsLine(row, width, form, read)) {
                out.append(form.bytes.constData() + read.start, read.length);
                line.text = read.text;
            } else {
                line.text = AppendTrimmed(out, row, width);
                // What followed a zero byte stays after the cells.
                if (read.Kept() && read.text < read.length)
                    out.append(form.bytes.constData() + read.start + read.text, read.length - read.text);
            }
        } else {
            line.text = AppendTrimmed(out, row, width);
        }
        // A line written as read too: it may end with LF where it did not
        // (File > Line Ends, or rows added below a last line).
        KeepFinalCR(out, line.start, line.text, width, end);
        line.length = out.size() - line.start;
        line.end = end;
        AppendEnd(out, end);
        if (written)
            made.lines.push_back(line);
    }
    if (form.tailStart >= 0) {
        made.tailStart = out.size();
        out.append(form.bytes.constData() + form.tailStart, form.bytes.size() - form.tailStart);
    }
    if (written) {
        made.bytes = out;
        *written = form.everyRow ? CFileForm::NewDrawing(form.newLines) : std::move(made);
    }
    return out;
}

SaveResult SaveThrough(CFileSink &sink, const QByteArray &bytes)
{
    if (!sink.Open())
        return SaveResult::OpenFailed;
    if (!sink.WriteAll(bytes)) {
        sink.Cancel();
        return SaveResult::WriteFailed;
    }
    if (!sink.Commit())
        return SaveResult::CommitFailed;
    return SaveResult::Ok;
}

SaveResult SaveFile(const QString &path, const QByteArray &bytes)
{
    // A rename would leave the file's other hard links with the old text.
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
        CInPlaceSink inPlace(path);
        return SaveThrough(inPlace, bytes);
    }
    CReplaceSink replace(path);
    const SaveResult result = SaveThrough(replace, bytes);
    if (result != SaveResult::OpenFailed || !replace.TemporaryRefused())
        return result;
    CInPlaceSink inPlace(path);
    return SaveThrough(inPlace, bytes);
}

// ---- Reading a drawing -----------------------------------------------------

CGridTextReader::CGridTextReader(CGridRows &rows, int width, int height, CFileForm *form)
    : m_rows(rows), m_width(width), m_height(height), m_form(form)
{
    if (m_form) {
        *m_form = CFileForm();
        m_form->everyRow = false;
        m_form->lines.reserve(static_cast<size_t>(std::max(height, 0)));
    }
    for (int r = 0; r < height; ++r) {
        std::memset(rows[r], ' ', static_cast<size_t>(width));
        rows[r][width] = '\0';
    }
    m_done = height <= 0;
}

qsizetype CGridTextReader::Kept() const
{
    return m_form ? m_form->bytes.size() : 0;
}

void CGridTextReader::DropLine()
{
    if (m_form && m_lineKept) {
        m_lineKept = false;
        m_form->lost = true;
    }
}

void CGridTextReader::StartTail(qint64 at)
{
    m_inTail = true;
    m_form->tailStart = at;
}

bool CGridTextReader::TailFits()
{
    if (m_fed <= Kept())
        return true;
    m_form->tailStart = -1;
    m_form->lost = true;
    m_inTail = false;
    return false;
}

void CGridTextReader::PutText(const char *data, qsizetype size)
{
    if (m_textEnded || size <= 0)
        return;
    if (const void *zero = std::memchr(data, '\0', static_cast<size_t>(size))) {
        size = static_cast<const char *>(zero) - data;
        m_textEnded = true;
    }
    const qsizetype room = m_width - m_col;
    const qsizetype kept = std::min(size, room);
    if (kept > 0) {
        std::memcpy(m_rows[m_row] + m_col, data, static_cast<size_t>(kept));
        m_col += static_cast<int>(kept);
    }
    m_lineLength += size;
    m_widest = static_cast<int>(std::max<qint64>(m_widest, std::min<qint64>(m_lineLength, m_width + 1)));
    // What the grid cannot show of a line's text is not kept either.
    if (m_lineLength > m_width)
        DropLine();
}

void CGridTextReader::EndLine(LineEnd end, qint64 at, qint64 next)
{
    if (m_form) {
        CFileLine line;
        line.start = m_lineStart;
        if (m_lineKept && at <= Kept()) {
            line.length = at - m_lineStart;
            line.text = m_lineLength;
        } else {
            m_form->lost = true;
        }
        line.end = end;
        m_form->lines.push_back(line);
        m_lineStart = next;
        m_lineKept = true;
    }
    m_inLine = m_textEnded = false;
    m_col = 0;
    m_lineLength = 0;
    ++m_row;
}

void CGridTextReader::EndText(qint64 at)
{
    // A last line without a line end still counts as a line.
    if (m_inLine)
        EndLine(LineEnd::None, at, at);
    m_done = true;
}

CGridExtent CGridTextReader::Extent() const
{
    return {m_widest, m_row + (m_moreRows ? 1 : 0)};
}

// Each step takes the run up to the next LF at once: one search for the line
// end, one for Ctrl-Z before it, one for a zero byte in the text, one copy.
bool CGridTextReader::Feed(const char *data, qsizetype size)
{
    // Where the bytes of this piece lie in the whole input.
    const qint64 base = m_fed;
    m_fed += size;
    if (m_inTail)
        return TailFits();
    const auto at = [&](const char *q) { return base + (q - data); };
    const char *p = data;
    const char *const end = data + size;
    while (p < end && !m_done) {
        if (m_row == m_height) {
            // Every row is taken; the next byte tells whether the text goes on.
            m_moreRows = *p != kCtrlZ;
            m_done = true;
            if (!m_moreRows && m_form) {
                StartTail(at(p));
                return TailFits();
            }
            break;
        }
        if (m_pendingCR) {
            m_pendingCR = false;
            m_inLine = true;
            if (*p == '\n') {
                ++p;
                EndLine(LineEnd::CRLF, at(p) - 2, at(p));
                continue;
            }
            PutText("\r", 1);
        }
        const auto left = static_cast<size_t>(end - p);
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', left));
        const char *stop = lf ? lf : end;
        const char *z = static_cast<const char *>(std::memchr(p, kCtrlZ, static_cast<size_t>(stop - p)));
        if (z)
            stop = z;
        const char *textEnd = stop;
        // A CR at the end of the run belongs to the line end when LF follows,
        // which past the end of this piece is not known yet.
        const bool crAtEnd = !z && stop > p && stop[-1] == '\r';
        if (crAtEnd)
            --textEnd;
        if (stop > p)
            m_inLine = true;
        PutText(p, textEnd - p);
        if (z) {
            EndText(at(z));
            if (m_form) {
                StartTail(at(z));
                return TailFits();
            }
            break;
        }
        if (!lf) {
            m_pendingCR = crAtEnd;
            break;
        }
        p = lf + 1;
        EndLine(crAtEnd ? LineEnd::CRLF : LineEnd::LF, at(textEnd), at(p));
    }
    return !m_done;
}

void CGridTextReader::Finish()
{
    if (m_inTail) {
        m_inTail = false;
        // The tail runs to the end of the input, all of it kept.
        if (m_form->bytes.size() > m_fed)
            m_form->bytes.truncate(m_fed);
    }
    if (m_done)
        return;
    if (m_pendingCR)
        PutText("\r", 1);
    m_pendingCR = false;
    EndText(m_fed);
}

void ReadGridText(const QByteArray &bytes, CGridRows &rows, int width, int height)
{
    CGridTextReader reader(rows, width, height);
    if (reader.Feed(bytes.constData(), bytes.size()))
        reader.Finish();
}

// With a form, the input goes straight into the form's bytes, up to what a
// form keeps, and on through a chunk of its own.
ReadResult ReadFormChunks(QIODevice &device, CGridTextReader &reader, CFileForm &form, QByteArray *digestOut)
{
    QByteArray &kept = form.bytes;
    // One allocation for a file of ordinary size, and a byte more, so the
    // read that finds the end needs no other.
    if (!device.isSequential())
        kept.reserve(std::clamp<qint64>(device.size() - device.pos() + 1, 1, CFileForm::kKeptLimit));
    QByteArray chunk;
    return ReadPieces(reader, digestOut, [&](bool wanted) {
        const qint64 room = CFileForm::kKeptLimit - kept.size();
        if (room > 0 && wanted) {
            const qsizetype old = kept.size();
            // What was reserved in one read; past it, a chunk at a time.
            const qint64 spare = kept.capacity() - old;
            const qint64 want = std::min(spare > 0 ? spare : kChunk, room);
            kept.resize(old + want);
            const qint64 n = device.read(kept.data() + old, want);
            kept.resize(old + std::max<qint64>(n, 0));
            return CPiece{n, kept.constData() + old};
        }
        if (chunk.isEmpty())
            chunk.resize(kChunk);
        return CPiece{device.read(chunk.data(), kChunk), chunk.constData()};
    });
}

ReadResult ReadGridFrom(QIODevice &device, CGridRows &rows, int width, int height, CGridExtent *extent,
                        CFileForm *form, QByteArray *digest)
{
    CGridTextReader reader(rows, width, height, form);
    ReadResult result = ReadResult::Ok;
    if (!reader.Done() || digest)
        result = form ? ReadFormChunks(device, reader, *form, digest) : ReadChunks(device, reader, digest);
    if (extent && result == ReadResult::Ok)
        *extent = reader.Extent();
    return result;
}

ReadResult ReadGridFile(const QString &path, CGridRows &rows, int width, int height, CGridExtent *extent,
                        CFileForm *form, QByteArray *digest)
{
    QFile file;
    if (!OpenRegularFile(path, file))
        return ReadResult::OpenFailed;
    return ReadGridFrom(file, rows, width, height, extent, form, digest);
}

// ---- Reading a library file ------------------------------------------------

void CLibraryTextReader::Put(char c)
{
    if (c == '\0') {
        m_done = true;
        return;
    }
    if (m_text.size() >= kLibraryMaxText) {
        m_tooLarge = true;
        m_done = true;
        return;
    }
    m_text.append(c);
}

bool CLibraryTextReader::Feed(const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size && !m_done; ++i) {
        const char c = data[i];
        if (m_pendingCR) {
            m_pendingCR = false;
            if (c != '\n')
                Put('\r');
            if (m_done)
                break;
        }
        if (c == kCtrlZ)
            m_done = true;
        else if (c == '\r')
            m_pendingCR = true;
        else
            Put(c);
    }
    return !m_done;
}

void CLibraryTextReader::Finish()
{
    if (m_pendingCR && !m_done)
        Put('\r');
    m_pendingCR = false;
    m_done = true;
}

namespace {
ReadResult LibraryResult(const CLibraryTextReader &reader, ReadResult read, QByteArray &text)
{
    if (read != ReadResult::Ok)
        return read;
    if (reader.TooLarge())
        return ReadResult::TooLarge;
    text = reader.Text();
    return ReadResult::Ok;
}
} // namespace

ReadResult LibraryTextFromBytes(const QByteArray &bytes, QByteArray &text)
{
    CLibraryTextReader reader;
    if (reader.Feed(bytes.constData(), bytes.size()))
        reader.Finish();
    return LibraryResult(reader, ReadResult::Ok, text);
}

ReadResult ReadLibraryFrom(QIODevice &device, QByteArray &text)
{
    CLibraryTextReader reader;
    const ReadResult read = ReadChunks(device, reader);
    return LibraryResult(reader, read, text);
}

ReadResult ReadLibraryFile(const QString &path, QByteArray &text)
{
    QFile file;
    if (!OpenRegularFile(path, file))
        return ReadResult::OpenFailed;
    return ReadLibraryFrom(file, text);
}

bool OpenRegularFile(const QString &path, QFile &file)
{
#ifdef Q_OS_UNIX
    // Open without blocking (a FIFO with no writer would hang a plain open),
    // then look at what was opened rather than at the name, so nothing can be
    // swapped in between.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
#endif
}

} // namespace textfile
