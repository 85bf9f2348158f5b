#include "commands/tooltable.h"

#include "commands/commandids.h"

using namespace ids;

namespace commands {

#define CMD(id) id, #id

const std::vector<ToolEntry> &ToolTable()
{
    // A character is stored as a signed 8-bit number, so Auto (the byte 0xFF)
    // is -1. The shapes' codes lie beyond the byte range with a low byte of 0,
    // which no tool character has.
    static const std::vector<ToolEntry> table = {
        {CMD(ID_TOOL_STAR), ToolRule::Character, '*', "&Star (*)", "Select Star Tool", "Tool=*", '*', "star"},
        {CMD(ID_TOOL_PLUS), ToolRule::Character, '+', "&Plus (+)", "Select Plus Tool", "Tool=+", '+', "plus"},
        {CMD(ID_TOOL_VERTICAL), ToolRule::Character, '|', "&Vertical (|)", "Select the vertical bar tool", "Tool=|",
         '|', "vertical"},
        {CMD(ID_TOOL_HORIZONTAL), ToolRule::Character, '-', "&Horizontal (-)", "Select the horizontal bar tool",
         "Tool=-", '-', "horizontal"},
        {CMD(ID_TOOL_BLANK), ToolRule::Character, ' ', "&Blank", "Select the blank tool", "Tool= ", ' ', "blank"},
        {CMD(ID_TOOL_CUSTOM), ToolRule::Custom, 0, "&Custom", "Select a custom tool", nullptr, 0, "custom"},
        {CMD(ID_TOOL_AUTO), ToolRule::Auto, 0, "&Auto Mode", "Sets automatic mode", "Auto", -1, "auto"},
        {CMD(ID_TOOL_BOX), ToolRule::Box, 0, "B&ox", "Draw a box from corner to corner\nBox", "Tool=Box", 0x100,
         "box"},
        {CMD(ID_TOOL_LINE), ToolRule::Line, 0, "&Line",
         "Draw a straight or bent line; Ctrl at the release adds an arrowhead\nLine", "Tool=Line", 0x200, "line"},
    };
    return table;
}

#undef CMD

const ToolEntry *FindTool(int id)
{
    for (const ToolEntry &tool : ToolTable())
        if (tool.id == id)
            return &tool;
    return nullptr;
}

} // namespace commands
