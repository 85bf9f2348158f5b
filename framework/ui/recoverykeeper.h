#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class CRecoveryFolder;

// Keeps this instance's recovery file in step with a modified drawing. After
// a change it waits until the drawing has been quiet for a few seconds, but
// no longer than half a minute from the first change not yet kept, so a long
// run of edits is still kept now and then. It never writes while a stroke is
// in progress (the pointer is still changing cells): it waits for the stroke
// to end. When the changes are settled (saved, given up, replaced) the file
// goes. The file's place is the folder's: when one place cannot hold it,
// the next is tried, and when none can, the user is told once.
class CRecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 3000;
    static constexpr int kLongestMs = 30000;

    explicit CRecoveryKeeper(CRecoveryFolder &folder, QObject *parent = nullptr);
    ~CRecoveryKeeper() override;

    // Writes the drawing's recovery file at the path given, atomically, with
    // the program's saving code; whether the drawing is modified; whether a
    // stroke is in progress; the path of the user's own file, which is never
    // written.
    std::function<bool(const QString &file)> writeFile;
    std::function<bool()> isModified;
    std::function<bool()> inStroke;
    std::function<QString()> documentPath;
    // No place would hold the recovery file: called once a run, at the first
    // change or at the write that found none, with the places tried.
    std::function<void(const QString &places)> unsafe;

    // The drawing changed: keep it once it has been quiet.
    void NoteChange();
    // Writes the file now if the drawing is modified; true when it was kept.
    bool WriteNow();
    // The changes are settled: the file goes, and none is written until the
    // next change.
    void Discard();

    // Shorter waits for tests.
    void SetDelays(int quietMs, int longestMs);
    // Recovery writes done so far, and how many of them fell inside a stroke
    // (the bench shows that this stays 0).
    int Writes() const { return m_writes; }
    int WritesInStroke() const { return m_writesInStroke; }

private:
    void OnTimer();
    bool IsUsersFile(const QString &file) const;
    void ReportUnsafe();

    CRecoveryFolder &m_folder;
    QTimer m_timer;
    QElapsedTimer m_pendingSince;
    QElapsedTimer m_lastChange;
    int m_quietMs = kQuietMs;
    int m_longestMs = kLongestMs;
    int m_writes = 0;
    int m_writesInStroke = 0;
    bool m_settled = false;
    bool m_reported = false;
};
