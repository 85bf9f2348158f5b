// Saving when the machine really fails: a full file system, a read-only
// mount, /dev/full, a file size limit, a folder or an impossible name where
// the file should be, a file that changes while the dialog is open, and a
// save target failing at each step.
//
// In every failure the message is the one the user must see, the previous
// file is intact byte for byte, the modified flag is right and the document
// goes on working. Mounting needs root; those rows skip where it is refused.

#include "common/faults.h"

#include "common/tmpfs.h"
#include "document/inplacesink.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Limits the size of any file this process writes, for one scope. Writing
// past it fails with EFBIG (SIGXFSZ is ignored for the whole run).
class SizeLimit
{
public:
    explicit SizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

enum class SaveFault { FullDisk, ReadOnlyMount, DevFull, Directory, NameTooLong, FileSizeLimit };
// How the save goes about it: a temporary file renamed over the old one, or
// in place from a backup, for a file with a second hard link or in a folder
// with no room for another file.
enum class SaveWay { Replace, InPlaceLinked, InPlaceNoRoom };
enum class Underneath { Removed, ReplacedByFile, ReplacedByDirectory, ReplacedByFifo };

} // namespace

Q_DECLARE_METATYPE(SaveFault)
Q_DECLARE_METATYPE(SaveWay)
Q_DECLARE_METATYPE(Underneath)

class tst_SaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_cases.IsValid());
        std::signal(SIGXFSZ, SIG_IGN);
    }
    void init()
    {
        m_dir = m_cases.Next();
        QVERIFY(!m_dir.isEmpty());
        m_host = FakeHost();
    }

    void saveFails_data();
    void saveFails();
    void saveAfterDialog_data();
    void saveAfterDialog();
    void sinkFailures_data();
    void sinkFailures();

private:
    CaseFolders m_cases;
    QString m_dir;
    FakeHost m_host;
};

void tst_SaveFaults::saveFails_data()
{
    QTest::addColumn<SaveFault>("fault");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<SaveWay>("way");
    QTest::addColumn<QString>("message");

    const SaveWay replace = SaveWay::Replace;
    QTest::newRow("full file system") << SaveFault::FullDisk << qint64(0) << replace << "Write error";
    QTest::newRow("read-only mount") << SaveFault::ReadOnlyMount << qint64(0) << replace << "File error";
    QTest::newRow("/dev/full") << SaveFault::DevFull << qint64(0) << replace << "File error";
    QTest::newRow("a folder") << SaveFault::Directory << qint64(0) << replace << "File error";
    QTest::newRow("a name too long") << SaveFault::NameTooLong << qint64(0) << replace << "File error";
    // The whole file is 256 x 258 = 66048 bytes.
    for (qint64 limit : {0, 1, 4096, 66047})
        QTest::addRow("size limit %lld", limit) << SaveFault::FileSizeLimit << limit << replace << "Write error";

    // In place: the write fails half way and the old bytes come back from
    // the backup, or the backup itself cannot be written (the old file is
    // 720 bytes) and nothing is touched.
    const SaveWay linked = SaveWay::InPlaceLinked;
    QTest::newRow("hard link, full file system") << SaveFault::FullDisk << qint64(0) << linked << "Write error";
    QTest::newRow("hard link, read-only mount") << SaveFault::ReadOnlyMount << qint64(0) << linked << "File error";
    for (qint64 limit : {0, 1})
        QTest::addRow("hard link, size limit %lld", limit)
            << SaveFault::FileSizeLimit << limit << linked << "File error";
    for (qint64 limit : {4096, 66047})
        QTest::addRow("hard link, size limit %lld", limit)
            << SaveFault::FileSizeLimit << limit << linked << "Write error";
    QTest::newRow("no room for a temporary file, full file system")
        << SaveFault::FullDisk << qint64(0) << SaveWay::InPlaceNoRoom << "Write error";
}

