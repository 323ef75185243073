/*
 * A dialog in which the user picks which columns of a grid's listing are shown, with their
 * captions and alignment, in a VarnexEditUni chooser. Each row holds a column's name, width, a
 * shown yes or no, its caption, its alignment word and an update marker. Form_Load translates the
 * words, sets up the chooser's columns and fills the rows by merging the stored layout with the
 * current one (PoleZmen), with PoleDefault supplying default captions, widths and hidden rows. OK
 * saves the rows to the layout store and back into PoleZmen and sets m_zmena. m_zmeneno tracks
 * unsaved edits for the question asked on closing.
 */
#include "frmShowHide.h"

#include "VarnexEditUni.h"
#include "layoutstore.h"
#include "libroutines.h"
#include "msgbox.h"
#include "vberror.h"
#include "waitcursor.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {

// The window's design, in pixels (15 twips each).
constexpr int px(int twips) { return twips / 15; }

// Both a null and an empty Variant give an empty string, so callers can compare the result without
// testing either case.
QString text(const Variant &v)
{
    return v.IsNull() || v.IsEmpty() ? QString() : v.toString();
}

// What S_Grid.Nazev holds: a caption typed here is kept within it.
constexpr qint16 kCaptionLength = 20;

}  // namespace

namespace tabulix {

frmShowHide::frmShowHide(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowHide"));
    setWindowTitle(QStringLiteral("Nastavení položek přehledu"));
    setFixedSize(px(6195), px(6135));
    VSHinUC = new VarnexEditUni(this);
    VSHinUC->setObjectName(QLatin1String(VarnexEditUni::ChooserInstanceName));
    VSHinUC->setGeometry(px(60), px(120), px(6045), px(5085));
    const auto button = [this](const char *name, const char *caption, const char *tip, int left, int width) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        if (*tip)
            b->setToolTip(QString::fromUtf8(tip));
        b->setGeometry(px(left), px(5400), px(width), px(675));
        b->setAutoDefault(false);
        return b;
    };
    cmdDefault = button("cmdDefault", "374,Výchozí nastavení", "", 60, 1695);
    cmdOK = button("cmdOK", "18,&OK", "353,Uložení změn a ukončení formuláře", 4170, 975);
    cmdKonec = button("cmdKonec", "17,&Konec", "346,Ukončení aktualizace", 5160, 975);
    connect(cmdDefault, &QPushButton::clicked, this, &frmShowHide::cmdDefault_Click);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (SaveLayout())
            close();
    });
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
    connect(VSHinUC, &VarnexEditUni::Change, this, [this](Variant &, Variant &NewValue) { VSHinUC_Change(text(NewValue)); });
}

// Turns a stored alignment letter into the translated word shown in the chooser; N and S pass
// through unchanged, and any other letter gives an empty string.
QString frmShowHide::alignText(const QString &letter) const
{
    if (letter == QLatin1String("L"))
        return m_left;
    if (letter == QLatin1String("C"))
        return m_centre;
    if (letter == QLatin1String("R"))
        return m_right;
    if (letter == QLatin1String("N") || letter == QLatin1String("S"))
        return letter;
    return {};
}

// The inverse of alignText, used when saving; an empty result is stored as a null alignment.
QString frmShowHide::alignLetter(const QString &shown) const
{
    if (shown == m_left)
        return QStringLiteral("L");
    if (shown == m_centre)
        return QStringLiteral("C");
    if (shown == m_right)
        return QStringLiteral("R");
    if (shown == QLatin1String("N") || shown == QLatin1String("S"))
        return shown;
    return {};
}

void frmShowHide::Form_Load()
{
    // The words are translated before the columns and rows are built, because the choice lists and
    // every added row use them.
    m_yes = PrelozText(QStringLiteral("440,Ano"));
    m_no = PrelozText(QStringLiteral("441,Ne"));
    m_left = PrelozText(QStringLiteral("363,Vlevo"));
    m_centre = PrelozText(QStringLiteral("442,Střed"));
    m_right = PrelozText(QStringLiteral("365,Vpravo"));
    VSHinUC->SetData(m_db);
    VSHinUC->Edited(1);
    VSHinUC->CmdAddVisible(false);
    VSHinUC->CmdDelVisible(false);
    SetupColumns();
    FillRows();
    // Cleared after filling, so the window starts with no unsaved edits whatever the fill did.
    m_zmeneno = false;
    PrelozFormular(this, 0);
}

