// Text placement from every anchor of every grid size. The input chooses the
// size, the selection (anchor and far corner), then is the text. The grid
// must grow to hold the text's lines from the anchor column, up to the
// largest grid, the placed text must be selected, and one Undo must give the
// old size and cells back.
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

    const CFuzzPlaced placed = FuzzPlaced(before, width, height, x1, y1, QByteArray(text.constData()));
    doc.PlaceText(text.constData());
    FuzzCheckDocument(doc, placed.width, placed.height);
    FUZZ_CHECK(FuzzCells(doc) == placed.cells);
    FUZZ_CHECK(doc.m_selX1 == x1 && doc.m_selY1 == y1 && doc.m_selX2 == placed.x2 && doc.m_selY2 == placed.y2);
    FUZZ_CHECK(doc.IsModified());
    FUZZ_CHECK(doc.CanUndo());

    // One Undo takes back the text and the growth; a selection past the old
    // edges goes with them.
    doc.OnEditUndo();
    FuzzCheckDocument(doc, width, height);
    FUZZ_CHECK(FuzzCells(doc) == before);
    FUZZ_CHECK(doc.m_selX1 == -1 || (doc.m_selX1 == x1 && doc.m_selY1 == y1));
    FUZZ_CHECK(!doc.CanUndo());

    // Redo puts the placed text back, and Undo can take it away again.
    doc.OnEditRedo();
    FuzzCheckDocument(doc, placed.width, placed.height);
    FUZZ_CHECK(FuzzCells(doc) == placed.cells);
    FUZZ_CHECK(!doc.CanRedo() && doc.CanUndo());
    return 0;
}
