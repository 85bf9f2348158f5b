// The file format: the bytes a drawing is saved as, and the grid each file
// reads as. The cases are files under fixtures/save and fixtures/open, one
// folder each, named as the row.

#include "common/docchecks.h"

#include "document/textfile.h"
#include "commands/commandids.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder of one table's cases; fails the test when it has none, so a
// missing folder never passes as an empty table.
QDir FixtureCases(const QString &table)
{
    const QDir dir(qEnvironmentVariable("ORVENDAL_TEST_DATA") + QStringLiteral("/fixtures/") + table);
    if (dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        qFatal("no cases in %s", qPrintable(dir.path()));
    return dir;
}

// A grid picture kept in a file, its cells as Latin-1, the last line end
// not part of the picture.
QString PictureFile(const QString &path)
{
    QByteArray bytes = ReadAll(path);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return QString::fromLatin1(bytes);
}

} // namespace

class tst_FileFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void save_data();
    void save();
    void open_data();
    void open();
    void keepsForm_data();
    void keepsForm();
    void lineEnds_data();
    void lineEnds();
    void roundTripEveryByte();
    void readerStopsEarly_data();
    void readerStopsEarly();
};

void tst_FileFormat::save_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("file");

    // Each case: size.txt ("width height"), picture.txt (the grid, cells
    // as Latin-1) and expected.txt (the file's bytes).
    const QDir cases = FixtureCases(QStringLiteral("save"));
    for (const QString &name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(cases.filePath(name));
        const QList<QByteArray> size = ReadAll(dir.filePath("size.txt")).simplified().split(' ');
        QVERIFY2(size.size() == 2, qPrintable(name));
        QTest::newRow(qPrintable(name)) << QSize(size[0].toInt(), size[1].toInt())
                                        << PictureFile(dir.filePath("picture.txt"))
                                        << ReadAll(dir.filePath("expected.txt"));
    }
}

void tst_FileFormat::save()
{
    QFETCH(QSize, size);
    QFETCH(QString, picture);
    QFETCH(QByteArray, file);
    FakeHost host;
    auto doc = MakeDoc(host, size.width(), size.height());
    Draw(*doc, picture);
    const QString before = Picture(*doc);
    doc->SetModifiedFlag(true);

    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.txt");
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), file);
    QVERIFY(!doc->IsModified());
    QCOMPARE(Picture(*doc), before); // trimming touches the file only
}

void tst_FileFormat::open_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("picture");

    // Each case: input.txt (the file) and expected.txt (the grid it reads
    // as). Every case opens into a grid of 4 columns and 5 rows; a file
    // wider or longer than the grid grows it to fit, never shrinks it.
    const QDir cases = FixtureCases(QStringLiteral("open"));
    for (const QString &name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(cases.filePath(name));
        QTest::newRow(qPrintable(name)) << ReadAll(dir.filePath("input.txt"))
                                        << PictureFile(dir.filePath("expected.txt"));
    }
}

void tst_FileFormat::open()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, picture);
    FakeHost host;
    auto doc = MakeDoc(host, 4, 5);
    Draw(*doc, "zzzz\nzzzz\nzzzz\nzzzz\nzzzz");
    doc->PushUndo();

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    QVERIFY(WriteBytes(path, file));
    doc->SetModifiedFlag(true);
    QVERIFY(doc->RunOpenHook(path));
    QCOMPARE(Picture(*doc), picture);
    QVERIFY(!doc->IsModified());
    QVERIFY(!doc->CanUndo());
    const QStringList pictureRows = picture.split('\n');
    QCOMPARE(QSize(doc->m_width, doc->m_height), QSize(pictureRows.first().size(), pictureRows.size()));
    for (int r = 0; r < doc->m_height; ++r)
        QCOMPARE(doc->m_rows[r][doc->m_width], '\0');

    // The same bytes fed one at a time read the same, cut to a 4 x 5 grid.
    CGridRows rows;
    rows.bytes.reset(new char[5 * 5]);
    for (int r = 0; r < 5; ++r)
        rows.rows.push_back(rows.bytes.get() + 5 * r);
    textfile::CGridTextReader reader(rows, 4, 5);
    for (char c : file)
        if (!reader.Feed(&c, 1))
            break;
    reader.Finish();
    for (int r = 0; r < 5; ++r)
        QCOMPARE(QByteArray(rows[r], 4), QByteArray(doc->m_rows[r], 4));
    const textfile::CGridExtent extent = reader.Extent();
    QCOMPARE(extent.columns > 4, doc->m_width > 4);
    QCOMPARE(extent.rows > 5, doc->m_height > 5);
}

