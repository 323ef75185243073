/*
 * A page preview dialog for a grid's listing. Tisk stores the grid, RenderPreview makes a printer
 * from the saved choice m_volba, applies orientation and font size, lays the listing out as a
 * GridReport and shows page 0, then the window runs modally. The page buttons go through goToPage,
 * and showPage draws only the current page. Settings runs frmNastav, which writes Pismo, Orientace
 * and Nadpis, and then lays the listing out again. Printing asks for a printer, lays the listing
 * out again if the page size changed, then PrintJob lays it out once more on the job's printer.
 * m_accepted is shared by these layouts, so the question about columns past the paper's edge is
 * not repeated.
 */
#include "frmTisk.h"

#include "VarnexEditUni.h"
#include "frmNastav.h"
#include "gridreport.h"
#include "libroutines.h"
#include "msgbox.h"
#include "pageview.h"
#include "printerchoice.h"
#include "printer.h"
#include "screenfit.h"
#include "system.h"
#include "vberror.h"
#include "waitcursor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>

namespace tabulix {

namespace {

// The border allowance of a page picture around the printable area.
constexpr double PictureExtraWidth = 30;
constexpr double PictureExtraHeight = 25;

}  // namespace

frmTisk::frmTisk(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTisk"));
    setWindowTitle(QStringLiteral("147,Náhled před tiskem"));
    // Closing only hides the window; the object and its settings are kept for the caller.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The base part is assigned first, because it supplies fraRBtn and the page buttons that the
    // following lines use.
    static_cast<OvladaniNahledu &>(*this) = VytvorNahled(this);
    cmdNastav = TlacitkoNahledu(fraRBtn, "cmdNastav", QStringLiteral("154,Nastavení"), QStringLiteral("155,Nastavení fontu a papíru"));
    cmdTisk = TlacitkoNahledu(fraRBtn, "cmdTisk", QStringLiteral("333,Tisk"), QStringLiteral("335,Tisk na tiskárnu"));
    cmdKonec = TlacitkoNahledu(fraRBtn, "cmdKonec", QStringLiteral("111,Konec"), QStringLiteral("113,Konec tisku"));

    // Each button gets an at-end flag: on the first page First and Previous only beep, and on the
    // last page Next and Last do. For example, with 5 pages and index 4 shown, Next beeps.
    connect(cmdFirst, &QPushButton::clicked, this, [this] { goToPage(0, m_stranka == 0); });
    connect(cmdBefore, &QPushButton::clicked, this, [this] { goToPage(m_stranka - 1, m_stranka == 0); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { goToPage(m_stranka + 1, m_stranka >= PageCount() - 1); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { goToPage(PageCount() - 1, m_stranka >= PageCount() - 1); });
    connect(cmdNastav, &QPushButton::clicked, this, &frmTisk::cmdNastav_Click);
    connect(cmdTisk, &QPushButton::clicked, this, &frmTisk::cmdTisk_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QDialog::reject);

    PrelozFormular(this);
    resize(860, 800);
}

frmTisk::~frmTisk() = default;

int frmTisk::PageCount() const
{
    // No report, or a report with no pages, counts as one page, so PageCount() - 1 is never
    // negative.
    return m_report ? std::max(1, m_report->PageCount()) : 1;
}

void frmTisk::Tisk(VarnexEditUni *grid)
{
    // Tabulka becomes null if the grid is destroyed; RenderPreview and PrintJob check for this.
    Tabulka = grid;
    RenderPreview();
    exec();
}


void frmTisk::reportPrinterError(const VbError &e)
{
    HlasChybuTisku(e, windowTitle(), [](const QString &text) { return PrelozText(text); });
}

bool frmTisk::preparePrinter(printer::Printer &p)
{
    try {
        // Orientace 1 is portrait and any other value landscape; the font size is applied as well.
        p.Orientation(Orientace == 1 ? printer::vbPRORPortrait : printer::vbPRORLandscape);
        p.FontSize(Pismo);
        return true;
    } catch (const VbError &e) {
        reportPrinterError(e);
        return false;
    }
}

std::unique_ptr<GridReport> frmTisk::layOut(printer::Printer &p)
{
    // An empty title is filled from the host's caption once, and later layouts keep it.
    if (Nadpis.isEmpty() && Tabulka)
        Nadpis = Tabulka->HostCaption();
    auto report = std::make_unique<GridReport>(*Tabulka, Pismo, Nadpis);
    printer::PagePicture measure(p.ScaleWidth(), p.ScaleHeight(), 0, 0, 1000);
    report->Layout(measure);
    // The question belongs to the print: columns the user agreed to leave out are not
    // asked about again when the same listing goes to the printer.
    if (!report->Outside().isEmpty() && report->Outside() != m_accepted) {
        // The wait cursor is taken off while the question is up and put back afterwards, so the
        // caller's WaitCursor still balances.
        QGuiApplication::restoreOverrideCursor();
        sys::Beep(0, 0);
        const QString text = PrelozText(QStringLiteral("445,Šířka sestavy přesahuje formát papíru.")) + QLatin1Char('\n')
                             + PrelozText(QStringLiteral("446,Položky ")) + report->Outside() + QLatin1Char(' ')
                             + PrelozText(QStringLiteral("447,jsou mimo tisknutelnou plochu.")) + QStringLiteral("\n\n")
                             + PrelozText(QStringLiteral("448,Pokračovat v tisku ?"));
        const int answer = MsgBox(text, vbYesNo | vbQuestion, PrelozText(QStringLiteral("333,Tisk")));
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // A declined listing leaves m_accepted as it was, so the next layout asks again.
        if (answer != vbYes)
            return nullptr;
        m_accepted = report->Outside();
    }
    return report;
}

bool frmTisk::RenderPreview()
{
    if (!Tabulka)
        return false;
    WaitCursor wait;
    // The report and page are reset first. After a failure, a blank page is shown and PageCount()
    // reports one page.
    m_report.reset();
    m_stranka = 0;
    m_printer = TiskarnaVolby(m_volba);
    bool shown = preparePrinter(*m_printer);
    // The page size is recorded even when the printer refused its settings; cmdTisk_Click compares
    // a newly chosen printer against it.
    m_scaleWidth = m_printer->ScaleWidth();
    m_scaleHeight = m_printer->ScaleHeight();
    if (shown) {
        m_report = layOut(*m_printer);
        shown = m_report != nullptr;
    }
    showPage();
    NastavPosuvniky();
    return shown;
}

QImage frmTisk::PageImage() const
{
    return pic->pixmap().toImage();
}

void frmTisk::showPage()
{
    printer::PagePicture page(m_scaleWidth, m_scaleHeight, PictureExtraWidth, PictureExtraHeight);
    if (m_report)
        m_report->RenderPage(page, m_stranka);
    const QImage &image = page.image();
    pic->setPixmap(QPixmap::fromImage(image));
    pic->resize(image.size());
    UkazCisloStranky(m_stranka, PageCount());
    Posun();
}

void frmTisk::goToPage(int target, bool atEnd)
{
    if (atEnd) {
        sys::Beep(0, 0);
        return;
    }
    // The clamp keeps the page index within 0 to PageCount() - 1 for the First and Last targets.
    m_stranka = std::clamp(target, 0, PageCount() - 1);
    showPage();
}

void frmTisk::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The design's size may be more than a small screen holds: the page scrolls instead.
    if (!event->spontaneous())
        UmistiNaObrazovku(this);
}

void frmTisk::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    RozmistiNahled(*this, size(), 0);
}

void frmTisk::cmdNastav_Click()
{
    frmNastav settings(this);
    settings.exec();
    // The listing is laid out again however the dialog ended, so the preview returns to the first
    // page.
    RenderPreview();
}

bool frmTisk::ChoosePrinter()
{
    return ZvolTiskarnu(this, m_volba, Orientace, PageCount());
}

void frmTisk::PrintJob()
{
    if (!Tabulka)
        return;
    WaitCursor wait;
    // The job gets its own printer, made from the choice just confirmed, rather than the
    // preview's.
    std::unique_ptr<printer::Printer> job = TiskarnaVolby(m_volba);
    if (!preparePrinter(*job))
        return;
    job->DocName(Tabulka->PrintName());
    try {
        // This layout asks again only if the columns past the edge differ from those already
        // accepted.
        const std::unique_ptr<GridReport> report = layOut(*job);
        if (!report) {
            job->KillDoc();
            return;
        }
        // Print takes pages counted from 1, whereas m_stranka counts from 0.
        if (m_volba.allPages)
            report->Print(*job, 1, report->PageCount(), m_volba.copies);
        else
            report->Print(*job, m_volba.od, m_volba.doStrany, m_volba.copies);
    } catch (const VbError &e) {
        // An error during layout or printing cancels the document before the user is told why.
        job->KillDoc();
        reportPrinterError(e);
    }
}

void frmTisk::cmdTisk_Click()
{
    if (!ChoosePrinter())
        return;
    // Other paper, another orientation or a printer with other margins chosen in the
    // dialog: the listing is laid out again, so that the preview shows what prints; one
    // the user then declines for its columns past the paper's edge does not print.
    const std::unique_ptr<printer::Printer> job = TiskarnaVolby(m_volba);
    job->Orientation(Orientace == 1 ? printer::vbPRORPortrait : printer::vbPRORLandscape);
    // The page size is compared with the preview's; only a change costs a new layout, and a
    // declined one stops the print.
    if ((job->ScaleWidth() != m_scaleWidth || job->ScaleHeight() != m_scaleHeight) && !RenderPreview())
        return;
    PrintJob();
}

}  // namespace tabulix
