#include "data/recordsave.h"

#include "dao.h"
#include "data/fielddefinitions.h"
#include "data/overviewquery.h"
#include "data/sections.h"
#include "data/sqlliteral.h"
#include "typeddate.h"
#include "variant.h"
#include "vberror.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

QString UpravDatum(const QString &text, const QDate &today)
{
    // The control's date cells read typed dates the same way, but refuse what they cannot
    // read for certain; a box empties it, so it reads generously, and a stored date it
    // shows with its time of day is read with the time dropped.
    const TypedDate read = readTypedDate(text, today, TypedDateRules{.looseForms = true, .timeOfDay = true});
    if (read.kind != TypedDate::Date)
        return QString();
    // Four digits of year, so that a year below 100 is never read again as a two-digit one.
    const QDate d = read.date;
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// The number a box's text stands for, as the old runtime read a typed number; nullopt
// where the runtime overflowed.
std::optional<double> typedNumber(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QChar(0x00A0));  // the regional grouping of the overview's numbers
    // The leading number alone, as the old runtime read it; hexadecimal and octal forms
    // are no numbers a user types into a catalog field.
    if (t.trimmed().startsWith(QLatin1Char('&')))
        return 0;
    return vbValChecked(t);
}

}  // namespace

QString UpravCislo(const QString &text)
{
    return vbStr(typedNumber(text).value_or(0)).trimmed();
}

namespace {

// The number of a box as its field holds it; none beyond the field's range.
std::optional<double> cisloPole(const QString &text)
{
    const std::optional<double> number = typedNumber(text);
    if (!number || std::abs(*number) > kNejvetsiCislo)
        return std::nullopt;
    return number;
}

}  // namespace

bool CisloVRozsahuPole(const QString &text)
{
    return cisloPole(text).has_value();
}

QString UpravCisloPole(const QString &text)
{
    const std::optional<double> number = cisloPole(text);
    return number ? TextCisla(*number) : text;
}

