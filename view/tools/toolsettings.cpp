/*
 * Packs the character and the shape into one stored integer and unpacks it again, and keeps the
 * options as separate integers. On reading, the shape comes first: only a number that no shape row
 * claims is taken as a character. A shape row's code equal to a character's stored number would
 * therefore hide that character.
 */
#include "view/tools/toolsettings.h"

#include "framework/settingsstore.h"
#include "view/tools/toolrows.h"
#include "view/viewsettings.h"

#include <QString>

namespace toolsettings {

namespace {

using namespace settingskeys;

void SaveFlag(QLatin1StringView name, int on)
{
    CSettingsStore::WriteProfileInt(kDefault, name, on ? 1 : 0);
}

} // namespace

bool IsToolCharacter(unsigned char byte)
{
    return byte != 0x00 && byte != 0x0A && byte != 0x1A;
}

unsigned char ToolFromStored(int stored)
{
    // The mask undoes the signed form: -23 & 0xFF is 0xE9 again. A stored 256 leaves 0, which is
    // no tool character and gives the star.
    const auto tool = static_cast<unsigned char>(stored & 0xFF);
    return IsToolCharacter(tool) ? tool : '*';
}

ShapeTool ShapeFromStored(int stored)
{
    const commands::ToolEntry *row = toolrows::FindStoredShape(stored);
    return row ? toolrows::Shape(*row) : ShapeTool::None;
}

int StoredFromTool(unsigned char tool, ShapeTool shape)
{
    // A shape that no row draws falls through and is stored as its character.
    if (shape != ShapeTool::None)
        if (const commands::ToolEntry *row = toolrows::Find(tool, shape))
            return row->stored;
    return static_cast<signed char>(tool);
}

void Load(CStrokeState &state)
{
    const int stored = CSettingsStore::GetProfileInt(kDefault, kTool, '*');
    state.m_shape = ShapeFromStored(stored);
    // A shape tool leaves the character at the star: the character commands
    // set both anew, and nothing reads the character while a shape is chosen.
    state.m_tool = state.m_shape == ShapeTool::None ? ToolFromStored(stored) : '*';
    // Protect and join are on when nothing is stored, whereas the grid is off. The number is kept
    // as read, not reduced to 0 or 1.
    state.m_protect = CSettingsStore::GetProfileInt(kDefault, kProtect, 1);
    state.m_join = CSettingsStore::GetProfileInt(kDefault, kJoin, 1);
}

int LoadGrid()
{
    return CSettingsStore::GetProfileInt(kDefault, kGrid, 0);
}

void SaveTool(unsigned char tool, ShapeTool shape)
{
    CSettingsStore::WriteProfileInt(kDefault, kTool, StoredFromTool(tool, shape));
}

void SaveGrid(int on)
{
    SaveFlag(kGrid, on);
}

void SaveProtect(int on)
{
    SaveFlag(kProtect, on);
}

void SaveJoin(int on)
{
    SaveFlag(kJoin, on);
}

} // namespace toolsettings
