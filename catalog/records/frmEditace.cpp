/*
 * Implements the modal window that edits one catalog record, creates a new one, or saves a copy.
 * Form_Load builds one caption and one box per column, either from the overview's columns or from
 * the section's definitions, and records what each box was given in m_dane. Those given values are
 * what zmenenePole, Zmeneno and the save compare against. UlozZaznam checks numbers, hands the
 * record to UlozZaznamDoKatalogu, and reacts to the outcome: it asks about conflicts, rebuilds for
 * a changed section or changed definitions, updates the overview, and resets the given values
 * through PoUlozeni. Box rows start at index 2 in lbl, cmb and m_dane, so row i stands for column
 * i - 1 of m_sloupce.
 */
#include "records/frmEditace.h"

#include "common/SaveBox.h"
#include "common/closequestion.h"
#include "common/errorreport.h"
#include "common/globals.h"
#include "common/translation.h"
#include "common/utility.h"
#include "data/attachments.h"
#include "data/currentoverview.h"
#include "data/overviewquery.h"
#include "data/recordsave.h"
#include "data/sections.h"
#include "data/selectioncondition.h"
#include "data/sqlliteral.h"
#include "msgbox.h"
#include "records/boxlist.h"
#include "records/editlayout.h"
#include "system.h"
#include "variant.h"
#include "vberror.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// A text field of the catalog holds this much; the database here would take more.
constexpr int kTextLength = 50;

}  // namespace

frmEditace::frmEditace()
{
    setObjectName(QStringLiteral("frmEditace"));
    setWindowTitle(QStringLiteral("33,Aktualizace záznamu"));

    lblPopis = new QLabel(QStringLiteral("222,Popis"), this);
    lblPopis->setObjectName(QStringLiteral("lblPopis"));
    txtPopis = new QPlainTextEdit(this);
    txtPopis->setObjectName(QStringLiteral("txtPopis"));
    txtPopis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPopis->setTabChangesFocus(true);

    fra = new QWidget(this);
    fra->setObjectName(QStringLiteral("fra"));
    const auto button = [this](const char *name, const char *caption, const char *tip, int poradi) {
        auto *b = new QPushButton(QString::fromUtf8(caption), fra);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(tip));
        // Each button's place comes from TlacitkoEditace by its order, converted to pixels. With
        // auto-default off, a focused button does not become the default and take Enter.
        b->setGeometry(sys::toPixels(TlacitkoEditace(poradi)));
        b->setAutoDefault(false);
        return b;
    };
    cmdSave = button("cmdSave", "20,&Uložit", "351,Uložení dat", 0);
    cmdOK = button("cmdOK", "18,&OK", "353,Uložení změn a ukončení formuláře", 1);
    cmdEnd = button("cmdEnd", "17,&Konec", "346,Ukončení aktualizace", 2);
    // Save keeps the window open, except when the save found the record deleted and the user left
    // it so; then nothing is left to edit.
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        UlozZaznam(false);
        if (m_zaznamSmazan)
            close();
    });
    // OK closes only when UlozZaznam reports success. A refused save, a return from the conflict
    // question, or a reload for new definitions keeps the window open.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozZaznam(true))
            close();
    });
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
}

frmEditace::~frmEditace() = default;

void frmEditace::ukazText(PoleBox *box, const QString &text)
{
    // A text longer than its box shows its beginning, as it is read.
    box->setEditText(text);
    box->lineEdit()->setCursorPosition(0);
}

void frmEditace::Zobraz(qint32 pInter, bool pKopie)
{
    // The section is taken when the window opens, and an edit saves into it. A new record or a
    // copy reads the current section again at save time.
    m_klic = pInter;
    m_kopie = pKopie;
    m_sekce = AktualniSekce().value_or(0);
    try {
        // Form_Load reads from the database and may throw VbError. The window is then closed
        // before it is ever shown modally.
        Form_Load();
    } catch (const VbError &e) {
        // The record cannot be read (a locked or damaged catalog): say so, open nothing.
        ZobrazChybu(e, windowTitle());
        close();
        return;
    }
    if (pInter == 0 && !pKopie)
        setWindowTitle(PrelozText(QStringLiteral("79,Editace nového záznamu")));
    // The window is gone once this returns.
    if (ZobrazModalne())
        Prehled().OznamZmenuKatalogu();
}