void tst_FileFormat::keepsForm_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("edited");

    // Each case: input.txt (the file), edit.txt ("column row text", placed
    // there) and edited.txt (the file saved after that edit). Every case
    // opens into a grid of 4 columns and 5 rows, and saved unedited gives
    // back input.txt.
    const QDir cases = FixtureCases(QStringLiteral("form"));
    for (const QString &name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir dir(cases.filePath(name));
        QByteArray edit = ReadAll(dir.filePath("edit.txt"));
        edit.chop(1);
        const QList<QByteArray> fields = edit.split(' ');
        QVERIFY2(fields.size() >= 3, qPrintable(name));
        QTest::newRow(qPrintable(name)) << ReadAll(dir.filePath("input.txt"))
                                        << QPoint(fields[0].toInt(), fields[1].toInt())
                                        << edit.mid(fields[0].size() + fields[1].size() + 2)
                                        << ReadAll(dir.filePath("edited.txt"));
    }
}

void tst_FileFormat::keepsForm()
{
    QFETCH(QByteArray, file);
    QFETCH(QPoint, cell);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, edited);
    FakeHost host;
    auto doc = MakeDoc(host, 4, 5);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    QVERIFY(WriteBytes(path, file));
    QVERIFY(doc->RunOpenHook(path));

    MessageLog log;
    doc->SetModifiedFlag(true);
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), file);
    QVERIFY(doc->RunSaveHook(dir.filePath("save as.txt")));
    QCOMPARE(ReadAll(dir.filePath("save as.txt")), file);

    // Undone back to the file as read, it saves as read; redone, as edited,
    // and saved again the same.
    Select(*doc, cell.x(), cell.y(), cell.x(), cell.y());
    doc->PlaceText(text.constData());
    doc->OnEditUndo();
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), file);
    doc->OnEditRedo();
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), edited);
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), edited);
    QCOMPARE(log.texts, QStringList());
}

void tst_FileFormat::lineEnds_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("saved");

    // A new drawing (no file) has every row, trimmed.
    QTest::newRow("new, no setting") << QByteArray() << QByteArray() << "CR LF" << 0 << QByteArray("a\r\n\r\n");
    QTest::newRow("new, lf") << QByteArray("lf") << QByteArray() << "LF" << 0 << QByteArray("a\n\n");
    QTest::newRow("new, junk") << QByteArray("LF ") << QByteArray() << "CR LF" << 0 << QByteArray("a\r\n\r\n");
    QTest::newRow("new, lf, made CR LF") << QByteArray("lf") << QByteArray() << "CR LF" << int(ids::ID_FILE_LINE_ENDS_CRLF)
                                         << QByteArray("a\r\n\r\n");
    QTest::newRow("LF file") << QByteArray() << QByteArray("b \nc\n") << "LF" << 0 << QByteArray("a\nc\n");
    QTest::newRow("mixed") << QByteArray() << QByteArray("b\r\nc\n") << "Mixed" << 0 << QByteArray("a\r\nc\n");
    QTest::newRow("CR LF made LF") << QByteArray() << QByteArray("b\r\nc\r\nd") << "LF" << int(ids::ID_FILE_LINE_ENDS_LF)
                                   << QByteArray("a\nc\nd");
    // An unchanged line whose last cell is CR keeps it when its line end
    // becomes LF: a blank after it, or CR LF in the last column.
    QTest::newRow("CR cell made LF") << QByteArray() << QByteArray("b\r\n\r\r\n") << "LF"
                                     << int(ids::ID_FILE_LINE_ENDS_LF) << QByteArray("a\n\r \n");
    QTest::newRow("CR in the last column made LF") << QByteArray() << QByteArray("b\r\nc\r\r\n") << "LF"
                                                   << int(ids::ID_FILE_LINE_ENDS_LF) << QByteArray("a\nc\r\r\n");
    QTest::newRow("one line, no line end, takes the setting") << QByteArray("lf") << QByteArray("b") << "LF" << 0
                                                               << QByteArray("a");
}

