/*
 * Checks the document without any real user interface: its grid size, file reading and writing,
 * undo ring, text placement, edit commands and clipboard mapping. A fake host supplies the answers
 * a person would give and counts how often it was asked, while a message log catches the error
 * texts. Most grids are compared as pictures, one line per row with a dot for a blank cell.
 * Failures are provoked with devices and sinks that fail on demand, with special files, and with
 * small mounted disks where mounting is permitted. The tests share stored settings, which are
 * wiped before each one.
 */
#include "docfixture.h"

#include "document/cliptext.h"
#include "document/textfile.h"
#include "shell/commands/commandids.h"
#include "shell/framework/cmdui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

using namespace ids;

namespace {

// The marker text keeps a file that could not be opened apart from one that is empty.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too, so a test does not go on with half of its input on
    // disk.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Clip(const FakeHost &host)
{
    // An untouched clipboard reads as the marker, which differs from a clipboard that was given
    // empty text.
    return host.clipboard.value_or("<nothing>");
}

bool Enabled(const COrvendalDoc &doc, int id)
{
    CCmdUIState ui(id);
    // Asks through the command route, as a menu would, and not by calling the document's own
    // checks.
    CCmdRoute({&doc}).Update(ui);
    return ui.enabled;
}

int UndoSteps(const COrvendalDoc &doc)
{
    // Counts the steps from the oldest slot to the current one. Oldest 0 and current 3 give 3.
    // Once the current index has wrapped below the oldest, the added slot count keeps the
    // difference from going negative: oldest 3 and current 2 give kUndoSlots - 1.
    return (doc.m_undoCurrent - doc.m_undoOldest + COrvendalDoc::kUndoSlots) % COrvendalDoc::kUndoSlots;
}

// A device that hands out bytes from a pattern, for ever or up to a point
// where reading fails, and counts what it gave.
class PatternDevice : public QIODevice
{
public:
    PatternDevice(QByteArray pattern, qint64 failAfter = -1)
        : m_pattern(std::move(pattern)), m_failAfter(failAfter)
    {
        // Unbuffered matters: QIODevice would otherwise read ahead into its own buffer, and
        // m_given would count more than the reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 m_given = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // A negative failAfter means no failure at all. With failAfter 7 and the pattern "line\n",
        // the device gives "line\nli" and then answers -1.
        if (m_failAfter >= 0 && m_given >= m_failAfter)
            return -1;
        // The request is cut so that the failure falls exactly at the limit, whatever block size
        // the reader uses.
        if (m_failAfter >= 0)
            max = std::min(max, m_failAfter - m_given);
        // The index runs on from the total given so far, so the pattern continues unbroken from
        // one read to the next.
        for (qint64 i = 0; i < max; ++i)
            data[i] = m_pattern.at((m_given + i) % m_pattern.size());
        m_given += max;
        return max;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pattern;
    qint64 m_failAfter;
};

// A save target that fails at the step it is told to.
struct FailingSink : textfile::CFileSink
{
    int failAt = 0; // 0 none, 1 open, 2 write, 3 commit
    // Each step is noted before its result is returned, so a failing step also shows in the list.
    QStringList calls;
    bool Open() override { calls << "open"; return failAt != 1; }
    bool WriteAll(const QByteArray &) override { calls << "write"; return failAt != 2; }
    bool Commit() override { calls << "commit"; return failAt != 3; }
    void Cancel() override { calls << "cancel"; }
};

// A tmpfs mounted for one test; unmounted when it goes.
struct TmpfsMount
{
    QTemporaryDir dir;
    bool mounted = false;
    explicit TmpfsMount(const QString &options)
    {
        // Mounting normally needs privileges. A refusal just leaves mounted false, which the test
        // must look at before it uses the folder.
        mounted = dir.isValid()
            && QProcess::execute(QStringLiteral("mount"),
                                 {"-t", "tmpfs", "-o", options, "tmpfs", dir.path()}) == 0;
    }
    bool Remount(const QString &options)
    {
        return QProcess::execute(QStringLiteral("mount"), {"-o", "remount," + options, dir.path()}) == 0;
    }
    // The destructor body runs before the members are destroyed, so the disk is unmounted before
    // QTemporaryDir removes the folder beneath it.
    ~TmpfsMount()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {dir.path()});
    }
};

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    // Grid and size
    void startupSize_data();
    void startupSize();
    void newDocument();
    void newDocumentSelection_data();
    void newDocumentSelection();

    // File format
    void save_data();
    void save();
    void open_data();
    void open();
    void roundTripEveryByte();
    void readerStopsEarly_data();
    void readerStopsEarly();
    void openFailures_data();
    void openFailures();
    void saveFailures_data();
    void saveFailures();
    void saveSteps_data();
    void saveSteps();

    // Undo ring
    void undoWorkedRun();
    void undoTwentyStrokes();
    void undoEmptiedByOpenAndNew();
    void undoMarksModified();

    // Placement, region text, commands
    void placeText_data();
    void placeText();
    void regionText_data();
    void regionText();
    void cut();
    void cutInsertionPoint();
    void copyThenPaste();
    void needsSelection_data();
    void needsSelection();
    void pasteAndInsertText();
    void library_data();
    void library();

    // Clipboard mapping
    void clipboardToCells_data();
    void clipboardToCells();
    void cellsToClipboardRoundTrip();
};

// ---- Grid and size -----------------------------------------------------------

void tst_Document::startupSize_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QSize>("size");

    // Null strings mean that nothing is written to the store, which is different from storing
    // empty text.
    QTest::newRow("empty store") << QString() << QString() << QSize(80, 24);
    QTest::newRow("remembered 256x2") << "256" << "2" << QSize(256, 2);
    // Each side is clamped by itself to the range 2 to 256: 1 and -7 both become 2, and in the
    // next row 300 and 100000 both become 256.
    QTest::newRow("too small, clamped") << "1" << "-7" << QSize(2, 2);
    QTest::newRow("too large, clamped") << "300" << "100000" << QSize(256, 256);
}

