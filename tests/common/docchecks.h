#pragma once

// What the document's tests read back: files, the clipboard, a command's
// state, the undo ring's depth, and a device that reads from a pattern.

#include "docfixture.h"

#include "framework/cmdui.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cstring>

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A grid of the given rows, all of one length.
inline CGridRows GridOfRows(const QList<QByteArray> &rows)
{
    CGridRows grid;
    const int width = int(rows.first().size());
    grid.bytes.reset(new char[size_t(rows.size()) * size_t(width + 1)]);
    for (int r = 0; r < rows.size(); ++r) {
        char *row = grid.bytes.get() + size_t(r) * size_t(width + 1);
        std::memcpy(row, rows[r].constData(), size_t(width));
        row[width] = '\0';
        grid.rows.push_back(row);
    }
    return grid;
}

inline QByteArray Clip(const FakeHost &host)
{
    return host.clipboard.value_or("<nothing>");
}

inline bool Enabled(COrvendalDoc &doc, int id)
{
    CCmdUIState ui(id);
    DocRoute(doc).Update(ui);
    return ui.enabled;
}

inline int UndoSteps(const COrvendalDoc &doc)
{
    return (doc.m_undoCurrent - doc.m_undoOldest + COrvendalDoc::kUndoSlots) % COrvendalDoc::kUndoSlots;
}

// A device that hands out bytes from a pattern, for ever or up to a point
// where reading fails, and counts what it gave.
class PatternDevice : public QIODevice
{
public:
    PatternDevice(QByteArray pattern, qint64 failAfter = -1)
        : m_pattern(std::move(pattern)), m_failAfter(failAfter)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 m_given = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (m_failAfter >= 0 && m_given >= m_failAfter)
            return -1;
        if (m_failAfter >= 0)
            max = std::min(max, m_failAfter - m_given);
        for (qint64 i = 0; i < max; ++i)
            data[i] = m_pattern.at((m_given + i) % m_pattern.size());
        m_given += max;
        return max;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pattern;
    qint64 m_failAfter;
};
