// Saving and opening when the machine really fails: a full file system, a
// read-only mount, /dev/full, a file size limit, a folder or an impossible
// name where the file should be, a file that changes while the dialog is
// open. Then hostile files (huge, binary, endless, FIFOs and devices), in the
// document and given to the built program on its command line.
//
// In every failure the message is the one the user must see, the previous
// file is intact byte for byte, the modified flag is right and the document
// goes on working. Mounting needs root; those rows skip where it is refused.

#include "document/dochost.h"
#include "document/inplacesink.h"
#include "document/orvendaldoc.h"
#include "document/textfile.h"
#include "shell/commands/commandids.h"
#include "shell/framework/message.h"
#include "shell/framework/settingsstore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ids;

namespace {

struct Host : CDocHost
{
    std::optional<QString> library;
    bool AskDocSize(int &, int &) override { return false; }
    bool AskText(QByteArray &) override { return false; }
    bool AskLibraryFile(QString &path) override
    {
        if (library)
            path = *library;
        return library.has_value();
    }
    bool ClipboardHasText() const override { return false; }
    std::optional<QByteArray> ClipboardText() const override { return std::nullopt; }
    void SetClipboardText(const QByteArray &) override {}
};

struct Messages
{
    QStringList texts;
    MsgPresenter previous;
    Messages()
    {
        previous = SetMessagePresenter([this](const MsgRequest &r) {
            texts << r.text;
            return MsgAnswer::Ok;
        });
    }
    ~Messages() { SetMessagePresenter(std::move(previous)); }
};

std::unique_ptr<COrvendalDoc> MakeDoc(Host &host, int width, int height)
{
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("x"), width);
    CSettingsStore::WriteProfileInt(QStringLiteral("default"), QStringLiteral("y"), height);
    auto doc = std::make_unique<COrvendalDoc>(&host);
    doc->OnNewDocument();
    return doc;
}

// Every cell a printable character, none blank, so the file is as long as it
// can be: 256 x 258 bytes for the largest grid.
void FillPattern(COrvendalDoc &doc)
{
    for (int r = 0; r < doc.m_height; ++r)
        for (int c = 0; c < doc.m_width; ++c)
            doc.m_rows[r][c] = static_cast<char>('!' + (r * 7 + c) % 90);
}

QByteArray Cells(const COrvendalDoc &doc)
{
    QByteArray cells;
    for (int r = 0; r < doc.m_height; ++r)
        cells.append(doc.m_rows[r], doc.m_width + 1);
    return cells;
}

QByteArray Saved(const COrvendalDoc &doc)
{
    return textfile::GridFileText(doc.m_rows, doc.m_width, doc.m_height);
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Sparse: takes no room on the disk.
bool MakeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() && f.resize(size);
}

QByteArray Binary(qsizetype size)
{
    std::minstd_rand random(20240607);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = static_cast<char>(random() >> 7);
    return bytes;
}

// A small tmpfs mounted over a folder for one test, unmounted when it goes.
class ScratchMount
{
public:
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
    }
    // False (with errno) when the machine does not let us mount.
    bool Mount(const QString &dir, const char *options)
    {
        m_dir = QFile::encodeName(dir);
        m_mounted = ::mount("tmpfs", m_dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
        return m_mounted;
    }
    bool MakeReadOnly()
    {
        return ::mount(nullptr, m_dir.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

private:
    QByteArray m_dir;
    bool m_mounted = false;
};

// Writes until the file system is full.
void FillUp(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size()) {
    }
    // The last pages may take smaller pieces.
    while (f.write("f", 1) == 1) {
    }
}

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

// A field of /proc/<pid>/status in KiB ("VmHWM", "VmRSS"), -1 when unreadable.
qint64 StatusKiB(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets this process's peak resident size back to what it holds now, so a
// later peak shows what one operation took.
bool ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// CPU ticks the process has used, -1 once it is gone.
qint64 CpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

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

class tst_Reliability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveFails_data();
    void saveFails();
    void saveAfterDialog_data();
    void saveAfterDialog();
    void openRefused_data();
    void openRefused();
    void sinkFailures_data();
    void sinkFailures();
    void readFailsMidway();

    void hostileFileOpens_data();
    void hostileFileOpens();
    void hostileLibrary_data();
    void hostileLibrary();

    void commandLineRefused_data();
    void commandLineRefused();
    void commandLineHostile_data();
    void commandLineHostile();
    void hostileSettingsFile();

private:
    QString Run(const QStringList &args, int *exitCode, bool *finished);
    qint64 OpenPeakKiB(const QString &path, QString *error, qint64 addressSpace = 0);
    QString UnreadablePath(const QString &what) const;

    QTemporaryDir m_tmp;
    QString m_dir;
    Host m_host;
    qint64 m_baselineKiB = -1;
};

void tst_Reliability::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    std::signal(SIGXFSZ, SIG_IGN);
}