void tst_Document::startupSize()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QSize, size);
    if (!x.isNull()) {
        CSettingsStore::WriteProfileString("default", "x", x);
        CSettingsStore::WriteProfileString("default", "y", y);
    }
    FakeHost host;
    COrvendalDoc doc(&host);
    // The size must be right as soon as the document is constructed, before OnNewDocument has run.
    QCOMPARE(QSize(doc.m_width, doc.m_height), size);
    QVERIFY(doc.OnNewDocument());
    // The first new document after construction takes the remembered size and does not ask for
    // one.
    QCOMPARE(host.sizeAsked, 0);
    QCOMPARE(Picture(doc), Blank(size.width(), size.height()));
    // A row has one char more than its columns, and that extra char must be zero so the row can be
    // read as a C string.
    for (int r = 0; r < doc.m_height; ++r)
        QCOMPARE(doc.m_rows[r][doc.m_width], '\0');
    // The size in use is stored again, so clamped values replace the bad ones. The fallback of 0
    // would reveal a missing entry.
    QCOMPARE(CSettingsStore::GetProfileInt("default", "x", 0), size.width());
    QCOMPARE(CSettingsStore::GetProfileInt("default", "y", 0), size.height());
}

void tst_Document::newDocument()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 3);
    Draw(*doc, "ab\ncd");
    doc->PushUndo();

    // Cancel: the drawing, its history and the selection stay.
    Select(*doc, 1, 1, 1, 1);
    // The host has no size answer yet, which acts as Cancel. The dialog must still have been
    // offered the current size, 4 x 3.
    QVERIFY(!doc->OnNewDocument());
    QCOMPARE(host.sizeShown, QSize(4, 3));
    QCOMPARE(Picture(*doc), QString("ab..\ncd..\n...."));
    QVERIFY(doc->CanUndo());
    QCOMPARE(doc->m_selX1, 1);

    // OK: a blank grid of the new size, an empty ring, the size remembered.
    host.sizeAnswer = QSize(256, 2);
    QVERIFY(doc->OnNewDocument());
    QCOMPARE(Picture(*doc), Blank(256, 2));
    QVERIFY(!doc->CanUndo());
    QVERIFY(!Enabled(*doc, ID_EDIT_UNDO));
    QCOMPARE(CSettingsStore::GetProfileInt("default", "x", 0), 256);
    QCOMPARE(CSettingsStore::GetProfileInt("default", "y", 0), 2);
    // Both calls asked, the cancelled one included.
    QCOMPARE(host.sizeAsked, 2);

    // The next start uses that size without asking.
    FakeHost host2;
    COrvendalDoc next(&host2);
    QVERIFY(next.OnNewDocument());
    QCOMPARE(QSize(next.m_width, next.m_height), QSize(256, 2));
    QCOMPARE(host2.sizeAsked, 0);
}

void tst_Document::newDocumentSelection_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<bool>("kept");

    // The grid goes from 10x10 to 5x4.
    QTest::newRow("inside") << QList<int>{1, 1, 4, 3} << true;
    // Five columns are numbered 0 to 4, so an anchor at column 5 is outside even though the other
    // corner still fits.
    QTest::newRow("anchor outside") << QList<int>{5, 0, 0, 0} << false;
    // Row 4 does not exist in a grid of four rows. One corner outside is enough to drop the whole
    // selection; it is not clipped to the new size.
    QTest::newRow("far corner outside") << QList<int>{0, 0, 2, 4} << false;
}

void tst_Document::newDocumentSelection()
{
    QFETCH(QList<int>, selection);
    QFETCH(bool, kept);
    FakeHost host;
    auto doc = MakeDoc(host, 10, 10);
    Select(*doc, selection[0], selection[1], selection[2], selection[3]);
    host.sizeAnswer = QSize(5, 4);
    QVERIFY(doc->OnNewDocument());
    QCOMPARE(doc->HasSelection(), kept);
    if (kept)
        QCOMPARE((QList<int>{doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2}), selection);
    else
        QCOMPARE((QList<int>{doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2}),
                 (QList<int>{-1, -1, -1, -1}));
}

// ---- File format ---------------------------------------------------------------

void tst_Document::save_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("file");

    // Trailing blanks are cut and leading ones stay, so ten columns shrink to six bytes. The blank
    // second row still writes its line end, which keeps the row count in the file.
    QTest::newRow("six-byte row") << QSize(10, 2) << "..+--+...." << QByteArray("  +--+\r\n\r\n");
    QTest::newRow("blank 80x24") << QSize(80, 24) << QString() << QByteArray("\r\n").repeated(24);
    QTest::newRow("full row") << QSize(4, 2) << "abcd\n.b.." << QByteArray("abcd\r\n b\r\n");
    // A tab is one cell and is written as one byte, not expanded to blanks; the byte E9 is written
    // unchanged.
    QTest::newRow("tab and high byte kept")
        << QSize(4, 2) << QString::fromLatin1("\t\xe9") << QByteArray("\t\xe9\r\n\r\n");
}

void tst_Document::save()
{
    QFETCH(QSize, size);
    QFETCH(QString, picture);
    QFETCH(QByteArray, file);
    FakeHost host;
    auto doc = MakeDoc(host, size.width(), size.height());
    Draw(*doc, picture);
    // The picture is taken before saving because OnSaveDocument must trim what it writes and not
    // the grid itself.
    const QString before = Picture(*doc);
    doc->SetModifiedFlag(true);

    QTemporaryDir dir;
    const QString path = dir.filePath("drawing.txt");
    QVERIFY(doc->OnSaveDocument(path));
    QCOMPARE(ReadAll(path), file);
    QVERIFY(!doc->IsModified());
    QCOMPARE(Picture(*doc), before); // trimming touches the file only
}

