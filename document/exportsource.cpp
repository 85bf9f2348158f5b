#include "document/exportsource.h"

#include "document/blocksource.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace exportsource {

namespace {

constexpr int kMax = 256;
constexpr int kMin = 2;

} // namespace

textfile::ReadResult ReadGrownToFit(const QString &path, CGridRows &rows, int &width, int &height, QString *why)
{
    // 1. The whole text into the largest grid, as the open hook reads it,
    // which also tells how far the text reaches.
    CGridRows largest;
    if (!AllocBlankRows(largest, kMax, kMax))
        return textfile::ReadResult::ReadFailed;
    textfile::CGridExtent extent;
    QString file;
    int line = 0;
    if (CBlockSource::ParseLocation(path, file, line)) {
        CBlockSource source;
        const CBlockSource::ReadResult found = source.Read(file, line);
        if (found != CBlockSource::ReadResult::Ok) {
            if (why)
                *why = CBlockSource::ErrorText(found, file, line);
            return textfile::ReadResult::ReadFailed;
        }
        textfile::CGridTextReader reader(largest, kMax, kMax);
        const QByteArray text = source.DrawingText();
        reader.Feed(text.constData(), text.size());
        reader.Finish();
        extent = reader.Extent();
    } else {
        const textfile::ReadResult read = textfile::ReadGridFile(path, largest, kMax, kMax, &extent);
        if (read != textfile::ReadResult::Ok)
            return read;
    }
    // 2. A grid just large enough for it.
    const int w = std::clamp(extent.columns, kMin, kMax);
    const int h = std::clamp(extent.rows, kMin, kMax);
    CGridRows grid;
    if (!AllocBlankRows(grid, w, h))
        return textfile::ReadResult::ReadFailed;
    for (int r = 0; r < h; ++r)
        std::memcpy(grid.rows[size_t(r)], largest.rows[size_t(r)], size_t(w));
    rows = std::move(grid);
    width = w;
    height = h;
    return textfile::ReadResult::Ok;
}

QString OutputBaseName(const QString &path)
{
    QString file;
    int line = 0;
    if (CBlockSource::ParseLocation(path, file, line))
        return QStringLiteral("%1-%2").arg(QFileInfo(file).completeBaseName()).arg(line);
    return QFileInfo(path).completeBaseName();
}

bool DiagramBlocks(const QString &file, QStringList &locations)
{
    QFile in;
    if (!textfile::OpenRegularFile(file, in))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || bytes.contains('\0'))
        return false;
    for (const codeblock::CBlock &block : codeblock::FencedBlocks(bytes))
        if (codeblock::IsDiagram(block))
            locations << QStringLiteral("%1:%2").arg(file).arg(block.first + 1);
    return true;
}

} // namespace exportsource
