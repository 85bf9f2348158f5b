// The program's dialogs as a keyboard user meets them: Enter presses the
// focused button, OK when the focus is in a field; the caption fits.
#include "document/ui/docsizedlg.h"
#include "document/ui/textdlg.h"
#include "framework/ui/dialog.h"
#include "framework/ui/printsetupdlg.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/keysdlg.h"
#include "view/tools/newtooldlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

enum class Dialog { DocSize, Text, NewTool, About, PrintSetup, Keys };

class tst_DialogKeys : public QObject
{
    Q_OBJECT

private slots:
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void captionFits_data();
    void captionFits();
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

void tst_DialogKeys::captionFits_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("title");
    QTest::newRow("File > New") << int(Dialog::DocSize) << "Enter Document Size";
    QTest::newRow("Insert > Text") << int(Dialog::Text) << "Enter Text";
    QTest::newRow("Tools > Custom") << int(Dialog::NewTool) << "Select New Tool";
    QTest::newRow("Help > About") << int(Dialog::About) << "About orvendal";
    QTest::newRow("File > Print Setup") << int(Dialog::PrintSetup) << "Print Setup";
    QTest::newRow("Help > Keys and Mouse") << int(Dialog::Keys) << "Keys and Mouse";
}

// The title bar sets the caption in the window manager's font, not the
// dialog's: at the largest common default (bold, 11 points) the caption
// and the icon and three buttons beside it, 24 pixels each at the least,
// must fit in the dialog's width.
void tst_DialogKeys::captionFits()
{
    QFETCH(int, which);
    QFETCH(QString, title);
    QPrinter printer;
    std::unique_ptr<QWidget> dialog;
    switch (Dialog(which)) {
    case Dialog::DocSize: dialog = std::make_unique<CDocSizeDlg>(); break;
    case Dialog::Text: dialog = std::make_unique<CTextDlg>(); break;
    case Dialog::NewTool: dialog = std::make_unique<CNewToolDlg>(); break;
    case Dialog::About: dialog = std::make_unique<CAboutDlg>(); break;
    case Dialog::PrintSetup: dialog = std::make_unique<CPrintSetupDlg>(printer); break;
    case Dialog::Keys: dialog = std::make_unique<CKeysDlg>(); break;
    }
    dialog->show();
    QCOMPARE(dialog->windowTitle(), title);
    QFont bold(QStringLiteral("Sans"));
    bold.setPointSizeF(11);
    bold.setBold(true);
    const int needed = QFontMetrics(bold, dialog.get()).horizontalAdvance(title)
        + 4 * 24 * dialog->logicalDpiX() / 96;
    QVERIFY2(dialog->width() >= needed,
             qPrintable(QStringLiteral("%1 wide, its title needs %2").arg(dialog->width()).arg(needed)));
}

QTEST_MAIN(tst_DialogKeys)
#include "tst_dialogkeys.moc"