void tst_Document::open_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("picture");

    // Every row: a grid of 4 columns and 5 rows.
    QTest::newRow("three lines, final CR LF") << QByteArray("ab\r\ncd\r\nef\r\n") << "ab..\ncd..\nef..\n....\n....";
    // The text after the last line end still counts as a line, so both forms of this file give the
    // same grid.
    QTest::newRow("three lines, no final line end") << QByteArray("ab\r\ncd\r\nef") << "ab..\ncd..\nef..\n....\n....";
    QTest::newRow("LF line ends") << QByteArray("ab\ncd\nef\n") << "ab..\ncd..\nef..\n....\n....";
    QTest::newRow("empty file") << QByteArray() << Blank(4, 5);
    // A file wider or longer than the grid grows it to fit, never shrinks it.
    QTest::newRow("long line widens the grid")
        << QByteArray("abcdefghij\r\nxy\r\n") << "abcdefghij\nxy........\n..........\n..........\n..........";
    // Just the CR directly before the LF belongs to the line end. The first one is a cell, which
    // makes the row five cells long and widens the grid from 4 to 5.
    QTest::newRow("CR before the line end's CR counts")
        << QByteArray("abcd\r\r\nxy") << "abcd\r\nxy...\n.....\n.....\n.....";
    QTest::newRow("more lines than rows")
        << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n") << "1...\n2...\n3...\n4...\n5...\n6...\n7...\n8...";
    // Six line feeds make six rows, so the grid grows by one although the added row is blank. The
    // last line feed ends row six and does not open a seventh.
    QTest::newRow("blank lines past the last row count")
        << QByteArray("a\n\n\n\n\n\n") << "a...\n....\n....\n....\n....\n....";
    // Ctrl-Z ends the text before a sixth line has begun, so the grid keeps five rows. The literal
    // is split because the hex escape would otherwise swallow the digit 6.
    QTest::newRow("Ctrl-Z right after the last row") << QByteArray("1\n2\n3\n4\n5\n\x1a" "6\n") << "1...\n2...\n3...\n4...\n5...";
    // The length is passed because the text holds a zero byte, where a plain C string would stop.
    // The six letters behind it are dropped and do not count towards the width.
    QTest::newRow("text after a zero byte does not widen")
        << QByteArray("ab\0cdefgh\n", 10) << "ab..\n....\n....\n....\n....";
    // A CR is part of a line end only when LF follows. Neither the one between a and b nor the one
    // at the end of the file has that, so both become cells.
    QTest::newRow("lone CR kept") << QByteArray("a\rb\r\nc\r") << "a\rb.\nc\r..\n....\n....\n....";
    QTest::newRow("CR before Ctrl-Z kept") << QByteArray("a\r\x1a") << "a\r..\n....\n....\n....\n....";
    QTest::newRow("Ctrl-Z in line 4") << QByteArray("0\n1\n2\n3\nab\x1a" "cd\n5\n") << "0...\n1...\n2...\n3...\nab..";
    // The six cells before Ctrl-Z still widen the grid to 6, while the rest of that line and the
    // next line are ignored.
    QTest::newRow("Ctrl-Z ends a long line") << QByteArray("abcdef\x1agh\nx\n") << "abcdef\n......\n......\n......\n......";
    QTest::newRow("tab fills one cell") << QByteArray("\tx\n") << "\tx..\n....\n....\n....\n....";
    // The zero byte ends the visible part of the line, and reading goes on behind the next LF, so
    // "ef" lands in row 1.
    QTest::newRow("zero byte ends the line") << QByteArray("ab\0cd\nef\n", 9) << "ab..\nef..\n....\n....\n....";
}

void tst_Document::open()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, picture);
    FakeHost host;
    auto doc = MakeDoc(host, 4, 5);
    // The grid is filled beforehand so that any cell the load fails to overwrite or blank shows up
    // as a z.
    Draw(*doc, "zzzz\nzzzz\nzzzz\nzzzz\nzzzz");
    doc->PushUndo();

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    QVERIFY(WriteBytes(path, file));
    doc->SetModifiedFlag(true);
    QVERIFY(doc->OnOpenDocument(path));
    QCOMPARE(Picture(*doc), picture);
    QVERIFY(!doc->IsModified());
    QVERIFY(!doc->CanUndo());
    const QStringList pictureRows = picture.split('\n');
    // The expected size is read off the picture itself, so a row of the table needs no separate
    // width and height.
    QCOMPARE(QSize(doc->m_width, doc->m_height), QSize(pictureRows.first().size(), pictureRows.size()));
    for (int r = 0; r < doc->m_height; ++r)
        QCOMPARE(doc->m_rows[r][doc->m_width], '\0');

    // The same bytes fed one at a time read the same, cut to a 4 x 5 grid.
    CGridRows rows;
    // Each of the five rows has four cells and room for a closing zero. The memory starts
    // uninitialised, so the blanks compared further down must have been written by the reader.
    rows.bytes.reset(new char[5 * 5]);
    for (int r = 0; r < 5; ++r)
        rows.rows.push_back(rows.bytes.get() + 5 * r);
    // This reader works on a fixed grid. Single bytes put a CR and its LF into separate calls,
    // which a reader that looks ahead only within one block would get wrong.
    textfile::CGridTextReader reader(rows, 4, 5);
    for (char c : file)
        if (!reader.Feed(&c, 1))
            break;
    // Finish tells the reader that no more bytes will come. For a text ending in "c\r" this
    // settles that the CR is a cell and not half of a line end.
    reader.Finish();
    for (int r = 0; r < 5; ++r)
        QCOMPARE(QByteArray(rows[r], 4), QByteArray(doc->m_rows[r], 4));
    // The reader stores no more than 4 x 5 cells, but its extent must report when the text needs
    // more, in the same cases in which the document grew.
    const textfile::CGridExtent extent = reader.Extent();
    QCOMPARE(extent.columns > 4, doc->m_width > 4);
    QCOMPARE(extent.rows > 5, doc->m_height > 5);
}

