#pragma once

#include "common/modalform.h"
#include "data/overviewquery.h"
#include "data/recordsave.h"
#include "records/polebox.h"
#include "variant.h"

#include <optional>
#include <vector>

class CteniSeznamu;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The record edit window: one caption and one field box per column of the overview, in
// two columns, the note, and the buttons. Modal; a new record, an edit, or a copy.
// What it leaves its caller: whether the catalog's sections or the section's definitions
// proved to have changed under it (another workstation's save).
class frmEditace : public ModalForm<frmEditace, bool>
{
    Q_OBJECT
    friend ModalForm<frmEditace, bool>;

public:
    ~frmEditace() override;

    // Opens the window on record pInter (0: a new record), as a copy when pKopie, and
    // returns when it has closed. When the catalog proved to have changed under it, the
    // main window learns of it then (AktualniPrehled::OznamZmenuKatalogu).
    void Zobraz(qint32 pInter, bool pKopie);
    // Writes into the catalog the fields and the note the user changed (all of them for a
    // new record or a copy), and then the overview; false (after saying why) when nothing
    // or not all was stored: the database refused, the user went back to the window from
    // the question about another workstation's save, the section is gone, or a field's
    // definition changed (the window then shows the record in the new definitions).
    // Quiet: no saved notice.
    bool UlozZaznam(bool quiet);
    // The changed mark: a box or the note holds a value other than the one it was given
    // at loading or stored by the last save.
    bool Zmeneno() const;

    // Field rows 2 .. PocetSloupcu stand for overview columns 1 .. n; 0 and 1 stay empty
    // (the old template and the key column's placeholder), so that the numbers match.
    std::vector<QLabel *> lbl;
    std::vector<PoleBox *> cmb;
    QLabel *lblPopis = nullptr;
    QPlainTextEdit *txtPopis = nullptr;
    QWidget *fra = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdEnd = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmEditace();
    // Unsaved edits: the question whether to save them first.
    void Form_QueryUnload(bool &Cancel) override;
    void Form_Load();
    void clearRows();
    // Puts a text the window was given into a box, its beginning in sight.
    static void ukazText(PoleBox *box, const QString &text);
    void cmb_LostFocus(PoleBox *box);
    void cmb_DropDown(PoleBox *box);
    // The overview after a save: a row for a created record, the record's own row
    // rewritten for an edited one, with the values a fresh load would read; the overview
    // shows them, when it shows the columns the window was built for.
    void PridejRadek();
    void PrepisRadek();
    bool PrehledMaSloupce() const;
    std::vector<Variant> rowValues() const;
    // Whether the user changed box i's value (its form aside), and the box as the save
    // writes it.
    bool zmenenePole(size_t i) const;
    PoleZaznamu pole(size_t i) const;
    // Another workstation's save or a restore came first: the user is told what and
    // chooses.
    VolbaStretu ZeptejSeNaStret(const UkladanyZaznam &zaznam, const StretZaznamu &stret);
    // The boxes and the note show what is stored after a save; what the user typed stays
    // as typed where it was written.
    void PoUlozeni(const VysledekUlozeni &vysledek);
    // The fields whose definition changed: the user is told, and the window shows the
    // record again in the definitions in force.
    void NoveDefinice(const VysledekUlozeni &vysledek);
    // The record is in section `sekce` now: the user is told, and the window shows it in
    // that section's fields.
    void JinaSekce(qint32 sekce);
    // The changed number boxes all hold a number their field can; else says which do not
    // and puts the focus into the first of them.
    bool CislaVRozsahu();

    qint32 m_klic = 0;
    bool m_kopie = false;
    // The section whose fields the window shows (0: none).
    qint32 m_sekce = 0;
    // An edited record's whole row as read, and the section's definitions then: what a
    // record deleted meanwhile is stored again from.
    CelyRadek m_radek;
    std::vector<DefinicePole> m_definice;
    // What each box (by its row) was given: the text it showed and the stored value
    // behind it (none for a new record's empty box); and the note.
    struct DanaHodnota {
        QString Text;
        std::optional<Variant> Hodnota;
    };
    std::vector<DanaHodnota> m_dane;
    QString m_danaPoznamka;
    std::optional<Variant> m_ulozenaPoznamka;
    // The columns the window was built for, with the select list that reads them.
    std::vector<SloupecPrehledu> m_sloupce;
    QString m_seznamPoli;
    // The window shows the section's definitions as they are now, not the overview's
    // columns (which a change of definitions left behind).
    bool m_vlastniDefinice = false;
    // The record is gone and the user left it so: nothing is left to save.
    bool m_zaznamSmazan = false;
    // Reads a box's list while the window answers; made at the first list.
    CteniSeznamu *m_seznamy = nullptr;
};
