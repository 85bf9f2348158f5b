// What leaves the program as text: the used extent and the block a command
// takes, Copy As on the clipboard, the LF text file, the HTML page and the
// SVG writer's output, all without an application object.

#include "common/docfixture.h"

#include "document/drawingexport.h"
#include "document/exportsource.h"
#include "document/svgexport.h"
#include "commands/commandids.h"

#include <QFile>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace drawingexport;

namespace {

// A block of rows from a picture ('.' a blank).
QList<QByteArray> Block(const QString &picture)
{
    // Each character becomes one byte, so a byte's index is its column. A literal full stop can't
    // be drawn this way, and characters outside Latin-1 must be poked into the rows afterwards, as
    // the tests below do.
    QList<QByteArray> rows;
    for (const QString &row : picture.split(QLatin1Char('\n')))
        rows << row.toLatin1().replace('.', ' ');
    return rows;
}

// The elements of an SVG by name, each with its attributes and text, after
// checking the document is well-formed.
struct SvgElement
{
    QString name;
    QXmlStreamAttributes attributes;
    // Filled for "text" elements and empty for the rest.
    QString text;
};

// The error string is written only on failure, so callers pass an empty one and check it before
// trusting the list, which then holds just the elements read up to the fault.
QList<SvgElement> Parse(const QByteArray &svg, QString *error)
{
    QList<SvgElement> elements;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Name and attributes are copied first because readElementText moves the reader on to
            // the end tag. That call also raises an error if a text element has child elements.
            SvgElement e{xml.name().toString(), xml.attributes(), {}};
            if (e.name == QLatin1String("text"))
                e.text = xml.readElementText();
            elements << e;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return elements;
}

int Count(const QList<SvgElement> &elements, const QString &name)
{
    // The cast lets QCOMPARE, which wants the same type on both sides, compare the result with the
    // int columns.
    return int(std::count_if(elements.begin(), elements.end(), [&](const SvgElement &e) { return e.name == name; }));
}

// Fixed numbers, so the coordinates expected below can be worked out by hand and don't hang on
// measuring a real font.
svgexport::CSvgMetrics Metrics()
{
    svgexport::CSvgMetrics m;
    m.cell = QSize(8, 16);
    m.fontPixelSize = 13;
    m.ascent = 12;
    m.fontFamily = QStringLiteral("DejaVu Sans Mono");
    return m;
}

} // namespace

// Each _data slot supplies the rows for the slot of the same name, which then runs once per row.
// Exact output is compared, so a change in blanks, line ends or escaping shows up as a failure.
class tst_Export : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row, so settings stored by one case can't reach the next.
    void init() { CSettingsStore::RemoveAll(); }

    void usedExtent_data();
    void usedExtent();
    void exportRectPrefersACoveringSelection();
    void copyAs_data();
    void copyAs();
    void copyAsLeavesTheDrawingAlone();
    void textFileIsUtf8();
    void htmlPage();
    void svgRowsAreText();
    void lineArt_data();
    void lineArt();
    void drawingSize_data();
    void drawingSize();
};

void tst_Export::usedExtent_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("extent");
    QTest::newRow("blank") << Blank(6, 4) << QRect();
    QTest::newRow("one cell") << "......\n"
                                 "...*..\n"
                                 "......\n"
                                 "......" << QRect(3, 1, 1, 1);
    QTest::newRow("a box off the corner") << "......\n"
                                             ".+--+.\n"
                                             ".|..|.\n"
                                             ".+--+." << QRect(1, 1, 4, 3);
    // The extent is the union over rows: x sets the left edge at column 0 and b the right at
    // column 5, giving 6 by 3. The blank row between counts, the one below doesn't.
    QTest::newRow("rows of different reach") << "....ab\n"
                                                "......\n"
                                                "x.....\n"
                                                "......" << QRect(0, 0, 6, 3);
}

