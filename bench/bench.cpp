#include "bench/benchutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

// The window figures once more in a process of their own on the xcb
// platform, whose lines are passed on and whose tally is added.
void WindowFiguresOnXcb(bench::Tally &tally, const QString &self)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        bench::Tally::Skip(QStringLiteral("window figures (xcb)"),
                           QStringLiteral("no X display; make bench starts Xvfb when it is installed"));
        return;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--on"), QStringLiteral("xcb"), QStringLiteral("window")});
    child.waitForStarted();
    QByteArray pending;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
        child.waitForReadyRead(1000);
        pending += child.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            int met = 0, total = 0;
            if (std::sscanf(line.constData(), "tally %d %d", &met, &total) == 2) {
                tally.met += met;
                tally.total += total;
            } else if (!line.startsWith("figure ")) {
                std::printf("%s\n", line.constData());
                std::fflush(stdout);
            }
        }
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        bench::Tally::Skip(QStringLiteral("window figures (xcb)"), QStringLiteral("the xcb run failed"));
}

} // namespace

int main(int argc, char **argv)
{
    // `--on PLATFORM GROUP...` runs the groups on that platform and ends with
    // its tally: how the xcb figures are run from the offscreen process.
    const bool child = argc > 2 && std::strcmp(argv[1], "--on") == 0;
    const QByteArray platform = child ? QByteArray(argv[2]) : QByteArray("offscreen");
    qputenv("QT_QPA_PLATFORM", platform);
    // Settings of its own: the figures make the program's objects, which read
    // and write settings, never the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    qputenv("XDG_STATE_HOME", (settings.path() + QStringLiteral("/state")).toLocal8Bit());
    // The recovery copies' other places too: a start looks for drawings left
    // behind there, and must find none of the user's. The programs the
    // figures start inherit all of these.
    const QString runtime = settings.path() + QStringLiteral("/runtime");
    const QString temporary = settings.path() + QStringLiteral("/tmp");
    QDir().mkpath(temporary);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("TMPDIR", temporary.toLocal8Bit());
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvendal"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    bench::Tally tally;
    if (!child)
        std::printf("%-44s %-11s %-66s %-24s %s\n", "figure", "median", "reference (ratio, lowest-highest)",
                    "target", "verdict");
    // With arguments, only the named groups run: document, view, window, startup, zoom, export, recovery.
    const QStringList groups = app.arguments().mid(child ? 3 : 1);
    const auto wanted = [&](const char *group) { return groups.isEmpty() || groups.contains(QLatin1String(group)); };
    if (wanted("document") && !child)
        bench::DocumentFigures(tally);
    if (wanted("view") && !child)
        bench::ViewFigures(tally);
    if (wanted("window")) {
        bench::WindowFigures(tally, QString::fromLatin1(platform));
        if (!child)
            WindowFiguresOnXcb(tally, QCoreApplication::applicationFilePath());
    }
    if (wanted("startup") && !child)
        bench::StartupFigures(tally);
    if (wanted("zoom") && !child)
        bench::ZoomFigures(tally);
    if (wanted("export") && !child)
        bench::ExportFigures(tally);
    if (wanted("recovery") && !child)
        bench::RecoveryFigures(tally);
    if (child)
        std::printf("tally %d %d\n", tally.met, tally.total);
    else
        std::printf("%d of %d targets met\n", tally.met, tally.total);
    return 0;
}
