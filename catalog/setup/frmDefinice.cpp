/*
 * Lets the user define the fields of one catalog section at a time in a grid and save them, reset
 * them to defaults, or copy a section's stored definition into another section. Zobraz loads the
 * window and shows it modally; it returns the sections that were saved or copied into, which
 * ulozena gathers in Vysledek(). Choosing a section in cmb reads its stored rows (or generated
 * ones when none are stored) into VEdit. Edits call zmeneno(true), which locks the section choice
 * and the copy button until a save or a reload. A save first checks the rows read against the
 * database, then weighs what a type conversion would do to stored values, and only then writes.
 */
#include "setup/frmDefinice.h"

#include "VarnexEditUni.h"
#include "common/Hlaska.h"
#include "common/SaveBox.h"
#include "common/closequestion.h"
#include "common/errorreport.h"
#include "common/globals.h"
#include "common/translation.h"
#include "common/utility.h"
#include "dao.h"
#include "data/fielddefinitions.h"
#include "data/fieldtype.h"
#include "data/sections.h"
#include "msgbox.h"
#include "setup/boxkeys.h"
#include "variant.h"
#include "vberror.h"
#include "waitcursor.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A save that makes an index of the overview takes seconds on a large catalog: a wait
// window, shown before the save begins, tells the user how far that is.
QString textPrubehu() { return PrelozText(QStringLiteral("600,Probíhá příprava řazení přehledu...")); }

// The grid's columns.
enum Sloupec : int {
    // ColPocet comes after the last column, so it is the column count (10) given to Init. posun
    // and mnuVN walk ColPol up to ColStav or ColZarovnani as one range, and mnuVN's cell array is
    // in this order, so a reorder must keep those columns consecutive. ColTyp and ColZarovnani
    // hold the codes that the text columns show.
    ColPoradi = 0, ColPol, ColZobraz, ColPopis, ColNazev, ColTypText, ColZarovnaniText, ColTyp, ColZarovnani, ColStav,
    ColPocet
};

// One entry of a code list: the text shown for a code, and the code.
template <typename Kod>
struct Polozka {
    // The text is passed through PrelozText by preloz each time it is shown or compared, so the
    // grid follows the current language.
    const char *text;
    Kod kod;
};
// The code lists in their order: a type and an alignment by their texts.
constexpr Polozka<TypPole> kTypy[] = {
    {"330,Text", TypPole::Text}, {"42,Číslo", TypPole::Cislo}, {"52,Datum", TypPole::Datum}};
// Listed in the same order as the grid's alignment list. In textKodu the last entry is the
// fallback for an unknown stored code.
constexpr Polozka<ZarovnaniPole> kZarovnani[] = {
    {"363,Vlevo", ZarovnaniPole::Vlevo}, {"143,Na střed", ZarovnaniPole::NaStred}, {"365,Vpravo", ZarovnaniPole::Vpravo}};

// The tables' literals hold non-ASCII characters, so they are read as UTF-8 before PrelozText.
QString preloz(const char *message)
{
    return PrelozText(QString::fromUtf8(message));
}

// The copy question: its text, and on the next line the two section names each in its
// quotes, so that a line is never broken between a name and its quote. The first text
// ends with the quote that opens the first name; the second stands between the names.
QString otazkaKopie(const QString &uvod, const QString &zdroj, const QString &mezi, const QString &cil)
{
    // If the text ends with the quote that opens the first name, that quote moves to the second
    // line with the name. For example, "... ze sekce '" with names A and B gives "... ze sekce",
    // then a new line, then "'A' do sekce 'B'". The middle text is simplified, so its double
    // blanks become single ones.
    QString text = uvod.trimmed();
    QString quote;
    if (text.endsWith(QLatin1Char('\''))) {
        quote = QStringLiteral("'");
        text = text.chopped(1).trimmed();
    }
    return text + QLatin1Char('\n') + quote + zdroj + mezi.simplified() + cil + QLatin1Char('\'');
}

