/*
 * Keeps the settings in a per-user INI file through short-lived QSettings objects. Each call opens
 * the store anew under a fixed vendor and application name, so it does not depend on the names set
 * on the application object. Every write ends in a sync, which brings the file up to date before
 * the call returns.
 */
#include "shell/framework/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QSettings open()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korvane"),
                     QStringLiteral("orvendal"));
}

QString key(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

} // namespace

int CSettingsStore::GetProfileInt(const QString &section, const QString &name, int defaultValue)
{
    const QVariant v = open().value(key(section, name));
    if (!v.isValid())
        return defaultValue;
    // Text such as "abc" or "2147483648", one above the largest int, gives the default, just as a
    // missing value does.
    bool ok = false;
    // Stored as text in the INI file; anything that is not a 32-bit integer
    // counts as unreadable.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : defaultValue;
}

void CSettingsStore::WriteProfileInt(const QString &section, const QString &name, int value)
{
    QSettings s = open();
    s.setValue(key(section, name), value);
    s.sync();
}

void CSettingsStore::WriteProfileInts(const QString &section,
                                      std::initializer_list<std::pair<QString, int>> values)
{
    QSettings s = open();
    for (const auto &[name, value] : values)
        s.setValue(key(section, name), value);
    // One sync after the loop, so the values go to the file together.
    s.sync();
}

QString CSettingsStore::GetProfileString(const QString &section, const QString &name,
                                         const QString &defaultValue)
{
    const QVariant v = open().value(key(section, name));
    return v.isValid() ? v.toString() : defaultValue;
}

void CSettingsStore::WriteProfileString(const QString &section, const QString &name, const QString &value)
{
    QSettings s = open();
    s.setValue(key(section, name), value);
    s.sync();
}

void CSettingsStore::RemoveSection(const QString &section)
{
    QSettings s = open();
    // Removes the section's keys with it; QSettings takes an empty name to mean every key.
    s.remove(section);
    s.sync();
}

QString CSettingsStore::FilePath()
{
    return open().fileName();
}

void CSettingsStore::RemoveAll()
{
    // The path is kept because the folder is derived from it after the file is gone.
    const QString file = FilePath();
    QFile::remove(file);
    QDir vendor = QFileInfo(file).dir();
    if (vendor.isEmpty())
        vendor.removeRecursively();
}
