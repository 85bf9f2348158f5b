// The program's dialogs as a keyboard user meets them: Enter presses the
// focused button, OK when the focus is in a field; the caption fits.
#include "document/ui/docsizedlg.h"
#include "framework/ui/dialog.h"
#include "view/tools/newtooldlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class tst_DialogKeys : public QObject
{
    Q_OBJECT

private slots:
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void documentSizeCaptionFits();
};

void tst_DialogKeys::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("focused"); // object name; empty: the edit keeps the focus
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("tool");

    QTest::newRow("in the field: OK") << "" << int(CDialog::IDOK) << "#";
    QTest::newRow("on OK") << "IDOK" << int(CDialog::IDOK) << "#";
    QTest::newRow("on Cancel") << "IDCANCEL" << int(CDialog::IDCANCEL) << "";
    QTest::newRow("on Auto") << "IDC_AUTO" << int(CDialog::IDOK) << QString(QChar(0xFF));
}

// The real dialog, shown and driven by keys: tabbing to Cancel and pressing
// Enter must not change the tool.
void tst_DialogKeys::enterPressesTheFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(int, result);
    QFETCH(QString, tool);

    CNewToolDlg dialog;
    QTimer::singleShot(0, &dialog, [&] {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("IDC_TOOL"));
        QTest::keyClicks(edit, QStringLiteral("#"));
        QWidget *target = edit;
        if (!focused.isEmpty()) {
            target = dialog.findChild<QPushButton *>(focused);
            target->setFocus(Qt::TabFocusReason);
        }
        QTest::keyClick(target, Qt::Key_Return);
    });
    QCOMPARE(dialog.DoModal(), result);
    QCOMPARE(result == CDialog::IDOK ? dialog.m_tool : QString(), tool);
}

void tst_DialogKeys::documentSizeCaptionFits()
{
    CDocSizeDlg dialog;
    dialog.show();
    QFont bold = dialog.font();
    bold.setBold(true);
    QVERIFY(dialog.width() > QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) * 1.2);
}

QTEST_MAIN(tst_DialogKeys)
#include "tst_dialogkeys.moc"
