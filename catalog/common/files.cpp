/*
 * Opens files, starts programs, waits for processes and downloads files by passing the calls on to
 * the process and net helpers. Both starts send their raw result through vysledekSpusteni. There,
 * a value above 32 is returned unchanged. Anything else causes a beep and a message box whose text
 * comes from ChybaOtevreni, with the file's name added when that text ends in a colon, and 0 is
 * returned. Callers therefore see 0 for every failure, and the specific code stays inside this
 * file.
 */
#include "common/files.h"

#include "msgbox.h"
#include "net.h"
#include "process.h"
#include "system.h"
#include "common/translation.h"
#include "common/utility.h"

#include <QDir>

QString DocasnaSlozka()
{
    QString path = sys::TempPath();
    // Without the trailing slash, callers can append "/" and a name without doubling the
    // separator.
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Texts that end in a colon are the ones that later get the file's name appended.
QString ChybaOtevreni(int result)
{
    switch (result) {
    case process::FileNotFound: return PrelozText(QStringLiteral("308,Soubor nebyl nalezen:"));
    case process::PathNotFound: return PrelozText(QStringLiteral("41,Cesta k souboru nebyla nalezena:"));
    case process::AccessDenied: return PrelozText(QStringLiteral("279,Přístup zakázán:"));
    case process::OutOfMemory: return PrelozText(QStringLiteral("168,Nedostatek paměti"));
    case process::BadFormat: return PrelozText(QStringLiteral("98,Chybný soubor nebo obraz souboru EXE"));
    case process::SharingViolation: return PrelozText(QStringLiteral("152,Narušeno sdílení:"));
    case process::AssociationIncomplete: return PrelozText(QStringLiteral("180,Neúplné (chybné) přiřazení souboru:"));
    case process::DdeTimeout: return PrelozText(QStringLiteral("379,Vypršel časový interval DDE"));
    case process::DdeFail: return PrelozText(QStringLiteral("96,Chybná DDE transakce"));
    case process::DdeBusy: return PrelozText(QStringLiteral("53,DDE je zaneprázdněno"));
    case process::NoAssociation: return PrelozText(QStringLiteral("310,Souboru není přiřazena žádná aplikace:"));
    case process::DllNotFound: return PrelozText(QStringLiteral("108,Knihovna DLL nebyla nalezena"));
    // Any code not listed, including an unknown one, gets the generic text.
    default: return PrelozText(QStringLiteral("177,Nepředvídaná chyba při otevírání souboru:"));
    }
}

namespace {

// The start's result; a failure is told, with the file's name where the text asks for it.
qint32 vysledekSpusteni(int result, const QString &soubor)
{
    // Values above 32 are the success values and pass through untouched.
    if (result > 32)
        return result;
    Pipni(400, 150);
    QString text = ChybaOtevreni(result);
    // The Chinese texts end in a full-width colon; the name belongs after it too.
    if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text += QLatin1Char(' ') + soubor;
    MsgBox(text, vbExclamation, PrelozText(QStringLiteral("209,Otevřít soubor")));
    // Every failure collapses to 0 once it has been shown.
    return 0;
}

}  // namespace

qint32 OtevriSoubor(const QString &soubor, const QString &parametry, const QString &slozka)
{
    // With an empty folder, the start runs in the file system's root directory.
    return vysledekSpusteni(process::ShellExecute(soubor, parametry, slozka.isEmpty() ? QDir::rootPath() : slozka), soubor);
}

qint32 SpustProgram(const QString &program, const QString &parametry, const QString &slozka)
{
    return vysledekSpusteni(process::StartProgram(program, parametry, slozka), program);
}

qint32 CekejNaProces(qint32 processId, bool block)
{
    return process::WaitForProcess(processId, block);
}

bool StahniSoubor(const QString &adresa, const QString &cil)
{
    return net::DownloadToFile(adresa, cil);
}