void frmEditace::clearRows()
{
    // The list reader is stopped first, as it may still be filling one of the boxes deleted below.
    if (m_seznamy)
        m_seznamy->Zrus();
    // Deleting nullptr entries 0 and 1 does nothing, so the loop needs no check for them.
    for (QLabel *l : lbl)
        delete l;
    for (PoleBox *b : cmb)
        delete b;
    lbl.clear();
    cmb.clear();
}

void frmEditace::Form_Load()
{
    PrelozFormular(*this, 0);
    clearRows();
    // Entries 0 and 1 are placeholders, so that the given value of box row i is m_dane[i].
    m_dane.assign(2, DanaHodnota());

    // The overview's columns as the user sees them; with the overview closed, the
    // section's own, at the overview's default width.
    std::vector<int> widths;
    // The overview counts only when it has at least one column besides the key column at index 0.
    // m_vlastniDefinice, set after a reload for new definitions or another section, makes the
    // window ignore the overview's columns.
    const bool overview = PrehledOtevren() && Prehled().SloupcePrehledu().size() > 1;
    if (overview && !m_vlastniDefinice) {
        m_sloupce = Prehled().SloupcePrehledu();
        m_seznamPoli = Prehled().SeznamPoli();
        widths = Prehled().SirkySloupcu();
    } else {
        // Without a section this leaves only the key column, so the window gets no field boxes.
        m_sloupce.assign(1, SloupecPrehledu());
        m_seznamPoli = QStringLiteral("Inter");
        if (m_sekce) {
            const DotazPrehledu q = SestavDotazPrehledu(m_sekce, NactiDefinice(*Db, m_sekce));
            m_sloupce = q.Sloupce;
            m_seznamPoli = q.SeznamPoli;
        }
        // A field the overview shows keeps its column's width.
        const std::vector<SloupecPrehledu> shown = overview ? Prehled().SloupcePrehledu() : std::vector<SloupecPrehledu>();
        const std::vector<int> shownWidths = overview ? Prehled().SirkySloupcu() : std::vector<int>();
        // Example: the overview shows [key, A, B] with widths [wA, wB]. Field B here matches o = 2
        // and gets shownWidths[1] = wB. A field the overview lacks keeps 2000. The comparison uses
        // PolSloupce of both names and ignores case.
        for (size_t f = 1; f < m_sloupce.size(); ++f) {
            int width = 2000;
            for (size_t o = 1; o < shown.size() && o - 1 < shownWidths.size(); ++o)
                if (PolSloupce(shown[o].Jmeno).compare(PolSloupce(m_sloupce[f].Jmeno), Qt::CaseInsensitive) == 0)
                    width = shownWidths[o - 1];
            widths.push_back(width);
        }
    }
    // The record is read through the same select list as the columns, so zaznam->Pole[f] belongs
    // to column f.
    const std::optional<RadekDetailu> zaznam = NactiRadekDetailu(*Db, m_seznamPoli, m_klic);
    // A copy is filled from the source record like an edit. Only an edit also keeps the whole row
    // and the definitions that a meanwhile-deleted record would be stored again from.
    const bool filled = m_klic > 0 && zaznam;
    m_radek.clear();
    m_definice.clear();
    if (filled && !m_kopie) {
        m_radek = NactiCelyRadek(*Db, m_klic).value_or(CelyRadek());
        if (m_sekce)
            m_definice = NactiDefinice(*Db, m_sekce);
    }

    const int n = int(m_sloupce.size()) - 1;
    const QFontMetrics metrics(font());
    const auto textWidth = [&metrics](const QString &text) { return sys::toTwips(metrics.horizontalAdvance(text)); };
    lbl.assign(2, nullptr);
    cmb.assign(2, nullptr);
    std::vector<PoleEditace> pole;
    for (int f = 1; f <= n; ++f) {
        auto *caption = new QLabel(m_sloupce[size_t(f)].Titulek, this);
        caption->setObjectName(QStringLiteral("lbl"));
        caption->setProperty("userText", true);  // the user's caption, no message
        lbl.push_back(caption);
        // Each layout entry pairs a caption's text width in twips with its column's width. Both go
        // to RozvrhniEditaci.
        pole.push_back({textWidth(caption->text()), widths[size_t(f - 1)]});
    }
    for (int f = 1; f <= n; ++f) {
        const SloupecPrehledu &column = m_sloupce[size_t(f)];
        // Every box gets the same text length, and its dropdown is routed back to cmb_DropDown
        // with the box itself.
        PoleBox *box = NovyPoleBox(*this, column.Typ, kTextLength, *this, [this](PoleBox &b) { cmb_DropDown(&b); });
        DanaHodnota given;
        // An empty box for a new record has no Hodnota. zmenenePole then compares against a
        // missing stored value.
        if (filled && size_t(f) < zaznam->Pole.size()) {
            given.Hodnota = zaznam->Pole[size_t(f)];
            given.Text = TextBunky(*given.Hodnota);
        }
        ukazText(box, given.Text);
        m_dane.push_back(given);
        cmb.push_back(box);
    }
    // RozvrhniEditaci returns one caption rectangle and one box rectangle per entry of pole, in
    // order. Entry i therefore places row i + 2.
    const RozvrhEditace rozvrh = RozvrhniEditaci(pole, textWidth(lblPopis->text()));
    for (size_t i = 0; i < pole.size(); ++i) {
        lbl[i + 2]->setGeometry(sys::toPixels(rozvrh.Radky[i].Titulek));
        lbl[i + 2]->show();
        cmb[i + 2]->setGeometry(sys::toPixels(rozvrh.Radky[i].Box));
        cmb[i + 2]->show();
        cmb[i + 2]->raise();  // over a caption wider than its column
    }
    lblPopis->setGeometry(sys::toPixels(rozvrh.TitulekPopisu));
    txtPopis->setGeometry(sys::toPixels(rozvrh.Popis));
    const Variant note = filled ? zaznam->Poznamka : Variant::Null();
    txtPopis->setPlainText(note.IsNull() ? QString() : note.toString());
    m_danaPoznamka = txtPopis->toPlainText();
    // m_ulozenaPoznamka stays unset for a new record, so the save knows of no stored note to
    // compare with.
    m_ulozenaPoznamka = filled ? std::optional<Variant>(note) : std::nullopt;

    fra->setGeometry(sys::toPixels(rozvrh.Tlacitka));
    setFixedSize(sys::toPixels(rozvrh.Okno));
    // The focus goes round the boxes, the note and the buttons in reading order.
    QWidget *previous = nullptr;
    // Rows 0 and 1 hold no box, so the chain starts at row 2. With no boxes, it starts at the
    // note.
    for (size_t i = 2; i < cmb.size(); ++i) {
        if (previous)
            setTabOrder(previous, cmb[i]);
        previous = cmb[i];
    }
    for (QWidget *w : std::initializer_list<QWidget *>{txtPopis, cmdSave, cmdOK, cmdEnd}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // With no field boxes, focus stays where Qt puts it.
    if (cmb.size() > 2)
        cmb[2]->setFocus();
}

void frmEditace::cmb_LostFocus(PoleBox *box)
{
    // A box the user left alone keeps what it was given: a date its time of day, a
    // number its regional form.
    const size_t i = size_t(std::find(cmb.begin(), cmb.end(), box) - cmb.begin());
    if (i < m_dane.size() && box->currentText() == m_dane[i].Text)
        return;
    QString text = box->currentText();
    switch (box->Typ()) {
    case TypPole::Datum:
        // A date typed in a short form is completed against today's date by UpravDatum.
        text = UpravDatum(text, QDate::currentDate());
        break;
    case TypPole::Cislo:
        text = UpravCisloPole(text);
        break;
    case TypPole::Text:
        // A text box is left exactly as typed.
        return;
    }
    if (text != box->currentText())
        box->setEditText(text);
}

void frmEditace::cmb_DropDown(PoleBox *box)
{
    // Row i maps to column i - 1, the same mapping zmenenePole uses.
    const SloupecPrehledu &column = m_sloupce[size_t(std::find(cmb.begin(), cmb.end(), box) - cmb.begin() - 1)];
    try {
        if (m_sekce) {
            // The whole section, not the selection in force; dates and numbers as the
            // overview shows them. A long list comes while the window answers.
            if (!m_seznamy)
                m_seznamy = new CteniSeznamu(this);
            // The reader is created once and reused for every later list. It is parented to the
            // window, so Qt deletes it with the window.
            m_seznamy->Nacti(*box, DotazSeznamuVyberu(m_sekce, column, QString(), DatumSeznamu::Ulozene), TextBunky, false);
        } else {
            // Without a section there is nothing to list, so the box gets an empty list.
            box->NastavSeznam({});
        }
    } catch (const VbError &) {
        // no list to offer: the box keeps what was typed
    }
    // Whatever the list put in, the box shows its beginning again, as ukazText does.
    box->lineEdit()->setCursorPosition(0);
}

bool frmEditace::eventFilter(QObject *watched, QEvent *event)
{
    PoleBox *box = qobject_cast<PoleBox *>(watched);
    // Key and focus events may come from a child of the box, such as its line edit. The box is
    // then found as the watched object's parent.
    if (!box && watched->parent())
        box = qobject_cast<PoleBox *>(watched->parent());
    if (box && event->type() == QEvent::KeyPress) {
        // The window sees the keys first: Enter and Down go on to the next box, Up back,
        // so that the arrows never browse a box's list.
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Down:
            PosliKlavesu(9, 0);
            // Returning true consumes the key, so the box itself never sees it.
            return true;
        case Qt::Key_Up:
            PosliKlavesu(9, 256);
            return true;
        default:
            break;
        }
    }
    // Opening the box's list is no leaving of the box, though the focus goes into the list.
    if (box && watched == box && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && !box->view()->isVisible())
        cmb_LostFocus(box);
    return QDialog::eventFilter(watched, event);
}

