#pragma once

#include "vberror.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Variant;

// The values of a box's drop-down list read off the window's thread, on a connection of
// its own to the catalog, as the overview reads its records: a `select distinct` over a
// section of a million records sorts for seconds before its first value, and the window
// goes on answering meanwhile. The values come as items, a part at a time, in the
// query's order; the window takes them when told that some are there.
//
// Starting a read, or cancelling, drops the read under way: nothing more of it is
// taken, and the window never waits for it to end. The reader may go at any time; a
// read still running then ends on its own.
class ListReader : public QObject
{
    Q_OBJECT
public:
    struct Request {
        QString soubor;  // the catalog file
        QString sql;     // the query; its first field is the value
        int busyMs = 2000;  // the wait for another connection's lock
        // A value's item, made in the reading thread.
        std::function<QString(const Variant &)> text;
    };
    // What has come since the last take.
    struct Part {
        QStringList items;
        bool end = false;  // the read is over: every item has been taken
        std::optional<VbError> error;  // it failed; nothing more comes
    };

    explicit ListReader(QObject *parent = nullptr);
    ~ListReader() override;

    void start(Request request);
    void cancel();
    bool reading() const { return m_reading; }
    // Waits at most `ms` for the read under way to end: true when it has, and everything
    // it read is there to take.
    bool waitEnd(int ms);
    Part take();

    // What a test makes of the reading thread: called there before each part is handed
    // over, with the number of items read so far.
    static void setPartHook(std::function<void(int)> hook);

Q_SIGNALS:
    // Something is there to take (items, the end or a failure).
    void ready();

private:
    struct State;
    void notify();
    std::shared_ptr<State> m_state;
    bool m_reading = false;
};
