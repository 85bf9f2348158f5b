// The recovery file reader, on files left by anyone: damaged, cut short, of
// an earlier version. The first byte chooses how the rest is used: even, the
// bytes as they are; odd, the bytes with their digest line made right for
// them, so that damage behind the digest (sizes, fields, rows) is read, not
// stopped at the digest. Whatever the bytes, reading them from memory and
// from a file gives the same answer, and a drawing given back is one the
// document takes: a size from 2 to 256, width x height cells, none of them 0.
// A good file cut short anywhere is refused.
#include "fuzz/fuzzsupport.h"

#include "document/recoveryfile.h"

#include <QCryptographicHash>

namespace {

// The digest line ("blake2b <hex>") made to hold the digest of every byte
// before it and after it; the bytes unchanged when there is no such line.
QByteArray WithDigestMadeRight(const QByteArray &bytes)
{
    qsizetype start = bytes.startsWith("blake2b ") ? 0 : bytes.indexOf("\nblake2b ");
    if (start < 0)
        return bytes;
    if (start > 0)
        ++start;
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

        // Cut short, anywhere: never a drawing.
        const qsizetype keep = qsizetype(cut) % bytes.size();
        recoveryfile::CRecoveredDrawing shorter;
        FUZZ_CHECK(!recoveryfile::Decode(WithDigestMadeRight(bytes.left(keep)), shorter));
        FUZZ_CHECK(!recoveryfile::Decode(WithDigestMadeRight(bytes.left(bytes.size() - 1)), shorter));
    }
    return 0;
}
