#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// Where the record edit window puts its captions, boxes, note and buttons: a function of
// the shown fields alone, all in twips, with no widget in sight. The rows go in two
// columns, each column's boxes after its widest caption, the second column after the
// first one's widest box; a caption never wraps, a long one widens its column. The window
// is at least as wide as its buttons.

// One shown field, as the window measured it.
struct PoleEditace {
    int SirkaTitulku = 0;  // the caption's text width in the window's font
    int SirkaSloupce = 0;  // the overview column's width (0: a hidden column)
};

struct RadekEditace {
    QRect Titulek;
    QRect Box;
};

struct RozvrhEditace {
    std::vector<RadekEditace> Radky;  // one a field, in the fields' order
    QRect TitulekPopisu;
    QRect Popis;
    QRect Tlacitka;  // the strip of the three buttons
    QSize Okno;
};

// `sirkaTitulkuPopisu`: the note's caption, which stands in the first column too.
RozvrhEditace RozvrhniEditaci(const std::vector<PoleEditace> &pole, int sirkaTitulkuPopisu);

// The box width for an overview column width: the next step of 500 up to 3000, 3500
// above.
int ZaokrouhliSirku(int twips);

// The button strip's buttons side by side, by their order (0 Save, 1 OK, 2 End), within
// the strip.
QRect TlacitkoEditace(int poradi);
