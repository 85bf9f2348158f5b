// The recovery file's own format: every cell byte comes back with the size,
// title and path, and damage of any kind is refused whole.

#include "common/docchecks.h"

#include "document/recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QList<QByteArray> kRows{"+-\n+\r", "\x1a\xff\t |", "     "};

QByteArray Sample()
{
    return recoveryfile::Encode(GridOfRows(kRows), 5, 3, "a b\nc.txt", "/home/m\xc3\xa9/a b\nc.txt");
}

} // namespace

class tst_RecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void formComesBack();
    void damageRefused_data();
    void damageRefused();
    void loadRefusesWhatIsNotAFile();
};

// Line ends, Ctrl-Z, bytes above 127 and blanks are cells like any other.
void tst_RecoveryFile::roundTrip()
{
    recoveryfile::CRecoveredDrawing d;
    QVERIFY(recoveryfile::Decode(Sample(), d));
    QCOMPARE(d.width, 5);
    QCOMPARE(d.height, 3);
    QCOMPARE(d.cells, kRows.join());
    QCOMPARE(d.title, QStringLiteral("a b\nc.txt"));
    QCOMPARE(d.path, QStringLiteral("/home/m\u00e9/a b\nc.txt"));
}

// A recovered drawing saves back in the form of the file it came from: its
// line ends, its length and the bytes the grid does not show.
void tst_RecoveryFile::formComesBack()
{
    CSettingsStore::RemoveAll();
    QTemporaryDir dir;
    const QString path = dir.filePath("lf.txt");
    const QByteArray file = QByteArrayLiteral("ab  \nc\0zz\n\tx\x1a" "tail");
    QVERIFY(WriteBytes(path, file));
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    QVERIFY(doc->OnOpenDocument(path));
    doc->m_rows[1][1] = 'd';
    const QByteArray bytes = recoveryfile::Encode(doc->m_rows, doc->m_width, doc->m_height, "lf.txt", path,
                                                  &doc->m_form);

    recoveryfile::CRecoveredDrawing d;
    QVERIFY(recoveryfile::Decode(bytes, d));
    QVERIFY(d.form);
    auto recovered = MakeDoc(host, 6, 4);
    QVERIFY(recovered->TakeRecovered(d.width, d.height, d.cells, &*d.form));
    QVERIFY(recovered->OnSaveDocument(dir.filePath("saved.txt")));
    QCOMPARE(ReadAll(dir.filePath("saved.txt")), QByteArrayLiteral("ab  \ncd\0zz\n\tx\x1a" "tail"));

    // The form is under the digest too.
    QByteArray changed = bytes;
    changed.replace("tail", "TAIL");
    QVERIFY(!recoveryfile::Decode(changed, d));
    // A file from before forms were kept has none.
    QVERIFY(recoveryfile::Decode(Sample(), d));
    QVERIFY(!d.form);
}

void tst_RecoveryFile::damageRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = Sample();
    const qsizetype body = good.size() - 3 * 6;

    QByteArray flipped = good;
    flipped[body + 2] = '*';
    QByteArray zero = good;
    zero[body] = '\0';
    QByteArray magic = good;
    magic[0] = 'O';

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut in the rows") << good.left(good.size() - 4);
    QTest::newRow("cut in the header") << good.left(30);
    QTest::newRow("a byte more") << good + 'x';
    QTest::newRow("a cell changed") << flipped;
    QTest::newRow("a zero cell") << zero;
    QTest::newRow("another magic line") << magic;
    QTest::newRow("size changed") << QByteArray(good).replace("size 5 3", "size 3 5");
    QTest::newRow("title changed") << QByteArray(good).replace("title a", "title b");
    const QByteArray tooWide = recoveryfile::Encode(GridOfRows({QByteArray(300, 'x'), QByteArray(300, 'y')}), 300, 2, "T", "");
    QTest::newRow("wider than 256") << tooWide;
    QTest::newRow("one row") << recoveryfile::Encode(GridOfRows({"abc"}), 3, 1, "T", "");
    QTest::newRow("a drawing file") << QByteArray("+--+\r\n|  |\r\n+--+\r\n");
}

void tst_RecoveryFile::damageRefused()
{
    QFETCH(QByteArray, bytes);
    recoveryfile::CRecoveredDrawing d;
    d.width = 7;
    QVERIFY(!recoveryfile::Decode(bytes, d));
    QCOMPARE(d.width, 7);
    QVERIFY(d.cells.isEmpty());
}

void tst_RecoveryFile::loadRefusesWhatIsNotAFile()
{
    QTemporaryDir dir;
    recoveryfile::CRecoveredDrawing d;
    const QString fifo = dir.filePath("fifo.recovery");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(recoveryfile::Load(fifo, d), recoveryfile::LoadResult::Unreadable);
    QCOMPARE(recoveryfile::Load(dir.path(), d), recoveryfile::LoadResult::Unreadable);

    const QString big = dir.filePath("big.recovery");
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(qint64(1) << 30));
    f.close();
    QCOMPARE(recoveryfile::Load(big, d), recoveryfile::LoadResult::Damaged);

    const QString good = dir.filePath("good.recovery");
    QFile g(good);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(Sample());
    g.close();
    QCOMPARE(recoveryfile::Load(good, d), recoveryfile::LoadResult::Ok);
    QCOMPARE(d.cells, kRows.join());
}

QTEST_APPLESS_MAIN(tst_RecoveryFile)
#include "tst_recoveryfile.moc"