void tst_Document::roundTripEveryByte()
{
    FakeHost host;
    auto doc = MakeDoc(host, 256, 3);
    int col = 0;
    // Line feed and Ctrl-Z are left out because they end a line or the text, and zero because it
    // ends the visible part. The remaining 253 bytes fit into the 256 columns.
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != 0x1A)
            doc->m_rows[0][col++] = static_cast<char>(b);
    doc->m_rows[1][255] = 'x';   // the last column
    // The file then holds two CRs before the LF, and reading must drop just the second one.
    doc->m_rows[2][3] = '\r';    // a CR right before the line end
    const QString before = Picture(*doc);

    QTemporaryDir dir;
    const QString path = dir.filePath("all.txt");
    QVERIFY(doc->OnSaveDocument(path));
    // The grid is wiped first, so the picture compared at the end can only have come from the
    // file.
    Draw(*doc, Blank(256, 3));
    QVERIFY(doc->OnOpenDocument(path));
    QCOMPARE(Picture(*doc), before);
}

void tst_Document::readerStopsEarly_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QString>("picture");

    // Once three rows are full nothing more can be stored, so reading must stop although the
    // device would go on for ever.
    QTest::newRow("endless lines") << QByteArray("ab\r\n") << "ab..\nab..\nab..";
    QTest::newRow("Ctrl-Z first") << QByteArray("\x1a" "abc") << Blank(4, 3);
}

// An endless stream is read only as far as the grid needs.
void tst_Document::readerStopsEarly()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QString, picture);
    FakeHost host;
    auto doc = MakeDoc(host, 4, 3);
    PatternDevice device(pattern);
    QCOMPARE(textfile::ReadGridFrom(device, doc->m_rows, 4, 3), textfile::ReadResult::Ok);
    QCOMPARE(Picture(*doc), picture);
    // Reading in blocks may run past the needed bytes, so the limit is a generous 64 KiB and not
    // the exact count.
    QVERIFY2(device.m_given <= 64 * 1024, qPrintable(QString::number(device.m_given)));
}

void tst_Document::openFailures_data()
{
    QTest::addColumn<QString>("what");

    QTest::newRow("missing file") << "missing";
    QTest::newRow("directory") << "directory";
    // Opening a FIFO for reading normally blocks until a writer appears, so the document has to
    // refuse it without waiting.
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("read fails after opening") << "proc";
}

void tst_Document::openFailures()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    QString path = dir.filePath("nothing.txt");
    if (what == "directory")
        path = dir.path();
    if (what == "fifo") {
        path = dir.filePath("fifo");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    // This device never reaches an end, so it must be refused for what it is and not read.
    if (what == "device")
        path = "/dev/zero";
    if (what == "proc") {
        // A regular file whose first read fails (address 0 is never mapped).
        path = "/proc/self/mem";
        if (!QFileInfo(path).isFile())
            QSKIP("no /proc/self/mem here");
    }

    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Draw(*doc, "ab\ncd");
    doc->PushUndo();
    MessageLog log;
    QVERIFY(!doc->OnOpenDocument(path));
    // The log is expected to hold the message followed by the path, as two entries.
    QCOMPARE(log.texts, (QStringList{"Read error", path}));
    QCOMPARE(Picture(*doc), QString("ab..\ncd.."));
    // A failed open keeps the drawing but still empties the undo ring.
    QVERIFY(!doc->CanUndo());

    // A read that fails part way leaves the scratch grid unused.
    PatternDevice device("line\n", 7);
    CGridRows rows;
    // The rows come from the document's own AllocRows, at its size of 4 x 2, so the bounds given
    // to ReadGridFrom match the memory.
    QVERIFY(doc->AllocRows(rows));
    QCOMPARE(textfile::ReadGridFrom(device, rows, 4, 2), textfile::ReadResult::ReadFailed);
}

void tst_Document::saveFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");

    QTest::newRow("path is a directory") << "directory" << "File error";
    QTest::newRow("missing folder") << "missing" << "File error";
    QTest::newRow("/dev/full") << "devfull" << "File error";
    // This is the one case expected to get past opening: the file can be created, but its bytes
    // find no room.
    QTest::newRow("full disk") << "full" << "Write error";
    QTest::newRow("read-only disk") << "readonly" << "File error";
}

