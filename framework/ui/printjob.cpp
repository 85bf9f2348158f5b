/*
 * Keeps one printer for the run and prints a view on it. Print names the job, runs the dialog if
 * asked, takes the page range out of the printer, then begins a painter and passes it to
 * PaintPages. PaintPages gets the cell grid from the view, has PagesOf cut it into pages without
 * the blank ones, and calls PaintPage for each page wanted. The dialogs pass through a seam, so an
 * installed presenter can answer in their place. Since the printer is shared, what a dialog
 * changes on it stays for later jobs, except the page range, which Print clears.
 */
#include "framework/ui/printjob.h"

#include "framework/document.h"
#include "framework/message.h"
#include "framework/seam.h"
#include "framework/ui/printsetupdlg.h"
#include "framework/ui/scrollview.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<QPrinter> &Printer()
{
    // Empty until AppPrinter fills it, and empty again once DropPrinter has run.
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

// The printer must go before the application object does: the spooler's
// plugin is unloaded with it.
void DropPrinter() { Printer().reset(); }

bool DefaultDialog(QPrinter &printer, PrintDialogKind kind, QWidget *parent)
{
    if (kind == PrintDialogKind::Setup) {
        CPrintSetupDlg dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, parent);
    // Print looks only for a page range; a selection or current page choice would be taken as the
    // whole document, so neither is offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

CSeam<bool(QPrinter &, PrintDialogKind, QWidget *)> &Seam()
{
    static CSeam<bool(QPrinter &, PrintDialogKind, QWidget *)> seam;
    return seam;
}

QString JobFailedText() { return QStringLiteral("The print job failed."); }
} // namespace

QPrinter &CPrintJob::AppPrinter()
{
    if (!Printer()) {
        Printer() = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A post routine runs while the application object is being destroyed, which is early
        // enough for DropPrinter. Without an application object there is nothing to tie it to.
        if (QCoreApplication::instance())
            qAddPostRoutine(DropPrinter);
    }
    return *Printer();
}

bool CPrintJob::SelectPrinter(QPrinter &printer, const QString &name)
{
    // QPrinter keeps its old printer, without a word, when given a name the
    // spooler doesn't know; so ask the spooler first.
    if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name))
        return false;
    // A printer left on PDF output would write a file, so it is put back on native output before
    // it gets the name. Reading the name back afterwards makes the result tell whether the printer
    // took it.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
    return printer.printerName() == name;
}

bool CPrintJob::CanStart(const QPrinter &printer)
{
    // PDF output needs a file name to go to. The printer from NewLocalePaperPrinter has none, so
    // it serves for layout but can't start a job.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty()
        && QPrinterInfo::availablePrinterNames().contains(printer.printerName());
}

CPrintJob::DialogPresenter CPrintJob::SetDialogPresenter(DialogPresenter presenter)
{
    return Seam().Install(std::move(presenter));
}

bool CPrintJob::RunDialog(QPrinter &printer, PrintDialogKind kind, QWidget *parent)
{
    return Seam().Ask(DefaultDialog, printer, kind, parent);
}

void CPrintJob::PrintSetup(QWidget *parent)
{
    RunDialog(AppPrinter(), PrintDialogKind::Setup, parent);
}

QString CPrintJob::CouldNotStartText() { return QStringLiteral("Could not start print job."); }

QString CPrintJob::NoPrinterText()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return QStringLiteral("No printer is available: no print spooler is running, or it has no printer set up.");
    return QStringLiteral("The chosen printer is not available; choose another with File > Print Setup.");
}

QPageSize CPrintJob::LocalePaperSize(const QLocale &locale)
{
    // The Americas' Letter countries, as the C library's paper settings list
    // them; Qt knows the measures but not the paper.
    static const QLocale::Territory letter[] = {
        QLocale::UnitedStates, QLocale::Canada, QLocale::Mexico, QLocale::Chile,
        QLocale::Colombia, QLocale::Venezuela, QLocale::CostaRica, QLocale::PuertoRico,
        QLocale::Philippines};
    // The list catches countries that use Letter paper with metric measures, such as Canada and
    // Mexico. The United Kingdom has a system of its own in Qt, ImperialUKSystem, and so gets A4.
    const bool isLetter = locale.measurementSystem() == QLocale::ImperialUSSystem
        || std::find(std::begin(letter), std::end(letter), locale.territory()) != std::end(letter);
    return QPageSize(isLetter ? QPageSize::Letter : QPageSize::A4);
}

