#include "framework/ui/recoveryfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kRecoverySuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kReportedSuffix = QStringLiteral(".reported");

// A running instance's lock is never stale by age: only a lock whose process
// has gone counts as free.
std::unique_ptr<QLockFile> TryLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

// The process, the moment and a count: unique even for two runs of the
// application object in one process.
CRecoveryFolder::CRecoveryFolder()
{
    static int count = 0;
    m_id = QStringLiteral("%1-%2-%3")
               .arg(QCoreApplication::applicationPid())
               .arg(QDateTime::currentMSecsSinceEpoch())
               .arg(++count);
}

CRecoveryFolder::~CRecoveryFolder() = default;

QString CRecoveryFolder::Location()
{
    // The state folder is XDG's; Qt 6.4 has no name for it yet.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/orvendal"));
}

bool CRecoveryFolder::Claim()
{
    if (std::exchange(m_tried, true))
        return m_lock != nullptr;
    const QString folder = Location();
    if (!QDir().mkpath(folder))
        return false;
    // A folder of one's own: another user must not read the drawings.
    struct stat st;
    const QByteArray name = QFile::encodeName(folder);
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    ::chmod(name.constData(), 0700);
    m_lock = TryLock(folder + QLatin1Char('/') + m_id + kLockSuffix);
    if (m_lock)
        Tidy();
    return m_lock != nullptr;
}

// Runs that were killed leave their lock behind; with no drawing of theirs
// left, such locks (and markers of files since deleted) are only clutter.
void CRecoveryFolder::Tidy() const
{
    const QDir folder(Location());
    for (const QString &name : folder.entryList({QLatin1Char('*') + kLockSuffix}, QDir::Files | QDir::Hidden)) {
        const QString id = name.chopped(kLockSuffix.size());
        if (id == m_id || folder.exists(id + kRecoverySuffix))
            continue;
        if (std::unique_ptr<QLockFile> lock = TryLock(folder.filePath(name)))
            lock->unlock();
    }
    for (const QString &name : folder.entryList({QLatin1Char('*') + kReportedSuffix}, QDir::Files | QDir::Hidden))
        if (!folder.exists(name.chopped(kReportedSuffix.size())))
            QFile::remove(folder.filePath(name));
}

QString CRecoveryFolder::OwnFile() const
{
    return m_lock ? Location() + QLatin1Char('/') + m_id + kRecoverySuffix : QString();
}

std::vector<CRecoveryFolder::CStale> CRecoveryFolder::TakeStale() const
{
    std::vector<CStale> stale;
    const QDir folder(Location());
    const QFileInfoList files = folder.entryInfoList({QLatin1Char('*') + kRecoverySuffix},
                                                     QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &info : files) {
        const QString id = info.completeBaseName();
        if (id == m_id || id.isEmpty())
            continue;
        if (auto lock = TryLock(folder.filePath(id + kLockSuffix)))
            stale.push_back({info.absoluteFilePath(), std::move(lock)});
    }
    return stale;
}

bool CRecoveryFolder::WasReported(const QString &file)
{
    return QFileInfo::exists(file + kReportedSuffix);
}

void CRecoveryFolder::MarkReported(const QString &file)
{
    QFile marker(file + kReportedSuffix);
    marker.open(QIODevice::WriteOnly);
}

void CRecoveryFolder::Remove(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + kReportedSuffix);
}
