// File > Print Setup chooses the printer that Print, the preview and direct
// printing use for the rest of the run; Cancel leaves it as it was.
#include "framework/ui/printjob.h"
#include "framework/ui/printsetupdlg.h"

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QtTest>

// Runs the real setup dialog against the shared application printer and checks which printer is
// selected afterwards. Each data row starts from the PDF queue, picks Draft in the dialog and ends
// it with OK or Cancel. It needs both queues installed and skips itself otherwise.
class tst_PrintSetup : public QObject
{
    Q_OBJECT

private slots:
    void choosesThePrinter_data();
    void choosesThePrinter();
};

void tst_PrintSetup::choosesThePrinter_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("after");
    QTest::newRow("OK") << true << "Draft";
    QTest::newRow("Cancel") << false << "PDF";
}

void tst_PrintSetup::choosesThePrinter()
{
    QFETCH(bool, accept);
    QFETCH(QString, after);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!printers.contains(QStringLiteral("PDF")) || !printers.contains(QStringLiteral("Draft")))
        QSKIP("needs the PDF and Draft queues (scripts/start-services.sh sets them up)");

    QPrinter &printer = CPrintJob::AppPrinter();
    // The printer object is shared between rows: after the OK row it is still on Draft, so the
    // Cancel row would start wrong without this.
    QVERIFY(CPrintJob::SelectPrinter(printer, QStringLiteral("PDF")));
    // RunDialog blocks until the dialog ends, so the answer is queued first and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [accept] {
        auto *dialog = qobject_cast<CPrintSetupDlg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto *names = dialog->findChild<QComboBox *>(QStringLiteral("printerName"));
        // The dialog must open on the printer currently in use.
        QCOMPARE(names->currentText(), QStringLiteral("PDF"));
        names->setCurrentIndex(names->findText(QStringLiteral("Draft")));
        accept ? dialog->accept() : dialog->reject();
    });
    QCOMPARE(CPrintJob::RunDialog(printer, PrintDialogKind::Setup, nullptr), accept);
    QCOMPARE(printer.printerName(), after);
    // Holds for both rows: cancelling must also leave a printer a job can start on.
    QVERIFY(CPrintJob::CanStart(printer));
}

QTEST_MAIN(tst_PrintSetup)
#include "tst_printsetup.moc"
