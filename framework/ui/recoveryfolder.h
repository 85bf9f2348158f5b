#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <vector>

// The folder of recovery files, $XDG_STATE_HOME/orvendal (~/.local/state
// when unset). Every running instance holds a lock file there, <id>.lock,
// and keeps its drawing in <id>.recovery; a recovery file belongs to the
// instance that holds the lock of the same id. When that instance is gone
// (its lock free, or held by a process no longer running), the file is
// stale and the next start may take it.
class CRecoveryFolder
{
public:
    CRecoveryFolder();
    ~CRecoveryFolder();

    static QString Location();

    // Makes the folder (for the user alone) and takes this instance's lock,
    // once: later calls give the first one's answer. False when either fails:
    // then no recovery file is written.
    bool Claim();
    // This instance's recovery file; empty until claimed.
    QString OwnFile() const;

    // A recovery file of an instance that is no longer running, its lock now
    // held here until the entry goes.
    struct CStale
    {
        QString file;
        std::unique_ptr<QLockFile> lock;
    };
    // Newest first. Files of running instances are left alone.
    std::vector<CStale> TakeStale() const;

    // A damaged file is reported once: this marks it as reported.
    static bool WasReported(const QString &file);
    static void MarkReported(const QString &file);
    // Removes a stale recovery file with its marker.
    static void Remove(const QString &file);

private:
    void Tidy() const;

    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    bool m_tried = false;
};
