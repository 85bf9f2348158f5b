// The built program ended from outside and started on a hostile settings
// file: real signals at a real process, FIFOs, symlinks and devices where the
// settings file should be, and the recovery question at start-up, which only
// a run with a window asks.

#include "document/orvendaldoc.h"
#include "document/recoveryfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t TypeOf(const QString &path, bool follow)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

// A settings value 25,000 levels deep, as Qt's own INI reader would decode it
// (a list holding a list holding ...), one recursion a level.
QByteArray NestedValueFile()
{
    QByteArray value = "@Variant(";
    for (int i = 0; i < 25000; ++i)
        value += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    value += "\\0\\0\\0\\x2\\0\\0\\0\\0)";
    return "[default]\nx=40\ntool=" + value + "\n";
}

} // namespace

class tst_SessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void signalEndsProgram_data();
    void signalEndsProgram();
    void hostileSettingsStart_data();
    void hostileSettingsStart();
    void unregisterRemovesWithoutOpening_data();
    void unregisterRemovesWithoutOpening();
    void recoveryAskedOnlyWithWindow_data();
    void recoveryAskedOnlyWithWindow();
    void killedRunLeavesNoClutter();

private:
    QProcessEnvironment Env() const;
    QString Settings() const { return m_dir + "/config/Korvane/orvendal.ini"; }
    QString State() const { return m_dir + "/state/orvendal"; }
    // Starts the program, waits until it has claimed its place in the state
    // folder (its signal handling is in place by then), sends the signal and
    // waits for the end. Returns the exit status, -1 for a crash or a hang.
    int RunAndSignal(const QStringList &args, int signalNumber, QString *err);
    int RunToEnd(const QStringList &args, QString *err);

    QTemporaryDir m_tmp;
    QString m_dir;
};

void tst_SessionEnd::init()
{
    static int n = 0;
    m_dir = m_tmp.filePath(QStringLiteral("case%1").arg(++n));
    QVERIFY(QDir().mkpath(m_dir + "/config/Korvane"));
    QVERIFY(QDir().mkpath(m_dir + "/home"));
    QVERIFY(QDir().mkpath(m_dir + "/runtime"));
    QVERIFY(QFile::setPermissions(m_dir + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir().mkpath(m_dir + "/tmp"));
}

QProcessEnvironment tst_SessionEnd::Env() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ORVENDAL_MESSAGES_TO_STDERR", "1");
    env.insert("XDG_CONFIG_HOME", m_dir + "/config");
    env.insert("XDG_STATE_HOME", m_dir + "/state");
    env.insert("XDG_RUNTIME_DIR", m_dir + "/runtime");
    env.insert("TMPDIR", m_dir + "/tmp");
    env.insert("HOME", m_dir + "/home");
    return env;
}

int tst_SessionEnd::RunAndSignal(const QStringList &args, int signalNumber, QString *err)
{
    const auto locks = [this] { return QDir(State()).entryList({"*.lock"}, QDir::Files); };
    const QStringList before = locks();
    const auto claimed = [&] {
        const QStringList now = locks();
        return std::any_of(now.cbegin(), now.cend(), [&](const QString &l) { return !before.contains(l); });
    };
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    if (!p.waitForStarted(10000))
        return -1;
    QElapsedTimer clock;
    clock.start();
    while (!claimed() && clock.elapsed() < 20000)
        if (p.waitForFinished(50))
            break;
    if (p.state() == QProcess::Running)
        ::kill(pid_t(p.processId()), signalNumber);
    const bool ended = p.waitForFinished(20000);
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int tst_SessionEnd::RunToEnd(const QStringList &args, QString *err)
{
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(QStringLiteral(ORVENDAL_BINARY), args);
    const bool ended = p.waitForStarted(10000) && p.waitForFinished(20000);
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    *err = QString::fromLocal8Bit(p.readAllStandardError());
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void tst_SessionEnd::signalEndsProgram_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

// The program leaves its event loop with 128 + the signal's number instead of
// dying of it; an unmodified drawing leaves nothing in the state folder.
void tst_SessionEnd::signalEndsProgram()
{
    QFETCH(int, signalNumber);
    QString err;
    QCOMPARE(RunAndSignal({}, signalNumber, &err), 128 + signalNumber);
    QVERIFY2(!err.contains("orvendal:"), qPrintable(err));
    QCOMPARE(QDir(State()).entryList(QDir::Files), QStringList{});
    // Settings were read and written as usual.
    QVERIFY(ReadFile(Settings()).contains("x=80"));
}

void tst_SessionEnd::hostileSettingsStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a value nested 25,000 levels") << "nested" << false;
    QTest::newRow("a FIFO") << "fifo" << true;
    QTest::newRow("a symlink to a FIFO") << "link-fifo" << true;
    QTest::newRow("a symlink to a device") << "link-device" << true;
    QTest::newRow("a symlink to nothing") << "link-nothing" << true;
    QTest::newRow("a file where its folder should be") << "file-folder" << true;
}

// The program comes up on any settings file and ends normally; one that is
// not a regular file is never opened, and what stands there stays as it was.
void tst_SessionEnd::hostileSettingsStart()
{
    QFETCH(QString, kind);
    QFETCH(bool, refused);
    const QString target = m_dir + "/target";
    const QByteArray targetName = QFile::encodeName(target);
    if (kind == "nested") {
        QVERIFY(WriteFile(Settings(), NestedValueFile()));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(Settings()).constData(), 0600), 0);
    } else if (kind == "link-fifo") {
        QCOMPARE(::mkfifo(targetName.constData(), 0600), 0);
        QVERIFY(QFile::link(target, Settings()));
    } else if (kind == "link-device") {
        // A device of our own (the null device's numbers), so that nothing
        // of the system's is at stake.
        if (::mknod(targetName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("making a device needs root");
        QVERIFY(QFile::link(target, Settings()));
    } else if (kind == "link-nothing") {
        QVERIFY(QFile::link(target, Settings()));
    } else {
        QVERIFY(QDir(m_dir + "/config/Korvane").removeRecursively());
        QVERIFY(WriteFile(m_dir + "/config/Korvane", "not a folder"));
    }
    const mode_t before = TypeOf(target, false);

    QString err;
    QCOMPARE(RunAndSignal({}, SIGTERM, &err), 143);
    const QString message = QStringLiteral("orvendal: The settings file %1 cannot be used; settings will not be kept.\n")
                                .arg(Settings());
    QCOMPARE(err.count(message), refused ? 1 : 0);
    if (kind == "nested")
        QVERIFY(ReadFile(Settings()).contains("x=40"));
    else if (kind == "fifo")
        QCOMPARE(TypeOf(Settings(), false), mode_t(S_IFIFO));
    else if (kind.startsWith("link"))
        QCOMPARE(TypeOf(Settings(), false), mode_t(S_IFLNK));
    QCOMPARE(TypeOf(target, false), before);
}

void tst_SessionEnd::unregisterRemovesWithoutOpening_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a value nested 25,000 levels") << "nested";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a symlink to a FIFO") << "link-fifo";
    QTest::newRow("a symlink to a file of the user's") << "link-file";
}