void tst_Export::usedExtent()
{
    QFETCH(QString, picture);
    QFETCH(QRect, extent);
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    Draw(*doc, picture);
    QCOMPARE(UsedExtent(doc->m_rows, doc->m_width, doc->m_height), extent);
}

void tst_Export::exportRectPrefersACoveringSelection()
{
    FakeHost host;
    auto doc = MakeDoc(host, 6, 4);
    // A blank drawing yields one cell at the origin here, where UsedExtent gives an empty
    // rectangle.
    QCOMPARE(ExportRect(*doc), QRect(0, 0, 1, 1));
    Draw(*doc, "......\n"
               "..ab..\n"
               "..cd..");
    QCOMPARE(ExportRect(*doc), QRect(2, 1, 2, 2));
    // A rectangle is taken as it is, blanks and all, whichever way it was
    // dragged; an insertion point or a band of no width takes the drawing.
    Select(*doc, 5, 3, 1, 0);
    // The corners are put in order and the far edges are exclusive: columns 1 to 4 and rows 0 to
    // 2, hence 4 by 3.
    QCOMPARE(ExportRect(*doc), QRect(1, 0, 4, 3));
    Select(*doc, 4, 2, 4, 2);
    QCOMPARE(ExportRect(*doc), QRect(2, 1, 2, 2));
    Select(*doc, 1, 0, 1, 3);
    QCOMPARE(ExportRect(*doc), QRect(2, 1, 2, 2));
}

void tst_Export::copyAs_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("text");
    // The drawing's extent is the three rows; the middle one is blank.
    QTest::newRow("markdown") << ids::ID_EDIT_COPY_AS_MARKDOWN
                              << QByteArray("```text\n+-+ x\n\n+-+\n```\n");
    // Blanks are trimmed after the prefix is added, so the blank middle row becomes a bare "//"
    // with no space behind it.
    QTest::newRow("slashes") << ids::ID_EDIT_COPY_AS_SLASHES << QByteArray("// +-+ x\n//\n// +-+\n");
    QTest::newRow("hashes") << ids::ID_EDIT_COPY_AS_HASHES << QByteArray("# +-+ x\n#\n# +-+\n");
    QTest::newRow("stars") << ids::ID_EDIT_COPY_AS_STARS << QByteArray(" * +-+ x\n *\n * +-+\n");
    QTest::newRow("plain text") << ids::ID_EDIT_COPY_AS_TEXT << QByteArray("+-+ x\n\n+-+\n");
}

void tst_Export::copyAs()
{
    QFETCH(int, command);
    QFETCH(QByteArray, text);
    FakeHost host;
    auto doc = MakeDoc(host, 8, 5);
    Draw(*doc, "........\n"
               ".+-+.x..\n"
               "........\n"
               ".+-+....");
    // Sent by command id rather than by calling a formatter, so the routing and the clipboard
    // write are tested too.
    QVERIFY(DocRoute(*doc).Command(command));
    // The fallback makes a command that copied nothing fail as a readable mismatch.
    QCOMPARE(host.clipboard.value_or("(none)"), text);
}

void tst_Export::copyAsLeavesTheDrawingAlone()
{
    FakeHost host;
    auto doc = MakeDoc(host, 8, 5);
    Draw(*doc, "ab......\n"
               "cd......\n"
               "......zz");
    const QString before = Picture(*doc);
    // A selection is taken as it is: its trailing blanks and blank rows go.
    Select(*doc, 0, 0, 4, 4);
    QVERIFY(DocRoute(*doc).Command(ids::ID_EDIT_COPY_AS_MARKDOWN));
    // The 4 by 4 selection leaves out zz, so its last two rows are blank and vanish before the
    // closing fence.
    QCOMPARE(host.clipboard.value_or("(none)"), QByteArray("```text\nab\ncd\n```\n"));
    QCOMPARE(Picture(*doc), before);
    // Copying must not count as an edit: no modified flag, no undo step, and the selection stays.
    QVERIFY(!doc->IsModified());
    QVERIFY(!doc->CanUndo());
    QVERIFY(doc->HasSelection());
}

