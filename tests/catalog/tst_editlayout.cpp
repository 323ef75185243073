// Where the record edit window puts its captions, boxes, note and buttons, for tables of
// fields as the window measures them (all in twips); no window is made.
#include "records/editlayout.h"

#include <QtTest>

namespace {

// `n` fields, each with the caption width and the column width of its position in the
// lists, taken round again where a list is shorter.
std::vector<PoleEditace> fields(int n, const QList<int> &captions, const QList<int> &columns)
{
    std::vector<PoleEditace> pole;
    for (int f = 0; f < n; ++f)
        pole.push_back({captions[f % captions.size()], columns[f % columns.size()]});
    return pole;
}

int rightOf(const QRect &r)
{
    return r.x() + r.width();
}

}  // namespace

class TestEditLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The steps of a box's width; the window asks for the overview column's width + 200.
    void boxWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("box");
        QTest::newRow("0") << 0 << 500;
        QTest::newRow("500") << 500 << 500;
        QTest::newRow("501") << 501 << 1000;
        QTest::newRow("column of 1700") << 1700 + 200 << 2000;
        QTest::newRow("3000") << 3000 << 3000;
        QTest::newRow("column of 2900") << 2900 + 200 << 3500;
        QTest::newRow("wide") << 9000 << 3500;
    }
    void boxWidth()
    {
        QFETCH(int, width);
        QFETCH(int, box);
        QCOMPARE(ZaokrouhliSirku(width), box);
    }

    // Rows in two columns, the first one a row longer; each column's boxes after its
    // widest caption, the second column after the first one's widest box; the note under
    // the rows across both columns; the buttons at the right under the note.
    void rows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("captions");
        QTest::addColumn<QList<int>>("columns");  // the overview's; 0 a hidden column
        QTest::addColumn<int>("noteCaption");
        QTest::addColumn<int>("firstColumn");  // its rows
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QSize>("window");
        QTest::newRow("none") << 0 << QList<int>{0} << QList<int>{0} << 500 << 0 << QList<int>{} << QSize(3875, 2410);
        // W1 + C1 + 890 wide, the note C1 + 500.
        QTest::newRow("one") << 1 << QList<int>{800} << QList<int>{2900} << 500 << 1 << QList<int>{3500}
                             << QSize(5190, 2770);
        QTest::newRow("two, one column") << 2 << QList<int>{800, 1200} << QList<int>{1700, 2900} << 500 << 2
                                         << QList<int>{2000, 3500} << QSize(5590, 3130);
        QTest::newRow("three: text, number, date") << 3 << QList<int>{800, 1200, 600} << QList<int>{1700, 900, 1500} << 500
                                                   << 2 << QList<int>{2000, 1500, 2000} << QSize(6690, 3130);
        QTest::newRow("four") << 4 << QList<int>{800} << QList<int>{2000} << 500 << 3 << QList<int>{2500, 2500, 2500, 2500}
                              << QSize(7490, 3490);
        // The note's caption is the widest of the first column.
        QTest::newRow("long note caption") << 3 << QList<int>{300} << QList<int>{300} << 2000 << 2
                                           << QList<int>{500, 500, 500} << QSize(4190, 3130);
        // A long caption never wraps: it widens its column, and the second column moves
        // right with the first one's.
        QTest::newRow("thirty, long captions") << 30 << QList<int>{6000, 600, 600, 600} << QList<int>{2000, 1000, 1500, 0, 2900}
                                               << 500 << 16 << QList<int>{2500, 1500, 2000, 500, 3500} << QSize(19890, 8170);
        QTest::newRow("hidden columns") << 4 << QList<int>{600} << QList<int>{0} << 700 << 3 << QList<int>{500, 500, 500, 500}
                                        << QSize(3875, 3490);
        // Narrow fields make a window as wide as the buttons and their margins.
        QTest::newRow("narrow") << 1 << QList<int>{0} << QList<int>{0} << 0 << 1 << QList<int>{500} << QSize(3875, 2770);
        QTest::newRow("narrow, two columns") << 3 << QList<int>{300} << QList<int>{0} << 300 << 2 << QList<int>{500}
                                             << QSize(3875, 3130);
    }
    void rows()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, captions);
        QFETCH(QList<int>, columns);
        QFETCH(int, noteCaption);
        QFETCH(int, firstColumn);
        QFETCH(QList<int>, boxes);
        QFETCH(QSize, window);
        const std::vector<PoleEditace> pole = fields(count, captions, columns);
        const RozvrhEditace r = RozvrhniEditaci(pole, noteCaption);
        QCOMPARE(int(r.Radky.size()), count);
        QCOMPARE(r.Okno, window);

        int widestCaption1 = noteCaption, widestBox1 = 0;
        for (int f = 0; f < count; ++f) {
            const QRect caption = r.Radky[size_t(f)].Titulek, box = r.Radky[size_t(f)].Box;
            const bool second = f >= firstColumn;
            // Row by row from the top, in either column.
            QCOMPARE(caption.y(), 150 + 360 * (second ? f - firstColumn : f));
            QCOMPARE(box.y(), caption.y() - 60);
            QCOMPARE(box.height(), 330);
            // The caption as wide as its text and a little, wholly left of its box.
            QCOMPARE(caption.width(), pole[size_t(f)].SirkaTitulku + 30);
            QVERIFY(rightOf(caption) < box.x());
            QCOMPARE(box.width(), boxes[f % boxes.size()]);
            // Each column's boxes in one line; the second column's captions past the
            // first one's widest box.
            const RadekEditace &top = r.Radky[second ? size_t(firstColumn) : 0];
            QCOMPARE(box.x(), top.Box.x());
            QCOMPARE(caption.x(), second ? top.Titulek.x() : 90);
            if (!second) {
                widestCaption1 = std::max(widestCaption1, pole[size_t(f)].SirkaTitulku);
                widestBox1 = std::max(widestBox1, box.width());
            }
        }
        if (count > 0)
            QCOMPARE(r.Radky[0].Box.x(), 90 + widestCaption1 + 100);
        if (count > firstColumn)
            QCOMPARE(r.Radky[size_t(firstColumn)].Titulek.x(), r.Radky[0].Box.x() + widestBox1 + 400);

        // The note under the first column's rows, from its boxes to where the last column's
        // widest box ends (a column's gap further with one column); its caption beside it.
        int right = 0;
        for (const RadekEditace &row : r.Radky)
            right = std::max(right, rightOf(row.Box));
        if (count <= firstColumn)
            right += 500;
        QCOMPARE(r.TitulekPopisu.topLeft(), QPoint(90, firstColumn * 360 + 250));
        QCOMPARE(r.TitulekPopisu.width(), widestCaption1 + 30);
        QCOMPARE(r.Popis.y(), r.TitulekPopisu.y() - 60);
        QCOMPARE(r.Popis.height(), 1005);
        if (count > 0) {
            QCOMPARE(r.Popis.x(), r.Radky[0].Box.x());
            QCOMPARE(rightOf(r.Popis), right);
            QCOMPARE(r.Okno.width(), std::max(right + 200, 3875));
        }
        // The buttons 200 under the note, 40 from the window's right and 400 from its foot,
        // and never cut off at its left.
        QCOMPARE(r.Tlacitka.size(), QSize(3 * 1215 + 2 * 75, 615));
        QCOMPARE(r.Tlacitka.y(), r.Popis.y() + r.Popis.height() + 200);
        QCOMPARE(rightOf(r.Tlacitka), r.Okno.width() - 40);
        QCOMPARE(r.Tlacitka.y() + r.Tlacitka.height(), r.Okno.height() - 400);
        QVERIFY(r.Tlacitka.x() >= 40);
    }

    // The three buttons side by side in their strip, as wide as it.
    void buttons()
    {
        QCOMPARE(TlacitkoEditace(0), QRect(0, 0, 1215, 615));
        QCOMPARE(TlacitkoEditace(1), QRect(1290, 0, 1215, 615));
        QCOMPARE(TlacitkoEditace(2), QRect(2580, 0, 1215, 615));
        QCOMPARE(rightOf(TlacitkoEditace(2)), RozvrhniEditaci({}, 0).Tlacitka.width());
    }
};

QTEST_APPLESS_MAIN(TestEditLayout)
#include "tst_editlayout.moc"
