#pragma once

#include "framework/ui/recoveryfolder.h"
#include "framework/ui/recoverykeeper.h"

#include <QObject>
#include <functional>
#include <memory>

class CSignalWatcher;
class CSingleDocTemplate;
class COrvendalDoc;
namespace recoveryfile {
struct CRecoveredDrawing;
}

// What keeps a drawing alive when the program is ended from outside, for an
// interactive run. It keeps the recovery file while the drawing is modified,
// turns SIGTERM, SIGHUP and SIGINT into an orderly end (the recovery file is
// written at once and the program leaves its event loop with 128 + the
// signal's number, as if File > Exit had been answered No), answers the
// desktop session's end, writes the file when the display connection is lost
// and the program exits from inside Qt, and at start-up offers the drawings
// that other runs left behind.
class CDrawingRecovery : public QObject
{
    Q_OBJECT
public:
    // Watches the signals from now on; `endRun` is asked to end the run with
    // an exit code.
    explicit CDrawingRecovery(std::function<void(int exitCode)> endRun, QObject *parent = nullptr);
    ~CDrawingRecovery() override;

    // Follows the template's one document from now on.
    void Attach(CSingleDocTemplate *docTemplate);
    // Asks about each recovery file that no running instance holds, newest
    // first, until one is opened: "A drawing that was not saved was
    // recovered: %1, changed %2. Open it?". No deletes the file; a damaged
    // file is reported once and left as it is.
    void OfferRecovered();
    // The session is ending. When the session lets us ask, the usual save
    // question; otherwise the recovery file is written. False when the user
    // cancelled, so the session should not end.
    bool OnSessionEnd(bool mayAsk);
    // The signal's share: the file written now, then the run ended.
    void OnSignal(int signalNumber);
    // The run is ending normally: a drawing that is not modified leaves no
    // recovery file behind.
    void AtExit();

    CRecoveryKeeper &Keeper() { return m_keeper; }
    const CRecoveryFolder &Folder() const { return m_folder; }

private:
    bool Open(const recoveryfile::CRecoveredDrawing &drawing);
    // No place holds the recovery file: said in the status bar at once and
    // in a message box once the edit is over.
    void TellUnsafe(const QString &places);
    COrvendalDoc *Document() const;

    std::function<void(int)> m_endRun;
    CRecoveryFolder m_folder;
    CRecoveryKeeper m_keeper;
    CSignalWatcher *m_signals = nullptr;
    CSingleDocTemplate *m_template = nullptr;
    bool m_ending = false;
};