void tst_Export::textFileIsUtf8()
{
    QList<QByteArray> block = Block("caf...\n"
                                    "......\n"
                                    "......");
    block[0][3] = char(0xE9);
    // Byte E9 becomes the two UTF-8 bytes C3 A9, and both trailing blank rows are dropped.
    QCOMPARE(PlainTextUtf8(block), QByteArray("caf\xC3\xA9\n"));
    // An entirely blank block gives no bytes at all, not a lone line end.
    QCOMPARE(PlainTextUtf8(Block(".")), QByteArray());
}

void tst_Export::htmlPage()
{
    QList<QByteArray> block = Block("<a>&\"b\n"
                                    "......\n"
                                    "x.....\n"
                                    "......");
    // A control byte has no place in HTML text; the page is expected to show U+FFFD, the bytes EF
    // BF BD, instead.
    block[2][1] = '\x01';
    const QByteArray page = HtmlPage(block, QStringLiteral("box<1>.txt"));
    // Unlike the plain text, the page keeps the last blank row as an empty line, so its height
    // matches the block. Blanks at the end of a row still go, and the title is escaped like the
    // body.
    QCOMPARE(page, QByteArray("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                              "<title>box&lt;1&gt;.txt</title>\n</head>\n<body>\n<pre>\n"
                              "&lt;a&gt;&amp;&quot;b\n\nx\xEF\xBF\xBD\n\n"
                              "</pre>\n</body>\n</html>\n"));
}

void tst_Export::svgRowsAreText()
{
    QList<QByteArray> block = Block("+--+..\n"
                                    "|<&|.x\n"
                                    "......\n"
                                    "+--+..");
    block[1][4] = char(0xFC);
    const QByteArray svg = svgexport::SvgImage(block, Metrics(), svgexport::Style::Text);
    QString error;
    const QList<SvgElement> elements = Parse(svg, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(elements.first().name, QStringLiteral("svg"));
    // A margin of one cell on every side.
    QCOMPARE(elements.first().attributes.value("width").toString(), QStringLiteral("64"));
    // Six columns of 8 plus two margins of 8 make 64; four rows of 16 plus two margins of 16 make
    // 96.
    QCOMPARE(elements.first().attributes.value("height").toString(), QStringLiteral("96"));

    QStringList texts, ys;
    for (const SvgElement &e : elements) {
        if (e.name != QLatin1String("text"))
            continue;
        texts << e.text;
        ys << e.attributes.value("y").toString();
        QCOMPARE(e.attributes.value("x").toString(), QStringLiteral("8"));
        // Without this attribute a viewer would collapse runs of blanks and shift the characters
        // after them.
        QCOMPARE(e.attributes.value("xml:space").toString(), QStringLiteral("preserve"));
    }
    QCOMPARE(texts, (QStringList{"+--+", QStringLiteral("|<&|\u00FCx"), "+--+"}));
    // A baseline is the top margin plus the row's offset plus the ascent: 16 + 0 + 12 = 28 for row
    // 0 and 16 + 48 + 12 = 76 for row 3. The blank row 2 has no element, but its space remains.
    QCOMPARE(ys, (QStringList{"28", "44", "76"}));
}

void tst_Export::lineArt_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("heads");
    QTest::addColumn<QStringList>("texts");
    // Strokes run through the corners, so each side is one line however many cells it has, and no
    // character is left over as text.
    QTest::newRow("a box is four strokes") << "+--+\n"
                                              "|..|\n"
                                              "+--+" << 4 << 0 << QStringList();
    // Cells turned into strokes become blanks in the text, which keeps the label in its column:
    // two blanks stand for the wall and the gap.
    QTest::newRow("a label inside stays text") << "+------+\n"
                                                  "|.Box*.|\n"
                                                  "+------+" << 4 << 0 << QStringList{"  Box*"};
    // Each arrow is a single line with a polygon at both ends, one across and one down.
    QTest::newRow("arrows at the ends") << "<-->...\n"
                                           ".......\n"
                                           "...^...\n"
                                           "...|...\n"
                                           "...v..." << 2 << 4 << QStringList();
    // The plus belongs to both strokes and doesn't split them into four.
    QTest::newRow("a crossing is two strokes") << "..|..\n"
                                                  "--+--\n"
                                                  "..|.." << 2 << 0 << QStringList();
    // With no stroke beside it, an arrowhead character stays text as well.
    QTest::newRow("a plus among letters is a letter") << "a+b.C++.>" << 0 << 0 << QStringList{"a+b C++ >"};
    QTest::newRow("a lone dash is a stroke") << "x.-.y" << 1 << 0 << QStringList{"x   y"};
}

