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

bool IsToolCharacter(unsigned char byte)
{
    return byte != 0x00 && byte != 0x0A && byte != 0x1A;
}

unsigned char ToolFromStored(int stored)
{
    const auto tool = static_cast<unsigned char>(stored & 0xFF);
    return IsToolCharacter(tool) ? tool : '*';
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
