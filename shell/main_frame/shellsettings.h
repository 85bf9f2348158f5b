#pragma once

#include "view/viewsettings.h"

#include <QLatin1StringView>

// The settings the frame keeps: the two help addresses in section "default".
// With the view's and the document's keys this is every value the program
// keeps in the settings store.
namespace settingskeys {

inline constexpr QLatin1StringView kHelpUrl{"helpurl"};
inline constexpr QLatin1StringView kHomeUrl{"homeurl"};

} // namespace settingskeys