void tst_Export::lineArt()
{
    QFETCH(QString, picture);
    QFETCH(int, lines);
    QFETCH(int, heads);
    QFETCH(QStringList, texts);
    const QByteArray svg = svgexport::SvgImage(Block(picture), Metrics(), svgexport::Style::LineArt);
    QString error;
    const QList<SvgElement> elements = Parse(svg, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Strokes and heads are compared by number, not by position.
    QCOMPARE(Count(elements, QStringLiteral("line")), lines);
    QCOMPARE(Count(elements, QStringLiteral("polygon")), heads);
    QStringList shown;
    for (const SvgElement &e : elements)
        if (e.name == QLatin1String("text"))
            shown << e.text;
    QCOMPARE(shown, texts);
}

void tst_Export::drawingSize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty: the smallest grid") << QByteArray() << QSize(2, 2);
    // The final line end doesn't open a fourth row.
    QTest::newRow("CR LF ends") << QByteArray("abc\r\nde\r\nf\r\n") << QSize(3, 3);
    QTest::newRow("last line without an end") << QByteArray("a\nb\ncdefg") << QSize(5, 3);
    // CR is dropped only in front of LF. Here it takes a cell in both lines, so the first is a, b,
    // CR, c: four wide.
    QTest::newRow("a lone CR is a cell") << QByteArray("ab\rc\nx\r") << QSize(4, 2);
    // The length is given because the constructor would otherwise stop at the first zero; 12
    // includes the literal's own terminator. The rest of the line is skipped up to its LF, so xyz
    // still counts as a second row and sets the width.
    QTest::newRow("a zero ends the line's text") << QByteArray("ab\0cdef\nxyz", 12) << QSize(3, 2);
    // If reading went on past Ctrl-Z, the 300 characters would push the width to its limit.
    QTest::newRow("Ctrl-Z ends the text") << QByteArray("abc\n\x1A" + QByteArray(300, 'x')) << QSize(3, 2);
    QTest::newRow("at most 256 across") << QByteArray(300, '-') << QSize(256, 2);
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += "*\r\n";
    QTest::newRow("at most 256 down") << many << QSize(2, 256);
}

void tst_Export::drawingSize()
{
    QFETCH(QByteArray, text);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drawing.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    // Closing flushes the buffered bytes, so the reader below sees the whole file.
    file.close();
    CGridRows rows;
    int width = 0;
    int height = 0;
    QCOMPARE(exportsource::ReadGrownToFit(path, rows, width, height), textfile::ReadResult::Ok);
    QCOMPARE(QSize(width, height), size);
    // The grid must hold exactly as many rows as the reported height, including rows added to
    // reach the minimum.
    QCOMPARE(int(rows.rows.size()), height);
}

// The test class is declared in a source file, so moc's output has to be included after it for the
// Q_OBJECT parts to be defined.
QTEST_APPLESS_MAIN(tst_Export)
#include "tst_export.moc"
