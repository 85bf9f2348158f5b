/*
 * Rewrites a file through one open descriptor, with a synced copy of its old bytes to fall back
 * on. Open has to succeed first, since it sets both descriptors and makes the backup. WriteAll
 * then overwrites from offset 0 and remembers the bytes, which Commit compares with what it reads
 * back. A failed Commit restores the old bytes itself; after a failed WriteAll that takes a
 * Cancel.
 */
#include "document/inplacesink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {

namespace {

constexpr size_t kChunk = 64 * 1024;

// pwrite may take fewer bytes than asked: if 100 of 150 go out, the next turn writes the other 50
// at offset + 100.
bool WriteAt(int fd, const char *data, size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Copies the whole of `from` over `to` from offset 0 and cuts `to` there.
bool CopyAll(int from, int to)
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(from, chunk.data(), kChunk, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!WriteAt(to, chunk.constData(), static_cast<size_t>(n), offset))
            return false;
        offset += n;
    }
    // Without the cut, a 300-byte backup copied over a file of 500 bytes would leave 200 stray
    // bytes at its end.
    return ::ftruncate(to, offset) == 0 && ::fsync(to) == 0;
}

} // namespace

CInPlaceSink::CInPlaceSink(const QString &path) : m_path(path) {}

CInPlaceSink::~CInPlaceSink()
{
    Close();
}

QString CInPlaceSink::BackupFolder()
{
    QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    // A folder of its own beside the recovery files, so neither takes the
    // other's files for its own.
    return state + QStringLiteral("/orvendal/backup");
}

bool CInPlaceSink::Open()
{
    // Opened without O_TRUNC, because MakeBackup still has to read the old bytes through this
    // descriptor.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat st{};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || !MakeBackup()) {
        Close();
        return false;
    }
    return true;
}

bool CInPlaceSink::MakeBackup()
{
    const QString folder = BackupFolder();
    if (!QDir().mkpath(folder))
        return false;
    QByteArray name = QFile::encodeName(folder + QLatin1Char('/') + QFileInfo(m_path).fileName()
                                        + QStringLiteral(".XXXXXX"));
    m_backup = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_backup < 0)
        return false;
    ::fchmod(m_backup, 0600);
    // mkostemp has replaced the X's inside `name`, so the real path is known only now.
    m_backupPath = QFile::decodeName(name);
    if (CopyAll(m_fd, m_backup))
        return true;
    ::close(m_backup);
    m_backup = -1;
    QFile::remove(m_backupPath);
    return false;
}

bool CInPlaceSink::WriteAll(const QByteArray &bytes)
{
    m_written = bytes;
    // Cut after the write, so a shorter text leaves no tail of the old one.
    return WriteAt(m_fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0)
           && ::ftruncate(m_fd, bytes.size()) == 0;
}

bool CInPlaceSink::Commit()
{
    bool good = ::fsync(m_fd) == 0;
    // Read back what the disk now holds.
    struct stat st{};
    good = good && ::fstat(m_fd, &st) == 0 && st.st_size == m_written.size();
    if (good) {
        QByteArray back(m_written.size(), Qt::Uninitialized);
        good = ::pread(m_fd, back.data(), static_cast<size_t>(back.size()), 0) == back.size() && back == m_written;
    }
    if (!good) {
        Restore();
        return false;
    }
    Close();
    QFile::remove(m_backupPath);
    return true;
}

void CInPlaceSink::Cancel()
{
    Restore();
}

void CInPlaceSink::Restore()
{
    // Close sets both descriptors to -1, so a Cancel after a finished Commit or a failed Open
    // copies nothing and removes nothing.
    if (m_fd >= 0 && m_backup >= 0 && CopyAll(m_backup, m_fd)) {
        Close();
        QFile::remove(m_backupPath);
        return;
    }
    Close();
}

void CInPlaceSink::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_backup >= 0)
        ::close(m_backup);
    m_fd = m_backup = -1;
}

} // namespace textfile