void tst_Reliability::init()
{
    static int n = 0;
    m_dir = m_tmp.filePath(QStringLiteral("case%1").arg(++n));
    QVERIFY(QDir().mkpath(m_dir));
    m_host = Host();
}

// ---- Saving ------------------------------------------------------------------

void tst_Reliability::saveFails_data()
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

void tst_Reliability::saveFails()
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
    ScratchMount mount;
    switch (fault) {
    case SaveFault::FullDisk:
    case SaveFault::ReadOnlyMount:
        folder = m_dir + QStringLiteral("/mnt");
        path = folder + QStringLiteral("/drawing.txt");
        QVERIFY(QDir().mkpath(folder));
        // Three inodes: the folder, the drawing and the filler.
        if (!mount.Mount(folder, way == SaveWay::InPlaceNoRoom ? "size=128k,nr_inodes=3,mode=0755" : "size=128k,mode=0755"))
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno))));
        QVERIFY(WriteFile(path, previous));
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
        QVERIFY(WriteFile(path + QStringLiteral("/inside.txt"), previous));
        break;
    case SaveFault::NameTooLong:
        path = m_dir + QLatin1Char('/') + QString(300, QLatin1Char('n'));
        break;
    case SaveFault::FileSizeLimit:
        QVERIFY(WriteFile(path, previous));
        QVERIFY(linkIfAsked());
        break;
    }
    const QStringList before = Entries(folder);

    auto doc = MakeDoc(m_host, 256, 256);
    FillPattern(*doc);
    doc->PushUndo();
    doc->SetModifiedFlag(true);
    const QByteArray cells = Cells(*doc);

    Messages log;
    bool saved = true;
    if (fault == SaveFault::FileSizeLimit) {
        SizeLimit sizeLimit(static_cast<rlim_t>(limit));
        saved = doc->OnSaveDocument(path);
    } else {
        saved = doc->OnSaveDocument(path);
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
        QCOMPARE(ReadFile(path + QStringLiteral("/inside.txt")), previous);
        break;
    case SaveFault::NameTooLong:
        break;
    default:
        QCOMPARE(ReadFile(path), previous);
    }
    if (way == SaveWay::InPlaceLinked)
        QCOMPARE(ReadFile(link), previous);
    QCOMPARE(Entries(textfile::CInPlaceSink::BackupFolder()), QStringList());

    // Once the fault is gone the same document saves: to the same file where
    // that can work again, elsewhere otherwise.
    if (fault == SaveFault::FullDisk)
        QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
    if (fault != SaveFault::FullDisk && fault != SaveFault::FileSizeLimit)
        path = m_dir + QStringLiteral("/elsewhere.txt");
    log.texts.clear();
    QVERIFY(doc->OnSaveDocument(path));
    QVERIFY(log.texts.isEmpty());
    QVERIFY(!doc->IsModified());
    QCOMPARE(ReadFile(path), Saved(*doc));
    if (way == SaveWay::InPlaceLinked && link == path + QStringLiteral(".link"))
        QCOMPARE(ReadFile(link), Saved(*doc));
    QCOMPARE(Entries(textfile::CInPlaceSink::BackupFolder()), QStringList());
    doc->OnEditUndo();
    QVERIFY(!doc->CanUndo());
}

