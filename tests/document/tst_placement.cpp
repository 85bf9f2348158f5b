// Text placed on the grid, the region's text, Cut, Copy, Paste and the
// library.

#include "common/docchecks.h"

#include "commands/commandids.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ids;

// Runs the commands that put text on the grid or take it off, and checks the cells, selection,
// undo steps and messages they leave. Paste, Insert Text and Insert Library get their text from
// FakeHost or a file and place it at the insertion point, growing the grid where needed; Copy and
// Cut send the selected block to the host's clipboard. A selection is two corners, the right and
// bottom ones one past the last cell, and equal corners make an insertion point. In the pictures a
// dot is a blank cell.
class tst_Placement : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void placeText_data();
    void placeText();
    void placeTextPastLargest_data();
    void placeTextPastLargest();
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
};

void tst_Placement::placeText_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("selected"); // the corners afterwards

    // A 6x4 grid holding a plus sign at (3, 2). What reaches past the right
    // or bottom edge grows the grid; the placed text is selected.
    QTest::newRow("a b CR LF c d") << QPoint(3, 2) << QByteArray("ab\r\ncd") << "......\n......\n...ab.\n...cd."
                                   << QList<int>{3, 2, 5, 4};
    // From column 4 the five digits fill columns 4 to 8, so the width becomes 9 and the selection
    // ends at 9. The second line starts at column 4 again, not at column 0.
    QTest::newRow("past the right edge: wider, next line at the anchor")
        << QPoint(4, 0) << QByteArray("12345\nxy") << "....12345\n....xy...\n...+.....\n........."
        << QList<int>{4, 0, 9, 2};
    // The lines take rows 3 and 4, so the height goes from 4 to 5 and the bottom corner is 5.
    QTest::newRow("past the last row: taller") << QPoint(0, 3) << QByteArray("ab\ncd")
                                                << "......\n......\n...+..\nab....\ncd...."
                                                << QList<int>{0, 3, 2, 5};
    // A line end alone opens no new row: the bottom corner stays 4, and a fifth row would come
    // only with a character after the LF.
    QTest::newRow("LF at the end of the last row grows nothing")
        << QPoint(1, 3) << QByteArray("ab\n") << "......\n......\n...+..\n.ab..." << QList<int>{1, 3, 3, 4};
    // Nothing is written and the corners stay equal, so the anchor remains an insertion point. The
    // placement still counts as an edit with its own undo step, as the checks shared by all rows
    // demand.
    QTest::newRow("empty text") << QPoint(2, 1) << QByteArray() << "......\n......\n...+..\n......"
                                << QList<int>{2, 1, 2, 1};
    QTest::newRow("only CR and LF") << QPoint(0, 0) << QByteArray("\r\n\r\r\n") << "......\n......\n...+..\n......"
                                    << QList<int>{0, 0, 0, 0};
    // The blanks in the text are placed like any character. The three cells are columns 2 to 4, so
    // the minus lands on the plus at column 3 and the right corner is 5.
    QTest::newRow("blanks cover, plus overwritten") << QPoint(2, 2) << QByteArray(" - ")
                                                    << "......\n......\n...-..\n......" << QList<int>{2, 2, 5, 3};
    QTest::newRow("tab one cell") << QPoint(0, 1) << QByteArray("\tz") << "......\n\tz....\n...+..\n......"
                                  << QList<int>{0, 1, 2, 2};
}

void tst_Placement::placeText()
{
    QFETCH(QPoint, anchor);
    QFETCH(QByteArray, text);
    QFETCH(QString, after);
    QFETCH(QList<int>, selected);
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    Draw(*doc, "......\n......\n...+..");
    const QString before = Picture(*doc);
    CountingView view;
    doc->AddView(&view);
    Select(*doc, anchor.x(), anchor.y(), anchor.x(), anchor.y());

    // PlaceText returns the columns and rows it had to cut; zero for both means that all the text
    // found room, if need be by growth.
    QCOMPARE(doc->PlaceText(text.constData()), QSize(0, 0));
    QCOMPARE(Picture(*doc), after);
    QCOMPARE((QList<int>{doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2}), selected);
    QVERIFY(doc->IsModified());
    // Growing, writing and selecting together must reach the views as a single update, and the
    // undo ring as a single step.
    QCOMPARE(view.updates, 1);
    QCOMPARE(UndoSteps(*doc), 1);
    // One Undo takes the text and the growth back; a selection past the old
    // edges goes with them.
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), before);
    // The corners may equal the old width 6 or height 4, since they lie one past the last cell.
    // The text placed at row 3 with a bottom corner of 5 therefore loses its selection, while the
    // one ending at row 4 keeps it.
    QCOMPARE(doc->HasSelection(), selected[2] <= 6 && selected[3] <= 4);
    doc->OnEditRedo();
    QCOMPARE(Picture(*doc), after);
}

