// The mapping between the clipboard's text and the grid's one-byte cells.

#include "common/docchecks.h"

#include "document/cliptext.h"

#include <QtTest>

class tst_ClipboardText : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void clipboardToCells_data();
    void clipboardToCells();
    void cellsToClipboardRoundTrip();
};

void tst_ClipboardText::clipboardToCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cells");

    QTest::newRow("printable ASCII") << "+-| *\r\n" << QByteArray("+-| *\r\n");
    QTest::newRow("Latin-1 is one byte each") << QString::fromUtf8("é\u00ff") << QByteArray("\xe9\xff");
    QTest::newRow("beyond U+00FF") << QString::fromUtf8("a\u20acb") << QByteArray("a?b");
    // The character takes two UTF-16 units, yet must give a single question mark; replacing unit
    // by unit would give two.
    QTest::newRow("surrogate pair is one character") << QString::fromUtf8("a\U0001F600b") << QByteArray("a?b");
    // The length is passed because the literal holds a U+0000; without it the string would end
    // there and the row would not test the stop.
    QTest::newRow("stops at U+0000") << QString::fromUtf16(u"ab\0cd", 5) << QByteArray("ab");
}

void tst_ClipboardText::clipboardToCells()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, cells);
    QCOMPARE(cliptext::ClipboardTextToCells(text), cells);
}

void tst_ClipboardText::cellsToClipboardRoundTrip()
{
    QByteArray all;
    // Starts at 1 since a zero ends the conversion back to cells. The byte at index i is therefore
    // i + 1, which the loop below compares with the code unit.
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = cliptext::CellsToClipboardText(all);
    QCOMPARE(text.size(), all.size());
    for (int i = 0; i < text.size(); ++i)
        QCOMPARE(int(text.at(i).unicode()), i + 1);
    QCOMPARE(cliptext::ClipboardTextToCells(text), all);
}

QTEST_APPLESS_MAIN(tst_ClipboardText)
#include "tst_clipboardtext.moc"
