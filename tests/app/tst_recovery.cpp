// The recovery file of a modified drawing, in-process with the real
// application object: when it is written and when it goes, the start-up
// question about drawings left behind, real signals raised at the program
// and the desktop session's end.

#include "common/docchecks.h"
#include "common/tmpfs.h"

#include "document/orvendaldoc.h"
#include "document/recoveryfile.h"
#include "shell/app/drawingrecovery.h"
#include "shell/app/orvendalapp.h"
#include "view/gestures/gestures.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/recoveryfolder.h"
#include "framework/ui/singledoctemplate.h"
#include "shell/main_frame/mainfrm.h"
#include "view/orvendalview.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QLockFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

// Takes over message display for its lifetime. The tests declare it before the COrvendalApp so
// that it is destroyed after it, and questions asked at start-up or while the program ends still
// reach it. Two must not overlap, because the destructor of either one clears the presenter for
// both.
struct MessageRecorder
{
    explicit MessageRecorder(MsgAnswer questionAnswer = MsgAnswer::No)
    {
        // The lambda keeps a pointer to this object, so the recorder must stay where it was built
        // and must not be copied.
        SetMessagePresenter([this, questionAnswer](const MsgRequest &r) {
            texts << r.text;
            // A message that has only an OK button is answered Ok whatever questionAnswer is, so
            // the chosen answer reaches real questions only.
            return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : questionAnswer;
        });
    }
    ~MessageRecorder() { SetMessagePresenter(nullptr); }
    QStringList texts;
};

// Answers from a queue (No once it is empty) and records every text.
struct QueuedAnswers
{
    QueuedAnswers()
    {
        SetMessagePresenter([this](const MsgRequest &r) {
            texts << r.text;
            if (r.buttons == MsgButtons::Ok)
                return MsgAnswer::Ok;
            // Taking from the front makes the order of the queue the order of the questions.
            // OK-only messages return earlier and use up no entry.
            return queue.isEmpty() ? MsgAnswer::No : queue.takeFirst();
        });
    }
    ~QueuedAnswers() { SetMessagePresenter(nullptr); }
    QStringList texts;
    QList<MsgAnswer> queue;
};

QString Folder()
{
    return CRecoveryFolder::Location();
}

// Gives bare file names, so callers put Folder() in front. A folder that does not exist yields an
// empty list, the same as an empty folder.
QStringList RecoveryFiles()
{
    return QDir(Folder()).entryList({"*.recovery"}, QDir::Files);
}

// A recovery file that an instance no longer running left behind.
QString Plant(const QString &id, const QList<QByteArray> &rows, const QString &title, const QString &path)
{
    // init() removes the whole folder before each test, so it has to be made again here.
    QDir().mkpath(Folder());
    const QString file = Folder() + "/" + id + ".recovery";
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long: {"ab", "cd"} gives width 2 and height 2. The QFile is closed on return, which
    // puts the bytes on disk before the program under test starts.
    f.write(recoveryfile::Encode(GridOfRows(rows), int(rows.first().size()), int(rows.size()), title, path));
    return file;
}

// Takes the full m_width of every row, trailing blanks included, and ends each with a newline: a
// 5-wide row holding +--+ comes out as "+--+ \n". KeptCells() builds the same layout from the
// recovery file, so the two can be compared directly.
QByteArray Cells(const COrvendalDoc &doc)
{
    QByteArray out;
    for (int r = 0; r < doc.m_height; ++r)
        out.append(doc.m_rows[r], doc.m_width).append('\n');
    return out;
}

// Loads only when exactly one recovery file exists. With none or several the drawing stays
// default-constructed, so a comparison fails instead of reading an arbitrary file. It reads the
// disk again at each call, which lets QTRY_COMPARE poll it.
recoveryfile::CRecoveredDrawing Kept()
{
    recoveryfile::CRecoveredDrawing d;
    const QStringList files = RecoveryFiles();
    if (files.size() == 1)
        recoveryfile::Load(Folder() + "/" + files.first(), d);
    return d;
}

QByteArray KeptCells()
{
    const recoveryfile::CRecoveredDrawing d = Kept();
    QByteArray out;
    // The cells lie in one flat array, row after row: at width 5, row 2 starts at byte 10. The
    // cast makes the multiplication run in qsizetype instead of int.
    for (int r = 0; r < d.height; ++r)
        out.append(d.cells.mid(qsizetype(r) * d.width, d.width)).append('\n');
    return out;
}

} // namespace

