#pragma once

#include "document/docsettings.h"

#include <QLatin1StringView>

// The settings the view keeps: the tool and its options in section "default",
// and the zoom in percent in section "View".
namespace settingskeys {

inline constexpr QLatin1StringView kTool{"tool"};
inline constexpr QLatin1StringView kGrid{"grid"};
inline constexpr QLatin1StringView kProtect{"prot"};
inline constexpr QLatin1StringView kJoin{"join"};

inline constexpr QLatin1StringView kView{"View"};
inline constexpr QLatin1StringView kZoom{"zoom"};

} // namespace settingskeys
