#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

class FlexGrid;
class QWidget;
struct CellReport;

namespace tabulix {

class SortJob;

// A number cell's value as the sort and the sum read it: "," as the decimal comma,
// blanks and no-break spaces between digits passed over, the number at the start of the
// text; 0 when there is none.
double cellNumber(QStringView text);

// The control's sorts by one column: numbers by value, dates by day, texts and check
// marks in the catalog's Czech order. A large grid's order is worked out on a worker
// thread from the column's texts, taken a slice a turn, and goes into the grid at a
// later turn, once nothing the user has open stands over the rows; the pointer over the
// control says it is busy meanwhile. Requests made meanwhile wait their turn, so that
// each sorts what the one before left, as they would have one after the other.
class GridSorter : public QObject
{
    Q_OBJECT
public:
    // control: where the pointer shows the sort busy; report: the sort's own moves of
    // the current cell are quiet; columnType: a column's type letter; editing: whether
    // an editor is open over the rows.
    GridSorter(QWidget *control, FlexGrid *grid, CellReport &report, std::function<QString(int)> columnType,
               std::function<bool()> editing);
    ~GridSorter() override;

    // By the column clicked: the same column sorted again turns the direction round.
    void toggle(int col);
    // By the column in the direction given.
    void sort(int col, bool ascending);
    // Again by the remembered column and direction; the user's column stays current.
    void again();
    // The sort under way and those waiting are of rows that go (a refill, the end).
    void drop();
    // Asked for, its order not yet in the grid.
    bool busy() const;

    // The column and direction of the last sort, as the marks show them. The host's word
    // outlasts the sorts it was written after, however late they end.
    int column() const { return m_column; }
    bool ascending() const { return m_ascending; }
    void setColumn(int col, bool ascending);

    // From this many data rows on, a sort works out its order on a worker thread.
    static int backgroundRows();
    static void setBackgroundRows(int rows);

Q_SIGNALS:
    // Another record came to stand under the current row (the cursor keeps its number).
    void currentRecordMoved();

private:
    struct Request {
        enum Kind { Toggle, Given, Again } kind = Again;
        int col = -1;
        bool ascending = true;
        bool keepMarks = false;   // the host wrote the sort marks after asking
    };
    void request(Request request);
    void run(Request request);
    // Sorts the resolved request now or starts its job.
    void resolved(const Request &request);
    void startJob(const Request &request);
    void takeTexts(const std::weak_ptr<SortJob> &which);
    bool mayLand() const;
    void jobDone(const std::weak_ptr<SortJob> &done);
    // The order in the grid (positions of the data rows; none when the column's type
    // sorts nothing), and what the request leaves in the marks and the current cell.
    void finish(const Request &request, const std::vector<int> *positions);
    void reorder(const std::vector<int> &positions);
    QString currentRowText() const;
    void reportRecordMoved(const QString &before);

    QWidget *m_control;
    FlexGrid *m_grid;
    CellReport &m_report;
    std::function<QString(int)> m_columnType;
    std::function<bool()> m_editing;
    int m_column = 0;
    bool m_ascending = false;
    // The sort under way (taking the column's texts, then on a worker thread), what it
    // was asked (its column and direction resolved), and the grid's changes when it took
    // the texts: an order of rows that have changed since is worked out again.
    std::shared_ptr<SortJob> m_job;
    Request m_running;
    quint64 m_changes = 0;
    std::vector<Request> m_queue;   // asked while a job ran, in their order
    bool m_cursor = false;          // the wait pointer is the sort's
};

}  // namespace tabulix
