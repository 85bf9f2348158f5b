#pragma once

#include "document/filesink.h"

#include <QString>

namespace textfile {

// Saves by rewriting the file where it is: for a file with more than one
// hard link (a rename would split them) and for a file in a folder where no
// temporary file can be made. The old bytes go to a backup under
// $XDG_STATE_HOME/orvendal/ first; the file is then rewritten, synced and
// read back. When any step fails, the old bytes are written back from the
// backup. The backup is removed once the file is good, the new or the old.
class CInPlaceSink : public CFileSink
{
public:
    explicit CInPlaceSink(const QString &path);
    ~CInPlaceSink() override;

    bool Open() override;
    bool WriteAll(const QByteArray &bytes) override;
    bool Commit() override;
    void Cancel() override;

    // The folder of the backups.
    static QString BackupFolder();

private:
    bool MakeBackup();
    // Writes the backup's bytes back over the file; the backup stays when
    // that fails, as the only copy left.
    void Restore();
    void Close();

    QString m_path;
    QString m_backupPath;
    int m_fd = -1;
    int m_backup = -1;
    QByteArray m_written;
};

} // namespace textfile
