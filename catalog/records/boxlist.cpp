#include "records/boxlist.h"

#include "common/globals.h"
#include "dao.h"
#include "data/cataloglock.h"
#include "data/listreader.h"
#include "records/polebox.h"
#include "variant.h"

namespace {

// How long the window waits for a list before it shows it in parts: less than a turn of
// the event loop may take, more than a small section's list needs.
constexpr int kWholeListMs = 15;

}  // namespace

CteniSeznamu::CteniSeznamu(QObject *parent) : QObject(parent), m_reader(new ListReader(this))
{
    connect(m_reader, &ListReader::ready, this, &CteniSeznamu::ready);
}

CteniSeznamu::~CteniSeznamu()
{
    Zrus();
}

bool CteniSeznamu::Cte() const
{
    return m_reader->reading();
}

void CteniSeznamu::Zrus()
{
    disconnect(m_closed);
    m_reader->cancel();
    m_done = {};
    if (m_box)
        m_box->ZrusCteni();
    m_box = nullptr;
}

void CteniSeznamu::Nacti(PoleBox &box, const QString &sql, std::function<QString(const Variant &)> text, bool keepIfEmpty,
                         std::function<void()> done)
{
    Zrus();
    ListReader::Request request;
    request.soubor = Db->Name();
    request.sql = sql;
    // The read waits for another workstation as long as the window's own connection.
    request.busyMs = ObvykleCekani(*Db);
    request.text = std::move(text);
    m_box = &box;
    m_keepIfEmpty = keepIfEmpty;
    m_done = std::move(done);
    m_reader->start(std::move(request));
    box.ZacniCteni();
    m_closed = connect(&box, &PoleBox::seznamZavren, this, &CteniSeznamu::Zrus);
    if (m_reader->waitEnd(kWholeListMs))
        ready();
}

void CteniSeznamu::ready()
{
    if (!m_box)
        return;
    ListReader::Part part = m_reader->take();
    if (part.error) {
        // Nothing to offer: the list stays as it was, the box as typed.
        const std::function<void()> done = std::move(m_done);
        Zrus();
        if (done)
            done();
        return;
    }
    m_box->PridejCtene(part.items);
    if (!part.end)
        return;
    disconnect(m_closed);
    m_box->DokonciCteni(m_keepIfEmpty);
    m_box = nullptr;
    if (const std::function<void()> done = std::exchange(m_done, {}))
        done();
}
