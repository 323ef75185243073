/*
 * The attachment dialog for one record: LoadForm reads the attachment row and shows its
 * description and file, Vyhledat swaps in another file, Uložit writes the row and Smazat removes
 * it. The chosen file's bare name travels in img's "Tag" property and its full source path in
 * m_zdroj; both are set together by LoadForm and cmdHledat_Click and read by the save. The save
 * runs OverPrilohu, OverStavPrilohy, copyIn and then UlozPrilohu, which puts any prepared copy
 * into img/ with the row. A change by another workstation meanwhile closes the window in both save
 * and removal.
 */
#include "records/frmPriradObr.h"

#include "common/errorreport.h"
#include "common/globals.h"
#include "common/mainframe.h"
#include "common/translation.h"
#include "common/utility.h"
#include "dao.h"
#include "data/attachments.h"
#include "dialogs.h"
#include "msgbox.h"
#include "records/imagefit.h"
#include "system.h"
#include "vberror.h"
#include "waitcursor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Converts each of the four twip values to pixels on its own, so the layout below can keep the
// form's twip coordinates.
QRect twips(int left, int top, int width, int height)
{
    return QRect(sys::toPixels(left), sys::toPixels(top), sys::toPixels(width), sys::toPixels(height));
}

}  // namespace

frmPriradObr::frmPriradObr()
{
    setObjectName(QStringLiteral("frmPriradObr"));
    setWindowTitle(QStringLiteral("277,Přiřazení náhledu / dokumentu"));
    setFixedSize(sys::toPixels(8115), sys::toPixels(7095));

    Label1 = new QLabel(QStringLiteral("161,Název"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(60, 90, 870, 285));
    txtPopis = new QLineEdit(this);
    txtPopis->setObjectName(QStringLiteral("txtPopis"));
    txtPopis->setGeometry(twips(960, 60, 4935, 315));
    txtPopis->setMaxLength(kDelkaPopisu);
    HlidejDelkuBoxu(*txtPopis);
    lblSoubor = new QLabel(this);
    lblSoubor->setObjectName(QStringLiteral("lblSoubor"));
    lblSoubor->setAlignment(Qt::AlignCenter);
    lblSoubor->setTextFormat(Qt::PlainText);
    // Only a caption over the picture's place: the clicks are the picture's.
    lblSoubor->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblSoubor->setGeometry(twips(60, 510, 7995, 5985));
    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    img->hide();
    m_priloha = new PrilohaVBoxu(img, UmistiVPrirazeni);
    // A picture that turns out unreadable leaves its name, as one that cannot be read at all.
    connect(m_priloha, &PrilohaVBoxu::nelze, this, [this] { lblSoubor->setText(img->property("Tag").toString()); });
    // The four buttons share one row (top 6600 twips, 1395 × 375 twips) and differ only in their
    // left edge.
    const auto button = [this](const char *name, const QString &caption, int left) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(left, 6600, 1395, 375));
        return b;
    };
    cmdHledat = button("cmdHledat", QStringLiteral("21,Vyhledat"), 60);
    cmdUlozit = button("cmdUlozit", QStringLiteral("20,&Uložit"), 3780);
    cmdVymazat = button("cmdVymazat", QStringLiteral("19,Smazat"), 5220);
    cmdEnd = button("cmdEnd", QStringLiteral("17,&Konec"), 6660);
    connect(cmdHledat, &QPushButton::clicked, this, &frmPriradObr::cmdHledat_Click);
    connect(cmdUlozit, &QPushButton::clicked, this, &frmPriradObr::cmdUlozit_Click);
    connect(cmdVymazat, &QPushButton::clicked, this, &frmPriradObr::cmdVymazat_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
    PrelozFormular(*this, 0);
}

frmPriradObr::~frmPriradObr() = default;

void frmPriradObr::LoadForm(qint32 inter, qint32 poradi)
{
    // Clears what an earlier load left, so a record without an attachment keeps no old source path
    // or file name.
    m_klic = inter;
    m_poradi = poradi;
    m_zdroj.clear();
    img->setProperty("Tag", QString());
    const std::optional<Priloha> priloha = NactiPrilohu(*Db, inter, poradi);
    // Kept for the save and removal: nullopt marks a new attachment, which copyIn and UlozPrilohu
    // treat as such.
    m_nactena = priloha;
    // No row: a default caption, and Uložit and Smazat stay disabled until cmdHledat_Click enables
    // them once a file is chosen.
    if (!priloha) {
        txtPopis->setText(PrelozText(QStringLiteral("145,Náhled")));
        cmdVymazat->setEnabled(false);
        cmdUlozit->setEnabled(false);
        return;
    }
    // The user's description as it stands: no message number in it is translated.
    txtPopis->setText(priloha->Popis);
    img->setProperty("Tag", priloha->Soubor);
    const QString path = CestaPrilohy(AppPath, priloha->Soubor);
    UpravNahled(path, priloha->Soubor);
    m_zdroj = path;
}

void frmPriradObr::UpravNahled(const QString &path, const QString &soubor)
{
    const WaitCursor wait;
    // The name is shown first and cleared only when the preview succeeds, so a file that shows
    // nothing keeps its name in the frame.
    lblSoubor->setText(soubor);
    // A photo comes while the window answers.
    if (m_priloha->zobraz(path, soubor))
        lblSoubor->clear();
}

