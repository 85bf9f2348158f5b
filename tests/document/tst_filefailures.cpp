// Opening what cannot be read, saving where it cannot be written, and the
// save's steps when one of them fails.

#include "common/docchecks.h"

#include "common/tmpfs.h"
#include "document/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A save target that fails at the step it is told to.
struct FailingSink : textfile::CFileSink
{
    int failAt = 0; // 0 none, 1 open, 2 write, 3 commit
    QStringList calls;
    bool Open() override { calls << "open"; return failAt != 1; }
    bool WriteAll(const QByteArray &) override { calls << "write"; return failAt != 2; }
    bool Commit() override { calls << "commit"; return failAt != 3; }
    void Cancel() override { calls << "cancel"; }
};

} // namespace

class tst_FileFailures : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void openFailures_data();
    void openFailures();
    void saveFailures_data();
    void saveFailures();
    void saveSteps_data();
    void saveSteps();
};

void tst_FileFailures::openFailures_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("missing file") << "missing";
    QTest::newRow("directory") << "directory";
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("read fails after opening") << "proc";
}

void tst_FileFailures::openFailures()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QString path = dir.filePath("nothing.txt");
    if (what == "directory")
        path = dir.path();
    if (what == "fifo") {
        path = dir.filePath("fifo");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    if (what == "device")
        path = "/dev/zero";
    if (what == "proc") {
        // A regular file whose first read fails (address 0 is never mapped).
        path = "/proc/self/mem";
        if (!QFileInfo(path).isFile())
            QSKIP("no /proc/self/mem here");
    }

    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Draw(*doc, "ab\ncd");
    doc->PushUndo();
    MessageLog log;
    QVERIFY(!doc->RunOpenHook(path));
    QCOMPARE(log.texts, (QStringList{"Read error", path}));
    QCOMPARE(Picture(*doc), QString("ab..\ncd.."));
    QVERIFY(!doc->CanUndo());

    // A read that fails part way leaves the scratch grid unused.
    PatternDevice device("line\n", 7);
    CGridRows rows;
    QVERIFY(doc->AllocRows(rows));
    QCOMPARE(textfile::ReadGridFrom(device, rows, 4, 2), textfile::ReadResult::ReadFailed);
}

void tst_FileFailures::saveFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");

    // A folder, /dev/full and a read-only mount are among the reliability
    // tests' save faults, with a drawing as large as a file gets.
    QTest::newRow("missing folder") << "missing" << "File error";
    QTest::newRow("full disk") << "full" << "Write error";
}

// Every failed save keeps the previous file byte for byte and the modified
// flag set.
void tst_FileFailures::saveFailures()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    const QByteArray old("old drawing\r\n");

    QTemporaryDir dir;
    TmpfsMount mount;
    QString path = dir.filePath("no/such/drawing.txt");
    if (what == "full") {
        if (!mount.Mount("size=64k"))
            QSKIP("mounting a tmpfs is not permitted here");
        path = mount.FilePath("drawing.txt");
        QVERIFY(WriteBytes(path, old));
        // Fill the rest of the disk.
        QFile filler(mount.FilePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {}
    }

    // A small drawing: on a full disk its few bytes must still be refused,
    // not held in a buffer and lost at commit.
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Draw(*doc, "new");
    doc->SetModifiedFlag(true);
    MessageLog log;
    QVERIFY(!doc->RunSaveHook(path));
    QCOMPARE(log.texts, QStringList{message});
    QVERIFY(doc->IsModified());
    if (what == "missing") {
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(),
                 2); // no temporary file left behind
    }
}

void tst_FileFailures::saveSteps_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<textfile::SaveResult>("result");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("all well") << 0 << textfile::SaveResult::Ok << QStringList{"open", "write", "commit"};
    QTest::newRow("open fails") << 1 << textfile::SaveResult::OpenFailed << QStringList{"open"};
    QTest::newRow("write fails") << 2 << textfile::SaveResult::WriteFailed << QStringList{"open", "write", "cancel"};
    QTest::newRow("commit fails") << 3 << textfile::SaveResult::CommitFailed << QStringList{"open", "write", "commit"};
}

void tst_FileFailures::saveSteps()
{
    QFETCH(int, failAt);
    QFETCH(textfile::SaveResult, result);
    QFETCH(QStringList, calls);
    FailingSink sink;
    sink.failAt = failAt;
    QCOMPARE(textfile::SaveThrough(sink, "x\r\n"), result);
    QCOMPARE(sink.calls, calls);
}

QTEST_APPLESS_MAIN(tst_FileFailures)
#include "tst_filefailures.moc"