// Text placed at the top-left cell, as Insert Text puts it at an insertion
// point there.
void PlaceAtTopLeft(COrvendalDoc &doc, const char *text)
{
    // All four selection edges at 0 leave a single cell selected, column 0 of row 0, and PlaceText
    // starts there. Repeated calls therefore overwrite the same cells: "abc" followed by "d"
    // leaves "dbc".
    doc.m_selX1 = doc.m_selX2 = doc.m_selY1 = doc.m_selY2 = 0;
    doc.PlaceText(text);
}

// The runtime and temporary folders a test points elsewhere, put back when
// it ends.
struct CPlacesKept
{
    // Reads both variables at construction, so the object must exist before the test changes
    // either of them.
    CPlacesKept() : runtime(qgetenv("XDG_RUNTIME_DIR")), temp(qgetenv("TMPDIR")) {}
    ~CPlacesKept()
    {
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", temp);
    }
    CPlacesKept(const CPlacesKept &) = delete;
    CPlacesKept &operator=(const CPlacesKept &) = delete;
    const QByteArray runtime;
    const QByteArray temp;
};

class tst_Recovery : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keptOnceQuietNeverInStroke();
    void longEditKeptWithinLongest();
    void settledChangesRemoveFile_data();
    void settledChangesRemoveFile();
    void offeredAtStart_data();
    void offeredAtStart();
    void notOffered_data();
    void notOffered();
    void damagedReportedOnce();
    void keptWhereverItCan_data();
    void keptWhereverItCan();
    void keptAgainOnceThereIsRoom();
    void signalEndsRun_data();
    void signalEndsRun();
    void sessionEnd_data();
    void sessionEnd();
    void recoveredKnowsItsFile_data();
    void recoveredKnowsItsFile();
    void neverOverTheUsersFile_data();
    void neverOverTheUsersFile();

private:
    // Starts the program's first document, with short waits.
    void Start(COrvendalApp &app, int quietMs = 100, int longestMs = 1000);
    COrvendalDoc *Doc(COrvendalApp &app);
    COrvendalView *View(COrvendalApp &app);
};

void tst_Recovery::init()
{
    // Qt Test calls init() before every data row as well as every test. Without it a file left on
    // purpose by one test, as signalEndsRun() leaves one, would raise the start-up question in the
    // next.
    CSettingsStore::RemoveAll();
    QDir(Folder()).removeRecursively();
}

void tst_Recovery::Start(COrvendalApp &app, int quietMs, int longestMs)
{
    // The start-up question is asked inside InitInstance(), so recorders, planted files and
    // environment variables must be in place before Start() is called.
    app.SetCommandLine({});
    QVERIFY(app.InitInstance());
    QVERIFY(app.Recovery());
    // Recovery() is there only after InitInstance() has succeeded, so the waits can't be shortened
    // earlier. Tests that want no timed write pass 60000 for both.
    app.Recovery()->Keeper().SetDelays(quietMs, longestMs);
}

COrvendalDoc *tst_Recovery::Doc(COrvendalApp &app)
{
    return dynamic_cast<COrvendalDoc *>(app.GetDocTemplate()->Document());
}

COrvendalView *tst_Recovery::View(COrvendalApp &app)
{
    return dynamic_cast<COrvendalView *>(app.GetDocTemplate()->View());
}

