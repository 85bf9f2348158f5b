#pragma once

#include <QLatin1StringView>

// Every section and value the program keeps in the settings store, named
// once. The framework's own (the recent-file list and the preview's page
// count) are in shell/framework/stdsettings.h.
namespace settingskeys {

// Section "default": the grid size for the next start, the tool and options,
// the two help addresses and the line ends of a new drawing ("crlf" or "lf").
inline constexpr QLatin1StringView kDefault{"default"};
inline constexpr QLatin1StringView kWidth{"x"};
inline constexpr QLatin1StringView kHeight{"y"};
inline constexpr QLatin1StringView kTool{"tool"};
inline constexpr QLatin1StringView kGrid{"grid"};
inline constexpr QLatin1StringView kProtect{"prot"};
inline constexpr QLatin1StringView kJoin{"join"};
inline constexpr QLatin1StringView kHelpUrl{"helpurl"};
inline constexpr QLatin1StringView kHomeUrl{"homeurl"};
inline constexpr QLatin1StringView kLineEnds{"lineends"};

// Section "View": the zoom in percent.
inline constexpr QLatin1StringView kView{"View"};
inline constexpr QLatin1StringView kZoom{"zoom"};

} // namespace settingskeys
