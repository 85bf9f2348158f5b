#include "view/tools/toolsettings.h"

#include "shell/framework/settingsstore.h"

#include <QString>

namespace toolsettings {

namespace {

const QString kSection = QStringLiteral("default");

void SaveFlag(const char *name, int on)
{
    CSettingsStore::WriteProfileInt(kSection, QLatin1String(name), on ? 1 : 0);
}

} // namespace

unsigned char ToolFromStored(int stored)
{
    const auto tool = static_cast<unsigned char>(stored & 0xFF);
    // A zero would end the row it was written into, and a line feed would
    // split it in the saved file.
    if (tool == 0x00 || tool == 0x0A)
        return '*';
    return tool;
}

int StoredFromTool(unsigned char tool)
{
    return static_cast<signed char>(tool);
}

void Load(CViewState &state)
{
    state.m_tool = ToolFromStored(CSettingsStore::GetProfileInt(kSection, QStringLiteral("tool"), '*'));
    state.m_grid = CSettingsStore::GetProfileInt(kSection, QStringLiteral("grid"), 0);
    state.m_protect = CSettingsStore::GetProfileInt(kSection, QStringLiteral("prot"), 1);
    state.m_join = CSettingsStore::GetProfileInt(kSection, QStringLiteral("join"), 1);
}

void SaveTool(unsigned char tool)
{
    CSettingsStore::WriteProfileInt(kSection, QStringLiteral("tool"), StoredFromTool(tool));
}

void SaveGrid(int on)
{
    SaveFlag("grid", on);
}

void SaveProtect(int on)
{
    SaveFlag("prot", on);
}

void SaveJoin(int on)
{
    SaveFlag("join", on);
}

} // namespace toolsettings
