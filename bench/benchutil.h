#pragma once

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <time.h>

// Timing helpers for the benchmark: every figure is a median over repeated
// batches, compared with a reference measured in the same run in alternating
// batches, so the figures mean something on a noisy machine. Each figure's
// line shows the lowest and highest ratio of its batches, so a figure that
// flips between runs shows it in every run.
namespace bench {

using Clock = std::chrono::steady_clock;

inline double MedianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Seconds per call of fn for one batch of `perBatch` calls.
inline double Batch(const std::function<void()> &fn, int perBatch)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < perBatch; ++i)
        fn();
    const std::chrono::duration<double> d = Clock::now() - t0;
    return d.count() / perBatch;
}

// Median seconds per call of fn, over `batches` batches of `perBatch` calls.
inline double Median(const std::function<void()> &fn, int perBatch, int batches = 15)
{
    fn(); // warm caches and lazy initialisation
    std::vector<double> samples;
    for (int b = 0; b < batches; ++b)
        samples.push_back(Batch(fn, perBatch));
    return MedianOf(samples);
}

// A figure and its reference: the medians of each, and the ratio ours / ref
// of each pair of neighbouring batches: its median, lowest and highest. The
// verdict goes by the median ratio, in which a slowdown of the machine that
// lasts a pair of batches cancels out.
struct Compared
{
    double ours = 0;
    double ref = 0;
    double medianRatio = 0;
    double minRatio = 0;
    double maxRatio = 0;
    double Ratio() const { return medianRatio; }
};

inline Compared FromSamples(const std::vector<double> &a, const std::vector<double> &b)
{
    Compared c;
    c.ours = MedianOf(a);
    c.ref = MedianOf(b);
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    if (!ratios.empty()) {
        c.medianRatio = MedianOf(ratios);
        c.minRatio = *std::min_element(ratios.begin(), ratios.end());
        c.maxRatio = *std::max_element(ratios.begin(), ratios.end());
    }
    return c;
}

// Two jobs measured in alternating batches (at least five of each), the
// order of the pair swapped every batch, so that a machine that slows down
// or speeds up meanwhile affects both alike.
inline Compared Compare(const std::function<void()> &ours, const std::function<void()> &ref, int perBatch,
                        int batches = 21)
{
    batches = std::max(batches, 5);
    ours();
    ref();
    std::vector<double> sa, sb;
    for (int i = 0; i < batches; ++i) {
        if (i % 2 == 0) {
            sa.push_back(Batch(ours, perBatch));
            sb.push_back(Batch(ref, perBatch));
        } else {
            sb.push_back(Batch(ref, perBatch));
            sa.push_back(Batch(ours, perBatch));
        }
    }
    return FromSamples(sa, sb);
}

// The CPU time the whole process has used, its threads together: for jobs
// that wait for the clock between their steps, as input from a mouse does.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Compare, timed by the process's CPU time instead of the wall clock; each
// call of a job is one batch.
inline Compared CompareCpu(const std::function<void()> &ours, const std::function<void()> &ref, int batches)
{
    batches = std::max(batches, 5);
    auto batch = [](const std::function<void()> &fn) {
        const double t0 = CpuSeconds();
        fn();
        return CpuSeconds() - t0;
    };
    ours();
    ref();
    std::vector<double> sa, sb;
    for (int i = 0; i < batches; ++i) {
        if (i % 2 == 0) {
            sa.push_back(batch(ours));
            sb.push_back(batch(ref));
        } else {
            sb.push_back(batch(ref));
            sa.push_back(batch(ours));
        }
    }
    return FromSamples(sa, sb);
}

inline QString Human(double seconds)
{
    if (seconds < 1e-6)
        return QString::number(seconds * 1e9, 'f', 1) + QStringLiteral(" ns");
    if (seconds < 1e-3)
        return QString::number(seconds * 1e6, 'f', 2) + QStringLiteral(" us");
    return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
}

// "name 1.23 us (0.85x, 0.80-0.91)": the reference, ours / ref and its range.
inline QString Slower(const QString &name, const Compared &c)
{
    return QStringLiteral("%1 %2 (%3x, %4-%5)")
        .arg(name, Human(c.ref))
        .arg(c.Ratio(), 0, 'f', 2)
        .arg(c.minRatio, 0, 'f', 2)
        .arg(c.maxRatio, 0, 'f', 2);
}

// The same as a speed-up, ref / ours, for the figures whose target is "n
// times faster": the range is then the lowest and highest speed-up.
inline QString Faster(const QString &name, const Compared &c)
{
    const double up = c.medianRatio > 0 ? 1 / c.medianRatio : 0;
    const double lo = c.maxRatio > 0 ? 1 / c.maxRatio : 0;
    const double hi = c.minRatio > 0 ? 1 / c.minRatio : 0;
    return QStringLiteral("%1 %2 (%3x faster, %4-%5)")
        .arg(name, Human(c.ref))
        .arg(up, 0, 'f', 1)
        .arg(lo, 0, 'f', 1)
        .arg(hi, 0, 'f', 1);
}

struct Tally
{
    int met = 0;
    int total = 0;

    // One line: name, median, the reference and the ratio, the target, verdict.
    void Line(const QString &name, const QString &value, const QString &reference, const QString &target, bool ok)
    {
        ++total;
        if (ok)
            ++met;
        std::printf("%-44s %-11s %-66s %-24s %s\n", qPrintable(name), qPrintable(value), qPrintable(reference),
                    qPrintable(target), ok ? "met" : "miss");
        std::fflush(stdout);
    }
    // A figure shown beside the one that carries the target, for comparison;
    // no target counted.
    static void Report(const QString &name, const QString &value, const QString &reference)
    {
        std::printf("%-44s %-11s %-66s %-24s %s\n", qPrintable(name), qPrintable(value), qPrintable(reference),
                    "reported", "-");
        std::fflush(stdout);
    }
    // A line for figures that could not be measured here; no target counted.
    static void Skip(const QString &name, const QString &why)
    {
        std::printf("%-44s skipped: %s\n", qPrintable(name), qPrintable(why));
        std::fflush(stdout);
    }
};

// Each file of figures adds its lines to the tally. `platform` names the Qt
// platform the process runs on, for the figures measured on several.
void DocumentFigures(Tally &tally);
void ViewFigures(Tally &tally);
void WindowFigures(Tally &tally, const QString &platform);
void StartupFigures(Tally &tally);
void ZoomFigures(Tally &tally);
void ExportFigures(Tally &tally);
void RecoveryFigures(Tally &tally);

} // namespace bench