std::unique_ptr<QPrinter> CPrintJob::NewLocalePaperPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(LocalePaperSize(QLocale()));
    return printer;
}

QList<CPrintPage> CPrintJob::Pages(CScrollView &view, QPrinter &printer)
{
    return PagesOf(view, view.GetPrintCells(printer), printer);
}

QList<CPrintPage> CPrintJob::PagesOf(const CScrollView &view, const CPrintCells &cells, QPrinter &printer)
{
    // The layout uses the printable area in device pixels, the unit the cells are measured in.
    // Blank pages go only after the cut, so page numbers count the pages kept: if the second of
    // three is blank, page 2 is the third block.
    const QList<CPrintPage> all = LayoutPrintPages(cells, printer.pageRect(QPrinter::DevicePixel).size().toSize());
    QList<CPrintPage> pages;
    for (const CPrintPage &page : all)
        if (!view.IsPrintPageBlank(page))
            pages.append(page);
    // A blank drawing still prints its one page.
    if (pages.isEmpty() && !all.isEmpty())
        pages.append(all.first());
    return pages;
}

void CPrintJob::PaintPage(QPainter &painter, CScrollView &view, const CPrintCells &cells,
                          const CPrintPage &page)
{
    const int w = cells.cell.width();
    const int h = cells.cell.height();
    // The page's cells in the view's own coordinates.
    const QRect shown(cells.origin + QPoint(page.firstColumn * w, page.firstRow * h),
                      QSize(page.columns * w, page.rows * h));
    // With cells 20 wide, an origin at x = 5 and first column 10, the block starts at 5 + 200 =
    // 205, and the shift by -200 brings it back to 5, where column 0 would be. The clip is set
    // after the shift, so it is in the view's coordinates too. Restoring the painter keeps the
    // shifts of successive pages from adding up.
    painter.save();
    painter.translate(-page.firstColumn * w, -page.firstRow * h);
    painter.setClipRect(shown);
    view.OnDraw(painter, QRegion(shown), true);
    painter.restore();
}

bool CPrintJob::PaintPages(QPainter &painter, QPrinter &printer, CScrollView &view, int first,
                           int last)
{
    const CPrintCells cells = view.GetPrintCells(printer);
    const QList<CPrintPage> pages = PagesOf(view, cells, printer);
    const int from = std::max(1, first);
    // Any last page below 1 means through to the end. With 5 pages, 3 to 12 becomes 3 to 5, while
    // 7 to 9 paints nothing and still returns true.
    const int to = last < 1 ? int(pages.size()) : std::min(last, int(pages.size()));
    for (int i = from; i <= to; ++i) {
        // Beginning the painter already supplied the first sheet, so a new one is asked for only
        // between pages.
        if (i > from && !printer.newPage())
            return false;
        PaintPage(painter, view, cells, pages[i - 1]);
    }
    return true;
}

bool CPrintJob::Print(CScrollView &view, PrintStart start, QWidget *parent)
{
    QPrinter &printer = AppPrinter();
    if (CDocument *doc = view.GetDocument())
        printer.setDocName(doc->GetTitle());

    if (start == PrintStart::Dialog) {
        // Clearing the range first lets the dialog open on all pages, whatever the printer held
        // before.
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
        if (!RunDialog(printer, PrintDialogKind::Print, parent))
            return false;
    }
    int first = 1;
    int last = -1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = printer.toPage();
    }
    // A page range chosen in the dialog is for this job only.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);

    QPainter painter;
    // CanStart is asked first, so the painter never begins on a printer the spooler doesn't know.
    if (!CanStart(printer) || !painter.begin(&printer)) {
        AfxMessageBox(CouldNotStartText());
        return false;
    }
    const bool painted = PaintPages(painter, printer, view, first, last);
    // The abort has to come before the painter ends, because ending it completes the job. The
    // printer's state is read after that, so that a failure at the end is reported as well.
    if (!painted)
        printer.abort();
    const bool ended = painter.end();
    if (!painted || !ended || printer.printerState() == QPrinter::Error
        || printer.printerState() == QPrinter::Aborted) {
        AfxMessageBox(JobFailedText());
        return false;
    }
    return true;
}
