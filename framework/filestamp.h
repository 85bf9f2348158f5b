#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QtGlobal>

// What a file on disk is, as far as telling cheaply that it may have been
// changed: its size, its modification and status-change times and which file
// it is (device and inode, so a file replaced by a rename counts too). The
// status-change time cannot be put back by the program that wrote the file,
// so a rewrite that keeps the size and restores the modification time still
// shows. Through a symlink it is the file pointed to.
struct CFileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    static CFileStamp Of(const QString &path);
    bool operator==(const CFileStamp &) const = default;
};

// A digest of a file's bytes, so that what counts as a change is what the
// file holds, not its times. It covers at most kLimit bytes: a drawing file is
// far smaller, and beyond that the stamp alone tells.
class CFileDigest
{
public:
    static constexpr qint64 kLimit = 16 * 1024 * 1024;

    void Add(const char *data, qsizetype size);
    // True once kLimit bytes have been taken: more are not looked at.
    bool Full() const { return m_taken >= kLimit; }
    QByteArray Result() const;

    // The digest of the file at path, read as a regular file only (never
    // blocking on a FIFO); empty when it cannot be read.
    static QByteArray OfFile(const QString &path);

private:
    QCryptographicHash m_hash{QCryptographicHash::Blake2b_256};
    qint64 m_taken = 0;
};

// The document's file as the program last read or wrote it. An unknown state
// (a drawing recovered from a file that did not record it) counts every file
// found at the path as changed.
struct CFileState
{
    CFileStamp stamp;
    QByteArray digest;
    bool known = true;

    static CFileState Unknown()
    {
        CFileState state;
        state.known = false;
        return state;
    }

    enum class Now { Same, Changed, Gone };
    // What the file at path is now against this state: the same bytes are
    // the same file whatever its times. `now` gets its stamp and `nowDigest`
    // its digest (empty past kLimit or when it cannot be read).
    Now Compare(const QString &path, CFileStamp &now, QByteArray *nowDigest = nullptr) const;
};
