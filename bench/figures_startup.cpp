#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

namespace bench {

namespace {

struct Start
{
    double seconds = 0;
    long peakKb = 0;
};

// One start of a program on a platform, with its own empty settings (but
// for the grid size) and the drawing on its command line.
Start SpawnOnce(const QString &program, const QString &platform, const QString &configHome, const QString &file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("XDG_STATE_HOME"), configHome + QStringLiteral("/state"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const auto t0 = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    p.start(program, {file});
    p.waitForFinished(30000);
    Start s;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first_paint_ns "))
            s.seconds = double(line.mid(15).toLongLong() - t0) / 1e9;
        else if (line.startsWith("vmhwm_kb "))
            s.peakKb = line.mid(9).toLong();
    }
    return s;
}

void StartupOn(Tally &tally, const QString &platform, const QString &configHome, const QString &file)
{
    std::vector<double> editorT, bareT, editorM, bareM;
    // Alternating, the order swapped every time, as the other figures do.
    for (int i = 0; i < 15; ++i) {
        Start e, b;
        if (i % 2 == 0) {
            e = SpawnOnce(QStringLiteral(ORVENDAL_BENCH_STARTUP), platform, configHome, file);
            b = SpawnOnce(QStringLiteral(ORVENDAL_BENCH_BARE), platform, configHome, file);
        } else {
            b = SpawnOnce(QStringLiteral(ORVENDAL_BENCH_BARE), platform, configHome, file);
            e = SpawnOnce(QStringLiteral(ORVENDAL_BENCH_STARTUP), platform, configHome, file);
        }
        editorT.push_back(e.seconds);
        bareT.push_back(b.seconds);
        editorM.push_back(double(e.peakKb));
        bareM.push_back(double(b.peakKb));
    }
    const Compared t = FromSamples(editorT, bareT);
    const bool started = t.ours > 0 && t.ref > 0;
    tally.Line(QStringLiteral("start to view painted, 256x256 (%1)").arg(platform), Human(t.ours),
               Slower(QStringLiteral("bare window"), t), QStringLiteral("within 1.25x"),
               started && t.Ratio() <= 1.25);
    // The editor holds up to 17 grids of 256 x 257 bytes beyond a bare window.
    const double gridsKb = 17.0 * 256 * 257 / 1024;
    const double em = MedianOf(editorM), bm = MedianOf(bareM);
    tally.Line(QStringLiteral("peak memory at that paint (%1)").arg(platform),
               QStringLiteral("%1 MiB").arg(em / 1024, 0, 'f', 1),
               QStringLiteral("bare window %1 MiB (%2x)").arg(bm / 1024, 0, 'f', 1).arg(bm > 0 ? em / bm : 0, 0, 'f', 2),
               QStringLiteral("within 1.25x + grids"), em > 0 && em <= 1.25 * bm + gridsKb);
}

} // namespace

void StartupFigures(Tally &tally)
{
    // The settings hold the grid size, so the file opens at 256 x 256.
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Korvane"));
    QFile ini(config.filePath(QStringLiteral("Korvane/orvendal.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write("[default]\nx=256\ny=256\n");
    ini.close();

    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    const QString file = config.filePath(QStringLiteral("drawing.txt"));
    doc.OnSaveDocument(file);

    StartupOn(tally, QStringLiteral("offscreen"), config.path(), file);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        Tally::Skip(QStringLiteral("start to view painted (xcb)"), QStringLiteral("no X display; make bench starts Xvfb when it is installed"));
    else
        StartupOn(tally, QStringLiteral("xcb"), config.path(), file);
}

} // namespace bench
