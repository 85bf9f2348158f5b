// The recovery file's own format: every cell byte comes back with the size,
// title and path, and damage of any kind is refused whole.

#include "common/docchecks.h"

#include "document/recoveryfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// These tests write recovery files with Encode, or by hand for the first version, then alter them
// or leave them whole and hand them to Decode or Load. Good bytes must give back cells, title,
// path, file facts and form, and changed ones must be refused. A digest line splits header from
// rows and covers both but not itself, so a test that alters bytes and still wants them read must
// hash again. These three rows of five cells serve as the common drawing.
const QList<QByteArray> kRows{"+-\n+\r", "\x1a\xff\t |", "     "};

// As the first version wrote it: no optional fields.
QByteArray FirstVersion()
{
    // The path is percent-encoded, %2F being the slash, so that a value cannot break its header
    // line.
    QByteArray head = "orvendal recovery 1\nsize 5 3\ntitle T\npath %2Fa.txt\n";
    // Each row gets its own line end: three rows of 5 cells make 18 bytes. A reader has to go by
    // the size line, since the first row holds a line end as a cell.
    const QByteArray rows = kRows.join('\n') + '\n';
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(head);
    hash.addData(rows);
    return head + "blake2b " + hash.result().toHex() + '\n' + rows;
}

QByteArray Sample()
{
    // Title and path both contain a line end, which would split their header lines if written raw,
    // and the path has a UTF-8 letter as well.
    return recoveryfile::Encode(GridOfRows(kRows), 5, 3, "a b\nc.txt", "/home/m\xc3\xa9/a b\nc.txt");
}

} // namespace

class tst_RecoveryFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void fileFacts_data();
    void fileFacts();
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
    // Cells come back row after row with no separators, 15 bytes here; the line ends that close
    // the rows in the file are dropped.
    QCOMPARE(d.cells, kRows.join());
    QCOMPARE(d.title, QStringLiteral("a b\nc.txt"));
    QCOMPARE(d.path, QStringLiteral("/home/m\u00e9/a b\nc.txt"));
}

void tst_RecoveryFile::fileFacts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("exists");

    CFileState read;
    // The long numbers are odd and above 2^53, so a trip through a double would change their last
    // digits and fail the comparison.
    read.stamp = {true, 66048, 1700000000123456789, 1700000001987654321, 2049, 1234567};
    read.digest = QByteArray(64, 'a');
    const CGridRows grid = GridOfRows(kRows);
    QTest::newRow("cut, stamp and digest")
        << recoveryfile::Encode(grid, 5, 3, "a.txt", "/a.txt", {true, read}) << true << true << true;
    // A default CFileState counts as known with no file there, which is a different answer from
    // the first version's, where nothing is known.
    QTest::newRow("no file read yet")
        << recoveryfile::Encode(grid, 5, 3, "Untitled", "", {false, CFileState{}}) << false << true << false;
    QTest::newRow("first version: the file may have changed") << FirstVersion() << false << false << false;
    QByteArray later = recoveryfile::Encode(grid, 5, 3, "a.txt", "/a.txt", {true, read});
    // The digest is now stale on purpose; fileFacts first checks that these bytes are refused,
    // then hashes them again.
    later.replace("cut 1\n", "cut 1\nencoding utf-8\n");
    QTest::newRow("a field of a later version skipped") << later << true << true << true;
}

// The file as the drawing knew it comes back as it was written; a file of the
// first version is read, its file unknown.
void tst_RecoveryFile::fileFacts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cut);
    QFETCH(bool, known);
    QFETCH(bool, exists);
    // Fields added later are covered by the digest like any other line.
    if (QTest::currentDataTag() == QLatin1String("a field of a later version skipped")) {
        recoveryfile::CRecoveredDrawing refused;
        QVERIFY(!recoveryfile::Decode(bytes, refused));
        // Cuts the file around the digest line: left(at) is the header before it, mid(rows) the
        // cells after it. Those two parts, in that order, are what the digest covers.
        const qsizetype at = bytes.indexOf("blake2b ");
        const qsizetype rows = bytes.indexOf('\n', at) + 1;
        QCryptographicHash hash(QCryptographicHash::Blake2b_256);
        hash.addData(bytes.left(at));
        hash.addData(bytes.mid(rows));
        bytes = bytes.left(at) + "blake2b " + hash.result().toHex() + '\n' + bytes.mid(rows);
    }
    recoveryfile::CRecoveredDrawing d;
    QVERIFY(recoveryfile::Decode(bytes, d));
    QCOMPARE(d.cells, kRows.join());
    QCOMPARE(d.file.cutOnOpen, cut);
    QCOMPARE(d.file.read.known, known);
    QCOMPARE(d.file.read.stamp.exists, exists);
    if (exists) {
        QCOMPARE(d.file.read.stamp, (CFileStamp{true, 66048, 1700000000123456789, 1700000001987654321, 2049, 1234567}));
        QCOMPARE(d.file.read.digest, QByteArray(64, 'a'));
    }
}