// A stored code's text; a code that is none of the first ones shows as the last.
template <typename Kod, size_t N>
QString textKodu(const Polozka<Kod> (&list)[N], const QString &kod)
{
    // The loop stops before the last entry, so any code that matches none of the others shows as
    // the last text. With kTypy, an unknown type shows as the date type's text.
    for (size_t i = 0; i + 1 < N; ++i)
        if (kod == Pismeno(list[i].kod))
            return preloz(list[i].text);
    return preloz(list[N - 1].text);
}

// Returns true when the text, ignoring case, equals the translated text of any entry. BeforeChange
// uses it to refuse typed values that are not in the list.
template <typename Kod, size_t N>
bool vSeznamu(const Polozka<Kod> (&list)[N], const QString &text)
{
    for (const Polozka<Kod> &p : list)
        if (preloz(p.text).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The grid holds flags as "A" or "N". radkyGridu reads only "A" as true.
QString ano(bool on)
{
    return on ? QStringLiteral("A") : QStringLiteral("N");
}

// What a save's conversion does to the stored values, field by field with its caption
// and slot; empty when it leaves none behind and replaces none.
QString textDopadu(const std::vector<DopadKonverze> &dopad)
{
    // Builds one block per count. A field whose count is zero is left out, and a block with no
    // fields gets no heading, so both empty blocks give an empty string.
    QStringList lines;
    const auto part = [&](const char *heading, qint64 DopadKonverze::*count) {
        QStringList fields;
        for (const DopadKonverze &d : dopad) {
            if (d.*count == 0)
                continue;
            // A field with no caption, or with a caption that is only its slot name, shows as
            // "Pol5: 12". A field captioned "Rok" in slot 5 shows as "Rok (Pol5): 12".
            const QString pol = QStringLiteral("Pol") + QString::number(d.Zmena.Pole);
            const QString nazev = d.Zmena.Nazev.trimmed();
            const bool jenPole = nazev.isEmpty() || nazev.compare(pol, Qt::CaseInsensitive) == 0;
            fields << (jenPole ? pol : nazev + QStringLiteral(" (") + pol + QLatin1Char(')')) + QStringLiteral(": ")
                          + QString::number(d.*count);
        }
        if (!fields.isEmpty())
            lines << preloz(heading) << fields;
    };
    // The pointer to member picks which count of each DopadKonverze the block lists. Values that
    // are not converted come first, then values that are overwritten.
    part("484,Počet hodnot, které nelze převést na nový datový typ a zůstanou beze změny:", &DopadKonverze::Neprevedene);
    part("500,Počet hodnot uložených v novém datovém typu, které převod přepíše:", &DopadKonverze::Prepsane);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

frmDefinice::frmDefinice()
    : ModalForm(mainWindow())
{
    setObjectName(QStringLiteral("frmDefinice"));
    setWindowTitle(QStringLiteral("Definice přehledu"));
    resize(820, 600);
    auto *layout = new QVBoxLayout(this);
    // autoDefault is off, so no button becomes the dialog's default when it takes focus. Enter
    // then stays with the grid or the box that has focus.
    const auto button = [this](const char *name, const char *caption, const char *tip) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAutoDefault(false);
        return b;
    };

    auto *top = new QHBoxLayout;
    Label3 = new QLabel(QStringLiteral("300,Sekce"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    cmb = new QComboBox(this);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->setMinimumWidth(260);
    Label3->setBuddy(cmb);
    cmdCopy = button("cmdCopy", "118,Kopie", "");
    top->addWidget(Label3);
    top->addWidget(cmb);
    top->addWidget(cmdCopy);
    top->addStretch(1);
    layout->addLayout(top);

    fraCopy = new QFrame(this);
    fraCopy->setObjectName(QStringLiteral("fraCopy"));
    fraCopy->setFrameShape(QFrame::StyledPanel);
    auto *copy = new QHBoxLayout(fraCopy);
    Label1 = new QLabel(QStringLiteral("400,Zkopírovat definici do sekce"), fraCopy);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbCopy = new QComboBox(fraCopy);
    cmbCopy->setObjectName(QStringLiteral("cmbCopy"));
    cmbCopy->setMinimumWidth(220);
    Label1->setBuddy(cmbCopy);
    cmdCopyOK = button("cmdCopyOK", "196,OK", "Kopírovat sekci");
    cmdCopyEnd = button("cmdCopyEnd", "111,Konec", "Ukončit bez kopírování");
    cmdCopyOK->setParent(fraCopy);
    cmdCopyEnd->setParent(fraCopy);
    copy->addWidget(Label1);
    copy->addWidget(cmbCopy);
    copy->addWidget(cmdCopyOK);
    copy->addWidget(cmdCopyEnd);
    copy->addStretch(1);
    // The copy row shows only between cmdCopy_Click and cmdCopyEnd_Click.
    fraCopy->hide();
    layout->addWidget(fraCopy);

    fraDefinice = new QFrame(this);
    fraDefinice->setObjectName(QStringLiteral("fraDefinice"));
    auto *definitions = new QHBoxLayout(fraDefinice);
    definitions->setContentsMargins(0, 0, 0, 0);
    VEdit = new VarnexEditUni(fraDefinice);
    VEdit->setObjectName(QStringLiteral("VEdit"));
    VEdit->EnableSelect(true);
    VEdit->EnableSort(true);
    VEdit->FillStyle(1);
    VEdit->FocusRect(2);
    VEdit->Font(QFont(QStringLiteral("MS Sans Serif"), 8));
    definitions->addWidget(VEdit, 1);
    Frame1 = new QFrame(fraDefinice);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *side = new QVBoxLayout(Frame1);
    side->setContentsMargins(0, 0, 0, 0);
    cmdPN = button("cmdPN", "", "225,Posunout nahoru");
    cmdPD = button("cmdPD", "", "224,Posunout dolů");
    // The two move buttons have no caption, so the standard arrow icons stand for them.
    cmdPN->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdPD->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdVN = button("cmdVN", "374,Výchozí nastavení", "366,Vrátit do výchozího nastavení");
    for (QPushButton *b : {cmdPN, cmdPD, cmdVN})
        b->setParent(Frame1);
    side->addWidget(cmdPN);
    side->addWidget(cmdPD);
    side->addStretch(1);
    side->addWidget(cmdVN);
    definitions->addWidget(Frame1);
    layout->addWidget(fraDefinice, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = button("cmdSave", "20,&Uložit", "351,Uložení dat");
    cmdOK = button("cmdOK", "18,&OK", "353,Uložení změn a ukončení formuláře");
    cmdEnd = button("cmdEnd", "17,&Konec", "346,Ukončení aktualizace");
    for (QPushButton *b : {cmdSave, cmdOK, cmdEnd})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    mnuFce = new QMenu(this);
    mnuFce->setObjectName(QStringLiteral("mnuFce"));
    mnuPN = mnuFce->addAction(QStringLiteral("225,Posunout nahoru"));
    mnuPN->setObjectName(QStringLiteral("mnuPN"));
    mnuPD = mnuFce->addAction(QStringLiteral("224,Posunout dolů"));
    mnuPD->setObjectName(QStringLiteral("mnuPD"));
    mnuVN = mnuFce->addAction(QStringLiteral("374,Výchozí nastavení"));
    mnuVN->setObjectName(QStringLiteral("mnuVN"));

    // Form_Load's clear and addItem calls also emit this signal. m_nacitani keeps those calls from
    // reading definitions before the grid has its columns. The box is disabled while there are
    // unsaved changes, so a switch never drops edits.
    connect(cmb, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_nacitani)
            NactiDefinice();
    });
    connect(cmdCopy, &QPushButton::clicked, this, &frmDefinice::cmdCopy_Click);
    connect(cmdCopyEnd, &QPushButton::clicked, this, &frmDefinice::cmdCopyEnd_Click);
    connect(cmdCopyOK, &QPushButton::clicked, this, &frmDefinice::cmdCopyOK_Click);
    // Each button triggers its menu action, so a button and the context menu always run the same
    // handler.
    connect(mnuPN, &QAction::triggered, this, [this] { posun(-1); });
    connect(mnuPD, &QAction::triggered, this, [this] { posun(1); });
    connect(mnuVN, &QAction::triggered, this, &frmDefinice::mnuVN_Click);
    connect(cmdPN, &QPushButton::clicked, mnuPN, &QAction::trigger);
    connect(cmdPD, &QPushButton::clicked, mnuPD, &QAction::trigger);
    connect(cmdVN, &QPushButton::clicked, mnuVN, &QAction::trigger);
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozDefinice(false); });
    // The window closes only when the save succeeded; a refused conversion or a failure leaves it
    // open.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozDefinice(true))
            close();
    });
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);

    connect(VEdit, &VarnexEditUni::BeforeEdit, this, &frmDefinice::VEdit_BeforeEdit);
    connect(VEdit, &VarnexEditUni::BeforeChange, this, &frmDefinice::VEdit_BeforeChange);
    connect(VEdit, &VarnexEditUni::CiselData, this, &frmDefinice::VEdit_CiselData);
    // A cell left as it was (a list closed on its own item) is no edit.
    connect(VEdit, &VarnexEditUni::Change, this, [this](Variant &OldValue, Variant &NewValue) {
        if (!(OldValue == NewValue))
            zmeneno(true);
    });
    connect(VEdit, &VarnexEditUni::MouseUp, this, &frmDefinice::VEdit_MouseUp);
    // The control's header menu runs within the press; the release, where the window's
    // menu opens, may follow it or may have gone to the menu, so the mark lasts only
    // until the events after the menu's closing have run.
    connect(VEdit->PopupFce(), &QMenu::aboutToShow, this, [this] { m_menuOvladace = true; });
    connect(VEdit->PopupFce(), &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] { m_menuOvladace = false; });
    });
    // The grid always holds the 30 fields of a section.
    connect(VEdit, &VarnexEditUni::Smazat, this, [](bool &Cancel) { Cancel = true; });
}