void tst_Reliability::saveAfterDialog_data()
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
void tst_Reliability::saveAfterDialog()
{
    QFETCH(Underneath, change);
    QFETCH(bool, saves);

    const QString path = m_dir + QStringLiteral("/chosen.txt");
    QVERIFY(WriteFile(path, "chosen\r\n"));
    auto doc = MakeDoc(m_host, 20, 4);
    FillPattern(*doc);
    doc->SetModifiedFlag(true);

    QVERIFY(QFile::remove(path));
    switch (change) {
    case Underneath::Removed:
        break;
    case Underneath::ReplacedByFile:
        QVERIFY(WriteFile(path, "another program's file\n"));
        break;
    case Underneath::ReplacedByDirectory:
        QVERIFY(QDir().mkpath(path));
        break;
    case Underneath::ReplacedByFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    }

    Messages log;
    QCOMPARE(doc->OnSaveDocument(path), saves);
    QCOMPARE(doc->IsModified(), !saves);
    if (saves) {
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(ReadFile(path), Saved(*doc));
    } else {
        QCOMPARE(log.texts, QStringList{QStringLiteral("File error")});
        QFileInfo info(path);
        QVERIFY(info.exists() && !info.isFile());
    }
    QCOMPARE(Entries(m_dir), QStringList{QStringLiteral("chosen.txt")});
}

// ---- Opening -------------------------------------------------------------------

// A path the document cannot read as a drawing: a device as named, or one
// made in the test folder ("missing", "folder", "long", "fifo"). Empty when
// the fixture could not be made.
QString tst_Reliability::UnreadablePath(const QString &what) const
{
    if (what == QLatin1String("missing"))
        return m_dir + QStringLiteral("/gone.txt");
    if (what == QLatin1String("long"))
        return m_dir + QLatin1Char('/') + QString(300, QLatin1Char('n'));
    if (what == QLatin1String("folder")) {
        const QString path = m_dir + QStringLiteral("/folder");
        return QDir().mkpath(path) ? path : QString();
    }
    if (what == QLatin1String("fifo")) {
        const QString path = m_dir + QStringLiteral("/fifo");
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }
    return what;
}

void tst_Reliability::openRefused_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("file removed after the dialog") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a name too long") << "long";
    QTest::newRow("a FIFO with no writer") << "fifo";
    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/dev/urandom") << "/dev/urandom";
    QTest::newRow("/dev/null") << "/dev/null";
}

// Not a drawing that can be read: "Read error" and the path, the grid as it
// was, the ring emptied all the same, and never a hang.
void tst_Reliability::openRefused()
{
    QFETCH(QString, what);

    const QString path = UnreadablePath(what);
    QVERIFY2(!path.isEmpty(), "could not make the fixture");

    auto doc = MakeDoc(m_host, 30, 5);
    FillPattern(*doc);
    doc->PushUndo();
    doc->SetModifiedFlag(true);
    const QByteArray cells = Cells(*doc);

    Messages log;
    QVERIFY(!doc->OnOpenDocument(path));
    QCOMPARE(log.texts, (QStringList{QStringLiteral("Read error"), path}));
    QCOMPARE(Cells(*doc), cells);
    QVERIFY(!doc->CanUndo());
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

void tst_Reliability::sinkFailures_data()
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

void tst_Reliability::sinkFailures()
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

// A device that gives `good` bytes of a drawing and then fails.
namespace {
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 good) : m_good(good) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (m_given >= m_good)
            return -1;
        const qint64 n = qMin(max, m_good - m_given);
        std::memset(data, 'x', static_cast<size_t>(n));
        m_given += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_good;
    qint64 m_given = 0;
};
} // namespace