void tst_Placement::placeTextPastLargest_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QSize>("cut");
    QTest::addColumn<QString>("message");

    // Ten characters from column 250 would end at 260, four past the limit of 256.
    QTest::newRow("columns") << QPoint(250, 0) << QByteArray(10, 'x') << QSize(4, 0)
                             << "The text reaches past the largest drawing (256 x 256 characters): 4 columns of it cut.";
    // Row 255 is the last one possible, so "a" is placed and the line with "b" is cut. The message
    // names only the direction that lost something and uses the singular for one.
    QTest::newRow("a row") << QPoint(0, 255) << QByteArray("a\nb") << QSize(0, 1)
                           << "The text reaches past the largest drawing (256 x 256 characters): 1 row of it cut.";
}

void tst_Placement::placeTextPastLargest()
{
    QFETCH(QPoint, anchor);
    QFETCH(QByteArray, text);
    QFETCH(QSize, cut);
    QFETCH(QString, message);
    FakeHost host;
    auto doc = MakeDoc(host, 256, 256);
    host.clipboard = text;
    Select(*doc, anchor.x(), anchor.y(), anchor.x(), anchor.y());
    DocRoute(*doc).Command(ID_EDIT_PASTE);
    QCOMPARE(QSize(doc->m_width, doc->m_height), QSize(256, 256));
    QCOMPARE(host.statusMessages, QStringList{message});
    QCOMPARE(doc->m_rows[anchor.y()][anchor.x()], text.at(0));
    // Paste has moved the selection to the placed text, so the insertion point is set again before
    // PlaceText is called directly for its return value.
    Select(*doc, anchor.x(), anchor.y(), anchor.x(), anchor.y());
    QCOMPARE(doc->PlaceText(text.constData()), cut);
}

void tst_Placement::regionText_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<int>>("selection"); // empty: none
    QTest::addColumn<QByteArray>("text");

    // The clipboard text keeps trailing blanks, so an empty 80 x 24 grid gives 24 rows of 80
    // blanks and CR LF, 1968 bytes.
    const QByteArray fullRow = QByteArray(80, ' ') + "\r\n";
    QTest::newRow("no selection: whole 80x24") << QSize(80, 24) << QList<int>{} << fullRow.repeated(24);
    // The corners (2, 3) and (5, 7) take in columns 2 to 4 and rows 3 to 6. The short and blank
    // rows are filled out to three characters, which keeps the block rectangular when it is
    // pasted.
    QTest::newRow("columns 2-4, rows 3-6") << QSize(8, 8) << QList<int>{2, 3, 5, 7}
                                           << QByteArray("cde\r\nCDE\r\nx  \r\n   \r\n");
    QTest::newRow("dragged the other way") << QSize(8, 8) << QList<int>{5, 7, 2, 3}
                                           << QByteArray("cde\r\nCDE\r\nx  \r\n   \r\n");
    QTest::newRow("insertion point") << QSize(8, 8) << QList<int>{3, 3, 3, 3} << QByteArray();
    // Rows 1 to 5 are selected with no columns, so each gives just its line end. With equal rows,
    // as in the next case, there is no line at all and the text is empty.
    QTest::newRow("equal columns") << QSize(8, 8) << QList<int>{4, 1, 4, 6} << QByteArray("\r\n").repeated(5);
    QTest::newRow("equal rows") << QSize(8, 8) << QList<int>{1, 4, 6, 4} << QByteArray();
}

void tst_Placement::regionText()
{
    QFETCH(QSize, size);
    QFETCH(QList<int>, selection);
    QFETCH(QByteArray, text);
    FakeHost host;
    auto doc = MakeDoc(host, size.width(), size.height());
    // The 80 x 24 case stays blank, as its expected text is nothing but blanks.
    if (size.width() == 8)
        Draw(*doc, "\n\n\nabcdefgh\nABCDEFGH\n..x.....");
    if (!selection.isEmpty())
        Select(*doc, selection[0], selection[1], selection[2], selection[3]);
    CountingView view;
    doc->AddView(&view);

    DocRoute(*doc).Command(ID_EDIT_COPY);
    QCOMPARE(Clip(host), (text));
    // Copy must leave the document as it was: selection, modified flag, undo ring and views.
    QCOMPARE(doc->HasSelection(), !selection.isEmpty());
    QVERIFY(!doc->IsModified());
    QCOMPARE(UndoSteps(*doc), 0);
    QCOMPARE(view.updates, 0);
}