// Kept a little after the last change; a stroke, however long, is kept only
// after it has ended.
void tst_Recovery::keptOnceQuietNeverInStroke()
{
    MessageRecorder messages;
    COrvendalApp app;
    Start(app, 150, 400);
    COrvendalDoc *doc = Doc(app);
    doc->m_selX1 = doc->m_selX2 = 1;
    doc->m_selY1 = doc->m_selY2 = 0;
    doc->PlaceText("ab");
    // No event has been processed since the edit, so a timer can't have fired yet: the change
    // alone must not write the file.
    QVERIFY(RecoveryFiles().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles().size(), 1, 3000);
    QCOMPARE(KeptCells(), Cells(*doc));
    QCOMPARE(Kept().title, QStringLiteral("Untitled"));

    COrvendalView *view = View(app);
    view->Gestures().BeginStroke(0, 2);
    // Nine moves 100 ms apart make a stroke of about 900 ms, well past the longest wait of 400 ms.
    // qWait() runs the event loop, so the keeper's timers do get their chance to fire during the
    // stroke.
    for (int c = 1; c < 10; ++c) {
        view->Gestures().ContinueStroke(c, 2);
        QTest::qWait(100); // the stroke outlasts both waits
    }
    // The file still holds the drawing as it was before the stroke, while the document already has
    // the new cells.
    QVERIFY(KeptCells() != Cells(*doc));
    QCOMPARE(app.Recovery()->Keeper().WritesInStroke(), 0);
    view->Gestures().LeftRelease();
    QTRY_COMPARE_WITH_TIMEOUT(KeptCells(), Cells(*doc), 3000);
    QCOMPARE(app.Recovery()->Keeper().WritesInStroke(), 0);
    QCOMPARE(messages.texts, QStringList{});
    app.ExitInstance();
}

// Edits that never pause are still kept within the longest wait.
void tst_Recovery::longEditKeptWithinLongest()
{
    MessageRecorder messages;
    COrvendalApp app;
    // Edits come about every 50 ms, so the quiet wait of 300 ms never runs out and only the
    // longest wait of 600 ms can cause the write. The 2000 ms limit below leaves slack for a slow
    // machine, and the 3000 ms in the loop ends it if no file ever comes.
    Start(app, 300, 600);
    COrvendalDoc *doc = Doc(app);
    QElapsedTimer clock;
    clock.start();
    while (RecoveryFiles().isEmpty() && clock.elapsed() < 3000) {
        PlaceAtTopLeft(*doc, "x");
        QTest::qWait(50);
    }
    QCOMPARE(RecoveryFiles().size(), 1);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    app.ExitInstance();
}

void tst_Recovery::settledChangesRemoveFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("No when closing") << "close";
    QTest::newRow("No, then another file opened") << "open";
    QTest::newRow("undone and saved, then ended") << "exit";
}

void tst_Recovery::settledChangesRemoveFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString other = dir.filePath("other.txt");
    QFile f(other);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // No is what lets the close and open rows go on without saving.
    MessageRecorder messages(MsgAnswer::No);
    COrvendalApp app;
    Start(app);
    COrvendalDoc *doc = Doc(app);
    PlaceAtTopLeft(*doc, "+");
    // WriteNow() puts the file there without waiting for the timers, so each row starts from a
    // recovery file that has to go.
    QVERIFY(app.Recovery()->Keeper().WriteNow());
    QCOMPARE(RecoveryFiles().size(), 1);

    CSingleDocTemplate *t = app.GetDocTemplate();
    if (how == "save") {
        QVERIFY(t->DoSave(dir.filePath("box.txt")));
    } else if (how == "close") {
        QVERIFY(app.GetMainWnd()->close());
        QCOMPARE(messages.texts, QStringList{"Save changes to Untitled?"});
    } else if (how == "open") {
        QVERIFY(t->OpenDocumentFile(other));
    } else {
        QVERIFY(t->DoSave(dir.filePath("box.txt")));
        // The first save settled the drawing. Undoing past it makes the drawing differ from
        // box.txt again, so WriteNow() has something to keep and the second save must remove a new
        // recovery file.
        doc->OnEditUndo();
        QVERIFY(app.Recovery()->Keeper().WriteNow());
        QVERIFY(t->DoFileSave());
    }
    // Checked before any event runs, so the removal has to be part of the action itself. The 250
    // ms that follow outlast the quiet wait of 100 ms, so a write still pending from the edit
    // would show up in the second check.
    QVERIFY(RecoveryFiles().isEmpty());
    // Nothing comes back later, nor at the end of the run.
    QTest::qWait(250);
    app.ExitInstance();
    QVERIFY(RecoveryFiles().isEmpty());
}

void tst_Recovery::offeredAtStart_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Yes opens it") << MsgAnswer::Yes;
    QTest::newRow("No deletes it") << MsgAnswer::No;
    QTest::newRow("closed unanswered: kept for the next start") << MsgAnswer::Cancel;
}

