/*
 * Edits the caller's printer in place while the dialog is open. The constructor records its name,
 * output format and page layout, the two slots change it at once, and OK merely closes. Undoing is
 * left to reject(), which Escape and closing the window reach as well as Cancel. The printer is
 * held by reference, so it must outlive the dialog.
 */
#include "framework/ui/printsetupdlg.h"

#include "framework/ui/dialoglayout.h"
#include "framework/ui/printjob.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

CPrintSetupDlg::CPrintSetupDlg(QPrinter &printer, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_oldName(printer.printerName()),
      m_oldFormat(printer.outputFormat()), m_oldLayout(printer.pageLayout())
{
    setWindowTitle(QStringLiteral("Print Setup"));
    setModal(true);

    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("printerName"));
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    // A name missing from the list gives -1, so no entry is shown as chosen. Connecting only
    // afterwards matters: filling an empty combo box selects its first entry, which would
    // otherwise switch the printer.
    m_printers->setCurrentIndex(m_printers->findText(printer.printerName()));
    connect(m_printers, &QComboBox::currentIndexChanged, this, &CPrintSetupDlg::OnPrinterChosen);

    auto *page = new QPushButton(QStringLiteral("&Page Setup..."), this);
    page->setObjectName(QStringLiteral("pageSetup"));
    connect(page, &QPushButton::clicked, this, &CPrintSetupDlg::OnPageSetup);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Printer:"), m_printers);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // ActionRole emits neither accepted nor rejected, so the dialog stays open behind the page
    // setup.
    buttons->addButton(page, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    dialoglayout::FitTitle(*this, *layout);
}

void CPrintSetupDlg::OnPrinterChosen(int index)
{
    if (index >= 0)
        CPrintJob::SelectPrinter(m_printer, m_printers->itemText(index));
}

void CPrintSetupDlg::OnPageSetup()
{
    QPageSetupDialog dialog(&m_printer, this);
    const QPageLayout before = m_printer.pageLayout();
    if (dialog.exec() != QDialog::Accepted)
        m_printer.setPageLayout(before);
}

void CPrintSetupDlg::reject()
{
    // Format before name: going back to NativeFormat selects the default printer, which the old
    // name then replaces.
    if (m_printer.printerName() != m_oldName || m_printer.outputFormat() != m_oldFormat) {
        m_printer.setOutputFormat(m_oldFormat);
        if (m_oldFormat == QPrinter::NativeFormat)
            m_printer.setPrinterName(m_oldName);
    }
    // Outside the condition, since the page can change while the printer stays the same.
    m_printer.setPageLayout(m_oldLayout);
    QDialog::reject();
}
