#pragma once

// A small tmpfs mounted over a folder for one test, unmounted when it goes.
// Mounting needs root; callers skip where the machine refuses it.

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>

#include <sys/mount.h>

// Writes until the file system is full.
inline void FillUp(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    // The last pages may take smaller pieces.
    while (f.write("f", 1) == 1) {
    }
}

class TmpfsMount
{
public:
    TmpfsMount() = default;
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
    }

    // Over the given folder; false (with errno) when the machine does not
    // let us mount.
    bool Mount(const QString &dir, const char *options)
    {
        m_path = dir;
        m_dir = QFile::encodeName(dir);
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
        return m_mounted;
    }
    // Over a fresh temporary folder of its own.
    bool Mount(const char *options)
    {
        m_own.emplace();
        return m_own->isValid() && Mount(m_own->path(), options);
    }

    bool MakeReadOnly()
    {
        return ::mount(nullptr, m_dir.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

    // Gives the mounted folder another size ("size=64k"), its files kept.
    bool Resize(const char *options)
    {
        return ::mount(nullptr, m_dir.constData(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, options) == 0;
    }

    QString FilePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

private:
    std::optional<QTemporaryDir> m_own;
    QByteArray m_dir;
    QString m_path;
    bool m_mounted = false;
};