void tst_Reliability::readFailsMidway()
{
    Host host;
    auto doc = MakeDoc(host, 8, 3);
    FailingDevice drawing(5);
    QCOMPARE(textfile::ReadGridFrom(drawing, doc->m_rows, doc->m_width, doc->m_height),
             textfile::ReadResult::ReadFailed);
    QByteArray text;
    FailingDevice library(5);
    QCOMPARE(textfile::ReadLibraryFrom(library, text), textfile::ReadResult::ReadFailed);
    QVERIFY(text.isEmpty());
}

// ---- Hostile files ---------------------------------------------------------------

void tst_Reliability::hostileFileOpens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("row0");
    QTest::addColumn<int>("width");

    QTest::newRow("1 GiB sparse") << "sparse" << "" << 40;
    QTest::newRow("a line, then 1 GiB sparse") << "sparse-after-line" << "top" << 40;
    QTest::newRow("10 MB in one line, no line end") << "long-line" << QString(256, QLatin1Char('x')) << 256;
    QTest::newRow("NUL bytes only") << "nul" << "" << 40;
    QTest::newRow("binary") << "binary" << QString() << 0;
}

// Any regular file opens: the grid grows no further than the largest one and
// holds no zero, anything cut is said, and memory does not grow with the file.
void tst_Reliability::hostileFileOpens()
{
    QFETCH(QString, kind);
    QFETCH(QString, row0);
    QFETCH(int, width);

    const QString path = m_dir + QStringLiteral("/hostile");
    QByteArray bytes;
    if (kind == QLatin1String("sparse"))
        QVERIFY(MakeSparse(path, QByteArray(), qint64(1) << 30));
    else if (kind == QLatin1String("sparse-after-line"))
        QVERIFY(MakeSparse(path, "top\n", qint64(1) << 30));
    else if (kind == QLatin1String("long-line"))
        QVERIFY(WriteFile(path, QByteArray(10 << 20, 'x')));
    else if (kind == QLatin1String("nul"))
        QVERIFY(WriteFile(path, QByteArray(1 << 20, '\0')));
    else
        QVERIFY(WriteFile(path, bytes = Binary(1 << 20)));

    auto doc = MakeDoc(m_host, 40, 6);
    FillPattern(*doc);
    Messages log;
    QVERIFY(ResetPeak());
    const qint64 before = StatusKiB(QCoreApplication::applicationPid(), "VmRSS");
    QVERIFY(doc->OnOpenDocument(path));
    const qint64 peak = StatusKiB(QCoreApplication::applicationPid(), "VmHWM");
    QVERIFY2(peak - before < 4 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(peak - before)));

    QVERIFY(doc->m_width <= 256 && doc->m_height <= 256);
    for (int r = 0; r < doc->m_height; ++r) {
        QVERIFY(std::memchr(doc->m_rows[r], 0, static_cast<size_t>(doc->m_width)) == nullptr);
        QCOMPARE(doc->m_rows[r][doc->m_width], '\0');
    }
    if (kind == QLatin1String("binary")) {
        // Read from the disk in pieces, it is what the same bytes give at once.
        CGridRows whole;
        QVERIFY(doc->AllocRows(whole));
        textfile::ReadGridText(bytes, whole, doc->m_width, doc->m_height);
        QByteArray wholeCells;
        for (int r = 0; r < doc->m_height; ++r)
            wholeCells.append(whole[r], doc->m_width + 1);
        QCOMPARE(Cells(*doc), wholeCells);
        return;
    }
    const QStringList cut{QStringLiteral("hostile is larger than the largest drawing (256 x 256 characters). The part "
                                         "beyond it is not shown, and saving would remove it.")};
    QCOMPARE(log.texts, width > 40 ? cut : QStringList());
    QCOMPARE(QSize(doc->m_width, doc->m_height), QSize(width, 6));
    QCOMPARE(QByteArray(doc->m_rows[0], width), row0.toLatin1().leftJustified(width, ' '));
    for (int r = 1; r < doc->m_height; ++r)
        QCOMPARE(QByteArray(doc->m_rows[r], width), QByteArray(width, ' '));
}

