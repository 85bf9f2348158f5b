/*
 * Times whole program starts, the editor against a bare window, each in a process of its own that
 * is given the same 256x256 drawing. StartupFigures writes the settings and the drawing, StartupOn
 * runs 15 alternating pairs for a platform, and SpawnOnce turns the lines a process prints into
 * numbers. Samples are stored in the order of the pairs, since FromSamples divides those with the
 * same index.
 */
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

// A field whose line was not printed stays zero; the checks in StartupOn keep a zero time of the
// editor from passing as a fast start.
struct Start
{
    double seconds = 0;  // to the first paint of the view
    double stable = 0;   // to the window's last change and the paint after it
    int barChanges = 0;  // of the bars, after the first paint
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
    // Taken before the launch, so that creating the process counts. The printed stamps must come
    // from the same steady clock, whose epoch processes on one Linux machine share: a t0 of
    // 5000000000 and a stamp of 5120000000 give 0.12 s.
    const auto t0 = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    p.start(program, {file});
    p.waitForFinished(30000);
    Start s;
    // Each number passed to mid is the length of the prefix just matched, its space included, so
    // the two must change together.
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (line.startsWith("first_paint_ns "))
            s.seconds = double(line.mid(15).toLongLong() - t0) / 1e9;
        else if (line.startsWith("stable_ns "))
            s.stable = double(line.mid(10).toLongLong() - t0) / 1e9;
        else if (line.startsWith("bar_changes "))
            s.barChanges = line.mid(12).toInt();
        else if (line.startsWith("vmhwm_kb "))
            s.peakKb = line.mid(9).toLong();
    }
    return s;
}

void StartupOn(Tally &tally, const QString &platform, const QString &configHome, const QString &file)
{
    std::vector<double> editorT, bareT, editorS, bareS, editorM, bareM;
    int barChanges = 0, bareBarChanges = 0;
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
        editorS.push_back(e.stable);
        bareS.push_back(b.stable);
        // The worst start counts, not the median, so bars that move in one start of 15 are enough
        // to miss.
        barChanges = std::max(barChanges, e.barChanges);
        bareBarChanges = std::max(bareBarChanges, b.barChanges);
        editorM.push_back(double(e.peakKb));
        bareM.push_back(double(b.peakKb));
    }
    const Compared t = FromSamples(editorT, bareT);
    // Needs at least 8 of the 15 starts of each program to have a time above zero. Without it, an
    // editor that never paints would have a ratio of 0 and meet the target.
    const bool started = t.ours > 0 && t.ref > 0;
    tally.Line(QStringLiteral("start to view painted, 256x256 (%1)").arg(platform), Human(t.ours),
               Slower(QStringLiteral("bare window"), t), QStringLiteral("within 1.25x"),
               started && t.Ratio() <= 1.25);
    const Compared stable = FromSamples(editorS, bareS);
    tally.Line(QStringLiteral("start to a stable window, 256x256 (%1)").arg(platform), Human(stable.ours),
               Slower(QStringLiteral("bare window"), stable), QStringLiteral("within 1.2x"),
               started && stable.ours > 0 && stable.Ratio() <= 1.2);
    tally.Line(QStringLiteral("bar moves after the first paint (%1)").arg(platform), QString::number(barChanges),
               QStringLiteral("most in one start of 15; bare window %1").arg(bareBarChanges), QStringLiteral("0"),
               started && barChanges == 0);
    // The editor holds up to 17 grids of 256 x 257 bytes beyond a bare window.
    const double gridsKb = 17.0 * 256 * 257 / 1024;
    // Here the ratio is that of the two medians, not a median over pairs. The grids add 1092.25
    // KB: a bare window of 40960 KB allows 51200 + 1092.25 = 52292.25 KB.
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
    // Closed before the first start, so that the buffered text is in the file when a program reads
    // it.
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
