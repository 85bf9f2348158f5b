#pragma once

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

// Timing helpers for the benchmark: every figure is a median over repeated
// batches, compared with a reference measured in the same run, so the
// figures mean something on a noisy machine.
namespace bench {

using Clock = std::chrono::steady_clock;

// Median seconds per call of fn, over `batches` batches of `perBatch` calls.
inline double Median(const std::function<void()> &fn, int perBatch, int batches = 15)
{
    fn(); // warm caches and lazy initialisation
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(batches));
    for (int b = 0; b < batches; ++b) {
        const auto t0 = Clock::now();
        for (int i = 0; i < perBatch; ++i)
            fn();
        const std::chrono::duration<double> d = Clock::now() - t0;
        samples.push_back(d.count() / perBatch);
    }
    std::nth_element(samples.begin(), samples.begin() + batches / 2, samples.end());
    return samples[static_cast<size_t>(batches / 2)];
}

// Medians of two jobs measured in alternating batches, so that a machine
// that slows down or speeds up meanwhile affects both alike.
inline std::pair<double, double> MedianPair(const std::function<void()> &a, const std::function<void()> &b,
                                            int perBatch, int batches = 21)
{
    a();
    b();
    std::vector<double> sa, sb;
    for (int i = 0; i < batches; ++i) {
        for (auto [fn, out] : {std::pair{&a, &sa}, std::pair{&b, &sb}}) {
            const auto t0 = Clock::now();
            for (int k = 0; k < perBatch; ++k)
                (*fn)();
            const std::chrono::duration<double> d = Clock::now() - t0;
            out->push_back(d.count() / perBatch);
        }
    }
    for (auto *v : {&sa, &sb})
        std::nth_element(v->begin(), v->begin() + batches / 2, v->end());
    return {sa[static_cast<size_t>(batches / 2)], sb[static_cast<size_t>(batches / 2)]};
}

inline QString Human(double seconds)
{
    if (seconds < 1e-6)
        return QString::number(seconds * 1e9, 'f', 1) + QStringLiteral(" ns");
    if (seconds < 1e-3)
        return QString::number(seconds * 1e6, 'f', 2) + QStringLiteral(" us");
    return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
}

struct Tally
{
    int met = 0;
    int total = 0;

    // One line: name, median, the reference and the ratio, the target, verdict.
    void Line(const QString &name, const QString &value, const QString &reference,
              const QString &target, bool ok)
    {
        ++total;
        if (ok)
            ++met;
        std::printf("%-44s %-12s %-36s %-34s %s\n", qPrintable(name), qPrintable(value),
                    qPrintable(reference), qPrintable(target), ok ? "met" : "miss");
        std::fflush(stdout);
    }
};

// Each file of figures adds its lines to the tally.
void DocumentFigures(Tally &tally);
void ViewFigures(Tally &tally);
void PointerFigures(Tally &tally);
void StartupFigures(Tally &tally);
void RecoveryFigures(Tally &tally);

} // namespace bench
