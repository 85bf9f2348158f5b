#pragma once

#include <QString>

// The text of the tool pane for a tool: "Auto" in Auto mode, otherwise
// "Tool=" and the tool character (one byte of ISO 8859-1).
QString ToolPaneText(unsigned char tool);
