/*
 * Draws text, thin lines and images in twips onto three kinds of page: an image in memory, a
 * recording of drawing commands that becomes an image when asked, and a system printer or PDF
 * file. Surface keeps the cursor, the unit and the font. It converts every position from its unit
 * to twips before handing it to the painter that each subclass makes on first use through
 * painter(). A subclass that makes a new painter calls painterStarted, so that the next Print sets
 * the font and pen again. Printer begins its document on the first drawing and holds back a page
 * break until something is drawn on the new page.
 */
#include "printer.h"

#include "vberror.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

namespace printer {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerPoint = 20.0;
// TwipsPerInch / MillimetresPerInch gives about 56.69 twips per millimetre, the unit that
// vbMillimeters uses.
constexpr double MillimetresPerInch = 25.4;
// A thin line: about a pixel on the screen, a fine line on paper.
constexpr double LineWidth = 12.0;

}  // namespace

// --- Surface ---

Surface::Surface()
{
    // Goes through updateFont, so m_metrics holds a value before anything is measured; TextWidth
    // and TextHeight dereference it unchecked.
    FontName(QStringLiteral("Arial"));
}

Surface::~Surface() = default;

void Surface::FontName(const QString &name)
{
    m_fontName = name;
    updateFont();
}

void Surface::FontSize(double points)
{
    // For example, 0.5 becomes 1, and 12 points becomes a pixel size of 240 in updateFont.
    m_fontSize = points < 1 ? 1 : points;
    updateFont();
}

void Surface::FontBold(bool bold)
{
    // An unchanged weight returns early, so the font generation stays the same and widths that
    // callers cached remain valid.
    if (m_font.bold() == bold)
        return;
    m_font.setBold(bold);
    fontChanged();
}

void Surface::fontChanged()
{
    // The metrics are built from the font itself rather than for a device, so every measurement
    // comes out in twips.
    m_metrics.emplace(m_font);
    m_fontApplied = false;
    // The counter is static and shared by every surface, so two surfaces never hand out the same
    // generation number.
    static quint64 generations = 0;
    m_fontGeneration = ++generations;
}