// Form() supplies the window; Form_Load fills it before the modal show. The list returned is
// whatever ZobrazModalne returns.
QList<qint32> frmDefinice::Zobraz()
{
    frmDefinice &w = Form();
    w.Form_Load();
    return w.ZobrazModalne();
}

void frmDefinice::Form_Load()
{
    {
        // The guard clears the flag even if a step throws. The inner block ends before
        // NactiDefinice, so that call is not suppressed.
        m_nacitani = true;
        const auto done = qScopeGuard([this] { m_nacitani = false; });
        cmb->clear();
        cmbCopy->clear();
        std::vector<std::pair<QString, qint32>> sections;
        // Sections are collected into a local list and kept only when the whole read succeeds. A
        // failure shows its message and leaves both boxes empty instead of half filled.
        try {
            std::vector<std::pair<QString, qint32>> read;
            for (const RadekSekce &s : SeznamSekci(*Db))
                read.emplace_back(s.Nazev.IsNull() ? QString() : s.Nazev.toString(), s.Sekce.toLong());
            sections = std::move(read);
        } catch (const VbError &e) {
            ZobrazSelhani(e, preloz("54,Definice katalogu"));
        }
        for (const auto &[nazev, cislo] : sections) {
            cmb->addItem(nazev, cislo);
            cmbCopy->addItem(nazev, cislo);
        }
        cmb->setCurrentIndex(0);
        cmbCopy->setCurrentIndex(0);
    }
    setWindowTitle(preloz("54,Definice katalogu"));
    VEdit->SetData(Db.get());
    VEdit->SetLang(Preklady.get());
    VEdit->UserName(Uzivatel);
    VEdit->Edited(1);
    VEdit->CmdAddVisible(false);
    VEdit->CmdDelVisible(false);
    // The grid gets its columns and code lists before any row is added, because NaplnGridDefinice
    // writes the cells by column position.
    NastavGridDefinice();
    NactiDefinice();
    PrelozFormular(*this, 0);
    // The window opens on the definitions, not on the list of sections, where the first
    // arrow key would show another section's.
    VEdit->setFocus();
}

