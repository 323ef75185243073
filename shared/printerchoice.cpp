/*
 * Connects a window's kept print choice with the print dialog: TiskarnaVolby builds the printer
 * for the kept name or PDF file with the kept paper, and ZvolTiskarnu fills a request from that
 * choice, shows the dialog and writes the answer back.
 */
#include "printerchoice.h"

#include "pageview.h"
#include "printchooser.h"
#include "printer.h"

#include <QDir>

#include <algorithm>
#include <optional>

std::unique_ptr<printer::Printer> TiskarnaVolby(const VolbaTiskarny &volba)
{
    std::unique_ptr<printer::Printer> p = TiskarnaStranky(volba.printerName, volba.pdfFile);
    p->Paper(volba.papir);
    return p;
}

bool ZvolTiskarnu(QWidget *parent, VolbaTiskarny &volba, qint32 &orientace, int pageCount)
{
    volba.puvodniTiskarna = VychoziTiskarna();
    printer::PrintRequest request;
    request.printers = printer::Printers();
    // Before the first print the default printer is proposed, from falls to 1 and to to the page
    // count; a kept end above 32767 is cut there.
    request.printer = volba.printerName.isEmpty() ? volba.puvodniTiskarna : volba.printerName;
    request.pdfFile = volba.pdfFile.isEmpty() ? QDir::home().filePath(QStringLiteral("tisk.pdf")) : volba.pdfFile;
    request.pageCount = std::max(1, pageCount);
    request.from = std::max(1, volba.od);
    request.to = volba.doStrany > 0 ? std::min(32767, volba.doStrany) : request.pageCount;
    request.orientation = orientace;
    request.paper = TiskarnaVolby(volba)->Paper();
    const std::optional<printer::PrintChoice> choice = printer::ChoosePrint(parent, request);
    // Cancelling puts back the default noted at open, when there was one.
    if (!choice) {
        if (!volba.puvodniTiskarna.isEmpty())
            NastavVychoziTiskarnu(volba.puvodniTiskarna);
        return false;
    }
    volba.printerName = choice->pdfFile.isEmpty() ? choice->printer : QString();
    volba.pdfFile = choice->pdfFile;
    volba.allPages = choice->allPages;
    // A range typed backwards is the same range.
    volba.od = std::clamp(std::min(choice->from, choice->to), 0, 32767);
    volba.doStrany = std::clamp(std::max(choice->from, choice->to), 0, 32767);
    volba.copies = std::max(1, choice->copies);
    if (choice->paper.isValid())
        volba.papir = choice->paper;
    // Any orientation but 2 becomes 1, portrait.
    orientace = choice->orientation == 2 ? 2 : 1;
    return true;
}
