// Figures for the field definitions save: one field's type changed on a section of many
// records, through the save itself (definitions of both tables and the conversion of every
// record's value, in one transaction), beside one bare UPDATE of the same column on the
// raw SQLite API, a trivial expression of the old column written into the new one for
// every record of the section: the floor. Text to number (numbers as users type them, a
// decimal comma, every tenth value a word), number to text and text to date (every tenth
// a word), each with its floor and the ratio; and the count of what the text to number
// change would leave behind, which the definitions window asks about before the save.
// bench_definitions [--records N]; each figure on a line of its own, "name: value unit".
#include "benchsupport.h"
#include "common/globals.h"
#include "data/fielddefinitions.h"
#include "gencatalog.h"
#include "jetsql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kRuns = 3;

int collateJetcz(void *, int aLen, const void *a, int bLen, const void *b)
{
    return jet::collateUtf8(static_cast<const char *>(a), aLen, static_cast<const char *>(b), bLen);
}

// A type change measured: the field, its types and the floor's statement.
struct Zmena {
    const char *name;
    int pole;
    const char *from;
    const char *to;
    const char *bare;
};

const Zmena kZmeny[] = {
    {"c_to_n", 11, "C", "N", "UPDATE Katalog SET Pol11n = CAST(replace(Pol11c, ',', '.') AS REAL) WHERE Sekce = 1"},
    {"n_to_c", 12, "N", "C", "UPDATE Katalog SET Pol12c = CAST(Pol12n AS TEXT) WHERE Sekce = 1"},
    {"c_to_d", 13, "C", "D", "UPDATE Katalog SET Pol13d = Pol13c WHERE Sekce = 1"},
};

// The field back to its old type, its new column empty.
void reset(dao::Database &db, const Zmena &z)
{
    for (const char *table : {"Definice", "VychoziDefinice"})
        db.Execute(QStringLiteral("update %1 set typ='%2' where pol='Pol%3'").arg(QLatin1String(table), QLatin1String(z.from)).arg(z.pole));
    db.Execute(QStringLiteral("update katalog set pol%1%2=null").arg(z.pole).arg(QString::fromLatin1(z.to).toLower()));
}

double bareUpdate(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_create_collation(db, "JETCZ", SQLITE_UTF8, nullptr, collateJetcz);
    QElapsedTimer t;
    t.start();
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bare update: %s\n", error);
        sqlite3_free(error);
    }
    const double ms = msSince(t);
    sqlite3_close(db);
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int records = recordsArgument(app.arguments(), 100000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QIRData.mdb"));
    GenOptions o;
    o.records = records;
    o.sections = 1;
    o.extraFields = {0};  // Pol11C, its own value for each record
    std::printf("bench_definitions: %d records in one section (%s build)\n", records, OSKAL_BUILD_TYPE);
    CreateCatalogFile(QStringLiteral(OSKAL_APP_DIR "/QIRData.upg"), path, o);
    Ws = std::make_unique<dao::Workspace>();
    Db = Ws->OpenDatabase(path);
    // Numbers as users type them: a decimal comma, and every tenth value a word; numbers
    // with a fraction; dates as users type them, every tenth a word.
    Db->Execute(QStringLiteral("update katalog set pol11c = case when inter % 10 = 0 then 'neuvedeno' "
                               "else (inter % 1000) || ',' || (inter % 7) end, "
                               "pol12n = (inter % 1000) + (inter % 7) / 8.0, "
                               "pol13c = case when inter % 10 = 0 then 'neuvedeno' "
                               "else (1 + inter % 28) || '.' || (1 + inter % 12) || '.' || (1900 + inter % 120) end"));

    for (const Zmena &z : kZmeny) {
        std::vector<double> saves;
        std::vector<double> bare;
        std::vector<double> questions;
        for (int run = 0; run < kRuns; ++run) {
            reset(*Db, z);
            std::vector<RadekDefinice> rows = NactiUlozeneDefinice(*Db, 1);
            rows[size_t(z.pole - 1)].Typ = QLatin1String(z.to);
            QElapsedTimer t;
            t.start();
            DopadKonverzi(*Db, 1, PlanKonverze(*Db, 1, rows));
            questions.push_back(msSince(t));
            t.restart();
            UlozDefiniceSekce(*Ws, *Db, 1, rows);
            saves.push_back(msSince(t));
            reset(*Db, z);
            bare.push_back(bareUpdate(path, z.bare));
        }
        const QByteArray name = z.name;
        print(("definitions_type_change_" + name).constData(), median(saves), "ms");
        print(("bare_sql_update_" + name).constData(), median(bare), "ms");
        print(z.name == std::string_view("c_to_n") ? "definitions_to_bare_ratio"
                                                    : ("definitions_to_bare_ratio_" + name).constData(),
              median(saves) / median(bare), "x");
        print(("definitions_type_change_question_" + name).constData(), median(questions), "ms");
    }
    Db.reset();
    Ws.reset();
    return 0;
}
