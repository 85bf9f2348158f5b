#pragma once

// For the tests that try to break the program: drawings as large as a file
// gets, hostile files, paths that cannot be read, and what a process holds.

#include "docchecks.h"
#include "tmpfs.h"

#include "document/textfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <sys/stat.h>

// Every cell a printable character, none blank, so the file is as long as it
// can be: 256 x 258 bytes for the largest grid.
inline void FillPattern(COrvendalDoc &doc)
{
    for (int r = 0; r < doc.m_height; ++r)
        for (int c = 0; c < doc.m_width; ++c)
            doc.m_rows[r][c] = static_cast<char>('!' + (r * 7 + c) % 90);
}

inline QByteArray Cells(const COrvendalDoc &doc)
{
    QByteArray cells;
    for (int r = 0; r < doc.m_height; ++r)
        cells.append(doc.m_rows[r], doc.m_width + 1);
    return cells;
}

inline QByteArray Saved(const COrvendalDoc &doc)
{
    return textfile::GridFileText(doc.m_rows, doc.m_width, doc.m_height);
}

inline QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Sparse: takes no room on the disk.
inline bool MakeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() && f.resize(size);
}

inline QByteArray Binary(qsizetype size)
{
    std::minstd_rand random(20240607);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = static_cast<char>(random() >> 7);
    return bytes;
}

// A field of /proc/<pid>/status in KiB ("VmHWM", "VmRSS"), -1 when unreadable.
inline qint64 StatusKiB(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets this process's peak resident size back to what it holds now, so a
// later peak shows what one operation took.
inline bool ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// CPU ticks the process has used, -1 once it is gone.
inline qint64 CpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

// A path the document cannot read as a drawing: a device as named, or one
// made in `dir` ("missing", "folder", "long", "fifo"). Empty when it could
// not be made.
inline QString UnreadablePath(const QString &dir, const QString &what)
{
    if (what == QLatin1String("missing"))
        return dir + QStringLiteral("/gone.txt");
    if (what == QLatin1String("long"))
        return dir + QLatin1Char('/') + QString(300, QLatin1Char('n'));
    if (what == QLatin1String("folder")) {
        const QString path = dir + QStringLiteral("/folder");
        return QDir().mkpath(path) ? path : QString();
    }
    if (what == QLatin1String("fifo")) {
        const QString path = dir + QStringLiteral("/fifo");
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }
    return what;
}

// A fresh empty folder for each test function, all under one temporary
// folder that goes at the end of the run.
class CaseFolders
{
public:
    bool IsValid() const { return m_tmp.isValid(); }
    QString Next()
    {
        const QString dir = m_tmp.filePath(QStringLiteral("case%1").arg(++m_count));
        return QDir().mkpath(dir) ? dir : QString();
    }

private:
    QTemporaryDir m_tmp;
    int m_count = 0;
};
