#pragma once

#include <QLatin1StringView>

// The sections and values the framework keeps in the settings store for
// itself: the recent-file list ("File1" to "File4") and the print preview's
// pages side by side.
namespace stdsettings {

inline constexpr QLatin1StringView kRecentFileList{"Recent File List"};
inline constexpr QLatin1StringView kRecentFilePrefix{"File"};
inline constexpr QLatin1StringView kSettings{"Settings"};
inline constexpr QLatin1StringView kPreviewPages{"PreviewPages"};

} // namespace stdsettings
