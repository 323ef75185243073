// The overview's query of a section, built without any window, and the current
// overview's state that the windows share.
#include "common/globals.h"
#include "dao.h"
#include "data/currentoverview.h"
#include "data/overviewquery.h"
#include "data/schema.h"
#include "testsupport.h"
#include "vberror.h"

#include <QtTest>

namespace {

// "Pol Typ shown description caption", e.g. "3 n 1 0 Cena"
std::vector<DefinicePole> definitions(const QStringList &lines)
{
    // Each line is split on single spaces, so a line needs at least four words; a missing caption
    // reads as empty. "3 n 1 0 Cena" gives field "3", type "n", caption "Cena", shown and not the
    // description, always left-aligned.
    std::vector<DefinicePole> d;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        d.push_back({f[0], f[1], f.value(4), QStringLiteral("L"), f[2] == QLatin1String("1"), f[3] == QLatin1String("1")});
    }
    return d;
}

// A view of the current overview that records what it was asked and answers with a
// given outcome, at once or (`later`) when the test answers for it.
class View : public PohledPrehledu
{
public:
    AktualniPrehled::Vyber outcome = AktualniPrehled::Vyber::Nacteno;
    bool later = false;
    QStringList loads;
    int focused = 0;
    // Each request is logged, with " (all)" when iNic is set. With later set it returns nullopt,
    // so the test must call Odpovez for the answer.
    std::optional<AktualniPrehled::Vyber> NactiVyber(const QString &podminka, bool iNic) override
    {
        loads << podminka + (iNic ? QStringLiteral(" (all)") : QString());
        return later ? std::nullopt : std::optional(outcome);
    }
    // Fixed key and widths, so the test can see that AktualniKlic and SirkySloupcu come from the
    // attached view.
    qint32 AktualniKlic() const override { return 12; }
    std::vector<int> SirkySloupcu() const override { return {2000, 900}; }
    void SetFocus() override { ++focused; }
};

// Asks for a selection and records the answers it hears, in order.
struct Asker : QObject {
    QList<AktualniPrehled::Vyber> heard;
    void ask(const QString &condition, const QString &text = QString())
    {
        // The asker is given as the context of the answer, and what it hears lands in heard in the
        // order answered.
        Prehled().PoOdpovedi(Prehled().ZobrazVyber(condition, text), this, [this](AktualniPrehled::Vyber v) { heard << v; });
    }
};

// Waits up to 5 s until no request is pending. A timeout returns false, so the QVERIFY around it
// fails rather than hangs.
bool answered()
{
    return QTest::qWaitFor([] { return !Prehled().VyberCeka(); }, 5000);
}

}  // namespace

// Needed so that QTest::addColumn and QFETCH can carry Vyber values in data rows.
Q_DECLARE_METATYPE(AktualniPrehled::Vyber)

class TestOverviewQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Prehled() is shared by every test function: section and query are reset so none sees what
    // the one before left.
    void cleanup()
    {
        Prehled().NastavSekci(std::nullopt, QString());
        Prehled().NastavDotaz(DotazPrehledu());
    }

    // NastavAktualniSekci(0) still stores the tag "0", yet AktualniSekce reads it as no section at
    // all.
    void section()
    {
        QSignalSpy changed(&Prehled(), &AktualniPrehled::sekceZmenena);
        Prehled().NastavSekci(5, QStringLiteral("KNIHY"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(Prehled().NazevSekce(), QStringLiteral("KNIHY"));
        QCOMPARE(Prehled().TagSekce(), QStringLiteral("5"));
        QCOMPARE(AktualniSekce(), std::optional<qint32>(5));
        NastavAktualniSekci(0, QString());
        QCOMPARE(Prehled().TagSekce(), QStringLiteral("0"));
        QCOMPARE(AktualniSekce(), std::nullopt);
    }

    // A selection comes into force, with its readable text, only once the view has loaded
    // it; otherwise the one before stays. Without a view there is none, and none is asked.
    // Each request is answered once, from the event loop, never inside the call.
    void conditionInForce_data()
    {
        QTest::addColumn<AktualniPrehled::Vyber>("outcome");
        QTest::addColumn<QString>("condition");
        QTest::newRow("loaded") << AktualniPrehled::Vyber::Nacteno << "Katalog.pol1c like 'a*'";
        QTest::newRow("nothing selected") << AktualniPrehled::Vyber::Nic << "Katalog.pol1c";
        QTest::newRow("refused") << AktualniPrehled::Vyber::Odmitnuto << "Katalog.pol1c";
        QTest::newRow("locked") << AktualniPrehled::Vyber::Zamceno << "Katalog.pol1c";
    }
    void conditionInForce()
    {
        QFETCH(AktualniPrehled::Vyber, outcome);
        QFETCH(QString, condition);
        AktualniPrehled &prehled = Prehled();
        Asker asker;
        // With no view attached, the answer is Odmitnuto, and heard stays empty until the event
        // loop runs.
        asker.ask(QStringLiteral("x"), QStringLiteral("X"));
        QVERIFY(asker.heard.isEmpty());
        QVERIFY(answered());
        QCOMPARE(asker.heard, QList{AktualniPrehled::Vyber::Odmitnuto});
        prehled.NastavPodminku(QStringLiteral("x"), QStringLiteral("X"));
        QVERIFY(!prehled.Zobrazen());
        QCOMPARE(prehled.Podminka(), QString());
        QCOMPARE(prehled.AktualniKlic(), 0);
        QVERIFY(prehled.SirkySloupcu().empty());

        View view;
        prehled.Pripoj(&view);
        QVERIFY(PrehledOtevren());
        // The baseline condition is set before the spy, so only the requested change and the
        // detach are counted.
        prehled.NastavPodminku(QStringLiteral("Katalog.pol2n>=20"), QStringLiteral("Cena>=20"));
        QSignalSpy changed(&prehled, &AktualniPrehled::podminkaZmenena);
        view.outcome = outcome;
        asker.heard.clear();
        asker.ask(condition, QStringLiteral("Název je a*"));
        QVERIFY(answered());
        QCOMPARE(asker.heard, QList{outcome});
        QCOMPARE(view.loads, QStringList{condition});
        // For Nacteno the condition becomes "Katalog.pol1c like 'a*'"; every other outcome keeps
        // "Katalog.pol2n>=20" and its text "Cena>=20".
        const bool loaded = outcome == AktualniPrehled::Vyber::Nacteno;
        QCOMPARE(changed.size(), loaded ? 1 : 0);
        QCOMPARE(prehled.Podminka(), loaded ? condition : QStringLiteral("Katalog.pol2n>=20"));
        QCOMPARE(prehled.TextPodminky(), loaded ? QStringLiteral("Název je a*") : QStringLiteral("Cena>=20"));
        QCOMPARE(prehled.AktualniKlic(), 12);
        QCOMPARE(prehled.SirkySloupcu(), (std::vector<int>{2000, 900}));
        prehled.ZamerPohled();
        QCOMPARE(view.focused, 1);

        // The condition goes with the view that showed it.
        prehled.Odpoj(&view);
        QVERIFY(!PrehledOtevren());
        QCOMPARE(prehled.Podminka(), QString());
        QCOMPARE(prehled.TextPodminky(), QString());
        // Detaching clears a condition that was always set, so it signals once more: 2 after a
        // load, 1 otherwise.
        QCOMPARE(changed.size(), loaded ? 2 : 1);
    }

    // A request the view answers later: a second one before it gives the first up, and
    // only the second's condition comes into force; a view that goes gives its request
    // up; an asker that went hears nothing, and nothing fails.
    void answersOncePerRequest()
    {
        AktualniPrehled &prehled = Prehled();
        View view;
        view.later = true;
        prehled.Pripoj(&view);
        Asker first;
        Asker second;
        first.ask(QStringLiteral("a"), QStringLiteral("A"));
        second.ask(QStringLiteral("b"), QStringLiteral("B"));
        // Both requests reached the view, but only the second still awaits an answer.
        QVERIFY(prehled.VyberCeka());
        prehled.Odpovez(AktualniPrehled::Vyber::Nacteno);
        prehled.Odpovez(AktualniPrehled::Vyber::Nic);  // no request awaits it: nobody hears
        // The condition takes effect at Odpovez itself; the askers hear only later, from the event
        // loop.
        QCOMPARE(prehled.Podminka(), QStringLiteral("b"));
        QVERIFY(answered());
        QCOMPARE(first.heard, QList{AktualniPrehled::Vyber::Vzdano});
        QCOMPARE(second.heard, QList{AktualniPrehled::Vyber::Nacteno});

        auto gone = std::make_unique<Asker>();
        gone->ask(QStringLiteral("c"));
        gone.reset();
        // This request gives up the pending "c", and the detach gives up this one, hence two
        // Vzdano for first.
        first.ask(QStringLiteral("d"));
        prehled.Odpoj(&view);
        QVERIFY(answered());
        QCOMPARE(first.heard, (QList{AktualniPrehled::Vyber::Vzdano, AktualniPrehled::Vyber::Vzdano}));
        QCOMPARE(prehled.Podminka(), QString());
        // Every request reaches the view, including the ones given up later.
        QCOMPARE(view.loads, (QStringList{"a", "b", "c", "d"}));
    }

    void statements_data()
    {
        QTest::addColumn<QStringList>("defs");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("limit");  // -1: none
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("descriptionColumn");

        // Section 2, passed to SestavDotazPrehledu below, appears as sekce=2 in both statements.
        const QString from = QStringLiteral(" from Katalog where sekce=2");
        QTest::newRow("hidden fields stay out")
            << QStringList{"Pol1 c 1 0 Název", "Pol2 n 0 0 Cena", "Pol3 d 1 0 Datum"} << QString() << -1
            << "Inter, Pol1C, Pol3D" << "select Inter, Pol1C, Pol3D" + from + " order by Pol1C"
            << "select count(*)" + from << -1;
        QTest::newRow("no shown field orders by key")
            << QStringList{"Pol1 c 0 0 Název"} << QString() << -1
            << "Inter" << "select Inter" + from + " order by Inter" << "select count(*)" + from << -1;
        // Of the six only Pol30 of type d is kept: Pol0, Pol31, a name not of the form PolN and
        // type x are dropped. The order then falls to Pol30D, the first shown field left.
        QTest::newRow("a field that is none of the catalog's")
            << QStringList{"Pol31 c 1 0 A", "Pol1;drop c 1 0 B", "X1 c 1 0 C", "Pol0 n 1 0 D", "Pol2 x 1 0 E", "Pol30 d 1 0 F"}
            << QString() << -1 << "Inter, Pol30D" << "select Inter, Pol30D" + from + " order by Pol30D"
            << "select count(*)" + from << -1;
        // The condition is wrapped in brackets after AND, so its "or" cannot widen the section
        // filter.
        QTest::newRow("a condition narrows both statements")
            << QStringList{"Pol1 c 1 0 Název"} << "Pol1C like 'a*' or Pol1C is null" << -1 << "Inter, Pol1C"
            << "select Inter, Pol1C" + from + " AND (Pol1C like 'a*' or Pol1C is null) order by Pol1C"
            << "select count(*)" + from + " AND (Pol1C like 'a*' or Pol1C is null)" << -1;
        QTest::newRow("the limit reads no further")
            << QStringList{"Pol1 c 1 0 Název"} << QString() << 1000 << "Inter, Pol1C"
            << "select Inter, Pol1C" + from + " order by Pol1C limit 1000" << "select count(*)" + from << -1;
        // A limit of 0 is raised to 1.
        QTest::newRow("a limit of nothing shows one record")
            << QStringList{"Pol1 c 1 0 Název"} << QString() << 0 << "Inter, Pol1C"
            << "select Inter, Pol1C" + from + " order by Pol1C limit 1" << "select count(*)" + from << -1;
        // The column counts Inter as 0; the hidden Pol2 takes none, so Pol4C is 2.
        QTest::newRow("the description field's column")
            << QStringList{"Pol1 c 1 0 Název", "Pol2 n 0 0 Cena", "Pol4 c 1 1 Popis"} << QString() << -1
            << "Inter, Pol1C, Pol4C" << "select Inter, Pol1C, Pol4C" + from + " order by Pol1C"
            << "select count(*)" + from << 2;
    }
    void statements()
    {
        QFETCH(QStringList, defs);
        QFETCH(QString, condition);
        QFETCH(int, limit);
        // A limit of -1 in the data becomes no limit at all.
        const DotazPrehledu q = SestavDotazPrehledu(2, definitions(defs), condition,
                                                    limit < 0 ? std::nullopt : std::optional<qint32>(limit));
        QTEST(q.SeznamPoli, "fields");
        QTEST(q.Prikaz.Select(), "select");
        QTEST(q.Prikaz.Count(), "count");
        QTEST(q.SloupecPopisu, "descriptionColumn");
        // Sloupce starts with the key column, which has no name.
        QCOMPARE(int(q.PocetSloupcu), int(q.Sloupce.size()));
        QCOMPARE(q.Sloupce.front().Jmeno, QString());
    }

    // The shown columns carry what the overview's grid needs, in upper case.
    void columns()
    {
        // The key column plus Pol5N. The lower-case type "n" from the definition is upper-cased in
        // the name.
        const DotazPrehledu q = SestavDotazPrehledu(1, definitions({"Pol5 n 1 0 Cena"}));
        QCOMPARE(q.Sloupce.size(), size_t(2));
        QCOMPARE(q.Sloupce[1].Jmeno, QStringLiteral("Pol5N"));
        QCOMPARE(Pismeno(q.Sloupce[1].Typ), QStringLiteral("N"));
        QCOMPARE(q.Sloupce[1].Titulek, QStringLiteral("Cena"));
        QCOMPARE(q.Sloupce[1].Zarovnani, QStringLiteral("L"));
        // No field is marked as the description, so there is no title.
        QVERIFY(!q.TitulekPopisu);
    }

    // A description field that is not shown names the strip but has no column: the strip
    // must not show the next column's value.
    void hiddenDescription()
    {
        const DotazPrehledu q = SestavDotazPrehledu(1, definitions({"Pol1 c 1 0 Název", "Pol2 c 0 1 Poznámka"}));
        QCOMPARE(q.SloupecPopisu, -1);
        QCOMPARE(q.TitulekPopisu.value_or(QString()), QStringLiteral("Poznámka"));
    }

    // Read from a catalog, the definitions come in their order, and the statements run.
    void onCatalog()
    {
        QTemporaryDir dir;
        dao::Workspace ws;
        auto db = ws.CreateDatabase(dir.filePath(QStringLiteral("t.mdb")));
        VytvorTabulky(*db);
        // The 'Pol' placeholder becomes Pol1, Pol2, Pol3 in turn. Section 3 thus has Pol1 n
        // (Poradi 2, hidden) and Pol2 c (Poradi 1, shown); Pol3 belongs to section 4.
        const char *rows[] = {"(2, 'Pol', 0, 'n', 'Cena', 'R', 3)", "(1, 'Pol', 1, 'c', 'Název', 'L', 3)",
                              "(1, 'Pol', 1, 'c', 'Jiná sekce', 'L', 4)"};
        int field = 1;
        for (const char *r : rows)
            db->Execute(QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Nazev, Zarovnani, Sekce) values ")
                        + QString::fromUtf8(r).replace(QStringLiteral("'Pol'"), QStringLiteral("'Pol%1'").arg(field++)));
        db->Execute(QStringLiteral("insert into Katalog (Inter, Pol2C, Sekce) values (1, 'b', 3), (2, 'a', 3), (3, 'c', 4)"));
        // Ordered by Poradi, so Pol2 "Název" comes first, and section 4's row is left out.
        const auto defs = NactiDefinice(*db, 3);
        QCOMPARE(defs.size(), size_t(2));
        QCOMPARE(defs[0].Nazev, QStringLiteral("Název"));
        QVERIFY(defs[0].Zobraz);
        QVERIFY(!defs[1].Zobraz);
        const DotazPrehledu q = SestavDotazPrehledu(3, defs, QStringLiteral("Inter > 0"), 10);
        QCOMPARE(q.SeznamPoli, QStringLiteral("Inter, Pol2C"));
        // Ordered by Pol2C, key 2 ('a') comes before key 1 ('b'). Record 3 is in section 4, so the
        // count is 2.
        auto records = db->OpenRecordset(q.Prikaz.Select());
        QCOMPARE(records->Fields(0).Value().toLong(), 2);  // 'a' first
        QCOMPARE(db->OpenRecordset(q.Prikaz.Count())->Fields(0).Value().toLong(), 2);
    }
};

// Runs without a GUI; the event loop still serves qWaitFor and the queued answers.
QTEST_GUILESS_MAIN(TestOverviewQuery)
#include "tst_overviewquery.moc"
