#pragma once

#include "view/export/drawingexporter.h"

class COrvendalDoc;
class QWidget;

namespace drawingexport {

// File > Export: asks for a file and a format, then writes the selection, or
// the drawing's used extent, in that format. The document's path, title and
// modified flag stay as they were; failures are reported as a save's are.
void ExportDrawing(const COrvendalDoc &doc, const CExportLook &look, QWidget *parent);

} // namespace drawingexport
