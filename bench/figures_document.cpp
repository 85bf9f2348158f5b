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
    // The plain way: one copy of the grid's bytes.
    const size_t rowBytes = static_cast<size_t>(doc.m_width) + 1;
    std::vector<char> a(rowBytes * static_cast<size_t>(doc.m_height)), b(a.size());
    auto copy = [&] {
        std::memcpy(b.data(), a.data(), a.size());
        asm volatile("" ::: "memory");
    };
    const Compared push = Compare([&] { doc.PushUndo(); }, copy, 2000);
    tally.Line(QStringLiteral("PushUndo (%1)").arg(which), Human(push.ours), Slower(QStringLiteral("memcpy"), push),
               QStringLiteral("within 2x"), push.Ratio() <= 2);
    const Compared pair = Compare([&] { doc.PushUndo(); doc.OnEditUndo(); }, [&] { copy(); copy(); }, 2000);
    tally.Line(QStringLiteral("PushUndo + Undo (%1)").arg(which), Human(pair.ours),
               Slower(QStringLiteral("2 memcpy"), pair), QStringLiteral("within 2x"), pair.Ratio() <= 2);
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

    const Compared save = Compare([&] { doc.OnSaveDocument(path); }, [&] {
        QSaveFile s(refPath);
        s.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        s.write(bytes);
        s.commit();
    }, 2, 101); // the disk is shared too: many batches, for a steadier median
    tally.Line(QStringLiteral("save full grid (%1)").arg(which), Human(save.ours),
               Slower(QStringLiteral("QSaveFile write"), save), QStringLiteral("within 1.2x"), save.Ratio() <= 1.2);

    const Compared open = Compare([&] { doc.OnOpenDocument(path); }, [&] {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = in.readAll().split('\n');
        asm volatile("" : : "r"(lines.size()) : "memory");
    }, 50, 21);
    tally.Line(QStringLiteral("open full grid (%1)").arg(which), Human(open.ours),
               Slower(QStringLiteral("readAll+split"), open), QStringLiteral("within 1.5x"), open.Ratio() <= 1.5);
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
