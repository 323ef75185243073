#pragma once

// What the control keeps of the user's moves and edits between two events.

// The cell last reported to the host through RowChange and ColChange. The control's own
// moves (dressing a cell, a sort, rows added or deleted) are quiet: the reported cell
// follows them without an event. The steps the grid takes for one move of the user's
// are held, and the move is reported once, at its end.
struct CellReport {
    int row = 0;
    int col = 0;
    int quiet = 0;
    bool held = false;
};

// The moves made while it lives are the control's own.
class QuietMoves
{
public:
    explicit QuietMoves(CellReport &report) : m_report(report) { ++m_report.quiet; }
    ~QuietMoves() { --m_report.quiet; }
    QuietMoves(const QuietMoves &) = delete;
    QuietMoves &operator=(const QuietMoves &) = delete;

private:
    CellReport &m_report;
};

// The edit in progress: its cell and that cell's background before the edit.
struct CellEdit {
    int row = 0;
    int col = 0;
    int back = 0;
    // The commit is running: a host's handler that moves the focus commits nothing twice.
    bool committing = false;
    // A refused text waits in the editor for the user.
    bool refused = false;
};
