#pragma once

#include "view/strokes/shaperules.h"

#include <QString>
#include <QStringList>

// The text of the tool pane for a tool: its row's text in the tool table
// ("Auto", "Tool=Box", "Tool=*"), for a character no row names "Tool=" and
// the character (one byte of ISO 8859-1).
QString ToolPaneText(unsigned char tool, ShapeTool shape = ShapeTool::None);
// Every text the pane can show, so that it can be made wide enough for all.
QStringList ToolPaneTexts();
