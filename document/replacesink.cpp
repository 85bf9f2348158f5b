#include "document/replacesink.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace textfile {

namespace {

// Copies every extended attribute that the new file may take. One that is
// refused (a security label, a name space kept for the system) is left out:
// the drawing matters more than the attribute.
void CopyAttributes(int from, int to)
{
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, '\0');
    size = ::flistxattr(from, names.data(), static_cast<size_t>(names.size()));
    if (size <= 0)
        return;
    QByteArray value;
    for (const char *name = names.constData(); name < names.constData() + size; name += std::strlen(name) + 1) {
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(length);
        const ssize_t got = ::fgetxattr(from, name, value.data(), static_cast<size_t>(value.size()));
        if (got >= 0)
            ::fsetxattr(to, name, value.constData(), static_cast<size_t>(got), 0);
    }
}

void SyncFolder(const QString &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

CReplaceSink::CReplaceSink(const QString &path) : m_path(path), m_file(path) {}

bool CReplaceSink::Open()
{
    // QSaveFile refuses a directory itself, but would rename its temporary
    // file over a device or a FIFO; those are not drawings to replace.
    const QFileInfo target(m_path);
    if (target.exists() && !target.isFile())
        return false;
    // The temporary file is nameless until commit, so a name too long for
    // the folder would only fail there, and as a close error.
    const long nameMax = ::pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    if (QFile::encodeName(target.fileName()).size() > (nameMax > 0 ? nameMax : 255))
        return false;
    // Through a symlink this is the file it points to, which is what the
    // rename replaces.
    m_hadOld = ::stat(QFile::encodeName(m_path).constData(), &m_old) == 0 && S_ISREG(m_old.st_mode);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    m_temporaryRefused = m_hadOld;
    return false;
}

bool CReplaceSink::WriteAll(const QByteArray &bytes)
{
    const qint64 written = m_file.write(bytes);
    return written == bytes.size() && m_file.error() == QFileDevice::NoError;
}

void CReplaceSink::KeepWhatTheFileWas()
{
    const int to = m_file.handle();
    if (!m_hadOld || to < 0)
        return;
    // Owner first: changing it clears setuid and setgid, which the mode then
    // puts back. Who may not give a file away may still keep its group.
    bool keptOwner = ::fchown(to, m_old.st_uid, m_old.st_gid) == 0;
    if (!keptOwner)
        ::fchown(to, static_cast<uid_t>(-1), m_old.st_gid);
    struct stat now{};
    if (::fstat(to, &now) == 0)
        keptOwner = now.st_uid == m_old.st_uid && now.st_gid == m_old.st_gid;
    mode_t mode = m_old.st_mode & 07777;
    if (!keptOwner)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    ::fchmod(to, mode);

    const int from = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
        return;
    struct stat same{};
    // Only from the file that was looked at in Open.
    if (::fstat(from, &same) == 0 && same.st_dev == m_old.st_dev && same.st_ino == m_old.st_ino)
        CopyAttributes(from, to);
    ::close(from);
}

bool CReplaceSink::Commit()
{
    KeepWhatTheFileWas();
    if (!m_file.commit())
        return false;
    SyncFolder(QFileInfo(m_path).canonicalFilePath());
    return true;
}

void CReplaceSink::Cancel()
{
    m_file.cancelWriting();
    m_file.commit(); // discards the temporary file
}

} // namespace textfile
