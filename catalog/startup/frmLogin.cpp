/*
 * Builds and runs the modal login window: two labelled fields for the user name and the password,
 * with OK and Storno buttons. Zobraz creates the form, shows it modally and returns the result the
 * form holds once it has closed. OK compares the typed password with the catalog's, read from the
 * global Db. On a match it stores the typed user name as the result and accepts. On a mismatch it
 * reports the error and keeps the window open. Storno clears the result and rejects.
 */
#include "startup/frmLogin.h"

#include "common/globals.h"
#include "data/catalogparam.h"
#include "msgbox.h"
#include "system.h"
#include "common/translation.h"
#include "common/utility.h"
#include "vberror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

std::optional<QString> frmLogin::Zobraz()
{
    return Form().ZobrazModalne();
}

frmLogin::frmLogin()
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    auto *layout = new QGridLayout(this);
    const char *captions[] = {"Uživatel:", "Heslo:"};
    // Each label goes in grid row i, column 0, beside its field in column 1, and keeps i in its
    // Index property.
    for (int i = 0; i < 2; ++i) {
        lblLabels[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels"));
        lblLabels[i]->setProperty("Index", i);
        layout->addWidget(lblLabels[i], i, 0);
    }
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setMaxLength(255);  // the longest login name the platform gives
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*" for every character
    txtPassword->setMaxLength(20);  // the width of S_Param.Heslo
    // Room for a name or a password of the usual length without scrolling.
    txtUserName->setMinimumWidth(sys::toPixels(2700));
    layout->addWidget(txtUserName, 0, 1);
    layout->addWidget(txtPassword, 1, 1);
    // The buddy link sends the focus to the field when the label's mnemonic is used.
    lblLabels[0]->setBuddy(txtUserName);
    lblLabels[1]->setBuddy(txtPassword);

    cmdOK = new QPushButton(QStringLiteral("18,&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdStorno = new QPushButton(QStringLiteral("Storno"), this);
    cmdStorno->setObjectName(QStringLiteral("cmdStorno"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdStorno);
    layout->addLayout(buttons, 2, 0, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdStorno, &QPushButton::clicked, this, &frmLogin::cmdStorno_Click);

    HlidejDelkuBoxu(*txtUserName);
    HlidejDelkuBoxu(*txtPassword);

    // Load.
    txtUserName->setText(sys::UserName());
    PrelozFormular(*this, 0);
}

bool frmLogin::hesloSouhlasi() const
{
    // With no catalog open there is nothing to compare against, so no password is accepted.
    if (!Db)
        return false;
    try {
        // A catalog without a password takes the empty one: nothing in the program sets a
        // password, and none would ever confirm.
        const std::optional<QString> heslo = HesloKatalogu(*Db);
        // The comparison is exact and case-sensitive: a stored "abc" accepts "abc" but not "ABC".
        // An unreadable password gives nullopt, which matches nothing, not even an empty entry.
        return heslo && *heslo == txtPassword->text();
    } catch (const VbError &) {
        return false;
    }
}

void frmLogin::cmdOK_Click()
{
    if (hesloSouhlasi()) {
        // The flag and the result are set before accept(), so they are already in place when
        // Zobraz reads the result.
        Potvrzeno = true;
        Vysledek() = txtUserName->text();
        accept();
        return;
    }
    MsgBox(PrelozText(QStringLiteral("326,Špatně zadané heslo.")), vbOKOnly, QStringLiteral("Login"));
    // Selecting the whole password lets the next entry replace it.
    txtPassword->setFocus();
    txtPassword->selectAll();
}

void frmLogin::cmdStorno_Click()
{
    Potvrzeno = false;
    // With the result cleared, Zobraz returns none.
    Vysledek().reset();
    reject();
}
