#include "bench/benchutil.h"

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

Start SpawnOnce(const QString &program)
{
    QTemporaryDir config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_STATE_HOME"), config.path() + QStringLiteral("/state"));
    p.setProcessEnvironment(env);
    const auto t0 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        Clock::now().time_since_epoch()).count();
    p.start(program, {});
    p.waitForFinished(20000);
    Start s;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first_paint_ns "))
            s.seconds = (line.mid(15).toLongLong() - t0) / 1e9;
        else if (line.startsWith("vmhwm_kb "))
            s.peakKb = line.mid(9).toLong();
    }
    return s;
}

double MedianOf(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

} // namespace

void StartupFigures(Tally &tally)
{
    std::vector<double> editorT, bareT, editorM, bareM;
    for (int i = 0; i < 11; ++i) {
        const Start e = SpawnOnce(QStringLiteral(ORVENDAL_BENCH_STARTUP));
        const Start b = SpawnOnce(QStringLiteral(ORVENDAL_BENCH_BARE));
        editorT.push_back(e.seconds);
        bareT.push_back(b.seconds);
        editorM.push_back(e.peakKb);
        bareM.push_back(b.peakKb);
    }
    const double et = MedianOf(editorT), bt = MedianOf(bareT);
    const double em = MedianOf(editorM), bm = MedianOf(bareM);
    tally.Line(QStringLiteral("start to first paint"), Human(et),
               QStringLiteral("bare window %1 (%2x)").arg(Human(bt)).arg(et / bt, 0, 'f', 2),
               QStringLiteral("within 1.25x"), et > 0 && et <= 1.25 * bt);
    // The editor holds up to 17 grids of 256 x 257 bytes beyond a bare window.
    const double gridsKb = 17.0 * 256 * 257 / 1024;
    tally.Line(QStringLiteral("peak memory at first paint"), QStringLiteral("%1 MiB").arg(em / 1024, 0, 'f', 1),
               QStringLiteral("bare window %1 MiB (%2x)").arg(bm / 1024, 0, 'f', 1).arg(em / bm, 0, 'f', 2),
               QStringLiteral("within 1.25x + grids"), em > 0 && em <= 1.25 * bm + gridsKb);
}

} // namespace bench
