#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// The references of the save figures, written the plain way: QSaveFile,
// opened unbuffered, writes the bytes, syncs the file and renames it into place.
inline void PlainSave(const QString &path, const QByteArray &bytes)
{
    QSaveFile s(path);
    s.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    s.write(bytes);
    s.commit();
}

// The same, and then the folder synced, so that the rename itself survives a
// power cut: the least a save that keeps its promise after the rename costs.
inline void PlainDurableSave(const QString &path, const QByteArray &bytes)
{
    PlainSave(path, bytes);
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace bench
