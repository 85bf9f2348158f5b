// The clipboard, both ways. The input chooses the grid, a selection and an
// insertion point, then is both the grid's cells and, read as UTF-16, a
// clipboard text from another program. Copy must give the rectangle's rows
// with CR LF, the mapping to Unicode and back must give the same bytes, Paste
// must put the rectangle's shape back, and any clipboard text must map to
// cells without a zero byte, one cell per character.
#include "fuzz/fuzzsupport.h"

#include "document/cliptext.h"
#include "commands/commandids.h"
#include "editing/editcommands.h"

#include <algorithm>

using namespace ids;

namespace {

QByteArray ExpectedCells(const QString &text)
{
    QByteArray cells;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == 0)
            break;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        cells.append(u <= 0xFF ? static_cast<char>(u) : '?');
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    CFuzzInput in(data, size);
    const int width = in.Range(2, 256);
    const int height = in.Range(2, 256);
    const bool whole = in.Byte() & 1;
    const int x1 = in.Range(0, width - 1);
    const int y1 = in.Range(0, height - 1);
    const int x2 = in.Range(0, width - 1);
    const int y2 = in.Range(0, height - 1);
    const int px = in.Range(0, width - 1);
    const int py = in.Range(0, height - 1);
    const bool cut = in.Byte() & 1;
    const QByteArray rest = in.Rest();

    // Any text another program may offer.
    const QString foreign(reinterpret_cast<const QChar *>(rest.constData()), rest.size() / 2);
    const QByteArray mapped = cliptext::ClipboardTextToCells(foreign);
    FUZZ_CHECK(!mapped.contains('\0'));
    FUZZ_CHECK(mapped == ExpectedCells(foreign));

    COrvendalDoc &doc = FuzzDocument(width, height);
    CFuzzHost &host = FuzzHost();
    // Cells holding CR or LF cannot keep their shape through a paste, which
    // takes them as line ends; every other byte must.
    QByteArray cells = rest;
    std::replace(cells.begin(), cells.end(), '\r', '.');
    std::replace(cells.begin(), cells.end(), '\n', '.');
    FuzzFillCells(doc, cells);
    const QByteArray before = FuzzCells(doc);
    if (!whole) {
        doc.m_selX1 = x1;
        doc.m_selY1 = y1;
        doc.m_selX2 = x2;
        doc.m_selY2 = y2;
    }
    const int left = whole ? 0 : std::min(x1, x2);
    const int right = whole ? width : std::max(x1, x2);
    const int top = whole ? 0 : std::min(y1, y2);
    const int bottom = whole ? height : std::max(y1, y2);

    QByteArray expected;
    for (int r = top; r < bottom; ++r)
        expected += before.mid(r * width + left, right - left) + "\r\n";

    FUZZ_CHECK(CEditCommands(doc).RunCommand(cut ? ids::ID_EDIT_CUT : ids::ID_EDIT_COPY));
    FuzzCheckDocument(doc, width, height);
    if (cut && whole) {
        // Cut needs a selection and does nothing without one.
        FUZZ_CHECK(!host.m_clipboard.has_value());
        FUZZ_CHECK(FuzzCells(doc) == before && !doc.CanUndo());
        return 0;
    }
    FUZZ_CHECK(host.m_clipboard.has_value());
    const QByteArray copied = *host.m_clipboard;
    FUZZ_CHECK(copied == expected);
    FUZZ_CHECK(copied.size() == (bottom - top) * (right - left + 2));

    QByteArray after = before;
    if (cut) {
        for (int r = top; r < bottom; ++r)
            for (int c = left; c < right; ++c)
                after[r * width + c] = ' ';
        FUZZ_CHECK(doc.m_selX1 == -1 && doc.CanUndo() && doc.IsModified());
    } else {
        FUZZ_CHECK(doc.m_selX1 == (whole ? -1 : x1) && !doc.CanUndo());
    }
    FUZZ_CHECK(FuzzCells(doc) == after);

    // Through the system clipboard's Unicode text and back.
    const QString unicode = cliptext::CellsToClipboardText(copied);
    FUZZ_CHECK(unicode.size() == copied.size());
    FUZZ_CHECK(cliptext::ClipboardTextToCells(unicode) == copied);

    // Paste at (px, py): the rectangle comes back with its shape, the grid
    // grown for what reaches past its edges, and it is selected.
    host.m_clipboard = cliptext::ClipboardTextToCells(unicode);
    doc.m_selX1 = doc.m_selX2 = px;
    doc.m_selY1 = doc.m_selY2 = py;
    FUZZ_CHECK(CEditCommands(doc).RunCommand(ids::ID_EDIT_PASTE));
    const CFuzzPlaced placed = FuzzPlaced(after, width, height, px, py, copied);
    FuzzCheckDocument(doc, placed.width, placed.height);
    FUZZ_CHECK(FuzzCells(doc) == placed.cells);
    FUZZ_CHECK(doc.m_selX1 == px && doc.m_selY1 == py && doc.m_selX2 == placed.x2 && doc.m_selY2 == placed.y2);
    return 0;
}
