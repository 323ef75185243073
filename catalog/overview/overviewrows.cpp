// Filling the overview's grid from its records, as the overview's load hands them over.
#include "overview/frmPrehled.h"

#include "VarnexEditUni.h"
#include "common/errorreport.h"
#include "common/globals.h"
#include "common/mainframe.h"
#include "common/translation.h"

#include <QPointer>
#include <QTimer>
#include <utility>

void frmPrehled::ReadFlg()
{
    zacniNacteni(Prehled().Dotaz(), false, false);
}

bool frmPrehled::Nacita() const
{
    return m_nacteni->Nacita();
}

bool frmPrehled::Odpovezeno() const
{
    return m_nacteni->Odpovezeno();
}

void frmPrehled::zacniNacteni(const DotazPrehledu &query, bool keepIfEmpty, bool vyber, const std::function<void()> &prepare)
{
    ZpravaStavu(PrelozText(QStringLiteral("234,Probíhá načtení dat do přehledu...")));
    // Until the first answer the rows stay as they were; the window answers meanwhile.
    m_cekani.emplace();
    // A selection whose load gives way to one of the window's own is answered; one that
    // gives way to the next selection was answered when that was asked for.
    if (std::exchange(m_vyber, vyber) && !vyber)
        Prehled().Odpovez(Vyber::Vzdano);
    NacteniPrehledu::Volby volby;
    volby.nicNechava = keepIfEmpty;
    try {
        m_nacteni->Zacni(query, *Db, volby, prepare);
    } catch (...) {
        m_cekani.reset();
        m_vyber = false;
        ZpravaStavu(QString());
        throw;
    }
}

void frmPrehled::nacteniOdpovedelo()
{
    m_cekani.reset();
    const std::optional<VbError> &failure = m_nacteni->Chyba();
    if (m_nacteni->Nic() || failure)
        ZpravaStavu(QString());
    // The rows stay as they were; a selection's failure is the selection's to tell.
    if (std::exchange(m_vyber, false)) {
        Prehled().Odpovez(!failure          ? (m_nacteni->Nic() ? Vyber::Nic : Vyber::Nacteno)
                          : JeZamceno(*failure) ? Vyber::Zamceno
                                                : Vyber::Odmitnuto);
    } else if (failure) {
        // The message box lets events run: a notice may close the window meanwhile.
        const QPointer<frmPrehled> self(this);
        ZobrazChybu(*failure, windowTitle());
        if (!self)
            return;
    }
    Q_EMIT odpovezeno();
}

void frmPrehled::ZacniRadky()
{
    ++m_reading;
    VEdit->Redraw(false);
    VEdit->Clear();
    m_radkyKlicu.Zapomen();
    --m_reading;
}

int frmPrehled::PridejRadky(const QStringList &radky, bool prvni)
{
    VEdit->Redraw(false);  // a batch is placed in the grid at once, not row by row
    ++m_reading;
    int taken = 0;
    for (const QString &row : radky) {
        VEdit->AddData(row);
        if (VEdit->AddError())
            break;
        m_radkyKlicu.PridejRadek(row, VEdit->Rows() - 1);
        ++taken;
    }
    --m_reading;
    // The rows show as they come, and the user scrolls through them meanwhile.
    VEdit->Redraw(true);
    if (prvni) {
        // The first screen shows at once; the strip tells of the row under the cursor.
        VEdit->repaint();
        UkazPopis();
    }
    return taken;
}

void frmPrehled::UkazPrubeh(int nacteno, std::optional<int> celkem)
{
    // The rows in so far are never passed off as the section's count: until that is known
    // the counter says it is being counted.
    VEdit->SetRecords(celkem ? VarnexEditUni::CounterText(nacteno, *celkem)
                             : PrelozText(QStringLiteral("601,Počítání záznamů...")));
}

void frmPrehled::RadkyDosly(int zaznamu)
{
    ZpravaStavu(QString());
    VEdit->RecordSetRows(zaznamu);
    VEdit->FirstCol(1);
    VEdit->Redraw(true);
    UkazPopis();
    // The preview follows once the rows have settled.
    tmr->start();
}

void frmPrehled::PocetZaznamu(int zaznamu)
{
    VEdit->RecordSetRows(zaznamu);
}

void frmPrehled::ZadnyPocet(int zaznamu)
{
    VEdit->RecordSetRows(zaznamu);
    VEdit->Redraw(true);
}
