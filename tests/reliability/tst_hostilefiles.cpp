// Hostile files opened as drawings and inserted from the library: huge,
// sparse, binary, endless. Memory never grows with the file.

#include "common/faults.h"

#include "commands/commandids.h"

#include <QtTest>

#include <cstring>

namespace {

// How much the peak may grow while a hostile file is read: a few buffers,
// never the file. Under AddressSanitizer every block carries redzones and a
// freed block waits in quarantine before it is reused, so the same reads
// take more room there; the bound still stays far below the files' sizes.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kGrowthKiB = 8 * 1024;
#else
constexpr qint64 kGrowthKiB = 4 * 1024;
#endif

} // namespace

class tst_HostileFiles : public QObject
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

    void hostileFileOpens_data();
    void hostileFileOpens();
    void hostileLibrary_data();
    void hostileLibrary();

private:
    CaseFolders m_cases;
    QString m_dir;
    FakeHost m_host;
};

void tst_HostileFiles::hostileFileOpens_data()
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
void tst_HostileFiles::hostileFileOpens()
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
        QVERIFY(WriteBytes(path, QByteArray(10 << 20, 'x')));
    else if (kind == QLatin1String("nul"))
        QVERIFY(WriteBytes(path, QByteArray(1 << 20, '\0')));
    else
        QVERIFY(WriteBytes(path, bytes = Binary(1 << 20)));

    auto doc = MakeDoc(m_host, 40, 6);
    FillPattern(*doc);
    MessageLog log;
    QVERIFY(ResetPeak());
    const qint64 before = StatusKiB(QCoreApplication::applicationPid(), "VmRSS");
    QVERIFY(doc->RunOpenHook(path));
    const qint64 peak = StatusKiB(QCoreApplication::applicationPid(), "VmHWM");
    QVERIFY2(peak - before < kGrowthKiB, qPrintable(QStringLiteral("grew by %1 KiB").arg(peak - before)));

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

void tst_HostileFiles::hostileLibrary_data()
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
void tst_HostileFiles::hostileLibrary()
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
        QVERIFY(WriteBytes(path, QByteArray(10 << 20, 'x')));
    } else if (kind == QLatin1String("sparse")) {
        path = m_dir + QStringLiteral("/sparse");
        QVERIFY(MakeSparse(path, QByteArray(), qint64(1) << 30));
    }

    m_host.libraryAnswer = path;
    auto doc = MakeDoc(m_host, 20, 5);
    FillPattern(*doc);
    doc->m_selX1 = doc->m_selX2 = 3;
    doc->m_selY1 = doc->m_selY2 = 2;
    const QByteArray cells = Cells(*doc);

    MessageLog log;
    QVERIFY(ResetPeak());
    const qint64 before = StatusKiB(QCoreApplication::applicationPid(), "VmRSS");
    QVERIFY(DocRoute(*doc).Command(ids::ID_INSERT_LIBRARY));
    const qint64 peak = StatusKiB(QCoreApplication::applicationPid(), "VmHWM");
    QVERIFY2(peak - before < kGrowthKiB, qPrintable(QStringLiteral("grew by %1 KiB").arg(peak - before)));
    QCOMPARE(Cells(*doc), cells);
    if (message.isEmpty()) {
        QVERIFY(log.texts.isEmpty());
        // An empty text placed: the insertion point stays where it was.
        QCOMPARE(doc->m_selX1, 3);
        QVERIFY(doc->CanUndo());
    } else {
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts.first().contains(message), qPrintable(log.texts.first()));
        QCOMPARE(doc->m_selX1, 3);
        QVERIFY(!doc->CanUndo());
    }
}

QTEST_GUILESS_MAIN(tst_HostileFiles)
#include "tst_hostilefiles.moc"