void tst_SaveFaults::saveFails()
{
    QFETCH(SaveFault, fault);
    QFETCH(qint64, limit);
    QFETCH(SaveWay, way);
    QFETCH(QString, message);

    const QByteArray previous = QByteArray("previous drawing\r\n").repeated(40);
    QString folder = m_dir;
    QString path = m_dir + QStringLiteral("/drawing.txt");
    QString link;
    const auto linkIfAsked = [&] {
        if (way != SaveWay::InPlaceLinked)
            return true;
        link = path + QStringLiteral(".link");
        return ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0;
    };
    TmpfsMount mount;
    switch (fault) {
    case SaveFault::FullDisk:
    case SaveFault::ReadOnlyMount:
        folder = m_dir + QStringLiteral("/mnt");
        path = folder + QStringLiteral("/drawing.txt");
        QVERIFY(QDir().mkpath(folder));
        // Three inodes: the folder, the drawing and the filler.
        if (!mount.Mount(folder, way == SaveWay::InPlaceNoRoom ? "size=128k,nr_inodes=3,mode=0755" : "size=128k,mode=0755"))
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno))));
        QVERIFY(WriteBytes(path, previous));
        QVERIFY(linkIfAsked());
        if (fault == SaveFault::FullDisk)
            FillUp(folder + QStringLiteral("/filler"));
        else
            QVERIFY(mount.MakeReadOnly());
        break;
    case SaveFault::DevFull:
        path = QStringLiteral("/dev/full");
        break;
    case SaveFault::Directory:
        QVERIFY(QDir().mkpath(path));
        QVERIFY(WriteBytes(path + QStringLiteral("/inside.txt"), previous));
        break;
    case SaveFault::NameTooLong:
        path = m_dir + QLatin1Char('/') + QString(300, QLatin1Char('n'));
        break;
    case SaveFault::FileSizeLimit:
        QVERIFY(WriteBytes(path, previous));
        QVERIFY(linkIfAsked());
        break;
    }
    const QStringList before = Entries(folder);

    auto doc = MakeDoc(m_host, 256, 256);
    FillPattern(*doc);
    doc->PushUndo();
    doc->SetModifiedFlag(true);
    const QByteArray cells = Cells(*doc);

    MessageLog log;
    bool saved = true;
    if (fault == SaveFault::FileSizeLimit) {
        SizeLimit sizeLimit(static_cast<rlim_t>(limit));
        saved = doc->RunSaveHook(path);
    } else {
        saved = doc->RunSaveHook(path);
    }
    QVERIFY(!saved);
    QCOMPARE(log.texts, QStringList{message});
    QVERIFY(doc->IsModified());
    QCOMPARE(Cells(*doc), cells);
    QVERIFY(doc->CanUndo());
    // Nothing left behind, nothing replaced.
    QCOMPARE(Entries(folder), before);
    switch (fault) {
    case SaveFault::DevFull:
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
        break;
    case SaveFault::Directory:
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(ReadAll(path + QStringLiteral("/inside.txt")), previous);
        break;
    case SaveFault::NameTooLong:
        break;
    default:
        QCOMPARE(ReadAll(path), previous);
    }
    if (way == SaveWay::InPlaceLinked)
        QCOMPARE(ReadAll(link), previous);
    QCOMPARE(Entries(textfile::CInPlaceSink::BackupFolder()), QStringList());

    // Once the fault is gone the same document saves: to the same file where
    // that can work again, elsewhere otherwise.
    if (fault == SaveFault::FullDisk)
        QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    if (fault != SaveFault::FullDisk && fault != SaveFault::FileSizeLimit)
        path = m_dir + QStringLiteral("/elsewhere.txt");
    log.texts.clear();
    QVERIFY(doc->RunSaveHook(path));
    QVERIFY(log.texts.isEmpty());
    QVERIFY(!doc->IsModified());
    QCOMPARE(ReadAll(path), Saved(*doc));
    if (way == SaveWay::InPlaceLinked && link == path + QStringLiteral(".link"))
        QCOMPARE(ReadAll(link), Saved(*doc));
    QCOMPARE(Entries(textfile::CInPlaceSink::BackupFolder()), QStringList());
    doc->OnEditUndo();
    QVERIFY(!doc->CanUndo());
}