namespace {

// A double as a literal that the engine reads back as that very double.
QString doubleLiteral(double value)
{
    if (!std::isfinite(value))
        return value > 0 ? QStringLiteral("9e999") : QStringLiteral("-9e999");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A stored value as a literal that writes it back as it stands.
QString ulozenaHodnota(const Variant &value)
{
    return value.VarType() == vbDouble ? doubleLiteral(value.toDouble()) : CSQL(value);
}

}  // namespace

QString HodnotaPole(const PoleZaznamu &pole, const QDate &today)
{
    if (pole.Dana && !pole.Zmeneno)
        return ulozenaHodnota(*pole.Dana);
    switch (pole.Typ) {
    case TypPole::Text:
        return CSQL(pole.Text);
    case TypPole::Datum: {
        const QString date = UpravDatum(pole.Text, today);
        if (date.isEmpty())
            return CSQL(Variant::Null());
        return CSQL(Variant(*vbParseDate(date)));
    }
    case TypPole::Cislo:
        break;
    }
    // The number rule gives every digit the value needs: the number is stored as typed.
    // One beyond the field's range is never stored as another number.
    const std::optional<double> number = cisloPole(pole.Text);
    if (!number)
        throw VbError(vberr::Overflow, QStringLiteral("Oskal"), QStringLiteral("Overflow"));
    return CSQL(TextCisla(*number), true);
}

QString PoznamkaKUlozeni(const QString &vBoxu, const std::optional<Variant> &dana)
{
    if (!dana || dana->IsNull() || dana->IsEmpty() || !dana->toString().contains(QLatin1String("\r\n")))
        return vBoxu;
    QString text = vBoxu;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

qint32 DalsiKlic(dao::Database &db)
{
    const Variant counter = db.OpenRecordset(QStringLiteral("select inter from s_param"))->Fields(0).Value();
    const Variant highest = db.OpenRecordset(QStringLiteral("select max(inter) from katalog"))->Fields(0).Value();
    qint32 key = counter.IsNull() || counter.IsEmpty() ? 1 : counter.toLong();
    if (!highest.IsNull() && !highest.IsEmpty())
        key = std::max(key, highest.toLong() + 1);
    return std::max(key, 1);
}

namespace {

QString blankRecord(qint32 key, qint32 section)
{
    QStringList columns{QStringLiteral("inter")};
    QStringList values{CSQL(key)};
    for (const auto &[letter, blank] : {std::pair{"c", "''"}, std::pair{"n", "0"}, std::pair{"d", "null"}})
        for (int i = 1; i <= 30; ++i) {
            columns << QStringLiteral("pol%1%2").arg(i).arg(QLatin1String(letter));
            values << QLatin1String(blank);
        }
    columns << QStringLiteral("poznamka") << QStringLiteral("aktualizace") << QStringLiteral("sekce");
    values << QStringLiteral("''") << QStringLiteral("null") << CSQL(section);
    return QStringLiteral("Insert into Katalog (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
           + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A gone record stored again as the window read it, under its key, in `section`.
QString celyZaznam(qint32 key, qint32 section, const CelyRadek &row)
{
    QStringList columns{QStringLiteral("inter"), QStringLiteral("sekce")};
    QStringList values{CSQL(key), CSQL(section)};
    for (const auto &[name, value] : row) {
        columns << name;
        values << ulozenaHodnota(value);
    }
    return QStringLiteral("Insert into Katalog (") + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
           + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

// A record as stored, read as exactly as the window reads it (numbers as stored).
struct UlozenyRadek {
    Variant Sekce;
    Variant Poznamka;
    std::vector<Variant> Pole;
};

std::optional<UlozenyRadek> nactiRadek(dao::Database &db, const UkladanyZaznam &zaznam, qint32 key)
{
    QStringList names;
    for (const PoleZaznamu &pole : zaznam.Pole)
        names << pole.Jmeno;
    const QString fields = names.isEmpty() ? QString() : QStringLiteral(", ") + CteniPoli(names.join(QStringLiteral(", ")));
    auto rs = db.OpenRecordset(QStringLiteral("select Sekce, Poznamka") + fields + QStringLiteral(" from Katalog where Inter=")
                                   + CSQL(key),
                               dao::dbOpenForwardOnly);
    if (rs->Eof())
        return std::nullopt;
    UlozenyRadek row{(*rs)[0], (*rs)[1], {}};
    for (int i = 0; i < int(zaznam.Pole.size()); ++i)
        row.Pole.push_back((*rs)[2 + i]);
    return row;
}

// Whether the section's definition of a field is still the one a column name stands for
// ("Pol5N": field 5, a number), as the overview's query makes its names.
bool definiceTrva(const std::vector<DefinicePole> &definice, const QString &jmeno)
{
    return std::any_of(definice.begin(), definice.end(), [&jmeno](const DefinicePole &d) {
        return (d.Pol + d.Typ.toUpper()).compare(jmeno, Qt::CaseInsensitive) == 0;
    });
}

// The fields to write whose stored value is no longer the one expected (the window read
// it, or the user chose to write over it), and the note likewise.
StretZaznamu zmenenoMezitim(const UlozenyRadek &stored, const std::vector<bool> &writing,
                            const std::vector<std::optional<Variant>> &expected, bool writingNote,
                            const std::optional<Variant> &expectedNote)
{
    StretZaznamu stret;
    for (size_t i = 0; i < writing.size(); ++i)
        if (writing[i] && expected[i] && !(stored.Pole[i] == *expected[i]))
            stret.Pole.emplace_back(i, stored.Pole[i]);
    if (writingNote && expectedNote && !(stored.Poznamka == *expectedNote))
        stret.Poznamka = stored.Poznamka;
    return stret;
}

// Writes the chosen fields (and the note) of the record under `key`; the update time goes
// with anything written. Each field written empties its columns of the other two types:
// what they held is from before an earlier type change, and a change back would show it
// in place of the value written now.
void zapisPole(dao::Database &db, const UkladanyZaznam &zaznam, qint32 key, const std::vector<bool> &writing,
               bool writingNote, const QDateTime &now)
{
    QStringList assignments;
    for (size_t i = 0; i < writing.size(); ++i)
        if (writing[i]) {
            const QString &name = zaznam.Pole[i].Jmeno;
            assignments << name + QLatin1Char('=') + HodnotaPole(zaznam.Pole[i], now.date());
            for (const TypPole other : kTypyPoli)
                if (const QString letter = Pismeno(other); name.back().toUpper() != letter.front())
                    assignments << name.chopped(1) + letter + QStringLiteral("=null");
        }
    const QString where = QStringLiteral(" where inter=") + CSQL(key);
    if (!assignments.isEmpty())
        db.Execute(QStringLiteral("Update katalog set ") + assignments.join(QStringLiteral(", ")) + where);
    if (writingNote)
        db.Execute(QStringLiteral("Update katalog set poznamka=") + CSQL(zaznam.Poznamka) + QStringLiteral(",  aktualizace=")
                   + CSQL(Variant(now)) + where);
    else if (!assignments.isEmpty())
        db.Execute(QStringLiteral("Update katalog set aktualizace=") + CSQL(Variant(now)) + where);
}

// The slot of a window's column ("Pol5N": 5) and the type it was read as.
int slotSloupce(const QString &jmeno)
{
    return CisloPole(PolSloupce(jmeno));
}

// A record stored again: each field whose type is not the one the window read it in (its
// box's, or for a field the window does not show the section's definition then) is
// converted as the change of definitions converted the section's records. The fields
// whose value does not convert are added to the result: by their place in the window, or
// by caption.
void prevedPole(dao::Database &db, const UkladanyZaznam &zaznam, qint32 key, qint32 section,
                const std::vector<DefinicePole> &definitions, VysledekUlozeni &result)
{
    std::map<int, TypPole> then;
    for (const DefinicePole &d : zaznam.Definice)
        if (const std::optional<TypPole> type = TypPismene(d.Typ.toUpper()))
            then[CisloPole(d.Pol)] = *type;
    for (const PoleZaznamu &pole : zaznam.Pole)
        then[slotSloupce(pole.Jmeno)] = pole.Typ;
    std::vector<ZmenaTypu> plan;
    for (const DefinicePole &d : definitions) {
        const auto was = then.find(CisloPole(d.Pol));
        const std::optional<TypPole> type = TypPismene(d.Typ.toUpper());
        if (was != then.end() && type && was->second != *type)
            plan.push_back({was->first, was->second, *type, d.Nazev});
    }
    for (const DopadKonverze &d : DopadKonverzi(db, section, plan, key)) {
        if (!d.Neprevedene)
            continue;
        const auto shown = std::find_if(zaznam.Pole.begin(), zaznam.Pole.end(),
                                         [&d](const PoleZaznamu &pole) { return slotSloupce(pole.Jmeno) == d.Zmena.Pole; });
        if (shown != zaznam.Pole.end())
            result.Nezapsana.push_back(size_t(shown - zaznam.Pole.begin()));
        else
            result.NeprevedeneSkryte << d.Zmena.Nazev;
    }
    for (const ZmenaTypu &z : plan)
        for (const QString &sql : KonverzeSql(section, z, key))
            db.Execute(sql);
}

}  // namespace

std::optional<CelyRadek> NactiCelyRadek(dao::Database &db, qint32 inter)
{
    QStringList names;
    for (int i = 1; i <= 30; ++i)
        for (const TypPole type : kTypyPoli)
            names << QStringLiteral("Pol%1%2").arg(i).arg(Pismeno(type));
    names << QStringLiteral("Poznamka") << QStringLiteral("Aktualizace");
    auto rs = db.OpenRecordset(QStringLiteral("select ") + CteniPoli(names.join(QStringLiteral(", ")))
                                   + QStringLiteral(" from Katalog where Inter=") + CSQL(inter),
                               dao::dbOpenForwardOnly);
    if (rs->Eof())
        return std::nullopt;
    CelyRadek row;
    for (int i = 0; i < int(names.size()); ++i)
        row.emplace_back(names[i], (*rs)[i]);
    return row;
}

namespace {

// What a save writes, as the user's answers have made it: each field and the note, with
// the value each must still hold (the one the window read, or the one the user saw in the
// question and chose to write over).
struct PlanUlozeni {
    std::vector<bool> write;
    std::vector<std::optional<Variant>> expected;
    bool writeNote = false;
    std::optional<Variant> expectedNote;
    bool storeAgain = false;  // a gone record is to be stored again under its key

    explicit PlanUlozeni(const UkladanyZaznam &zaznam)
        : write(zaznam.Pole.size()), expected(zaznam.Pole.size()), writeNote(vytvari(zaznam) || zaznam.PoznamkaZmenena)
    {
        for (size_t i = 0; i < zaznam.Pole.size(); ++i) {
            write[i] = vytvari(zaznam) || zaznam.Pole[i].Zmeneno;
            if (!vytvari(zaznam))
                expected[i] = zaznam.Pole[i].Dana;
        }
        if (!vytvari(zaznam))
            expectedNote = zaznam.DanaPoznamka;
    }
    static bool vytvari(const UkladanyZaznam &zaznam) { return zaznam.Klic == 0 || zaznam.Kopie; }

    // The user's answer to fields changed meanwhile: written over, or left as they are.
    void prijmi(const StretZaznamu &stret, VolbaStretu choice)
    {
        for (const auto &[i, now] : stret.Pole) {
            if (choice == VolbaStretu::Moje)
                expected[i] = now;
            else
                write[i] = false;
        }
        if (stret.Poznamka) {
            if (choice == VolbaStretu::Moje)
                expectedNote = stret.Poznamka;
            else
                writeNote = false;
        }
    }
};

// One try of a save: its result, or the question that stands in its way with what the
// result held when it was met.
struct PokusUlozeni {
    VysledekUlozeni result;
    std::optional<StretZaznamu> stret;
};

// The fields the save writes, the plan's less each whose definition is not the window's
// any more (added to the result; a record stored again gets every value of the window,
// each in the column it was read from, and the conversion takes it from there).
std::vector<bool> zapisovanaPole(const UkladanyZaznam &zaznam, const std::vector<DefinicePole> &definitions,
                                 const PlanUlozeni &plan, bool insertAgain, VysledekUlozeni &result)
{
    std::vector<bool> writing = plan.write;
    for (size_t i = 0; i < zaznam.Pole.size(); ++i) {
        if (definiceTrva(definitions, zaznam.Pole[i].Jmeno))
            continue;
        result.JinaDefinice.push_back(i);
        // A record stored again keeps the value, converted where its field is of another
        // type now; a field gone has nowhere to show it.
        const bool gone = std::none_of(definitions.begin(), definitions.end(), [&](const DefinicePole &d) {
            return CisloPole(d.Pol) == slotSloupce(zaznam.Pole[i].Jmeno);
        });
        if (insertAgain ? gone : zaznam.Pole[i].Zmeneno)
            result.Nezapsana.push_back(i);
        writing[i] = false;
    }
    if (insertAgain)
        writing.assign(zaznam.Pole.size(), true);
    return writing;
}

// The save tried once, in a transaction that ends with this function: a question it meets
// is asked after it, with nothing of the catalog held while the user thinks.
PokusUlozeni ulozJednou(dao::Workspace &ws, dao::Database &db, const UkladanyZaznam &zaznam, const QDateTime &now,
                        const PlanUlozeni &plan)
{
    PokusUlozeni pokus;
    VysledekUlozeni &result = pokus.result;
    result.Klic = zaznam.Klic;
    const bool creating = PlanUlozeni::vytvari(zaznam);
    dao::Transaction trans(ws);
    std::optional<UlozenyRadek> stored;
    qint32 section = zaznam.Sekce;
    bool insertAgain = false;
    if (!creating) {
        stored = nactiRadek(db, zaznam, zaznam.Klic);
        if (stored) {
            section = stored->Sekce.IsNull() ? 0 : stored->Sekce.toLong();
        } else if (plan.storeAgain) {
            insertAgain = true;
        } else {
            pokus.stret = StretZaznamu{true, {}, std::nullopt};
            return pokus;
        }
    }
    // A record of no section no menu reaches.
    if (!SekceExistuje(db, section)) {
        result.Stav = VysledekUlozeni::BezSekce;
        return pokus;
    }
    // Moved into another section meanwhile: the window's fields are another section's.
    if (stored && zaznam.Sekce != 0 && section != zaznam.Sekce) {
        result.Stav = VysledekUlozeni::JinaSekce;
        result.Sekce = section;
        return pokus;
    }
    // A field whose type changed meanwhile has its value in another column now: what
    // the window holds for it belongs nowhere.
    const std::vector<DefinicePole> definitions = NactiDefinice(db, section);
    const std::vector<bool> writing = zapisovanaPole(zaznam, definitions, plan, insertAgain, result);
    const bool writingNote = plan.writeNote || insertAgain;

    if (stored) {
        StretZaznamu stret = zmenenoMezitim(*stored, writing, plan.expected, writingNote, plan.expectedNote);
        if (!stret.Pole.empty() || stret.Poznamka) {
            pokus.stret = std::move(stret);
            return pokus;
        }
    }

    qint32 key = zaznam.Klic;
    if (creating) {
        key = DalsiKlic(db);
        db.Execute(QStringLiteral("Update s_param set inter=") + CSQL(key + 1));
        db.Execute(blankRecord(key, section));
    } else if (insertAgain) {
        db.Execute(zaznam.Radek.empty() ? blankRecord(key, section) : celyZaznam(key, section, zaznam.Radek));
    }
    zapisPole(db, zaznam, key, writing, writingNote, now);
    if (insertAgain)
        prevedPole(db, zaznam, key, section, definitions, result);

    // What the window shows from now on, read before anyone else can write.
    const std::optional<UlozenyRadek> after = nactiRadek(db, zaznam, key);
    if (!after)
        throw VbError(dao::err::NoCurrentRecord, QStringLiteral("Oskal"), QStringLiteral("No current record."));
    trans.Commit();
    result.Klic = key;
    result.Ulozene = after->Pole;
    result.Zapsano = writing;
    result.UlozenaPoznamka = after->Poznamka;
    result.PoznamkaZapsana = writingNote;
    return pokus;
}

}  // namespace

VysledekUlozeni UlozZaznamDoKatalogu(dao::Workspace &ws, dao::Database &db, const UkladanyZaznam &zaznam,
                                     const QDateTime &now, const std::function<VolbaStretu(const StretZaznamu &)> &rozhodni)
{
    // A name goes into the statement as it stands: only a field of the catalog may.
    for (const PoleZaznamu &pole : zaznam.Pole)
        if (!JePoleKatalogu(pole.Jmeno))
            throw VbError(dao::err::ItemNotFound, QStringLiteral("Oskal"),
                          QStringLiteral("Item not found in this collection: ") + pole.Jmeno);

    const auto ask = [&rozhodni](const StretZaznamu &stret) {
        if (!rozhodni)
            throw stret.Smazan ? VbError(dao::err::NoCurrentRecord, QStringLiteral("Oskal"), QStringLiteral("No current record."))
                               : VbError(dao::err::DataChanged, QStringLiteral("Oskal"),
                                         QStringLiteral("The data has been changed by another user meanwhile."));
        return rozhodni(stret);
    };
    PlanUlozeni plan(zaznam);
    for (;;) {
        PokusUlozeni pokus = ulozJednou(ws, db, zaznam, now, plan);
        if (!pokus.stret)
            return std::move(pokus.result);
        const VolbaStretu choice = ask(*pokus.stret);
        if (choice == VolbaStretu::Zpet) {
            pokus.result.Stav = VysledekUlozeni::Zpet;
            return std::move(pokus.result);
        }
        if (!pokus.stret->Smazan) {
            plan.prijmi(*pokus.stret, choice);
        } else if (choice == VolbaStretu::Moje) {
            plan.storeAgain = true;
        } else {
            pokus.result.Stav = VysledekUlozeni::Smazan;
            return std::move(pokus.result);
        }
    }
}
