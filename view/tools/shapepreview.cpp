/*
 * Draws the dragged shape into a private copy of the rows, using the same shapes::Draw rules
 * through a CStrokeGrid whose notifications do nothing. The returned pointers lead into m_bytes,
 * so they hold only until the next call of Rows or the end of this object.
 */
#include "view/tools/shapepreview.h"

#include <cstring>

namespace {

// The copy as the shape rules see it: cells only, nothing to record.
class CPreviewGrid : public CStrokeGrid
{
public:
    CPreviewGrid(char *const *rows, int width, int height) : m_rows(rows), m_width(width), m_height(height) {}
    int GridWidth() const override { return m_width; }
    int GridHeight() const override { return m_height; }
    // No bounds check: the caller must stay within GridWidth and GridHeight.
    char &Cell(int column, int row) override { return m_rows[row][column]; }
    void MarkModified() override {}
    void RecordUndo() override {}
    void CellChanged(int, int) override {}
    void UpdateOtherViews() override {}

private:
    char *const *m_rows;
    int m_width;
    int m_height;
};

} // namespace

char *const *CShapePreview::Rows(char *const *rows, int width, int height, const CShapeDrag &drag, int join,
                                 int protect)
{
    // One byte more than the cells is copied, so each source row must have width + 1 readable
    // bytes. At width 80 the copies start at 0, 81, 162.
    const size_t stride = static_cast<size_t>(width) + 1;
    m_bytes.resize(stride * static_cast<size_t>(height));
    m_rows.resize(static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        char *row = m_bytes.data() + stride * static_cast<size_t>(r);
        std::memcpy(row, rows[r], stride);
        m_rows[static_cast<size_t>(r)] = row;
    }
    CPreviewGrid grid(m_rows.data(), width, height);
    shapes::Draw(drag, grid, join, protect);
    return m_rows.data();
}