// Every failed save keeps the previous file byte for byte and the modified
// flag set.
void tst_Document::saveFailures()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    const QByteArray old("old drawing\r\n");

    QTemporaryDir dir;
    std::unique_ptr<TmpfsMount> mount;
    QString path = dir.filePath("drawing.txt");
    // oldPath names the earlier file that has to survive. It is cleared where no such file can
    // exist, as with a directory or a device.
    QString oldPath = path;
    if (what == "directory") {
        path = dir.filePath("sub");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        oldPath.clear();
    } else if (what == "missing") {
        path = dir.filePath("no/such/drawing.txt");
    } else if (what == "devfull") {
        path = "/dev/full";
        oldPath.clear();
    } else if (what == "full" || what == "readonly") {
        // The full disk is kept to 64 KiB so that filling it takes few writes.
        mount = std::make_unique<TmpfsMount>(what == "full" ? "size=64k" : "size=1m");
        if (!mount->mounted)
            QSKIP("mounting a tmpfs is not permitted here");
        path = oldPath = mount->dir.filePath("drawing.txt");
    }
    if (!oldPath.isEmpty() && what != "missing")
        QVERIFY(WriteBytes(oldPath, old));
    if (what == "full") {
        // Fill the rest of the disk.
        QFile filler(mount->dir.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        // The file is unbuffered, so a full disk shows at once as a short or failed write, and
        // that ends the loop.
        while (filler.write(block) == block.size()) {}
    }
    // The disk turns read-only after the old drawing has been written; the other way round, the
    // set-up itself would fail.
    if (what == "readonly")
        QVERIFY(mount->Remount("ro"));

    // A small drawing: on a full disk its few bytes must still be refused,
    // not held in a buffer and lost at commit.
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Draw(*doc, "new");
    doc->SetModifiedFlag(true);
    MessageLog log;
    QVERIFY(!doc->OnSaveDocument(path));
    QCOMPARE(log.texts, QStringList{message});
    // The flag has to stay set, or the unsaved drawing could be closed without a question.
    QVERIFY(doc->IsModified());
    if (what == "directory")
        QVERIFY(QFileInfo(path).isDir());
    else if (what == "missing")
        QVERIFY(!QFileInfo::exists(path));
    else if (what == "devfull") {
        // A save that replaces its target by renaming a new file over it would turn the device
        // into a regular file, so the node's type is checked.
        struct stat st;
        QVERIFY(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));
    } else {
        QCOMPARE(ReadAll(path), old);
        // Hidden files are listed as well, since temporary names often start with a dot. The full
        // disk holds the drawing and the filler, the read-only one just the drawing.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(),
                 what == "full" ? 2 : 1); // no temporary file left behind
    }
}

void tst_Document::saveSteps_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<textfile::SaveResult>("result");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("all well") << 0 << textfile::SaveResult::Ok << QStringList{"open", "write", "commit"};
    // A sink that did not open has nothing to undo, so Cancel is not called.
    QTest::newRow("open fails") << 1 << textfile::SaveResult::OpenFailed << QStringList{"open"};
    // After a failed write the sink must be cancelled and must not be committed, as a commit could
    // put a partial file in place of the good one.
    QTest::newRow("write fails") << 2 << textfile::SaveResult::WriteFailed << QStringList{"open", "write", "cancel"};
    // A failed commit is not followed by Cancel, so a sink has to clean up inside Commit when that
    // step fails.
    QTest::newRow("commit fails") << 3 << textfile::SaveResult::CommitFailed << QStringList{"open", "write", "commit"};
}

void tst_Document::saveSteps()
{
    QFETCH(int, failAt);
    QFETCH(textfile::SaveResult, result);
    QFETCH(QStringList, calls);
    FailingSink sink;
    sink.failAt = failAt;
    QCOMPARE(textfile::SaveThrough(sink, "x\r\n"), result);
    QCOMPARE(sink.calls, calls);
}

// ---- Undo ring -------------------------------------------------------------------

namespace {
// One edit: an undo step, then a cell.
void Edit(COrvendalDoc &doc, int col, char c)
{
    // The step is pushed before the cell changes, so it keeps the grid as it was and an undo takes
    // this edit back.
    doc.PushUndo();
    doc.m_rows[0][col] = c;
}
} // namespace

void tst_Document::undoWorkedRun()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    CountingView view;
    doc->AddView(&view);
    // Gives the two ring indexes, oldest first, so the test can follow how they move.
    auto state = [&] { return QList<int>{doc->m_undoOldest, doc->m_undoCurrent}; };

    Edit(*doc, 0, '1');
    Edit(*doc, 1, '2');
    Edit(*doc, 2, '3');
    QCOMPARE(state(), (QList<int>{0, 3}));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("12..\n...."));
    QCOMPARE(view.updates, 1);
    // The undo has moved the current index back from 3 to 2. This edit reuses the step of the
    // undone '3' and brings the index to 3 again, and the '3' cannot return.
    Edit(*doc, 3, '4');
    QCOMPARE(state(), (QList<int>{0, 3}));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("12..\n...."));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), QString("1...\n...."));
    QVERIFY(Enabled(*doc, ID_EDIT_UNDO));
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), Blank(4, 2));
    QCOMPARE(state(), (QList<int>{0, 0}));
    QVERIFY(!Enabled(*doc, ID_EDIT_UNDO));
    // With the ring empty this undo does nothing. The views stay at four updates, one for each of
    // the four undos that changed the grid; the edits here write cells directly and notify nobody.
    doc->OnEditUndo();
    QCOMPARE(view.updates, 4);
}

void tst_Document::undoTwentyStrokes()
{
    FakeHost host;
    auto doc = MakeDoc(host, 20, 2);
    QString afterFifth;
    for (int i = 0; i < 20; ++i) {
        Edit(*doc, i, 'a' + i);
        if (i == 4)
            afterFifth = Picture(*doc);
    }
    // Twenty edits leave 15 steps, so the five oldest have been pushed out of the ring.
    QCOMPARE(UndoSteps(*doc), 15);
    // Five undos more than there are steps: the first 15 lead back to the picture after the fifth
    // edit, and the rest must change nothing.
    for (int i = 0; i < 20; ++i)
        doc->RunCommand(ID_EDIT_UNDO);
    QCOMPARE(Picture(*doc), afterFifth);
    QVERIFY(!doc->CanUndo());
}

