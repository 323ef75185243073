/*
 * Loads one record's detail (the overview's column captions, the record's matching field values,
 * its note and an optional photo attachment) and lays it out on printer surfaces measured in
 * millimetres. NactiDetail gathers a DetailZaznamu, MistoFotografie fits the photo into a square,
 * and ZalomText wraps text to a width using the surface's own text measurement. KresliDetail draws
 * the photo, then each caption beside its bold value, then the note. It asks the Stranky callback
 * for the next surface whenever a block does not fit, and prepares every surface the same way
 * before drawing on it.
 */
#include "output/detailpage.h"

#include "common/globals.h"
#include "dao.h"
#include "data/attachments.h"
#include "data/currentoverview.h"
#include "printer.h"
#include "records/imagefit.h"
#include "vberror.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using R = RozvrzeniDetailu;

constexpr double MillimetresPerInch = 25.4;
// A photo is decoded no finer than this, whatever the printer's resolution: finer
// detail does not show on paper and costs time with every copy.
constexpr double NejvyssiRozliseni = 300;

void pripravStranku(printer::Surface &s)
{
    // Millimetres put the layout constants, TextWidth and ScaleWidth/ScaleHeight in one unit.
    s.ScaleMode(printer::vbMillimeters);
    s.FontName(QStringLiteral("Arial CE"));
    s.FontSize(R::PismoVelikost);
    s.FontBold(false);
}

void TiskniPolozku(printer::Surface &s, const QString &text, double x, double y, bool bold)
{
    // The weight is set per item because captions print plain and values bold; ZalomText measured
    // each under the same weight.
    s.FontBold(bold);
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(text);
}

// Older data keep CR LF, the edit window writes "\n"; both are one line break.
QString jednotneZlomy(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The CR LF pairs are replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString bezMezer(const QString &text, bool zleva, bool zprava)
{
    // Strips only spaces and tabs, and only on the sides asked for: "  ab\t" with both sides gives
    // "ab", with only zleva gives "ab\t".
    qsizetype from = 0, to = text.size();
    while (zleva && from < to && (text[from] == QLatin1Char(' ') || text[from] == QLatin1Char('\t')))
        ++from;
    while (zprava && to > from && (text[to - 1] == QLatin1Char(' ') || text[to - 1] == QLatin1Char('\t')))
        --to;
    return text.mid(from, to - from);
}

}  // namespace

QRectF MistoFotografie(QSize pixely, double imgSize)
{
    // A null rectangle means no photo: KresliDetail skips an empty place.
    if (pixely.isEmpty() || imgSize <= 0)
        return QRectF();
    // For example, 400×300 pixels in a 60 mm square gives r = 1.333 and 60 × 45 mm; 300×400 gives
    // 45 × 60 mm.
    const double r = double(pixely.width()) / double(pixely.height());
    // Landscape and square fill the width, portrait the height.
    const QSizeF size = r >= 1 ? QSizeF(imgSize, imgSize / r) : QSizeF(imgSize * r, imgSize);
    return QRectF(QPointF(R::Okraj, R::Okraj), size);
}

