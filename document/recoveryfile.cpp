#include "document/recoveryfile.h"

#include "document/orvendaldoc.h"
#include "document/textfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

#include <cstring>

namespace recoveryfile {

namespace {

const QByteArray kMagic = QByteArrayLiteral("orvendal recovery 1");

// ---- The file form, after the rows ------------------------------------------
// Optional: a file without it is a drawing saved as a new one. Covered by the
// digest with the rows.

// Its bytes, a line for each line of the largest grid and its head.
constexpr qint64 kMaxFormSection = 2 * CFileForm::kKeptLimit + qint64(COrvendalDoc::kMaxSize) * 96 + 256;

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
// Five header lines of bounded length and the largest grid.
constexpr qint64 kMaxHeader = 5 * 16 * 1024;
constexpr qint64 kMaxFile = kMaxHeader + qint64(COrvendalDoc::kMaxSize) * (COrvendalDoc::kMaxSize + 1)
                            + kMaxFormSection;

QByteArray Digest(const QByteArray &head, const char *rows, qsizetype size)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(head);
    hash.addData(QByteArrayView(rows, size));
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

} // namespace

QByteArray Encode(const CGridRows &rows, int width, int height, const QString &title, const QString &path,
                  const CFileForm *form)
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
    body += FormSection(form);
    return head + "blake2b " + Digest(head, body.constData(), body.size()) + '\n' + body;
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
    if (Digest(bytes.left(headEnd), rows, bytes.size() - pos) != digest)
        return false;
    std::optional<CFileForm> form;
    if (!ReadFormSection(bytes.mid(pos + stride * height), form))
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