void frmShowHide::SetupColumns()
{
    // Columns 0, 1 and 5 get width 0; they carry the column name, the width and the update marker
    // for SaveLayout.
    VSHinUC->Init(6, 2);
    VSHinUC->Redraw(false);
    VSHinUC->SetCol(0, QStringLiteral("ColName"), 0, QStringLiteral("N"), QStringLiteral("S_Grid.ColName"), QStringLiteral("N"), 0,
                    QString(), false, false, false);
    VSHinUC->SetCol(1, QStringLiteral("ColWidth"), 0, QStringLiteral("N"), QStringLiteral("S_Grid.ColWidth"), QStringLiteral("N"), 0,
                    QString(), false, false, false);
    VSHinUC->SetCol(2, PrelozText(QStringLiteral("411,Zobrazit")), 900, QStringLiteral("L"), QStringLiteral("S_Grid.Show"),
                    QStringLiteral("L"), 1, QString(), true, true, true);
    VSHinUC->SetCol(3, PrelozText(QStringLiteral("444,Záhlaví")), 2500, QStringLiteral("L"), QStringLiteral("S_Grid.Nazev"),
                    QStringLiteral("C"), kCaptionLength, QString(), false, true, true);
    VSHinUC->SetCol(4, PrelozText(QStringLiteral("394,Zarovnání")), 1500, QStringLiteral("L"), QStringLiteral("S_Grid.Zarovnani"),
                    QStringLiteral("C"), 10, QString(), true, true, true);
    VSHinUC->SetCol(5, QStringLiteral("Update"), 0, QStringLiteral("N"), QStringLiteral("Update"), QStringLiteral("C"), 0,
                    QString(), false, false, false);
    // Column 2 offers yes and no; column 4 offers the three alignment words.
    for (const QString &item : {m_yes, m_no})
        VSHinUC->CiselnikNapln(2, item);
    for (const QString &item : {m_left, m_right, m_centre})
        VSHinUC->CiselnikNapln(4, item);
    VSHinUC->Redraw(true);
}

// Column i of the layout becomes a new last row. If its default alignment is S, the row is hidden.
// For example, after the first row is added Rows() is 2, so row 1 is hidden.
void frmShowHide::addRow(int i, const QString &column, const QString &width, bool shown, const QString &caption,
                         const QString &alignShown)
{
    // The fields are joined with tabs in column order, with X as the update marker in column 5.
    VSHinUC->AddData(QStringList{column, width, shown ? m_yes : m_no, caption, alignShown, QStringLiteral("X")}.join(QLatin1Char('\t')));
    if (i <= PoleDefault.UBound() && text(PoleDefault(VarnexEditUni::LayAlign, i)) == QLatin1String("S")) {
        VSHinUC->Row(VSHinUC->Rows() - 1);
        VSHinUC->HideRow();
    }
}

void frmShowHide::FillRows()
{
    const WaitCursor wait;
    VSHinUC->Redraw(false);
    VSHinUC->Clear();
    std::vector<layoutstore::Row> stored;
    if (m_db)
        stored = layoutstore::readAll(*m_db, GridName, UserName);
    // The stored rows are paired with the current layout's columns by index, and the loop stops
    // when either list runs out. For example, 3 stored rows and last = 4 fill rows 0 to 2 here and
    // rows 3 and 4 in the tail loop.
    const int last = PoleZmen.UBound();
    const auto width = [this](int i) { return PoleZmen(VarnexEditUni::LayWidth, i); };
    // Whether a column is shown always comes from the current layout's width, never from the
    // stored width.
    const auto shown = [&width](int i) { return width(i).toDouble() > 0; };
    int i = 0;
    for (size_t s = 0; s < stored.size() && i <= last; ++s, ++i) {
        const layoutstore::Row &row = stored[s];
        const QString storedAlign = alignText(row.align.value_or(QString()));
        // The stored row is used only when it names the same column at this index, and an empty
        // stored caption falls back to the default caption. Otherwise the current layout's name,
        // width and caption are used. Both branches take the stored alignment.
        if (row.column == text(PoleZmen(VarnexEditUni::LayData, i))) {
            const QString caption = row.caption.trimmed();
            addRow(i, row.column, row.width, shown(i),
                   caption.isEmpty() && i <= PoleDefault.UBound() ? text(PoleDefault(VarnexEditUni::LayCaption, i)) : caption,
                   storedAlign);
        } else {
            addRow(i, text(PoleZmen(VarnexEditUni::LayData, i)), text(width(i)), shown(i),
                   text(PoleZmen(VarnexEditUni::LayCaption, i)), storedAlign);
        }
    }
    // Columns beyond the stored rows, or all of them when none is stored: their own
    // alignment in the current layout.
    for (; i <= last; ++i)
        addRow(i, text(PoleZmen(VarnexEditUni::LayData, i)), text(width(i)), shown(i), text(PoleZmen(VarnexEditUni::LayCaption, i)),
               alignText(text(PoleZmen(VarnexEditUni::LayAlign, i))));
    VSHinUC->FirstCol(1);
    VSHinUC->Redraw(true);
    // After the redraw, which counts the rows again: the list of columns needs no counter.
    VSHinUC->SetRecords(QString());
}

