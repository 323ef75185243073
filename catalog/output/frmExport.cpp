/*
 * Shows the last export time in a box that looks locked and asks before it can be edited, then
 * exports on request. The export checks the attachment files and offers to drop records whose
 * files are missing. It writes the photos, the program, the catalog and the release list into the
 * release folder, and only then stores the new export time. m_running keeps the window open and
 * blocks a second run meanwhile; m_asking and m_editing keep the focus handling from asking twice.
 * Stage text goes to lbl and progress to picStatus, with pending events processed so both repaint.
 */
#include "output/frmExport.h"

#include "common/errorreport.h"
#include "common/globals.h"
#include "common/progressbar.h"
#include "common/translation.h"
#include "dao.h"
#include "data/ownerdata.h"
#include "data/release.h"
#include "msgbox.h"
#include "setup/boxkeys.h"
#include "variant.h"
#include "vberror.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

frmExport::frmExport()
    : ModalForm(mainWindow())
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("82,Export dat"));
    auto *grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("88,Exportovat změny od"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDatum = new QLineEdit(this);
    txtDatum->setObjectName(QStringLiteral("txtDatum"));
    // The filter watches the box's focus changes, so the question comes before any edit.
    txtDatum->installEventFilter(this);
    // The button colour marks the box as not being edited; eventFilter switches the base colour on
    // entering and leaving.
    QPalette rest = txtDatum->palette();
    rest.setColor(QPalette::Base, QPalette().color(QPalette::Button));
    txtDatum->setPalette(rest);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtDatum, 0, 1);
    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    grid->addWidget(lbl, 1, 0, 1, 2);
    picStatus = new QLabel(this);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    picStatus->setFixedHeight(20);
    picStatus->setMinimumWidth(300);
    // The strip takes focus so the focus has somewhere to go when the user declines to edit.
    picStatus->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(picStatus, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdExport = new QPushButton(QStringLiteral("87,Exportovat"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdKonec = new QPushButton(QStringLiteral("111,Konec"), this);
    cmdKonec->setObjectName(QStringLiteral("cmdKonec"));
    for (QPushButton *b : {cmdExport, cmdKonec}) {
        // Neither button becomes the default on focus, so Enter in the date box presses neither.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(cmdExport, &QPushButton::clicked, this, &frmExport::cmdExport_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
}

void frmExport::Zobraz()
{
    Form_Load();
    ZobrazModalne();
}

void frmExport::Form_Load()
{
    const std::optional<QDateTime> export_ = NactiDatumExportu(*Db);
    txtDatum->setText(TextDataExportu(export_));
    // m_datum is the stored export time, or a fixed fallback when none is stored; it is the base
    // UpravDatumExportu works from when the box is left.
    m_datum = export_ ? *export_ : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    PrelozFormular(*this, 0);
    // The box takes no focus until asked for, so that opening the window asks nothing.
    cmdExport->setFocus();
}

bool frmExport::eventFilter(QObject *watched, QEvent *event)
{
    // While exporting or while the question is open, focus events pass through unhandled; the
    // message box's own focus shifts would otherwise ask again.
    if (watched != txtDatum || m_running || m_asking)
        return QDialog::eventFilter(watched, event);
    const auto reason = [event] { return static_cast<QFocusEvent *>(event)->reason(); };
    // The window losing and regaining the focus (to a message box, a menu) neither
    // enters nor leaves the box.
    if (event->type() == QEvent::FocusIn && !m_editing && reason() != Qt::ActiveWindowFocusReason
        && reason() != Qt::PopupFocusReason) {
        m_asking = true;
        const auto done = qScopeGuard([this] { m_asking = false; });
        if (MsgBox(PrelozText(QStringLiteral("227,Pozor upravujete datum exportu. Pokračovat?")), vbYesNo | vbQuestion,
                   windowTitle())
            == vbNo) {
            // On No the focus moves to the strip; m_editing is still false, so the box's following
            // FocusOut changes nothing.
            picStatus->setFocus(Qt::OtherFocusReason);
            return true;
        }
        m_editing = true;
        QPalette p = txtDatum->palette();
        p.setColor(QPalette::Base, QPalette().color(QPalette::Base));
        txtDatum->setPalette(p);
        // The question took the focus away; it is given back, and since m_editing is now set this
        // FocusIn does not ask again.
        txtDatum->setFocus(Qt::OtherFocusReason);
    } else if (event->type() == QEvent::FocusOut && m_editing && reason() != Qt::ActiveWindowFocusReason
               && reason() != Qt::PopupFocusReason) {
        m_editing = false;
        QPalette p = txtDatum->palette();
        p.setColor(QPalette::Base, QPalette().color(QPalette::Button));
        txtDatum->setPalette(p);
        // Leaving the box rewrites its text through UpravDatumExportu, from m_datum and today's
        // date.
        txtDatum->setText(UpravDatumExportu(txtDatum->text(), m_datum, QDate::currentDate()));
    }
    return QDialog::eventFilter(watched, event);
}

void frmExport::Form_QueryUnload(bool &Cancel)
{
    // The window cannot be closed while the export runs.
    Cancel = m_running;
}

void frmExport::status(const QString &message)
{
    lbl->setText(message.isEmpty() ? QString() : PrelozText(message));
    // Events are processed so the label repaints, but user input is excluded so nothing is clicked
    // mid-export.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmExport::fail(const VbError &e)
{
    // A locked database goes through the shared failure report. Other errors get a message, with
    // an extra hint when access was denied.
    if (JeZamceno(e)) {
        ZobrazSelhani(e, windowTitle());
        return;
    }
    const QString text = e.Number() == vberr::PermissionDenied
                             ? PrelozText(QStringLiteral("272,Při vytváření katalogu došlo k chybě. (")) + e.Description()
                                   + QStringLiteral(")\n")
                                   + PrelozText(QStringLiteral(
                                       "231,Pravděpodobně je adresář export či jeho podadresáře prohlížen jiným programem."))
                             : PrelozText(QStringLiteral("271,Při vytváření katalogu došlo k chybě.")) + QLatin1Char('\n')
                                   + e.Description();
    MsgBox(text, vbCritical, windowTitle());
}

void frmExport::cmdExport_Click()
{
    // status() processes events during the run, so this guards against re-entry.
    if (m_running)
        return;
    const QString adresa = AdresaAktualizace(*Db);
    // A missing update address only warns; the user may go on.
    if (adresa.isEmpty()
        && MsgBox(PrelozText(QStringLiteral("175,Není uvedena adresa pro aktualizace přes internet. Pokračovat?")),
                  vbYesNo | vbQuestion, windowTitle())
               == vbNo)
        return;
    if (MsgBox(PrelozText(QStringLiteral("311,Spustit export dat?")), vbYesNo | vbQuestion, windowTitle()) == vbNo)
        return;
    m_running = true;
    cmdExport->setEnabled(false);
    cmdKonec->setEnabled(false);
    // Both buttons stay disabled for the whole run, so neither a second export nor closing can
    // start meanwhile.
    const bool done = export_();
    m_running = false;
    lbl->clear();
    // The bar under the closing message says the run has ended: all done, or no bar
    // after a failure, never the 1 % of a run just begun.
    if (done)
        KresliPrubeh(*picStatus, 1, true);
    else
        SmazPrubeh(*picStatus);
    QApplication::restoreOverrideCursor();
    if (done)
        MsgBox(PrelozText(QStringLiteral("86,Export úspěšně proveden.")), vbInformation | vbOKOnly, windowTitle());
    // The window closes after success and after a reported failure alike.
    close();
}

bool frmExport::export_()
{
    // The wait cursor is pushed once. It is popped before every message box, and pushed again
    // after the attachment question.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto progress = [this](int done, int count) {
        // A zero count draws an empty bar instead of dividing by zero.
        KresliPrubeh(*picStatus, count ? float(done) / float(count) : 0.f, false);
    };
    // The box's text, as edited, stamps the release and is written to its list.
    const QString od = txtDatum->text();
    const QString folder = AppPath + QLatin1String(kSlozkaVydani);
    QStringList refused;
    try {
        status(QStringLiteral("115,Kontrola fotografií..."));
        ZajistiIndexPriloh(*Db);
        const std::vector<PrilohaRadek> missing = KontrolujPrilohy(*Db, AppPath, progress);
        // The bar goes back to empty after the check, so the photo export starts from zero.
        KresliPrubeh(*picStatus, 0, false);
        if (!missing.empty()) {
            QStringList names;
            for (const PrilohaRadek &r : missing)
                names << r.Soubor;
            // A file referenced by several records is named only once.
            names.removeDuplicates();
            QApplication::restoreOverrideCursor();
            const int answer = MsgBox(PrelozText(QStringLiteral(
                                          "486,Soubory těchto příloh nejsou ve složce img. Odstranit jejich záznamy?"))
                                          + QLatin1Char('\n') + names.join(QStringLiteral(", ")),
                                      vbYesNo | vbQuestion, windowTitle());
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (answer == vbYes)
                SmazPrilohy(*Ws, *Db, missing);
        }
        // A folder that cannot be made becomes a VbError, reported by fail like any other step's
        // error.
        if (!QDir().mkpath(folder))
            throw VbError(vberr::PathNotFound, QStringLiteral("Export"),
                          QStringLiteral("'%1': the folder cannot be made.").arg(folder));
        status(QStringLiteral("84,Export fotografií..."));
        // The attachments refused are collected and named only after the whole export succeeds.
        refused = ExportujPrilohy(*Db, AppPath, folder, RazitkoVydani(od.toLatin1()), progress);
        status(QStringLiteral("83,Export dat..."));
        ExportujProgram(AppPath, folder, RazitkoVydani(od.toLatin1()));
        ExportujKatalog(*Db, folder);
        ZapisSeznamVydani(folder, od);
        status(QString());
        // The export time is stored last, so a failed step leaves the stored date as it was.
        ZapisExport(*Db, QDateTime::currentDateTime());
    } catch (const VbError &e) {
        // On failure the cursor, stage text and bar are cleared before the error is shown.
        QApplication::restoreOverrideCursor();
        lbl->clear();
        SmazPrubeh(*picStatus);
        fail(e);
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (!refused.isEmpty())
        MsgBox(PrelozText(QStringLiteral(
                   "487,Tyto přílohy nebyly exportovány, jejich název není holé jméno souboru nebo patří souboru vydání:"))
                   + QLatin1Char('\n') + refused.join(QStringLiteral(", ")),
               vbExclamation, windowTitle());
    return true;
}
