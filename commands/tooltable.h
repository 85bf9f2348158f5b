#pragma once

#include <vector>

// The drawing tools as data, one row a tool in the order of the Tools menu and
// the toolbar. The command table takes each row's command, prompt, menu label
// and image from here; the view binds the commands to what the rows choose,
// the tool pane shows their texts and the settings store keeps their stored
// values. A new tool is a row here, its rule in view/strokes and its image.
namespace commands {

// What choosing a tool sets: a drawing character, Auto mode, one of the shapes
// drawn in one drag, or a character the user names in a dialog.
enum class ToolRule : unsigned char { Character, Auto, Box, Line, Custom };

struct ToolEntry
{
    int id;
    const char *name;       // the id's name, as in the command table
    ToolRule rule;
    char character;         // the character the Character rule draws with
    const char *label;      // the Tools menu item, with its mnemonic
    const char *prompt;     // the status-bar prompt, optionally "\n" and the tooltip
    const char *pane;       // the tool pane's text; null for Custom, which shows its character
    int stored;             // the value stored under "tool"; unused for Custom
    const char *image;      // the toolbar image's name
};

const std::vector<ToolEntry> &ToolTable();
// The row of a command, or null for a command that chooses no tool.
const ToolEntry *FindTool(int id);

} // namespace commands
