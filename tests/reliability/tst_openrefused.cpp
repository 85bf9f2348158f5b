// Opening what is no drawing that can be read: missing files, folders,
// FIFOs, devices, and reads that fail part way.

#include "common/faults.h"

#include <QtTest>

#include <cstring>

class tst_OpenRefused : public QObject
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

    void openRefused_data();
    void openRefused();
    void readFailsMidway();

private:
    CaseFolders m_cases;
    QString m_dir;
    FakeHost m_host;
};

void tst_OpenRefused::openRefused_data()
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
void tst_OpenRefused::openRefused()
{
    QFETCH(QString, what);

    const QString path = UnreadablePath(m_dir, what);
    QVERIFY2(!path.isEmpty(), "could not make the fixture");

    auto doc = MakeDoc(m_host, 30, 5);
    FillPattern(*doc);
    doc->PushUndo();
    doc->SetModifiedFlag(true);
    const QByteArray cells = Cells(*doc);

    MessageLog log;
    QVERIFY(!doc->RunOpenHook(path));
    QCOMPARE(log.texts, (QStringList{QStringLiteral("Read error"), path}));
    QCOMPARE(Cells(*doc), cells);
    QVERIFY(!doc->CanUndo());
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

void tst_OpenRefused::readFailsMidway()
{
    FakeHost host;
    auto doc = MakeDoc(host, 8, 3);
    FailingDevice drawing(5);
    QCOMPARE(textfile::ReadGridFrom(drawing, doc->m_rows, doc->m_width, doc->m_height),
             textfile::ReadResult::ReadFailed);
    QByteArray text;
    FailingDevice library(5);
    QCOMPARE(textfile::ReadLibraryFrom(library, text), textfile::ReadResult::ReadFailed);
    QVERIFY(text.isEmpty());
}

QTEST_GUILESS_MAIN(tst_OpenRefused)
#include "tst_openrefused.moc"
