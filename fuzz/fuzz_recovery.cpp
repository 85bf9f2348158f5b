// The recovery file reader, on files left by anyone: damaged, cut short, of
// an earlier version. The first byte chooses how the rest is used: even, the
// bytes as they are; odd, the bytes with their digest line made right for
// them, so that damage behind the digest (sizes, fields, rows) is read, not
// stopped at the digest. Whatever the bytes, reading them from memory and
// from a file gives the same answer, and a drawing given back is one the
// document takes: a size from 2 to 256, width x height cells, none of them 0.
// A good file cut short before the end of its rows is refused; cut right
// after them, it is a file of the version before the optional fields, read
// with the same drawing and nothing known of its file.
#include "fuzz/fuzzsupport.h"

#include "document/recoveryfile.h"

#include <QCryptographicHash>

namespace {

// The digest line ("blake2b <hex>") made to hold the digest of every byte
// before it and after it; the bytes unchanged when there is no such line.
// Where the digest line starts, or -1.
qsizetype DigestLine(const QByteArray &bytes)
{
    const qsizetype start = bytes.startsWith("blake2b ") ? 0 : bytes.indexOf("\nblake2b ");
    return start > 0 ? start + 1 : start;
}

QByteArray WithDigestMadeRight(const QByteArray &bytes)
{
    const qsizetype start = DigestLine(bytes);
    if (start < 0)
        return bytes;
    const qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        return bytes;
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(QByteArrayView(bytes).first(start));
    hash.addData(QByteArrayView(bytes).sliced(end + 1));
    return bytes.left(start) + "blake2b " + hash.result().toHex() + bytes.mid(end);
}

void CheckDrawing(const recoveryfile::CRecoveredDrawing &d)
{
    FUZZ_CHECK(d.width >= COrvendalDoc::kMinSize && d.width <= COrvendalDoc::kMaxSize);
    FUZZ_CHECK(d.height >= COrvendalDoc::kMinSize && d.height <= COrvendalDoc::kMaxSize);
    FUZZ_CHECK(d.cells.size() == qsizetype(d.width) * d.height);
    FUZZ_CHECK(!d.cells.contains('\0'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    CFuzzInput in(data, size);
    const bool fixDigest = in.Byte() & 1;
    const int cut = in.Range(0, 65535);
    QByteArray bytes = in.Rest();
    if (fixDigest)
        bytes = WithDigestMadeRight(bytes);

    recoveryfile::CRecoveredDrawing fromMemory;
    const bool decoded = recoveryfile::Decode(bytes, fromMemory);
    if (decoded)
        CheckDrawing(fromMemory);

    recoveryfile::CRecoveredDrawing fromFile;
    const recoveryfile::LoadResult loaded = recoveryfile::Load(FuzzWriteFile(QStringLiteral("recovery"), bytes), fromFile);
    FUZZ_CHECK((loaded == recoveryfile::LoadResult::Ok) == decoded);
    if (decoded) {
        FUZZ_CHECK(fromFile.width == fromMemory.width && fromFile.height == fromMemory.height);
        FUZZ_CHECK(fromFile.cells == fromMemory.cells);
        FUZZ_CHECK(fromFile.title == fromMemory.title && fromFile.path == fromMemory.path);
        FUZZ_CHECK(fromFile.file.cutOnOpen == fromMemory.file.cutOnOpen);
        FUZZ_CHECK(fromFile.file.read.known == fromMemory.file.read.known);
        FUZZ_CHECK(fromFile.file.read.stamp == fromMemory.file.read.stamp);
        FUZZ_CHECK(fromFile.file.read.digest == fromMemory.file.read.digest);
        FUZZ_CHECK(fromFile.form.has_value() == fromMemory.form.has_value());

        // The rows end a fixed length after the digest line.
        const qsizetype rowsAt = bytes.indexOf('\n', DigestLine(bytes)) + 1;
        FUZZ_CHECK(rowsAt > 0);
        const qsizetype rowsEnd = rowsAt + qsizetype(fromMemory.height) * (fromMemory.width + 1);
        FUZZ_CHECK(rowsEnd <= bytes.size());
        recoveryfile::CRecoveredDrawing shorter;
        FUZZ_CHECK(!recoveryfile::Decode(WithDigestMadeRight(bytes.left(qsizetype(cut) % rowsEnd)), shorter));
        FUZZ_CHECK(!recoveryfile::Decode(WithDigestMadeRight(bytes.left(rowsEnd - 1)), shorter));
        recoveryfile::CRecoveredDrawing older;
        FUZZ_CHECK(recoveryfile::Decode(WithDigestMadeRight(bytes.left(rowsEnd)), older));
        FUZZ_CHECK(older.width == fromMemory.width && older.height == fromMemory.height);
        FUZZ_CHECK(older.cells == fromMemory.cells && older.title == fromMemory.title && older.path == fromMemory.path);
        FUZZ_CHECK(!older.file.cutOnOpen && !older.file.read.known && !older.form);
    }
    return 0;
}
