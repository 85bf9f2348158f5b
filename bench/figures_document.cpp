#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"
#include "bench/plainsave.h"
#include "framework/filestamp.h"

#include <QCryptographicHash>
#include <QFile>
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
    // Undo swaps the grids instead of copying back: one copy between them.
    const Compared pair = Compare([&] { doc.PushUndo(); doc.OnEditUndo(); }, copy, 2000);
    tally.Line(QStringLiteral("PushUndo + Undo (%1)").arg(which), Human(pair.ours),
               Slower(QStringLiteral("memcpy"), pair), QStringLiteral("within 2x"), pair.Ratio() <= 2);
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

    // Our save keeps what the old file was and syncs the folder after the
    // rename; the target is set against the plain QSaveFile write that syncs
    // the folder too, and the bare QSaveFile write is shown beside it. Both
    // remember a digest of what they wrote, as ours does to know the file by
    // it later.
    const auto digestOf = [](const QByteArray &b) {
        const QByteArray d = QCryptographicHash::hash(b, QCryptographicHash::Blake2b_256);
        asm volatile("" : : "r"(d.size()) : "memory");
    };
    const Compared save = Compare([&] { doc.OnSaveDocument(path); },
                                  [&] { PlainDurableSave(refPath, bytes); digestOf(bytes); }, 2,
                                  101); // the disk is shared too: many batches, for a steadier median
    const Compared bare = Compare([&] { doc.OnSaveDocument(path); }, [&] { PlainSave(refPath, bytes); digestOf(bytes); },
                                  2, 51);
    Tally::Report(QStringLiteral("save full grid (%1)").arg(which), Human(bare.ours),
                  Slower(QStringLiteral("QSaveFile write + digest"), bare));
    tally.Line(QStringLiteral("save full grid (%1)").arg(which), Human(save.ours),
               Slower(QStringLiteral("QSaveFile + folder fsync + digest"), save), QStringLiteral("within 1.2x"),
               save.Ratio() <= 1.2);

    // Before a save over the file, and when the watcher fires, the file is
    // known by a digest of what it holds: read and digested whole.
    const double digest = Median([&] {
        const QByteArray d = CFileDigest::OfFile(path);
        asm volatile("" : : "r"(d.size()) : "memory");
    }, 50, 21);
    tally.Line(QStringLiteral("digest of the file (%1)").arg(which), Human(digest), QStringLiteral("none"),
               QStringLiteral("< 1 ms"), digest < 1e-3);

    // The open also digests what it read; so does the plain way.
    const Compared open = Compare([&] { doc.OnOpenDocument(path); }, [&] {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QByteArray all = in.readAll();
        const QList<QByteArray> lines = all.split('\n');
        const QByteArray d = QCryptographicHash::hash(all, QCryptographicHash::Blake2b_256);
        asm volatile("" : : "r"(lines.size()), "r"(d.size()) : "memory");
    }, 50, 21);
    tally.Line(QStringLiteral("open full grid (%1)").arg(which), Human(open.ours),
               Slower(QStringLiteral("readAll+split+digest"), open), QStringLiteral("within 1.5x"),
               open.Ratio() <= 1.5);
}

} // namespace

void DocumentFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    UndoFigures(tally, doc, "256x256");
    FileFigures(tally, doc, "realistic");
    FillDense(doc);
    FileFigures(tally, doc, "dense");
}

} // namespace bench