void tst_Recovery::offeredAtStart()
{
    QFETCH(MsgAnswer, answer);
    const bool yes = answer == MsgAnswer::Yes;
    QTemporaryDir dir;
    const QString path = dir.filePath("box.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    // Three rows of five cells. The carriage return and the 0x1a byte are there to show that
    // control characters come back as ordinary cells, and the last row ends in a blank to show
    // that the full width is kept.
    const QString planted = Plant("1-1-1", {"+--+\r", "|\x1a  |", "+--+ "}, "box.txt", path);
    QVERIFY(!planted.isEmpty());
    // Read before the start, because Yes and No both delete the planted file and its time with it.
    const QString changed = QLocale().toString(QFileInfo(planted).lastModified(), QLocale::ShortFormat);

    MessageRecorder messages(answer);
    COrvendalApp app;
    Start(app);
    QCOMPARE(messages.texts, QStringList{QStringLiteral("A drawing that was not saved was recovered: %1, changed %2. Open it?")
                                             .arg(path, changed)});
    // After Yes the planted file is gone too: the drawing is then held by this run's own recovery
    // file.
    QCOMPARE(QFile::exists(planted), answer == MsgAnswer::Cancel);
    COrvendalDoc *doc = Doc(app);
    if (yes) {
        QCOMPARE(doc->m_width, 5);
        QCOMPARE(doc->m_height, 3);
        QCOMPARE(Cells(*doc), QByteArray("+--+\r\n|\x1a  |\n+--+ \n"));
        QVERIFY(doc->IsModified());
        // Recovered content is where the undo history begins, so the user can't undo back to an
        // empty drawing, although the drawing counts as modified.
        QVERIFY(!doc->CanUndo());
        QCOMPARE(doc->GetPathName(), path);
        QCOMPARE(app.GetMainWnd()->windowTitle(), QStringLiteral("box.txt - orvendal"));
        // Kept by this run at once; Save writes it where it belongs.
        QCOMPARE(KeptCells(), Cells(*doc));
        QVERIFY(app.GetDocTemplate()->DoFileSave());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // In the first row the cell holding a carriage return is kept and the line end follows it,
        // hence two in a row. The last row loses its trailing blank on saving.
        QCOMPARE(saved.readAll(), QByteArray("+--+\r\r\n|\x1a  |\r\n+--+\r\n"));
        QVERIFY(RecoveryFiles().isEmpty());
    } else {
        // A width of 80 is that of a new, empty drawing, so the planted 5-wide one was not opened.
        QCOMPARE(doc->m_width, 80);
        QVERIFY(!doc->IsModified());
        QCOMPARE(RecoveryFiles().size(), answer == MsgAnswer::Cancel ? 1 : 0);
    }
    app.ExitInstance();
}

void tst_Recovery::notOffered_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("held by a running instance") << "running";
    QTest::newRow("printing") << "print";
    QTest::newRow("unregistering") << "unregister";
}

void tst_Recovery::notOffered()
{
    QFETCH(QString, why);
    const QString planted = Plant("7-7-7", {"ab", "cd"}, "Untitled", QString());
    // The lock shares the id of the recovery file, 7-7-7 here, which is how a start can tell that
    // the file's owner is still running. This process holds the lock in place of a second
    // instance.
    QLockFile running(Folder() + "/7-7-7.lock");
    if (why == "running")
        QVERIFY(running.tryLock(0));

    // With Yes as the answer, a wrongly made offer would open the 2-wide drawing and delete the
    // planted file, and the checks below would catch both.
    MessageRecorder messages(MsgAnswer::Yes);
    COrvendalApp app;
    if (why == "running") {
        Start(app);
        QCOMPARE(Doc(app)->m_width, 80);
    } else {
        // Both command lines make InitInstance() return false before a recovery object exists, so
        // Start() can't be used here.
        app.SetCommandLine(why == "print" ? QStringList{"/p", "missing.txt"} : QStringList{"-Unregister"});
        QVERIFY(!app.InitInstance());
        QVERIFY(!app.Recovery());
    }
    // Other messages may appear, for example about the file to print, so only the wording of the
    // recovery messages is ruled out.
    for (const QString &text : messages.texts)
        QVERIFY2(!text.contains("recovered"), qPrintable(text));
    QVERIFY(QFile::exists(planted));
    app.ExitInstance();
}

