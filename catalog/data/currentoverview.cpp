#include "data/currentoverview.h"

#include <memory>
#include <utility>

AktualniPrehled &Prehled()
{
    static AktualniPrehled prehled;
    return prehled;
}

QString AktualniPrehled::TagSekce() const
{
    return QString::number(m_sekce.value_or(0));
}

void AktualniPrehled::NastavSekci(std::optional<qint32> sekce, const QString &nazev)
{
    m_sekce = sekce == 0 ? std::nullopt : sekce;
    m_nazev = nazev;
    Q_EMIT sekceZmenena();
}

void AktualniPrehled::NastavDotaz(DotazPrehledu dotaz)
{
    m_dotaz = std::move(dotaz);
}

void AktualniPrehled::ZmenSloupec(size_t i, const QString &titulek, const QString &zarovnani)
{
    if (i == 0 || i >= m_dotaz.Sloupce.size())
        return;
    m_dotaz.Sloupce[i].Titulek = titulek;
    m_dotaz.Sloupce[i].Zarovnani = zarovnani;
}

quint64 AktualniPrehled::ZobrazVyber(const QString &podminka, const QString &text, bool iNic)
{
    const quint64 cislo = ++m_posledni;
    Odpovez(Vyber::Vzdano);  // the request still awaited gives way
    m_cekajici = Pozadavek{cislo, podminka, text, iNic};
    if (!m_pohled)
        Odpovez(Vyber::Odmitnuto);
    else if (const std::optional<Vyber> hned = m_pohled->NactiVyber(podminka, iNic))
        Odpovez(*hned);
    return cislo;
}

void AktualniPrehled::PoOdpovedi(quint64 cislo, const QObject *kontext, Odpoved odpoved)
{
    // One answer for one request: the slot goes once it has heard it.
    auto spojeni = std::make_shared<QMetaObject::Connection>();
    *spojeni = connect(this, &AktualniPrehled::vyberZodpovezen, kontext,
                       [cislo, odpoved = std::move(odpoved), spojeni](quint64 c, Vyber vysledek, const QString &) {
                           if (c != cislo)
                               return;
                           QObject::disconnect(*spojeni);
                           odpoved(vysledek);
                       });
}

void AktualniPrehled::PoVyberu(QObject *kontext, std::function<void()> prikaz)
{
    if (VyberCeka())
        m_poVyberu = Prikaz{kontext, std::move(prikaz)};
    else
        prikaz();
}

void AktualniPrehled::Odpovez(Vyber vysledek)
{
    if (!m_cekajici)
        return;
    const Pozadavek pozadavek = *std::exchange(m_cekajici, std::nullopt);
    // The condition loaded is in force at once; the condition in force read anew (iNic)
    // leaves what shows it as it is.
    const bool znovu = pozadavek.iNic && pozadavek.podminka == m_podminka && pozadavek.text == m_textPodminky;
    const bool nova = vysledek == Vyber::Nacteno && !znovu && m_pohled;
    if (nova) {
        m_podminka = pozadavek.podminka;
        m_textPodminky = pozadavek.text;
    }
    // Its listeners and the one who asked hear of it together, from the event loop: never
    // inside the load that answered, and with no turn between for a condition shown half.
    ++m_doruceni;
    QMetaObject::invokeMethod(
        this,
        [this, pozadavek, vysledek, nova] {
            --m_doruceni;
            if (nova)
                Q_EMIT podminkaZmenena();
            Q_EMIT vyberZodpovezen(pozadavek.cislo, vysledek, pozadavek.podminka);
            // Posted, so that it never runs inside a message a listener shows; a selection
            // that did not load leaves nothing new for it to act on, and the user was told.
            if (m_poVyberu && !VyberCeka()) {
                Prikaz prikaz = *std::exchange(m_poVyberu, std::nullopt);
                if (vysledek == Vyber::Nacteno && prikaz.kontext)
                    QMetaObject::invokeMethod(prikaz.kontext, std::move(prikaz.spust), Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

void AktualniPrehled::NastavPodminku(const QString &podminka, const QString &text)
{
    if (!m_pohled)
        return;
    m_podminka = podminka;
    m_textPodminky = text;
    Q_EMIT podminkaZmenena();
}

void AktualniPrehled::OznamZmenu(Zmena zmena, qint32 klic, const std::vector<Variant> &hodnoty)
{
    Q_EMIT zaznamZmenen(zmena, klic, hodnoty);
}

void AktualniPrehled::OznamZmenuKatalogu()
{
    QMetaObject::invokeMethod(this, [this] { Q_EMIT katalogZmenen(); }, Qt::QueuedConnection);
}

void AktualniPrehled::OznamNovyKatalog()
{
    Q_EMIT katalogNahrazen();
}

void AktualniPrehled::Pripoj(PohledPrehledu *pohled)
{
    // A view opens with no condition in force, and takes none with it when it goes.
    m_pohled = pohled;
    m_podminka.clear();
    m_textPodminky.clear();
}

void AktualniPrehled::Odpoj(PohledPrehledu *pohled)
{
    if (m_pohled != pohled)
        return;
    Odpovez(Vyber::Vzdano);
    m_pohled = nullptr;
    const bool inForce = !m_podminka.isEmpty();
    m_podminka.clear();
    m_textPodminky.clear();
    // The selection window must not go on showing a condition that ended here.
    if (inForce)
        Q_EMIT podminkaZmenena();
}

qint32 AktualniPrehled::AktualniKlic() const
{
    return m_pohled ? m_pohled->AktualniKlic() : 0;
}

std::vector<int> AktualniPrehled::SirkySloupcu() const
{
    return m_pohled ? m_pohled->SirkySloupcu() : std::vector<int>();
}

void AktualniPrehled::ZamerPohled() const
{
    if (m_pohled)
        m_pohled->SetFocus();
}
