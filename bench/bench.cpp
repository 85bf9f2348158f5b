#include "bench/benchutil.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Tally tally;
    std::printf("%-44s %-12s %-36s %-34s %s\n", "figure", "median", "reference (ratio)", "target",
                "verdict");
    // With arguments, only the named groups run: document, view, pointer,
    // startup, recovery.
    const QStringList groups = app.arguments().mid(1);
    const auto wanted = [&](const char *group) {
        return groups.isEmpty() || groups.contains(QLatin1String(group));
    };
    if (wanted("document"))
        bench::DocumentFigures(tally);
    if (wanted("view"))
        bench::ViewFigures(tally);
    if (wanted("pointer"))
        bench::PointerFigures(tally);
    if (wanted("startup"))
        bench::StartupFigures(tally);
    if (wanted("recovery"))
        bench::RecoveryFigures(tally);
    std::printf("%d of %d targets met\n", tally.met, tally.total);
    return 0;
}