void frmDefinice::NastavGridDefinice()
{
    // Row 0 of the control is its header. Every loop here starts at row 1, and Rows() counts the
    // header too.
    VEdit->Init(ColPocet, 2);
    VEdit->Redraw(false);
    const QString s = QStringLiteral("S");
    const QString c = QStringLiteral("C");
    VEdit->SetCol(ColPoradi, QStringLiteral("Poradi"), 0, s, QStringLiteral("vychozidefinice.poradi"), QStringLiteral("N"), 0,
                  QString(), false, false, false);
    VEdit->SetCol(ColPol, QStringLiteral("Pol"), 0, s, QStringLiteral("vychozidefinice.pol"), c, 0, QString(), false, false,
                  false);
    VEdit->SetCol(ColZobraz, preloz("411,Zobrazit"), 900, c, QStringLiteral("vychozidefinice.zobraz"), QStringLiteral("Z"), 3,
                  QString(), true);
    VEdit->SetCol(ColPopis, preloz("222,Popis"), 900, c, QStringLiteral("vychozidefinice.detail"), QStringLiteral("Z"), 3,
                  QString(), true);
    VEdit->SetCol(ColNazev, preloz("161,Název"), 4500, QStringLiteral("L"), QStringLiteral("vychozidefinice.popis"), c, 50);
    VEdit->SetCol(ColTypText, preloz("51,Datový typ"), 1300, QStringLiteral("L"), QStringLiteral("vychozidefinice.typ"), c, 10,
                  QString(), true);
    // Each type's translated text is paired with its code. Choosing one reports the code through
    // CiselData, which copies it to ColTyp.
    for (const auto &p : kTypy)
        VEdit->CiselnikNapln(ColTypText, preloz(p.text), Pismeno(p.kod));
    VEdit->SetCol(ColZarovnaniText, preloz("394,Zarovnání"), 1300, QStringLiteral("L"),
                  QStringLiteral("vychozidefinice.zarovnani"), c, 10, QString(), true);
    for (const auto &p : kZarovnani)
        VEdit->CiselnikNapln(ColZarovnaniText, preloz(p.text), Pismeno(p.kod));
    VEdit->SetCol(ColTyp, QStringLiteral("datovytyp"), 0, s, QString(), c, 0, QString(), false, false, false);
    VEdit->SetCol(ColZarovnani, QStringLiteral("zarovnani"), 0, s, QString(), c, 0, QString(), false, false, false);
    VEdit->SetCol(ColStav, QStringLiteral("Update"), 0, s, QStringLiteral("Update"), c, 0, QString(), false, false, false);
    VEdit->Redraw(true);
}

