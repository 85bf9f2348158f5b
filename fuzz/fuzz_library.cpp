// The library file reader, fed whole and in pieces, and Insert > Library
// through the document. The input chooses the grid, the insertion point and
// the pieces, then is the file. The text must follow the line-end and Ctrl-Z
// rules and the capacity; the grid must hold it placed from the anchor.
#include "fuzz/fuzzsupport.h"

#include "document/textfile.h"
#include "commands/commandids.h"
#include "editing/editcommands.h"

#include <algorithm>

using namespace ids;

namespace {

// Ctrl-Z ends the text, a CR right before an LF goes, the first zero byte
// ends the text.
QByteArray ExpectedText(QByteArray file)
{
    const qsizetype eof = file.indexOf(textfile::kCtrlZ);
    if (eof >= 0)
        file.truncate(eof);
    file.replace("\r\n", "\n");
    const qsizetype nul = file.indexOf('\0');
    if (nul >= 0)
        file.truncate(nul);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    CFuzzInput in(data, size);
    const int width = in.Range(2, 256);
    const int height = in.Range(2, 256);
    const int x = in.Range(0, width - 1);
    const int y = in.Range(0, height - 1);
    unsigned seed = in.Byte();
    const QByteArray file = in.Rest();

    const QByteArray expected = ExpectedText(file);
    const bool tooLarge = expected.size() > textfile::kLibraryMaxText;

    QByteArray whole;
    const textfile::ReadResult result = textfile::LibraryTextFromBytes(file, whole);
    FUZZ_CHECK(result == (tooLarge ? textfile::ReadResult::TooLarge : textfile::ReadResult::Ok));
    if (!tooLarge)
        FUZZ_CHECK(whole == expected);

    textfile::CLibraryTextReader reader;
    FeedInPieces(reader, file, seed, 61);
    FUZZ_CHECK(reader.TooLarge() == tooLarge);
    if (!tooLarge)
        FUZZ_CHECK(reader.Text() == expected);

    // Insert > Library at (x, y).
    COrvendalDoc &doc = FuzzDocument(width, height);
    CFuzzHost &host = FuzzHost();
    QByteArray before(width * height, ' ');
    for (int i = 0; i < before.size(); ++i)
        before[i] = static_cast<char>('!' + i % 90);
    FuzzFillCells(doc, before);
    doc.m_selX1 = doc.m_selX2 = x;
    doc.m_selY1 = doc.m_selY2 = y;
    host.m_libraryPath = FuzzWriteFile(QStringLiteral("part.txt"), file);
    FuzzMessages().clear();
    FUZZ_CHECK(CEditCommands(doc).RunCommand(ids::ID_INSERT_LIBRARY));
    if (!tooLarge) {
        const CFuzzPlaced placed = FuzzPlaced(before, width, height, x, y, expected);
        FuzzCheckDocument(doc, placed.width, placed.height);
        FUZZ_CHECK(FuzzMessages().isEmpty());
        FUZZ_CHECK(FuzzCells(doc) == placed.cells);
        FUZZ_CHECK(doc.m_selX1 == x && doc.m_selX2 == placed.x2 && doc.m_selY2 == placed.y2);
        FUZZ_CHECK(doc.CanUndo() && doc.IsModified());
    } else {
        FuzzCheckDocument(doc, width, height);
        // Refused with a message, the drawing and the insertion point kept.
        FUZZ_CHECK(FuzzMessages().size() == 1);
        FUZZ_CHECK(FuzzCells(doc) == before);
        FUZZ_CHECK(doc.m_selX1 == x && doc.m_selY1 == y);
        FUZZ_CHECK(!doc.CanUndo());
    }
    return 0;
}
