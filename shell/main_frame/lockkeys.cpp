#include "shell/main_frame/lockkeys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef ORVENDAL_HAVE_XKB
#include <X11/XKBlib.h>
#endif

std::optional<bool> LockKeyState(LockKey key)
{
#ifdef ORVENDAL_HAVE_XKB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // The indicators are looked up by name: their bit positions differ
    // between keyboard maps.
    const char *name = key == LockKey::Caps ? "Caps Lock" : key == LockKey::Num ? "Num Lock" : "Scroll Lock";
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
#else
    Q_UNUSED(key);
    return std::nullopt;
#endif
}
