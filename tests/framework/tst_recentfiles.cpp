// The recent-file list: its order, its store, the menu entries, when an
// entry is dropped, and settings written the moment they change.

#include "common/framefixture.h"

#include <QtTest>

using namespace ids;

// Drives the recent-file list at three levels: the bare list object, the list held by an
// application with its menu entries, and a full frame that opens entries through commands. Each
// level rests on the newest entry being at index 0, which is also File1 in the store and the first
// menu command. The settings store is shared by all the tests, so it is emptied before each one.
class tst_RecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void recentListOrder();
    void recentListStore();
    void recentMenuEntries();
    void recentEntryDroppedOnlyWhenUnreadable();
    void settingsWrittenWhenTheyChange();
};

void tst_RecentFiles::init()
{
    // Qt Test runs this before each test function; without it, entries stored by one test would be
    // read by the next.
    CSettingsStore::RemoveAll();
}

void tst_RecentFiles::recentListOrder()
{
    // Room for four: the fifth Add pushes out "/a", the oldest.
    CRecentFileList list(4);
    for (const char *p : {"/a", "/b", "/c", "/d", "/e"})
        list.Add(QString::fromLatin1(p));
    QCOMPARE(list.Entries(), (QStringList{"/e", "/d", "/c", "/b"}));
    // Adding a path already listed moves it to the front rather than listing it twice.
    list.Add(QStringLiteral("/c"));
    QCOMPARE(list.Entries(), (QStringList{"/c", "/e", "/d", "/b"}));
    // Paths compare case-sensitively, so this is a fifth path and "/b" falls off the end.
    list.Add(QStringLiteral("/C")); // another file here
    QCOMPARE(list.Entries(), (QStringList{"/C", "/c", "/e", "/d"}));
    // The index counts from zero: 1 is "/c".
    list.Remove(1);
    QCOMPARE(list.Entries(), (QStringList{"/C", "/e", "/d"}));
}

void tst_RecentFiles::recentListStore()
{
    const QString section = QStringLiteral("Recent File List");
    // A stale fourth entry and a gap: the gap is skipped on reading, the
    // stale entry gone after writing.
    CSettingsStore::WriteProfileString(section, QStringLiteral("File2"), QStringLiteral("/x"));
    CSettingsStore::WriteProfileString(section, QStringLiteral("File4"), QStringLiteral("/y"));
    CRecentFileList list(4);
    list.ReadList();
    QCOMPARE(list.Entries(), (QStringList{"/x", "/y"}));
    // Drops "/y", so "/z" and "/x" are written as File1 and File2, and File4 must not survive.
    list.Remove(1);
    list.Add(QStringLiteral("/z"));
    list.WriteList();

    // Read through Qt's own INI reader, which can list the keys and so shows leftovers.
    QSettings ini(CSettingsStore::FilePath(), QSettings::IniFormat);
    ini.beginGroup(section);
    QCOMPARE(ini.childKeys(), (QStringList{"File1", "File2"}));
    QCOMPARE(ini.value("File1").toString(), QStringLiteral("/z"));
    QCOMPARE(ini.value("File2").toString(), QStringLiteral("/x"));
}

