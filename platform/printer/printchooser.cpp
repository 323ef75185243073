/*
 * Shows the print dialog for a request and turns the user's answer into a PrintChoice, or nothing
 * on cancel. The dialog sits in a function-local static chooser: ChoosePrint calls it, and
 * setPrintChooser swaps it and puts the dialog back when given an empty one.
 */
#include "printchooser.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace printer {

namespace {

std::optional<PrintChoice> printDialog(QWidget *parent, const PrintRequest &request)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the dialog's print-to-file target is the one there is, and the
    // range and the copies are chosen for the file as they are for a printer.
    if (request.printers.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.pdfFile);
    } else if (!request.printer.isEmpty()) {
        printer.setPrinterName(request.printer);
    }
    // The paper the preview shows is the one proposed.
    if (request.paper.isValid())
        printer.setPageSize(request.paper);
    // Orientation 2 is landscape; any other value gives portrait.
    printer.setPageOrientation(request.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // A page count below 1 still gives the range 1..1. With pageCount 10, from 4 and to 2, the
    // range is 4..4, since to is clamped at from.
    const int last = std::max(1, request.pageCount);
    dialog.setMinMax(1, last);
    const int from = std::clamp(request.from, 1, last);
    dialog.setFromTo(from, std::clamp(request.to, from, last));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = printer.outputFileName();
    else
        choice.printer = printer.printerName();
    // Any print range other than an explicit page range counts as all pages.
    choice.allPages = printer.printRange() != QPrinter::PageRange;
    choice.from = printer.fromPage();
    choice.to = printer.toPage();
    choice.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    choice.copies = std::max(1, printer.copyCount());
    choice.paper = printer.pageLayout().pageSize();
    return choice;
}

PrintChooser &currentChooser()
{
    // Built on first use and shared by ChoosePrint and setPrintChooser.
    static PrintChooser chooser = printDialog;
    return chooser;
}

}  // namespace

std::optional<PrintChoice> ChoosePrint(QWidget *parent, const PrintRequest &request)
{
    return currentChooser()(parent, request);
}

PrintChooser setPrintChooser(PrintChooser chooser)
{
    // Stores the new chooser, or the dialog when it is empty, and returns the previous one.
    return std::exchange(currentChooser(), chooser ? std::move(chooser) : PrintChooser(printDialog));
}

}  // namespace printer