void tst_Document::undoEmptiedByOpenAndNew()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    QVERIFY(!doc->CanUndo());

    QTemporaryDir dir;
    const QString path = dir.filePath("d.txt");
    QVERIFY(WriteBytes(path, "ab\r\n"));
    Edit(*doc, 0, 'x');
    QVERIFY(doc->OnOpenDocument(path));
    QVERIFY(!doc->CanUndo());

    Edit(*doc, 0, 'x');
    MessageLog log;
    // A missing file empties the ring as well, although no new drawing takes its place.
    QVERIFY(!doc->OnOpenDocument(dir.filePath("missing.txt")));
    QVERIFY(!doc->CanUndo());

    Edit(*doc, 0, 'x');
    // The answer equals the current size, so the ring must be emptied by the new document itself
    // and not merely by a change of size.
    host.sizeAnswer = QSize(4, 2);
    QVERIFY(doc->OnNewDocument());
    QVERIFY(!doc->CanUndo());
    QCOMPARE(Picture(*doc), Blank(4, 2));
}

// After a save, an Undo changes the drawing, so closing must ask again.
void tst_Document::undoMarksModified()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Edit(*doc, 0, 'x');
    QTemporaryDir dir;
    QVERIFY(doc->OnSaveDocument(dir.filePath("d.txt")));
    QVERIFY(!doc->IsModified());
    doc->OnEditUndo();
    QVERIFY(doc->IsModified());
}

// ---- Placement ---------------------------------------------------------------------

void tst_Document::placeText_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("after");

    // A 6x4 grid holding a plus sign at (3, 2).
    QTest::newRow("a b CR LF c d") << QPoint(3, 2) << QByteArray("ab\r\ncd") << "......\n......\n...ab.\n...cd.";
    // From column 4 just two of the six columns are left, so "345" is dropped and does not wrap.
    // The next line starts again at column 4, not at column 0.
    QTest::newRow("cut at the right edge, next line at the anchor")
        << QPoint(4, 0) << QByteArray("12345\nxy") << "....12\n....xy\n...+..\n......";
    QTest::newRow("last row: the first LF ends it") << QPoint(0, 3) << QByteArray("ab\ncd") << "......\n......\n...+..\nab....";
    QTest::newRow("LF at the end of the last row") << QPoint(1, 3) << QByteArray("ab\n") << "......\n......\n...+..\n.ab...";
    QTest::newRow("empty text") << QPoint(0, 0) << QByteArray() << "......\n......\n...+..\n......";
    // Line ends move the position but write nothing, so the grid stays as it was.
    QTest::newRow("only CR and LF") << QPoint(0, 0) << QByteArray("\r\n\r\r\n") << "......\n......\n...+..\n......";
    // The text covers columns 2 to 4. Its blanks are written like other characters, and its minus
    // replaces the plus sign at column 3.
    QTest::newRow("blanks cover, plus overwritten") << QPoint(2, 2) << QByteArray(" - ") << "......\n......\n...-..\n......";
    QTest::newRow("tab one cell") << QPoint(0, 1) << QByteArray("\tz") << "......\n\tz....\n...+..\n......";
}

void tst_Document::placeText()
{
    QFETCH(QPoint, anchor);
    QFETCH(QByteArray, text);
    QFETCH(QString, after);
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    Draw(*doc, "......\n......\n...+..");
    // The picture is kept to prove that a single undo takes back the whole placement, however many
    // lines it had.
    const QString before = Picture(*doc);
    CountingView view;
    doc->AddView(&view);
    // Both corners at the same cell make an insertion point, and PlaceText takes its position from
    // there.
    Select(*doc, anchor.x(), anchor.y(), anchor.x(), anchor.y());

    doc->PlaceText(text.constData());
    QCOMPARE(Picture(*doc), after);
    QVERIFY(!doc->HasSelection());
    QVERIFY(doc->IsModified());
    QCOMPARE(view.updates, 1);
    // These checks hold for the empty text too: it uses up the selection, marks the document
    // modified and costs one undo step.
    QCOMPARE(UndoSteps(*doc), 1);
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), before);
    QVERIFY(!doc->HasSelection());
}

// ---- Region text, Cut, Copy, Paste --------------------------------------------------

void tst_Document::regionText_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("selection"); // empty: none
    QTest::addColumn<QByteArray>("text");

    // Copied rows keep their trailing blanks, unlike saved ones, so a blank row is 80 blanks and a
    // line end.
    const QByteArray fullRow = QByteArray(80, ' ') + "\r\n";
    QTest::newRow("no selection: whole 80x24") << QSize(80, 24) << QList<int>{} << fullRow.repeated(24);
    // The far corner is not included: 2 to 5 covers columns 2, 3 and 4, and 3 to 7 covers rows 3
    // to 6. The last of these rows is blank and still gives three blanks.
    QTest::newRow("columns 2-4, rows 3-6") << QSize(8, 8) << QList<int>{2, 3, 5, 7}
                                           << QByteArray("cde\r\nCDE\r\nx  \r\n   \r\n");
    QTest::newRow("dragged the other way") << QSize(8, 8) << QList<int>{5, 7, 2, 3}
                                           << QByteArray("cde\r\nCDE\r\nx  \r\n   \r\n");
    QTest::newRow("insertion point") << QSize(8, 8) << QList<int>{3, 3, 3, 3} << QByteArray();
    // No columns but five rows, 1 to 5, so what remains is five bare line ends. With equal rows,
    // as in the next case, not even those are left.
    QTest::newRow("equal columns") << QSize(8, 8) << QList<int>{4, 1, 4, 6} << QByteArray("\r\n").repeated(5);
    QTest::newRow("equal rows") << QSize(8, 8) << QList<int>{1, 4, 6, 4} << QByteArray();
}