std::vector<Variant> frmEditace::rowValues() const
{
    // Read back, so that the overview shows what a fresh load of it would.
    if (std::optional<RadekDetailu> radek = NactiRadekDetailu(*Db, m_seznamPoli, m_klic))
        return std::move(radek->Pole);
    return {};
}

bool frmEditace::PrehledMaSloupce() const
{
    // The overview takes a row only in the columns the window was built for.
    return PrehledOtevren() && m_seznamPoli == Prehled().SeznamPoli();
}

void frmEditace::PridejRadek()
{
    if (PrehledMaSloupce())
        Prehled().OznamZmenu(AktualniPrehled::Zmena::Pridan, m_klic, rowValues());
}

void frmEditace::PrepisRadek()
{
    if (PrehledMaSloupce())
        Prehled().OznamZmenu(AktualniPrehled::Zmena::Ulozen, m_klic, rowValues());
}

bool frmEditace::zmenenePole(size_t i) const
{
    const QString text = cmb[i]->currentText();
    // Identical text is the fast path. A box the user left alone never needs parsing.
    if (text == m_dane[i].Text)
        return false;
    // A value counts, not its form: "1883.9" typed over "1883,9" is the same number.
    const TypPole type = cmb[i]->Typ();
    const PoleZaznamu now{m_sloupce[i - 1].Jmeno, type, text};
    const PoleZaznamu given{m_sloupce[i - 1].Jmeno, type, m_dane[i].Text, m_dane[i].Hodnota, false};
    const QDate today = QDate::currentDate();
    bool same = false;
    // If either value fails to parse, same stays false and the box counts as changed. A stored
    // number shown differently but typed unparseably is therefore still written.
    ignoreErrors([&] { same = HodnotaPole(now, today) == HodnotaPole(given, today); });
    return !same;
}

