#pragma once

#include "commands/tooltable.h"
#include "view/strokes/strokerules.h"

// The tool table's rows in the stroke rules' terms: which character and which
// shape a row chooses, and which row a chosen tool is.
namespace toolrows {

// The shape a row draws; None for a character, Auto and Custom.
ShapeTool Shape(const commands::ToolEntry &row);
// The character a row chooses: its own, AUTO_TOOL for Auto; a shape keeps
// the character as it was, so `kept` comes back for it and for Custom.
unsigned char Character(const commands::ToolEntry &row, unsigned char kept);
// The row that chooses this tool, or null for a character no row names.
const commands::ToolEntry *Find(unsigned char tool, ShapeTool shape);
// The row a stored shape value stands for, or null.
const commands::ToolEntry *FindStoredShape(int stored);

} // namespace toolrows