// -Unregister removes what stands at the settings file's place, and never
// what a symlink leads to.
void tst_SessionEnd::unregisterRemovesWithoutOpening()
{
    QFETCH(QString, kind);
    const QString target = m_dir + "/target";
    if (kind == "nested") {
        QVERIFY(WriteFile(Settings(), NestedValueFile()));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(Settings()).constData(), 0600), 0);
    } else {
        if (kind == "link-fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(WriteFile(target, "[default]\nx=50\n"));
        QVERIFY(QFile::link(target, Settings()));
    }
    const mode_t before = TypeOf(target, false);

    QString err;
    QCOMPARE(RunToEnd({"-Unregister"}, &err), 0);
    QCOMPARE(err.count("orvendal: System registry entries have been removed and the INI file (if any) was deleted.\n"), 1);
    QCOMPARE(TypeOf(Settings(), false), mode_t(0));
    QVERIFY(!QFileInfo::exists(m_dir + "/config/Korvane"));
    QCOMPARE(TypeOf(target, false), before);
    if (kind == "link-file")
        QCOMPARE(ReadFile(target), QByteArray("[default]\nx=50\n"));
}

void tst_SessionEnd::recoveryAskedOnlyWithWindow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("asked");
    QTest::newRow("plain start") << QStringList{} << true;
    QTest::newRow("-Unregister") << QStringList{"-Unregister"} << false;
    QTest::newRow("--help") << QStringList{"--help"} << false;
    QTest::newRow("--version") << QStringList{"--version"} << false;
    QTest::newRow("-p") << QStringList{"-p", "missing.txt"} << false;
}

// Asked at an interactive start only; with no one to answer (the messages
// go to standard error) the answer is No, which deletes the file.
void tst_SessionEnd::recoveryAskedOnlyWithWindow()
{
    QFETCH(QStringList, args);
    QFETCH(bool, asked);
    QVERIFY(QDir().mkpath(State()));
    CGridRows grid;
    grid.bytes.reset(new char[6]{'a', 'b', '\0', 'c', 'd', '\0'});
    grid.rows = {grid.bytes.get(), grid.bytes.get() + 3};
    const QString planted = State() + "/99999-1-1.recovery";
    QVERIFY(WriteFile(planted, recoveryfile::Encode(grid, 2, 2, "Untitled", QString())));

    QString err;
    const int code = asked ? RunAndSignal(args, SIGTERM, &err) : RunToEnd(args, &err);
    QVERIFY2(code >= 0, qPrintable(err));
    QCOMPARE(err.contains("orvendal: A drawing that was not saved was recovered: Untitled, changed "), asked);
    QCOMPARE(QFile::exists(planted), !asked);
}

// A run killed outright leaves its lock behind; the next run clears it away
// once it sees that no drawing goes with it.
void tst_SessionEnd::killedRunLeavesNoClutter()
{
    QString err;
    QCOMPARE(RunAndSignal({}, SIGKILL, &err), -1);
    QCOMPARE(QDir(State()).entryList({"*.lock"}, QDir::Files).size(), 1);
    QCOMPARE(RunAndSignal({}, SIGTERM, &err), 143);
    QCOMPARE(QDir(State()).entryList(QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(tst_SessionEnd)
#include "tst_sessionend.moc"