PoleZaznamu frmEditace::pole(size_t i) const
{
    return PoleZaznamu{m_sloupce[i - 1].Jmeno, cmb[i]->Typ(), cmb[i]->currentText(),
                       m_dane[i].Hodnota, zmenenePole(i)};
}

bool frmEditace::Zmeneno() const
{
    // A record deleted meanwhile and left so reports no changes. Closing then asks nothing.
    if (m_zaznamSmazan)
        return false;
    if (txtPopis->toPlainText() != m_danaPoznamka)
        return true;
    for (size_t i = 2; i < cmb.size(); ++i)
        if (zmenenePole(i))
            return true;
    return false;
}

namespace {

// A value as a line of a question shows it: on one line, and not too long to read.
QString vRadku(const QString &text)
{
    QString line = text;
    // CRLF is replaced first, so a Windows line break becomes one blank, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    constexpr int kMost = 60;
    // Example: a 70-character value becomes its first 60 characters followed by an ellipsis.
    return line.size() > kMost ? line.left(kMost) + QChar(0x2026) : line;
}

}  // namespace

VolbaStretu frmEditace::ZeptejSeNaStret(const UkladanyZaznam &zaznam, const StretZaznamu &stret)
{
    QString text;
    // A deletion offers to store the record again as shown, since there are no single fields to
    // compare.
    if (stret.Smazan) {
        text = PrelozText(QStringLiteral("544,Záznam mezitím smazala jiná stanice nebo obnova dat.")) + QStringLiteral("\n\n")
               + PrelozText(QStringLiteral(
                   "545,Ano: uložit záznam znovu tak, jak jej ukazuje formulář. Ne: ponechat jej smazaný. Zrušit: zpět do formuláře, nic se neuloží."));
    } else {
        // One blank after a label, none after a full-width colon, which has its room.
        const auto label = [](const QString &text) {
            return text.endsWith(QChar(0xFF1A)) ? text : text + QLatin1Char(' ');
        };
        const QString stored = label(PrelozText(QStringLiteral("541,uloženo:")));
        const QString mine = label(PrelozText(QStringLiteral("542,vaše:")));
        const auto line = [&](const QString &caption, const QString &now, const QString &typed) {
            return QStringLiteral("\n") + caption + QStringLiteral(" – ") + stored + QLatin1Char('"') + vRadku(now)
                   + QStringLiteral("\", ") + mine + QLatin1Char('"') + vRadku(typed) + QLatin1Char('"');
        };
        text = PrelozText(QStringLiteral("540,Tyto položky záznamu mezitím změnila jiná stanice nebo obnova dat:"))
               + QLatin1Char('\n');
        // Each conflict entry k is the index in zaznam.Pole, that is box row k + 2. Its caption is
        // therefore m_sloupce[k + 1], matching zmenenePole's mapping.
        for (const auto &[k, now] : stret.Pole)
            text += line(m_sloupce[k + 1].Titulek, TextBunky(now), zaznam.Pole[k].Text);
        if (stret.Poznamka)
            text += line(PrelozText(QStringLiteral("222,Popis")), TextBunky(*stret.Poznamka), zaznam.Poznamka);
        text += QStringLiteral("\n\n")
                + PrelozText(QStringLiteral(
                    "543,Ano: uložit vaše hodnoty. Ne: ponechat uložené hodnoty a uložit jen ostatní změny. Zrušit: zpět do formuláře, nic se neuloží."));
    }
    // Enter goes back to the window: overwriting another's value is a choice, not a keystroke.
    switch (MsgBox(text, vbYesNoCancel | vbExclamation | vbDefaultButton3, windowTitle())) {
    case vbYes: return VolbaStretu::Moje;
    case vbNo: return VolbaStretu::Jejich;
    // Besides Cancel, any other answer, such as closing the message, also goes back to the window.
    default: return VolbaStretu::Zpet;
    }
}