// A recovered drawing saves back in the form of the file it came from: its
// line ends, its length and the bytes the grid does not show.
void tst_RecoveryFile::formComesBack()
{
    CSettingsStore::RemoveAll();
    QTemporaryDir dir;
    const QString path = dir.filePath("lf.txt");
    // The literal macro takes its length from the array, so the bytes after the embedded zero are
    // kept; a plain char pointer would end at "c".
    const QByteArray file = QByteArrayLiteral("ab  \nc\0zz\n\tx\x1a" "tail");
    QVERIFY(WriteBytes(path, file));
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    QVERIFY(doc->RunOpenHook(path));
    // Column 1 of the second row lies right after "c" and before the hidden zero byte, so the save
    // has to put the new letter in front of the kept "\0zz".
    doc->m_rows[1][1] = 'd';
    const QByteArray bytes = recoveryfile::Encode(doc->m_rows, doc->m_width, doc->m_height, "lf.txt", path, {},
                                                  &doc->m_form);

    recoveryfile::CRecoveredDrawing d;
    QVERIFY(recoveryfile::Decode(bytes, d));
    QVERIFY(d.form);
    // A fresh document never opened lf.txt, so the line ends and hidden bytes it saves can only
    // come from the decoded form.
    auto recovered = MakeDoc(host, 6, 4);
    QVERIFY(recovered->TakeRecovered(d.width, d.height, d.cells, &*d.form));
    QVERIFY(recovered->RunSaveHook(dir.filePath("saved.txt")));
    QCOMPARE(ReadAll(dir.filePath("saved.txt")), QByteArrayLiteral("ab  \ncd\0zz\n\tx\x1a" "tail"));

    // The form is under the digest too.
    QByteArray changed = bytes;
    // The length stays the same, so a check of sizes alone would not notice. If "tail" were not in
    // the file as plain text, nothing would change and the refusal below would fail.
    changed.replace("tail", "TAIL");
    QVERIFY(!recoveryfile::Decode(changed, d));
    // A file from before forms were kept has none.
    QVERIFY(recoveryfile::Decode(Sample(), d));
    // The same d held a form from the earlier Decode, so this also shows that a successful Decode
    // leaves no old form behind.
    QVERIFY(!d.form);
}

void tst_RecoveryFile::damageRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = Sample();
    // The rows end the file, 3 of them with 5 cells and a line end each, so the first cell is 18
    // bytes from the end.
    const qsizetype body = good.size() - 3 * 6;

    QByteArray flipped = good;
    // This is the line end stored as a cell in column 2 of the first row, not the one that closes
    // the row.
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
    // Both sizes make 15 cells, but 3 by 5 would need 20 bytes of rows with their line ends where
    // the file has 18.
    QTest::newRow("size changed") << QByteArray(good).replace("size 5 3", "size 3 5");
    QTest::newRow("title changed") << QByteArray(good).replace("title a", "title b");
    // Nothing is altered after Encode here or in the one-row case, so these rows are about the
    // limits on size rather than about edited bytes.
    const QByteArray tooWide = recoveryfile::Encode(GridOfRows({QByteArray(300, 'x'), QByteArray(300, 'y')}), 300, 2, "T", "");
    QTest::newRow("wider than 256") << tooWide;
    QTest::newRow("one row") << recoveryfile::Encode(GridOfRows({"abc"}), 3, 1, "T", "");
    QTest::newRow("a drawing file") << QByteArray("+--+\r\n|  |\r\n+--+\r\n");
}

void tst_RecoveryFile::damageRefused()
{
    QFETCH(QByteArray, bytes);
    recoveryfile::CRecoveredDrawing d;
    // A value no sample has, to show that a refused Decode leaves the caller's drawing as it was.
    d.width = 7;
    QVERIFY(!recoveryfile::Decode(bytes, d));
    QCOMPARE(d.width, 7);
    QVERIFY(d.cells.isEmpty());
}

void tst_RecoveryFile::loadRefusesWhatIsNotAFile()
{
    QTemporaryDir dir;
    recoveryfile::CRecoveredDrawing d;
    // Opening a fifo for reading normally waits for a writer, and there is none, so Load must
    // answer without hanging.
    const QString fifo = dir.filePath("fifo.recovery");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(recoveryfile::Load(fifo, d), recoveryfile::LoadResult::Unreadable);
    QCOMPARE(recoveryfile::Load(dir.path(), d), recoveryfile::LoadResult::Unreadable);

    const QString big = dir.filePath("big.recovery");
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Setting the size gives a file of 1 GiB without writing its contents. It is a regular file
    // that can be opened, hence Damaged and not Unreadable.
    QVERIFY(f.resize(qint64(1) << 30));
    f.close();
    QCOMPARE(recoveryfile::Load(big, d), recoveryfile::LoadResult::Damaged);

    const QString good = dir.filePath("good.recovery");
    QFile g(good);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(Sample());
    // Closing flushes what QFile still buffers; Load opens the file by name and could otherwise
    // find it short.
    g.close();
    QCOMPARE(recoveryfile::Load(good, d), recoveryfile::LoadResult::Ok);
    QCOMPARE(d.cells, kRows.join());
}

QTEST_APPLESS_MAIN(tst_RecoveryFile)
#include "tst_recoveryfile.moc"
