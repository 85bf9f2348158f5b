#include "shell/app/drawingrecovery.h"

#include "document/orvendaldoc.h"
#include "document/recoveryfile.h"
#include "document/textfile.h"
#include "framework/message.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/scrollview.h"
#include "framework/ui/signalwatcher.h"
#include "framework/ui/singledoctemplate.h"
#include "view/orvendalview.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <csignal>
#include <cstdlib>

namespace {

// The one run whose drawing an exit from inside Qt (the display connection
// lost) still writes; null when there is none.
CDrawingRecovery *g_live = nullptr;

extern "C" void WriteAtExit()
{
    if (g_live)
        g_live->Keeper().WriteNow();
}

} // namespace

CDrawingRecovery::CDrawingRecovery(std::function<void(int)> endRun, QObject *parent)
    : QObject(parent), m_endRun(std::move(endRun)), m_keeper(m_folder)
{
    m_signals = new CSignalWatcher({SIGTERM, SIGHUP, SIGINT}, this);
    connect(m_signals, &CSignalWatcher::received, this, &CDrawingRecovery::OnSignal);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            const bool mayAsk = manager.allowsInteraction();
            const bool goOn = OnSessionEnd(mayAsk);
            if (mayAsk)
                manager.release();
            if (!goOn)
                manager.cancel();
        });
    }
    static const bool registered = std::atexit(WriteAtExit) == 0;
    Q_UNUSED(registered);
}

CDrawingRecovery::~CDrawingRecovery()
{
    if (g_live == this)
        g_live = nullptr;
}

COrvendalDoc *CDrawingRecovery::Document() const
{
    return m_template ? dynamic_cast<COrvendalDoc *>(m_template->Document()) : nullptr;
}

void CDrawingRecovery::Attach(CSingleDocTemplate *docTemplate)
{
    m_template = docTemplate;
    CDocument *doc = docTemplate ? docTemplate->Document() : nullptr;
    if (!doc)
        return;
    m_keeper.isModified = [this] { return Document() && Document()->IsModified(); };
    m_keeper.documentPath = [this] { return Document() ? Document()->GetPathName() : QString(); };
    m_keeper.inStroke = [this] {
        const auto *view = m_template ? dynamic_cast<const COrvendalView *>(m_template->View()) : nullptr;
        return view && view->m_drawing;
    };
    m_keeper.writeFile = [this](const QString &file) {
        const COrvendalDoc *d = Document();
        if (!d || !d->m_rows)
            return false;
        const recoveryfile::CFileFacts facts{d->m_cutOnOpen, m_template->ReadState()};
        const QByteArray bytes = recoveryfile::Encode(d->m_rows, d->m_width, d->m_height, d->GetTitle(),
                                                      d->Location(), facts, &d->m_form);
        return textfile::SaveFile(file, bytes) == textfile::SaveResult::Ok;
    };
    m_keeper.unsafe = [this](const QString &places) { TellUnsafe(places); };
    doc->modifiedSet = [this] { m_keeper.NoteChange(); };
    docTemplate->changesSettled = [this] { m_keeper.Discard(); };
    g_live = this;
    // The lock is taken once the window is on the screen (its file is made
    // and synced, which the first sight of the drawing need not wait for),
    // or at the first change or write before that.
    if (CFrameWnd *frame = docTemplate->Frame())
        frame->AfterFirstPaint([self = QPointer<CDrawingRecovery>(this)] {
            if (self)
                self->m_folder.Claim();
        });
    else
        m_folder.Claim();
}