void tst_Document::regionText()
{
    QFETCH(QSize, size);
    QFETCH(QList<int>, selection);
    QFETCH(QByteArray, text);
    FakeHost host;
    auto doc = MakeDoc(host, size.width(), size.height());
    if (size.width() == 8)
        Draw(*doc, "\n\n\nabcdefgh\nABCDEFGH\n..x.....");
    if (!selection.isEmpty())
        Select(*doc, selection[0], selection[1], selection[2], selection[3]);
    CountingView view;
    doc->AddView(&view);

    doc->RunCommand(ID_EDIT_COPY);
    // For an insertion point this expects empty text and not the marker, so Copy does write to the
    // clipboard even when the region is empty.
    QCOMPARE(Clip(host), (text));
    QCOMPARE(doc->HasSelection(), !selection.isEmpty());
    QVERIFY(!doc->IsModified());
    // Copy is not an edit: it takes no undo step, and the views have nothing to redraw.
    QCOMPARE(UndoSteps(*doc), 0);
    QCOMPARE(view.updates, 0);
}

void tst_Document::cut()
{
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    Draw(*doc, "abcdef\nghijkl\nmnopqr");
    const QString before = Picture(*doc);
    // Cut needs a selection, whereas Copy without one takes the whole grid.
    QVERIFY(!Enabled(*doc, ID_EDIT_CUT));
    // The corners are given in reverse. Put in order they cover columns 1 to 3 and rows 0 and 1,
    // which gives "bcd" and "hij".
    Select(*doc, 4, 2, 1, 0);
    QVERIFY(Enabled(*doc, ID_EDIT_CUT));
    CountingView view;
    doc->AddView(&view);

    doc->RunCommand(ID_EDIT_CUT);
    QCOMPARE(Clip(host), QByteArray("bcd\r\nhij\r\n"));
    QCOMPARE(Picture(*doc), QString("a...ef\ng...kl\nmnopqr\n......"));
    QVERIFY(!doc->HasSelection());
    QVERIFY(doc->IsModified());
    QCOMPARE(view.updates, 1);
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), before);
    // Undo brings back the cells but not the selection that was cut.
    QVERIFY(!doc->HasSelection());
}

void tst_Document::cutInsertionPoint()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Draw(*doc, "abcd");
    Select(*doc, 1, 0, 1, 0);
    doc->RunCommand(ID_EDIT_CUT);
    QCOMPARE(Clip(host), (QByteArray()));
    QCOMPARE(Picture(*doc), QString("abcd\n...."));
    QVERIFY(!doc->HasSelection());
    // Nothing was removed, yet the command counts as an edit: the flag is set and one undo step is
    // used.
    QVERIFY(doc->IsModified());
    QCOMPARE(UndoSteps(*doc), 1);
}

void tst_Document::copyThenPaste()
{
    FakeHost host;
    auto doc = MakeDoc(host, 8, 6);
    Draw(*doc, "+--+\n|  |\n+--+");
    // The region is one column wider than the box, so each copied line ends in a blank.
    Select(*doc, 0, 0, 5, 3);
    doc->RunCommand(ID_EDIT_COPY);
    Select(*doc, 3, 2, 3, 2);
    QVERIFY(Enabled(*doc, ID_EDIT_PASTE));
    doc->RunCommand(ID_EDIT_PASTE);
    // The paste starts on the first box's lower right corner, where one plus replaces another. The
    // blank fifth column falls on column 7, the last of the grid, so nothing is cut off.
    QCOMPARE(Picture(*doc), QString("+--+....\n"
                                    "|..|....\n"
                                    "+--+--+.\n"
                                    "...|..|.\n"
                                    "...+--+.\n"
                                    "........"));
}

void tst_Document::needsSelection_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("message");

    QTest::newRow("Paste") << ID_EDIT_PASTE << "Please Shift+Click an insertion point before using this command";
    QTest::newRow("Insert Library") << ID_INSERT_LIBRARY
                                    << "Please Shift+Click an insertion point before using this command";
    QTest::newRow("Insert Text") << ID_INSERT_TEXT
                                 << "Please use Shift+Click to select an insertion point before using this command";
}

void tst_Document::needsSelection()
{
    QFETCH(int, id);
    QFETCH(QString, message);
    FakeHost host;
    // Each command is given a ready answer, so the missing selection is the one thing that can
    // stop it.
    host.clipboard = QByteArray("x");
    host.textAnswer = QByteArray("x");
    host.libraryAnswer = QString("/nonexistent");
    auto doc = MakeDoc(host, 4, 2);
    QVERIFY(Enabled(*doc, id)); // Paste follows the clipboard, not the selection
    MessageLog log;
    // RunCommand returns true although nothing was placed: the command was recognised and answered
    // with a message.
    QVERIFY(doc->RunCommand(id));
    QCOMPARE(log.texts, QStringList{message});
    // The selection is checked before the host is asked, so nobody types a text or picks a file
    // that is then refused.
    QCOMPARE(host.textAsked + host.libraryAsked, 0);
    QCOMPARE(UndoSteps(*doc), 0);
    QVERIFY(!doc->IsModified());
}

void tst_Document::pasteAndInsertText()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);

    // Nothing on the clipboard: Paste is disabled and places nothing.
    Select(*doc, 1, 0, 1, 0);
    QVERIFY(!Enabled(*doc, ID_EDIT_PASTE));
    // The command is sent although it is disabled, so the paste code itself has to cope with an
    // empty clipboard.
    doc->RunCommand(ID_EDIT_PASTE);
    QVERIFY(doc->HasSelection());
    QCOMPARE(UndoSteps(*doc), 0);

    // Cancel in Enter Text: nothing happens.
    doc->RunCommand(ID_INSERT_TEXT);
    QCOMPARE(host.textAsked, 1);
    QVERIFY(doc->HasSelection());
    QCOMPARE(UndoSteps(*doc), 0);

    // OK with an empty field: an empty placement.
    host.textAnswer = QByteArray();
    doc->RunCommand(ID_INSERT_TEXT);
    QVERIFY(!doc->HasSelection());
    QCOMPARE(UndoSteps(*doc), 1);
    QVERIFY(doc->IsModified());

    Select(*doc, 1, 1, 1, 1);
    host.textAnswer = QByteArray("hi");
    doc->RunCommand(ID_INSERT_TEXT);
    QCOMPARE(Picture(*doc), QString("....\n.hi."));
}

