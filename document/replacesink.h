#pragma once

#include "document/filesink.h"

#include <QSaveFile>
#include <QString>

#include <sys/stat.h>

namespace textfile {

// Saves by writing a temporary file beside the old one and renaming it over
// it (a QSaveFile, opened unbuffered). Before the rename the new file takes
// on what the old one was: its owner and group where this process may set
// them, its mode bits (setuid and setgid only while owner and group are
// kept) and its extended attributes, POSIX ACLs among them. After the rename
// the folder is synced, so the new name survives a crash.
class CReplaceSink : public CFileSink
{
public:
    explicit CReplaceSink(const QString &path);

    bool Open() override;
    bool WriteAll(const QByteArray &bytes) override;
    bool Commit() override;
    void Cancel() override;

    // After a failed Open: the old file is a regular file, but no temporary
    // file could be made beside it (a folder that cannot be written).
    bool TemporaryRefused() const { return m_temporaryRefused; }

private:
    void KeepWhatTheFileWas();

    QString m_path;
    QSaveFile m_file;
    struct stat m_old{};
    bool m_hadOld = false;
    bool m_temporaryRefused = false;
};

} // namespace textfile
