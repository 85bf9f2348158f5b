#pragma once

#include "framework/ui/printlayout.h"

#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>

class QLocale;
class QPainter;
class QPrinter;
class QWidget;
class CScrollView;

// How a print job starts: with the print dialog (File > Print), or on the
// chosen printer without a dialog (the direct print request and the command
// line). The preview makes no job; it paints the same pages itself.
enum class PrintStart { Dialog, Direct };

// The dialogs that ask the user about a printer.
enum class PrintDialogKind { Print, Setup };

// The framework's print job: the printer the application keeps for the whole
// run (Print Setup changes it; Print and the preview start from it), the print
// and set-up dialogs, and the job that cuts a view into pages and sends them
// to the spooler. Every failure is reported through the message box; nothing
// is reported on success or when the user cancels a dialog.
class CPrintJob
{
public:
    // The run's printer, made on first use: the spooler's default printer,
    // high resolution. It goes away with the application object.
    static QPrinter &AppPrinter();

    // Makes `name` the printer of `printer`. Refuses, leaving the printer as
    // it was, when the spooler knows no printer of that name.
    static bool SelectPrinter(QPrinter &printer, const QString &name);
    // Whether a job on `printer` can start: a printer the spooler knows, or a
    // PDF output file.
    static bool CanStart(const QPrinter &printer);

    // The dialogs go through this seam; the default shows QPrintDialog or
    // QPageSetupDialog. Tests install one that changes the printer and answers.
    // The presenter returns whether the user went on (true) or cancelled.
    using DialogPresenter = std::function<bool(QPrinter &, PrintDialogKind, QWidget *parent)>;
    static DialogPresenter SetDialogPresenter(DialogPresenter presenter);
    static bool RunDialog(QPrinter &printer, PrintDialogKind kind, QWidget *parent);

    // File > Print Setup on the run's printer.
    static void PrintSetup(QWidget *parent);

    // Prints the view on the run's printer. With PrintStart::Dialog the print
    // dialog comes first, and cancelling it ends the job before anything is
    // drawn. Returns whether the job was handed to the spooler whole.
    static bool Print(CScrollView &view, PrintStart start, QWidget *parent = nullptr);

    // The pages the view makes on `printer`, blank ones left out.
    static QList<CPrintPage> Pages(CScrollView &view, QPrinter &printer);
    static QList<CPrintPage> PagesOf(const CScrollView &view, const CPrintCells &cells, QPrinter &printer);
    // Paints pages `first` to `last` (counted from 1, clamped to the pages
    // there are) on a painter already begun on `printer`, one sheet each.
    // False when the printer refused a new sheet.
    static bool PaintPages(QPainter &painter, QPrinter &printer, CScrollView &view,
                           int first = 1, int last = -1);
    // One page: the block of cells it shows, moved to the page's corner and
    // clipped to it, painted by the view's paint routine for printing.
    static void PaintPage(QPainter &painter, CScrollView &view, const CPrintCells &cells,
                          const CPrintPage &page);

    static QString CouldNotStartText();
    // Why there is nothing to print on: no spooler answers, or it has no
    // printer.
    static QString NoPrinterText();
    // A printer that needs no spooler (PDF output, no file): the sheet of the
    // locale's paper, Letter where the US system of measures is used and A4
    // elsewhere, for laying pages out when there is no printer.
    static std::unique_ptr<QPrinter> NewLocalePaperPrinter();
    static QPageSize LocalePaperSize(const QLocale &locale);
};
