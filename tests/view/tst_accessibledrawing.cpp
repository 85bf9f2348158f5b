/*
 * Fills a small document by hand, attaches a view and compares what the view's accessible
 * interface reports with the expected name, text, caret, description and selection. The cells and
 * selection corners are written straight into the document after the view's initial update, and
 * the interface is queried only after that.
 */
#include "document/orvendaldoc.h"
#include "framework/settingsstore.h"
#include "view/access/accessibledrawing.h"
#include "view/orvendalview.h"

#include <QAccessible>
#include <QTest>

#include <memory>

// The drawing as assistive technology reads it, through Qt's accessibility
// interfaces in the process itself (the AT-SPI scenario reads it off the bus).

class tst_AccessibleDrawing : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so no row starts with settings stored by an earlier one.
    void init() { CSettingsStore::RemoveAll(); }
    void readsAsText_data();
    void readsAsText();
};

void tst_AccessibleDrawing::readsAsText_data()
{
    // The four numbers are x1, y1, x2, y2.
    QTest::addColumn<QList<int>>("selection"); // the corners; empty: none
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("selected");     // the text selection's text

    // A 4 x 3 drawing: offsets count 5 a row, the line end included.
    QTest::newRow("insertion point: the caret on it") << QList<int>{2, 1, 2, 1} << 7 << "b, column 2, row 1" << "";
    // The second corner is exclusive: from (1, 0) to (3, 2) the last cell is (2, 1). The text runs
    // from offset 1 to offset 1 * 5 + 2 = 7 inclusive and so takes in the line end between the
    // rows.
    QTest::newRow("a block: the text from its first to its last cell")
        << QList<int>{1, 0, 3, 2} << 0 << "a, column 0, row 0" << "bc \n ab";
    QTest::newRow("no selection: the top-left cell") << QList<int>{} << 0 << "a, column 0, row 0" << "";
}

void tst_AccessibleDrawing::readsAsText()
{
    QFETCH(QList<int>, selection);
    QFETCH(int, caret);
    QFETCH(QString, description);
    QFETCH(QString, selected);
    COrvendalDoc doc(nullptr, QSize(4, 3));
    doc.SetTitle(QStringLiteral("note.txt"));
    COrvendalView view;
    doc.AddView(&view);
    view.OnInitialUpdate();
    const char *rows[] = {"abc ", " abc", "    "};
    // Copies exactly the 4 cells of a row, leaving out the literal's terminating null.
    for (int r = 0; r < 3; ++r)
        std::memcpy(doc.m_rows[r], rows[r], 4);
    if (!selection.isEmpty()) {
        doc.m_selX1 = selection[0];
        doc.m_selY1 = selection[1];
        doc.m_selX2 = selection[2];
        doc.m_selY2 = selection[3];
    }

    QAccessibleInterface *drawing = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(drawing);
    QCOMPARE(drawing->text(QAccessible::Name), QString("note.txt drawing, 4 by 3"));
    QAccessibleTextInterface *text = drawing->textInterface();
    QVERIFY(text);
    // Line ends stand between rows but not after the last, giving 3 * 4 + 2 = 14 characters.
    QCOMPARE(text->text(0, text->characterCount()), QString("abc \n abc\n    "));
    QCOMPARE(text->cursorPosition(), caret);
    QCOMPARE(drawing->text(QAccessible::Description), description);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(text->selectionCount(), selected.isEmpty() ? 0 : 1);
    // With no selection expected, start and end must enclose an empty text.
    QCOMPARE(text->text(start, end), selected);
    // The view is declared after the document and so is destroyed first; it is detached here while
    // both still exist.
    doc.RemoveView(&view);
}

QTEST_MAIN(tst_AccessibleDrawing)
#include "tst_accessibledrawing.moc"
