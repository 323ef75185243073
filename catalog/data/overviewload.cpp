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
    const bool vzdava = Nacita() && !m_odpovezeno;
    ++m_cislo;
    m_katalog = &katalog;
    m_soubor = katalog.Name();
    m_cekani = cekani;
    m_dotaz = dotaz;
    m_volby = volby;
    m_odpovezeno = false;
    m_nic = false;
    m_radkyDosly = false;
    m_chyba.reset();
    m_nacteno = 0;
    m_celkem.reset();
    m_pocetNejisty = false;
    m_spocitejZnovu = false;
    m_zmenene.clear();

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
    const bool vzdava = Nacita() && !m_odpovezeno;
    m_reader->cancel();
    ++m_cislo;
    if (vzdava)
        Q_EMIT vzdano();
}

void NacteniPrehledu::ZaznamUlozen(qint32 klic, bool zobrazen, const QStringList &texty)
{
    if (RadkyPrichazeji())
        m_zmenene[klic] = Zmeneny{zobrazen, false, zobrazen ? QStringList() : texty};
}

void NacteniPrehledu::ZaznamPridan(qint32 klic)
{
    if (RadkyPrichazeji())
        m_zmenene[klic] = Zmeneny{true, false, {}};
    zmenaPoctu();
}

void NacteniPrehledu::ZaznamSmazan(qint32 klic)
{
    if (RadkyPrichazeji() && klic != 0)
        m_zmenene[klic] = Zmeneny{false, true, {}};
    zmenaPoctu();
}

void NacteniPrehledu::zacniCteni(bool jenPocet)
{
    OverviewReader::Request request;
    request.soubor = m_soubor;
    request.dotaz = m_dotaz;
    request.busyMs = m_cekani;
    // The counter tells the query's count while the rows come, not the rows in so far.
    request.spocitej = true;
    request.jenPocet = jenPocet;
    request.prvniDavka = m_volby.prvniDavka;
    request.davka = m_volby.davka;
    m_reader->start(request);
}

void NacteniPrehledu::zmenaPoctu()
{
    // With a limit the count comes last and is the one the counter keeps: one that may
    // have been made before the change is made again. Without a limit the rows are the
    // count.
    if (Nacita() && m_dotaz.Prikaz.Limit)
        m_pocetNejisty = true;
}

void NacteniPrehledu::radkyPrectene(const QStringList &rows, const QList<qint32> &keys)
{
    const quint64 cislo = m_cislo;
    const bool prvni = !m_odpovezeno;
    if (prvni) {
        m_odpovezeno = true;
        m_cil.ZacniRadky();
    }
    const int vzato = m_cil.PridejRadky(m_zmenene.isEmpty() ? rows : bezZmenenych(rows, keys), prvni);
    if (!platne(cislo))
        return;  // the grid began another load meanwhile
    m_nacteno += vzato;
    m_cil.UkazPrubeh(m_nacteno, m_celkem);
    if (prvni && platne(cislo))
        Q_EMIT odpovezeno();
}

QStringList NacteniPrehledu::bezZmenenych(const QStringList &rows, const QList<qint32> &keys)
{
    // Read before the change: the record shows once, as it is now, or not at all.
    QStringList radky;
    radky.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto zmeneny = m_zmenene.find(keys[i]);
        if (zmeneny == m_zmenene.end()) {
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
    m_radkyDosly = true;
    const bool prvni = !m_odpovezeno;
    if (prvni) {
        m_odpovezeno = true;
        if (m_volby.nicNechava) {
            // A selection that finds nothing leaves the rows as they were.
            m_nic = true;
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
    const std::optional<qint32> &limit = m_dotaz.Prikaz.Limit;
    const QHash<qint32, Zmeneny> zmenene = std::exchange(m_zmenene, {});
    for (auto it = zmenene.cbegin(); it != zmenene.cend(); ++it) {
        if (it->zobrazen || it->smazan || it->texty.isEmpty() || (limit && m_nacteno >= *limit))
            continue;
        if (patriDoDotazu(it.key()))
            m_nacteno += m_cil.PridejRadky({radek(it->texty)}, false);
    }
    // Without a limit the rows are the section's, whatever was counted before they came;
    // with one, they are so too when fewer came than it allows. With a limit the count
    // comes after the last rows.
    const bool pocetPrijde = limit && !m_celkem && m_nacteno >= *limit;
    m_cil.RadkyDosly(limit && m_celkem ? *m_celkem : m_nacteno);
    if (pocetPrijde)
        m_cil.UkazPrubeh(m_nacteno, std::nullopt);
}

bool NacteniPrehledu::patriDoDotazu(qint32 klic) const
{
    PrikazPrehledu zaznam = m_dotaz.Prikaz;
    zaznam.Zaznam = klic;
    try {
        return m_katalog->OpenRecordset(zaznam.Count(), dao::dbOpenForwardOnly)->Fields(0).Value().toLong() > 0;
    } catch (const VbError &) {
        return false;  // the catalog locked just now: the row shows with the next load
    }
}

void NacteniPrehledu::pocetPrisel(int total)
{
    if (m_nic)
        return;  // the rows shown are the previous load's
    if (std::exchange(m_pocetNejisty, false)) {
        m_spocitejZnovu = true;  // made again once this read is over
        return;
    }
    const quint64 cislo = m_cislo;
    m_celkem = total;
    m_cil.UkazPrubeh(m_nacteno, m_celkem);
    if (m_radkyDosly && platne(cislo))
        m_cil.PocetZaznamu(total);
}

void NacteniPrehledu::cteniHotovo()
{
    if (std::exchange(m_spocitejZnovu, false)) {
        // The count again, now that the records added or deleted meanwhile are in it.
        zacniCteni(true);
        return;
    }
    Q_EMIT skonceno();
}

void NacteniPrehledu::cteniSelhalo(const VbError &error)
{
    const quint64 cislo = m_cislo;
    if (!m_odpovezeno) {
        // Nothing was shown: the rows stay as they were.
        m_odpovezeno = true;
        m_chyba = error;
        Q_EMIT odpovezeno();
        if (platne(cislo))
            Q_EMIT skonceno();
        return;
    }
    // Failed on the way (the catalog locked by another workstation for longer than the
    // wait): the rows read so far stay.
    if (!m_radkyDosly) {
        m_radkyDosly = true;
        ukonciRadky();
    }
    if (!platne(cislo))
        return;
    if (!m_celkem && !m_nic)
        m_cil.ZadnyPocet(m_nacteno);
    Q_EMIT skonceno();
    if (!m_nic && platne(cislo))
        Q_EMIT selhalo(error);
}
