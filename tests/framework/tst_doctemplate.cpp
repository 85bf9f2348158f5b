// The document template's New, Open and Save flow: the save question,
// failures that restore the state before, and Save becoming Save As.

#include "common/framefixture.h"

#include <QtTest>

using namespace ids;

// Each test builds a Fixture, sets how the document's hooks will answer, queues replies for the
// message box and the file chooser, then runs a command and compares the document's path, title,
// modified flag and recorded hook calls. The document is opened first and flagged or told to fail
// afterwards, so set-up itself goes through. The recorders are declared after the Fixture, so they
// see just the boxes that the command under test brings up.
class tst_DocTemplate : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void saveQuestion_data();
    void saveQuestion();
    void newHookFailureRestores();
    void startupFailureGivesUpObjects();
    void openOwnPathOnlyRaises();
    void openFailureRestoresFlag();
    void saveBecomesSaveAs_data();
    void saveBecomesSaveAs();
    void saveAsAsksBeforeReplacing();
    void failedSaveAsLeavesNoNewFile();
};

void tst_DocTemplate::init()
{
    // QtTest calls init before each test function and again for each data row, so a recent-file
    // list stored by one run cannot reach the next.
    CSettingsStore::RemoveAll();
}

void tst_DocTemplate::saveQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("saveWorks");
    // Three commands with four outcomes make twelve rows. In "yes, save fails" the save hook is
    // called (saves is true) and yet the command must stop (goesOn is false), which tells a failed
    // save apart from a cancelled one.
    for (const char *cmd : {"new", "open", "close"}) {
        QTest::addRow("%s yes", cmd) << cmd << MsgAnswer::Yes << true << true << true;
        QTest::addRow("%s yes, save fails", cmd) << cmd << MsgAnswer::Yes << false << true << false;
        QTest::addRow("%s no", cmd) << cmd << MsgAnswer::No << true << false << true;
        QTest::addRow("%s cancel", cmd) << cmd << MsgAnswer::Cancel << false << false << true;
    }
}

void tst_DocTemplate::saveQuestion()
{
    QFETCH(QString, command);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saves);
    QFETCH(bool, saveWorks);
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    const QString other = writeFile(dir.filePath(QStringLiteral("other.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    fx.doc()->SetModifiedFlag(true);
    fx.doc()->saveResult = saveWorks;
    FileChooser chooser;
    chooser.answer = other;
    MessageRecorder messages;
    messages.answers = {answer};
    // Calls made during set-up are left out by this baseline; the command has gone on when the
    // count rises above it.
    const int newCalls = fx.doc()->newCalls;

    bool went = false;
    if (command == QLatin1String("new")) {
        fx.app.OnFileNew();
        went = fx.doc()->newCalls > newCalls;
    } else if (command == QLatin1String("open")) {
        fx.app.OnFileOpen();
        went = fx.doc()->opened.contains(other);
        // This holds in the Cancel row too, so a flow that put the save question first and stopped
        // there, before a file was chosen, would fail here.
        QCOMPARE(chooser.titles, QStringList{QStringLiteral("Open")});
    } else {
        fx.frame()->show();
        // close() returns false when the close event is refused, which is how Cancel or a failed
        // save shows up.
        went = fx.frame()->close();
    }
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Save changes to box.txt?")});
    QCOMPARE(messages.shown.front().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(went, goesOn);
    // The save goes to the document's own path, not to the file chosen for opening. A failing save
    // is listed as well, since the hook was reached.
    QCOMPARE(fx.doc()->saved, saves ? QStringList{own} : QStringList{});
    if (!goesOn) {
        QVERIFY(fx.doc()->IsModified());
        QCOMPARE(fx.doc()->GetPathName(), own);
    }
}

void tst_DocTemplate::newHookFailureRestores()
{
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    QCOMPARE(fx.frame()->windowTitle(), QStringLiteral("box.txt - orvendal"));
    fx.doc()->SetModifiedFlag(true);
    fx.doc()->newResult = false;
    const int updates = fx.view()->initialUpdates;
    MessageRecorder messages;
    // No gets the command past the save question, so what stops it is the new hook returning
    // false.
    messages.answers = {MsgAnswer::No};

    fx.app.OnFileNew();
    QCOMPARE(messages.shown.size(), size_t(1)); // the question came first
    QCOMPARE(fx.doc()->GetTitle(), QStringLiteral("box.txt"));
    QCOMPARE(fx.doc()->GetPathName(), own);
    QVERIFY(fx.doc()->IsModified());
    QCOMPARE(fx.frame()->windowTitle(), QStringLiteral("box.txt - orvendal"));
    // A New that failed must not make the view start over, so the count taken before it still
    // stands.
    QCOMPARE(fx.view()->initialUpdates, updates);

    // The one queued answer is used up; with the flag cleared the second New has no question to
    // ask.
    fx.doc()->SetModifiedFlag(false);
    fx.doc()->newResult = true;
    fx.app.OnFileNew();
    QCOMPARE(fx.doc()->GetTitle(), QStringLiteral("Untitled"));
    QVERIFY(fx.doc()->GetPathName().isEmpty());
    QCOMPARE(fx.frame()->windowTitle(), QStringLiteral("Untitled - orvendal"));
    QCOMPARE(fx.view()->initialUpdates, updates + 1);
}

void tst_DocTemplate::startupFailureGivesUpObjects()
{
    TestApp app;
    app.AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME,
        [] {
            // The document exists only once the template calls this factory, so its hooks have to
            // be set to fail right here. A Fixture would not do, as it comes with a document
            // already made.
            auto *d = new FakeDoc;
            d->openResult = false;
            d->newResult = false;
            return d;
        },
        [] { return new FakeFrame; }, [](CFrameWnd *f, CDocument *) { return new FakeView(f); }));
    QVERIFY(!app.OpenDocumentFile(QStringLiteral("/nonexistent/box.txt")));
    QVERIFY(!app.GetMainWnd());
    QVERIFY(!app.GetDocTemplate()->Document());
    app.OnFileNew();
    QVERIFY(!app.GetMainWnd());
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](QWidget *w) { return qobject_cast<CFrameWnd *>(w); }));
}

