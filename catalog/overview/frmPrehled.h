#pragma once

#include "common/mdiform.h"
#include "data/currentoverview.h"
#include "data/overviewload.h"
#include "overview/recordcommands.h"
#include "overview/rowkeys.h"
#include "waitcursor.h"

#include <functional>
#include <optional>

class QLabel;
class QTimer;
class VarnexEditUni;
class Variant;
class ColumnTable;

// The overview: the records of the current section in a table editor control, with a
// strip below that shows the current record's description field. An MDI child of the
// main window. It shows the current overview (data/currentoverview.h) and follows its
// notices; other windows reach the overview through that, never through its grid. Its
// records come from the overview's load (data/overviewload.h), which hands it their rows.
class frmPrehled : public MdiForm<frmPrehled>, public PohledPrehledu, private CilNacteni
{
    Q_OBJECT
    friend MdiForm<frmPrehled>;

public:
    ~frmPrehled() override;
    // Shows the window inside the main window's MDI area, where it was placed last.
    void Zobraz();
    // Makes the window the active one of the main window and gives it the focus.
    void SetFocus() override;
    // Loads the current section: its columns from the field definitions, its records.
    // The grid is set up at once; the records are read in the background and come while
    // the window goes on answering, the first screen first (nacteno once all are in). A
    // later load, or the window's closing, drops them. A failure to read is told by the
    // window.
    void NactiData();
    // Fills the grid with the records of the query in force, as NactiData does.
    void ReadFlg();
    // Records of a load are still arriving.
    bool Nacita() const;
    // The last load has answered (odpovezeno): its first rows are in the grid (all of them
    // for a small section), or it selected nothing, or it failed.
    bool Odpovezeno() const;
    using Vyber = AktualniPrehled::Vyber;
    // Begins loading the current section's records meeting `podminka` (all of them when
    // it is empty) into the grid, as the current overview asks for a selection: see
    // PohledPrehledu::NactiVyber.
    std::optional<Vyber> NactiVyber(const QString &podminka, bool iNic) override;
    // The current row's key; 0 when there is no record.
    qint32 AktualniKlic() const override;
    // The widths of the shown columns 1..n, twips.
    std::vector<int> SirkySloupcu() const override;
    // The item Index of the grid's record menu: its command (overview/recordcommands.h),
    // none for an item that gives none.
    void vEdit_Record(qint16 &Index);
    // A command on the current record, as the record menu and the main window's record
    // commands give it. Every command, and none, ends by bringing the preview in step,
    // unless there was no record to act on.
    void vEdit_Record(std::optional<PrikazZaznamu> prikaz);
    // The strip shows the description field of the grid's current row, nothing without
    // one. Whoever changes the rows without moving the cursor (a load, a delete, a
    // record written back) calls it: the control reports only a move to another row.
    void UkazPopis();

    QLabel *lblPopis = nullptr;
    QLabel *txtPopis = nullptr;
    QTimer *tmr = nullptr;

Q_SIGNALS:
    // A load has answered (see Odpovezeno).
    void odpovezeno();
    // A load has put its last row into the grid and told the count (or failed).
    void nacteno();

private:
    frmPrehled();
    void Form_Unload() override;
    // The condition in force shows in the control, for its own selection to go on from.
    void UkazPodminku();
    // A record the edit window saved: a row added for it, or its own row rewritten, with
    // its values shown in the grid's columns as a load shows them.
    void ZaznamZmenen(AktualniPrehled::Zmena zmena, qint32 klic, const std::vector<Variant> &hodnoty);
    void PridejRadek(const QStringList &texty);
    // False when the record has no row (yet).
    bool PrepisRadek(qint32 klic, const QStringList &texty);
    void NastavSloupce(bool define);
    void VEdit_RowChange();
    // The control's selection: the section's records meeting the condition, or all of
    // them when it is empty. A condition that selects nothing comes back emptied and the
    // rows stay as they were.
    void VEdit_Vybrano(Variant &cWhere);
    void VEdit_DblClick();
    // The header menu's "Obnovení přehledu": the section read again, under the selection
    // in force.
    void VEdit_Refresh();
    // The control deleted the current row: its record and attachment rows are to go, with
    // those of the other rows of the same delete (SmazRadky).
    void VEdit_Smazano();
    // The grid as it stood before a delete: the cursor, the marked rows, the records the
    // counter told of, the load it showed.
    struct PredSmazanim {
        int radek = 0;
        int oznaceno = 0;
        qint32 celkem = 0;
        quint64 load = 0;
    };
    // The records of the rows the control has just deleted go from the catalog, all in one
    // transaction. Where the catalog refuses (another workstation holds it), none goes:
    // the rows, the cursor, the marked rows and the counter come back as they were, and
    // the user is told.
    void SmazRadky(const PredSmazanim &pred);
    // The default captions and alignments of the column set-up, from the section's
    // default definitions; and the captions and alignments chosen there, stored in its
    // definitions. Each column goes by its own field, whatever fields are hidden.
    void VEdit_DefaultHeader(ColumnTable &aDefHeader);
    void VEdit_ChangeHeader();
    void tmr_Timer();
    // The strip's text for a value of the description field.
    void showDescription(const QString &text);
    // Starts loading `query` into the grid: the status bar says so and the pointer waits
    // until its first answer. `prepare` as NacteniPrehledu::Zacni's. A load for a
    // selection (`vyber`) answers it and leaves its failure to the selection to tell; any
    // other tells its own. A selection's load given way to another is answered Vzdano.
    void zacniNacteni(const DotazPrehledu &query, bool keepIfEmpty, bool vyber, const std::function<void()> &prepare = {});
    // The load's answers.
    void nacteniOdpovedelo();
    // The grid, as the load fills it (CilNacteni).
    void ZacniRadky() override;
    int PridejRadky(const QStringList &radky, bool prvni) override;
    void UkazPrubeh(int nacteno, std::optional<int> celkem) override;
    void RadkyDosly(int zaznamu) override;
    void PocetZaznamu(int zaznamu) override;
    void ZadnyPocet(int zaznamu) override;

    VarnexEditUni *VEdit = nullptr;
    // Reads the records shown into the grid.
    NacteniPrehledu *m_nacteni = nullptr;
    bool m_vyber = false;                   // the load under way answers a selection
    std::optional<WaitCursor> m_cekani;     // until the load's first answer
    // The column (and field of Zaznamy) of the description field; -1 when the section
    // shows none, so that the strip never shows a neighbour's value.
    int SloupecPopisu = -1;
    qint16 m_menuItems = 0;  // record menu items made so far
    int m_reading = 0;       // the grid filled; its own row moves then are not the user's
    // The rows the control deleted in the delete under way, as they were: their records
    // have not gone yet.
    struct SmazanyRadek {
        qint32 klic = 0;
        int radek = 0;
        QString stav;  // the state column's letter
        int vyska = 0;
    };
    std::vector<SmazanyRadek> m_smazane;
    // The grid's row of each record, for a record saved to find its own.
    RadkyKlicu m_radkyKlicu;
};