void tst_Reliability::hostileLibrary_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("/dev/zero") << "/dev/zero" << "Can't open file";
    QTest::newRow("/dev/urandom") << "/dev/urandom" << "Can't open file";
    QTest::newRow("a FIFO with no writer") << "fifo" << "Can't open file";
    QTest::newRow("a folder") << "folder" << "Can't open file";
    QTest::newRow("10 MB in one line") << "long-line" << "too large";
    QTest::newRow("1 GiB sparse") << "sparse" << "";
}

// Insert > Library given what is no library file: a message and nothing
// changed, or (a file that starts with a zero byte) an empty text placed.
void tst_Reliability::hostileLibrary()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QString path = kind;
    if (kind == QLatin1String("fifo")) {
        path = m_dir + QStringLiteral("/fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        path = m_dir;
    } else if (kind == QLatin1String("long-line")) {
        path = m_dir + QStringLiteral("/long");
        QVERIFY(WriteFile(path, QByteArray(10 << 20, 'x')));
    } else if (kind == QLatin1String("sparse")) {
        path = m_dir + QStringLiteral("/sparse");
        QVERIFY(MakeSparse(path, QByteArray(), qint64(1) << 30));
    }

    m_host.library = path;
    auto doc = MakeDoc(m_host, 20, 5);
    FillPattern(*doc);
    doc->m_selX1 = doc->m_selX2 = 3;
    doc->m_selY1 = doc->m_selY2 = 2;
    const QByteArray cells = Cells(*doc);

    Messages log;
    QVERIFY(ResetPeak());
    const qint64 before = StatusKiB(QCoreApplication::applicationPid(), "VmRSS");
    QVERIFY(doc->RunCommand(ids::ID_INSERT_LIBRARY));
    const qint64 peak = StatusKiB(QCoreApplication::applicationPid(), "VmHWM");
    QVERIFY2(peak - before < 4 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(peak - before)));
    QCOMPARE(Cells(*doc), cells);
    if (message.isEmpty()) {
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(doc->m_selX1, -1);
        QVERIFY(doc->CanUndo());
    } else {
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts.first().contains(message), qPrintable(log.texts.first()));
        QCOMPARE(doc->m_selX1, 3);
        QVERIFY(!doc->CanUndo());
    }
}

// ---- The built program -------------------------------------------------------------

// Runs the program with its messages on standard error and its own settings
// folder; waits at most 30 s. Returns what it wrote on standard error.
QString tst_Reliability::Run(const QStringList &args, int *exitCode, bool *finished)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVENDAL_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("HOME"), m_dir + QStringLiteral("/home"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    *finished = p.waitForStarted(10000) && p.waitForFinished(30000);
    if (!*finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardError());
}

void tst_Reliability::commandLineRefused_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("/dev/zero") << "/dev/zero";
    QTest::newRow("/dev/urandom") << "/dev/urandom";
    QTest::newRow("a FIFO with no writer") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a missing file") << "missing";
}

// The program named something it cannot read ends with its two messages,
// within the watchdog's time, without a crash.
void tst_Reliability::commandLineRefused()
{
    QFETCH(QString, what);

    const QString path = UnreadablePath(what);
    QVERIFY2(!path.isEmpty(), "could not make the fixture");

    int exitCode = 0;
    bool finished = false;
    const QString err = Run({path}, &exitCode, &finished);
    QVERIFY2(finished, "the program did not end");
    QVERIFY2(exitCode >= 0, qPrintable(QStringLiteral("the program crashed: ") + err));
    QVERIFY2(err.contains(QStringLiteral("orvendal: Read error\n")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("orvendal: ") + QFileInfo(path).absoluteFilePath() + QLatin1Char('\n')),
             qPrintable(err));
}

