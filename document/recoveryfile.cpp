#include "document/recoveryfile.h"

#include "document/orvendaldoc.h"
#include "document/textfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace recoveryfile {

namespace {

const QByteArray kMagic = QByteArrayLiteral("orvendal recovery 1");

// ---- The file form, after the fields ----------------------------------------
// Optional: a file without it is a drawing saved as a new one. It comes last,
// since it ends in the file's own bytes. Covered by the digest with the rows.

// Its bytes, a line for each line of the largest grid and its head.
constexpr qint64 kMaxFormSection = 2 * CFileForm::kKeptLimit + qint64(COrvendalDoc::kMaxSize) * 96 + 256;
const QByteArray kFormStart = QByteArrayLiteral("form ");

QByteArray FormSection(const CFileForm *form)
{
    return form ? form->Serialize() : QByteArray();
}

bool ReadFormSection(const QByteArray &section, std::optional<CFileForm> &form)
{
    form.reset();
    if (section.isEmpty())
        return true;
    CFileForm read;
    if (!CFileForm::Deserialize(section, read))
        return false;
    form = std::move(read);
    return true;
}

// ---- End of the file form ---------------------------------------------------

// Five header lines and the optional fields, each of bounded length, the
// largest grid and the form.
constexpr int kMaxFields = 16;
constexpr qint64 kMaxLine = 16 * 1024;
constexpr qint64 kMaxHeader = 5 * kMaxLine;
constexpr qint64 kMaxFile = kMaxHeader + qint64(COrvendalDoc::kMaxSize) * (COrvendalDoc::kMaxSize + 1)
                            + kMaxFields * kMaxLine + kMaxFormSection;

QByteArray Digest(const QByteArray &head, const char *rows, qsizetype size, const QByteArray &fields)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(head);
    hash.addData(QByteArrayView(rows, size));
    hash.addData(fields);
    return hash.result().toHex();
}

// Splits off the next LF-ended line starting at `pos`.
bool NextLine(const QByteArray &bytes, qsizetype &pos, QByteArray &line)
{
    const qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0)
        return false;
    line = bytes.mid(pos, end - pos);
    pos = end + 1;
    return true;
}

bool Field(const QByteArray &line, const char *name, QByteArray &value)
{
    const QByteArray prefix = QByteArray(name) + ' ';
    if (!line.startsWith(prefix))
        return false;
    value = line.mid(prefix.size());
    return true;
}

// ---- Optional fields: written and read here only -----------------------------

QByteArray FieldLines(const CFileFacts &file)
{
    QByteArray lines = QByteArrayLiteral("cut ") + (file.cutOnOpen ? '1' : '0') + '\n';
    if (!file.read.known)
        return lines;
    const CFileStamp &st = file.read.stamp;
    if (!st.exists)
        return lines + "file none\n";
    return lines + "file " + QByteArray::number(st.size) + ' ' + QByteArray::number(st.modifiedNs) + ' '
           + QByteArray::number(st.changedNs) + ' ' + QByteArray::number(st.device) + ' '
           + QByteArray::number(st.inode) + ' ' + (file.read.digest.isEmpty() ? "-" : file.read.digest) + '\n';
}

bool ReadFileField(const QByteArray &value, CFileState &read)
{
    read = CFileState{};
    if (value == "none")
        return true;
    const QList<QByteArray> parts = value.split(' ');
    if (parts.size() != 6)
        return false;
    bool ok[5] = {};
    read.stamp.exists = true;
    read.stamp.size = parts[0].toLongLong(&ok[0]);
    read.stamp.modifiedNs = parts[1].toLongLong(&ok[1]);
    read.stamp.changedNs = parts[2].toLongLong(&ok[2]);
    read.stamp.device = parts[3].toULongLong(&ok[3]);
    read.stamp.inode = parts[4].toULongLong(&ok[4]);
    if (parts[5] != "-")
        read.digest = parts[5];
    return std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; });
}

