#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The places of recovery files. The first is the state folder,
// $XDG_STATE_HOME/orvendal (~/.local/state when unset); when it cannot hold
// this instance's lock or its recovery file (read-only, full, not a folder),
// a private folder of the program's own under $XDG_RUNTIME_DIR, then one
// under the temporary folder, each made for the user alone and refused when
// it is a symlink or another user's. Every running instance holds a lock
// file in one place, <id>.lock, and keeps its drawing beside it in
// <id>.recovery; a recovery file belongs to the instance that holds the lock
// of the same id. When that instance is gone (its lock free, or held by a
// process no longer running), the file is stale and the next start, which
// looks in every place, may take it.
class CRecoveryFolder
{
public:
    CRecoveryFolder();
    ~CRecoveryFolder();

    // The state folder.
    static QString Location();
    // Every place, in the order they are tried.
    static QStringList Places();

    // Takes this instance's lock in the first place that holds it, once:
    // later calls give the first one's answer. False when no place would:
    // then no recovery file can be written.
    bool Claim();
    // Claim, tried again in every place when none held the lock.
    bool ClaimAgain();
    // The place held could not hold the recovery file: claims the next one.
    // What was kept in the earlier place stays (and its lock stays held)
    // until a copy is good in the new one. False when no place is left.
    bool MoveOn();
    // A copy has been kept where the lock is held now: the earlier places'
    // files and locks go.
    void DropEarlier();
    // This instance's recovery file; empty until claimed.
    QString OwnFile() const;
    // Removes this instance's recovery files, in every place it used.
    void RemoveOwn();

    // A recovery file of an instance that is no longer running, its lock now
    // held here until the entry goes.
    struct CStale
    {
        QString file;
        std::unique_ptr<QLockFile> lock;
    };
    // Newest first, from every place. Files of running instances are left
    // alone.
    std::vector<CStale> TakeStale() const;

    // A damaged file is reported once: this marks it as reported.
    static bool WasReported(const QString &file);
    static void MarkReported(const QString &file);
    // Removes a stale recovery file with its marker.
    static void Remove(const QString &file);

private:
    bool ClaimFrom(int first);
    // The lock of a place this run gave up, taken back; null if none.
    std::unique_ptr<QLockFile> TakeEarlier(const QString &place);
    void Tidy() const;

    struct CHeld
    {
        QString place;
        std::unique_ptr<QLockFile> lock;
    };

    QString m_id;
    int m_place = -1;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<CHeld> m_earlier;
    bool m_tried = false;
};