void tst_SaveFaults::saveAfterDialog_data()
{
    QTest::addColumn<Underneath>("change");
    QTest::addColumn<bool>("saves");

    QTest::newRow("file removed") << Underneath::Removed << true;
    QTest::newRow("file replaced by another") << Underneath::ReplacedByFile << true;
    QTest::newRow("file replaced by a folder") << Underneath::ReplacedByDirectory << false;
    QTest::newRow("file replaced by a FIFO") << Underneath::ReplacedByFifo << false;
}

// The name was chosen in the dialog while the file was a drawing; by the time
// the save runs something else is there.
void tst_SaveFaults::saveAfterDialog()
{
    QFETCH(Underneath, change);
    QFETCH(bool, saves);

    const QString path = m_dir + QStringLiteral("/chosen.txt");
    QVERIFY(WriteBytes(path, "chosen\r\n"));
    auto doc = MakeDoc(m_host, 20, 4);
    FillPattern(*doc);
    doc->SetModifiedFlag(true);

    QVERIFY(QFile::remove(path));
    switch (change) {
    case Underneath::Removed:
        break;
    case Underneath::ReplacedByFile:
        QVERIFY(WriteBytes(path, "another program's file\n"));
        break;
    case Underneath::ReplacedByDirectory:
        QVERIFY(QDir().mkpath(path));
        break;
    case Underneath::ReplacedByFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    }

    MessageLog log;
    QCOMPARE(doc->RunSaveHook(path), saves);
    QCOMPARE(doc->IsModified(), !saves);
    if (saves) {
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(ReadAll(path), Saved(*doc));
    } else {
        QCOMPARE(log.texts, QStringList{QStringLiteral("File error")});
        QFileInfo info(path);
        QVERIFY(info.exists() && !info.isFile());
    }
    QCOMPARE(Entries(m_dir), QStringList{QStringLiteral("chosen.txt")});
}

// The save's steps through a sink that fails on cue: a failed write is never
// committed, so the old file cannot be replaced by a short one.
namespace {
class FailingSink : public textfile::CFileSink
{
public:
    enum Fail { None, AtOpen, AtWrite, AtCommit };
    FailingSink(Fail fail, qsizetype after) : m_fail(fail), m_after(after) {}

    bool Open() override
    {
        calls << QStringLiteral("open");
        return m_fail != AtOpen;
    }
    bool WriteAll(const QByteArray &bytes) override
    {
        calls << QStringLiteral("write");
        if (m_fail != AtWrite) {
            written += bytes;
            return true;
        }
        written += bytes.left(m_after);
        return false;
    }
    bool Commit() override
    {
        calls << QStringLiteral("commit");
        return m_fail != AtCommit;
    }
    void Cancel() override { calls << QStringLiteral("cancel"); }

    QStringList calls;
    QByteArray written;

private:
    Fail m_fail;
    qsizetype m_after;
};
} // namespace

void tst_SaveFaults::sinkFailures_data()
{
    QTest::addColumn<int>("fail");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("calls");

    using R = textfile::SaveResult;
    QTest::newRow("opening fails") << int(FailingSink::AtOpen) << 0 << int(R::OpenFailed) << "open";
    for (int after : {0, 1, 48})
        QTest::addRow("write fails after %d bytes", after)
            << int(FailingSink::AtWrite) << after << int(R::WriteFailed) << "open write cancel";
    QTest::newRow("commit fails") << int(FailingSink::AtCommit) << 0 << int(R::CommitFailed)
                                  << "open write commit";
    QTest::newRow("nothing fails") << int(FailingSink::None) << 0 << int(R::Ok) << "open write commit";
}

void tst_SaveFaults::sinkFailures()
{
    QFETCH(int, fail);
    QFETCH(int, after);
    QFETCH(int, result);
    QFETCH(QString, calls);

    const QByteArray bytes = QByteArray("+--+\r\n").repeated(10);
    FailingSink sink(static_cast<FailingSink::Fail>(fail), after);
    QCOMPARE(int(textfile::SaveThrough(sink, bytes)), result);
    QCOMPARE(sink.calls.join(QLatin1Char(' ')), calls);
}

QTEST_GUILESS_MAIN(tst_SaveFaults)
#include "tst_savefaults.moc"
