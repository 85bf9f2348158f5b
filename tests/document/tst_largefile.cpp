// A file larger than the grid: opening grows the grid to fit, up to the
// largest grid, so that saving gives back the same file; beyond that the cut
// is said at once and saving over the file asks first.

#include "common/answers.h"
#include "common/docchecks.h"

#include "document/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


namespace {

// A drawing file of `width` x `height` as the program writes it, every line
// full, so the file has exactly that extent.
QByteArray DrawingFile(int width, int height)
{
    QByteArray file;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c)
            file.append(char('!' + (r * 7 + c) % 90));
        file.append("\r\n");
    }
    return file;
}

// A question left unscripted gets OK, as no button of a question is.
MsgAnswer OkToAll(MsgButtons)
{
    return MsgAnswer::Ok;
}

const QString kCut = QStringLiteral("big.txt is larger than the largest drawing (256 x 256 characters). The part "
                                    "beyond it is not shown, and saving would remove it.");
const QString kCutQuestion = QStringLiteral("Saving will remove the part of big.txt that is not shown. Save anyway?");

} // namespace

class tst_LargeFile : public QObject
{
    Q_OBJECT

private slots:
    void grows_data();
    void grows();
    void cutSave_data();
    void cutSave();
    void unkeptBytesAsk_data();
    void unkeptBytesAsk();
    void keptLimit_data();
    void keptLimit();
};

void tst_LargeFile::grows_data()
{
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QSize>("after");

    QTest::newRow("100 x 207 into 80 x 24") << QSize(80, 24) << QSize(100, 207) << QSize(100, 207);
    QTest::newRow("wider only") << QSize(80, 24) << QSize(120, 3) << QSize(120, 24);
    QTest::newRow("longer only") << QSize(80, 24) << QSize(10, 30) << QSize(80, 30);
    QTest::newRow("smaller never shrinks") << QSize(80, 24) << QSize(10, 5) << QSize(80, 24);
    QTest::newRow("exactly the largest") << QSize(2, 2) << QSize(256, 256) << QSize(256, 256);
}

// Grown like a New of that size: an empty ring, the selection kept, the
// start-up size left alone; saving gives back the file byte for byte.
void tst_LargeFile::grows()
{
    QFETCH(QSize, grid);
    QFETCH(QSize, file);
    QFETCH(QSize, after);

    FakeHost host;
    auto doc = MakeDoc(host, grid.width(), grid.height());
    Select(*doc, 1, 1, 1, 1);
    doc->PushUndo();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    const QByteArray bytes = DrawingFile(file.width(), file.height());
    QVERIFY(WriteBytes(path, bytes));

    MessageLog log;
    QVERIFY(doc->RunOpenHook(path));
    QCOMPARE(log.texts, QStringList());
    QCOMPARE(QSize(doc->m_width, doc->m_height), after);
    QVERIFY(!doc->CanUndo());
    QVERIFY(!doc->IsModified());
    QCOMPARE(doc->m_selX1, 1);
    QCOMPARE(CSettingsStore::GetProfileInt(QStringLiteral("default"), QStringLiteral("x"), 0), grid.width());
    QCOMPARE(CSettingsStore::GetProfileInt(QStringLiteral("default"), QStringLiteral("y"), 0), grid.height());
    for (int r = 0; r < doc->m_height; ++r)
        QCOMPARE(doc->m_rows[r][doc->m_width], '\0');
    // The ring has the new shape: an edit and its undo work over every cell.
    doc->PushUndo();
    doc->m_rows[doc->m_height - 1][doc->m_width - 1] = '#';
    doc->OnEditUndo();

    const QString copy = dir.filePath(QStringLiteral("copy.txt"));
    QVERIFY(doc->RunSaveHook(copy));
    QCOMPARE(ReadAll(copy), bytes);
}

void tst_LargeFile::cutSave_data()
{
    QTest::addColumn<QSize>("file");
    QTest::addColumn<bool>("samePath");
    QTest::addColumn<MsgAnswer>("answer");

    QTest::newRow("300 columns, save over it, No") << QSize(300, 4) << true << MsgAnswer::No;
    QTest::newRow("300 rows, save over it, No") << QSize(8, 300) << true << MsgAnswer::No;
    QTest::newRow("300 x 300, save over it, Yes") << QSize(300, 300) << true << MsgAnswer::Yes;
    QTest::newRow("300 columns, save as another name") << QSize(300, 4) << false << MsgAnswer::No;
}

