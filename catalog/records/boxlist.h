#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class ListReader;
class PoleBox;
class Variant;

// A field box's drop-down list read from the catalog while the window goes on answering.
// A list whose query ends within a moment shows whole as it opens; a longer one shows
// what has come, with the mark that more is coming, and grows until it is in. Closing
// the list, or the window, gives the read up and the box its items from before.
class CteniSeznamu : public QObject
{
    Q_OBJECT
public:
    explicit CteniSeznamu(QObject *parent);
    ~CteniSeznamu() override;

    // Reads the values of `sql` into the list of `box`, each as `text` makes it (in the
    // reading thread). With `keepIfEmpty` a query that finds nothing leaves the items as
    // they were. `done` follows once the whole list is in, or the read failed; never for
    // a read given up.
    void Nacti(PoleBox &box, const QString &sql, std::function<QString(const Variant &)> text, bool keepIfEmpty,
               std::function<void()> done = {});
    // Gives up the read under way, if any.
    void Zrus();
    bool Cte() const;

private:
    void ready();

    ListReader *m_reader = nullptr;
    QPointer<PoleBox> m_box;
    bool m_keepIfEmpty = false;
    std::function<void()> m_done;
    QMetaObject::Connection m_closed;
};
