#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"

#include "document/drawingexport.h"
#include "framework/message.h"
#include "view/export/drawingexporter.h"
#include "view/export/exportcommand.h"
#include "view/export/exportdialog.h"
#include "view/paint/cellimage.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <QSaveFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

namespace {

// The plain way to write an image a program already holds: QImage::save
// into a QSaveFile, which encodes it, syncs the file and renames it into
// place, and the folder synced after, as the export's own write does.
void PlainImageSave(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    image.save(&file, "PNG");
    file.commit();
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The PNG export of the whole grid (the block, the paint, the encoding and
// the atomic write), and File > Export to PNG as the user runs it (the
// dialog's answer given through its seam, the question to replace the file
// answered Yes), against QImage::save of the same grey image, already
// painted and in the grey format the file holds.
void PngFigures(Tally &tally, const COrvendalDoc &doc, const char *which)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.png"));
    const QString command = dir.filePath(QStringLiteral("command.png"));
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    const drawingexport::CExportLook look = drawingexport::ScreenLook();
    const QList<QByteArray> block = drawingexport::BlockRows(doc.m_rows, drawingexport::ExportRect(doc));
    const QImage grey = cellimage::RenderCells(block, look.font, look.cell, 1).convertToFormat(QImage::Format_Grayscale8);
    auto reference = [&] { PlainImageSave(grey, plain); };

    const Compared c = Compare([&] {
        const QList<QByteArray> cells = drawingexport::BlockRows(doc.m_rows, drawingexport::ExportRect(doc));
        drawingexport::WriteExport(ours, drawingexport::ExportBytes(cells, drawingexport::Format::Png, look));
    }, reference, 1, 9);
    tally.Line(QStringLiteral("PNG export 256x256 (%1)").arg(which), Human(c.ours),
               Slower(QStringLiteral("QImage::save, grey"), c), QStringLiteral("within 1.25x"), c.Ratio() <= 1.25);

    const drawingexport::ExportDialogPresenter oldDialog = drawingexport::SetExportDialogPresenter([&](const drawingexport::CExportChoice &) {
        return std::optional<drawingexport::CExportChoice>(drawingexport::CExportChoice{command, drawingexport::Format::Png});
    });
    const MsgPresenter oldMessage = SetMessagePresenter([](const MsgRequest &) { return MsgAnswer::Yes; });
    const Compared menu = Compare([&] { drawingexport::ExportDrawing(doc, look, nullptr); }, reference, 1, 9);
    SetMessagePresenter(oldMessage);
    drawingexport::SetExportDialogPresenter(oldDialog);
    tally.Line(QStringLiteral("File > Export to PNG 256x256 (%1)").arg(which), Human(menu.ours),
               Slower(QStringLiteral("QImage::save, grey"), menu), QStringLiteral("within 1.25x"),
               menu.Ratio() <= 1.25);
}

// The program's own --export-dir over 64 drawings of 256 x 256, its drawings
// exported in parallel by --jobs N (N the cores, at most 8), against the same
// program exporting them one after another (--jobs 1).
void BatchFigures(Tally &tally, COrvendalDoc &doc)
{
    const QString program = QStringLiteral(ORVENDAL_BENCH_PROGRAM);
    const int cores = std::min(8, QThread::idealThreadCount());
    // What the machine gives in parallel at this moment, the floor of any
    // batch figure: the same PNG encoded 16 times on as many threads as
    // cores, against one thread encoding them one after another.
    {
        const drawingexport::CExportLook look = drawingexport::ScreenLook();
        FillRealistic(doc);
        const QImage grey = cellimage::RenderCells(drawingexport::BlockRows(doc.m_rows, drawingexport::ExportRect(doc)),
                                                   look.font, look.cell, 1)
                                .convertToFormat(QImage::Format_Grayscale8);
        auto encode = [&grey](int count) {
            for (int i = 0; i < count; ++i)
                cellimage::PngBytes(grey);
        };
        const Compared floor = Compare([&] {
            std::vector<std::thread> threads;
            for (int t = 0; t < cores; ++t)
                threads.emplace_back([&, t] { encode(16 / cores + (t < 16 % cores ? 1 : 0)); });
            for (std::thread &t : threads)
                t.join();
        }, [&] { encode(16); }, 1, 5);
        Tally::Report(QStringLiteral("16 PNG encodes on %1 threads (the floor)").arg(cores), Human(floor.ours),
                      Faster(QStringLiteral("one thread"), floor));
    }
    QProcess help;
    help.start(program, {QStringLiteral("--help")});
    help.waitForFinished(30000);
    if (!help.readAllStandardOutput().contains("--jobs")) {
        for (const char *format : {"PNG", "SVG"})
            Tally::Skip(QStringLiteral("--export-dir, 64 drawings to %1").arg(QLatin1String(format)),
                        QStringLiteral("not available: the program has no --jobs"));
        return;
    }
    QTemporaryDir dir;
    QStringList inputs;
    for (int i = 0; i < 64; ++i) {
        FillRealistic(doc);
        // Each drawing its own.
        const QByteArray label = QByteArray::number(i);
        for (int k = 0; k < label.size(); ++k)
            Put(doc, 100 + k, 100, label[k]);
        inputs << dir.filePath(QStringLiteral("drawing%1.txt").arg(i));
        doc.OnSaveDocument(inputs.last());
    }
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("config/state")));

    for (const char *format : {"png", "svg"}) {
        bool failed = false;
        auto run = [&](int jobs) {
            return [&, jobs] {
                const QString out = dir.filePath(QStringLiteral("out%1").arg(jobs));
                QDir(out).removeRecursively();
                QProcess p;
                p.setProcessEnvironment(env);
                p.start(program, QStringList{QStringLiteral("--export-dir"), out, QStringLiteral("--format"),
                                             QLatin1String(format), QStringLiteral("--jobs"), QString::number(jobs)}
                                     + inputs);
                p.waitForFinished(600000);
                if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
                    || QDir(out).entryList(QDir::Files).size() != inputs.size())
                    failed = true;
            };
        };
        const Compared c = Compare(run(cores), run(1), 1, 5);
        const double wanted = 0.7 * cores;
        tally.Line(QStringLiteral("--export-dir, 64 drawings to %1, --jobs %2").arg(QString::fromLatin1(format).toUpper()).arg(cores),
                   Human(c.ours), Faster(QStringLiteral("--jobs 1"), c),
                   QStringLiteral(">= %1x faster").arg(wanted, 0, 'f', 1),
                   !failed && c.Ratio() > 0 && c.Ratio() * wanted <= 1);
    }
}

} // namespace

void ExportFigures(Tally &tally)
{
    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    PngFigures(tally, doc, "realistic");
    FillDense(doc);
    PngFigures(tally, doc, "dense");
    BatchFigures(tally, doc);
}

} // namespace bench
