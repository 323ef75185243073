#include "records/editlayout.h"

#include <algorithm>

namespace {

// The design, in twips.
constexpr int kRowStep = 360;
constexpr int kFirstRowTop = 150;
constexpr int kBoxHeight = 330;
// A caption stands this much lower than its box, and is as much shorter.
constexpr int kCaptionDrop = 60;
constexpr int kCaptionLeft = 90;
// Between a caption and the boxes of its column, and between a column's widest box and
// the next column's captions.
constexpr int kCaptionGap = 100;
constexpr int kColumnGap = 400;
constexpr int kNoteHeight = 1005;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 615;
constexpr int kButtonStep = 1290;
constexpr int kStripWidth = 2 * kButtonStep + kButtonWidth;
constexpr int kStripMargin = 40;

}  // namespace

int ZaokrouhliSirku(int twips)
{
    for (int step = 500; step <= 3000; step += 500)
        if (twips <= step)
            return step;
    return 3500;
}

QRect TlacitkoEditace(int poradi)
{
    return QRect(poradi * kButtonStep, 0, kButtonWidth, kButtonHeight);
}

RozvrhEditace RozvrhniEditaci(const std::vector<PoleEditace> &pole, int sirkaTitulkuPopisu)
{
    const int n = int(pole.size());
    // The first column takes one row more than the second, or every field of one or two.
    const int rows1 = n <= 2 ? n : n / 2 + 1;
    const auto second = [rows1](int f) { return f >= rows1; };
    const auto row = [&](int f) { return second(f) ? f - rows1 : f; };

    // The widest caption and the widest box of each column.
    int w1 = sirkaTitulkuPopisu, w2 = 0, c1 = 0, c2 = 0;
    for (int f = 0; f < n; ++f) {
        int &w = second(f) ? w2 : w1;
        int &c = second(f) ? c2 : c1;
        w = std::max(w, pole[size_t(f)].SirkaTitulku);
        c = std::max(c, ZaokrouhliSirku(pole[size_t(f)].SirkaSloupce + 200));
    }
    const int box1 = kCaptionLeft + w1 + kCaptionGap;
    const int caption2 = box1 + c1 + kColumnGap;
    const int box2 = caption2 + w2 + kCaptionGap;

    RozvrhEditace r;
    for (int f = 0; f < n; ++f) {
        const int top = kFirstRowTop + kRowStep * row(f);
        r.Radky.push_back({QRect(second(f) ? caption2 : kCaptionLeft, top, pole[size_t(f)].SirkaTitulku + 30,
                                 kBoxHeight - kCaptionDrop),
                           QRect(second(f) ? box2 : box1, top - kCaptionDrop,
                                 ZaokrouhliSirku(pole[size_t(f)].SirkaSloupce + 200), kBoxHeight)});
    }
    // The note under the rows, from the first column's boxes to the second one's end.
    const int noteTop = rows1 * kRowStep + 250;
    r.TitulekPopisu = QRect(kCaptionLeft, noteTop, w1 + 30, kBoxHeight - kCaptionDrop);
    r.Popis = QRect(box1, noteTop - kCaptionDrop, box2 + c2 - box1, kNoteHeight);
    // The buttons keep as much room on their left as on their right: one or two narrow
    // fields alone would make the window narrower than their strip, cut off at the left.
    const int width = std::max(box2 + c2 + 200, kStripWidth + 2 * kStripMargin);
    const int stripTop = r.Popis.top() + kNoteHeight + 200;
    r.Tlacitka = QRect(width - (kStripWidth + kStripMargin), stripTop, kStripWidth, kButtonHeight);
    r.Okno = QSize(width, stripTop + kButtonHeight + 400);
    return r;
}
