/*
 * Translates between tool table rows and the pair of character and shape. Both searches walk the
 * table from the top, and the first matching row wins.
 */
#include "view/tools/toolrows.h"

using commands::ToolEntry;
using commands::ToolRule;

namespace toolrows {

ShapeTool Shape(const ToolEntry &row)
{
    // Without a default label, a compiler can warn here when a new rule is not handled.
    switch (row.rule) {
    case ToolRule::Box: return ShapeTool::Box;
    case ToolRule::Line: return ShapeTool::Line;
    case ToolRule::Character:
    case ToolRule::Auto:
    case ToolRule::Custom: break;
    }
    return ShapeTool::None;
}

unsigned char Character(const ToolEntry &row, unsigned char kept)
{
    switch (row.rule) {
    case ToolRule::Character: return static_cast<unsigned char>(row.character);
    case ToolRule::Auto: return AUTO_TOOL;
    default: return kept;
    }
}

const ToolEntry *Find(unsigned char tool, ShapeTool shape)
{
    for (const ToolEntry &row : commands::ToolTable()) {
        if (row.rule == ToolRule::Custom || Shape(row) != shape)
            continue;
        // A shape matches whatever the character is. Without a shape, the row chooses a character
        // or Auto, so the 0 passed as `kept` is not what gets compared.
        if (shape != ShapeTool::None || Character(row, 0) == tool)
            return &row;
    }
    return nullptr;
}

const ToolEntry *FindStoredShape(int stored)
{
    for (const ToolEntry &row : commands::ToolTable())
        if (Shape(row) != ShapeTool::None && row.stored == stored)
            return &row;
    return nullptr;
}

} // namespace toolrows
