#include "overview/frmPrehled.h"

#include "VarnexEditUni.h"
#include "data/infosettings.h"
#include "common/errorreport.h"
#include "data/overviewquery.h"
#include "common/utility.h"
#include "msgbox.h"
#include "records/frmDetail.h"
#include "records/frmEditace.h"
#include "records/frmNahled.h"
#include "records/frmPriradObr.h"
#include "records/frmVyber.h"
#include "output/frmTisk.h"
#include "data/sections.h"
#include "data/selectedrecords.h"
#include "columntable.h"
#include "common/globals.h"
#include "common/translation.h"
#include "system.h"
#include "vberror.h"
#include "dao.h"
#include "variant.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

frmPrehled::frmPrehled()
{
    setObjectName(QStringLiteral("frmPrehled"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("259,Přehled"));

    VEdit = new VarnexEditUni(this);
    VEdit->setObjectName(QStringLiteral("VEdit"));
    VEdit->EnableSelect(true);
    VEdit->EnableSort(true);
    VEdit->MergeCells(VeMergeNever);
    VEdit->WordWrap(false);
    VEdit->Font(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The control's events: what fails in them for want of the catalog (locked by another
    // workstation) is told, and the control goes on.
    connect(VEdit, &VarnexEditUni::RowChange, this, &frmPrehled::VEdit_RowChange);
    connect(VEdit, &VarnexEditUni::Record, this, [this](qint16 &index) { reportErrors([&] { vEdit_Record(index); }); });
    connect(VEdit, &VarnexEditUni::Vybrano, this, [this](Variant &where) { reportErrors([&] { VEdit_Vybrano(where); }); });
    connect(VEdit, &VarnexEditUni::DblClick, this, [this] { reportErrors([this] { VEdit_DblClick(); }); });
    connect(VEdit, &VarnexEditUni::Refresh, this, [this] { reportErrors([this] { VEdit_Refresh(); }); });
    connect(VEdit, &VarnexEditUni::Smazano, this, [this] { reportErrors([this] { VEdit_Smazano(); }); });
    connect(VEdit, &VarnexEditUni::DefaultHeaderEvent, this,
            [this](ColumnTable &defaults) { reportErrors([&] { VEdit_DefaultHeader(defaults); }); });
    connect(VEdit, &VarnexEditUni::ChangeHeader, this, [this] { reportErrors([this] { VEdit_ChangeHeader(); }); });
    // The grid's print job is named by the section it lists and the window.
    connect(VEdit, &VarnexEditUni::TiskEvent, this, [this](bool &) {
        const QString sekce = Prehled().NazevSekce().trimmed();
        VEdit->PrintName(sekce.isEmpty() ? windowTitle() : sekce + QStringLiteral(" - ") + windowTitle());
    });

    QFont arial(QStringLiteral("Arial"));
    lblPopis = new QLabel(QStringLiteral("222,Popis"), this);
    lblPopis->setObjectName(QStringLiteral("lblPopis"));
    lblPopis->setFont(arial);
    txtPopis = new QLabel(this);
    txtPopis->setObjectName(QStringLiteral("txtPopis"));
    txtPopis->setFont(arial);
    txtPopis->setTextFormat(Qt::PlainText);
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setSingleShot(true);
    tmr->setInterval(200);
    connect(tmr, &QTimer::timeout, this, &frmPrehled::tmr_Timer);
    m_nacteni = new NacteniPrehledu(*this, this);
    connect(m_nacteni, &NacteniPrehledu::odpovezeno, this, &frmPrehled::nacteniOdpovedelo);
    // A load given up for a newer one leaves the cursor to the newer one.
    connect(m_nacteni, &NacteniPrehledu::vzdano, this, [this] {
        if (!m_nacteni->Nacita())
            m_cekani.reset();
    });
    connect(m_nacteni, &NacteniPrehledu::skonceno, this, &frmPrehled::nacteno);
    // Failed on the way (the catalog locked by another workstation for longer than the
    // wait): the rows read so far stay, and the user is told.
    connect(m_nacteni, &NacteniPrehledu::selhalo, this, [this](const VbError &e) { ZobrazChybu(e, windowTitle()); });

    // The grid takes the window but for the strip; the strip's text begins a little
    // after its caption, however long that is.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(VEdit, 1);
    auto *strip = new QHBoxLayout;
    strip->setSpacing(sys::toPixels(160));
    strip->addWidget(lblPopis);
    strip->addWidget(txtPopis, 1);
    layout->addLayout(strip);

    PrelozFormular(*this, 0);

    // The overview shows the current overview's state and follows its notices.
    Prehled().Pripoj(this);
    connect(&Prehled(), &AktualniPrehled::podminkaZmenena, this, &frmPrehled::UkazPodminku);
    connect(&Prehled(), &AktualniPrehled::zaznamZmenen, this, &frmPrehled::ZaznamZmenen);
}

frmPrehled::~frmPrehled()
{
    // A window going hears no more of the state it leaves, nor of its load.
    disconnect(&Prehled(), nullptr, this, nullptr);
    Prehled().Odpoj(this);
    delete m_nacteni;
}

void frmPrehled::Zobraz()
{
    ZobrazVOblasti([](const QRect &corners, const QSize &largest) {
        return NactiUmisteni(QStringLiteral("PrehledWindow"), QRect(0, 0, 11800, 3740), corners, largest);
    });
}

void frmPrehled::SetFocus()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    VEdit->setFocus();
}

void frmPrehled::Form_Unload()
{
    // Nothing more of a load arrives for a window that goes.
    if (m_nacteni->Nacita()) {
        m_nacteni->Zrus();
        ZpravaStavu(QString());
    }
    // Without the overview there is no current record to preview.
    if (frmNahled *preview = frmNahled::Loaded())
        preview->Vyprazdni();
    if (frmVyber *selection = frmVyber::Loaded())
        selection->fraVyber->setEnabled(false);
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && !frame->isMinimized() && !frame->isMaximized()) {
        UlozUmisteni(QStringLiteral("PrehledWindow"), sys::toTwips(frame->geometry()));
    }
    Prehled().Odpoj(this);
}