void tst_Placement::cut()
{
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    Draw(*doc, "abcdef\nghijkl\nmnopqr");
    const QString before = Picture(*doc);
    QVERIFY(!Enabled(*doc, ID_EDIT_CUT));
    // The drag runs from the lower right to the upper left, so the corners have to be put in order
    // first: columns 1 to 3 of rows 0 and 1.
    Select(*doc, 4, 2, 1, 0);
    QVERIFY(Enabled(*doc, ID_EDIT_CUT));
    CountingView view;
    doc->AddView(&view);

    DocRoute(*doc).Command(ID_EDIT_CUT);
    QCOMPARE(Clip(host), QByteArray("bcd\r\nhij\r\n"));
    QCOMPARE(Picture(*doc), QString("a...ef\ng...kl\nmnopqr\n......"));
    QVERIFY(!doc->HasSelection());
    QVERIFY(doc->IsModified());
    QCOMPARE(view.updates, 1);
    doc->OnEditUndo();
    QCOMPARE(Picture(*doc), before);
    // Undo brings back the cells but not the selection that Cut dropped.
    QVERIFY(!doc->HasSelection());
}

void tst_Placement::cutInsertionPoint()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);
    Draw(*doc, "abcd");
    Select(*doc, 1, 0, 1, 0);
    DocRoute(*doc).Command(ID_EDIT_CUT);
    QCOMPARE(Clip(host), (QByteArray()));
    QCOMPARE(Picture(*doc), QString("abcd\n...."));
    QVERIFY(!doc->HasSelection());
    // Cutting an insertion point removes no cell, yet it runs as a full Cut: the selection goes,
    // the document is marked modified and a step is recorded.
    QVERIFY(doc->IsModified());
    QCOMPARE(UndoSteps(*doc), 1);
}

void tst_Placement::copyThenPaste()
{
    FakeHost host;
    auto doc = MakeDoc(host, 8, 6);
    Draw(*doc, "+--+\n|  |\n+--+");
    // The right corner 5 takes one blank column beyond the box, so the copied block is 5 x 3.
    // Pasted at (3, 2) it covers columns 3 to 7 and rows 2 to 4, which fits the 8 x 6 grid without
    // growth.
    Select(*doc, 0, 0, 5, 3);
    DocRoute(*doc).Command(ID_EDIT_COPY);
    Select(*doc, 3, 2, 3, 2);
    QVERIFY(Enabled(*doc, ID_EDIT_PASTE));
    DocRoute(*doc).Command(ID_EDIT_PASTE);
    QCOMPARE(Picture(*doc), QString("+--+....\n"
                                    "|..|....\n"
                                    "+--+--+.\n"
                                    "...|..|.\n"
                                    "...+--+.\n"
                                    "........"));
}

void tst_Placement::needsSelection_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("message");

    QTest::newRow("Paste") << ID_EDIT_PASTE << "Please Shift+Click an insertion point before using this command";
    QTest::newRow("Insert Library") << ID_INSERT_LIBRARY
                                    << "Please Shift+Click an insertion point before using this command";
    QTest::newRow("Insert Text") << ID_INSERT_TEXT
                                 << "Please use Shift+Click to select an insertion point before using this command";
}

void tst_Placement::needsSelection()
{
    QFETCH(int, id);
    QFETCH(QString, message);
    FakeHost host;
    host.clipboard = QByteArray("x");
    host.textAnswer = QByteArray("x");
    // A path that cannot be opened: if the command got as far as the file, a second message would
    // show up in the log.
    host.libraryAnswer = QString("/nonexistent");
    auto doc = MakeDoc(host, 4, 2);
    QVERIFY(Enabled(*doc, id)); // Paste follows the clipboard, not the selection
    MessageLog log;
    // The command counts as handled even though it only shows the message.
    QVERIFY(DocRoute(*doc).Command(id));
    QCOMPARE(log.texts, QStringList{message});
    // The selection is checked before the host is asked, so the user never enters a text or picks
    // a file that could not be placed.
    QCOMPARE(host.textAsked + host.libraryAsked, 0);
    QCOMPARE(UndoSteps(*doc), 0);
    QVERIFY(!doc->IsModified());
}

