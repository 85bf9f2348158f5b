#pragma once

#include <optional>

// The keyboard's lock keys as the windowing system reports them.
enum class LockKey { Caps, Num, Scroll };

// Whether the lock is on; nothing when the platform cannot tell (any platform
// but X11, e.g. offscreen), so the pane stays blank.
std::optional<bool> LockKeyState(LockKey key);
