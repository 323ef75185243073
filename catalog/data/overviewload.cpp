#include "data/overviewload.h"

#include "dao.h"
#include "data/cataloglock.h"
#include "data/infosettings.h"
#include "data/overviewreader.h"
#include "variant.h"

#include <utility>

std::optional<qint32> LimitZaznamuPrehledu()
{
    if (NactiInfo(QStringLiteral("chkAllRecords"), QStringLiteral("true")).toLower() != QLatin1String("true"))
        return std::nullopt;
    const double limit = vbVal(NactiInfo(QStringLiteral("txtAllRecords"), QStringLiteral("1000")));
    if (!(limit > 0))
        return 0;  // no count at all (0, negative): the overview still loads one record
    try {
        return Variant(limit).toLong();
    } catch (const VbError &) {
        // More than the overview can count is more than any section holds: no limit.
        return std::nullopt;
    }
}

namespace {

// A row as the reader makes it, of a record's cells.
QString radek(const QStringList &texty)
{
    return texty.join(QLatin1Char('\t')) + QStringLiteral("\tX");
}

}  // namespace

NacteniPrehledu::NacteniPrehledu(CilNacteni &cil, QObject *parent) : QObject(parent), m_cil(cil)
{
    m_reader = new OverviewReader(this);
    connect(m_reader, &OverviewReader::rowsRead, this, &NacteniPrehledu::radkyPrectene);
    connect(m_reader, &OverviewReader::rowsEnded, this, &NacteniPrehledu::radkyDosly);
    connect(m_reader, &OverviewReader::counted, this, &NacteniPrehledu::pocetPrisel);
    connect(m_reader, &OverviewReader::finished, this, &NacteniPrehledu::cteniHotovo);
    connect(m_reader, &OverviewReader::failed, this, &NacteniPrehledu::cteniSelhalo);
}

NacteniPrehledu::~NacteniPrehledu()
{
    // The reader's worker stops before the load's state goes: nothing is told meanwhile.
    delete m_reader;
}

bool NacteniPrehledu::Nacita() const
{
    return m_reader->reading();
}

void NacteniPrehledu::Zacni(const DotazPrehledu &dotaz, dao::Database &katalog, const Volby &volby,
                            const std::function<void()> &priprava)
{
    // The reader waits for another workstation as long as the program's own connection.
    const int cekani = ObvykleCekani(katalog);
    const bool vzdava = Nacita() && !m_stav.odpovezeno;
    ++m_cislo;
    m_stav = Stav();
    m_stav.katalog = &katalog;
    m_stav.soubor = katalog.Name();
    m_stav.cekani = cekani;
    m_stav.dotaz = dotaz;
    m_stav.volby = volby;
    zacniCteni(false);
    if (vzdava)
        Q_EMIT vzdano();
    if (!priprava)
        return;
    m_reader->hold(true);
    try {
        priprava();
    } catch (...) {
        m_reader->cancel();
        m_reader->hold(false);
        throw;
    }
    m_reader->hold(false);
}

void NacteniPrehledu::Zrus()
{
    const bool vzdava = Nacita() && !m_stav.odpovezeno;
    m_reader->cancel();
    ++m_cislo;
    if (vzdava)
        Q_EMIT vzdano();
}

void NacteniPrehledu::ZaznamUlozen(qint32 klic, bool zobrazen, const QStringList &texty)
{
    if (RadkyPrichazeji())
        m_stav.zmenene[klic] = Zmeneny{zobrazen, false, zobrazen ? QStringList() : texty};
}

void NacteniPrehledu::ZaznamPridan(qint32 klic)
{
    if (RadkyPrichazeji())
        m_stav.zmenene[klic] = Zmeneny{true, false, {}};
    zmenaPoctu();
}

void NacteniPrehledu::ZaznamSmazan(qint32 klic)
{
    if (RadkyPrichazeji() && klic != 0)
        m_stav.zmenene[klic] = Zmeneny{false, true, {}};
    zmenaPoctu();
}

void NacteniPrehledu::zacniCteni(bool jenPocet)
{
    OverviewReader::Request request;
    request.soubor = m_stav.soubor;
    request.dotaz = m_stav.dotaz;
    request.busyMs = m_stav.cekani;
    // The counter tells the query's count while the rows come, not the rows in so far.
    request.spocitej = true;
    request.jenPocet = jenPocet;
    request.prvniDavka = m_stav.volby.prvniDavka;
    request.davka = m_stav.volby.davka;
    m_reader->start(request);
}

void NacteniPrehledu::zmenaPoctu()
{
    // With a limit the count comes last and is the one the counter keeps: one that may
    // have been made before the change is made again. Without a limit the rows are the
    // count.
    if (Nacita() && m_stav.dotaz.Prikaz.Limit)
        m_stav.pocetNejisty = true;
}