void frmDefinice::NactiDefinice()
{
    // With no sections listed, currentData is invalid and toInt gives 0.
    const qint32 sekce = cmb->currentData().toInt();
    std::vector<RadekDefinice> rows;
    try {
        // If the read fails, the failure is shown and rows stay empty, so the window goes on as
        // for a section with nothing stored.
        rows = NactiUlozeneDefinice(*Db, sekce);
    } catch (const VbError &e) {
        ZobrazSelhani(e, windowTitle());
    }
    // m_nactene keeps the rows as they were read. At save time OverNacteneDefinice compares them
    // against the database to tell whether another workstation has changed the section since.
    m_nactene = rows;
    Ulozeno = false;
    // Stored rows are marked "X" in ColStav and count as unchanged.
    if (!rows.empty()) {
        NaplnGridDefinice(rows, QStringLiteral("X"));
        zmeneno(false);
        return;
    }
    // Generated rows are marked "N" and count as a change, so the section stays locked until they
    // are saved or the window closes.
    NaplnGridDefinice(GenerovaneRadkyDefinice(), QStringLiteral("N"));
    zmeneno(true);
}

void frmDefinice::NaplnGridDefinice(const std::vector<RadekDefinice> &radky, const QString &stav)
{
    // The control is not redrawn while it fills. The wait cursor lasts until the function returns.
    WaitCursor wait;
    VEdit->Redraw(false);
    VEdit->Clear();
    for (size_t i = 0; i < radky.size(); ++i) {
        const RadekDefinice &r = radky[i];
        // Cells go in column order, separated by tabs. ColPoradi is the row's 1-based position,
        // and the text columns show what the stored codes mean.
        VEdit->AddData(QStringList{QString::number(i + 1), r.Pol, ano(r.Zobraz), ano(r.Popis), r.Nazev,
                                   textKodu(kTypy, r.Typ), textKodu(kZarovnani, r.Zarovnani), r.Typ, r.Zarovnani, stav}
                           .join(QLatin1Char('\t')));
    }
    VEdit->Row(1);
    VEdit->Redraw(true);
}

