/*
 * Connects the tool commands to one CStrokeState. Actions change the state and save it, while the
 * update handlers work out check marks and pane text from the state whenever they are called, so
 * no chosen row is remembered separately. The handlers hold references to the state and the
 * dialog's parent, and both must outlive the returned bindings.
 */
#include "view/tools/toolcommands.h"

#include "commands/commandids.h"
#include "commands/tooltable.h"
#include "framework/cmdui.h"
#include "view/tools/newtooldlg.h"
#include "view/tools/toolpane.h"
#include "view/tools/toolrows.h"
#include "view/tools/toolsettings.h"

#include <QWidget>

using namespace ids;

namespace toolcommands {

namespace {

CCommandBinding Row(CStrokeState &state, QWidget &dialogParent, const commands::ToolEntry &row)
{
    if (row.rule == commands::ToolRule::Custom)
        return {row.id, [&state, &dialogParent] { ChooseCustom(state, dialogParent.window()); }, nullptr};
    // The address of the table's own entry, kept by both lambdas. The check compares it with what
    // Find returns, so ToolTable() must give the same lasting entries at each call.
    const commands::ToolEntry *chosen = &row;
    const auto choose = [&state, chosen] {
        // A shape tool keeps the character as it was: nothing reads it meanwhile.
        state.m_tool = toolrows::Character(*chosen, state.m_tool);
        state.m_shape = toolrows::Shape(*chosen);
        toolsettings::SaveTool(state.m_tool, state.m_shape);
    };
    const auto check = [&state, chosen](CCmdUI &ui) {
        // With a custom character that no row names, Find gives null and no row is checked.
        ui.SetCheck(toolrows::Find(state.m_tool, state.m_shape) == chosen ? 1 : 0);
    };
    return {row.id, choose, check};
}

CCommandBinding Option(int id, int &field, void (*save)(int))
{
    return {id,
            [&field, save] {
                // Any non-zero value counts as on, so a field of 5 goes to 0 first and then to 1.
                field = field ? 0 : 1;
                save(field);
            },
            [&field](CCmdUI &ui) {
                ui.Enable(true);
                ui.SetCheck(field ? 1 : 0);
            }};
}

} // namespace

std::vector<CCommandBinding> Bindings(CStrokeState &state, QWidget &dialogParent)
{
    std::vector<CCommandBinding> bindings;
    for (const commands::ToolEntry &row : commands::ToolTable())
        bindings.push_back(Row(state, dialogParent, row));
    bindings.push_back(Option(ID_TOOL_PROTECT, state.m_protect, toolsettings::SaveProtect));
    bindings.push_back(Option(ID_TOOL_AUTOJOIN, state.m_join, toolsettings::SaveJoin));
    bindings.push_back({ID_INDICATOR_TOOL, nullptr, [&state](CCmdUI &ui) {
                            ui.SetText(ToolPaneText(state.m_tool, state.m_shape));
                            ui.Enable();
                        }});
    return bindings;
}

void ChooseCustom(CStrokeState &state, QWidget *parent)
{
    CNewToolDlg dlg(parent);
    // The box starts empty when Auto or a shape is in force, since neither is a character to edit.
    if (state.m_tool != AUTO_TOOL && state.m_shape == ShapeTool::None)
        dlg.m_tool = QString(QChar(char16_t(state.m_tool)));
    // An empty box chooses nothing: the tool stays, and is written again.
    if (dlg.DoModal() == CDialog::IDOK && !dlg.m_tool.isEmpty()) {
        // The cast loses nothing, because the dialog's exchange refuses codes above 0xFF; U+00E9
        // gives 0xE9.
        state.m_tool = static_cast<unsigned char>(dlg.m_tool.at(0).unicode());
        state.m_shape = ShapeTool::None;
    }
    // Reached after Cancel as well, which stores the unchanged tool.
    toolsettings::SaveTool(state.m_tool, state.m_shape);
}

} // namespace toolcommands
