/*
 * A settings dialog for the print preview that edits the preview's font size, report title and
 * page orientation. The constructor builds the controls, lays them out in a grid and fills them
 * from the preview's Pismo, Orientace and Nadpis. OK checks the typed size, then writes all three
 * values back and accepts; the preview lays its listing out again after the dialog ends.
 */
#include "frmNastav.h"

#include "frmTisk.h"
#include "gridreport.h"
#include "libroutines.h"
#include "pageview.h"
#include "system.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace tabulix {

frmNastav::frmNastav(frmTisk *preview) : QDialog(preview), m_preview(preview)
{
    setObjectName(QStringLiteral("frmNastav"));
    setWindowTitle(QStringLiteral("160,Nastavení tisku"));

    auto *lblPismo = new QLabel(QStringLiteral("360,Velikost písma"), this);
    lblPismo->setObjectName(QStringLiteral("lblPismo"));
    cmbPismo = new QComboBox(this);
    cmbPismo->setObjectName(QStringLiteral("cmbPismo"));
    cmbPismo->setEditable(true);
    // The size box takes free text, but a typed value is never added to its list.
    cmbPismo->setInsertPolicy(QComboBox::NoInsert);
    auto *lblNadpis = new QLabel(QStringLiteral("144,Nadpis sestavy"), this);
    lblNadpis->setObjectName(QStringLiteral("lblNadpis"));
    txtNadpis = new QLineEdit(this);
    txtNadpis->setObjectName(QStringLiteral("txtNadpis"));

    fraOrientace = new QGroupBox(QStringLiteral("204,Orientace tisku"), this);
    fraOrientace->setObjectName(QStringLiteral("fraOrientace"));
    // The two option buttons and the picture come from VytvorVolbuOrientace inside the frame; they
    // are copied into opt and pic, which the initial state below and cmdOK_Click read.
    const VolbaOrientace volba = VytvorVolbuOrientace(fraOrientace, nullptr);
    opt[0] = volba.opt[0];
    opt[1] = volba.opt[1];
    pic = volba.pic;

    cmdOK = new QPushButton(QStringLiteral("18,&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    connect(cmdOK, &QPushButton::clicked, this, &frmNastav::cmdOK_Click);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblPismo, 0, 0);
    grid->addWidget(cmbPismo, 0, 1);
    grid->addWidget(lblNadpis, 1, 0);
    grid->addWidget(txtNadpis, 1, 1);
    grid->addWidget(fraOrientace, 2, 0, 1, 2);
    grid->addWidget(cmdOK, 3, 1, Qt::AlignRight);

    cmbPismo->setEditText(QString::number(preview->Pismo));
    // Orientace 1 checks the first button and any other value checks the second, so OK writes back
    // only 1 or 2.
    opt[preview->Orientace == 1 ? 0 : 1]->setChecked(true);
    txtNadpis->setText(preview->Nadpis);
    PrelozFormular(this);
}

void frmNastav::cmdOK_Click()
{
    // A size the listing has no room for is refused: the box keeps the focus.
    bool ok = false;
    // A decimal comma is read as a point, so "11,5" parses as 11.5 and rounds to 12, and "10,5"
    // rounds to 10. Text that does not parse leaves ok false.
    const double size = cmbPismo->currentText().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    const double whole = std::nearbyint(size);  // halves to the even one
    if (!ok || whole < GridReport::MinPismo || whole > GridReport::MaxPismo) {
        sys::Beep(0, 0);
        cmbPismo->setFocus();
        cmbPismo->lineEdit()->selectAll();
        return;
    }
    // The range check above keeps the rounded size within the report's limits before the narrowing
    // cast.
    m_preview->Pismo = quint8(whole);
    m_preview->Orientace = opt[0]->isChecked() ? 1 : 2;
    m_preview->Nadpis = txtNadpis->text();
    accept();
}

}  // namespace tabulix