void CDrawingRecovery::OfferRecovered()
{
    if (!Document())
        return;
    // The locks of the files taken here are let go when the list goes.
    std::vector<CRecoveryFolder::CStale> stale = m_folder.TakeStale();
    for (const CRecoveryFolder::CStale &entry : stale) {
        if (m_ending)
            return;
        recoveryfile::CRecoveredDrawing drawing;
        switch (recoveryfile::Load(entry.file, drawing)) {
        case recoveryfile::LoadResult::Unreadable:
            continue;
        case recoveryfile::LoadResult::Damaged:
            if (!CRecoveryFolder::WasReported(entry.file)) {
                AfxMessageBox(QStringLiteral("A recovered drawing is damaged and cannot be opened; "
                                             "it is left as it is in %1.")
                                  .arg(entry.file));
                CRecoveryFolder::MarkReported(entry.file);
            }
            continue;
        case recoveryfile::LoadResult::Ok:
            break;
        }
        const QString name = drawing.path.isEmpty() ? drawing.title : drawing.path;
        const QString changed =
            QLocale().toString(QFileInfo(entry.file).lastModified(), QLocale::ShortFormat);
        const MsgAnswer answer = AfxMessageBox(
            QStringLiteral("A drawing that was not saved was recovered: %1, changed %2. Open it?").arg(name, changed),
            MsgButtons::YesNo, MsgIcon::Question);
        if (answer == MsgAnswer::No) {
            CRecoveryFolder::Remove(entry.file);
            continue;
        }
        // A box closed without an answer (a signal ending the run while it
        // was shown) deletes nothing: the next start asks again.
        if (answer != MsgAnswer::Yes)
            return;
        // Kept in this run's own file before the old one goes, so the drawing
        // is never without one.
        if (Open(drawing) && m_keeper.WriteNow())
            CRecoveryFolder::Remove(entry.file);
        return;
    }
}

bool CDrawingRecovery::Open(const recoveryfile::CRecoveredDrawing &drawing)
{
    COrvendalDoc *doc = Document();
    if (!doc || !ShowOutcome(doc->TakeRecovered(drawing.width, drawing.height, drawing.cells,
                                                 drawing.form ? &*drawing.form : nullptr)))
        return false;
    if (drawing.path.isEmpty()) {
        doc->ClearPathName();
        doc->SetTitle(drawing.title.isEmpty() ? QStringLiteral("Untitled") : drawing.title);
    } else {
        // Save writes it back where it came from, asking what it would have
        // asked before the run ended: a cut drawing over its file, a file
        // another program has changed since. A block that cannot be found
        // again leaves the drawing without a name, so Save asks one.
        if (!doc->TakeRecoveredPath(drawing.path))
            doc->SetTitle(drawing.title.isEmpty() ? QStringLiteral("Untitled") : drawing.title);
    }
    doc->m_cutOnOpen = drawing.file.cutOnOpen;
    m_template->TakeRecoveredState(drawing.file.read);
    if (CScrollView *view = m_template->View())
        view->OnInitialUpdate();
    return true;
}

void CDrawingRecovery::TellUnsafe(const QString &places)
{
    const QString text =
        QStringLiteral("Changes are not being kept safe: no recovery file could be written in %1.").arg(places);
    if (CFrameWnd *frame = m_template ? m_template->Frame() : nullptr)
        frame->SetStandingText(text);
    // Not from inside the edit that found it out, nor in the middle of a
    // stroke, and not once the run is ending.
    QTimer *later = new QTimer(this);
    later->setSingleShot(true);
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, [this, later, text] {
        if (m_keeper.inStroke && m_keeper.inStroke()) {
            later->start(100);
            return;
        }
        later->deleteLater();
        if (!m_ending)
            AfxMessageBox(text);
    });
    later->start();
}

bool CDrawingRecovery::OnSessionEnd(bool mayAsk)
{
    if (!mayAsk) {
        m_keeper.WriteNow();
        return true;
    }
    return !m_template || m_template->SaveModified();
}

void CDrawingRecovery::OnSignal(int signalNumber)
{
    if (m_ending)
        return;
    m_ending = true;
    m_keeper.WriteNow();
    if (m_endRun)
        m_endRun(128 + signalNumber);
}

void CDrawingRecovery::AtExit()
{
    g_live = nullptr;
    if (!Document() || !Document()->IsModified())
        m_keeper.Discard();
}
