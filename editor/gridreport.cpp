/*
 * Lays a grid's listing out on pages and draws any page of it. Layout measures on a surface: it
 * places the columns left to right until the paper runs out, collects the live data rows and cuts
 * them into pages by the row height and by where rows start on the first and on later pages.
 * RenderPage then draws one page from those stored vectors alone, and Print sends a range of pages
 * to a printer. Layout must run before PageCount, RenderPage or Print, since they read only what
 * it stored. FitText, FitHead and FitCell shorten texts to a column's width.
 */
#include "gridreport.h"

#include "VarnexEditUni.h"
#include "cellfit.h"
#include "libroutines.h"
#include "printer.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <cmath>

namespace tabulix {

namespace {

// Space added after a column when it still leaves room before the printable width.
constexpr double ColumnGap = 100;
constexpr double FooterTop = 400;
// Rows and the count line stay this far above the footer.
constexpr double FooterClearance = 450;
// Appended to a cut text; FitText also keeps its width free after it.
const QString Mark = QStringLiteral("..");

// TextWidth and TextHeight measure in the current font, so every measuring step sets name, size
// and weight together first.
void setFont(printer::Surface &s, double size, bool bold)
{
    s.FontName(QString::fromLatin1(GridReport::FontName));
    s.FontSize(size);
    s.FontBold(bold);
}

// A text cut at a character boundary, without its trailing blanks.
QString cut(const QString &text, qsizetype length)
{
    // Steps back over a high surrogate so a pair is never split; then trailing blanks go, e.g.
    // cut("ab  c", 4) gives "ab".
    if (length > 0 && length < text.size() && text[length - 1].isHighSurrogate())
        --length;
    qsizetype end = length;
    while (end > 0 && text[end - 1].isSpace())
        --end;
    return text.left(end);
}

// The control as a listing sees it: deleted rows and the empty placeholder are no rows.
class ControlGrid : public ReportGrid
{
public:
    explicit ControlGrid(const VarnexEditUni &grid) : m_grid(grid) {}
    int Rows() const override { return m_grid.Rows(); }
    int Cols() const override { return m_grid.Cols(); }
    QString TextMatrix(int row, int col) const override { return m_grid.TMatrix(row, col); }
    double ColWidth(int col) const override { return m_grid.ColWidth(col); }
    int ColAlignment(int col) const override { return m_grid.ColAlign(col); }
    bool LiveRow(int row) const override { return m_grid.LiveRow(row); }

private:
    // A reference: the control must outlive this view and so the report.
    const VarnexEditUni &m_grid;
};

ReportStyle controlStyle()
{
    ReportStyle style;
    style.countLabel = PrelozText(QStringLiteral("449,Vytištěno záznamů:"));
    style.pageLabel = PrelozText(QStringLiteral("450,Strana"));
    return style;
}

}  // namespace

ReportGrid::~ReportGrid() = default;

// By default every row counts.
bool ReportGrid::LiveRow(int) const
{
    return true;
}

// m_own is declared before m_grid, so it exists when m_grid binds to *m_own. The font size is
// clamped, e.g. 100 becomes 72.
GridReport::GridReport(const VarnexEditUni &grid, int pismo, const QString &nadpis)
    : m_own(std::make_unique<ControlGrid>(grid)), m_grid(*m_own), m_style(controlStyle()),
      m_pismo(std::clamp(pismo, MinPismo, MaxPismo)), m_nadpis(nadpis)
{
}

// m_own stays empty; the caller's grid must outlive the report.
GridReport::GridReport(const ReportGrid &grid, int pismo, const QString &nadpis, ReportStyle style)
    : m_grid(grid), m_style(std::move(style)), m_pismo(std::clamp(pismo, MinPismo, MaxPismo)), m_nadpis(nadpis)
{
}

GridReport::~GridReport() = default;

double GridReport::printableWidth(const printer::Surface &s) const
{
    return s.ScaleWidth() * m_style.widthShare;
}

double GridReport::footerTop(const printer::Surface &s) const
{
    // E.g. ScaleHeight 16000 at share 1 gives 15600.
    return std::floor(s.ScaleHeight() * m_style.heightShare - FooterTop);
}

QString GridReport::FitText(const printer::Surface &surface, const QString &text, double width)
{
    const double full = surface.TextWidth(text);
    if (full <= width)
        return text;
    // The width of ".." is measured once per font.
    static quint64 markFont = 0;
    static double markWidth = 0;
    if (markFont != surface.fontGeneration()) {
        markFont = surface.fontGeneration();
        markWidth = surface.TextWidth(Mark);
    }
    // E.g. width 1000 and a mark of 60 give a limit of 940, which a prefix plus ".." must not
    // exceed.
    const double limit = width - qRound(markWidth);
    const auto fits = [&](qsizetype length) {
        const QString part = cut(text, length);
        return part.isEmpty() || surface.TextWidth(part + Mark) <= limit;
    };
    // The longest prefix that fits; at least one character goes. The first guess is
    // where the width runs out at the text's average character width; usually it or its
    // neighbour is the answer, and halving the rest finds it otherwise.
    qsizetype low = 0, high = cut(text, text.size()).size() - 1;
    if (high > 0) {
        // Proportional guess: 40 characters measuring 2000, limit 940, mark 60 give 40 * 880 /
        // 2000 = 17.6, so 17.
        const qsizetype guess = std::clamp<qsizetype>(qsizetype(double(text.size()) * (limit - markWidth) / full), 0, high);
        // If the guess fits and guess + 1 does not, low and high meet at the guess; if guess + 1
        // fits, the search goes on above it.
        if (fits(guess)) {
            low = guess;
            if (guess < high && !fits(guess + 1))
                high = guess;
            else
                low = std::min(guess + 1, high);
        } else {
            high = guess - 1;
            if (high > 0 && fits(high))
                low = high;
        }
    }
    while (low < high) {
        // Rounding up moves low forward, so low 3 and high 4 try 4 and the loop ends.
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    const QString part = cut(text, std::max<qsizetype>(low, 0));
    // An empty result, not a lone "..", tells FitHead that nothing fitted.
    return part.isEmpty() ? QString() : part + Mark;
}

QString GridReport::FitHead(const printer::Surface &surface, const QString &text, double width)
{
    const QString fitted = FitText(surface, text, width);
    const QString head = text.trimmed();
    if (!fitted.isEmpty() || head.isEmpty())
        return fitted;
    // The index past the character at i, a surrogate pair counting as one character.
    const auto after = [&](qsizetype i) { return i + (head[i].isHighSurrogate() && i + 1 < head.size() ? 2 : 1); };
    // The first character is kept even when it alone is wider than the column.
    qsizetype length = after(0);
    for (qsizetype next = length; next < head.size();) {
        next = after(next);
        if (surface.TextWidth(head.left(next)) > width)
            break;
        length = next;
    }
    return cut(head, length);
}

QString GridReport::FitCell(const printer::Surface &surface, const QString &text, double width)
{
    if (!flex::isShownNumber(text))
        return FitText(surface, text, width);
    // The lambda lends fitNumber this surface's measure in its current font.
    return flex::fitNumber(text, width, [&surface](const QString &t) { return surface.TextWidth(t); });
}

void GridReport::Layout(printer::Surface &measure)
{
    const double sw = printableWidth(measure);
    const int cols = m_grid.Cols();
    setFont(measure, m_pismo, false);
    // Whole units, so page capacity is computed from the same step RenderPage uses.
    m_vyskaRadku = qRound(measure.TextHeight());

    // The columns in the grid's widths; those past the paper's edge are named, and the
    // first of them still prints cut when more than "W.." is left for it.
    const double probe = measure.TextWidth(QStringLiteral("W.."));
    m_columns.clear();
    m_outside.clear();
    double x = 0;
    bool stopped = false;
    for (int c = 0; c < cols; ++c) {
        const double w0 = m_grid.ColWidth(c);
        // Hidden columns are skipped outright and are not named in Outside.
        if (w0 < 1)
            continue;
        const double w = std::min(w0, std::floor(sw - x));
        const int code = m_grid.ColAlignment(c);
        const Align align = code >= 6 && code <= 8                        ? Align::Right
                            : code >= 3 && code <= 5 && m_style.alignCentre ? Align::Centre
                                                                             : Align::Left;
        // Once a column is cut, every later visible column is outside. E.g. printable width 10000
        // and columns 4000, 4000, 3000: they start at 0 and 4100, and the third is cut to 1800 at
        // 8200, prints if "W.." is narrower, and is named.
        if (w != w0 || !m_outside.isEmpty()) {
            if (!stopped && w > probe && w >= 1)
                m_columns.push_back({c, x, w, align});
            stopped = true;
            m_outside << QLatin1Char('\'') + m_grid.TextMatrix(0, c).trimmed() + QLatin1Char('\'');
            continue;
        }
        m_columns.push_back({c, x, w, align});
        x += w;
        if (x + ColumnGap < sw)
            x += ColumnGap;
        else
            stopped = true;
    }

    m_rows.clear();
    const int rows = m_grid.Rows();
    // Row 0 holds the captions; dead rows are neither paged nor counted in Printed().
    for (int r = 1; r < rows; ++r)
        if (m_grid.LiveRow(r))
            m_rows.push_back(r);

    // Works out to 50 above the footer's top: a share line at 15000 puts the footer at 14600 and
    // the limit at 14550.
    m_limit = footerTop(measure) + FooterTop - FooterClearance;
    // pageHead draws on the measuring surface only to learn where the heads start on a first and
    // on a later page.
    m_rowsTop[0] = headsBottom(measure, pageHead(measure, true));
    m_rowsTop[1] = headsBottom(measure, pageHead(measure, false));
    setFont(measure, m_pismo, false);
    const double countBlock = 30 + 70 + measure.TextHeight();

    // Every page takes at least one row, so that no font size can stall the layout.
    m_pages.clear();
    size_t next = 0;
    double y = 0;
    while (next < m_rows.size()) {
        const double top = m_rowsTop[m_pages.empty() ? 0 : 1];
        // E.g. limit 14550, top 1200 and row height 230 give 13350 / 230, so 58 rows.
        const size_t room = std::max<size_t>(1, size_t((m_limit - top) / m_vyskaRadku));
        const size_t count = std::min(room, m_rows.size() - next);
        m_pages.push_back({next, count});
        next += count;
        // The bottom of the last page's rows, for the count-line check below.
        y = top + double(count) * m_vyskaRadku;
    }
    // Without rows the page shows the heads and the count 0.
    if (m_pages.empty() && m_style.emptyPage) {
        m_pages.push_back({0, 0});
        y = m_rowsTop[0];
    }
    // A count line that would reach the footer goes to a page of its own.
    if (!m_pages.empty() && y + countBlock > m_limit)
        m_pages.push_back({m_rows.size(), 0});
}

double GridReport::pageHead(printer::Surface &s, bool first) const
{
    // Resets the position so the head never depends on what was drawn before.
    s.CurrentX = 0;
    s.CurrentY = 0;
    setFont(s, 9, false);
    s.Print(m_style.brand);
    if (first) {
        s.Print();
        // The heading is bold and at least 11 points, centred on the printable width.
        setFont(s, std::max(11, m_pismo), true);
        s.CurrentX = std::floor((printableWidth(s) - s.TextWidth(m_nadpis)) / 2);
        s.Print(m_nadpis);
        s.Print();
    }
    setFont(s, m_pismo, false);
    s.Print();
    return s.CurrentY;
}

double GridReport::headsBottom(printer::Surface &s, double y) const
{
    setFont(s, m_pismo, true);
    // The 70 below the line must match RenderPage's lineY + 70, or rows would start elsewhere than
    // Layout counted.
    return y + (m_columns.empty() ? 0 : s.TextHeight()) + 30 + 70;
}

void GridReport::RenderPage(printer::Surface &s, int page) const
{
    // A page out of range draws nothing.
    if (page < 0 || page >= PageCount())
        return;
    const double sw = printableWidth(s);
    const double headsY = pageHead(s, page == 0);

    // Column heads in bold, the line under them.
    setFont(s, m_pismo, true);
    for (const Column &c : m_columns)
        cell(s, c, headsY, m_grid.TextMatrix(0, c.col), true);
    const double lineY = headsBottom(s, headsY) - 70;
    s.Line(0, lineY, sw, lineY);

    // The rows, each cell in one line.
    setFont(s, m_pismo, false);
    const Page &p = m_pages[size_t(page)];
    // Equals the m_rowsTop value Layout used for this page.
    double y = lineY + 70;
    for (size_t i = p.first; i < p.first + p.count; ++i) {
        for (const Column &c : m_columns)
            cell(s, c, y, m_grid.TextMatrix(m_rows[i], c.col), false);
        y += m_vyskaRadku;
    }

    // The last page, a count-only page included, carries the count line.
    if (page == PageCount() - 1) {
        s.Line(0, y + 30, sw, y + 30);
        s.CurrentX = 0;
        s.CurrentY = y + 100;
        s.Print(m_style.countLabel.trimmed() + QLatin1Char(' ') + QString::number(Printed()));
    }
    footer(s, page);
}

void GridReport::cell(printer::Surface &s, const Column &c, double y, const QString &text, bool head) const
{
    const QString shown = head ? FitHead(s, text, c.width) : FitCell(s, text, c.width);
    // E.g. width 1000 and text 400: right-aligned starts at x + 600, centred at x + 300.
    const double free = c.align == Align::Left ? 0 : c.width - s.TextWidth(shown);
    s.CurrentX = c.x + (c.align == Align::Centre ? std::floor(free / 2) : free);
    s.CurrentY = y;
    s.Print(shown);
}

void GridReport::footer(printer::Surface &s, int page) const
{
    setFont(s, m_style.footerSize, false);
    const double sw = printableWidth(s);
    const double fy = footerTop(s);
    const QString label = m_style.pageLabel.trimmed() + QStringLiteral("  ") + QString::number(page + 1);
    const double lw = s.TextWidth(label);
    const double lx = std::floor((sw - lw) / 2);
    // The side lines run through the middle of the label's own line.
    const double m = fy + s.TextHeight() / 2;
    // Gaps of 200 separate the side lines from the label.
    s.Line(0, m, lx - 200, m);
    s.Line(lx + lw + 200, m, sw, m);
    s.CurrentX = lx;
    s.CurrentY = fy;
    s.Print(label);
    // The date goes on the line after the label, flush with the right edge.
    const double second = s.CurrentY;
    // The program's regional short date, as its status bar shows it.
    const QString today = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
    s.CurrentX = sw - s.TextWidth(today);
    s.CurrentY = second;
    s.Print(today);
}

void GridReport::Print(printer::Printer &target, int from, int to, int copies) const
{
    // Pages count from 1 here; a from beyond to prints nothing but still ends the document.
    from = std::max(from, 1);
    to = std::min(to, PageCount());
    bool started = false;
    // copies below 1 print once. E.g. pages 2 to 3 twice give 2, 3, 2, 3 with three NewPage calls
    // between them.
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int page = from; page <= to; ++page) {
            if (started)
                target.NewPage();
            started = true;
            RenderPage(target, page - 1);
            // The window stays drawn while a long listing prints.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    target.EndDoc();
}

}  // namespace tabulix
