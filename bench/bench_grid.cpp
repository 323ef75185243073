// Fills 100,000 rows of 12 columns into the grid the way the control does (drawing off,
// one tab-joined row at a time, 300 twips each), shows it and times the first paint;
// then the same rows in a plain QStandardItemModel in a QTableView. Each kind runs in a
// child process of its own, so that each peak memory figure is its own.
// bench_grid [--rows N]; each figure on a line of its own, "name: value unit".

#include "grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

int RowCount = 100000;
constexpr int ColCount = 12;

QString rowText(int r)
{
    QString s;
    s.reserve(120);
    for (int c = 0; c < ColCount; ++c) {
        if (c)
            s += QLatin1Char('\t');
        if (c == 0)
            s += QString::number(r + 1);
        else if (c == ColCount - 1)
            s += QLatin1Char('X');
        else
            s += QStringLiteral("Text %1/%2").arg(r).arg(c);
    }
    return s;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void report(const char *kind, qint64 fillMs, qint64 paintMs, qint64 readMs, qint64 scrollMs)
{
    const auto line = [kind](const char *name, double value, const char *unit) {
        std::printf("%s_%s: %.1f %s\n", kind, name, value, unit);
    };
    line("fill", double(fillMs), "ms");
    line("first_paint", double(paintMs), "ms");
    line("total", double(fillMs + paintMs), "ms");
    line("read_all_cells", double(readMs), "ms");
    line("scroll_200_steps", double(scrollMs), "ms");
    line("peak_memory", peakKb() / 1024.0, "MB");
}

// The host's row texts, made before the clock starts: their making is the host's cost.
QStringList rowTexts()
{
    QStringList rows;
    rows.reserve(RowCount);
    for (int r = 0; r < RowCount; ++r)
        rows.append(rowText(r));
    return rows;
}

int runGrid()
{
    const QStringList rows = rowTexts();
    FlexGrid grid;
    grid.resize(1000, 700);
    grid.setCols(ColCount);
    grid.setFixedCols(0);
    QElapsedTimer t;
    t.start();
    grid.setRedraw(false);
    grid.setRows(2);
    grid.setRowHeight(1, 15);
    for (int r = 0; r < RowCount; ++r) {
        grid.AddItem(rows.at(r));
        if (grid.Rows() == 3 && grid.RowHeight(1) == 15)
            grid.RemoveItem(1);
        grid.setRowHeight(grid.Rows() - 1, 300);
    }
    const qint64 fill = t.restart();
    grid.setRedraw(true);
    grid.show();
    QApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    const qint64 paint = t.restart();

    qint64 chars = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < ColCount; ++c)
            chars += grid.TextMatrix(r, c).size();
    const qint64 read = t.restart();
    for (int i = 0; i < 200; ++i) {
        grid.setTopRow(1 + i * (RowCount / 200));
        grid.repaint();
    }
    const qint64 scroll = t.restart();
    // Deleting rows one by one, as the control hides them, with drawing on.
    for (int r = 1; r < RowCount; r += 100)
        grid.setRowHeight(r, 0);
    QApplication::processEvents();
    std::printf("grid_hide_every_100th_row: %.1f ms\n", double(t.restart()));
    report("grid", fill, paint, read, scroll);
    return chars > 0 && !shot.isNull() ? 0 : 1;
}

int runStandard()
{
    const QStringList rows = rowTexts();
    QTableView view;
    view.resize(1000, 700);
    QElapsedTimer t;
    t.start();
    QStandardItemModel model(0, ColCount);
    for (int r = 0; r < RowCount; ++r) {
        const QStringList cells = rows.at(r).split(QLatin1Char('\t'));
        QList<QStandardItem *> items;
        items.reserve(ColCount);
        for (const QString &c : cells)
            items.append(new QStandardItem(c));
        model.appendRow(items);
    }
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(20);
    const qint64 fill = t.restart();
    view.show();
    QApplication::processEvents();
    const QImage shot = view.grab().toImage();
    const qint64 paint = t.restart();

    qint64 chars = 0;
    for (int r = 0; r < RowCount; ++r)
        for (int c = 0; c < ColCount; ++c)
            chars += model.item(r, c)->text().size();
    const qint64 read = t.restart();
    for (int i = 0; i < 200; ++i) {
        view.verticalScrollBar()->setValue(i * (RowCount / 200));
        view.repaint();
    }
    const qint64 scroll = t.restart();
    report("standard", fill, paint, read, scroll);
    return chars > 0 && !shot.isNull() ? 0 : 1;
}

// Runs one kind in a child process; its figures go to stdout and are returned, nothing
// when the child failed.
std::optional<QString> runChild(const QString &self, const QString &kind)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, {kind, QStringLiteral("--rows"), QString::number(RowCount)});
    p.waitForFinished(-1);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    std::printf("%s\n", qPrintable(out));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_grid: the %s run failed\n", qPrintable(kind));
        return std::nullopt;
    }
    return out;
}

// The value of the figure `name: value unit`; 0 when there is none.
double field(const QString &figures, const QString &name)
{
    for (const QString &line : figures.split(QLatin1Char('\n')))
        if (line.startsWith(name + QLatin1String(": ")))
            return line.mid(name.size() + 2).section(QLatin1Char(' '), 0, 0).toDouble();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--rows")); i >= 0 && i + 1 < args.size())
        RowCount = std::max(200, args[i + 1].toInt());
    if (args.size() > 1 && args.at(1) == QLatin1String("grid"))
        return runGrid();
    if (args.size() > 1 && args.at(1) == QLatin1String("standard"))
        return runStandard();

    std::printf("bench_grid: %d rows x %d columns, build %s\n", RowCount, ColCount, OSKAL_BUILD_TYPE);
    const std::optional<QString> grid = runChild(args.at(0), QStringLiteral("grid"));
    const std::optional<QString> standard = runChild(args.at(0), QStringLiteral("standard"));
    if (!grid || !standard)
        return 1;
    const double gt = field(*grid, QStringLiteral("grid_total"));
    const double st = field(*standard, QStringLiteral("standard_total"));
    const double gm = field(*grid, QStringLiteral("grid_peak_memory"));
    const double sm = field(*standard, QStringLiteral("standard_peak_memory"));
    if (gm <= 0 || sm <= 0) {
        std::fprintf(stderr, "bench_grid: a run gave no figures\n");
        return 1;
    }
    // The paint of a few rows may take no whole millisecond.
    std::printf("grid_to_standard_time_ratio: %.2f x\n", gt / std::max(st, 1.0));
    std::printf("grid_to_standard_memory_ratio: %.2f x\n", gm / sm);
    std::printf("goal: grid total under 500 ms and 300 MB at 100000 rows\n");
    return 0;
}