// Damaged files are never opened half; they stay, and are reported only at
// the first start that finds them.
void tst_Recovery::damagedReportedOnce()
{
    const QString planted = Plant("2-2-2", {"abc", "def"}, "Untitled", QString());
    QFile f(planted);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // One byte changes and the length stays the same, so the damage can't be noticed from the
    // file's size.
    bytes[bytes.size() - 2] = 'X';
    // readAll() left the position at the end. Without the seek the changed bytes would be appended
    // to the good ones.
    f.seek(0);
    f.write(bytes);
    f.close();

    const QString report = QStringLiteral("A recovered drawing is damaged and cannot be opened; it is left as it is in %1.")
                               .arg(planted);
    // Two starts on the same folder, with no init() between them: the first must report the file,
    // the second must say nothing.
    for (const QStringList &expected : {QStringList{report}, QStringList{}}) {
        MessageRecorder messages(MsgAnswer::Yes);
        COrvendalApp app;
        Start(app);
        QCOMPARE(messages.texts, expected);
        QCOMPARE(Doc(app)->m_width, 80);
        QVERIFY(!Doc(app)->IsModified());
        app.ExitInstance();
    }
    QFile again(planted);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), bytes);
}

void tst_Recovery::keptWhereverItCan_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("kept");
    // state: the state folder read-only, full, with room for the lock only,
    // or a file; runtime: $XDG_RUNTIME_DIR a folder, unset, or a file; the
    // temporary folder is a file only when nothing is to be kept.
    QTest::newRow("state folder read-only") << "read-only" << "folder" << "runtime";
    QTest::newRow("state folder full") << "full" << "folder" << "runtime";
    QTest::newRow("state folder holds the lock only") << "lock-only" << "folder" << "runtime";
    QTest::newRow("state folder a file") << "file" << "folder" << "runtime";
    QTest::newRow("no runtime folder") << "file" << "unset" << "temporary";
    QTest::newRow("no place at all") << "file" << "file" << "nowhere";
}