// Reads the grid back in its current order. ColPoradi and ColStav are not read, and the type and
// alignment come from the hidden code columns, not from the texts shown.
std::vector<RadekDefinice> frmDefinice::radkyGridu() const
{
    std::vector<RadekDefinice> rows;
    for (int i = 1; i < VEdit->Rows(); ++i)
        rows.push_back({VEdit->TMatrix(i, ColPol), VEdit->TMatrix(i, ColZobraz) == QLatin1String("A"),
                        VEdit->TMatrix(i, ColPopis) == QLatin1String("A"), VEdit->TMatrix(i, ColNazev),
                        VEdit->TMatrix(i, ColTyp), VEdit->TMatrix(i, ColZarovnani)});
    return rows;
}

// Besides keeping the state for Form_QueryUnload, this blocks switching sections or copying while
// the grid differs from what is stored.
void frmDefinice::zmeneno(bool changed)
{
    m_zmeneno = changed;
    cmb->setEnabled(!changed);
    cmdCopy->setEnabled(!changed);
}

// A section saved twice is listed once.
void frmDefinice::ulozena(qint32 sekce)
{
    if (!Vysledek().contains(sekce))
        Vysledek().append(sekce);
}

bool frmDefinice::UlozDefinice(bool quiet)
{
    const std::vector<RadekDefinice> rows = radkyGridu();
    const qint32 sekce = cmb->currentData().toInt();
    try {
        QString dopad;
        {
            // The wait cursor's scope ends before the question, so the question shows the normal
            // cursor.
            WaitCursor wait;
            // Not a question on conversions from types another workstation has since
            // changed: the save would be refused after it.
            OverNacteneDefinice(*Db, sekce, m_nactene);
            dopad = textDopadu(DopadKonverzi(*Db, sekce, PlanKonverze(*Db, sekce, rows)));
        }
        // The values that stay behind in the old column, or that converted ones replace,
        // are the user's to weigh.
        if (!dopad.isEmpty()
            && MsgBox(dopad + QLatin1Char('\n') + preloz("220,Pokračovat?"), vbYesNo | vbExclamation,
                      preloz("401,Změna datového typu položky"))
                   != vbYes)
            return false;
        WaitCursor wait;
        // The progress window is built from what UlozeniZalozIndex reports for these rows, and the
        // save gets its progress through prubeh().
        OknoPrubehu progress(UlozeniZalozIndex(*Db, rows), textPrubehu());
        UlozDefiniceSekce(*Ws, *Db, sekce, rows, progress.prubeh(), &m_nactene);
    } catch (const VbError &e) {
        // When another workstation has changed the section, the message is shown and the stored
        // rows replace the grid, so the user edits from what is now stored.
        if (e.Number() == dao::err::DataChanged) {
            MsgBox(e.Description(), vbExclamation, windowTitle());
            NactiDefinice();
            return false;
        }
        ZobrazSelhani(e, windowTitle(), {preloz("270,Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.")});
        return false;
    }
    // The rows are read again after a successful save, so the next save is checked against what
    // was just written.
    m_nactene = NactiUlozeneDefinice(*Db, sekce);
    ulozena(sekce);
    // OK passes quiet, because the window closes right after the save.
    if (!quiet)
        SaveBox::Form().ZobrazModalne();
    zmeneno(false);
    VEdit->IsChanged(false);
    Ulozeno = true;
    return true;
}

