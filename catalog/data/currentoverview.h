#pragma once

#include "data/overviewquery.h"
#include "variant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The current overview: the state that the overview window shows and every other window
// reads or changes through it, never through the overview's grid. It holds the current
// section, the query in force with its column descriptors, and the selection condition
// in force with its readable text; and it tells its listeners when the section, the
// condition or a record changes. The overview window registers itself as its view while
// it is open; the rows themselves are the view's.

class PohledPrehledu;

class AktualniPrehled : public QObject
{
    Q_OBJECT
public:
    // How a selection came out: loaded into the rows; a condition that selects nothing;
    // a condition the database refused (or no current section, or no view); a catalog
    // that another workstation holds locked; given up unanswered, for a later load or
    // because the view went. The rows stay as they were unless loaded.
    enum class Vyber { Nacteno, Nic, Odmitnuto, Zamceno, Vzdano };
    using Odpoved = std::function<void(Vyber)>;
    // What happened to a record: saved (its row rewritten), added (a row for it), deleted
    // or moved into another section (key 0: the selected records).
    enum class Zmena { Ulozen, Pridan, Smazan, Presunut };

    // The current section's number; none when no section is current.
    std::optional<qint32> Sekce() const { return m_sekce; }
    // The section's number as text ("0" for none) and its name as the main window shows
    // it.
    QString TagSekce() const;
    const QString &NazevSekce() const { return m_nazev; }
    // Makes a section current with its name (shown as it stands); none (or 0) clears.
    void NastavSekci(std::optional<qint32> sekce, const QString &nazev);

    // The query in force: what the overview loaded for the section last, its column
    // descriptors with it (the shown columns 1..n, entry 0 empty; the select list
    // "Inter, Pol1C, ..."; n + 1). Read by the selection, edit, detail and print windows.
    const DotazPrehledu &Dotaz() const { return m_dotaz; }
    const std::vector<SloupecPrehledu> &SloupcePrehledu() const { return m_dotaz.Sloupce; }
    const QString &SeznamPoli() const { return m_dotaz.SeznamPoli; }
    quint8 PocetSloupcu() const { return m_dotaz.PocetSloupcu; }
    void NastavDotaz(DotazPrehledu dotaz);
    // Column i (1..n) takes a caption and an alignment letter chosen in the column set-up.
    void ZmenSloupec(size_t i, const QString &titulek, const QString &zarovnani);

    // The selection condition in force (an SQL condition over Katalog, empty for none)
    // and its readable text; none while no view shows the overview.
    const QString &Podminka() const { return m_podminka; }
    const QString &TextPodminky() const { return m_textPodminky; }
    // Asks the view for the current section's records meeting `podminka` and returns at
    // once, with the request's number; with `iNic` a condition that selects nothing
    // empties the rows (Nacteno) instead. Each request is answered once, from the event
    // loop, by vyberZodpovezen; a later request gives this one up (Vzdano). Once loaded,
    // the condition and its text are the ones in force, before the answer is heard.
    quint64 ZobrazVyber(const QString &podminka, const QString &text, bool iNic = false);
    // `odpoved` hears the answer to request `cislo` while `kontext` lives.
    void PoOdpovedi(quint64 cislo, const QObject *kontext, Odpoved odpoved);
    // `prikaz` runs at once when no selection awaits its answer. Otherwise what the selected
    // records are waits for the selection that decides it: `prikaz` runs from the event
    // loop once the last selection awaited has been answered and every listener has heard
    // it, only if that selection loaded and `kontext` lives. One command waits at a time:
    // a later one takes its place.
    void PoVyberu(QObject *kontext, std::function<void()> prikaz);
    // A selection's answer is still to come.
    bool VyberCeka() const { return m_cekajici.has_value() || m_doruceni > 0; }
    // The view's answer to the selection it loads.
    void Odpovez(Vyber vysledek);
    // The condition in force changes without a load (the rows already show it, or they
    // will not be narrowed any more).
    void NastavPodminku(const QString &podminka, const QString &text);
    void ZrusPodminku() { NastavPodminku(QString(), QString()); }

