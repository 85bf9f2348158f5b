/*
 * Tells from environment variables and trial connections to local sockets whether a display can be
 * reached, and removes the settings store when none can. The platform choice is looked at first,
 * then Wayland, then X; both probes build a socket path and leave the connecting to one helper.
 * The removal runs under a QCoreApplication, which needs no display.
 */
#include "shell/app/unregister.h"

#include "shell/app/commandline.h"
#include "framework/message.h"
#include "framework/settingsstore.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A Unix socket that accepts a connection; an abstract one when `abstract`.
bool SocketAnswers(const QByteArray &path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    // Leaves at least one zero byte after the name: with Linux's 108-byte sun_path, a file path
    // may have 107 bytes, an abstract name 106.
    if (path.isEmpty() || size_t(path.size()) + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // An abstract name is every byte the length covers, so trailing zeros must not be counted: for
    // "/tmp/.X11-unix/X0" that is 2 + 1 + 17 = 20.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()));
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return answers;
}

bool WaylandAnswers()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (name.startsWith('/'))
        return SocketAnswers(name, false);
    // A relative name such as "wayland-0" is looked up in the runtime folder; without that folder
    // there is nothing to try.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && SocketAnswers(runtime + '/' + name, false);
}

bool XAnswers()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return false;
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    // A display over the network (ssh's forwarding among them) is taken as
    // there: only the platform can tell.
    if (!host.isEmpty() && host != "unix" && !host.startsWith('/'))
        return true;
    if (host.startsWith('/'))
        return SocketAnswers(host, false);
    // The screen is no part of the socket's name: ":1.0" leaves "1" and so the socket X1.
    QByteArray number = display.mid(colon + 1);
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    const QByteArray socket = "/tmp/.X11-unix/X" + number;
    return SocketAnswers(socket, true) || SocketAnswers(socket, false);
}

} // namespace

bool DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // The first of a list such as "wayland;xcb" is the one tried first.
    const QByteArray first = platform.split(';').value(0).split(':').value(0).trimmed();
    // Another platform named first counts as available without a probe; an unset one goes on to
    // the sockets.
    if (!first.isEmpty() && first != "xcb" && !first.startsWith("wayland"))
        return true;
    return WaylandAnswers() || XAnswers();
}

int UnregisterWithoutDisplay(const CCommandLineInfo &info, int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvendal"));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvane"));
    CSettingsStore::RemoveAll();
    // No message presenter is installed: the message goes to standard error.
    if (!info.m_bRunEmbedded)
        AfxMessageBox(QStringLiteral("System registry entries have been removed and the INI file (if any) was deleted."));
    return 0;
}
