#include "data/currentoverview.h"

#include "vberror.h"

#include <utility>

AktualniPrehled &Prehled()
{
    static AktualniPrehled prehled;
    return prehled;
}

std::optional<qint32> AktualniPrehled::Sekce() const
{
    if (!m_tagNeniCislo.isEmpty())
        throw VbError(vberr::TypeMismatch, QStringLiteral("Oskal"),
                      QStringLiteral("Type mismatch: section \"") + m_tagNeniCislo + QLatin1Char('"'));
    return m_sekce;
}

QString AktualniPrehled::TagSekce() const
{
    return QString::number(m_sekce.value_or(0));
}

void AktualniPrehled::NastavSekci(std::optional<qint32> sekce, const QString &nazev)
{
    m_sekce = sekce == 0 ? std::nullopt : sekce;
    m_tagNeniCislo.clear();
    m_nazev = nazev;
    Q_EMIT sekceZmenena();
}

void AktualniPrehled::NastavTagSekce(const QString &tag, const QString &nazev)
{
    const QString text = tag.trimmed();
    bool ok = true;
    const qint32 number = text.isEmpty() ? 0 : text.toInt(&ok);
    m_sekce = ok && number != 0 ? std::optional<qint32>(number) : std::nullopt;
    m_tagNeniCislo = ok ? QString() : text;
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

AktualniPrehled::Vyber AktualniPrehled::ZobrazVyber(const QString &podminka, const QString &text, bool iNic)
{
    if (!m_pohled)
        return Vyber::Odmitnuto;
    const Vyber vysledek = m_pohled->NactiVyber(podminka, iNic);
    // The view lets events run while it loads: it may have gone meanwhile, and its
    // condition with it.
    if (vysledek == Vyber::Nacteno)
        NastavPodminku(podminka, text);
    return vysledek;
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

void AktualniPrehled::Vynuluj()
{
    m_sekce.reset();
    m_tagNeniCislo.clear();
    m_nazev.clear();
    m_dotaz = DotazPrehledu();
    m_podminka.clear();
    m_textPodminky.clear();
    Q_EMIT sekceZmenena();
    Q_EMIT podminkaZmenena();
}