void frmEditace::PoUlozeni(const VysledekUlozeni &vysledek)
{
    for (size_t i = 2; i < cmb.size() && i - 2 < vysledek.Ulozene.size(); ++i) {
        const size_t k = i - 2;
        const Variant &stored = vysledek.Ulozene[k];
        // A written field keeps the user's text, and the stored value behind it becomes the new
        // given value.
        if (vysledek.Zapsano[k]) {
            m_dane[i] = DanaHodnota{cmb[i]->currentText(), stored};
        } else if (std::find(vysledek.JinaDefinice.begin(), vysledek.JinaDefinice.end(), k) == vysledek.JinaDefinice.end()) {
            // Left alone, or the other workstation's value kept: the box shows what is stored.
            const QString text = TextBunky(stored);
            if (cmb[i]->currentText() != text)
                ukazText(cmb[i], text);
            m_dane[i] = DanaHodnota{text, stored};
        }
    }
    // A note that was not written is replaced by the stored one. This covers keeping the other
    // workstation's note in a conflict.
    if (!vysledek.PoznamkaZapsana) {
        const Variant &note = vysledek.UlozenaPoznamka;
        const QString text = note.IsNull() ? QString() : note.toString();
        if (txtPopis->toPlainText() != text)
            txtPopis->setPlainText(text);
    }
    // Both note values are reset to what is stored now, so Zmeneno clears the changed mark after a
    // save.
    m_danaPoznamka = txtPopis->toPlainText();
    m_ulozenaPoznamka = vysledek.UlozenaPoznamka;
}

