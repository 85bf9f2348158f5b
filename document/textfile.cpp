#include "document/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace textfile {

namespace {

// The bytes that end a line, a text or a line's text, or may start a line end.
inline bool IsSpecial(char c)
{
    return static_cast<unsigned char>(c) <= 0x1A
           && (c == '\0' || c == '\n' || c == '\r' || c == kCtrlZ);
}

// Big enough to read quickly, small enough that memory never grows with the
// file.
constexpr qint64 kChunk = 64 * 1024;

// A QSaveFile opened unbuffered: with a buffer, a full disk shows up neither
// in write() nor in commit() with Qt 6.4, and the old file is replaced by a
// short one. Unbuffered, the failing write returns -1 at once.
class CSaveFileSink : public CFileSink
{
public:
    explicit CSaveFileSink(const QString &path) : m_path(path), m_file(path) {}

    bool Open() override
    {
        // QSaveFile refuses a directory itself, but would rename its temporary
        // file over a device or a FIFO; those are not drawings to replace.
        const QFileInfo target(m_path);
        if (target.exists() && !target.isFile())
            return false;
#ifdef Q_OS_UNIX
        // The temporary file is nameless until commit, so a name too long for
        // the folder would only fail there, and as a close error.
        const long nameMax = ::pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
        if (QFile::encodeName(target.fileName()).size() > (nameMax > 0 ? nameMax : 255))
            return false;
#endif
        return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool WriteAll(const QByteArray &bytes) override
    {
        const qint64 written = m_file.write(bytes);
        return written == bytes.size() && m_file.error() == QFileDevice::NoError;
    }
    bool Commit() override { return m_file.commit(); }
    void Cancel() override
    {
        m_file.cancelWriting();
        m_file.commit(); // discards the temporary file
    }

private:
    QString m_path;
    QSaveFile m_file;
};

template <typename Reader>
ReadResult ReadChunks(QIODevice &device, Reader &reader)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(chunk.data(), kChunk);
        if (n < 0)
            return ReadResult::ReadFailed;
        if (n == 0)
            break;
        if (!reader.Feed(chunk.constData(), n))
            return ReadResult::Ok;
    }
    reader.Finish();
    return ReadResult::Ok;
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
    CSaveFileSink sink(path);
    return SaveThrough(sink, bytes);
}

// ---- Reading a drawing -----------------------------------------------------

CGridTextReader::CGridTextReader(CGridRows &rows, int width, int height)
    : m_rows(rows), m_width(width), m_height(height)
{
    for (int r = 0; r < height; ++r) {
        std::memset(rows[r], ' ', static_cast<size_t>(width));
        rows[r][width] = '\0';
    }
    m_done = height <= 0;
}

void CGridTextReader::PutChar(char c)
{
    if (c == '\0' || m_col >= m_width) {
        m_skipping = true;
        return;
    }
    m_rows[m_row][m_col++] = c;
}

void CGridTextReader::EndLine()
{
    m_skipping = false;
    m_col = 0;
    if (++m_row == m_height)
        m_done = true;
}

bool CGridTextReader::Feed(const char *data, qsizetype size)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end && !m_done) {
        if (m_skipping) {
            // Only a line end or Ctrl-Z matters now; skip the rest fast, so a
            // long line without line ends costs a scan and nothing more.
            const auto left = static_cast<size_t>(end - p);
            const char *lf = static_cast<const char *>(std::memchr(p, '\n', left));
            // Ctrl-Z counts only before that line end: look no further.
            const auto span = static_cast<size_t>((lf ? lf : end) - p);
            const char *z = static_cast<const char *>(std::memchr(p, kCtrlZ, span));
            if (z) {
                m_done = true;
                break;
            }
            if (!lf) {
                m_pendingCR = false;
                break;
            }
            p = lf + 1;
            EndLine();
            continue;
        }
        if (!m_pendingCR) {
            // Printable bytes (everything above Ctrl-Z) go into the row in one
            // copy, as far as the row has room.
            const qsizetype room = m_width - m_col;
            const char *const limit = p + std::min<qsizetype>(end - p, room);
            const char *q = p;
            while (q < limit && static_cast<unsigned char>(*q) > static_cast<unsigned char>(kCtrlZ))
                ++q;
            if (q > p) {
                std::memcpy(m_rows[m_row] + m_col, p, static_cast<size_t>(q - p));
                m_col += static_cast<int>(q - p);
                p = q;
                continue;
            }
            if (room == 0 && !IsSpecial(*p)) {
                // The row is full: the rest of the line is dropped.
                m_skipping = true;
                continue;
            }
        }
        const char c = *p++;
        if (m_pendingCR) {
            m_pendingCR = false;
            if (c == '\n') {
                EndLine();
                continue;
            }
            PutChar('\r');
            if (m_skipping) {
                --p; // let the skipping scan look at c
                continue;
            }
        }
        if (c == kCtrlZ)
            m_done = true;
        else if (c == '\r')
            m_pendingCR = true;
        else if (c == '\n')
            EndLine();
        else
            PutChar(c);
    }
    return !m_done;
}

void CGridTextReader::Finish()
{
    if (m_pendingCR && !m_done && !m_skipping)
        PutChar('\r');
    m_pendingCR = false;
    m_done = true;
}

void ReadGridText(const QByteArray &bytes, CGridRows &rows, int width, int height)
{
    CGridTextReader reader(rows, width, height);
    if (reader.Feed(bytes.constData(), bytes.size()))
        reader.Finish();
}

ReadResult ReadGridFrom(QIODevice &device, CGridRows &rows, int width, int height)
{
    CGridTextReader reader(rows, width, height);
    if (reader.Done())
        return ReadResult::Ok;
    return ReadChunks(device, reader);
}

ReadResult ReadGridFile(const QString &path, CGridRows &rows, int width, int height)
{
    QFile file;
    if (!OpenRegularFile(path, file))
        return ReadResult::OpenFailed;
    return ReadGridFrom(file, rows, width, height);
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
