#pragma once

#include <QIODevice>
#include <QSettings>

// The settings file's own reader and writer, registered with QSettings in
// place of its INI format. The file looks as it always has (sections in
// brackets, "name=value" lines, the same escaping of section and value names,
// quoted and backslash-escaped values), but every value is a plain string:
// no "@Variant(...)", "@ByteArray(...)" or other typed value is decoded, so
// nothing in the file can make the reader recurse or allocate beyond the
// file's own size. Lines longer than kMaxLine bytes are dropped whole.
namespace plainini {

constexpr qsizetype kMaxLine = 64 * 1024;
// A file larger than this is read only up to here.
constexpr qsizetype kMaxFile = 4 * 1024 * 1024;

bool Read(QIODevice &device, QSettings::SettingsMap &map);
bool Write(QIODevice &device, const QSettings::SettingsMap &map);

// The pieces, for tests and the fuzzer.
void ParseText(const QByteArray &text, QSettings::SettingsMap &map);
QByteArray FormatMap(const QSettings::SettingsMap &map);
QString UnescapeName(const QByteArray &name);
QByteArray EscapeName(const QString &name);
QString UnescapeValue(const QByteArray &value);
QByteArray EscapeValue(const QString &value);

} // namespace plainini