void frmPrehled::NactiData()
{
    const std::optional<qint32> section = AktualniSekce();
    if (!section) {
        VEdit->Clear();
        return;
    }
    const std::optional<qint32> limit = LimitZaznamuPrehledu();
    Prehled().NastavDotaz(SestavDotazPrehledu(*section, NactiDefinice(*Db, *section), QString(), limit));
    const DotazPrehledu &query = Prehled().Dotaz();
    SloupecPopisu = query.SloupecPopisu;
    lblPopis->setText(query.TitulekPopisu.value_or(PrelozText(QStringLiteral("222,Popis"))));

    // The grid is set up while the records are read.
    const auto prepare = [this, section] {
        VEdit->SetData(Db.get());
        VEdit->SetLang(Preklady.get());
        VEdit->GridName(QStringLiteral("frmPrehled_Sekce") + QString::number(*section));
        VEdit->UserName(Uzivatel);
        VEdit->SortCol(true, 1);
        VEdit->Edited(2);
        const char *menu[] = {"33,Aktualizace záznamu", "122,Kopie záznamu", "307,Smazat záznam", "-",
                              "403,Změnit náhled", "274,Přidat náhled", "-", "334,Tisk detailu"};
        // The control refuses to make an item twice: a window loaded again keeps its menu.
        for (qint16 i = m_menuItems; i < qint16(std::size(menu)); ++i, ++m_menuItems) {
            const QString caption = QString::fromUtf8(menu[i]);
            VEdit->SetMenu(i, caption == QLatin1String("-") ? caption : PrelozText(caption));
        }
        VEdit->EnableHideCol(false);
        VEdit->EnableSetupCols(false);
        NastavSloupce(true);
    };
    zacniNacteni(query, false, false, prepare);
    // Until the first rows come the grid holds one empty row of its own: no record.
    if (!m_nacteni->Odpovezeno())
        UkazPrubeh(0, std::nullopt);
    VEdit->show();
    // The selection's rows are of use while there are records to select.
    if (frmVyber *selection = frmVyber::Loaded())
        selection->fraVyber->setEnabled(true);
}