void tst_RecentFiles::recentMenuEntries()
{
    TestApp app;
    auto state = [&app](int id) {
        CCmdUIState ui(id);
        ui.enabled = true;
        // Records SetVisible, so that a hidden entry can be told from a disabled one.
        struct Probe : CCmdUIState
        {
            using CCmdUIState::CCmdUIState;
            void SetVisible(bool on) override { visible = on; }
            bool visible = true;
        } probe(id);
        app.RunUpdate(probe);
        return std::tuple{probe.text, probe.enabled, probe.visible};
    };
    // With an empty list the first entry stays as a disabled placeholder and the second is hidden.
    QCOMPARE(state(ID_FILE_MRU_FILE1), std::tuple(QStringLiteral("Recent File"), false, true));
    QCOMPARE(std::get<2>(state(ID_FILE_MRU_FILE2)), false);

    app.RecentFiles().Add(QStringLiteral("/home/me/b&w.txt"));
    app.RecentFiles().Add(QStringLiteral("/home/me/box.txt"));
    QCOMPARE(state(ID_FILE_MRU_FILE1), std::tuple(QStringLiteral("&1 /home/me/box.txt"), true, true));
    // The ampersand in the file name is doubled, or the menu would take it as a mnemonic marker;
    // the single one before the number is meant as one.
    QCOMPARE(state(ID_FILE_MRU_FILE2), std::tuple(QStringLiteral("&2 /home/me/b&&w.txt"), true, true));
    QCOMPARE(std::get<2>(state(ID_FILE_MRU_FILE3)), false);
}

void tst_RecentFiles::recentEntryDroppedOnlyWhenUnreadable()
{
    QTemporaryDir dir;
    const QString good = writeFile(dir.filePath(QStringLiteral("good.txt")));
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    Fixture fx;
    fx.app.RecentFiles().Add(good);
    fx.app.RecentFiles().Add(bad);
    // A modified document makes opening another file ask about saving first.
    fx.doc()->SetModifiedFlag(true);
    MessageRecorder messages;

    // Cancel at the save question: the entry stays.
    messages.answers = {MsgAnswer::Cancel};
    // The command counts as handled even though the user cancelled.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(fx.app.RecentFiles().Entries(), (QStringList{bad, good}));

    // The file cannot be read: the entry goes.
    fx.doc()->openResult = false;
    // No discards the changes, so this time the open is really tried and fails.
    messages.answers = {MsgAnswer::No};
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(fx.app.RecentFiles().Entries(), QStringList{good});

    fx.doc()->openResult = true;
    messages.answers = {MsgAnswer::No};
    // With the bad entry gone, the same command now opens the good file.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(fx.doc()->GetPathName(), good);
}

// The recent-file list and the preview's page count are in the store the
// moment they change, so a run that ends without ExitInstance keeps them.
void tst_RecentFiles::settingsWrittenWhenTheyChange()
{
    const auto recent = [](int n) {
        return CSettingsStore::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(n));
    };
    const auto pages = [] {
        // The default of -1 tells a count never written from a stored 0.
        return CSettingsStore::GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), -1);
    };
    {
        TestApp app;
        app.LoadStdProfileSettings(4);
        QCOMPARE(app.PreviewPages(), 0);
        app.RecentFiles().Add(QStringLiteral("/a"));
        QCOMPARE(recent(1), QStringLiteral("/a"));
        // Adding a file writes the list only, not the page count.
        QCOMPARE(pages(), -1);
        app.SetPreviewPages(2);
        QCOMPARE(pages(), 2);
        app.RecentFiles().Add(QStringLiteral("/b"));
        QCOMPARE(recent(1), QStringLiteral("/b"));
        app.RecentFiles().Remove(0);
        QCOMPARE(recent(1), QStringLiteral("/a"));
        QCOMPARE(recent(2), QString());
        // Puts "/b" back, so the next application has two entries whose order can be checked.
        app.RecentFiles().Add(QStringLiteral("/b"));
    }
    {
        TestApp app;
        app.LoadStdProfileSettings(4);
        QCOMPARE(app.RecentFiles().Entries(), (QStringList{"/b", "/a"}));
        QCOMPARE(app.PreviewPages(), 2);
        // From here changes stay in memory; the store is checked after the application is
        // destroyed, so a late write would show too.
        app.SkipSaveSettings();
        app.RecentFiles().Add(QStringLiteral("/c"));
        app.SetPreviewPages(1);
    }
    QCOMPARE(recent(1), QStringLiteral("/b"));
    QCOMPARE(pages(), 2);
}

QTEST_MAIN(tst_RecentFiles)
#include "tst_recentfiles.moc"
