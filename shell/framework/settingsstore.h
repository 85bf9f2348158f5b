#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

// The per-user settings store: vendor "Korvane", application "orvendal",
// sections of named integers and strings. On Linux it is the INI file
// $XDG_CONFIG_HOME/Korvane/orvendal.ini (~/.config when unset). Values are
// read with a default and written at once; a failed write is ignored.
class CSettingsStore
{
public:
    static int GetProfileInt(const QString &section, const QString &name, int defaultValue);
    static void WriteProfileInt(const QString &section, const QString &name, int value);
    // Several integers of one section in one write to the file.
    static void WriteProfileInts(const QString &section,
                                 std::initializer_list<std::pair<QString, int>> values);
    static QString GetProfileString(const QString &section, const QString &name,
                                    const QString &defaultValue = QString());
    static void WriteProfileString(const QString &section, const QString &name, const QString &value);
    static void RemoveSection(const QString &section);

    // The file behind the store.
    static QString FilePath();
    // Removes the application's whole store, then the vendor folder when
    // nothing else is left in it.
    static void RemoveAll();
};
