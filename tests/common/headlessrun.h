#pragma once

// The built program run as a build pipeline runs it: no display of any kind
// in its environment. ORVENDAL_BINARY names the program.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

struct CRun
{
    int status = -1; // -1: it crashed or did not end within 30 s
    QByteArray err;
    QByteArray out;
};

// Runs the program in `folder` (the test's own when empty), with
// XDG_CONFIG_HOME at `configHome` when one is given, its standard output
// appended to the file `appendOutputTo` when one is given.
inline CRun RunHeadless(const QStringList &args, const QString &folder = {}, const QString &configHome = {},
                        const QString &appendOutputTo = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QLatin1String(name));
    if (!configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    QProcess p;
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    if (!appendOutputTo.isEmpty())
        p.setStandardOutputFile(appendOutputTo, QIODevice::Append);
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    CRun run;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = p.readAllStandardError();
    run.out = p.readAllStandardOutput();
    return run;
}

// A file's bytes, or a mark that no file holds when it cannot be read.
inline QByteArray ReadOrMark(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}