// The state folder cannot hold the drawing: it is kept in a private folder
// of the runtime or the temporary folder, and the next start finds it there;
// where none will do, the user is told once, in the status bar and a message.
void tst_Recovery::keptWhereverItCan()
{
    QFETCH(QString, state);
    QFETCH(QString, runtime);
    QFETCH(QString, kept);
    QTemporaryDir base;
    const CPlacesKept places;
    // init() can't clear a plain file standing where the folder belongs, since removeRecursively()
    // works on folders, so the file state has to be undone here or later tests could not make the
    // folder. The guard is declared before the mount and therefore runs after the mount's
    // destructor.
    const auto restore = qScopeGuard([] { QFile::remove(Folder()); });
    const QString runtimeDir = base.filePath("runtime");
    const QString tempDir = base.filePath("tmp");
    QVERIFY(QDir().mkpath(tempDir));
    // The owner-only mode 0700 is what the XDG specification demands of a runtime folder.
    if (runtime == "folder")
        QVERIFY(QDir().mkpath(runtimeDir)
                && QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    else if (runtime == "file")
        QVERIFY(WriteBytes(runtimeDir, "x"));
    if (runtime == "unset")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
    if (kept == "nowhere") {
        // A plain file under the name of the private folder blocks that place, while the temporary
        // folder itself stays usable.
        QVERIFY(WriteBytes(tempDir + "/orvendal-" + QString::number(::geteuid()), "x"));
    }
    qputenv("TMPDIR", QFile::encodeName(tempDir));

    TmpfsMount mount;
    if (state == "file") {
        QVERIFY(QDir().mkpath(QFileInfo(Folder()).path()));
        QVERIFY(WriteBytes(Folder(), "not a folder"));
    } else {
        QVERIFY(QDir().mkpath(Folder()));
        const char *options = state == "lock-only" ? "size=4k,mode=0700" : "size=64k,mode=0700";
        if (!mount.Mount(Folder(), options))
            QSKIP("mounting a tmpfs needs root");
        if (state == "full")
            FillUp(mount.FilePath("filler"));
        // Has to come last, after the mount and any filling, because nothing can be written to it
        // afterwards.
        if (state == "read-only")
            QVERIFY(mount.MakeReadOnly());
    }

    const QString place = kept == "runtime" ? runtimeDir + "/orvendal"
                                            : tempDir + "/orvendal-" + QString::number(::geteuid());
    // Places() is asked only after both variables are set, so the expected text names the folders
    // of this test and not those of the user.
    const QString told = QStringLiteral("Changes are not being kept safe: no recovery file could be written in %1.")
                             .arg(CRecoveryFolder::Places().join(", "));
    {
        QueuedAnswers messages;
        COrvendalApp app;
        // With waits of a minute no timer fires during the test, so the write has to come from the
        // signal.
        Start(app, 60000, 60000);
        COrvendalDoc *doc = Doc(app);
        PlaceAtTopLeft(*doc, "abc");
        // Makes a second change without altering the result: "a" goes over the "a" of "abc", so
        // the kept cells still start with "abc".
        PlaceAtTopLeft(*doc, "a");
        // The zero timer fires once exec() is running, so the signal arrives with the event loop
        // in place. SIGTERM is 15, which makes the expected result 143.
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        QCOMPARE(QApplication::exec(), 128 + SIGTERM);
        const auto *frame = static_cast<CMainFrame *>(app.GetMainWnd());
        if (kept == "nowhere") {
            QCOMPARE(messages.texts, QStringList{told});
            QCOMPARE(frame->MessagePane()->text(), told);
        } else {
            QCOMPARE(messages.texts, QStringList{});
            QCOMPARE(frame->MessagePane()->text(), QStringLiteral("Ready"));
        }
        // The block ends the first run completely, application and recorder both, before the next
        // one starts. If the recorders overlapped, the older one's destructor would remove the
        // newer one's presenter.
        app.ExitInstance();
    }
    if (kept == "nowhere")
        return;
    const QStringList files = QDir(place).entryList({"*.recovery"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    // QFile permissions use one hex digit per class, and 0x0077 covers the group and other digits.
    // The result must be empty, so nobody but the owner may enter the folder.
    QCOMPARE(QFileInfo(place).permissions() & 0x0077, QFileDevice::Permissions());
    recoveryfile::CRecoveredDrawing d;
    QCOMPARE(recoveryfile::Load(place + "/" + files.first(), d), recoveryfile::LoadResult::Ok);
    QVERIFY(d.cells.startsWith("abc"));

    // The next start looks there too.
    QueuedAnswers next;
    COrvendalApp app;
    Start(app);
    QCOMPARE(next.texts.size(), 1);
    QVERIFY2(next.texts.first().startsWith("A drawing that was not saved was recovered: Untitled"),
             qPrintable(next.texts.first()));
    app.ExitInstance();
}

// Every place failed once, so the user was told; when the state folder has
// room again, the next write keeps the drawing there.
void tst_Recovery::keptAgainOnceThereIsRoom()
{
    QTemporaryDir base;
    const CPlacesKept places;
    qunsetenv("XDG_RUNTIME_DIR");
    const QString tempDir = base.filePath("tmp");
    QVERIFY(QDir().mkpath(tempDir));
    // With the runtime folder unset and the temporary one blocked, the state folder is the only
    // place left, so its size alone decides whether a write succeeds.
    QVERIFY(WriteBytes(tempDir + "/orvendal-" + QString::number(::geteuid()), "x"));
    qputenv("TMPDIR", QFile::encodeName(tempDir));
    TmpfsMount mount;
    QVERIFY(QDir().mkpath(Folder()));
    // Room for the lock, not for the drawing.
    if (!mount.Mount(Folder(), "size=4k,mode=0700"))
        QSKIP("mounting a tmpfs needs root");

    QueuedAnswers messages;
    COrvendalApp app;
    Start(app, 60000, 60000);
    COrvendalDoc *doc = Doc(app);
    PlaceAtTopLeft(*doc, "abc");
    QVERIFY(!app.Recovery()->Keeper().WriteNow());
    // The message is not expected from WriteNow() itself but from the event loop afterwards, hence
    // the polling.
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts.size(), 1, 3000);
    QVERIFY(RecoveryFiles().isEmpty());

    QVERIFY(mount.Resize("size=256k"));
    PlaceAtTopLeft(*doc, "d");
    // The earlier failure must not stop later attempts: the same run writes again as soon as there
    // is room.
    QVERIFY(app.Recovery()->Keeper().WriteNow());
    QCOMPARE(RecoveryFiles().size(), 1);
    QVERIFY(KeptCells().startsWith("dbc"));
    // Gives a late second message time to arrive before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(messages.texts.size(), 1);
    app.ExitInstance();
}

void tst_Recovery::signalEndsRun_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// A real signal at the process: the drawing is kept at once, without the
// save question, and the event loop ends with 128 + the signal's number.
void tst_Recovery::signalEndsRun()
{
    QFETCH(int, signalNumber);
    // Cancel would be recorded if the save question came up, so the empty list below proves that
    // it was never asked.
    MessageRecorder messages(MsgAnswer::Cancel);
    COrvendalApp app;
    Start(app, 60000, 60000);
    COrvendalDoc *doc = Doc(app);
    doc->m_selX1 = doc->m_selX2 = doc->m_selY1 = doc->m_selY2 = 3;
    doc->PlaceText("sig");
    QTimer::singleShot(0, [signalNumber] { ::raise(signalNumber); });
    // SIGHUP is 1, SIGINT 2 and SIGTERM 15, so the loop returns 129, 130 and 143.
    QCOMPARE(QApplication::exec(), 128 + signalNumber);
    QCOMPARE(messages.texts, QStringList{});
    QCOMPARE(KeptCells(), Cells(*doc));
    QCOMPARE(app.ExitInstance(), 128 + signalNumber);
    // Unlike after a save or a No, the changes are unsettled, so the file must outlive
    // ExitInstance() for the next start to offer it.
    QCOMPARE(RecoveryFiles().size(), 1);
}

void tst_Recovery::sessionEnd_data()
{
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<MsgAnswer>("answer");
    // goOn is the value expected from OnSessionEnd(): true lets the session end, false holds it
    // back. kept says whether one recovery file is there afterwards.
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("kept");
    QTest::newRow("no asking: kept") << false << MsgAnswer::Cancel << true << true;
    QTest::newRow("asked, No") << true << MsgAnswer::No << true << false;
    QTest::newRow("asked, Cancel") << true << MsgAnswer::Cancel << false << true;
}

void tst_Recovery::sessionEnd()
{
    QFETCH(bool, mayAsk);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, goOn);
    QFETCH(bool, kept);
    MessageRecorder messages(answer);
    COrvendalApp app;
    Start(app, 60000, 60000);
    COrvendalDoc *doc = Doc(app);
    PlaceAtTopLeft(*doc, "end");
    // Only the Cancel row starts with a file, to show that Cancel leaves it alone. In the row
    // without asking nothing has been written yet, so OnSessionEnd() itself must do it.
    if (kept && mayAsk)
        QVERIFY(app.Recovery()->Keeper().WriteNow());
    QCOMPARE(app.Recovery()->OnSessionEnd(mayAsk), goOn);
    QCOMPARE(messages.texts, mayAsk ? QStringList{"Save changes to Untitled?"} : QStringList{});
    QCOMPARE(RecoveryFiles().size(), kept ? 1 : 0);
    if (kept)
        QCOMPARE(KeptCells(), Cells(*doc));
    app.ExitInstance();
}

void tst_Recovery::recoveredKnowsItsFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("asked");
    QTest::newRow("cut on opening") << "cut" << "Saving will remove the part of box.txt that is not shown. Save anyway?";
    QTest::newRow("changed while no run had it")
        << "changed" << "box.txt has been changed by another program since it was opened. Overwrite it?";
    QTest::newRow("kept by an earlier version")
        << "earlier" << "box.txt has been changed by another program since it was opened. Overwrite it?";
    QTest::newRow("the file as it was read") << "same" << QString();
}