// Chooser row r holds layout column r - 1, since the data rows start at 1.
void frmShowHide::VSHinUC_Change(const QString &newValue)
{
    if (VSHinUC->Col() == 2) {
        const int r = VSHinUC->Row();
        QString width = QStringLiteral("0");
        // Choosing no, or a row past the current layout, writes width "0" into column 1. Choosing
        // yes restores a width: the current one if it is nonzero or has no default, else the
        // default. For example, a current width of 0 with a default of 1200 gives "1200".
        if (newValue == m_yes && r - 1 <= PoleZmen.UBound()) {
            // The width the column had when the chooser opened, else its default one.
            const Variant current = PoleZmen(VarnexEditUni::LayWidth, r - 1);
            width = current.toDouble() != 0 || r - 1 > PoleDefault.UBound() ? text(current)
                                                                            : text(PoleDefault(VarnexEditUni::LayWidth, r - 1));
        }
        VSHinUC->TMatrix(r, 1, width);
    }
    m_zmeneno = true;
}

void frmShowHide::cmdDefault_Click()
{
    const WaitCursor wait;
    VSHinUC->Redraw(false);
    // When set, m_control is given PoleDefault before the rows are rebuilt from it.
    if (m_control)
        m_control->DefaultHeader(PoleDefault);
    VSHinUC->Clear();
    for (int i = 0; i <= PoleDefault.UBound(); ++i) {
        const Variant width = PoleDefault(VarnexEditUni::LayWidth, i);
        // A default width above zero marks the column as shown.
        addRow(i, text(PoleDefault(VarnexEditUni::LayData, i)), text(width), width.toDouble() > 0,
               text(PoleDefault(VarnexEditUni::LayCaption, i)), alignText(text(PoleDefault(VarnexEditUni::LayAlign, i))));
    }
    VSHinUC->Redraw(true);
    VSHinUC->SetRecords(QString());
}

bool frmShowHide::SaveLayout()
{
    const int rows = VSHinUC->Rows();
    bool anyShown = false;
    // The check stops at the first row showing yes. An empty chooser (Rows() of 1 or less) also
    // fails here, so the layout below is never empty.
    for (int r = 1; r < rows && !anyShown; ++r)
        anyShown = VSHinUC->TMatrix(r, 2) == m_yes;
    if (!anyShown) {
        MsgBox(PrelozText(QStringLiteral("443,Minimálně jedna položka přehledu musí být zobrazena.")), vbExclamation, windowTitle());
        return false;
    }
    std::vector<layoutstore::Row> layout;
    for (int r = 1; r < rows; ++r) {
        const QString letter = alignLetter(VSHinUC->TMatrix(r, 4));
        // A row saved with an alignment word that cannot be translated back gets no letter, which
        // is stored as null.
        layout.push_back({VSHinUC->TMatrix(r, 0), VSHinUC->TMatrix(r, 1), VSHinUC->TMatrix(r, 3),
                          letter.isEmpty() ? std::nullopt : std::optional<QString>(letter)});
    }
    try {
        if (m_db)
            layoutstore::replaceAll(*m_db, GridName, UserName, layout);
        // PoleZmen is sized to the saved rows, whose upper bound is their count minus one. Only
        // width, caption and alignment are copied back; the column names stay as they were.
        PoleZmen.Grow(int(layout.size()) - 1);
        for (size_t c = 0; c < layout.size(); ++c) {
            PoleZmen(VarnexEditUni::LayWidth, int(c)) = layout[c].width;
            PoleZmen(VarnexEditUni::LayCaption, int(c)) = layout[c].caption;
            PoleZmen(VarnexEditUni::LayAlign, int(c)) = layout[c].align ? Variant(*layout[c].align) : Variant::Null();
        }
    } catch (const VbError &e) {
        // After a failed save m_zmeneno stays set, so closing still asks before dropping the
        // edits.
        MsgBox(PrelozText(QStringLiteral("270,Při ukládání údajů došlo k chybě. Údaje nebyly uloženy.")) + QLatin1Char('\n')
                   + e.Description(),
               vbCritical, windowTitle());
        return false;
    }
    // m_zmena reports the save to the caller. changeEvent clears it each time the window becomes
    // active again.
    m_zmena = true;
    m_zmeneno = false;
    VSHinUC->IsChanged(false);
    return true;
}

void frmShowHide::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_zmena = false;
    QDialog::changeEvent(event);
}

void frmShowHide::reject()
{
    close();  // Esc closes through the unsaved-changes question
}

void frmShowHide::closeEvent(QCloseEvent *event)
{
    // Any answer other than yes keeps the window open with its edits.
    if (m_zmeneno
        && MsgBox(PrelozText(QStringLiteral("247,Provedené změny nebudou zapsány. Pokračovat?")), vbYesNo | vbQuestion, windowTitle())
               != vbYes) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace tabulix
