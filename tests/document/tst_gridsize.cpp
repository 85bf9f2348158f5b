// The grid's size: the one remembered at start-up, and File New asking
// for a new one.

#include "common/docchecks.h"

#include "commands/commandids.h"

#include <QtTest>

using namespace ids;

// Drives COrvendalDoc through its New hook and checks where the grid size comes from and what
// survives a change of it. A document built from RememberedSize() takes its first New silently,
// while a later one asks the host, whose sizeAnswer stands for the dialog's result. The settings
// store links the two: an accepted size is written there and read by the next document. The store
// is shared by the cases, so it is emptied before each.
class tst_GridSize : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void startupSize_data();
    void startupSize();
    void newDocument();
    void newDocumentSelection_data();
    void newDocumentSelection();
};

void tst_GridSize::startupSize_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QSize>("size");

    QTest::newRow("empty store") << QString() << QString() << QSize(80, 24);
    QTest::newRow("remembered 256x2") << "256" << "2" << QSize(256, 2);
    // Each side is clamped on its own to 2..256, so 1 and -7 both become 2, and 300 and 100000
    // both become 256.
    QTest::newRow("too small, clamped") << "1" << "-7" << QSize(2, 2);
    QTest::newRow("too large, clamped") << "300" << "100000" << QSize(256, 256);
}

void tst_GridSize::startupSize()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QSize, size);
    // The null strings of the "empty store" row write nothing, which leaves the keys absent and
    // brings in the 80 x 24 default.
    if (!x.isNull()) {
        CSettingsStore::WriteProfileString("default", "x", x);
        CSettingsStore::WriteProfileString("default", "y", y);
    }
    FakeHost host;
    COrvendalDoc doc(&host, COrvendalDoc::RememberedSize());
    QCOMPARE(QSize(doc.m_width, doc.m_height), size);
    QVERIFY(doc.RunNewHook());
    QCOMPARE(host.sizeAsked, 0);
    QCOMPARE(Picture(doc), Blank(size.width(), size.height()));
    for (int r = 0; r < doc.m_height; ++r)
        QCOMPARE(doc.m_rows[r][doc.m_width], '\0');
    // The hook stores the size really used, so the clamped rows find 2 or 256 here and no longer
    // the text written above.
    QCOMPARE(CSettingsStore::GetProfileInt("default", "x", 0), size.width());
    QCOMPARE(CSettingsStore::GetProfileInt("default", "y", 0), size.height());
}

void tst_GridSize::newDocument()
{
    FakeHost host;
    auto doc = MakeDoc(host, 4, 3);
    Draw(*doc, "ab\ncd");
    doc->PushUndo();

    // Cancel: the drawing, its history and the selection stay.
    Select(*doc, 1, 1, 1, 1);
    // With sizeAnswer still unset the host answers as Cancel, and the hook reports that by
    // returning false.
    QVERIFY(!doc->RunNewHook());
    QCOMPARE(host.sizeShown, QSize(4, 3));
    QCOMPARE(Picture(*doc), QString("ab..\ncd..\n...."));
    QVERIFY(doc->CanUndo());
    QCOMPARE(doc->m_selX1, 1);

    // OK: a blank grid of the new size, an empty ring, the size remembered.
    host.sizeAnswer = QSize(256, 2);
    QVERIFY(doc->RunNewHook());
    QCOMPARE(Picture(*doc), Blank(256, 2));
    QVERIFY(!doc->CanUndo());
    QVERIFY(!Enabled(*doc, ID_EDIT_UNDO));
    QCOMPARE(CSettingsStore::GetProfileInt("default", "x", 0), 256);
    QCOMPARE(CSettingsStore::GetProfileInt("default", "y", 0), 2);
    // Both New calls asked, the cancelled one included.
    QCOMPARE(host.sizeAsked, 2);

    // The next start uses that size without asking.
    FakeHost host2;
    COrvendalDoc next(&host2, COrvendalDoc::RememberedSize());
    QVERIFY(next.RunNewHook());
    QCOMPARE(QSize(next.m_width, next.m_height), QSize(256, 2));
    QCOMPARE(host2.sizeAsked, 0);
}

void tst_GridSize::newDocumentSelection_data()
{
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<bool>("kept");

    // The grid goes from 10x10 to 5x4.
    QTest::newRow("inside") << QList<int>{1, 1, 4, 3} << true;
    // Column 5 equals the new width, and the columns left are 0 to 4, so the anchor is no longer
    // on a cell.
    QTest::newRow("anchor outside") << QList<int>{5, 0, 0, 0} << false;
    // Row 4 only touches the new bottom edge, yet New drops the selection: a corner equal to the
    // height counts as outside.
    QTest::newRow("far corner outside") << QList<int>{0, 0, 2, 4} << false;
}

void tst_GridSize::newDocumentSelection()
{
    QFETCH(QList<int>, selection);
    QFETCH(bool, kept);
    FakeHost host;
    auto doc = MakeDoc(host, 10, 10);
    Select(*doc, selection[0], selection[1], selection[2], selection[3]);
    host.sizeAnswer = QSize(5, 4);
    QVERIFY(doc->RunNewHook());
    QCOMPARE(doc->HasSelection(), kept);
    // A selection is kept whole or dropped whole, never trimmed to the new grid; dropped means -1
    // in all four corners.
    if (kept)
        QCOMPARE((QList<int>{doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2}), selection);
    else
        QCOMPARE((QList<int>{doc->m_selX1, doc->m_selY1, doc->m_selX2, doc->m_selY2}),
                 (QList<int>{-1, -1, -1, -1}));
}

QTEST_APPLESS_MAIN(tst_GridSize)
#include "tst_gridsize.moc"