// A run that kept a drawing and ended without a word, and the next run that
// takes it: the save asks what it would have asked in the first run, and the
// recovered drawing's file is watched.
void tst_Recovery::recoveredKnowsItsFile()
{
    QFETCH(QString, how);
    QFETCH(QString, asked);
    QTemporaryDir dir;
    const QString path = dir.filePath("box.txt");
    // The line of 300 characters is wider than the drawing can take, so opening cuts it and saving
    // would lose the rest.
    const QByteArray original = how == "cut" ? QByteArray(300, 'w') + "\r\n" : QByteArray("+--+\r\n");
    QVERIFY(WriteBytes(path, original));
    if (how == "earlier") {
        // Plant() hands over cells, title and path but nothing about the file as it was read. The
        // next run can't show that box.txt is unchanged, so it has to ask even though nobody
        // touched it.
        QVERIFY(!Plant("1-1-1", {"X--+", "    "}, "box.txt", path).isEmpty());
    } else {
        QueuedAnswers first;
        COrvendalApp app;
        Start(app);
        QVERIFY(app.GetDocTemplate()->OpenDocumentFile(path));
        COrvendalDoc *doc = Doc(app);
        PlaceAtTopLeft(*doc, "X");
        QVERIFY(app.Recovery()->Keeper().WriteNow());
        // Ends the run with the changes unsettled and no question, leaving the recovery file for
        // the second run to take.
        app.ExitInstance();
    }
    const QByteArray theirs = "THEIR NEWER VERSION\r\n";
    if (how == "changed")
        QVERIFY(WriteBytes(path, theirs));
    // Read after the other program's change, so a refused save is checked against the newest
    // content in each row.
    const QByteArray onDisk = ReadAll(path);

    QueuedAnswers answers;
    // Yes takes the recovered drawing and No refuses the save question. In the row that asks
    // nothing the No stays unused.
    answers.queue = {MsgAnswer::Yes, MsgAnswer::No};
    COrvendalApp app;
    Start(app);
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().startsWith("A drawing that was not saved was recovered: " + path));
    COrvendalDoc *doc = Doc(app);
    QCOMPARE(doc->m_rows[0][0], 'X');
    answers.texts.clear();
    CSingleDocTemplate *t = app.GetDocTemplate();
    if (asked.isEmpty()) {
        QVERIFY(t->DoFileSave());
        QCOMPARE(answers.texts, QStringList{});
        // The recovered drawing saves back in its file's form: one line.
        QCOMPARE(ReadAll(path), QByteArray("X--+\r\n"));
        app.ExitInstance();
        return;
    }
    // The No makes the save fail, and the file must stay byte for byte as it was.
    QVERIFY(!t->DoFileSave());
    QCOMPARE(answers.texts, QStringList{asked});
    QCOMPARE(ReadAll(path), onDisk);

    // A change from now on is seen as it comes.
    answers.texts.clear();
    // The window is shown and active before the file changes. The queue is empty by now, so the
    // reload question gets No and the drawing stays as it is.
    app.GetMainWnd()->show();
    app.GetMainWnd()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.GetMainWnd()));
    QVERIFY(WriteBytes(path, "newest\r\n"));
    // Word of the change comes through the event loop, so the text has to be polled for.
    QTRY_COMPARE(answers.texts,
                 QStringList{"box.txt has been changed by another program. Reload it and lose your changes?"});
    app.ExitInstance();
}