void NacteniPrehledu::radkyPrectene(const QStringList &rows, const QList<qint32> &keys)
{
    const quint64 cislo = m_cislo;
    const bool prvni = !m_stav.odpovezeno;
    if (prvni) {
        m_stav.odpovezeno = true;
        m_cil.ZacniRadky();
    }
    const int vzato = m_cil.PridejRadky(m_stav.zmenene.isEmpty() ? rows : bezZmenenych(rows, keys), prvni);
    if (!platne(cislo))
        return;  // the grid began another load meanwhile
    m_stav.nacteno += vzato;
    m_cil.UkazPrubeh(m_stav.nacteno, m_stav.celkem);
    if (prvni && platne(cislo))
        Q_EMIT odpovezeno();
}

QStringList NacteniPrehledu::bezZmenenych(const QStringList &rows, const QList<qint32> &keys)
{
    // Read before the change: the record shows once, as it is now, or not at all.
    QStringList radky;
    radky.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto zmeneny = m_stav.zmenene.find(keys[i]);
        if (zmeneny == m_stav.zmenene.end()) {
            radky << rows[i];
        } else if (!zmeneny->zobrazen && !zmeneny->smazan) {
            radky << radek(zmeneny->texty);
            zmeneny->zobrazen = true;
        }
    }
    return radky;
}

void NacteniPrehledu::radkyDosly()
{
    const quint64 cislo = m_cislo;
    m_stav.radkyDosly = true;
    const bool prvni = !m_stav.odpovezeno;
    if (prvni) {
        m_stav.odpovezeno = true;
        if (m_stav.volby.nicNechava) {
            // A selection that finds nothing leaves the rows as they were.
            m_stav.nic = true;
            Q_EMIT odpovezeno();
            return;
        }
        m_cil.ZacniRadky();
    }
    ukonciRadky();
    if (prvni && platne(cislo))
        Q_EMIT odpovezeno();
}

void NacteniPrehledu::ukonciRadky()
{
    // A record saved meanwhile whose row was never read (its order value moved behind the
    // read) still belongs to the overview when it meets the query and the limit has room
    // for it.
    const quint64 cislo = m_cislo;
    const std::optional<qint32> limit = m_stav.dotaz.Prikaz.Limit;
    const QHash<qint32, Zmeneny> zmenene = std::exchange(m_stav.zmenene, {});
    for (auto it = zmenene.cbegin(); it != zmenene.cend(); ++it) {
        if (it->zobrazen || it->smazan || it->texty.isEmpty() || (limit && m_stav.nacteno >= *limit))
            continue;
        if (!patriDoDotazu(it.key()))
            continue;
        const int vzato = m_cil.PridejRadky({radek(it->texty)}, false);
        if (!platne(cislo))
            return;
        m_stav.nacteno += vzato;
    }
    // Without a limit the rows are the section's, whatever was counted before they came;
    // with one, they are so too when fewer came than it allows. With a limit the count
    // comes after the last rows.
    const bool pocetPrijde = limit && !m_stav.celkem && m_stav.nacteno >= *limit;
    m_cil.RadkyDosly(limit && m_stav.celkem ? *m_stav.celkem : m_stav.nacteno);
    if (pocetPrijde && platne(cislo))
        m_cil.UkazPrubeh(m_stav.nacteno, std::nullopt);
}

bool NacteniPrehledu::patriDoDotazu(qint32 klic) const
{
    PrikazPrehledu zaznam = m_stav.dotaz.Prikaz;
    zaznam.Zaznam = klic;
    try {
        return m_stav.katalog->OpenRecordset(zaznam.Count(), dao::dbOpenForwardOnly)->Fields(0).Value().toLong() > 0;
    } catch (const VbError &) {
        return false;  // the catalog locked just now: the row shows with the next load
    }
}

void NacteniPrehledu::pocetPrisel(int total)
{
    if (m_stav.nic)
        return;  // the rows shown are the previous load's
    if (std::exchange(m_stav.pocetNejisty, false)) {
        m_stav.spocitejZnovu = true;  // made again once this read is over
        return;
    }
    const quint64 cislo = m_cislo;
    m_stav.celkem = total;
    m_cil.UkazPrubeh(m_stav.nacteno, m_stav.celkem);
    if (m_stav.radkyDosly && platne(cislo))
        m_cil.PocetZaznamu(total);
}

void NacteniPrehledu::cteniHotovo()
{
    if (std::exchange(m_stav.spocitejZnovu, false)) {
        // The count again, now that the records added or deleted meanwhile are in it.
        zacniCteni(true);
        return;
    }
    Q_EMIT skonceno();
}

void NacteniPrehledu::cteniSelhalo(const VbError &error)
{
    const quint64 cislo = m_cislo;
    if (!m_stav.odpovezeno) {
        // Nothing was shown: the rows stay as they were.
        m_stav.odpovezeno = true;
        m_stav.chyba = error;
        Q_EMIT odpovezeno();
        if (platne(cislo))
            Q_EMIT skonceno();
        return;
    }
    // Failed on the way (the catalog locked by another workstation for longer than the
    // wait): the rows read so far stay.
    if (!m_stav.radkyDosly) {
        m_stav.radkyDosly = true;
        ukonciRadky();
    }
    if (!platne(cislo))
        return;
    if (!m_stav.celkem && !m_stav.nic)
        m_cil.ZadnyPocet(m_stav.nacteno);
    Q_EMIT skonceno();
    if (!m_stav.nic && platne(cislo))
        Q_EMIT selhalo(error);
}
