#pragma once

#include "view/commandbinding.h"

#include <vector>

struct CStrokeState;
class QWidget;

// The Tools menu's commands on the stroke state: one for each row of the tool
// table, Protect + and Auto Join, and the tool pane. Each choice is written to
// the settings store at once.
namespace toolcommands {

// `dialogParent` is the window the Select New Tool dialog opens over.
std::vector<CCommandBinding> Bindings(CStrokeState &state, QWidget &dialogParent);
// Tools > Custom: the Select New Tool dialog.
void ChooseCustom(CStrokeState &state, QWidget *parent);

} // namespace toolcommands