void tst_DocTemplate::openOwnPathOnlyRaises()
{
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    // The two names differ in letter case alone, so the test needs a file system that keeps them
    // apart.
    const QString upper = writeFile(dir.filePath(QStringLiteral("BOX.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    fx.doc()->SetModifiedFlag(true);
    MessageRecorder messages;
    messages.answers = {MsgAnswer::No};

    // The same file, named through another spelling of its folder.
    QVERIFY(fx.app.OpenDocumentFile(dir.path() + QStringLiteral("/./box.txt")));
    QVERIFY(messages.shown.empty());
    // The open hook was not called a second time and the queued No is still waiting, although the
    // document is modified. The open of the other file below uses it.
    QCOMPARE(fx.doc()->opened, QStringList{own});
    QVERIFY(fx.doc()->IsModified());

    // Letter case makes another file here.
    QVERIFY(fx.app.OpenDocumentFile(upper));
    QCOMPARE(messages.shown.size(), size_t(1));
    QCOMPARE(fx.doc()->GetPathName(), upper);
}

void tst_DocTemplate::openFailureRestoresFlag()
{
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    fx.doc()->SetModifiedFlag(true);
    fx.doc()->openResult = false;
    MessageRecorder messages;
    messages.answers = {MsgAnswer::No};
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    QVERIFY(!fx.app.OpenDocumentFile(missing));
    // A null result alone does not say why the open ended; this reports that the hook itself
    // refused the file.
    QVERIFY(fx.tmpl()->OpenHookFailed());
    QVERIFY(fx.doc()->IsModified());
    QCOMPARE(fx.doc()->GetPathName(), own);
    QVERIFY(fx.frame()); // a later open failing keeps the window
    QVERIFY(!fx.app.RecentFiles().Entries().contains(missing));
}

void tst_DocTemplate::saveBecomesSaveAs_data()
{
    QTest::addColumn<QString>("state");
    // asks decides both whether the chooser must appear and which path the save must end on: the
    // chosen one or the document's own.
    QTest::addColumn<bool>("asks");
    QTest::newRow("writable file") << "writable" << false;
    QTest::newRow("read-only file") << "readonly" << true;
    QTest::newRow("file gone") << "missing" << true;
    QTest::newRow("never saved") << "untitled" << true;
}

void tst_DocTemplate::saveBecomesSaveAs()
{
    QFETCH(QString, state);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    // The name has no suffix, so an extension added on the way would show up in the path and title
    // checks.
    const QString chosen = dir.filePath(QStringLiteral("new name"));
    Fixture fx;
    if (state != QLatin1String("untitled"))
        QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    // Permissions and existence are changed after the file was opened, so Save must look at the
    // file as it is now and not as it was on opening.
    if (state == QLatin1String("readonly"))
        QFile::setPermissions(own, QFile::ReadOwner | QFile::ReadGroup);
    if (state == QLatin1String("missing"))
        QFile::remove(own);
    FileChooser chooser;
    chooser.answer = chosen;
    MessageRecorder messages;
    fx.doc()->SetModifiedFlag(true);

    QVERIFY(fx.frame()->RouteCommand(ID_FILE_SAVE));
    QCOMPARE(chooser.titles, asks ? QStringList{QStringLiteral("Save As")} : QStringList{});
    const QString target = asks ? chosen : own;
    QCOMPARE(fx.doc()->saved, QStringList{target});
    QCOMPARE(fx.doc()->GetPathName(), target); // no extension added
    QCOMPARE(fx.doc()->GetTitle(), QFileInfo(target).fileName());
    QVERIFY(!fx.doc()->IsModified());
    QCOMPARE(fx.app.RecentFiles().Entries().first(), target);
    // The chosen name does not exist yet, so even the Save As rows bring up no replace question.
    QVERIFY(messages.shown.empty());
}

void tst_DocTemplate::saveAsAsksBeforeReplacing()
{
    QTemporaryDir dir;
    const QString other = writeFile(dir.filePath(QStringLiteral("other.txt")));
    Fixture fx;
    FileChooser chooser;
    chooser.answer = other;
    MessageRecorder messages;
    messages.answers = {MsgAnswer::No, MsgAnswer::Yes};

    // The command counts as handled although the answer is No; that nothing was saved shows in the
    // document, not in the return value.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_SAVE_AS));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("other.txt already exists.\nDo you want to replace it?")});
    QCOMPARE(messages.shown.front().buttons, MsgButtons::YesNo);
    QVERIFY(fx.doc()->saved.isEmpty());
    QVERIFY(fx.doc()->GetPathName().isEmpty());

    QVERIFY(fx.frame()->RouteCommand(ID_FILE_SAVE_AS));
    QCOMPARE(fx.doc()->saved, QStringList{other});
    QCOMPARE(fx.doc()->GetPathName(), other);
}

void tst_DocTemplate::failedSaveAsLeavesNoNewFile()
{
    QTemporaryDir dir;
    const QString before = writeFile(dir.filePath(QStringLiteral("before.txt")), "kept\r\n");
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    Fixture fx;
    fx.doc()->saveResult = false;
    fx.doc()->saveCreatesFile = true;
    fx.doc()->SetModifiedFlag(true);
    FileChooser chooser;
    MessageRecorder messages;
    // The one answer is for the second attempt: the first path does not exist, so it raises no
    // replace question.
    messages.answers = {MsgAnswer::Yes};

    chooser.answer = fresh;
    QVERIFY(!fx.tmpl()->DoSave(QString()));
    // The hook had written part of the file before failing, so the template has to remove what the
    // failed save created.
    QVERIFY(!QFile::exists(fresh));
    QVERIFY(fx.doc()->GetPathName().isEmpty());
    QVERIFY(fx.doc()->IsModified());

    chooser.answer = before;
    QVERIFY(!fx.tmpl()->DoSave(QString()));
    // This file was there before the save, so the clean-up after a failure must leave it in place.
    QVERIFY(QFile::exists(before));
    QVERIFY(fx.app.RecentFiles().Entries().isEmpty());
}

QTEST_MAIN(tst_DocTemplate)
#include "tst_doctemplate.moc"
