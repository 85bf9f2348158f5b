#include "framework/ui/recoveryfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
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

// A folder for the user alone: made if missing (the state folder with its
// parents, a fallback in a folder that exists), then taken only when it is a
// real folder, not a symlink, and the user's own.
bool PreparePlace(const QString &folder, bool withParents)
{
    const QByteArray name = QFile::encodeName(folder);
    if (withParents ? !QDir().mkpath(folder) : (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Another user must not read the drawings.
    return (st.st_mode & 0777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}

bool IsOwnFolder(const QString &folder)
{
    struct stat st;
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid();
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

QStringList CRecoveryFolder::Places()
{
    QStringList places{Location()};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        places << QDir::cleanPath(runtime + QStringLiteral("/orvendal"));
    // The temporary folder is shared with other users: the name is the
    // user's, and the checks make sure it is the user's folder too.
    places << QDir::cleanPath(QDir::tempPath() + QStringLiteral("/orvendal-%1").arg(::geteuid()));
    places.removeDuplicates();
    return places;
}

bool CRecoveryFolder::Claim()
{
    if (std::exchange(m_tried, true))
        return m_lock != nullptr;
    return ClaimFrom(0);
}

bool CRecoveryFolder::ClaimAgain()
{
    m_tried = true;
    return m_lock || ClaimFrom(0);
}

bool CRecoveryFolder::ClaimFrom(int first)
{
    const QStringList places = Places();
    for (int i = first; i < places.size(); ++i) {
        if (!PreparePlace(places[i], i == 0))
            continue;
        // A place given up earlier in this run is still locked by this run:
        // its lock is taken back, else no place would ever be ours again
        // once every place had failed once.
        std::unique_ptr<QLockFile> lock = TakeEarlier(places[i]);
        if (!lock)
            lock = TryLock(places[i] + QLatin1Char('/') + m_id + kLockSuffix);
        if (lock) {
            m_lock = std::move(lock);
            m_place = i;
            Tidy();
            return true;
        }
    }
    return false;
}

std::unique_ptr<QLockFile> CRecoveryFolder::TakeEarlier(const QString &place)
{
    const auto held = std::find_if(m_earlier.begin(), m_earlier.end(),
                                   [&](const CHeld &h) { return h.place == place; });
    if (held == m_earlier.end())
        return nullptr;
    std::unique_ptr<QLockFile> lock = std::move(held->lock);
    m_earlier.erase(held);
    return lock;
}

bool CRecoveryFolder::MoveOn()
{
    if (!m_lock)
        return false;
    const QStringList places = Places();
    m_earlier.push_back({places.value(m_place), std::move(m_lock)});
    return ClaimFrom(m_place + 1);
}

void CRecoveryFolder::DropEarlier()
{
    for (CHeld &held : m_earlier) {
        QFile::remove(held.place + QLatin1Char('/') + m_id + kRecoverySuffix);
        held.lock->unlock();
    }
    m_earlier.clear();
}

void CRecoveryFolder::RemoveOwn()
{
    const QString own = OwnFile();
    if (!own.isEmpty())
        QFile::remove(own);
    for (const CHeld &held : m_earlier)
        QFile::remove(held.place + QLatin1Char('/') + m_id + kRecoverySuffix);
}

// Runs that were killed leave their lock behind; with no drawing of theirs
// left, such locks (and markers of files since deleted) are only clutter.
void CRecoveryFolder::Tidy() const
{
    const QDir folder(Places().value(m_place));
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
    return m_lock ? Places().value(m_place) + QLatin1Char('/') + m_id + kRecoverySuffix : QString();
}

std::vector<CRecoveryFolder::CStale> CRecoveryFolder::TakeStale() const
{
    std::vector<CStale> stale;
    std::vector<QDateTime> times;
    for (const QString &place : Places()) {
        if (!IsOwnFolder(place))
            continue;
        const QDir folder(place);
        const QFileInfoList files = folder.entryInfoList({QLatin1Char('*') + kRecoverySuffix},
                                                         QDir::Files | QDir::Hidden, QDir::Time);
        for (const QFileInfo &info : files) {
            const QString id = info.completeBaseName();
            if (id == m_id || id.isEmpty())
                continue;
            if (auto lock = TryLock(folder.filePath(id + kLockSuffix))) {
                // Newest first across the places too.
                const auto at = std::upper_bound(times.begin(), times.end(), info.lastModified(),
                                                 [](const QDateTime &a, const QDateTime &b) { return a > b; });
                stale.insert(stale.begin() + (at - times.begin()), {info.absoluteFilePath(), std::move(lock)});
                times.insert(at, info.lastModified());
            }
        }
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
