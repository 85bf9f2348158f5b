/*
 * Keeps the record of how a file's lines end, decides which end new lines get, and turns the
 * record into bytes and back. ChooseNewLines derives newLines from the lines, SetLineEnds
 * overrides both, and Uniform reports whether the lines agree. LineEnd::None has two meanings: on
 * a line it is a missing line end, as Uniform's result it is a mixture. Serialize and Deserialize
 * must change together, since fields are known by their position alone.
 */
#include "document/fileform.h"

#include <QList>

namespace {

QByteArray EndName(LineEnd end)
{
    switch (end) {
    case LineEnd::None: return "none";
    case LineEnd::LF: return "lf";
    case LineEnd::CRLF: return "crlf";
    }
    return "none";
}

bool EndFromName(const QByteArray &name, LineEnd &end)
{
    // Searching through EndName keeps writing and reading on the same names. An unknown name
    // leaves end unchanged.
    for (LineEnd e : {LineEnd::None, LineEnd::LF, LineEnd::CRLF}) {
        if (name == EndName(e)) {
            end = e;
            return true;
        }
    }
    return false;
}

bool Number(const QByteArray &text, qsizetype &value)
{
    bool ok = false;
    // A text that is no number also sets value, to 0, so only the result tells failure from a real
    // 0.
    value = text.toLongLong(&ok);
    return ok;
}

} // namespace

CFileForm CFileForm::NewDrawing(LineEnd end)
{
    CFileForm form;
    // Anything but LF, None included, becomes CRLF, so a new drawing has a real line end to write.
    form.newLines = end == LineEnd::LF ? LineEnd::LF : LineEnd::CRLF;
    return form;
}

void CFileForm::ChooseNewLines(LineEnd fallback)
{
    int lf = 0, crlf = 0;
    LineEnd first = LineEnd::None;
    for (const CFileLine &line : lines) {
        if (line.end == LineEnd::None)
            continue;
        (line.end == LineEnd::LF ? lf : crlf)++;
        if (first == LineEnd::None)
            first = line.end;
    }
    // The majority wins, and a tie goes to the end met first: one CRLF line followed by one LF
    // line gives CRLF. The fallback counts only when no line has an end, which is also a tie, at 0
    // each.
    if (lf != crlf)
        newLines = lf > crlf ? LineEnd::LF : LineEnd::CRLF;
    else
        newLines = first != LineEnd::None ? first : fallback;
}

LineEnd CFileForm::Uniform() const
{
    bool lf = newLines == LineEnd::LF, crlf = newLines == LineEnd::CRLF;
    bool any = false;
    for (const CFileLine &line : lines) {
        if (line.end == LineEnd::None)
            continue;
        // newLines answers only for a form without any line ends. The first real end clears it, so
        // from there the lines alone decide.
        if (!any)
            lf = crlf = false;
        any = true;
        (line.end == LineEnd::LF ? lf : crlf) = true;
    }
    if (lf && crlf)
        return LineEnd::None;
    return lf ? LineEnd::LF : LineEnd::CRLF;
}

bool CFileForm::SetLineEnds(LineEnd end)
{
    bool changed = newLines != end;
    newLines = end;
    for (CFileLine &line : lines) {
        // A line without an end keeps lacking one, so a last line left open is not closed by the
        // change.
        if (line.end != LineEnd::None && line.end != end) {
            line.end = end;
            changed = true;
        }
    }
    return changed;
}

// "form <every> <new> <lost> <tail> <line count> <byte count>", a line
// "<start> <length> <text> <end>" for each line, then the bytes.
QByteArray CFileForm::Serialize() const
{
    QByteArray out = "form " + QByteArray::number(everyRow ? 1 : 0) + ' ' + EndName(newLines) + ' '
                     + QByteArray::number(lost ? 1 : 0) + ' ' + QByteArray::number(tailStart) + ' '
                     + QByteArray::number(qsizetype(lines.size())) + ' ' + QByteArray::number(bytes.size()) + '\n';
    for (const CFileLine &line : lines)
        out += QByteArray::number(line.start) + ' ' + QByteArray::number(line.length) + ' '
               + QByteArray::number(line.text) + ' ' + EndName(line.end) + '\n';
    // The bytes come last and unescaped, as they may hold blanks and line ends themselves; the
    // counts in the first line tell where they begin.
    return out + bytes;
}

bool CFileForm::Deserialize(const QByteArray &data, CFileForm &out)
{
    qsizetype pos = 0;
    auto nextFields = [&](QList<QByteArray> &fields) {
        const qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            return false;
        fields = data.mid(pos, end - pos).split(' ');
        pos = end + 1;
        return true;
    };
    QList<QByteArray> head;
    if (!nextFields(head) || head.size() != 7 || head[0] != "form")
        return false;
    CFileForm form;
    qsizetype every = 0, lost = 0, count = 0, size = 0;
    // The header is checked before the loop, so a count out of range is refused before any line is
    // read. None is a valid end for a line but not for new lines.
    if (!Number(head[1], every) || !EndFromName(head[2], form.newLines) || form.newLines == LineEnd::None
        || !Number(head[3], lost) || !Number(head[4], form.tailStart) || !Number(head[5], count)
        || !Number(head[6], size) || every < 0 || every > 1 || lost < 0 || lost > 1 || count < 0 || count > 65536
        || size < 0 || size > kKeptLimit * 2)
        return false;
    form.everyRow = every == 1;
    form.lost = lost == 1;
    for (qsizetype i = 0; i < count; ++i) {
        QList<QByteArray> f;
        CFileLine line;
        if (!nextFields(f) || f.size() != 4 || !Number(f[0], line.start) || !Number(f[1], line.length)
            || !Number(f[2], line.text) || !EndFromName(f[3], line.end))
            return false;
        // The length is compared with what is left after start, so no sum can overflow. With 10
        // bytes and a start of 8, a kept line of length 3 is refused, as only 2 remain.
        if (line.start < 0 || line.length < -1 || line.text < 0 || line.start > size
            || (line.Kept() && (line.text > line.length || line.length > size - line.start)))
            return false;
        form.lines.push_back(line);
    }
    // What follows the lines must be exactly the announced size, so both cut-off data and extra
    // bytes are refused.
    if (data.size() - pos != size || form.tailStart < -1 || form.tailStart > size)
        return false;
    form.bytes = data.mid(pos);
    // The result is handed over only after every check, so data that is refused leaves the
    // caller's form as it was.
    out = std::move(form);
    return true;
}
