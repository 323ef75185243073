/*
 * Sets whether the overview shows only a limited number of records after start-up, and what that
 * limit is. Both values are read and written as text through NactiInfo and UlozInfo, under the
 * names of their controls. Zobraz loads the values and then shows the window modally. m_zmeneno
 * tracks edits: it is cleared after a load and after a save, and closing with edits asks first.
 * The event filter normalises the limit when its box loses the focus, passes the box's keys to
 * KlavesaBoxu, and lets Enter press the focused button.
 */
#include "setup/frmNastav.h"

#include "common/SaveBox.h"
#include "common/translation.h"
#include "data/infosettings.h"
#include "data/recordsave.h"
#include "setup/boxkeys.h"
#include "variant.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

frmNastav::frmNastav()
    : ModalForm(mainWindow())
{
    setObjectName(QStringLiteral("frmNastav"));
    setWindowTitle(QStringLiteral("159,Nastavení systému"));
    auto *layout = new QGridLayout(this);
    // One sentence: after start-up show only [n] records in the overview.
    chkAllRecords = new QCheckBox(QStringLiteral("217,Po startu aplikace zobrazit v přehledu pouze"), this);
    chkAllRecords->setObjectName(QStringLiteral("chkAllRecords"));
    // Form_Load replaces this text with the stored limit.
    txtAllRecords = new QLineEdit(QStringLiteral("1000"), this);
    txtAllRecords->setObjectName(QStringLiteral("txtAllRecords"));
    txtAllRecords->setMaximumWidth(90);
    txtAllRecords->installEventFilter(this);
    Label4 = new QLabel(QStringLiteral("395,záznamů"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    layout->addWidget(chkAllRecords, 0, 0);
    layout->addWidget(txtAllRecords, 0, 1);
    layout->addWidget(Label4, 0, 2);
    layout->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](const char *name, const char *caption, const char *tip) {
        QPushButton *b = TlacitkoRadku(*this, *buttons, name, caption, tip);
        b->installEventFilter(this);
        return b;
    };
    cmdOK = button("cmdOK", "18,&OK", "353,Uložení změn a ukončení formuláře");
    cmdEnd = button("cmdEnd", "17,&Konec", "112,Konec bez zápisu");
    layout->addLayout(buttons, 1, 0, 1, 4);

    connect(chkAllRecords, &QCheckBox::clicked, this, [this] {
        txtAllRecords->setEnabled(chkAllRecords->isChecked());
        m_zmeneno = true;
    });
    connect(txtAllRecords, &QLineEdit::textChanged, this, [this] { m_zmeneno = true; });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozNastaveni())
            close();
    });
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
}

void frmNastav::Zobraz()
{
    Form_Load();
    ZobrazModalne();
}

void frmNastav::Form_Load()
{
    // A missing value counts as "true", and any stored text other than "true" in any letter case
    // leaves the box unticked.
    chkAllRecords->setChecked(NactiInfo(QStringLiteral("chkAllRecords"), QStringLiteral("true")).toLower()
                              == QLatin1String("true"));
    // The limit can be edited only while the option is ticked.
    txtAllRecords->setEnabled(chkAllRecords->isChecked());
    QLocale system = QLocale::system();
    system.setNumberOptions(QLocale::OmitGroupSeparator);
    // For example, a stored "1000" is shown as "1000" and not with a thousands separator; up to 15
    // significant digits are kept.
    txtAllRecords->setText(system.toString(vbVal(NactiInfo(QStringLiteral("txtAllRecords"), QStringLiteral("1000"))), 'g', 15));
    // The setText above fired textChanged, which set the flag.
    m_zmeneno = false;
    PrelozFormular(*this, 0);
}

void frmNastav::txtAllRecords_LostFocus()
{
    // The overview reads the limit with "." as the decimal separator, whatever was typed.
    // The number stays what it was, so this alone is no change to ask about on closing
    // (a limit loaded as "2,5" in the system's format becomes "2.5").
    const QString normal = UpravCislo(txtAllRecords->text());
    const bool changed = m_zmeneno;
    if (normal != txtAllRecords->text())
        txtAllRecords->setText(normal);
    // Restores the flag that the setText call would otherwise have set.
    m_zmeneno = changed;
}

bool frmNastav::UlozNastaveni()
{
    // Form_Load reads this back by comparing it, in lower case, with "true".
    UlozInfo(QStringLiteral("chkAllRecords"), Variant(chkAllRecords->isChecked()).toString());
    UlozInfo(QStringLiteral("txtAllRecords"), txtAllRecords->text());
    SaveBox::Form().ZobrazModalne();
    m_zmeneno = false;
    return true;
}

bool frmNastav::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtAllRecords) {
        // The focus event is not consumed, so it still reaches the box.
        if (event->type() == QEvent::FocusOut)
            txtAllRecords_LostFocus();
        else if (KlavesaBoxu(*txtAllRecords, *event))
            return true;
    } else if (auto *button = qobject_cast<QPushButton *>(watched); button && event->type() == QEvent::KeyPress) {
        // Enter presses the button that has the focus, as Space does.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNastav::Form_QueryUnload(bool &Cancel)
{
    // The close is cancelled only when there are edits and the user declines to discard them.
    Cancel = m_zmeneno && !ZahoditZmeny(*this);
}