void tst_Document::library_data()
{
    QTest::addColumn<QByteArray>("file"); // "<missing>": no such file; "<proc>": unreadable
    QTest::addColumn<QString>("after");   // empty: nothing placed
    QTest::addColumn<QStringList>("messages");

    const QString three = "......\n.ab...\n.cd...\n.ef...";
    QTest::newRow("three lines, last without line end") << QByteArray("ab\r\ncd\r\nef") << three << QStringList();
    QTest::newRow("three lines, last with line end") << QByteArray("ab\r\ncd\r\nef\r\n") << three << QStringList();
    QTest::newRow("LF line ends") << QByteArray("ab\ncd\nef\n") << three << QStringList();
    // The literal is split because e and f are hex digits and would otherwise become part of the
    // escape.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("ab\ncd\x1a" "ef\n") << "......\n.ab...\n.cd...\n......" << QStringList();
    // An empty file is still a placement. Its picture is a blank grid and not an empty string, so
    // the test expects an undo step and no selection.
    QTest::newRow("empty file") << QByteArray() << Blank(6, 4) << QStringList();
    // The full 4095 bytes are accepted, and then the grid's edge cuts the line to the five cells
    // from column 1 on.
    QTest::newRow("4095 bytes fit") << QByteArray(4095, 'x') << "......\n.xxxxx\n......\n......" << QStringList();
    // The file has 6142 bytes, but the limit applies to the text without the CRs of its line ends:
    // 2047 times 2, plus 1, is exactly 4095.
    QTest::newRow("4095 bytes and CR LF pairs fit")
        << QByteArray("x\r\n").repeated(2047) + "x" << "......\n.x....\n.x....\n.x...." << QStringList();
    // One byte over the limit refuses the whole file; it is not shortened to fit.
    QTest::newRow("4096 bytes: too large") << QByteArray(4096, 'x') << QString()
        << QStringList{"This library file is too large: at most 4095 characters can be inserted."};
    // The two marker texts are not written to a file; the test turns them into special paths.
    QTest::newRow("cannot open") << QByteArray("<missing>") << QString() << QStringList{"Can't open file"};
    QTest::newRow("read fails after opening") << QByteArray("<proc>") << QString()
        << QStringList{"Read error", "/proc/self/mem"};
}

void tst_Document::library()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, after);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    QString path = dir.filePath("part.txt");
    if (file == "<proc>")
        path = "/proc/self/mem"; // opens as a regular file, its first read fails
    else if (file != "<missing>")
        QVERIFY(WriteBytes(path, file));

    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    Select(*doc, 1, 1, 1, 1);
    doc->RunCommand(ID_INSERT_LIBRARY); // Cancel in the chooser
    QCOMPARE(host.libraryAsked, 1);
    QVERIFY(doc->HasSelection());

    host.libraryAnswer = path;
    MessageLog log;
    doc->RunCommand(ID_INSERT_LIBRARY);
    QCOMPARE(log.texts, messages);
    // An empty picture in the table stands for a refused file: selection, undo ring and grid must
    // all be untouched.
    if (after.isEmpty()) {
        QVERIFY(doc->HasSelection());
        QCOMPARE(UndoSteps(*doc), 0);
        QCOMPARE(Picture(*doc), Blank(6, 4));
    } else {
        QVERIFY(!doc->HasSelection());
        QCOMPARE(UndoSteps(*doc), 1);
        QCOMPARE(Picture(*doc), after);
    }
}

// ---- Clipboard mapping ---------------------------------------------------------------

void tst_Document::clipboardToCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cells");

    QTest::newRow("printable ASCII") << "+-| *\r\n" << QByteArray("+-| *\r\n");
    QTest::newRow("Latin-1 is one byte each") << QString::fromUtf8("é\u00ff") << QByteArray("\xe9\xff");
    // A character that does not fit into one byte becomes a single question mark, so the columns
    // behind it stay aligned.
    QTest::newRow("beyond U+00FF") << QString::fromUtf8("a\u20acb") << QByteArray("a?b");
    // This character takes two UTF-16 units, but it must give one question mark and not two.
    QTest::newRow("surrogate pair is one character") << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
    // The length 5 carries the zero into the string, so the conversion is what stops there and not
    // the building of the test text.
    QTest::newRow("stops at U+0000") << QString::fromUtf16(u"ab\0cd", 5) << QByteArray("ab");
}

void tst_Document::clipboardToCells()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, cells);
    QCOMPARE(cliptext::ClipboardTextToCells(text), cells);
}

void tst_Document::cellsToClipboardRoundTrip()
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = cliptext::CellsToClipboardText(all);
    QCOMPARE(text.size(), all.size());
    // The list starts at byte 1, so position i must hold the character numbered i + 1; byte E9
    // becomes U+00E9, for example.
    for (int i = 0; i < text.size(); ++i)
        QCOMPARE(int(text.at(i).unicode()), i + 1);
    QCOMPARE(cliptext::ClipboardTextToCells(text), all);
}

// No application object is created, so these tests must do without widgets and the system
// clipboard; the fake host takes their place.
QTEST_APPLESS_MAIN(tst_Document)
#include "tst_document.moc"
