#pragma once

#include "view/strokes/strokerules.h"

// The tool and the three options in the settings store, section "default":
// "tool", "grid", "prot" and "join", read once when the view is made and
// written the moment they change.
namespace toolsettings {

// Whether a stroke may write `byte` into cells: not a zero, which would end its
// row, nor a line feed, which would split the row when saved, nor a Ctrl-Z,
// which would end the saved file's text there when it is read back.
bool IsToolCharacter(unsigned char byte);

// Reads "tool", "prot" and "join" into the state. A stored tool whose low
// byte is no tool character gives the star.
void Load(CStrokeState &state);
// Reads "grid".
int LoadGrid();
// Writes "tool": a shape tool as its row's code in the tool table, a character
// as a signed 8-bit number, so Auto is stored as -1.
void SaveTool(unsigned char tool, ShapeTool shape = ShapeTool::None);
// Writes an option as 0 or 1.
void SaveGrid(int on);
void SaveProtect(int on);
void SaveJoin(int on);

// The tool a stored value stands for.
unsigned char ToolFromStored(int stored);
// The shape tool a stored value stands for; None for a character.
ShapeTool ShapeFromStored(int stored);
// The number stored for a tool.
int StoredFromTool(unsigned char tool, ShapeTool shape = ShapeTool::None);

} // namespace toolsettings