void frmEditace::NoveDefinice(const VysledekUlozeni &vysledek)
{
    QString text = PrelozText(
        QStringLiteral("546,Definice některých položek se mezitím změnila (jiný datový typ, nebo položka již není)."));
    // Nezapsana holds indices k of shown fields, captioned through m_sloupce[k + 1].
    // NeprevedeneSkryte holds captions of fields the window does not show.
    if (!vysledek.Nezapsana.empty() || !vysledek.NeprevedeneSkryte.isEmpty()) {
        text += QStringLiteral("\n\n") + PrelozText(QStringLiteral("549,Tyto položky proto nebyly uloženy:"));
        for (const size_t k : vysledek.Nezapsana)
            text += QLatin1Char('\n') + m_sloupce[k + 1].Titulek;
        for (const QString &caption : vysledek.NeprevedeneSkryte)
            text += QLatin1Char('\n') + caption;
    }
    text += QStringLiteral("\n\n") + PrelozText(QStringLiteral("547,Formulář nyní ukazuje záznam podle platných definic."));
    MsgBox(text, vbExclamation, windowTitle());
    // From now on Form_Load takes the section's current definitions instead of the overview's
    // columns, which no longer match.
    m_vlastniDefinice = true;
    try {
        Form_Load();
    } catch (const VbError &e) {
        // A failed reload is reported, but the window stays open.
        ZobrazChybu(e, windowTitle());
    }
}

void frmEditace::JinaSekce(qint32 sekce)
{
    // The section number is the fallback name. A non-empty stored name replaces it, and a failed
    // lookup keeps the fallback.
    QString name = PrelozText(QStringLiteral("300,Sekce")) + QLatin1Char(' ') + QString::number(sekce);
    ignoreErrors([&] {
        if (const std::optional<RadekSekce> row = SekceCisla(*Db, QString::number(sekce));
            row && !row->Nazev.IsNull() && !row->Nazev.toString().isEmpty())
            name = row->Nazev.toString();
    });
    MsgBox(PrelozText(QStringLiteral("561,Jiná stanice nebo obnova dat mezitím přesunula záznam do sekce:")) + QLatin1Char('\n')
               + name + QStringLiteral("\n\n")
               + PrelozText(QStringLiteral("562,Nic nebylo uloženo; formulář nyní ukazuje záznam v položkách této sekce.")),
           vbExclamation, windowTitle());
    // The window now shows the new section, and a later edit saves into it.
    m_sekce = sekce;
    m_vlastniDefinice = true;
    try {
        Form_Load();
    } catch (const VbError &e) {
        ZobrazChybu(e, windowTitle());
    }
}

bool frmEditace::CislaVRozsahu()
{
    std::vector<size_t> mimo;
    for (size_t i = 2; i < cmb.size(); ++i)
        if (cmb[i]->Typ() == TypPole::Cislo && zmenenePole(i) && !CisloVRozsahuPole(cmb[i]->currentText()))
            mimo.push_back(i);
    if (mimo.empty())
        return true;
    QString text = PrelozText(
        QStringLiteral("550,Tato čísla jsou mimo rozsah, který položka uloží (nejvýše 3,4E+38), a záznam proto nebyl uložen:"));
    for (const size_t i : mimo)
        text += QLatin1Char('\n') + m_sloupce[i - 1].Titulek + QStringLiteral(": ") + cmb[i]->currentText().left(40);
    MsgBox(text, vbExclamation, windowTitle());
    cmb[mimo.front()]->setFocus(Qt::OtherFocusReason);
    return false;
}