    // A record changed: its listeners learn of it. For a saved or added record `hodnoty`
    // are its values as stored, in the columns in force (Inter first); each listener
    // shows them in its own form.
    void OznamZmenu(Zmena zmena, qint32 klic, const std::vector<Variant> &hodnoty = {});
    // The catalog's sections or a section's field definitions proved to have changed
    // under a window (another workstation's save): its listeners learn of it once the
    // command that found it has ended (from the event loop), so that the views it was
    // opened from can go.
    void OznamZmenuKatalogu();
    // The catalog open now holds other data than the windows were shown (a restore, or
    // the catalog opened again after one failed): its listeners show it anew, at once.
    void OznamNovyKatalog();

    // The view: registered by the overview window while it is open. The condition in
    // force goes with the view that showed it, and its listeners learn of it.
    void Pripoj(PohledPrehledu *pohled);
    void Odpoj(PohledPrehledu *pohled);
    // A view shows the overview (the overview window is open).
    bool Zobrazen() const { return m_pohled != nullptr; }
    // What the view knows: the key of the record under its cursor (0 for none), the
    // widths of the shown columns 1..n in twips, as the user left them.
    qint32 AktualniKlic() const;
    std::vector<int> SirkySloupcu() const;
    // The view becomes the active window with the focus.
    void ZamerPohled() const;

Q_SIGNALS:
    void sekceZmenena();
    void podminkaZmenena();
    void zaznamZmenen(AktualniPrehled::Zmena zmena, qint32 klic, const std::vector<Variant> &hodnoty);
    void katalogZmenen();
    void katalogNahrazen();
    // The selection request `cislo` came out as `vysledek`; `podminka` is the condition it
    // asked for.
    void vyberZodpovezen(quint64 cislo, AktualniPrehled::Vyber vysledek, const QString &podminka);

private:
    std::optional<qint32> m_sekce;
    QString m_nazev;
    DotazPrehledu m_dotaz;
    QString m_podminka;
    QString m_textPodminky;
    PohledPrehledu *m_pohled = nullptr;
    // The selection the view loads, awaiting its answer.
    struct Pozadavek {
        quint64 cislo = 0;
        QString podminka;
        QString text;
        bool iNic = false;
    };
    std::optional<Pozadavek> m_cekajici;
    quint64 m_posledni = 0;  // the last request's number
    int m_doruceni = 0;      // answers on their way through the event loop
    struct Prikaz {
        QPointer<QObject> kontext;
        std::function<void()> spust;
    };
    std::optional<Prikaz> m_poVyberu;  // the command that waits for the selection's answer
};

// The one current overview of the program.
AktualniPrehled &Prehled();

// What shows the current overview and holds its rows: the overview window.
class PohledPrehledu
{
public:
    // Begins loading the current section's records meeting `podminka` (all of them when
    // it is empty) into the rows, as AktualniPrehled::ZobrazVyber asks: its outcome, when
    // known at once, is returned; otherwise the view tells it (Odpovez) once its load
    // answers, and Vzdano when it starts another load or goes first.
    virtual std::optional<AktualniPrehled::Vyber> NactiVyber(const QString &podminka, bool iNic) = 0;
    virtual qint32 AktualniKlic() const = 0;
    virtual std::vector<int> SirkySloupcu() const = 0;
    virtual void SetFocus() = 0;

protected:
    ~PohledPrehledu() = default;
};

// The current section, as every catalog query filters on it.
inline std::optional<qint32> AktualniSekce()
{
    return Prehled().Sekce();
}
inline void NastavAktualniSekci(std::optional<qint32> sekce, const QString &nazev)
{
    Prehled().NastavSekci(sekce, nazev);
}

// The overview is open.
inline bool PrehledOtevren()
{
    return Prehled().Zobrazen();
}
