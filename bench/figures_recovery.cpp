/*
 * Measures what keeping a recovery copy of a 256x256 drawing costs, and when that copy is written
 * relative to a mouse stroke. One document and one claimed folder serve both figures in turn; each
 * figure makes its own keeper and joins it to the document through callbacks. The document
 * outlives those keepers, so each figure must clear the document's modifiedSet before its keeper
 * is destroyed.
 */
#include "bench/benchutil.h"
#include "bench/diagram.h"
#include "bench/nullhost.h"
#include "bench/plainsave.h"

#include "document/recoveryfile.h"
#include "document/textfile.h"
#include "framework/ui/recoveryfolder.h"
#include "framework/ui/recoverykeeper.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace bench {

namespace {

// The keeper wired to the document and view as the program wires them.
void Wire(CRecoveryKeeper &keeper, COrvendalDoc &doc, const COrvendalView *view)
{
    keeper.isModified = [&doc] { return doc.IsModified(); };
    // A null view counts as no stroke in progress, which is how WriteFigure runs without a window.
    keeper.inStroke = [view] { return view && view->m_drawing; };
    keeper.writeFile = [&doc](const QString &file) {
        const QByteArray bytes = recoveryfile::Encode(doc.m_rows, doc.m_width, doc.m_height, doc.GetTitle(),
                                                      doc.GetPathName());
        return textfile::SaveFile(file, bytes) == textfile::SaveResult::Ok;
    };
    doc.modifiedSet = [&keeper] { keeper.NoteChange(); };
}

void WriteFigure(Tally &tally, COrvendalDoc &doc, CRecoveryFolder &folder, const QString &refPath)
{
    CRecoveryKeeper keeper(folder);
    Wire(keeper, doc, nullptr);
    doc.SetModifiedFlag(true);
    // The plain way: the same bytes, made once, through QSaveFile.
    const QByteArray bytes = recoveryfile::Encode(doc.m_rows, doc.m_width, doc.m_height, doc.GetTitle(),
                                                  doc.GetPathName());
    // The recovery file goes through the drawing's own save, so its target
    // too is set against the QSaveFile write that syncs the folder.
    const Compared c = Compare([&] { keeper.WriteNow(); }, [&] { PlainDurableSave(refPath, bytes); }, 5, 31);
    const Compared bare = Compare([&] { keeper.WriteNow(); }, [&] { PlainSave(refPath, bytes); }, 5, 15);
    Tally::Report(QStringLiteral("recovery write (256x256)"), Human(bare.ours),
                  Slower(QStringLiteral("QSaveFile write"), bare));
    // Both limits must hold: 17 ms against a steady 12 ms is a ratio of about 1.42, yet it misses
    // because 0.017 s is over the limit of 0.016 s.
    tally.Line(QStringLiteral("recovery write (256x256)"), Human(c.ours),
               Slower(QStringLiteral("QSaveFile + folder fsync"), c), QStringLiteral("within 1.5x, < 16 ms"),
               c.Ratio() <= 1.5 && c.ours < 0.016);
    doc.modifiedSet = nullptr;
}

// A stroke of pointer moves lasting several times the keeper's waits, the
// events delivered as the window system would: nothing is written until the
// release, and the drawing is kept soon after it.
void StrokeFigure(Tally &tally, COrvendalDoc &doc, CRecoveryFolder &folder)
{
    // Made before the keeper and so destroyed after it, because the keeper's inStroke holds a
    // pointer to this view.
    COrvendalView view;
    doc.AddView(&view);
    view.resize(800, 600);
    view.OnInitialUpdate();
    view.show();
    QCoreApplication::processEvents();
    CRecoveryKeeper keeper(folder);
    keeper.SetDelays(5, 20);
    Wire(keeper, doc, &view);
    // WriteFigure leaves the shared document modified; the flag is cleared here so that the change
    // comes from the stroke itself.
    doc.SetModifiedFlag(false);

    QWidget *target = view.viewport();
    const int h = view.m_lineHeight;
    const auto send = [target](QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pt, target->mapToGlobal(pt), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    int moves = 0;
    while (clock.elapsed() < 300) {
        // The pointer sweeps 400 pixels, then drops a line, and starts over after 20 lines: move
        // 850 is at x = 3 + 50 and y = 3 + 2 * h.
        const QPoint pt(3 + moves % 400, 3 + (moves / 400) % 20 * h);
        send(QEvent::MouseMove, pt, Qt::NoButton, Qt::LeftButton);
        ++moves;
        // sendEvent bypasses the event queue, so without these turns of the loop nothing timed or
        // queued could run during the stroke, and a count of zero would prove nothing.
        if (moves % 16 == 0)
            QCoreApplication::processEvents();
    }
    const int inStroke = keeper.Writes();
    send(QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    clock.restart();
    // Stops at the first write or after a second; on a timeout Writes() has not grown, and the
    // figure misses.
    while (keeper.Writes() == inStroke && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 after = clock.elapsed();
    doc.RemoveView(&view);
    doc.modifiedSet = nullptr;
    tally.Line(QStringLiteral("recovery writes inside a 300 ms stroke"), QString::number(inStroke),
               QStringLiteral("first write %1 ms after release").arg(after),
               QStringLiteral("none inside, one after"), inStroke == 0 && keeper.WritesInStroke() == 0
                                                             && keeper.Writes() == 1);
}

} // namespace

void RecoveryFigures(Tally &tally)
{
    QTemporaryDir dir;
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    CRecoveryFolder folder;
    if (!folder.Claim())
        return;
    NullHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    MakeGrid(doc, host, 256, 256);
    FillRealistic(doc);
    WriteFigure(tally, doc, folder, dir.filePath(QStringLiteral("reference.txt")));
    StrokeFigure(tally, doc, folder);
}

} // namespace bench