bool frmEditace::UlozZaznam(bool quiet)
{
    // A number the field cannot hold is the user's to mend; nothing is saved meanwhile.
    if (!CislaVRozsahu())
        return false;
    // The record carries the note to store, the note as loaded, whether the note changed, and the
    // row and definitions to restore a deleted record from.
    UkladanyZaznam zaznam{m_klic, m_kopie, 0, {}, PoznamkaKUlozeni(txtPopis->toPlainText(), m_ulozenaPoznamka), m_ulozenaPoznamka,
                          txtPopis->toPlainText() != m_danaPoznamka, m_radek, m_definice};
    // Fields go in box order, so zaznam.Pole[k] is box row k + 2. ZeptejSeNaStret and PoUlozeni
    // rely on this.
    for (size_t i = 2; i < cmb.size(); ++i)
        zaznam.Pole.push_back(pole(i));
    const bool creating = m_klic == 0 || m_kopie;
    VysledekUlozeni vysledek;
    try {
        const std::optional<qint32> section = AktualniSekce();
        // A new record has nowhere to go without a current section, so an error is thrown and
        // reported by the catch below.
        if (!section && creating)
            throw VbError(vberr::ItemNotFound, QStringLiteral("Oskal"), PrelozText(QStringLiteral("172,Není nastavena sekce. Naveďte novou sekci a akci opakujte.")));
        zaznam.Sekce = creating ? section.value_or(0) : m_sekce;
        // The conflict callback asks the user while the save is running, and the answer decides
        // what UlozZaznamDoKatalogu writes.
        vysledek = UlozZaznamDoKatalogu(*Ws, *Db, zaznam, QDateTime::currentDateTime(),
                                        [this, &zaznam](const StretZaznamu &stret) { return ZeptejSeNaStret(zaznam, stret); });
    } catch (const VbError &e) {
        ZobrazSelhani(e, windowTitle(), {PrelozText(QStringLiteral("270,Při ukládání údajů došlo k chybě. Údaje nebyly uloženy."))});
        return false;
    }
    switch (vysledek.Stav) {
    case VysledekUlozeni::Zpet:
        return false;
    case VysledekUlozeni::BezSekce:
        MsgBox(PrelozText(QStringLiteral("548,Sekce, do které záznam patří, mezitím byla zrušena. Záznam nebyl uložen.")),
               vbExclamation, windowTitle());
        // Vysledek() = true lets Zobraz tell the main window that the catalog changed under this
        // window.
        Vysledek() = true;
        return false;
    case VysledekUlozeni::JinaSekce:
        Vysledek() = true;
        JinaSekce(vysledek.Sekce);
        return false;
    case VysledekUlozeni::Smazan:
        // Nothing is left to save; the overview shows the record gone.
        m_zaznamSmazan = true;
        if (PrehledOtevren())
            ignoreErrors([] { Prehled().ZobrazVyber(Prehled().Podminka(), Prehled().TextPodminky(), true); });
        // True lets OK close the window, and the Save button closes it too through m_zaznamSmazan.
        return true;
    case VysledekUlozeni::Ulozen:
        break;
    }
    // The key returned by the save replaces 0 for a new record.
    m_klic = vysledek.Klic;
    m_kopie = m_kopie || creating;
    // The record is stored; a grid that cannot show it shows it at its next load.
    ignoreErrors([&] { creating ? PridejRadek() : PrepisRadek(); });
    PoUlozeni(vysledek);
    if (!vysledek.JinaDefinice.empty() || !vysledek.NeprevedeneSkryte.isEmpty()) {
        Vysledek() = true;
        NoveDefinice(vysledek);
        // The record was stored, but false keeps the window open on the reloaded fields.
        return false;
    }
    if (!quiet)
        SaveBox::Form().ZobrazModalne();
    return true;
}

void frmEditace::Form_QueryUnload(bool &Cancel)
{
    // Closing is cancelled only when something changed and ZavriSeZmenami returns false.
    // ZavriSeZmenami may save through UlozZaznam(false), so a failed save also keeps the window
    // open.
    Cancel = Zmeneno() && !ZavriSeZmenami(*this, [this] { return UlozZaznam(false); });
}
