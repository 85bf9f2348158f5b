#pragma once

#include <array>
#include <optional>

// The keyboard's lock keys as the windowing system reports them.
enum class LockKey { Caps, Num, Scroll };

// Whether the lock is on, asked of the windowing system now (on X11 a round
// trip to the server per key); nothing when the platform cannot tell (any
// platform but X11, e.g. offscreen).
std::optional<bool> LockKeyState(LockKey key);

// The three locks as last read. They change only by a lock key, which the
// program sees while it has the focus, or while another window has it; so
// they are read at start, at a lock key's press and release and when the
// program gets the focus back, never at every input event.
class CLockKeys
{
public:
    // Reads all three now; the ones the platform cannot tell read as off.
    void Refresh();
    bool IsOn(LockKey key) const { return m_on[static_cast<size_t>(key)]; }
    // Whether a key (a Qt::Key) is one of the three lock keys.
    static bool IsLockKey(int key);

private:
    std::array<bool, 3> m_on{};
};
