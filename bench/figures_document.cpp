#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

namespace bench {

namespace {

void UndoFigures(Tally &tally, COrvendalDoc &doc, const char *which)
{
    const size_t rowBytes = static_cast<size_t>(doc.m_width) + 1;
    std::vector<char> a(rowBytes * static_cast<size_t>(doc.m_height)), b(a.size());
    const double copy = Median([&] { std::memcpy(b.data(), a.data(), a.size()); asm volatile("" ::: "memory"); },
                               2000);
    const double push = Median([&] { doc.PushUndo(); }, 2000);
    const double pair = Median([&] { doc.PushUndo(); doc.OnEditUndo(); }, 2000);
    tally.Line(QStringLiteral("PushUndo (%1)").arg(which), Human(push),
               QStringLiteral("memcpy %1 (%2x)").arg(Human(copy)).arg(push / copy, 0, 'f', 2),
               QStringLiteral("within 2x of memcpy"), push <= 2 * copy);
    tally.Line(QStringLiteral("PushUndo + Undo (%1)").arg(which), Human(pair),
               QStringLiteral("2 memcpy %1 (%2x)").arg(Human(2 * copy)).arg(pair / (2 * copy), 0, 'f', 2),
               QStringLiteral("within 2x of memcpy"), pair <= 4 * copy);
}

void FileFigures(Tally &tally, COrvendalDoc &doc, const char *which)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.txt"));
    const QString refPath = dir.filePath(QStringLiteral("reference.txt"));
    doc.OnSaveDocument(path);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();

    const auto [save, bare] = MedianPair([&] { doc.OnSaveDocument(path); }, [&] {
        QSaveFile s(refPath);
        s.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        s.write(bytes);
        s.commit();
    }, 5, 31);
    tally.Line(QStringLiteral("save full grid (%1)").arg(which), Human(save),
               QStringLiteral("QSaveFile write %1 (%2x)").arg(Human(bare)).arg(save / bare, 0, 'f', 2),
               QStringLiteral("within 1.2x"), save <= 1.2 * bare);

    const auto [open, read] = MedianPair([&] { doc.OnOpenDocument(path); }, [&] {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = in.readAll().split('\n');
        asm volatile("" : : "r"(lines.size()) : "memory");
    }, 50);
    tally.Line(QStringLiteral("open full grid (%1)").arg(which), Human(open),
               QStringLiteral("readAll+split %1 (%2x)").arg(Human(read)).arg(open / read, 0, 'f', 2),
               QStringLiteral("within 2x"), open <= 2 * read);
}

} // namespace

void DocumentFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host);
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    UndoFigures(tally, doc, "256x256");
    FileFigures(tally, doc, "realistic");
    FillDense(doc);
    FileFigures(tally, doc, "dense");
}

} // namespace bench
