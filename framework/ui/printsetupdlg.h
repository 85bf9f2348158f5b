#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QString>

class QComboBox;


// File > Print Setup: the printer to use, chosen from the spooler's list, and
// its page setup. Changes go to the printer as they are made; Cancel puts the
// printer and its page back as they were.
class CPrintSetupDlg : public QDialog
{
    Q_OBJECT

public:
    CPrintSetupDlg(QPrinter &printer, QWidget *parent = nullptr);

    void reject() override;

private:
    void OnPrinterChosen(int index);
    void OnPageSetup();

    QPrinter &m_printer;
    QComboBox *m_printers = nullptr;
    QString m_oldName;
    QPrinter::OutputFormat m_oldFormat;
    QPageLayout m_oldLayout;
};
