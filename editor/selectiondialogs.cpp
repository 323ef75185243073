/*
 * Builds the modal dialogs of the selection menu. SelectionDialog makes the caption, operator
 * list, value field and two buttons; each subclass constructor adds its own widgets and then calls
 * build, which lays them out, sets the tab order and translates the form. Zobraz runs the dialog
 * and returns the choice that cmd_Click stored, or nothing when the dialog was closed another way.
 * frmDalsiVyber adds the and/or join to that choice, and frmSuma is a separate read-only display
 * of a total.
 */
#include "selectiondialogs.h"

#include "libroutines.h"
#include "selection.h"

#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tabulix {

namespace {

// The object name is set only when one is given.
QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

SelectionDialog::SelectionDialog(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    lbl = label(this, QString(), "lbl");
    // Plain text shows the column caption exactly as given, never as rich text.
    lbl->setTextFormat(Qt::PlainText);
    cmb = new QComboBox(this);
    cmb->setObjectName(QStringLiteral("cmb"));
    // Only the operators offered: a typed one would reach the condition.
    cmb->setEditable(false);
    // Items follow SelectionOperators, so index 0, "=", is the default.
    cmb->addItems(SelectionOperators());
    cmb->setCurrentIndex(0);
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setMinimumWidth(220);
    cmd = new QPushButton(QStringLiteral("372,Vybrat"), this);
    cmd->setObjectName(QStringLiteral("cmd"));
    // Enter in the value chooses it, through the dialog's default button.
    cmd->setDefault(true);
    cmdEnd = new QPushButton(QStringLiteral("111,Konec"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    // The lambda calls the virtual cmd_Click, so frmDalsiVyber's override runs as well.
    connect(cmd, &QPushButton::clicked, this, [this] { cmd_Click(); });
    // Rejecting leaves m_vysledek empty, so Zobraz returns nullopt.
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
}

// Subclass constructors call this once, after creating their own widgets; either argument may be
// null.
void SelectionDialog::build(QWidget *top, QWidget *bottom)
{
    auto *layout = new QVBoxLayout(this);
    if (top)
        layout->addWidget(top);
    auto *condition = new QHBoxLayout;
    condition->addWidget(lbl);
    condition->addWidget(cmb);
    condition->addWidget(txt, 1);
    layout->addLayout(condition);
    if (bottom)
        layout->addWidget(bottom);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmd);
    buttons->addWidget(cmdEnd);
    layout->addLayout(buttons);
    // Tab in reading order: the buttons come after what stands between them and the
    // condition, though they were made before it.
    QWidget *previous = txt;
    // Focusable children of the bottom widget follow the value field in findChildren order.
    if (bottom)
        for (QWidget *w : bottom->findChildren<QWidget *>())
            if (w->focusPolicy() & Qt::TabFocus) {
                setTabOrder(previous, w);
                previous = w;
            }
    setTabOrder(previous, cmd);
    setTabOrder(cmd, cmdEnd);
    // Translation runs here, once every widget of the form exists.
    PrelozFormular(this, 0);
    txt->setFocus();
}

std::optional<SelectionInput> SelectionDialog::Zobraz()
{
    // Clearing first keeps an earlier choice from being returned when this run is cancelled.
    m_vysledek.reset();
    exec();
    return m_vysledek;
}

void SelectionDialog::cmd_Click()
{
    // The join stays empty here; frmDalsiVyber fills it in.
    m_vysledek = SelectionInput{txt->text(), cmb->currentText(), QString()};
    accept();
}

frmVyber::frmVyber(QWidget *parent) : SelectionDialog(parent)
{
    setObjectName(QStringLiteral("frmVyber"));
    setWindowTitle(QStringLiteral("459,Výběr záznamů"));
    QLabel *heading = label(this, QStringLiteral("434,Výběr záznamů dle podmínky"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    build(heading, nullptr);
}

frmDalsiVyber::frmDalsiVyber(QWidget *parent) : SelectionDialog(parent)
{
    setObjectName(QStringLiteral("frmDalsiVyber"));
    setWindowTitle(QStringLiteral("437,Změna podmínky výběru"));
    auto *top = new QWidget(this);
    auto *old = new QVBoxLayout(top);
    old->setContentsMargins(0, 0, 0, 0);
    old->addWidget(label(top, QStringLiteral("435,Současná podmínka výběru")));
    lblOld = label(top, QString(), "lblOld");
    lblOld->setTextFormat(Qt::PlainText);
    lblOld->setWordWrap(true);
    old->addWidget(lblOld);
    old->addWidget(label(top, QStringLiteral("436,Podmínka")));
    auto *join = new QWidget(this);
    auto *options = new QHBoxLayout(join);
    options->setContentsMargins(0, 0, 0, 0);
    optAnd = new QRadioButton(QStringLiteral("438,a zároveň"), join);
    optAnd->setObjectName(QStringLiteral("optAnd"));
    // "And" is preselected, so a further condition narrows the selection by default.
    optAnd->setChecked(true);
    optOr = new QRadioButton(QStringLiteral("439,nebo"), join);
    optOr->setObjectName(QStringLiteral("optOr"));
    options->addWidget(optAnd);
    options->addWidget(optOr);
    options->addStretch(1);
    build(top, join);
}

void frmDalsiVyber::cmd_Click()
{
    SelectionDialog::cmd_Click();
    // The base call must come first: it creates m_vysledek, which this line dereferences.
    m_vysledek->FiltrSpojka = optAnd->isChecked() ? QStringLiteral("AND") : QStringLiteral("OR");
}

frmSuma::frmSuma(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSuma"));
    setWindowTitle(QStringLiteral("427,Suma"));
    setModal(true);
    lbl = label(this, QString(), "lbl");
    lbl->setTextFormat(Qt::PlainText);
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    // The field only shows the total, right-aligned like a number.
    txt->setReadOnly(true);
    txt->setAlignment(Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lbl);
    layout->addWidget(txt, 1);
    PrelozFormular(this, 0);
}

}  // namespace tabulix
