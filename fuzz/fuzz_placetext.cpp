// Text placement from every anchor of every grid size. The input chooses the
// size, the selection (anchor and far corner), then is the text. The grid
// must hold the text's lines from the anchor column, clipped to the grid,
// the selection must be cleared and one Undo must give the old cells back.
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetUp();
    CFuzzInput in(data, size);
    const int width = in.Range(2, 256);
    const int height = in.Range(2, 256);
    const int x1 = in.Range(0, width - 1);
    const int y1 = in.Range(0, height - 1);
    const int x2 = in.Range(0, width - 1);
    const int y2 = in.Range(0, height - 1);
    const QByteArray text = in.Rest(); // QByteArray keeps a zero after its data

    COrvendalDoc &doc = FuzzDocument(width, height);
    QByteArray before(width * height, ' ');
    for (int i = 0; i < before.size(); ++i)
        before[i] = static_cast<char>('!' + i % 90);
    FuzzFillCells(doc, before);
    doc.m_selX1 = x1;
    doc.m_selY1 = y1;
    doc.m_selX2 = x2;
    doc.m_selY2 = y2;

    QByteArray expected = before;
    FuzzPlace(expected, width, height, x1, y1, QByteArray(text.constData()));
    doc.PlaceText(text.constData());
    FuzzCheckDocument(doc, width, height);
    FUZZ_CHECK(FuzzCells(doc) == expected);
    FUZZ_CHECK(doc.m_selX1 == -1 && doc.m_selY1 == -1 && doc.m_selX2 == -1 && doc.m_selY2 == -1);
    FUZZ_CHECK(doc.IsModified());
    FUZZ_CHECK(doc.CanUndo());

    doc.OnEditUndo();
    FuzzCheckDocument(doc, width, height);
    FUZZ_CHECK(FuzzCells(doc) == before);
    FUZZ_CHECK(doc.m_selX1 == -1);
    FUZZ_CHECK(!doc.CanUndo());

    // Redo puts the placed text back, and Undo can take it away again.
    doc.OnEditRedo();
    FuzzCheckDocument(doc, width, height);
    FUZZ_CHECK(FuzzCells(doc) == expected);
    FUZZ_CHECK(!doc.CanRedo() && doc.CanUndo());
    return 0;
}