// Starts the program on the file and waits until it is idle with the file
// open (no CPU used for half a second), then reads its peak resident size
// and ends it. -1 with the reason when it never got there.
qint64 tst_Reliability::OpenPeakKiB(const QString &path, QString *error, qint64 addressSpace)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORVENDAL_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("HOME"), m_dir + QStringLiteral("/home"));
    p.setProcessEnvironment(env);
    if (addressSpace > 0) {
        p.setChildProcessModifier([addressSpace] {
            const rlimit limit{rlim_t(addressSpace), rlim_t(addressSpace)};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    p.start(QStringLiteral(ORVENDAL_BINARY), path.isEmpty() ? QStringList() : QStringList{path});
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("did not start");
        return -1;
    }
    const qint64 pid = p.processId();
    qint64 last = -2;
    int quiet = 0;
    QElapsedTimer watchdog;
    watchdog.start();
    while (quiet < 5 && watchdog.elapsed() < 30000) {
        if (p.waitForFinished(100)) {
            *error = QStringLiteral("ended: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return -1;
        }
        const qint64 ticks = CpuTicks(pid);
        quiet = ticks == last ? quiet + 1 : 0;
        last = ticks;
    }
    const qint64 peak = StatusKiB(pid, "VmHWM");
    p.kill();
    p.waitForFinished(5000);
    if (quiet < 5) {
        *error = QStringLiteral("still busy after 30 s");
        return -1;
    }
    return peak;
}

void tst_Reliability::commandLineHostile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("1 GiB sparse") << "sparse";
    QTest::newRow("10 MB in one line, no line end") << "long-line";
    QTest::newRow("NUL bytes only") << "nul";
    QTest::newRow("binary") << "binary";
}

// The program opens any regular file at start-up and comes to rest with it
// open, using no more memory than with a small drawing.
void tst_Reliability::commandLineHostile()
{
    QFETCH(QString, kind);

    QString error;
    if (m_baselineKiB < 0) {
        const QString small = m_dir + QStringLiteral("/small.txt");
        QVERIFY(WriteFile(small, "+--+\r\n|  |\r\n+--+\r\n"));
        m_baselineKiB = OpenPeakKiB(small, &error);
        QVERIFY2(m_baselineKiB > 0, qPrintable(error));
    }

    const QString path = m_dir + QStringLiteral("/hostile");
    if (kind == QLatin1String("sparse"))
        QVERIFY(MakeSparse(path, QByteArray(), qint64(1) << 30));
    else if (kind == QLatin1String("long-line"))
        QVERIFY(WriteFile(path, QByteArray(10 << 20, 'x')));
    else if (kind == QLatin1String("nul"))
        QVERIFY(WriteFile(path, QByteArray(1 << 20, '\0')));
    else
        QVERIFY(WriteFile(path, Binary(1 << 20)));

    const qint64 peak = OpenPeakKiB(path, &error);
    QVERIFY2(peak > 0, qPrintable(error));
    QVERIFY2(peak - m_baselineKiB < 8 * 1024,
             qPrintable(QStringLiteral("peak %1 KiB against %2 KiB with a small drawing").arg(peak).arg(m_baselineKiB)));
}

// A settings value written as a serialized Qt type, whose list length asks
// for about 4 GiB: the store keeps it as the text it is, so nothing is
// allocated for it. The program starts with its defaults for the value and
// comes to rest, even under an address-space limit.
void tst_Reliability::hostileSettingsFile()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address-space limit leaves AddressSanitizer no room for its shadow memory");
#else
    const QString folder = m_dir + QStringLiteral("/config/Korvane");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/orvendal.ini"),
                      "[default]\r\nx=40\r\nprot=@Variant(\\0\\0\\0\x0b\x0b\x0b\x0b\x0b\\x)f\\0\\0\\0\\x6)\r\n"));
    QString error;
    const qint64 peak = OpenPeakKiB(QString(), &error, qint64(2) << 30);
    QVERIFY2(peak > 0, qPrintable(error));
#endif
}

QTEST_GUILESS_MAIN(tst_Reliability)
#include "tst_reliability.moc"
