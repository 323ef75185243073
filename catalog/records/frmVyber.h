#pragma once

#include "common/mdiform.h"
#include "data/overviewquery.h"

#include "data/currentoverview.h"

#include <QString>
#include <optional>
#include <vector>

class CteniSeznamu;
class PoleBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWheelEvent;
struct RadekVyberu;

// The selection window: one row per field that the current section shows in the
// overview, a caption and a box in which the user types the field's condition (Part
// 4.111); "Vybrat" narrows the overview to the records meeting all rows, "Zrušit výběr"
// empties the rows and shows the whole section again. An MDI child beside the overview.
class frmVyber : public MdiForm<frmVyber>
{
    Q_OBJECT
    friend MdiForm<frmVyber>;

public:
    ~frmVyber() override;
    // Shows the window inside the main window's MDI area, where it was placed last.
    void Zobraz();
    // Builds the rows for the current section; none for no section.
    void NactiData();
    // Empties every row and shows the whole section, the overview's condition gone; with
    // the overview closed nothing happens. The main window calls it after a move or delete.
    void cmdZrusVyber_Click();

    // The condition last built from the rows; empty when no row contributed.
    const QString &Podminka() const { return m_podminka; }

    // Rows 1..n stand for the overview's columns 1..n; entry 0 stays empty (the old
    // hidden template), so that the numbers match.
    std::vector<QLabel *> lbl;
    std::vector<PoleBox *> cmb;
    QWidget *fraVyber = nullptr;  // holds the rows; scrolled by moving it up
    QScrollBar *vsb = nullptr;
    QWidget *pic = nullptr;       // the strip of the buttons along the bottom
    QPushButton *cmdVyber = nullptr;
    QPushButton *cmdZrusVyber = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    frmVyber();
    void Form_Unload() override;
    void cmdVyber_Click();
    using Vyber = AktualniPrehled::Vyber;
    // Checks the rows and builds the condition (leaving out the row m_vynechany); with
    // `run` also refuses values that are none and rows made for other definitions, which
    // are then made anew. False when a check refused the rows, after saying so.
    bool SestavVyber(bool run);
    // Checks the rows and asks the overview for the records meeting their condition,
    // with its readable text; `zrus` for the cancel, whose condition goes whatever the
    // refill does. What came of it is told by this window, if still open; the beep and
    // the overview's focus follow in any case, unless the request gave way to a later one.
    void ProvedVyber(bool zrus);
    // Tells the user what kept a selection from loading.
    void ukazVysledek(Vyber vysledek);
    void RozmistiRadky();
    void rozvrzeni();
    void cmb_DropDown(int i);
    void cmb_GotFocus(int i);
    void vsb_Change(int value);
    // The wheel scrolls the rows, never a box's value.
    void kolecko(const QWheelEvent &event);
    void odstranRadky();
    // The condition in force changed: rows that made another one show none.
    void podminkaZmenena();
    void ukazRadek(int i);
    void zamerRadek(int i);
    std::vector<RadekVyberu> radky() const;
    // Another workstation changed the section's fields since the rows were made: the rows
    // are made anew on the definitions in force (the others keep what was typed), the user
    // is told, and true is returned. A condition on a column no view shows any more would
    // narrow the overview unseen.
    bool definiceZmeneny();

    // The columns the rows were built for: the overview query's descriptors of the section.
    std::vector<SloupecPrehledu> m_sloupce;
    QString m_podminka;
    QString m_vPlatnosti;      // the condition these rows put in force; empty for none
    std::optional<QString> m_zadano;  // the condition they asked for, until its answer
    quint64 m_pozadavek = 0;   // the rows' last request
    int m_sirkaPopisku = 0;    // the widest caption so far, twips
    bool m_rozmisteno = false; // the rows are laid out
    int m_seznam = 0;          // the row whose list was loaded last; 0 none
    int m_vynechany = 0;       // the row left out of the condition; 0 none
    QWidget *m_oblast = nullptr;  // the part of the window the rows show in
    CteniSeznamu *m_seznamy = nullptr;  // reads a row's list while the window answers
};

// The selection window is open.
inline bool VyberOtevren()
{
    return frmVyber::Loaded();
}
