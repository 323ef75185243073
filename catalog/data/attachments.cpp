#include "data/attachments.h"

#include "common/messages.h"
#include "dao.h"
#include "data/overviewquery.h"
#include "data/sqlliteral.h"
#include "fso.h"
#include "variant.h"
#include "vberror.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString key(qint32 inter)
{
    return CSQL(Variant(inter), true);
}

VbError limitError(const QString &message)
{
    return VbError(vberr::Overflow, QStringLiteral("Oskal"), PrelozText(message));
}

// A record with attachment 255 takes no more.
VbError plnyZaznam()
{
    return limitError(QStringLiteral("481,Záznam již má 255 náhledů a dokumentů."));
}

Priloha current(dao::Recordset &rs)
{
    Priloha p;
    p.Poradi = rs[QStringLiteral("Poradi")].toLong();
    const Variant soubor = rs[QStringLiteral("Soubor")];
    const Variant popis = rs[QStringLiteral("Popis")];
    p.Soubor = soubor.IsNull() ? QString() : soubor.toString();
    p.Popis = popis.IsNull() ? QString() : popis.toString();
    return p;
}

// Which side of a copy into img/ failed.
enum class Strana { Zdroj, Slozka };

// Why a copy into img/ failed, in words the user can act on; where a file of that name
// was to be replaced, that it is as it was.
[[noreturn]] void copyFailed(int code, Strana strana, const QString &folder, bool replacing)
{
    int number = vberr::PathFileAccessError;
    QString reason;
    if (strana == Strana::Zdroj && (code == ENOENT || code == ENOTDIR)) {
        number = vberr::FileNotFound;
        reason = PrelozText(QStringLiteral("602,Vybraný soubor už neexistuje."));
    } else if (strana == Strana::Zdroj) {
        number = vberr::DeviceIOError;
        reason = PrelozText(
            QStringLiteral("603,Vybraný soubor nelze přečíst: chybí k němu oprávnění nebo disk, na kterém leží, není dostupný."));
    } else if (code == ENOSPC || code == EDQUOT || code == EFBIG) {
        number = vberr::DiskFull;
        reason = PrelozText(QStringLiteral("605,Na disku se složkou náhledů a dokumentů není pro soubor dost místa."));
    } else if (code == EACCES || code == EPERM || code == EROFS) {
        number = vberr::PermissionDenied;
        reason = PrelozText(QStringLiteral("604,Do složky náhledů a dokumentů nelze zapisovat:")) + QLatin1Char(' ') + folder;
    } else {
        reason = PrelozText(QStringLiteral("606,Soubor nelze zkopírovat do složky náhledů a dokumentů:")) + QLatin1Char(' ')
                 + QString::fromLocal8Bit(std::strerror(code));
    }
    if (replacing)
        reason += QLatin1Char('\n') + PrelozText(QStringLiteral("607,Soubor stejného jména ve složce zůstal beze změny."));
    throw VbError(number, QStringLiteral("Oskal"), reason);
}

struct Descriptor {
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

// A file by a name beside an attachment's, removed with this unless the name is cleared.
struct Beside {
    ~Beside()
    {
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
    QString path;
};

// A file being written beside its destination: removed unless it took the destination's
// name (path cleared).
struct Temporary {
    explicit Temporary(const QString &name)
        : fd(::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600))
    {
        if (fd >= 0)
            path = name;
    }
    ~Temporary()
    {
        close();
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    int close()
    {
        const int result = fd >= 0 ? ::close(fd) : 0;
        fd = -1;
        return result;
    }
    int fd;
    QString path;
};

void copyBytes(int in, int out, const QString &folder, bool replacing)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0)
            return;
        if (got < 0 && errno != EINTR)
            copyFailed(errno, Strana::Zdroj, folder, replacing);
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                copyFailed(errno, Strana::Slozka, folder, replacing);
            done += std::max<ssize_t>(put, 0);
        }
    }
}

// Writes what `in` (described by `st`) holds to `out`, whole and onto the disk, with the
// permissions `mode` and its modification time: the program shows file dates.
void writeWhole(int in, const struct stat &st, mode_t mode, Temporary &out, const QString &folder, bool replacing)
{
    if (out.fd < 0)
        copyFailed(errno, Strana::Slozka, folder, replacing);
    ::fchmod(out.fd, mode);
    copyBytes(in, out.fd, folder, replacing);
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::futimens(out.fd, times);
    if (::fsync(out.fd) != 0 || out.close() != 0)
        copyFailed(errno, Strana::Slozka, folder, replacing);
}

