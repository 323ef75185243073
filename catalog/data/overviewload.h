#pragma once

#include "data/overviewquery.h"
#include "vberror.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace dao { class Database; }
class OverviewReader;

// What shows the rows of the overview's load: the overview's grid. The load tells it what
// to show as the rows come; the grid keeps nothing of the load.
class CilNacteni
{
public:
    // The load's first rows are coming: the rows shown so far go.
    virtual void ZacniRadky() = 0;
    // Rows after the last ones (each the cells' texts joined by tabs, the state column's
    // "X" last), `prvni` for the load's first. Returns how many it took: a grid that is
    // full takes no more.
    virtual int PridejRadky(const QStringList &radky, bool prvni) = 0;
    // The counter while the rows come: the rows in so far and how many records there are
    // (none while they are being counted).
    virtual void UkazPrubeh(int nacteno, std::optional<int> celkem) = 0;
    // The last rows are in; they stand for `zaznamu` records.
    virtual void RadkyDosly(int zaznamu) = 0;
    // How many records there are, counted after the last rows came.
    virtual void PocetZaznamu(int zaznamu) = 0;
    // No count is coming (the read failed): the counter tells the `zaznamu` rows there are.
    virtual void ZadnyPocet(int zaznamu) = 0;

protected:
    ~CilNacteni() = default;
};

// How many records the overview shows at most, as the settings give it; none when the
// limit is off. 0 and negative limits show one record; more than the overview can count
// is no limit.
std::optional<qint32> LimitZaznamuPrehledu();

// The overview's load: the records of a query read in the background (by a reader of its
// own, on a connection of its own) and handed to the grid batch by batch as they come,
// with the count of all of them. Records saved, added or deleted meanwhile (the window
// that shows them tells the load) show once, as they are now, or not at all; a count
// that may have been made before a record was added or deleted is made again.
// Starting a load, or cancelling, drops the load under way: nothing more of it is told.
// It never waits: what becomes of a load it says with its signals.
class NacteniPrehledu : public QObject
{
    Q_OBJECT
public:
    struct Volby {
        // A query that selects nothing leaves the rows as they were (Nic), instead of
        // emptying them.
        bool nicNechava = false;
        int prvniDavka = 100;  // rows of the first batch: the first screen
        int davka = 4000;      // rows of each further batch
    };

    // Rows go to `cil`, which must outlive the load.
    explicit NacteniPrehledu(CilNacteni &cil, QObject *parent = nullptr);
    ~NacteniPrehledu() override;

    // Begins loading `dotaz` from the catalog of `katalog`, the program's connection (the
    // reader opens one of its own to the same file, with the same wait for a lock).
    // `katalog` is asked whether a record saved meanwhile belongs to the query, and must
    // stay open while the load lives. `priprava`, if given, runs at once while the reader
    // is already at the rows: what the reader says waits until it is done; a failure of
    // it drops the load and is raised.
    void Zacni(const DotazPrehledu &dotaz, dao::Database &katalog, const Volby &volby,
               const std::function<void()> &priprava = {});
    // Drops the load under way.
    void Zrus();

    // Each load takes the next number.
    quint64 Cislo() const { return m_cislo; }
    // Rows or the count are still to come.
    bool Nacita() const;
    // Rows are still to come.
    bool RadkyPrichazeji() const { return Nacita() && !m_stav.radkyDosly; }
    // The load has answered: its first rows are in (all of them for a small query), or
    // it selects nothing and leaves the rows as they were (Nic), or it failed before any
    // row (Chyba).
    bool Odpovezeno() const { return m_stav.odpovezeno; }
    bool Nic() const { return m_stav.nic; }
    const std::optional<VbError> &Chyba() const { return m_stav.chyba; }
    // The rows it has put in, and the count of all the query's records once known.
    int Nacteno() const { return m_stav.nacteno; }
    std::optional<int> Celkem() const { return m_stav.celkem; }

    // A record the window saved: its row in the grid rewritten (`zobrazen`), or not yet
    // there, to come with `texty` (its cells in the columns).
    void ZaznamUlozen(qint32 klic, bool zobrazen, const QStringList &texty);
    // A record the window added a row for.
    void ZaznamPridan(qint32 klic);
    // A record deleted (0: the selected records, whose commands load anew).
    void ZaznamSmazan(qint32 klic);

Q_SIGNALS:
    // The load has answered (see Odpovezeno).
    void odpovezeno();
    // The load gave way to a later one, or was cancelled, before it answered.
    void vzdano();
    // The load is over: its last row and its count are in, or it failed.
    void skonceno();
    // It failed after its first answer: the rows in so far stay.
    void selhalo(const VbError &chyba);

private:
    // The reader's answers.
    void radkyPrectene(const QStringList &rows, const QList<qint32> &keys);
    void radkyDosly();
    // A batch's rows but for the records changed meanwhile: those as they are now, once.
    QStringList bezZmenenych(const QStringList &rows, const QList<qint32> &keys);
    void pocetPrisel(int total);
    void cteniHotovo();
    void cteniSelhalo(const VbError &error);
    // The last rows in: the records saved meanwhile that the read went past, then the
    // grid told.
    void ukonciRadky();
    bool patriDoDotazu(qint32 klic) const;
    // A record added or deleted: a count not told yet may have been made before.
    void zmenaPoctu();
    bool platne(quint64 cislo) const { return cislo == m_cislo; }
    // The reader set to the load under way: its rows and count, or the count only.
    void zacniCteni(bool jenPocet);

    CilNacteni &m_cil;
    OverviewReader *m_reader = nullptr;
    quint64 m_cislo = 0;
    // Records saved, added or deleted while the rows come: a row the reader read before
    // the change must not bring the record back as it was, nor twice.
    struct Zmeneny {
        bool zobrazen = false;  // its row is in the grid: a later one is left out
        bool smazan = false;    // gone from the overview
        QStringList texty;      // saved but not shown yet: its row comes with these texts
    };
    // The load under way, begun afresh by each.
    struct Stav {
        dao::Database *katalog = nullptr;
        QString soubor;  // its file
        int cekani = 0;  // its wait for a lock, ms
        DotazPrehledu dotaz;
        Volby volby;
        bool odpovezeno = false;
        bool nic = false;
        bool radkyDosly = false;  // every row of the load is in
        std::optional<VbError> chyba;
        int nacteno = 0;
        std::optional<int> celkem;
        bool pocetNejisty = false;   // a record was added or deleted before the count came
        bool spocitejZnovu = false;  // the count came uncertain: made again once the read ends
        QHash<qint32, Zmeneny> zmenene;
    };
    Stav m_stav;
};
