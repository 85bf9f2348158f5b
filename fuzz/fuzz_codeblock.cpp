// A block of a Markdown-like or source file opened as the drawing, edited and
// saved back. The input chooses the file's kind, the line and a few cell
// edits, then is the file itself. Whatever it holds, a save changes no byte
// before the block's first line or after its last one, a save that fails or
// is refused leaves the file as it was, and the block read again from the
// saved file is the drawing's rows.
#include "fuzz/fuzzsupport.h"

#include "document/blocksource.h"
#include "document/codeblock.h"

namespace {

const char *const kNames[] = {"fuzz.md", "fuzz.cpp", "fuzz.py", "fuzz.txt"};
const char kInk[] = " -|+*/`~#;x";

QByteArrayList TrimmedRows(const COrvendalDoc &doc)
{
    QByteArrayList rows;
    for (int r = 0; r < doc.m_height; ++r) {
        QByteArray row(doc.m_rows[r], doc.m_width);
        while (row.endsWith(' '))
            row.chop(1);
        rows.append(row);
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    CFuzzInput in(data, size);
    const QString name = QString::fromLatin1(kNames[in.Range(0, 3)]);
    const int line = in.Range(1, 64);
    struct CEdit { int col, row; char ink; };
    std::vector<CEdit> edits(size_t(in.Range(0, 8)));
    for (CEdit &e : edits)
        e = {in.Range(0, 15), in.Range(0, 15), kInk[in.Range(0, int(sizeof kInk) - 2)]};
    const QByteArray before = in.Rest();

    const QString path = FuzzWriteFile(name, before);
    COrvendalDoc &doc = FuzzDocument(8, 4);
    const QString location = QStringLiteral("%1:%2").arg(path).arg(line);
    if (!doc.RunOpenHook(location)) {
        FUZZ_CHECK(FuzzReadFile(path) == before);
        return 0;
    }
    doc.SetPathName(doc.FileOf(location));
    FUZZ_CHECK(doc.BlockSource() != nullptr);
    const codeblock::CBlock block = doc.BlockSource()->Block();
    const std::vector<codeblock::CLine> lines = codeblock::SplitLines(before);
    const qsizetype head = block.first < int(lines.size()) ? lines[size_t(block.first)].start : before.size();
    const qsizetype tail = block.Count() > 0 ? lines[size_t(block.first + block.Count() - 1)].end : head;

    for (const CEdit &e : edits)
        if (e.col < doc.m_width && e.row < doc.m_height)
            doc.m_rows[e.row][e.col] = e.ink;
    const QByteArrayList rows = TrimmedRows(doc);
    if (!doc.RunSaveHook(path)) {
        FUZZ_CHECK(FuzzReadFile(path) == before);
        return 0;
    }
    const QByteArray after = FuzzReadFile(path);
    FUZZ_CHECK(after.size() >= head + (before.size() - tail));
    FUZZ_CHECK(after.startsWith(before.left(head)));
    FUZZ_CHECK(after.endsWith(before.mid(tail)));

    // The block as saved reads back as the drawing.
    const codeblock::CBlock saved = doc.BlockSource()->Block();
    QByteArrayList read = QByteArray(codeblock::DrawingText(saved)).split('\n');
    read.removeLast();
    for (QByteArray &r : read) {
        // A row ending with a CR has CR LF after it.
        if (r.endsWith('\r'))
            r.chop(1);
        while (r.endsWith(' '))
            r.chop(1);
    }
    QByteArrayList want = rows;
    if (want.isEmpty() && saved.kind == codeblock::Kind::Comment)
        want.append(QByteArray());
    FUZZ_CHECK(read == want);
    return 0;
}