// The lines after the rows, up to the form when there is one (`formAt` is
// set to where it starts). False for a field this version knows whose value
// is wrong, or for what is no field at all; other names are left for later
// versions.
bool ReadFields(const QByteArray &lines, CFileFacts &file, qsizetype &formAt)
{
    qsizetype pos = 0;
    QByteArray line, value;
    formAt = lines.size();
    for (int n = 0; pos < lines.size(); ++n) {
        if (QByteArrayView(lines).sliced(pos).startsWith(kFormStart)) {
            formAt = pos;
            return true;
        }
        if (n == kMaxFields || !NextLine(lines, pos, line) || line.size() > kMaxLine)
            return false;
        if (Field(line, "cut", value)) {
            if (value != "0" && value != "1")
                return false;
            file.cutOnOpen = value == "1";
        } else if (Field(line, "file", value)) {
            if (!ReadFileField(value, file.read))
                return false;
        } else if (!line.contains(' ')) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray Encode(const CGridRows &rows, int width, int height, const QString &title, const QString &path,
                  const CFileFacts &file, const CFileForm *form)
{
    QByteArray head;
    head += kMagic + '\n';
    head += "size " + QByteArray::number(width) + ' ' + QByteArray::number(height) + '\n';
    head += "title " + QUrl::toPercentEncoding(title) + '\n';
    head += "path " + QUrl::toPercentEncoding(path) + '\n';

    QByteArray body;
    body.reserve(qsizetype(height) * (width + 1));
    for (int r = 0; r < height; ++r) {
        body.append(rows[r], width);
        body.append('\n');
    }
    const QByteArray trailer = FieldLines(file) + FormSection(form);
    return head + "blake2b " + Digest(head, body.constData(), body.size(), trailer) + '\n' + body + trailer;
}

bool Decode(const QByteArray &bytes, CRecoveredDrawing &out)
{
    qsizetype pos = 0;
    QByteArray magic, size, title, path, digest;
    if (!NextLine(bytes, pos, magic) || magic != kMagic)
        return false;
    QByteArray line;
    if (!NextLine(bytes, pos, line) || !Field(line, "size", size))
        return false;
    if (!NextLine(bytes, pos, line) || !Field(line, "title", title))
        return false;
    if (!NextLine(bytes, pos, line) || !Field(line, "path", path))
        return false;
    const qsizetype headEnd = pos;
    if (!NextLine(bytes, pos, line) || !Field(line, "blake2b", digest))
        return false;

    const QList<QByteArray> dims = size.split(' ');
    bool okW = false, okH = false;
    const int width = dims.size() == 2 ? dims[0].toInt(&okW) : 0;
    const int height = dims.size() == 2 ? dims[1].toInt(&okH) : 0;
    if (!okW || !okH || width < COrvendalDoc::kMinSize || width > COrvendalDoc::kMaxSize
        || height < COrvendalDoc::kMinSize || height > COrvendalDoc::kMaxSize)
        return false;

    const qsizetype stride = width + 1;
    if (bytes.size() - pos < stride * height)
        return false;
    const char *rows = bytes.constData() + pos;
    const QByteArray trailer = bytes.mid(pos + stride * height);
    if (Digest(bytes.left(headEnd), rows, stride * height, trailer) != digest)
        return false;
    CFileFacts file;
    qsizetype formAt = trailer.size();
    std::optional<CFileForm> form;
    if (!ReadFields(trailer, file, formAt) || !ReadFormSection(trailer.mid(formAt), form))
        return false;
    QByteArray cells;
    cells.reserve(qsizetype(width) * height);
    for (int r = 0; r < height; ++r) {
        const char *row = rows + stride * r;
        // A cell never holds 0; each row ends where the format says.
        if (row[width] != '\n' || std::memchr(row, '\0', size_t(width)))
            return false;
        cells.append(row, width);
    }
    out.width = width;
    out.height = height;
    out.title = QString::fromUtf8(QByteArray::fromPercentEncoding(title));
    out.path = QString::fromUtf8(QByteArray::fromPercentEncoding(path));
    out.cells = cells;
    out.file = file;
    out.form = std::move(form);
    return true;
}

LoadResult Load(const QString &path, CRecoveredDrawing &out)
{
    QFile file;
    if (!textfile::OpenRegularFile(path, file))
        return LoadResult::Unreadable;
    const QByteArray bytes = file.read(kMaxFile + 1);
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Unreadable;
    if (bytes.size() > kMaxFile)
        return LoadResult::Damaged;
    return Decode(bytes, out) ? LoadResult::Ok : LoadResult::Damaged;
}

} // namespace recoveryfile