void frmPriradObr::cmdHledat_Click()
{
    const dialogs::FileRequest request{
        PrelozText(QStringLiteral("373,Vyhledání souboru náhledu nebo dokumentu")),
        PrelozText(QStringLiteral("195,Náhledy (*.jpg;*.gif)")) + QStringLiteral("|*.jpg;*.gif|")
            + PrelozText(QStringLiteral("471,Dokumenty (*.pdf;*.doc;*.txt)")) + QStringLiteral(" |*.pdf;*.doc;*.txt|")
            + PrelozText(QStringLiteral("367,Vše (*.*)")) + QStringLiteral(" |*.*")};
    const std::optional<QString> chosen = dialogs::OpenFileName(this, request);
    // A cancelled dialog or an empty choice leaves the window exactly as it was.
    if (!chosen || chosen->isEmpty())
        return;
    // Only the bare name is stored as the attachment's file, e.g. "C:/scans/a.jpg" becomes
    // "a.jpg"; the full path stays in m_zdroj as the copy's source.
    const QString soubor = QFileInfo(*chosen).fileName();
    img->setProperty("Tag", soubor);
    UpravNahled(*chosen, soubor);
    cmdVymazat->setEnabled(true);
    cmdUlozit->setEnabled(true);
    m_zdroj = *chosen;
}

bool frmPriradObr::copyIn(const QString &soubor, std::unique_ptr<KopiePrilohy> &kopie)
{
    // Where img/ is missing or is no folder, no copy could say why.
    const QString folder = AppPath + QStringLiteral("img");
    if (!QFileInfo(folder).isDir())
        throw VbError(vberr::PathNotFound, QStringLiteral("Oskal"),
                      PrelozText(QStringLiteral("528,Složka náhledů a dokumentů chybí nebo to není složka:")) + QLatin1Char(' ')
                          + folder);
    const QString target = CestaPrilohy(AppPath, soubor);
    const QFileInfo source(m_zdroj);
    // The source already is the file in img/, e.g. a loaded attachment saved with a new
    // description: nothing to copy, and `kopie` stays null.
    if (source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    if (QFileInfo::exists(target)) {
        // Replacing the file changes the attachment of every record that names it.
        const QString question = PrelozText(DruhPrilohy(soubor) == DruhSouboru::Obrazek
                                                ? QStringLiteral("146,Náhled již existuje v adresáři. Přepsat?")
                                                : QStringLiteral("472,Dokument již existuje v adresáři. Přepsat?"))
                                 + QLatin1Char('\n')
                                 + PrelozText(QStringLiteral("482,Počet dalších náhledů a dokumentů, které tento soubor zobrazují:"))
                                 + QLatin1Char(' ')
                                 + QString::number(PocetDalsichPriloh(*Db, AppPath, soubor, m_klic, m_nactena ? m_nactena->Poradi : 0));
        // Declining returns false; the caller then closes the window without saving.
        if (MsgBox(question, vbYesNo | vbExclamation, windowTitle()) != vbYes)
            return false;
    }
    // Only prepared here: UlozPrilohu puts it in place together with the row.
    kopie = std::make_unique<KopiePrilohy>(m_zdroj, target);
    return true;
}

bool frmPriradObr::zmenenoMezitim(const VbError &error)
{
    // Every other error is left to the caller's own report.
    if (error.Number() != dao::err::DataChanged)
        return false;
    // The window shows what is no longer so: it closes, and the preview shows what is.
    MsgBox(error.Description(), vbExclamation, windowTitle());
    reject();
    return true;
}

void frmPriradObr::cmdUlozit_Click()
{
    const QString soubor = img->property("Tag").toString();
    const QString popis = txtPopis->text();
    try {
        const WaitCursor wait;
        OverPrilohu(*Db, m_klic, m_poradi, soubor, popis);
        // Before the question, and again as the save writes: the file takes its place in
        // img/ only with the row; a copy not put in place is removed as the save ends.
        OverStavPrilohy(*Db, m_klic, m_nactena);
        std::unique_ptr<KopiePrilohy> kopie;
        // The user refused to overwrite: the window closes and nothing is written.
        if (!copyIn(soubor, kopie)) {
            reject();
            return;
        }
        // The copy's pointer may be null when the file already lies in img/.
        UlozPrilohu(*Ws, *Db, m_klic, m_nactena, soubor, popis, QDateTime::currentDateTime(), kopie.get());
    } catch (const VbError &error) {
        // A data-changed error has already been reported and the window rejected, so no second
        // failure message follows.
        if (zmenenoMezitim(error))
            return;
        Pipni(400, 150);
        ZobrazSelhani(error, PrelozText(QStringLiteral("345,Ukládání obrázku")),
                      {PrelozText(QStringLiteral("269,Při ukládání grafického souboru")) + QLatin1Char(' ') + m_zdroj
                       + QLatin1Char(' ') + PrelozText(QStringLiteral("7,došlo k chybě:"))});
        return;
    }
    accept();
}

void frmPriradObr::cmdVymazat_Click()
{
    if (MsgBox(PrelozText(QStringLiteral("412,Zrušit přiřazený náhled?")), vbYesNo, windowTitle()) != vbYes)
        return;
    // A removal the catalog refuses leaves the window as it was, the attachment in it.
    try {
        // A new attachment has no row to remove; the window is still emptied and accepted.
        if (m_nactena)
            OdeberPrilohu(*Ws, *Db, m_klic, *m_nactena, QDateTime::currentDateTime());
    } catch (const VbError &error) {
        if (zmenenoMezitim(error))
            return;
        Pipni(400, 150);
        ZobrazSelhani(error, windowTitle());
        return;
    }
    // Runs only after the removal succeeded, since a failure returned above with the window
    // unchanged.
    m_priloha->vyprazdni();
    img->setProperty("Tag", QString());
    lblSoubor->clear();
    m_zdroj.clear();
    txtPopis->clear();
    accept();
}
