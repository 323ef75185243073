// Figures for the table editor control: AddData of many rows of 12 columns and the first
// paint, compared with filling a plain QStandardItemModel shown in a QTableView in the
// same run; then scrolling and cell reads, which must not grow with the row count.
// bench_adddata [--rows N]; each figure on a line of its own, "name: value unit".
#include "VarnexEditUni.h"
#include "benchmemory.h"
#include "benchsupport.h"
#include "grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>

namespace {

// makeRows builds exactly this many cells per row, the loop below declares this many columns, and
// the reads cycle through columns 0 to kCols-1 with i % kCols.
constexpr int kCols = 12;

// Each row is one tab-joined string of 12 cells. Six cells vary with the row, five filler texts
// follow, and "X" comes last. For r = 1 the row starts "1", "Položka katalogu 1", "Výrobce 1",
// "1.25", "2.2.2024", "A"; r = 3 gives "N" because r % 3 is 0.
QStringList makeRows(int rows)
{
    QStringList list;
    list.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        cells << QString::number(r) << QStringLiteral("Položka katalogu %1").arg(r)
              << QStringLiteral("Výrobce %1").arg(r % 97) << QString::number(r * 1.25, 'f', 2)
              << QStringLiteral("%1.%2.2024").arg(r % 28 + 1).arg(r % 12 + 1) << (r % 3 ? QStringLiteral("A") : QStringLiteral("N"));
        // The fill starts at the six cells already present and stops at kCols - 1, so it adds five
        // texts and leaves room for the final "X".
        for (int c = cells.size(); c < kCols - 1; ++c)
            cells << QStringLiteral("Text %1/%2").arg(r).arg(c);
        cells << QStringLiteral("X");
        list << cells.join(QLatin1Char('\t'));
    }
    return list;
}

}  // namespace

int main(int argc, char **argv)
{
    // A platform set by the caller is kept; "offscreen" is used only when none is set.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int rows = 100000;
    const QStringList args = app.arguments();
    // The index must be above 0, because index 0 is the program's own name, and a value must
    // follow the flag.
    const int at = int(args.indexOf(QStringLiteral("--rows")));
    if (at > 0 && at + 1 < args.size())
        rows = args.at(at + 1).toInt();

    const QStringList data = makeRows(rows);
    std::printf("bench_adddata: %d rows of %d columns\n", rows, kCols);

    // --- the control ---
    const double before = residentMb();
    QWidget host;
    host.setObjectName(QStringLiteral("frmBench"));
    host.resize(1000, 700);
    auto *edit = new VarnexEditUni(&host);
    edit->setObjectName(QStringLiteral("VEdit"));
    edit->setGeometry(0, 0, 1000, 700);
    host.show();
    edit->Edited(1);  // update mode keeps no layout: no database needed
    edit->Init(kCols, 0);
    for (int c = 0; c < kCols; ++c)
        edit->SetCol(c, QStringLiteral("Sloupec %1").arg(c), 1200, QStringLiteral("L"), QStringLiteral("F%1").arg(c),
                     c == 5 ? QStringLiteral("Z") : QStringLiteral("C"), 50);
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    edit->Redraw(false);
    edit->Clear();
    for (const QString &row : data)
        edit->AddData(row);
    edit->RecordSetRows(rows);
    edit->Redraw(true);
    // This is taken before any paint, so it covers Clear, every AddData, RecordSetRows and
    // Redraw(true).
    const double fillMs = double(timer.nsecsElapsed()) / 1e6;
    edit->repaint();
    const QPixmap first = host.grab();
    // The same timer keeps running, so this figure adds the repaint and grab to the fill time.
    const double controlMs = double(timer.nsecsElapsed()) / 1e6;
    // The memory figure also counts the host widget and editor, since "before" is read before they
    // are built.
    const double controlMb = residentMb() - before;
    print("adddata_fill", fillMs, "ms");
    print("adddata_with_first_paint", controlMs, "ms");
    print("adddata_memory", controlMb, "MB");
    print("adddata_process_peak_memory", peakMb(), "MB");

    // Scrolling and reads: the same time per step whatever the row.
    FlexGrid *grid = edit->grid();
    timer.restart();
    constexpr int kScrolls = 200;
    for (int i = 0; i < kScrolls; ++i) {
        // bounded(rows - 40) yields 0 to rows - 41, so the top row falls between 1 and rows - 40.
        grid->setTopRow(1 + int(QRandomGenerator::global()->bounded(rows - 40)));
        grid->repaint();
    }
    print("adddata_scroll_and_repaint_step", double(timer.nsecsElapsed()) / 1e6 / kScrolls, "ms");
    for (int part : {0, 1}) {
        // Reading once near the start and once near the end shows whether the cost of a read
        // depends on the row's position.
        const int base = part == 0 ? 1 : rows - 1000;
        timer.restart();
        qsizetype total = 0;
        // A million reads make the total in milliseconds equal to the nanoseconds per read, which
        // is why "ns" is printed.
        for (int i = 0; i < 1000000; ++i)
            total += edit->TMatrix(base + i % 1000, i % kCols).size();
        // Using the sum keeps the reads from being dropped, and an all-empty result stops the run.
        if (total == 0)
            return 1;
        print(part == 0 ? "adddata_tmatrix_read_first_rows" : "adddata_tmatrix_read_last_rows",
              double(timer.nsecsElapsed()) / 1e6, "ns");
    }

    // --- a plain model in the same run ---
    const double beforePlain = residentMb();
    // As with controlMs, this time covers building the data and the first paint, so the ratio
    // below compares like with like.
    timer.restart();
    QStandardItemModel model(0, kCols);
    for (const QString &row : data) {
        QList<QStandardItem *> items;
        items.reserve(kCols);
        for (const QString &cell : row.split(QLatin1Char('\t')))
            items << new QStandardItem(cell);
        model.appendRow(items);
    }
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    view.repaint();
    const QPixmap plain = view.grab();
    const double plainMs = double(timer.nsecsElapsed()) / 1e6;
    print("plain_qt_with_first_paint", plainMs, "ms");
    print("plain_qt_memory", residentMb() - beforePlain, "MB");
    print("adddata_to_plain_ratio", controlMs / plainMs, "x");
    // A null grab means a paint failed, so the run exits with 1.
    return first.isNull() || plain.isNull() ? 1 : 0;
}
