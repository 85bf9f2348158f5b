// The built program given hostile names on its command line and hostile
// settings files: it refuses or opens them within its limits, never hangs
// and never crashes.

#include "common/faults.h"

#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

class tst_CommandLineLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_cases.IsValid()); }
    void init()
    {
        m_dir = m_cases.Next();
        QVERIFY(!m_dir.isEmpty());
        m_host = FakeHost();
    }

    void commandLineRefused_data();
    void commandLineRefused();
    void commandLineHostile_data();
    void commandLineHostile();
    void hostileSettingsFile();

private:
    QString Run(const QStringList &args, int *exitCode, bool *finished);
    qint64 OpenPeakKiB(const QString &path, QString *error, qint64 addressSpace = 0);

    CaseFolders m_cases;
    QString m_dir;
    FakeHost m_host;
    qint64 m_baselineKiB = -1;
};

// Runs the program with its messages on standard error and its own settings
// folder; waits at most 30 s. Returns what it wrote on standard error.
QString tst_CommandLineLimits::Run(const QStringList &args, int *exitCode, bool *finished)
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

void tst_CommandLineLimits::commandLineRefused_data()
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
void tst_CommandLineLimits::commandLineRefused()
{
    QFETCH(QString, what);

    const QString path = UnreadablePath(m_dir, what);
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
qint64 tst_CommandLineLimits::OpenPeakKiB(const QString &path, QString *error, qint64 addressSpace)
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

void tst_CommandLineLimits::commandLineHostile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("1 GiB sparse") << "sparse";
    QTest::newRow("10 MB in one line, no line end") << "long-line";
    QTest::newRow("NUL bytes only") << "nul";
    QTest::newRow("binary") << "binary";
}

// The program opens any regular file at start-up and comes to rest with it
// open, using no more memory than with a small drawing.
void tst_CommandLineLimits::commandLineHostile()
{
    QFETCH(QString, kind);

    QString error;
    if (m_baselineKiB < 0) {
        const QString small = m_dir + QStringLiteral("/small.txt");
        QVERIFY(WriteBytes(small, "+--+\r\n|  |\r\n+--+\r\n"));
        m_baselineKiB = OpenPeakKiB(small, &error);
        QVERIFY2(m_baselineKiB > 0, qPrintable(error));
    }

    const QString path = m_dir + QStringLiteral("/hostile");
    if (kind == QLatin1String("sparse"))
        QVERIFY(MakeSparse(path, QByteArray(), qint64(1) << 30));
    else if (kind == QLatin1String("long-line"))
        QVERIFY(WriteBytes(path, QByteArray(10 << 20, 'x')));
    else if (kind == QLatin1String("nul"))
        QVERIFY(WriteBytes(path, QByteArray(1 << 20, '\0')));
    else
        QVERIFY(WriteBytes(path, Binary(1 << 20)));

    const qint64 peak = OpenPeakKiB(path, &error);
    QVERIFY2(peak > 0, qPrintable(error));
    QVERIFY2(peak - m_baselineKiB < 8 * 1024,
             qPrintable(QStringLiteral("peak %1 KiB against %2 KiB with a small drawing").arg(peak).arg(m_baselineKiB)));
}

// A settings value written as a serialized Qt type, whose list length asks
// for about 4 GiB: the store keeps it as the text it is, so nothing is
// allocated for it. The program starts with its defaults for the value and
// comes to rest, even under an address-space limit.
void tst_CommandLineLimits::hostileSettingsFile()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address-space limit leaves AddressSanitizer no room for its shadow memory");
#else
    const QString folder = m_dir + QStringLiteral("/config/Korvane");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteBytes(folder + QStringLiteral("/orvendal.ini"),
                      "[default]\r\nx=40\r\nprot=@Variant(\\0\\0\\0\x0b\x0b\x0b\x0b\x0b\\x)f\\0\\0\\0\\x6)\r\n"));
    QString error;
    const qint64 peak = OpenPeakKiB(QString(), &error, qint64(2) << 30);
    QVERIFY2(peak > 0, qPrintable(error));
#endif
}

QTEST_GUILESS_MAIN(tst_CommandLineLimits)
#include "tst_commandlinelimits.moc"
