/*
 * Converts between the bytes of a settings file and the flat map of "section/name" keys that
 * QSettings works with. Reading cuts the text into lines, and a section line sets the key prefix
 * for the lines that follow it. Writing groups the keys by section again and sends names and
 * values through escape functions whose output the unescape functions read back. Values come out
 * of the reader as strings, whatever type went into the writer.
 */
#include "framework/plainini.h"

#include <algorithm>
#include <QStringList>

namespace plainini {

namespace {

const char kHex[] = "0123456789ABCDEF";

// Returns -1 for a character that is no hex digit, which callers use as their test for where a run
// of digits ends.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray Trimmed(QByteArray bytes)
{
    qsizetype begin = 0, end = bytes.size();
    while (begin < end && IsBlank(bytes.at(begin)))
        ++begin;
    while (end > begin && IsBlank(bytes.at(end - 1)))
        --end;
    return bytes.mid(begin, end - begin);
}

// "General" names the top level; "%General" a section that happens to be
// called so.
QString SectionPrefix(const QByteArray &raw)
{
    // "[General]" and "[]" both give an empty prefix, so their names become top-level keys.
    // "%general" is tested on the raw bytes because "%ge" is no valid escape and would otherwise
    // stay in the name with its percent sign.
    const QString name = UnescapeName(raw);
    if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return QString();
    if (raw.compare("%general", Qt::CaseInsensitive) == 0)
        return QStringLiteral("General/");
    return name.isEmpty() ? QString() : name + QLatin1Char('/');
}

void ParseLine(const QByteArray &line, QString &prefix, QSettings::SettingsMap &map)
{
    const QByteArray text = Trimmed(line);
    if (text.isEmpty() || text.at(0) == ';' || text.at(0) == '#')
        return;
    if (text.at(0) == '[') {
        const qsizetype close = text.indexOf(']');
        // Without a closing bracket the length is -1, which makes mid take the rest of the line:
        // "[abc" still opens section abc.
        prefix = SectionPrefix(text.mid(1, close < 0 ? -1 : close - 1));
        return;
    }
    const qsizetype eq = text.indexOf('=');
    // Drops a line that has no "=" or has nothing before it.
    if (eq <= 0)
        return;
    const QString name = UnescapeName(Trimmed(text.left(eq)));
    if (name.isEmpty())
        return;
    // Inserting replaces an earlier value, so the last of several lines with the same key wins.
    map.insert(prefix + name, UnescapeValue(text.mid(eq + 1)));
}

} // namespace

// Turns a backslash into the key separator "/", and "%XX" or "%UXXXX" into one UTF-16 unit. For
// "%U0416" the digits start at i + 2 and i then moves on by 6. A percent sign without enough valid
// digits after it is kept as it stands.
QString UnescapeName(const QByteArray &name)
{
    const QString decoded = QString::fromUtf8(name);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar ch = decoded.at(i);
        if (ch == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == QLatin1Char('%') && i + 1 < decoded.size()) {
            const bool wide = decoded.at(i + 1) == QLatin1Char('U');
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= decoded.size()) {
                bool ok = false;
                const ushort code = decoded.mid(first, digits).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += ch;
        ++i;
    }
    return out;
}

// Works on UTF-16 units, so a character beyond the basic plane becomes two "%U" groups. A space
// becomes "%20" (0x20 >> 4 is 2, 0x20 & 15 is 0). Since "=", "]", "%" and the backslash are
// escaped as well, ParseLine can cut at the first "=" or "]", and a backslash in the file stands
// for a slash.
QByteArray EscapeName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    for (const QChar qc : name) {
        const ushort ch = qc.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHex[(ch >> shift) & 15];
        }
    }
    return out;
}

