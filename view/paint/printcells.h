#pragma once

#include "framework/ui/printlayout.h"

class COrvendalDoc;
class QPaintDevice;

// What paper gets of a drawing: the rows and columns up to the last
// character, so a small drawing on a large grid prints on one page and a blank
// grid prints one blank page; and which pages hold nothing but blanks.
namespace printcells {

CPrintCells Cells(const COrvendalDoc *doc, QPaintDevice &device);
bool PageBlank(const COrvendalDoc *doc, const CPrintPage &page);

} // namespace printcells