void frmPrehled::NastavSloupce(bool define)
{
    if (!define)
        return;
    const std::vector<SloupecPrehledu> &columns = Prehled().SloupcePrehledu();
    const quint8 pocet = Prehled().PocetSloupcu();
    VEdit->Redraw(false);
    VEdit->Init(pocet + 1, 1);
    VEdit->SetCol(0, QStringLiteral("Inter"), 0, QStringLiteral("S"), QStringLiteral("Katalog.Inter"), QStringLiteral("N"), 0,
                  QString(), false, false, false);
    for (size_t i = 1; i < columns.size(); ++i) {
        const SloupecPrehledu &c = columns[i];
        VEdit->SetCol(qint32(i), c.Titulek, 2000, c.Zarovnani, QStringLiteral("Katalog.") + c.Jmeno, Pismeno(c.Typ), 50);
    }
    VEdit->SetCol(pocet, QStringLiteral("Update"), 0, QStringLiteral("S"), QStringLiteral("Update"), QStringLiteral("C"),
                  0, QString(), false, false, false);
    VEdit->Redraw(true);
}

void frmPrehled::UkazPodminku()
{
    const AktualniPrehled &prehled = Prehled();
    VEdit->Where(prehled.Podminka());
    VEdit->WhereText(prehled.Podminka().isEmpty()
                         ? QString()
                         : PrelozText(QStringLiteral("370,Výběr pro:")) + QStringLiteral("  ") + prehled.TextPodminky());
}

void frmPrehled::ZaznamZmenen(AktualniPrehled::Zmena zmena, qint32 klic, const std::vector<Variant> &hodnoty)
{
    QStringList texty;
    for (const Variant &hodnota : hodnoty)
        texty << TextBunky(hodnota);
    // A deleted row goes with the control's own delete; the commands on the selected
    // records load the section anew. The load under way learns of each.
    if (zmena == AktualniPrehled::Zmena::Pridan) {
        PridejRadek(texty);
        m_nacteni->ZaznamPridan(klic);
    } else if (zmena == AktualniPrehled::Zmena::Ulozen) {
        m_nacteni->ZaznamUlozen(klic, PrepisRadek(klic, texty), texty);
    } else {
        m_nacteni->ZaznamSmazan(klic);
    }
}

void frmPrehled::PridejRadek(const QStringList &texty)
{
    const qint32 before = AktualniKlic();
    const QString radek = texty.join(QLatin1Char('\t')) + QStringLiteral("\tX");
    VEdit->AddData(radek);
    if (!VEdit->AddError()) {
        m_radkyKlicu.PridejRadek(radek, VEdit->Rows() - 1);
        if (m_nacteni->RadkyPrichazeji())
            UkazPrubeh(m_nacteni->Nacteno(), m_nacteni->Celkem());  // the load's counter goes on
        else
            VEdit->SetRecords(VarnexEditUni::CounterText(VEdit->LiveRows(), 0));
    }
    // The first record of an empty section takes the place of the empty row under the
    // cursor: the strip and the preview show it, though no row change was reported.
    UkazPopis();
    if (before == 0 && AktualniKlic() != 0 && NahledOtevren())
        frmNahled::Form().NactiZalozky();
}

bool frmPrehled::PrepisRadek(qint32 klic, const QStringList &texty)
{
    // The record's own row, wherever the cursor went meanwhile.
    const std::optional<int> row = m_radkyKlicu.Najdi(klic, VEdit->Rows(), [this](int r) { return VEdit->TMatrix(r, 0); });
    if (!row)
        return false;
    for (qint32 c = 1; c <= VEdit->Cols() - 2 && c < texty.size(); ++c)
        VEdit->TMatrix(*row, c, texty[c]);
    UkazPopis();
    return true;
}

void frmPrehled::showDescription(const QString &text)
{
    txtPopis->setText(text);
}

void frmPrehled::UkazPopis()
{
    const int row = VEdit->Row();
    showDescription(SloupecPopisu > 0 && SloupecPopisu < VEdit->Cols() && VEdit->LiveRow(row)
                        ? VEdit->TMatrix(row, SloupecPopisu)
                        : QString());
}

void frmPrehled::VEdit_RowChange()
{
    // Inside a load the grid moves its cursor itself while emptying, onto rows that are
    // going; the load shows the strip of the row it leaves current.
    if (m_reading == 0)
        UkazPopis();
    tmr->stop();
    tmr->start();
}

void frmPrehled::VEdit_Vybrano(Variant &cWhere)
{
    const QString condition = cWhere.IsEmpty() || cWhere.IsNull() ? QString() : cWhere.toString();
    // Emptied, the condition goes whatever the load does, as the control empties its own.
    if (condition.isEmpty()) {
        Prehled().ZobrazVyber(QString(), QString());
        Prehled().ZrusPodminku();
        return;
    }
    // The control words its own selection; the condition comes into force once loaded,
    // and the control hears of it then: emptied where it did not load.
    VEdit->OdlozVyber();
    AktualniPrehled &prehled = Prehled();
    prehled.PoOdpovedi(prehled.ZobrazVyber(condition, QString()), this, [this, condition](Vyber vysledek) {
        if (vysledek != Vyber::Vzdano)
            VEdit->OdpovezVyber(vysledek == Vyber::Nacteno ? condition : QString());
    });
}