DetailZaznamu NactiDetail(dao::Database &db, qint32 inter, qint32 poradi)
{
    DetailZaznamu z;
    const AktualniPrehled &prehled = Prehled();
    const std::vector<SloupecPrehledu> &sloupce = prehled.SloupcePrehledu();
    // Column 0 has no caption; captions run from column 1 up to the smaller of the column count
    // and the columns known.
    for (int i = 1; i < int(prehled.PocetSloupcu()) && size_t(i) < sloupce.size(); ++i)
        z.Popisky << sloupce[size_t(i)].Titulek.trimmed();
    if (inter > 0) {
        if (const std::optional<RadekDetailu> record = NactiRadekDetailu(db, prehled.SeznamPoli(), inter)) {
            // Field i pairs with caption i-1, so the values stay aligned with the captions read
            // above.
            for (int i = 1; i <= z.Popisky.size() && size_t(i) < record->Pole.size(); ++i)
                z.Hodnoty << TextBunky(record->Pole[size_t(i)]);
            if (!record->Poznamka.IsNull())
                z.Poznamka = jednotneZlomy(record->Poznamka.toString()).trimmed();
        }
    }
    // Without a record (inter not positive) or with fewer fields, empty values pad the list, so
    // every caption has a value.
    while (z.Hodnoty.size() < z.Popisky.size())
        z.Hodnoty << QString();
    // A photo that cannot be had leaves the page without one.
    try {
        if (const std::optional<Priloha> priloha = NactiPrilohu(db, inter, poradi)) {
            const QString path = CestaPrilohy(AppPath, priloha->Soubor);
            // Fotografie and Pixely are set together, and only for an existing file whose pixel
            // size could be read.
            if (!path.isEmpty() && QFileInfo(path).isFile()) {
                if (const std::optional<QSize> size = VelikostObrazku(path)) {
                    z.Fotografie = path;
                    z.Pixely = *size;
                }
            }
        }
    } catch (const VbError &) {
    }
    return z;
}

QStringList ZalomText(const printer::Surface &s, const QString &text, double sirka)
{
    QStringList lines;
    for (const QString &odstavec : jednotneZlomy(text).split(QLatin1Char('\n'))) {
        QString rest = bezMezer(odstavec, true, true);
        // A blank paragraph still gives an empty line, so blank lines in the note survive.
        if (rest.isEmpty()) {
            lines << QString();
            continue;
        }
        while (!rest.isEmpty()) {
            if (s.TextWidth(rest) <= sirka) {
                lines << rest;
                break;
            }
            // The longest beginning that fits, at least one character.
            qsizetype low = 1, high = rest.size() - 1;
            // Only a strict prefix is searched, because the whole rest is already known not to
            // fit; low is always a fitting length or 1. If 6 of 10 characters fit, the search ends
            // with low = 6.
            while (low < high) {
                const qsizetype mid = (low + high + 1) / 2;
                if (s.TextWidth(rest.left(mid)) <= sirka)
                    low = mid;
                else
                    high = mid - 1;
            }
            qsizetype k = low;
            // A cut right after a high surrogate would split a surrogate pair: it moves back one,
            // or forward to 2 when only one unit fitted.
            if (k < rest.size() && rest[k - 1].isHighSurrogate())
                k = k > 1 ? k - 1 : k + 1;
            // A blank right after the part that fits ends a whole word too.
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), k);
            // The rest has no leading blank, so only -1 means no blank to break at. Then the line
            // is cut hard at k. Example: "hello world" with k = 7 finds the blank at 5, giving
            // "hello" and the rest "world".
            if (blank > 0) {
                lines << bezMezer(rest.left(blank), false, true);
                rest = bezMezer(rest.mid(blank + 1), true, false);
            } else {
                lines << rest.left(k);
                rest = bezMezer(rest.mid(k), true, false);
            }
        }
    }
    return lines;
}