// The line-end pane, File > Line Ends and the line ends of a new drawing.
void tst_FileFormat::lineEnds()
{
    QFETCH(QByteArray, setting);
    QFETCH(QByteArray, file);
    QFETCH(QString, pane);
    QFETCH(int, command);
    QFETCH(QByteArray, saved);
    if (!setting.isNull())
        CSettingsStore::WriteProfileString(QStringLiteral("default"), QStringLiteral("lineends"),
                                           QString::fromLatin1(setting));
    FakeHost host;
    auto doc = MakeDoc(host, 2, 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    if (!file.isNull()) {
        QVERIFY(WriteBytes(path, file));
        QVERIFY(doc->RunOpenHook(path));
    }
    if (command) {
        QVERIFY(DocRoute(*doc).Command(command));
        QVERIFY(doc->IsModified());
    }
    CCmdUIState ui(ids::ID_INDICATOR_LINE_ENDS);
    DocRoute(*doc).Update(ui);
    QCOMPARE(ui.text, pane);
    for (const int id : {ids::ID_FILE_LINE_ENDS_LF, ids::ID_FILE_LINE_ENDS_CRLF}) {
        CCmdUIState item(id);
        DocRoute(*doc).Update(item);
        QCOMPARE(item.checked, pane == (id == ids::ID_FILE_LINE_ENDS_LF ? "LF" : "CR LF") ? 1 : 0);
    }
    Select(*doc, 0, 0, 0, 0);
    doc->PlaceText("a");
    QVERIFY(doc->RunSaveHook(path));
    QCOMPARE(ReadAll(path), saved);
}

void tst_FileFormat::roundTripEveryByte()
{
    FakeHost host;
    auto doc = MakeDoc(host, 256, 3);
    int col = 0;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != 0x1A)
            doc->m_rows[0][col++] = static_cast<char>(b);
    doc->m_rows[1][255] = 'x';   // the last column
    doc->m_rows[2][3] = '\r';    // a CR right before the line end
    const QString before = Picture(*doc);

    QTemporaryDir dir;
    const QString path = dir.filePath("all.txt");
    QVERIFY(doc->RunSaveHook(path));
    Draw(*doc, Blank(256, 3));
    QVERIFY(doc->RunOpenHook(path));
    QCOMPARE(Picture(*doc), before);
}

void tst_FileFormat::readerStopsEarly_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("picture");

    QTest::newRow("endless lines") << QByteArray("ab\r\n") << "ab..\nab..\nab..";
    QTest::newRow("Ctrl-Z first") << QByteArray("\x1a" "abc") << Blank(4, 3);
}

// An endless stream is read only as far as the grid needs.
void tst_FileFormat::readerStopsEarly()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QString, picture);
    FakeHost host;
    auto doc = MakeDoc(host, 4, 3);
    PatternDevice device(pattern);
    QCOMPARE(textfile::ReadGridFrom(device, doc->m_rows, 4, 3), textfile::ReadResult::Ok);
    QCOMPARE(Picture(*doc), picture);
    QVERIFY2(device.m_given <= 64 * 1024, qPrintable(QString::number(device.m_given)));
}

QTEST_APPLESS_MAIN(tst_FileFormat)
#include "tst_fileformat.moc"