std::optional<frmPrehled::Vyber> frmPrehled::NactiVyber(const QString &podminka, bool iNic)
{
    Vyber refused = Vyber::Odmitnuto;  // no current section
    try {
        if (const std::optional<qint32> section = AktualniSekce()) {
            const std::optional<qint32> limit = LimitZaznamuPrehledu();
            const DotazPrehledu query = SestavDotazPrehledu(*section, NactiDefinice(*Db, *section), podminka, limit);
            zacniNacteni(query, !podminka.trimmed().isEmpty() && !iNic, true);
            return std::nullopt;
        }
    } catch (const VbError &e) {
        refused = JeZamceno(e) ? Vyber::Zamceno : Vyber::Odmitnuto;
    }
    // A selection still loading has given way to this one, which loads nothing: its rows
    // must not come under the condition in force.
    if (std::exchange(m_vyber, false) && m_nacteni->Nacita()) {
        m_nacteni->Zrus();
        m_cekani.reset();
        ZpravaStavu(QString());
    }
    return refused;
}

void frmPrehled::VEdit_Refresh()
{
    // Records stored or removed meanwhile (by another workstation, say) show as they
    // are now; a selection they no longer meet shows no row, and stays in force.
    AktualniPrehled &prehled = Prehled();
    prehled.PoOdpovedi(prehled.ZobrazVyber(prehled.Podminka(), prehled.TextPodminky(), true), this, [](Vyber vysledek) {
        if (vysledek == Vyber::Odmitnuto)
            Pipni(400, 150);
    });
}

void frmPrehled::tmr_Timer()
{
    tmr->stop();
    if (NahledOtevren())
        frmNahled::Form().NactiZalozky();
}

qint32 frmPrehled::AktualniKlic() const
{
    // A row without a key (none, or the empty grid) is no record.
    return qint32(vbVal(VEdit->Row() > 0 && VEdit->Row() < VEdit->Rows() ? VEdit->RData(0) : QString()));
}

std::vector<int> frmPrehled::SirkySloupcu() const
{
    std::vector<int> widths;
    for (size_t i = 1; i < Prehled().SloupcePrehledu().size(); ++i)
        widths.push_back(VEdit->ColWidth(qint32(i)));
    return widths;
}

void frmPrehled::VEdit_DblClick()
{
    // The control reports double clicks on data rows only.
    if (const qint32 key = AktualniKlic(); key != 0)
        frmDetail::Zobraz(key);
}

void frmPrehled::vEdit_Record(qint16 &Index)
{
    vEdit_Record(prikazMenuZaznamu(Index));
}

void frmPrehled::vEdit_Record(std::optional<PrikazZaznamu> prikaz)
{
    using enum PrikazZaznamu;
    if (prikaz) {
        const qint32 key = AktualniKlic();
        if (key == 0) {
            Pipni(400, 150);
            return;
        }
        // The attachment of the preview's selected tab, by its number; none on the note
        // tab or with the preview closed.
        const qint32 priloha = NahledOtevren() ? frmNahled::Form().VybranaPriloha() : 0;
        if (prikaz == Aktualizace) {
            frmEditace::Form().Zobraz(key, false);
        } else if (prikaz == Kopie) {
            if (MsgBox(PrelozText(QStringLiteral("399,Zkopírovat a upravit záznam?")), vbOKCancel | vbInformation,
                       windowTitle()) == vbOK)
                frmEditace::Form().Zobraz(key, true);
        } else if (prikaz == Smazat) {
            // The control asks, then reports each row it deletes (VEdit_Smazano); their
            // records go together once it is done.
            const QPointer<frmPrehled> alive(this);
            const PredSmazanim pred{VEdit->Row(), VEdit->RowSel(), VEdit->RecordSetRows(), m_nacteni->Cislo()};
            m_smazane.clear();
            VEdit->Delete();
            if (!alive)
                return;
            SmazRadky(pred);
        } else if (prikaz == ZmenitNahled && priloha == 0) {
            Pipni(400, 150);
        } else if (prikaz == ZmenitNahled || prikaz == PridatNahled) {
            frmPriradObr &window = frmPriradObr::Form();
            window.LoadForm(key, prikaz == ZmenitNahled ? priloha : 0);
            window.ZobrazModalne();
        } else if (prikaz == TiskDetailu) {
            frmTisk::Form().TiskDet(key, qint16(priloha));
        }
    }
    // The strip and the preview follow the record the command left current.
    UkazPopis();
    if (NahledOtevren()) {
        frmNahled &preview = frmNahled::Form();
        preview.NactiZalozky();
        preview.tmr_Timer();
    }
}