VysledekDetailu KresliDetail(const DetailZaznamu &zaznam, double imgSize, const Stranky &stranka)
{
    VysledekDetailu result;
    int page = 0;
    // Page 0 is drawn first; result.Stran counts the pages asked for so far.
    printer::Surface *s = &stranka(0);
    pripravStranku(*s);
    result.Stran = 1;
    const double width = s->ScaleWidth();
    const double bottom = s->ScaleHeight() - R::Dole;
    const double lineHeight = s->TextHeight();
    // Moves to the top of the next page when a block of this height does not fit below y.
    const auto misto = [&](double &y, double height) {
        // A block starting at the top margin is never moved on, so a block taller than a page
        // prints from the top instead of asking for pages without end.
        if (y + height <= bottom || y <= R::Okraj)
            return;
        s = &stranka(++page);
        pripravStranku(*s);
        result.Stran = page + 1;
        y = R::Okraj;
    };

    // The photo, fitted into its square at the top left.
    double photoBottom = 0;
    const QRectF place = MistoFotografie(zaznam.Pixely, imgSize);
    if (!zaznam.Fotografie.isEmpty() && !place.isEmpty()) {
        // Example: a 60 mm side on a 600 dpi printer uses 300 dpi, 60 / 25.4 × 300 = 708.66,
        // rounded to 709 pixels.
        const double dpi = std::min(s->Resolution(), NejvyssiRozliseni);
        const QSize pixels(std::max(1, int(std::lround(place.width() / MillimetresPerInch * dpi))),
                           std::max(1, int(std::lround(place.height() / MillimetresPerInch * dpi))));
        const QImage photo = NactiObrazek(zaznam.Fotografie, pixels);
        if (!photo.isNull()) {
            s->PaintPicture(photo, place.x(), place.y(), place.width(), place.height());
            // The photo's bottom, plus 5 mm, is only recorded when the image was drawn; otherwise
            // it stays 0 and does not push the note down.
            photoBottom = std::round(place.bottom() + 5);
        }
    }

    // Captions at the right, each value beside its caption; both wrap within their
    // columns and a field keeps its lines together on one page.
    double widest = 0;
    for (const QString &caption : zaznam.Popisky)
        widest = std::max(widest, double(std::lround(s->TextWidth(caption))));
    const double right = width - R::Vpravo;
    // The caption column is as wide as the widest caption, but at most half the space left after
    // the gap and at least 1.
    const double captionWidth = std::max(1.0, std::min(widest, (right - R::Popisky - R::Mezera) / 2));
    const double valueX = R::Popisky + captionWidth + R::Mezera;
    const double valueWidth = std::max(1.0, right - valueX);
    double y = R::Okraj;
    // With no fields this puts lastBottom one field row above a first row's bottom, where the
    // note's offset starts.
    double lastBottom = R::Okraj - R::RadekPoli + lineHeight;
    for (qsizetype i = 0; i < zaznam.Popisky.size(); ++i) {
        s->FontBold(false);
        // Each column is measured in the weight it prints in.
        const QStringList captions = ZalomText(*s, zaznam.Popisky[i], captionWidth);
        s->FontBold(true);
        const QStringList values = ZalomText(*s, zaznam.Hodnoty.value(i), valueWidth);
        const qsizetype rows = std::max<qsizetype>({1, captions.size(), values.size()});
        // The room needed is the whole field: the spacing of all but the last row, plus one line's
        // height.
        misto(y, double(rows - 1) * R::RadekPoli + lineHeight);
        for (qsizetype r = 0; r < captions.size(); ++r)
            TiskniPolozku(*s, captions[r], R::Popisky, y + double(r) * R::RadekPoli, false);
        for (qsizetype r = 0; r < values.size(); ++r)
            TiskniPolozku(*s, values[r], valueX, y + double(r) * R::RadekPoli, true);
        lastBottom = y + double(rows - 1) * R::RadekPoli + lineHeight;
        y += double(rows) * R::RadekPoli;
    }

    // The note below both the photo (on the first page) and the fields.
    const double notePosition = page == 0 && photoBottom > lastBottom + 5 ? photoBottom : lastBottom + 5;
    y = notePosition + R::RadekPoznamky;
    s->FontBold(false);
    const double noteWidth = std::max(1.0, std::min(R::SirkaPoznamky, right - R::Okraj));
    if (!zaznam.Poznamka.isEmpty()) {
        for (const QString &line : ZalomText(*s, zaznam.Poznamka, noteWidth)) {
            misto(y, lineHeight);
            TiskniPolozku(*s, line, R::Okraj, y, false);
            y += R::RadekPoznamky;
        }
    }
    // PoziceY is one note row below the last note line, or below notePosition when there is no
    // note.
    result.PoziceY = y;
    return result;
}
