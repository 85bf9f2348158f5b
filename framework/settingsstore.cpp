#include "framework/settingsstore.h"

#include "framework/plainini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <functional>
#include <memory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QSettings::Format PlainFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), plainini::Read, plainini::Write, Qt::CaseSensitive);
    return format;
}

// Something already standing at `path` may be used when it is (or a symlink
// leads to) a regular file, or a folder for `folder`.
bool UsableEntry(const QString &path, bool folder)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    // stat follows a symlink; one leading nowhere is not a file to write.
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0)
        return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// QSettings reads the file as soon as it is constructed, so the file is
// looked at first; nullptr when it is not to be touched.
std::unique_ptr<QSettings> Open()
{
    if (!CSettingsStore::IsUsable())
        return nullptr;
    return std::make_unique<QSettings>(CSettingsStore::FilePath(), PlainFormat());
}

QString Key(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

void Write(const std::function<void(QSettings &)> &change)
{
    if (const std::unique_ptr<QSettings> s = Open()) {
        change(*s);
        s->sync();
    }
}

QVariant Value(const QString &section, const QString &name)
{
    const std::unique_ptr<QSettings> s = Open();
    return s ? s->value(Key(section, name)) : QVariant();
}

} // namespace

int CSettingsStore::GetProfileInt(const QString &section, const QString &name, int defaultValue)
{
    const QVariant v = Value(section, name);
    if (!v.isValid())
        return defaultValue;
    bool ok = false;
    // Stored as text in the INI file; anything that is not a 32-bit integer
    // counts as unreadable.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

void CSettingsStore::WriteProfileInt(const QString &section, const QString &name, int value)
{
    Write([&](QSettings &s) { s.setValue(Key(section, name), QString::number(value)); });
}

void CSettingsStore::WriteProfileInts(const QString &section,
                                      std::initializer_list<std::pair<QString, int>> values)
{
    Write([&](QSettings &s) {
        for (const auto &[name, value] : values)
            s.setValue(Key(section, name), QString::number(value));
    });
}

QString CSettingsStore::GetProfileString(const QString &section, const QString &name,
                                         const QString &defaultValue)
{
    const QVariant v = Value(section, name);
    return v.isValid() ? v.toString() : defaultValue;
}

void CSettingsStore::WriteProfileString(const QString &section, const QString &name, const QString &value)
{
    Write([&](QSettings &s) { s.setValue(Key(section, name), value); });
}

void CSettingsStore::ReplaceSection(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    Write([&](QSettings &s) {
        s.remove(section);
        for (const auto &[name, value] : values)
            s.setValue(Key(section, name), value);
    });
}

void CSettingsStore::RemoveSection(const QString &section)
{
    Write([&](QSettings &s) { s.remove(section); });
}

QString CSettingsStore::FilePath()
{
    // Where QSettings puts the user's INI file of vendor and application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Korvane/orvendal.ini");
}

bool CSettingsStore::IsUsable()
{
    const QString file = FilePath();
    if (!UsableEntry(file, false))
        return false;
    for (QString folder = QFileInfo(file).path(); !folder.isEmpty();) {
        if (!UsableEntry(folder, true))
            return false;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return true;
}

void CSettingsStore::RemoveAll()
{
    const QString file = FilePath();
    // unlink removes a symlink itself, never what it points to, and opens
    // nothing, so a FIFO cannot hold it up. A folder standing there is left.
    ::unlink(QFile::encodeName(file).constData());
    // rmdir removes only an empty folder, and never through a symlink.
    const QString vendor = QFileInfo(file).path();
    struct stat st;
    if (::lstat(QFile::encodeName(vendor).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        ::rmdir(QFile::encodeName(vendor).constData());
}