// Beyond 256 the file opens cut and says so; saving over it asks, No saves
// nothing and leaves the drawing modified, Yes writes the cut drawing. Under
// another name nothing is asked.
void tst_LargeFile::cutSave()
{
    QFETCH(QSize, file);
    QFETCH(bool, samePath);
    QFETCH(MsgAnswer, answer);

    FakeHost host;
    auto doc = MakeDoc(host, 80, 24);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    const QByteArray bytes = DrawingFile(file.width(), file.height());
    QVERIFY(WriteBytes(path, bytes));

    CAnswers answers(OkToAll);
    answers.queue = {answer};
    QVERIFY(doc->RunOpenHook(path));
    doc->SetPathName(path);
    QCOMPARE(answers.texts, QStringList{kCut});
    QCOMPARE(QSize(doc->m_width, doc->m_height),
             QSize(std::clamp(file.width(), 80, 256), std::clamp(file.height(), 24, 256)));
    QCOMPARE(QByteArray(doc->m_rows[0], doc->m_width),
             bytes.left(std::min(file.width(), doc->m_width)).leftJustified(doc->m_width, ' '));

    answers.texts.clear();
    const QString target = samePath ? path : dir.filePath(QStringLiteral("other.txt"));
    const bool saves = !samePath || answer == MsgAnswer::Yes;
    QCOMPARE(doc->RunSaveHook(target), saves);
    QCOMPARE(answers.texts, samePath ? QStringList{kCutQuestion} : QStringList());
    QCOMPARE(doc->IsModified(), !saves);
    const QByteArray cut = textfile::GridFileText(doc->m_rows, doc->m_width, doc->m_height);
    QCOMPARE(ReadAll(path), samePath && saves ? cut : bytes);
    if (!saves)
        return;
    // What was written is what is shown: no more questions.
    answers.texts.clear();
    QVERIFY(doc->RunSaveHook(samePath ? path : target));
    QCOMPARE(answers.texts, QStringList());
}

void tst_LargeFile::unkeptBytesAsk_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    const QByteArray huge(2 << 20, 'x');
    QTest::newRow("after a zero byte") << QByteArray("ab", 2) + '\0' + huge + "\ncd\n" << QByteArray("ab\ncd\n");
    QTest::newRow("after Ctrl-Z") << "ab\n\x1a" + huge << QByteArray("ab\n");
}

// Bytes the grid does not show, past what a drawing keeps, open without a
// word, but saving over the file asks first, as for a cut file.
void tst_LargeFile::unkeptBytesAsk()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    FakeHost host;
    auto doc = MakeDoc(host, 10, 4);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QVERIFY(WriteBytes(path, file));

    CAnswers answers(OkToAll);
    answers.queue = {MsgAnswer::No, MsgAnswer::Yes};
    QVERIFY(doc->RunOpenHook(path));
    doc->SetPathName(path);
    QCOMPARE(answers.texts, QStringList());
    QVERIFY(!doc->RunSaveHook(path));
    QCOMPARE(answers.texts, QStringList{kCutQuestion});
    QCOMPARE(ReadAll(path), file);
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), saved);
}

void tst_LargeFile::keptLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("asks");

    const qsizetype limit = CFileForm::kKeptLimit;
    const auto fill = [](qsizetype n) { return QByteArray(n, 'x'); };
    QTest::newRow("Ctrl-Z tail to the limit") << "ab\n\x1a" + fill(limit - 4) << false;
    QTest::newRow("Ctrl-Z tail a byte past it") << "ab\n\x1a" + fill(limit - 3) << true;
    QTest::newRow("zero byte, LF the last kept byte") << QByteArray("ab\0", 3) + fill(limit - 4) + "\n" << false;
    QTest::newRow("zero byte, the line's bytes to the limit") << QByteArray("ab\0", 3) + fill(limit - 3) + "\n"
                                                               << false;
    QTest::newRow("zero byte, the line a byte past it") << QByteArray("ab\0", 3) + fill(limit - 2) + "\n" << true;
    QTest::newRow("zero byte, CR the last kept byte") << QByteArray("ab\0", 3) + fill(limit - 4) + "\r\n" << false;
    QTest::newRow("zero byte, a line past it") << QByteArray("ab\0", 3) + fill(limit - 4) + "\ncd\n" << true;
}

void tst_LargeFile::keptLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, asks);
    FakeHost host;
    auto doc = MakeDoc(host, 10, 4);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QVERIFY(WriteBytes(path, file));
    CAnswers answers;
    answers.queue = {MsgAnswer::No};
    QVERIFY(doc->RunOpenHook(path));
    doc->SetPathName(path);
    QCOMPARE(doc->RunSaveHook(path), !asks);
    QCOMPARE(answers.texts, asks ? QStringList{kCutQuestion} : QStringList());
    QCOMPARE(ReadAll(path), file);
}

QTEST_APPLESS_MAIN(tst_LargeFile)
#include "tst_largefile.moc"
