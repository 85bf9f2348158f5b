/*
 * Tells whether a file still holds what a recorded state says, from its stat data and a hash of
 * its leading bytes. Compare takes a fresh stamp, hashes the file when it is small enough, and
 * lets the two hashes decide when both exist; otherwise it falls back on the stamps.
 */
#include "framework/filestamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

CFileStamp CFileStamp::Of(const QString &path)
{
    CFileStamp stamp;
    struct stat st{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    return stamp;
}

void CFileDigest::Add(const char *data, qsizetype size)
{
    // Cuts the block at kLimit: with 10 bytes of room left, a block of 65536 adds 10.
    const qint64 take = qMin<qint64>(size, kLimit - m_taken);
    if (take <= 0)
        return;
    m_hash.addData(QByteArrayView(data, take));
    m_taken += take;
}

QByteArray CFileDigest::Result() const
{
    return m_hash.resultView().toByteArray().toHex();
}

QByteArray CFileDigest::OfFile(const QString &path)
{
    // O_NONBLOCK keeps the open from waiting for a FIFO's writer. The type is then checked on the
    // descriptor, so it is that of the file actually opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st{};
    CFileDigest digest;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[64 * 1024];
    while (ok && !digest.Full()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the file; an error discards the partial hash.
            ok = n == 0;
            break;
        }
        digest.Add(buffer, n);
    }
    ::close(fd);
    return ok ? digest.Result() : QByteArray();
}

CFileState::Now CFileState::Compare(const QString &path, CFileStamp &now, QByteArray *nowDigest) const
{
    now = CFileStamp::Of(path);
    if (!now.exists)
        return Now::Gone;
    // The bytes are looked at even when the stamp is the same: times are
    // coarse, and a rewrite in the same tick as the read keeps them all.
    const QByteArray bytes = now.size <= CFileDigest::kLimit ? CFileDigest::OfFile(path) : QByteArray();
    if (nowDigest)
        *nowDigest = bytes;
    // With no recorded file to compare against, one found now is a change.
    if (!known || !stamp.exists)
        return Now::Changed;
    // Past what a digest covers, or unreadable: the stamp alone tells.
    if (bytes.isEmpty() || digest.isEmpty())
        return now == stamp ? Now::Same : Now::Changed;
    return bytes == digest ? Now::Same : Now::Changed;
}
