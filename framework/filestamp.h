#pragma once

#include <QString>
#include <QtGlobal>

// What a file on disk is, as far as telling that another program changed it:
// its size, its modification time and which file it is (device and inode, so
// a file replaced by a rename counts as changed even with the same size and
// time). Through a symlink it is the file pointed to.
struct CFileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    static CFileStamp Of(const QString &path);
    bool operator==(const CFileStamp &) const = default;
};