bool frmDefinice::potvrdKonverzi()
{
    // Once the user has answered Yes, later type edits in this window are not asked about again.
    if (KonverzePotvrzena)
        return true;
    // A section without records has no values to convert; a failed look is no answer.
    try {
        if (!SekceMaZaznamy(*Db, cmb->currentData().toInt()))
            return true;
    } catch (const VbError &) {
    }
    if (MsgBox(preloz("273,Při změně datového typu bude provedena automatická konverze. Některé údaje nemusí být konvertovány.")
                   + QLatin1Char('\n') + preloz("220,Pokračovat?"),
               vbYesNo | vbExclamation, preloz("401,Změna datového typu položky"))
        != vbYes)
        return false;
    KonverzePotvrzena = true;
    return true;
}

void frmDefinice::posun(int smer)
{
    // Data rows run from 1 to Rows() - 1. With 30 fields, Rows() is 31, so moving row 30 down
    // gives 31, which is out of range, and the window only beeps.
    const int row = VEdit->Row();
    const int other = row + smer;
    if (other < 1 || other > VEdit->Rows() - 1 || row < 1) {
        Pipni(400, 150);
        return;
    }
    // Column 0 stays: the moved field takes the order number of its new place.
    for (int col = ColPol; col <= ColStav; ++col) {
        const QString mine = VEdit->TMatrix(row, col);
        VEdit->TMatrix(row, col, VEdit->TMatrix(other, col));
        VEdit->TMatrix(other, col, mine);
    }
    // After the flag texts are swapped, SetImg is called for both rows in both flag columns.
    for (int col : {ColZobraz, ColPopis}) {
        VEdit->SetImg(row, col);
        VEdit->SetImg(other, col);
    }
    zmeneno(true);
    // The cursor follows the moved field, so repeated moves carry the same field further.
    VEdit->Row(other);
    VEdit->setFocus();
}

void frmDefinice::mnuVN_Click()
{
    if (MsgBox(preloz("193,Obnovit původní nastavení katalogu?"), vbYesNo | vbExclamation, windowTitle()) != vbYes)
        return;
    // The default rows make every field a text: the same warning as an edit of a type.
    bool typesChange = false;
    // Only a field that is not already text would change type, and only then is the conversion
    // warning needed.
    for (int i = 1; i < VEdit->Rows(); ++i)
        typesChange = typesChange || TypPismene(VEdit->TMatrix(i, ColTyp).trimmed().toUpper()) != TypPole::Text;
    if (typesChange && !potvrdKonverzi())
        return;
    {
        WaitCursor wait;
        const std::vector<RadekDefinice> rows = VychoziRadkyDefinice();
        // Only rows present in both the grid and the defaults are filled. ColPoradi keeps each
        // row's position and ColStav keeps its mark.
        for (int i = 1; i < VEdit->Rows() && i <= int(rows.size()); ++i) {
            const RadekDefinice &r = rows[size_t(i - 1)];
            const QString cells[] = {r.Pol, ano(r.Zobraz), ano(r.Popis), r.Nazev, textKodu(kTypy, r.Typ),
                                     textKodu(kZarovnani, r.Zarovnani), r.Typ, r.Zarovnani};
            // cells is indexed from ColPol, so it must list its values in the column order from
            // ColPol to ColZarovnani.
            for (int col = ColPol; col <= ColZarovnani; ++col)
                VEdit->TMatrix(i, col, cells[col - ColPol]);
        }
        VEdit->ResetImg(ColZobraz);
        VEdit->ResetImg(ColPopis);
        zmeneno(true);
        VEdit->Row(1);
        VEdit->setFocus();
    }
    // The beep marks the end of the reset; the new rows are not saved until the user saves.
    Pipni(400, 150);
}

void frmDefinice::cmdCopy_Click()
{
    // In copy mode the definitions are disabled. The source is therefore what is stored for cmb's
    // section, since cmdCopy is only enabled with no pending changes.
    cmdCopy->hide();
    fraDefinice->setEnabled(false);
    fraCopy->show();
}

void frmDefinice::cmdCopyEnd_Click()
{
    cmdCopy->show();
    fraDefinice->setEnabled(true);
    fraCopy->hide();
}

