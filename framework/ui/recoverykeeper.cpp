#include "framework/ui/recoverykeeper.h"

#include "framework/ui/recoveryfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <algorithm>
#include <utility>

#include <sys/stat.h>

CRecoveryKeeper::CRecoveryKeeper(CRecoveryFolder &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CRecoveryKeeper::OnTimer);
}

CRecoveryKeeper::~CRecoveryKeeper() = default;

void CRecoveryKeeper::SetDelays(int quietMs, int longestMs)
{
    m_quietMs = quietMs;
    m_longestMs = longestMs;
}

void CRecoveryKeeper::NoteChange()
{
    // No place for the file: said at the first change. The timer still
    // runs, and each write looks for a place again.
    if (!m_folder.Claim())
        ReportUnsafe();
    m_settled = false;
    if (!m_pendingSince.isValid())
        m_pendingSince.start();
    m_lastChange.start();
    // A stroke brings a change with every cell: the timer is not started
    // again for each, it looks at the last change when it fires.
    if (!m_timer.isActive())
        m_timer.start(int(std::clamp<qint64>(m_longestMs - m_pendingSince.elapsed(), 0, m_quietMs)));
}

void CRecoveryKeeper::OnTimer()
{
    // Quiet since the last change, or pending for the longest wait.
    const qint64 left = std::min<qint64>(m_quietMs - m_lastChange.elapsed(),
                                         m_pendingSince.isValid() ? m_longestMs - m_pendingSince.elapsed() : 0);
    if (left > 0) {
        m_timer.start(int(left));
        return;
    }
    // A stroke is still writing cells: wait until it has ended and been quiet.
    if (inStroke && inStroke()) {
        m_timer.start(m_quietMs);
        return;
    }
    WriteNow();
}

bool CRecoveryKeeper::WriteNow()
{
    m_timer.stop();
    m_pendingSince.invalidate();
    if (m_settled || !writeFile || !isModified || !isModified())
        return false;
    if (!m_folder.ClaimAgain()) {
        ReportUnsafe();
        return false;
    }
    // A place that cannot hold the file gives way to the next one.
    for (;;) {
        const QString file = m_folder.OwnFile();
        // Never over the user's own file, nor through a symlink someone put
        // in the file's place.
        if (IsUsersFile(file))
            return false;
        struct stat st;
        if (::lstat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return false;
        if (inStroke && inStroke())
            ++m_writesInStroke;
        ++m_writes;
        if (writeFile(file)) {
            m_folder.DropEarlier();
            return true;
        }
        if (!m_folder.MoveOn()) {
            ReportUnsafe();
            return false;
        }
    }
}

void CRecoveryKeeper::ReportUnsafe()
{
    if (std::exchange(m_reported, true) || !unsafe)
        return;
    QStringList places;
    for (const QString &place : CRecoveryFolder::Places())
        places << QDir::toNativeSeparators(place);
    unsafe(places.join(QStringLiteral(", ")));
}

void CRecoveryKeeper::Discard()
{
    m_settled = true;
    m_timer.stop();
    m_pendingSince.invalidate();
    const QString file = m_folder.OwnFile();
    if (!IsUsersFile(file))
        m_folder.RemoveOwn();
}

bool CRecoveryKeeper::IsUsersFile(const QString &file) const
{
    const QString own = documentPath ? documentPath() : QString();
    return !own.isEmpty() && QFileInfo(own).absoluteFilePath() == QFileInfo(file).absoluteFilePath();
}
