#pragma once

#include "view/strokes/shaperules.h"

#include <vector>

// What the view paints while a box or a line is dragged out: a copy of the
// grid's rows with the shape drawn into it, so the preview shows exactly what
// the release will write, and the document stays untouched until then. The
// copy's memory is kept from one drag to the next.
class CShapePreview
{
public:
    // The rows to paint: `rows` (height rows of width cells) with the shape
    // drawn over them by the shape rules.
    char *const *Rows(char *const *rows, int width, int height, const CShapeDrag &drag, int join,
                      int protect);

private:
    std::vector<char> m_bytes;
    std::vector<char *> m_rows;
};
