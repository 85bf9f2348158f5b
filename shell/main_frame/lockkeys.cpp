/*
 * Reads the lock indicators through XKB when it is compiled in and the program runs on X11.
 * LockKeyState keeps "unknown" apart from "off"; CLockKeys::Refresh folds the two together for its
 * stored copy.
 */
#include "shell/main_frame/lockkeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef ORVENDAL_HAVE_XKB
#include <X11/XKBlib.h>
#endif

std::optional<bool> LockKeyState(LockKey key)
{
#ifdef ORVENDAL_HAVE_XKB
    // An XKB build can still run on another Qt platform, where there is no X display to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // The indicators are looked up by name: their bit positions differ
    // between keyboard maps. An atom never changes while the server runs, so
    // each is asked for once.
    static Display *atomsOf = nullptr;
    // Kept in the order of LockKey, whose value is the index: Num is 1 and picks "Num Lock".
    static Atom atoms[3] = {None, None, None};
    if (atomsOf != display) {
        atomsOf = display;
        const char *names[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
        for (int i = 0; i < 3; ++i)
            atoms[i] = XInternAtom(display, names[i], True);
    }
    const Atom atom = atoms[static_cast<int>(key)];
    Bool on = False;
    // None means the server knows no atom of that name, as the lookup doesn't create one; both
    // failures report unknown instead of off.
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
#else
    Q_UNUSED(key);
    return std::nullopt;
#endif
}

void CLockKeys::Refresh()
{
    for (LockKey key : {LockKey::Caps, LockKey::Num, LockKey::Scroll})
        m_on[static_cast<size_t>(key)] = LockKeyState(key).value_or(false);
}

bool CLockKeys::IsLockKey(int key)
{
    return key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}
