#pragma once

#include <QLatin1StringView>

// The settings the document keeps: the grid size for the next start and the
// line ends of a new drawing ("crlf" or "lf"), in the section "default" that
// the view and the frame also write to. The view's are
// in view/viewsettings.h, the frame's in shell/main_frame/shellsettings.h, the
// framework's own in framework/stdsettings.h.
namespace settingskeys {

inline constexpr QLatin1StringView kDefault{"default"};
inline constexpr QLatin1StringView kWidth{"x"};
inline constexpr QLatin1StringView kHeight{"y"};
inline constexpr QLatin1StringView kLineEnds{"lineends"};

} // namespace settingskeys
