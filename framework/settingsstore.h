#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

// The per-user settings store: vendor "Korvane", application "orvendal",
// sections of named integers and strings. On Linux it is the INI file
// $XDG_CONFIG_HOME/Korvane/orvendal.ini (~/.config when unset), read and
// written in our own plain format (see plainini.h). Values are read with a
// default and written at once; a failed write is ignored.
//
// A settings file that is not a regular file (a FIFO, a device, a folder, a
// symlink to one of those or to nothing), or that lies below something that
// is not a folder, is never opened: reads give the defaults and writes are
// dropped.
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
    // The section's values replaced by these, in one write to the file.
    static void ReplaceSection(const QString &section, const QList<std::pair<QString, QString>> &values);

    // The file behind the store.
    static QString FilePath();
    // Whether the file, and every folder on its way, may be opened (a file or
    // folder not there yet may be).
    static bool IsUsable();
    // Removes whatever stands at the file's place (a file, a symlink, a
    // FIFO) without opening it or following a symlink, then the vendor folder
    // when nothing else is left in it.
    static void RemoveAll();
};