void frmDefinice::cmdCopyOK_Click()
{
    const qint32 zdroj = cmb->currentData().toInt();
    const qint32 cil = cmbCopy->currentData().toInt();
    const QString title = preloz("120,Kopie definice");
    // Both boxes hold the same list of sections, so their data can be compared directly.
    if (zdroj == cil) {
        MsgBox(preloz("171,Nelze provést kopii do stejné sekce"), vbExclamation, title);
        return;
    }
    try {
        // A target section that holds records is refused before the user is asked anything.
        if (SekceMaZaznamy(*Db, cil)) {
            MsgBox(preloz("414,Zvolená sekce již obsahuje data. Kopii do této sekce nelze provést."), vbInformation, title);
            return;
        }
        if (MsgBox(otazkaKopie(preloz("123,Kopírovat definici katalogu ze sekce '"), cmb->currentText(),
                              preloz("2,'  do sekce  '"), cmbCopy->currentText()),
                   vbYesNo | vbQuestion, title)
            != vbYes)
            return;
        WaitCursor wait;
        OknoPrubehu progress(KopieZalozIndex(*Db, zdroj), textPrubehu());
        ZkopirujDefinice(*Ws, *Db, zdroj, cil, progress.prubeh());
    } catch (const VbError &e) {
        ZobrazSelhani(e, title, {preloz("485,Kopii definice se nepodařilo provést. Definice sekcí zůstaly beze změny.")});
        return;
    }
    // The target is added to the result, so the caller learns that its definition changed, just as
    // after a save.
    ulozena(cil);
    Pipni(400, 150);
    MsgBox(preloz("119,Kopie byla provedena"), vbInformation, title);
    // Leaves copy mode the same way the end button does.
    cmdCopyEnd_Click();
}

void frmDefinice::VEdit_BeforeEdit(Variant &, bool &Cancel)
{
    // A type edit cannot even begin until the conversion has been confirmed.
    if (VEdit->Col() == ColTypText && !potvrdKonverzi())
        Cancel = true;
}

void frmDefinice::VEdit_BeforeChange(Variant &, Variant &NewValue, bool &Cancel)
{
    const int col = VEdit->Col();
    // A type or an alignment is one of its list: a typed text that is none is refused.
    if (col == ColTypText || col == ColZarovnaniText) {
        const QString typed = NewValue.IsNull() ? QString() : NewValue.toString().trimmed();
        if (!(col == ColTypText ? vSeznamu(kTypy, typed) : vSeznamu(kZarovnani, typed))) {
            Pipni(400, 150);
            Cancel = true;
        }
        return;
    }
    // One description field per section: marking a field clears the mark of the others.
    if (col == ColPopis && NewValue.IsString() && NewValue.stringValue() == QLatin1String("A")) {
        const int current = VEdit->Row();
        for (int i = 1; i < VEdit->Rows(); ++i) {
            if (i != current && VEdit->TMatrix(i, ColPopis) == QLatin1String("A")) {
                VEdit->TMatrix(i, ColPopis, QStringLiteral("N"));
                VEdit->SetImg(i, ColPopis);
            }
        }
    }
}

void frmDefinice::VEdit_CiselData(QString &Value)
{
    const int col = VEdit->Col();
    // Value comes from the column's code list and goes into the hidden code column of the current
    // row, which is what radkyGridu saves.
    if (col == ColTypText)
        VEdit->TMatrix(VEdit->Row(), ColTyp, Value);
    else if (col == ColZarovnaniText)
        VEdit->TMatrix(VEdit->Row(), ColZarovnani, Value);
}

void frmDefinice::VEdit_MouseUp(qint16 &Button, qint16 &, float &, float &)
{
    // Any right click, but one on which the control showed its own header menu.
    if (Button == 2 && !m_menuOvladace)
        mnuFce->popup(QCursor::pos());
    // The control's header-menu mark covers only this one release.
    m_menuOvladace = false;
}

void frmDefinice::Form_QueryUnload(bool &Cancel)
{
    // Closing is cancelled only when there are unsaved changes and ZavriSeZmenami returns false.
    // It is given a non-quiet save as the way to save before closing.
    Cancel = m_zmeneno && !ZavriSeZmenami(*this, [this] { return UlozDefinice(false); });
}
