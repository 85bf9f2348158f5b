#pragma once

#include "view/commandbinding.h"

#include <vector>

class COrvendalView;

// The view's own commands besides the tools: printing and its preview,
// export, Draw with Keys, the Grid option, the zoom, F10 and the panes of the
// pointer and the zoom.
namespace viewcommands {

std::vector<CCommandBinding> Bindings(COrvendalView &view);

} // namespace viewcommands