void syncFolder(const QString &folder)
{
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

}  // namespace

DruhSouboru DruhPrilohy(const QString &soubor)
{
    const QString end = soubor.right(3).toLower();
    if (end == QLatin1String("jpg") || end == QLatin1String("gif"))
        return DruhSouboru::Obrazek;
    if (end == QLatin1String("pdf"))
        return DruhSouboru::Pdf;
    return DruhSouboru::Dokument;
}

bool JeHolyNazev(const QString &soubor)
{
    return !soubor.isEmpty() && !soubor.contains(QLatin1Char('/')) && !soubor.contains(QLatin1Char('\\'))
           && soubor != QLatin1String(".") && soubor != QLatin1String("..") && !soubor.contains(QChar(0));
}

QString CestaPrilohy(const QString &appPath, const QString &soubor)
{
    if (!JeHolyNazev(soubor))
        return QString();
    const QString folder = appPath + QStringLiteral("img/");
    const QString exact = folder + soubor;
    if (QFileInfo::exists(exact))
        return exact;
    // Catalogs kept where names had no case name "FOTO.jpg" for foto.JPG.
    QDirIterator files(folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        if (files.fileName().compare(soubor, Qt::CaseInsensitive) == 0)
            return files.filePath();
    }
    return exact;
}

QString DotazPriloh(qint32 inter)
{
    return QStringLiteral("select * from Obrazky where inter=") + key(inter) + QStringLiteral(" Order by poradi");
}

QString DotazPrilohy(qint32 inter, qint32 poradi)
{
    return QStringLiteral("select * from Obrazky where inter=") + key(inter) + QStringLiteral(" and poradi=") + key(poradi);
}

QString DotazPoznamky(qint32 inter)
{
    return QStringLiteral("Select poznamka from katalog where inter=") + key(inter);
}

std::vector<Priloha> NactiPrilohy(dao::Database &db, qint32 inter)
{
    std::vector<Priloha> list;
    for (auto rs = db.OpenRecordset(DotazPriloh(inter)); !rs->Eof(); rs->MoveNext())
        list.push_back(current(*rs));
    return list;
}

std::optional<Priloha> NactiPrilohu(dao::Database &db, qint32 inter, qint32 poradi)
{
    auto rs = db.OpenRecordset(DotazPrilohy(inter, poradi));
    if (rs->Eof())
        return std::nullopt;
    return current(*rs);
}

std::optional<QString> NactiPoznamku(dao::Database &db, qint32 inter)
{
    auto rs = db.OpenRecordset(DotazPoznamky(inter));
    if (rs->Eof())
        return std::nullopt;
    const Variant note = (*rs)[0];
    return note.IsNull() ? QString() : note.toString();
}

qint32 DalsiPoradi(dao::Database &db, qint32 inter)
{
    auto rs = db.OpenRecordset(QStringLiteral("Select max(poradi) from obrazky where inter=") + key(inter));
    const Variant highest = (*rs)[0];
    return highest.IsNull() ? 1 : highest.toLong() + 1;
}

int PocetDalsichPriloh(dao::Database &db, const QString &appPath, const QString &soubor, qint32 inter, qint32 poradi)
{
    const QString file = CestaPrilohy(appPath, soubor);
    int count = 0;
    // The names compare without regard to case; which file each finds decides.
    for (auto rs = db.OpenRecordset(QStringLiteral("select inter, poradi, soubor from obrazky where soubor=")
                                    + CSQL(Variant(soubor)));
         !rs->Eof(); rs->MoveNext()) {
        const bool replaced = (*rs)[0].toLong() == inter && (*rs)[1].toLong() == poradi;
        if (!replaced && CestaPrilohy(appPath, (*rs)[2].toString()) == file)
            ++count;
    }
    return count;
}

struct KopiePrilohy::Stav {
    QString cil;
    QString folder;
    bool replacing = false;
    std::unique_ptr<Temporary> copy;
    // The replaced file under another name, from the rename until the copy is kept.
    Beside aside;
    bool published = false;