// Quotes keep their contents as they are; outside them blanks around the
// value are dropped and ';' starts a comment. Backslash escapes work in both.
// Commas are kept: a value is one string, never a list.
QString UnescapeValue(const QByteArray &value)
{
    QString out;
    // Bytes are gathered here so that a character of several bytes is decoded whole.
    QByteArray run; // UTF-8 bytes not yet decoded
    qsizetype keep = 0; // length of `out` that trailing-blank trimming must not touch
    bool quoted = false;
    const auto flush = [&] {
        out += QString::fromUtf8(run);
        run.clear();
    };
    // Marks all output so far as deliberate. In the value "a " with its quotes and two blanks
    // after them, the closing quote sets keep to 2, so the later trimming removes the outer blanks
    // and spares the inner one.
    const auto protect = [&] {
        flush();
        keep = out.size();
    };

    qsizetype i = 0;
    while (i < value.size() && IsBlank(value.at(i)))
        ++i;
    while (i < value.size()) {
        const char c = value.at(i);
        if (c == '"') {
            quoted = !quoted;
            protect();
            ++i;
        } else if (c == ';' && !quoted) {
            break;
        } else if (c == '\\' && i + 1 < value.size()) {
            // Pending bytes go out first, or the escaped character would land ahead of them. A
            // backslash that ends the value has nothing to escape and is kept as an ordinary byte.
            flush();
            const char e = value.at(i + 1);
            i += 2;
            switch (e) {
            case 'a': out += QLatin1Char('\a'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'v': out += QLatin1Char('\v'); break;
            case 'x': {
                uint code = 0;
                int digits = 0;
                // Takes at most four digits: "\x41g" gives 4 * 16 + 1 = 65 and stops at the g.
                // With no digits at all the result is the null character.
                while (i < value.size() && HexValue(value.at(i)) >= 0 && digits < 4) {
                    code = code * 16 + uint(HexValue(value.at(i++)));
                    ++digits;
                }
                out += QChar(char16_t(code));
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // Octal, up to six digits: "\101" goes 1, 8, 65. Six digits can exceed 16
                    // bits, hence the mask below.
                    uint code = uint(e - '0');
                    int digits = 1;
                    while (i < value.size() && value.at(i) >= '0' && value.at(i) <= '7' && digits < 6) {
                        code = code * 8 + uint(value.at(i++) - '0');
                        ++digits;
                    }
                    out += QChar(char16_t(code & 0xFFFF));
                } else {
                    // \" \\ \' \? and anything unknown: the character itself.
                    run += e;
                }
                break;
            }
            // Also decodes the byte that the default case may have left in run, and shields an
            // escaped blank from trimming.
            protect();
        } else {
            run += c;
            ++i;
        }
    }
    flush();
    qsizetype end = out.size();
    while (end > keep && (out.at(end - 1) == QLatin1Char(' ') || out.at(end - 1) == QLatin1Char('\t')))
        --end;
    out.truncate(end);
    // A leading "@@" stands for a value that itself begins with "@"; any
    // other "@" form is kept as the text it is.
    if (out.startsWith(QLatin1String("@@")))
        out.remove(0, 1);
    return out;
}

QByteArray EscapeValue(const QString &value)
{
    QByteArray out;
    out.reserve(value.size() + 2);
    // Doubles a leading "@", since UnescapeValue removes one from "@@".
    if (value.startsWith(QLatin1Char('@')))
        out += '@';
    bool needsQuotes = false;
    // Set after a "\x" escape, because the reader would take a following hex digit as part of it.
    // Character 1 followed by "a" would be written "\x01a" and read as 26, so the "a" is written
    // as "\x61".
    bool escapeNextIfHex = false;
    for (const QChar qc : value) {
        const ushort ch = qc.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfHex && ch < 0x80 && HexValue(char(ch)) >= 0) {
            out += "\\x";
            out += kHex[(ch >> 4) & 15];
            out += kHex[ch & 15];
            // The flag stays set, as the escape just written could swallow the next digit in the
            // same way.
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (qc.isSurrogate()) {
                // A half of a pair has no UTF-8 of its own.
                out += "\\x";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += kHex[(ch >> shift) & 15];
                escapeNextIfHex = true;
            } else if (ch <= 0x1F) {
                out += "\\x";
                out += kHex[(ch >> 4) & 15];
                out += kHex[ch & 15];
                escapeNextIfHex = true;
            } else if (ch < 0x80) {
                out += char(ch);
            } else if (ch < 0x800) {
                // UTF-8 written here: a string made for each character costs
                // two allocations, which a long value of them feels.
                out += char(0xC0 | (ch >> 6));
                // For U+00E9 the two bytes are 0xC3 and 0xA9.
                out += char(0x80 | (ch & 0x3F));
            } else {
                // Three bytes cover the rest, as surrogates were handled above: U+20AC gives 0xE2,
                // 0x82, 0xAC.
                out += char(0xE0 | (ch >> 12));
                out += char(0x80 | ((ch >> 6) & 0x3F));
                out += char(0x80 | (ch & 0x3F));
            }
        }
    }
    // The reader trims bare blanks at either end, so a space there needs quotes; a tab does not,
    // being written as "\t".
    if (needsQuotes || value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' ')))
        return '"' + out + '"';
    return out;
}

void ParseText(const QByteArray &text, QSettings::SettingsMap &map)
{
    // Carried from line to line: it holds the current section until the next section line replaces
    // it.
    QString prefix;
    qsizetype start = 0;
    const qsizetype size = std::min(text.size(), kMaxFile);
    while (start < size) {
        qsizetype end = start;
        // Either character ends a line, so "\r\n" yields an extra empty line, which ParseLine
        // ignores.
        while (end < size && text.at(end) != '\n' && text.at(end) != '\r')
            ++end;
        if (end - start <= kMaxLine)
            ParseLine(text.mid(start, end - start), prefix, map);
        start = end + 1;
    }
}

QByteArray FormatMap(const QSettings::SettingsMap &map)
{
    // Sections in the order of their names, the top level ("General") first.
    QMap<QString, QList<std::pair<QString, QString>>> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Only the first slash separates the section: "a/b/c" goes into [a] under the name "b/c",
        // written as "b\c".
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        const QString name = slash < 0 ? it.key() : it.key().mid(slash + 1);
        const QString value = it.value().isValid() ? it.value().toString() : QString();
        sections[section].append({name, value});
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // Puts a blank line between sections but none at the top.
        if (!out.isEmpty())
            out += '\n';
        if (it.key().isEmpty())
            out += "[General]\n";
        else if (it.key() == QLatin1String("General"))
            out += "[%General]\n";
        else
            out += '[' + EscapeName(it.key()) + "]\n";
        for (const auto &[name, value] : it.value())
            out += EscapeName(name) + '=' + EscapeValue(value) + '\n';
    }
    return out;
}

bool Read(QIODevice &device, QSettings::SettingsMap &map)
{
    // read(n) sets n bytes aside first; a settings file is a few hundred.
    const qint64 wanted = device.isSequential() ? kMaxFile : std::min(kMaxFile, device.size() - device.pos() + 1);
    // The count is kept at 1 or more even when the position lies past the reported size.
    ParseText(device.read(std::max<qint64>(wanted, 1)), map);
    return true;
}

bool Write(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray text = FormatMap(map);
    // A short write and the -1 of a failed one both differ from the size, so either reports
    // failure.
    return device.write(text) == text.size();
}

} // namespace plainini