void frmPrehled::VEdit_Smazano()
{
    const qint32 key = AktualniKlic();
    if (key == 0)
        return;
    const int row = VEdit->Row();
    m_smazane.push_back({key, row, VEdit->TMatrix(row, VEdit->Cols() - 1), VEdit->RowHeight(row)});
}

void frmPrehled::SmazRadky(const PredSmazanim &pred)
{
    const std::vector<SmazanyRadek> radky = std::exchange(m_smazane, {});
    if (radky.empty())
        return;
    QList<qint32> klice;
    for (const SmazanyRadek &r : radky)
        klice << r.klic;
    try {
        SmazZaznamy(*Ws, *Db, klice);
    } catch (const VbError &e) {
        // Rows of a grid loaded anew meanwhile are another's: the load shows the records.
        if (m_nacteni->Cislo() == pred.load) {
            const int state = VEdit->Cols() - 1;
            for (const SmazanyRadek &r : radky) {
                if (r.radek >= VEdit->Rows() || VEdit->TMatrix(r.radek, 0) != QString::number(r.klic))
                    continue;
                VEdit->TMatrix(r.radek, state, r.stav);
                VEdit->RowHeight(r.radek, r.vyska);
            }
            VEdit->RecordSetRows(pred.celkem);
            VEdit->SetRecords(VarnexEditUni::CounterText(VEdit->LiveRows(), pred.celkem));
            if (pred.radek < VEdit->Rows() && pred.oznaceno < VEdit->Rows()) {
                VEdit->Row(pred.radek);
                VEdit->RowSel(pred.oznaceno);
            }
        }
        ZobrazSelhani(e, windowTitle());
        return;
    }
    for (const qint32 key : klice)
        Prehled().OznamZmenu(AktualniPrehled::Zmena::Smazan, key);
}

void frmPrehled::VEdit_DefaultHeader(ColumnTable &aDefHeader)
{
    const std::optional<qint32> section = AktualniSekce();
    if (!section)
        return;
    const std::vector<SloupecPrehledu> &columns = Prehled().SloupcePrehledu();
    for (int i = 1; i <= aDefHeader.UBound() - 1 && i < int(columns.size()); ++i) {
        const std::optional<VychoziHlavicka> header = NactiVychoziHlavicku(*Db, *section, columns[size_t(i)].Jmeno);
        if (!header)
            continue;
        aDefHeader(3, i) = Variant(header->nazev);
        const Variant current = aDefHeader(4, i);
        const QString letter = current.IsString() ? current.stringValue() : QString();
        if (ZarovnaniPismene(letter))
            aDefHeader(4, i) = Variant(header->zarovnani);
    }
}

void frmPrehled::VEdit_ChangeHeader()
{
    const std::optional<qint32> section = AktualniSekce();
    if (!section)
        return;
    frmVyber *selection = frmVyber::Loaded();
    AktualniPrehled &prehled = Prehled();
    for (int i = 1; i < int(prehled.PocetSloupcu()) && i < int(prehled.SloupcePrehledu().size()); ++i) {
        const qint16 align = VEdit->ColAlign(i);
        const QString letter =
            Pismeno(align == 4 ? ZarovnaniPole::NaStred : align == 7 ? ZarovnaniPole::Vpravo : ZarovnaniPole::Vlevo);
        const QString caption = VEdit->TMatrix(0, i);
        if (!UlozHlavicku(*Db, *section, prehled.SloupcePrehledu()[size_t(i)].Jmeno, caption, letter))
            continue;
        if (selection && size_t(i) < selection->lbl.size() && selection->lbl[size_t(i)])
            selection->lbl[size_t(i)]->setText(caption);
        prehled.ZmenSloupec(size_t(i), caption, letter);
    }
    NastavSloupce(false);
}