void tst_Recovery::neverOverTheUsersFile_data()
{
    QTest::addColumn<bool>("symlink");
    QTest::newRow("the drawing's own file in its place") << false;
    QTest::newRow("a symlink to the user's file in its place") << true;
}

void tst_Recovery::neverOverTheUsersFile()
{
    QFETCH(bool, symlink);
    QTemporaryDir dir;
    MessageRecorder messages;
    COrvendalApp app;
    Start(app, 60000, 60000);
    // The run takes its lock once its window has been painted.
    QTRY_VERIFY(!app.Recovery()->Folder().OwnFile().isEmpty());
    const QString own = app.Recovery()->Folder().OwnFile();
    // In the first row the user's file is the very path this run would write to. In the second it
    // lies elsewhere and the recovery path is a link to it, so writing through the link would
    // destroy it.
    const QString users = symlink ? dir.filePath("box.txt") : own;
    QFile f(users);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine\r\n");
    f.close();
    if (symlink)
        QVERIFY(QFile::link(users, own));
    COrvendalDoc *doc = Doc(app);
    doc->SetPathName(users);
    PlaceAtTopLeft(*doc, "+");
    // WriteNow() has to refuse in both rows, and the user's bytes must still be there afterwards.
    QVERIFY(!app.Recovery()->Keeper().WriteNow());
    QFile again(users);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("mine\r\n"));
    // An ordinary save to the same path is still allowed, since there the user asks for the file
    // to be written.
    QVERIFY(app.GetDocTemplate()->DoFileSave());
    app.ExitInstance();
    // Ending the run clears its recovery file away, and that must not take the user's file with
    // it, even where both have the same path.
    QVERIFY(QFile::exists(users));
}

// Creates the one QApplication that all tests share, while each test builds its own COrvendalApp
// within it. The moc output is included below because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(tst_Recovery)
#include "tst_recovery.moc"