void Surface::updateFont()
{
    // Bold is read before m_font is replaced by a fresh QFont, which would otherwise lose it.
    const bool bold = m_font.bold();
    // The old fonts' names ("Arial CE" was Arial with Central European letters) fall
    // back to the font they named, and that to its metric twin where it is missing.
    QString family = m_fontName;
    // Only a trailing " CE", with its space, is removed; any other name is used as it is.
    if (family.endsWith(QLatin1String(" CE")))
        family.chop(3);
    m_font = QFont();
    m_font.setFamilies({family, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // The size in twips as pixels of the twips space: measuring never depends on a
    // device's resolution, and the painter scales twips to the device.
    m_font.setPixelSize(qMax(1, qRound(m_fontSize * TwipsPerPoint)));
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setBold(bold);
    fontChanged();
}

void Surface::ScaleMode(int mode)
{
    // The unit is twips per unit of the surface. Any mode other than vbMillimeters falls back to
    // twips, with a unit of 1.
    const double unit = mode == vbMillimeters ? TwipsPerInch / MillimetresPerInch : 1.0;
    // For example, CurrentX at 1440 twips becomes 1440 / 56.69, about 25.4 mm, when switching to
    // millimetres.
    CurrentX = CurrentX * m_unit / unit;
    CurrentY = CurrentY * m_unit / unit;
    m_scaleMode = mode == vbMillimeters ? vbMillimeters : vbTwips;
    m_unit = unit;
}

void Surface::Print(const QString &text)
{
    // Empty text draws nothing but still moves to the next line, so Print() alone makes a blank
    // line.
    if (!text.isEmpty()) {
        if (QPainter *p = painter()) {
            // The font and pen are set once per font change or new painter; Line clears the flag
            // because it replaces the pen.
            if (!m_fontApplied) {
                p->setFont(m_font);
                p->setPen(Qt::black);
                m_fontApplied = true;
            }
            // drawText places the baseline, so the ascent is added to put the top of the text at
            // the cursor.
            p->drawText(QPointF(CurrentX * m_unit, CurrentY * m_unit + m_metrics->ascent()), text);
        }
    }
    // The cursor moves even when painter() gives no painter.
    CurrentX = 0;
    CurrentY += TextHeight();
}

double Surface::TextWidth(const QString &text) const
{
    // The metrics are in twips and are divided down to the unit: for example, 2835 twips / 56.69
    // is about 50 mm.
    return m_metrics->horizontalAdvance(text) / m_unit;
}

double Surface::TextHeight() const
{
    return m_metrics->lineSpacing() / m_unit;
}

void Surface::Line(double x1, double y1, double x2, double y2)
{
    QPainter *p = painter();
    if (!p)
        return;
    // The width is 12 twips after the painter's scaling: 0.8 pixel on a picture at 15 twips per
    // pixel, or 5 dots on a printer at 600 dpi.
    QPen pen(Qt::black);
    pen.setWidthF(LineWidth);
    p->setPen(pen);
    p->drawLine(QPointF(x1 * m_unit, y1 * m_unit), QPointF(x2 * m_unit, y2 * m_unit));
    // The text's pen goes back with the font.
    m_fontApplied = false;
}

void Surface::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    // Returns before painter() is asked for, so a rejected picture never begins a printer
    // document.
    if (picture.isNull() || width <= 0 || height <= 0)
        return;
    QPainter *p = painter();
    if (!p)
        return;
    // save and restore keep the smooth-scaling hint from outlasting this picture; pen and font are
    // untouched, so m_fontApplied stays.
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(QRectF(x * m_unit, y * m_unit, width * m_unit, height * m_unit), picture);
    p->restore();
}

// --- PagePicture ---

PagePicture::PagePicture(double scaleWidth, double scaleHeight, double extraWidth, double extraHeight,
                         double twipsPerPixel)
    : m_twipsPerPixel(twipsPerPixel)
{
    setScale(scaleWidth, scaleHeight);
    // The image covers the area plus the allowance: for example, 11520 + 0 twips at 15 twips per
    // pixel gives 768 pixels.
    m_image = QImage(qMax(1, qRound((scaleWidth + extraWidth) / twipsPerPixel)),
                     qMax(1, qRound((scaleHeight + extraHeight) / twipsPerPixel)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

PagePicture::~PagePicture() = default;

void PagePicture::Cls()
{
    // The painter is ended before the fill. The next drawing makes a new painter, and
    // painterStarted makes Print set the font again.
    m_painter.reset();
    m_image.fill(Qt::white);
    CurrentX = 0;
    CurrentY = 0;
}

const QImage &PagePicture::image()
{
    // The painter ends before the picture is read, so that everything drawn is in it.
    m_painter.reset();
    return m_image;
}

QPainter *PagePicture::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
        // The painter maps twips to pixels: at 15, 1440 twips becomes 96 pixels.
        m_painter->scale(1.0 / m_twipsPerPixel, 1.0 / m_twipsPerPixel);
        painterStarted();
    }
    return m_painter.get();
}

// --- PageRecording ---

PageRecording::PageRecording(double scaleWidth, double scaleHeight, double extraWidth, double extraHeight,
                             double twipsPerPixel)
    : m_picture(std::make_unique<QPicture>()),
      m_size(qMax(1, qRound((scaleWidth + extraWidth) / twipsPerPixel)),
             qMax(1, qRound((scaleHeight + extraHeight) / twipsPerPixel))),
      m_twipsPerPixel(twipsPerPixel)
{
    setScale(scaleWidth, scaleHeight);
}

PageRecording::~PageRecording() = default;

QPainter *PageRecording::painter()
{
    if (!m_painter) {
        // A recording starts empty: what was recorded before goes first into the new one.
        auto next = std::make_unique<QPicture>();
        // This painter is not scaled, so the commands are recorded in twips; image() scales them
        // when it replays.
        m_painter = std::make_unique<QPainter>(next.get());
        // On the first painter there is nothing recorded yet to replay.
        if (!m_picture->isNull())
            m_painter->drawPicture(0, 0, *m_picture);
        m_picture = std::move(next);
        painterStarted();
    }
    return m_painter.get();
}

QImage PageRecording::image()
{
    if (m_painter) {
        // Ending the painter completes the recording in m_picture; a later painter() replays it
        // into a new one, so drawing can continue.
        m_painter->end();
        m_painter.reset();
    }
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(1.0 / m_twipsPerPixel, 1.0 / m_twipsPerPixel);
    p.drawPicture(0, 0, *m_picture);
    return image;
}

// --- Printer ---

Printer::Printer(const QString &deviceName)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // When there is no default printer the name is empty, m_installed stays false, and the first
    // drawing throws the printer error.
    const QString name = deviceName.isEmpty() ? DefaultPrinterName() : deviceName;
    // An unknown name throws nothing here either; the failure comes only when something is drawn.
    m_installed = !name.isEmpty() && Printers().contains(name);
    if (m_installed)
        m_printer->setPrinterName(name);
    updateScale();
}

Printer::~Printer()
{
    // A document still open when the object goes is ended, not aborted.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

Printer::Printer(PdfTag)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_pdf = true;
    m_installed = true;
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    // A quarter of an inch stays unprinted, as on most printers.
    m_printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    updateScale();
}

std::unique_ptr<Printer> Printer::pdf(const QString &fileName)
{
    // make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<Printer> p(new Printer(PdfTag{}));
    p->m_printer->setOutputFileName(fileName);
    return p;
}

QString Printer::DeviceName() const
{
    return isPdf() ? QString() : m_printer->printerName();
}

double Printer::Resolution() const
{
    return m_printer->resolution();
}

bool Printer::isPdf() const
{
    return m_pdf;
}

QString Printer::outputFileName() const
{
    return m_printer->outputFileName();
}

void Printer::setOutputFileName(const QString &fileName)
{
    m_printer->setOutputFileName(fileName);
}

QString Printer::DocName() const
{
    return m_printer->docName();
}

void Printer::DocName(const QString &name)
{
    m_printer->setDocName(name);
}

QPageSize Printer::Paper() const
{
    return m_printer->pageLayout().pageSize();
}

void Printer::Paper(const QPageSize &paper)
{
    // An invalid size, or a change while a document is in progress, is ignored without an error.
    if (!paper.isValid() || (m_painter && m_painter->isActive()))
        return;
    m_printer->setPageSize(paper);
    updateScale();
}

int Printer::Orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
}