    ~Stav()
    {
        if (!published)
            return;
        // Not kept: the old file takes its name back, or the name goes where there was none.
        // Where the old file cannot, it stays aside: better a stray file than none.
        if (aside.path.isEmpty())
            ::unlink(QFile::encodeName(cil).constData());
        else
            ::rename(QFile::encodeName(std::exchange(aside.path, QString())).constData(), QFile::encodeName(cil).constData());
        syncFolder(folder);
    }
};

KopiePrilohy::KopiePrilohy(const QString &zdroj, const QString &cil) : m(std::make_unique<Stav>())
{
    m->cil = cil;
    m->folder = QFileInfo(cil).absolutePath();
    m->replacing = QFileInfo::exists(cil);
    const QString &folder = m->folder;
    const bool replacing = m->replacing;
    // The read-only mark holds for root too, whom the system lets write anywhere.
    if (FileSystemObject().GetAttributes(folder) & FileSystemObject::ReadOnly)
        copyFailed(EACCES, Strana::Slozka, folder, replacing);
    const Descriptor in(::open(QFile::encodeName(zdroj).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0)
        copyFailed(errno, Strana::Zdroj, folder, replacing);
    m->copy = std::make_unique<Temporary>(FileSystemObject().TemporaryName(cil));
    // The chosen file's permissions, but for the execute bits: an attachment is a document,
    // and the bit its source carried (every file of a FAT stick or a share does) must not
    // come along.
    writeWhole(in.fd, st, st.st_mode & 0666, *m->copy, folder, replacing);
}

KopiePrilohy::~KopiePrilohy() = default;

void KopiePrilohy::Zverejni()
{
    Stav &s = *m;
    const QByteArray cil = QFile::encodeName(s.cil);
    // What is there now is what a failure gives back.
    struct stat there {};
    s.replacing = ::lstat(cil.constData(), &there) == 0;
    if (s.replacing) {
        // The way back: a second name for the old file, or where the folder's file system
        // has none, a copy of it.
        const QString aside = FileSystemObject().TemporaryName(s.cil);
        if (::link(cil.constData(), QFile::encodeName(aside).constData()) == 0) {
            s.aside.path = aside;
        } else {
            const Descriptor old(::open(cil.constData(), O_RDONLY | O_CLOEXEC));
            struct stat st {};
            if (old.fd < 0 || ::fstat(old.fd, &st) != 0)
                copyFailed(errno, Strana::Slozka, s.folder, true);
            Temporary copy(aside);
            writeWhole(old.fd, st, st.st_mode & 07777, copy, s.folder, true);
            s.aside.path = copy.path;
            copy.path.clear();
        }
    }
    if (::rename(QFile::encodeName(s.copy->path).constData(), cil.constData()) != 0)
        copyFailed(errno, Strana::Slozka, s.folder, s.replacing);
    s.copy->path.clear();
    s.published = true;
    // The new name is on the disk once its folder is.
    syncFolder(s.folder);
}

void KopiePrilohy::Ponech()
{
    m->published = false;
    const Beside replaced{std::exchange(m->aside.path, QString())};
}

void OverPrilohu(dao::Database &db, qint32 inter, qint32 poradi, const QString &soubor, const QString &popis)
{
    if (!JeHolyNazev(soubor) || soubor.size() > kDelkaSouboru)
        throw limitError(QStringLiteral("479,Název souboru musí být holé jméno souboru nejvýše o 50 znacích."));
    if (popis.size() > kDelkaPopisu)
        throw limitError(QStringLiteral("480,Popis náhledu může mít nejvýše 50 znaků."));
    if (!NactiPrilohu(db, inter, poradi) && DalsiPoradi(db, inter) > kNejvyssiPoradi)
        throw plnyZaznam();
}

void OverStavPrilohy(dao::Database &db, qint32 inter, const std::optional<Priloha> &nactena)
{
    if (!NactiPoznamku(db, inter))
        throw VbError(dao::err::DataChanged, QStringLiteral("Oskal"),
                      PrelozText(QStringLiteral("552,Záznam mezitím smazala jiná stanice nebo obnova dat. Nic nebylo uloženo.")));
    if (!nactena)
        return;
    const std::optional<Priloha> now = NactiPrilohu(db, inter, nactena->Poradi);
    if (!now || now->Soubor != nactena->Soubor || now->Popis != nactena->Popis)
        throw VbError(dao::err::DataChanged, QStringLiteral("Oskal"),
                      PrelozText(QStringLiteral(
                          "551,Náhled nebo dokument mezitím změnila nebo odebrala jiná stanice nebo obnova dat. Nic nebylo uloženo.")));
}

qint32 UlozPrilohu(dao::Workspace &ws, dao::Database &db, qint32 inter, const std::optional<Priloha> &nactena,
                   const QString &soubor, const QString &popis, const QDateTime &now, KopiePrilohy *kopie)
{
    const qint32 poradi = nactena ? nactena->Poradi : 0;
    OverPrilohu(db, inter, poradi, soubor, popis);
    dao::Transaction trans(ws);
    OverStavPrilohy(db, inter, nactena);
    const QString values = QStringLiteral("soubor=") + CSQL(Variant(soubor)) + QStringLiteral(", popis=")
                           + CSQL(Variant(popis)) + QStringLiteral(", aktualizace=") + CSQL(Variant(now));
    qint32 number = poradi;
    if (poradi >= 1 && poradi <= kNejvyssiPoradi)
        db.Execute(QStringLiteral("update obrazky set ") + values + QStringLiteral(" where inter=") + key(inter)
                   + QStringLiteral(" and poradi=") + key(poradi));
    if (poradi < 1 || poradi > kNejvyssiPoradi || db.RecordsAffected() == 0) {
        number = DalsiPoradi(db, inter);
        if (number > kNejvyssiPoradi)
            throw plnyZaznam();
        db.Execute(QStringLiteral("Insert into obrazky (Inter, Poradi, Soubor, Popis, Aktualizace) values (") + key(inter)
                   + QStringLiteral(", ") + key(number) + QStringLiteral(", ") + CSQL(Variant(soubor))
                   + QStringLiteral(", ") + CSQL(Variant(popis)) + QStringLiteral(", ") + CSQL(Variant(now))
                   + QLatin1Char(')'));
    }
    // The file last, the commit right after: a rename that fails takes the row back, and a
    // commit that fails gives the old file back from aside. The other way round, a rename
    // failing after the commit would leave the row stored and naming a file img/ does not
    // hold, with no way to take it back.
    if (kopie)
        kopie->Zverejni();
    trans.Commit();
    if (kopie)
        kopie->Ponech();
    return number;
}

void OdeberPrilohu(dao::Workspace &ws, dao::Database &db, qint32 inter, const Priloha &nactena, const QDateTime &now)
{
    const qint32 poradi = nactena.Poradi;
    if (poradi < 1)
        return;
    dao::Transaction trans(ws);
    OverStavPrilohy(db, inter, nactena);
    db.Execute(QStringLiteral("delete * from obrazky where inter=") + key(inter) + QStringLiteral(" and poradi=")
               + key(poradi));
    qint32 next = poradi;
    for (const Priloha &p : NactiPrilohy(db, inter)) {
        if (p.Poradi < poradi)
            continue;
        if (p.Poradi != next)
            db.Execute(QStringLiteral("Update obrazky set poradi=") + key(next) + QStringLiteral(", aktualizace=")
                       + CSQL(Variant(now)) + QStringLiteral(" where inter=") + key(inter)
                       + QStringLiteral(" and poradi=") + key(p.Poradi));
        ++next;
    }
    trans.Commit();
}

QString DotazDetailu(const QString &seznamPoli, qint32 inter)
{
    return QStringLiteral("select ") + CteniPoli(seznamPoli) + QStringLiteral(", poznamka from Katalog where inter=") + key(inter);
}

std::optional<RadekDetailu> NactiRadekDetailu(dao::Database &db, const QString &seznamPoli, qint32 inter)
{
    auto rs = db.OpenRecordset(DotazDetailu(seznamPoli, inter));
    if (rs->Eof())
        return std::nullopt;
    RadekDetailu radek;
    // The note is the query's last field.
    for (int i = 0; i + 1 < rs->FieldCount(); ++i)
        radek.Pole.push_back((*rs)[i]);
    radek.Poznamka = (*rs)[QStringLiteral("poznamka")];
    return radek;
}
