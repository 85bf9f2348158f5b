// The settings file read and written in our plain format: files written by
// Qt's own INI format read the same, ours read the same in Qt's, and nothing
// in a value is decoded as a typed value.

#include "framework/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

namespace {

void WriteRaw(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(CSettingsStore::FilePath()).path());
    QFile f(CSettingsStore::FilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class tst_SettingsFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }
    void sameAsQtIni_data();
    void sameAsQtIni();
    void valuesArePlainStrings_data();
    void valuesArePlainStrings();
};

void tst_SettingsFormat::sameAsQtIni_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("value");
    QTest::newRow("integer") << "default" << "-1";
    QTest::newRow("path") << "Recent File List" << "/home/me/box.txt";
    QTest::newRow("commas, semicolon, equals") << "Recent File List" << "/home/me/a, b;c=d.txt";
    QTest::newRow("blanks around") << "default" << "  two blanks  ";
    QTest::newRow("quote and backslash") << "default" << "say \"\\x41\"";
    QTest::newRow("control characters") << "default" << "tab\there\nline\x01" "1";
    QTest::newRow("starts with @") << "default" << "@Variant(x)";
    QTest::newRow("beyond ASCII") << "Recent File List" << "/home/m\u00e9/\u2713.txt";
    QTest::newRow("beyond ASCII, quoted") << "Recent File List" << " /home/m\u00e9/a, b.txt";
    QTest::newRow("empty") << "default" << "";
}

// Both ways: a file of Qt's INI format, and one of ours read by Qt.
void tst_SettingsFormat::sameAsQtIni()
{
    QFETCH(QString, section);
    QFETCH(QString, value);
    const QString key = section + "/File1";
    {
        QSettings qt(CSettingsStore::FilePath(), QSettings::IniFormat);
        qt.setValue(key, value);
        qt.sync();
        QCOMPARE(qt.status(), QSettings::NoError);
    }
    QCOMPARE(CSettingsStore::GetProfileString(section, "File1", "missing"), value);

    CSettingsStore::RemoveAll();
    CSettingsStore::WriteProfileString(section, "File1", value);
    CSettingsStore::WriteProfileInt("Settings", "PreviewPages", 2);
    QSettings qt(CSettingsStore::FilePath(), QSettings::IniFormat);
    QCOMPARE(qt.value(key).toString(), value);
    QCOMPARE(qt.value("Settings/PreviewPages").toInt(), 2);
    QVERIFY(!qt.childGroups().contains("General"));
}

void tst_SettingsFormat::valuesArePlainStrings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("tool");

    QByteArray nested = "@Variant(";
    for (int i = 0; i < 25000; ++i)
        nested += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    nested += ")";
    QTest::newRow("a value nested 25,000 levels, on an overlong line") << "[default]\nx=40\ntool=" + nested + "\ny=30\n"
                                                                      << "missing";
    QTest::newRow("a list asking for 4 GiB")
        << QByteArray("[default]\r\nx=40\r\ntool=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xff)\r\ny=30\r\n")
        << QString("@Variant(" + QString(3, QChar(0)) + "\t" + QString(4, QChar(0xff)) + ")");
    QTest::newRow("a byte array") << QByteArray("[default]\nx=40\ntool=@ByteArray(43)\ny=30\n") << "@ByteArray(43)";
    QTest::newRow("a list") << QByteArray("[default]\nx = 40 \ntool=1, 2\ny=30 ; comment\n") << "1, 2";
    QTest::newRow("invalid") << QByteArray("[default]\nx=40\ntool=@Invalid()\ny=30\n") << "@Invalid()";
    QTest::newRow("escaped @") << QByteArray("[default]\nx=40\ntool=@@1\ny=30\n") << "@1";
}

// The typed forms are kept as their text, so an integer setting holding one
// is unreadable and takes its default; the values around it are read.
void tst_SettingsFormat::valuesArePlainStrings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, tool);
    WriteRaw(file);
    QCOMPARE(CSettingsStore::GetProfileString("default", "tool", "missing"), tool);
    QCOMPARE(CSettingsStore::GetProfileInt("default", "tool", 42), 42);
    QCOMPARE(CSettingsStore::GetProfileInt("default", "x", 0), 40);
    QCOMPARE(CSettingsStore::GetProfileInt("default", "y", 0), 30);
}

QTEST_APPLESS_MAIN(tst_SettingsFormat)
#include "tst_settingsformat.moc"