void Printer::Orientation(int value)
{
    if (m_painter && m_painter->isActive())
        return;
    // Any value other than vbPRORLandscape means portrait.
    m_printer->setPageOrientation(value == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    updateScale();
}

void Printer::updateScale()
{
    // For example, A4 with 6.35 mm margins is 197.3 × 284.3 mm, which gives a scale of 11186 ×
    // 16118 twips.
    const QRectF area = m_printer->pageLayout().paintRect(QPageLayout::Inch);
    setScale(qRound(area.width() * TwipsPerInch), qRound(area.height() * TwipsPerInch));
}

QPainter *Printer::painter()
{
    if (!m_painter) {
        auto p = std::make_unique<QPainter>();
        // After a failure m_painter stays null, so the next drawing tries to begin again.
        if (!m_installed || !p->begin(m_printer.get())) {
            if (m_pdf)
                throw VbError(vberr::PathFileAccessError, QStringLiteral("Printer"),
                              QStringLiteral("Path/File access error: ") + m_printer->outputFileName());
            throw VbError(vberr::PrinterError, QStringLiteral("Printer"), QStringLiteral("Printer error"));
        }
        // The scale is device dots per twip: at 600 dpi it is 600 / 1440, so 1440 twips become 600
        // dots.
        const double scale = m_printer->resolution() / TwipsPerInch;
        p->scale(scale, scale);
        p->setRenderHint(QPainter::TextAntialiasing);
        m_painter = std::move(p);
        painterStarted();
        // The first page needs no newPage call.
        m_pendingNewPage = false;
    } else if (m_pendingNewPage) {
        m_pendingNewPage = false;
        // The deferred break happens here, just before the first drawing on the new page; several
        // NewPage calls in a row give one break.
        if (!m_printer->newPage())
            throw VbError(vberr::PrinterError, QStringLiteral("Printer"), QStringLiteral("Printer error"));
    }
    return m_painter.get();
}

void Printer::NewPage()
{
    // The page starts when something is drawn on it: a new page left empty at the end
    // of the document never comes out as a blank sheet.
    if (m_painter)
        m_pendingNewPage = true;
    CurrentX = 0;
    CurrentY = 0;
}

void Printer::EndDoc()
{
    if (m_painter) {
        // Ending the painter sends the document. Without a painter nothing was drawn, so nothing
        // is sent.
        m_painter->end();
        m_painter.reset();
    }
    m_pendingNewPage = false;
    CurrentX = 0;
    CurrentY = 0;
}

void Printer::KillDoc()
{
    if (m_painter) {
        // Aborting before end cancels the job instead of finishing it.
        m_printer->abort();
        if (m_painter->isActive())
            m_painter->end();
        m_painter.reset();
        // A partly written PDF file is removed; with no painter, no file was begun.
        if (isPdf() && !m_printer->outputFileName().isEmpty())
            QFile::remove(m_printer->outputFileName());
    }
    m_pendingNewPage = false;
    CurrentX = 0;
    CurrentY = 0;
}

QStringList Printers()
{
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

}  // namespace printer