void tst_Placement::pasteAndInsertText()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 2);

    // Nothing on the clipboard: Paste is disabled and places nothing.
    Select(*doc, 1, 0, 1, 0);
    QVERIFY(!Enabled(*doc, ID_EDIT_PASTE));
    // Sent in spite of being disabled, the command must itself cope with an empty clipboard and
    // keep the insertion point.
    DocRoute(*doc).Command(ID_EDIT_PASTE);
    QVERIFY(doc->HasSelection());
    QCOMPARE(UndoSteps(*doc), 0);

    // Cancel in Enter Text: nothing happens.
    DocRoute(*doc).Command(ID_INSERT_TEXT);
    QCOMPARE(host.textAsked, 1);
    QVERIFY(doc->HasSelection());
    QCOMPARE(UndoSteps(*doc), 0);

    // OK with an empty field: an empty placement, the insertion point left.
    host.textAnswer = QByteArray();
    DocRoute(*doc).Command(ID_INSERT_TEXT);
    QVERIFY(doc->HasInsertionPoint());
    QCOMPARE(UndoSteps(*doc), 1);
    QVERIFY(doc->IsModified());

    Select(*doc, 1, 1, 1, 1);
    host.textAnswer = QByteArray("hi");
    DocRoute(*doc).Command(ID_INSERT_TEXT);
    QCOMPARE(Picture(*doc), QString("....\n.hi."));
    // Nothing was cut, so the status bar has no news.
    QCOMPARE(host.statusMessages, QStringList());
}

void tst_Placement::library_data()
{
    QTest::addColumn<QByteArray>("file"); // "<missing>": no such file; "<proc>": unreadable
    QTest::addColumn<QString>("after");   // empty: nothing placed
    QTest::addColumn<QStringList>("messages");

    // The insertion point is (1, 1), hence the blank first row and first column in every expected
    // picture.
    const QString three = "......\n.ab...\n.cd...\n.ef...";
    QTest::newRow("three lines, last without line end") << QByteArray("ab\r\ncd\r\nef") << three << QStringList();
    QTest::newRow("three lines, last with line end") << QByteArray("ab\r\ncd\r\nef\r\n") << three << QStringList();
    QTest::newRow("LF line ends") << QByteArray("ab\ncd\nef\n") << three << QStringList();
    // The literal is split after \x1a because "e" and "f" are hex digits and would be read as part
    // of the escape.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("ab\ncd\x1a" "ef\n") << "......\n.ab...\n.cd...\n......" << QStringList();
    // The expected picture is a blank grid rather than an empty string, so this file counts as a
    // placement and must leave one undo step.
    QTest::newRow("empty file") << QByteArray() << Blank(6, 4) << QStringList();
    // Long parts grow the grid, up to the largest.
    const QString wide = QString(256, '.') + "\n." + QString(255, 'x') + "\n" + QString(256, '.') + "\n" + QString(256, '.');
    // Starting at column 1, only 255 of the 4095 characters fit into the 256 columns. The file is
    // within the size limit, so the cut brings up no message box.
    QTest::newRow("4095 bytes fit") << QByteArray(4095, 'x') << wide << QStringList();
    QStringList tall{"......"};
    for (int r = 1; r < 256; ++r)
        tall << ".x....";
    // The file has 6142 bytes, but a CR LF pair counts as one character: 2047 times two, plus the
    // last x, is exactly 4095. Of its 2048 lines, the 255 from row 1 down to row 255 are placed.
    QTest::newRow("4095 bytes and CR LF pairs fit")
        << QByteArray("x\r\n").repeated(2047) + "x" << tall.join('\n') << QStringList();
    QTest::newRow("4096 bytes: too large") << QByteArray(4096, 'x') << QString()
        << QStringList{"This library file is too large: at most 4095 characters can be inserted."};
    QTest::newRow("cannot open") << QByteArray("<missing>") << QString() << QStringList{"Can't open file"};
    // Both texts are expected in this order, the second being the path that failed.
    QTest::newRow("read fails after opening") << QByteArray("<proc>") << QString()
        << QStringList{"Read error", "/proc/self/mem"};
}

void tst_Placement::library()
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
    DocRoute(*doc).Command(ID_INSERT_LIBRARY); // Cancel in the chooser
    QCOMPARE(host.libraryAsked, 1);
    QVERIFY(doc->HasSelection());

    host.libraryAnswer = path;
    MessageLog log;
    DocRoute(*doc).Command(ID_INSERT_LIBRARY);
    QCOMPARE(log.texts, messages);
    // An empty string here means a refused file: the insertion point, the cells and the undo ring
    // must all be untouched.
    if (after.isEmpty()) {
        QVERIFY(doc->HasSelection());
        QCOMPARE(UndoSteps(*doc), 0);
        QCOMPARE(Picture(*doc), Blank(6, 4));
    } else {
        // Only the upper left corner is compared, since the other one depends on the text's
        // extent.
        QCOMPARE(doc->m_selX1, 1);
        QCOMPARE(doc->m_selY1, 1);
        QCOMPARE(UndoSteps(*doc), 1);
        QCOMPARE(Picture(*doc), after);
    }
}

QTEST_APPLESS_MAIN(tst_Placement)
#include "tst_placement.moc"
