// A field's type and alignment and the letters the catalog stores them as: each letter
// reads back as what wrote it, and a letter that is none reads as nothing.
#include "data/fieldtype.h"

#include <QtTest>

class TestFieldType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What one stored letter reads as, as a type and as an alignment; -1: none.
    void letters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("alignment");
        const int none = -1;
        QTest::newRow("C") << "C" << int(TypPole::Text) << int(ZarovnaniPole::NaStred);
        QTest::newRow("N") << "N" << int(TypPole::Cislo) << none;  // a layout's own letter, no alignment
        QTest::newRow("D") << "D" << int(TypPole::Datum) << none;
        QTest::newRow("L") << "L" << none << int(ZarovnaniPole::Vlevo);
        QTest::newRow("R") << "R" << none << int(ZarovnaniPole::Vpravo);
        QTest::newRow("a hidden column's letter") << "S" << none << none;
        QTest::newRow("small letter") << "c" << none << none;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("blank before") << " C" << none << none;
        QTest::newRow("blank after") << "L " << none << none;
        QTest::newRow("two letters") << "CN" << none << none;
        QTest::newRow("an old word") << "Text" << none << none;
    }
    void letters()
    {
        QFETCH(QString, letter);
        QFETCH(int, type);
        QFETCH(int, alignment);
        const std::optional<TypPole> typ = TypPismene(letter);
        const std::optional<ZarovnaniPole> zarovnani = ZarovnaniPismene(letter);
        QCOMPARE(typ ? int(*typ) : -1, type);
        QCOMPARE(zarovnani ? int(*zarovnani) : -1, alignment);
        // What a letter reads as writes that letter back.
        if (typ)
            QCOMPARE(Pismeno(*typ), letter);
        if (zarovnani)
            QCOMPARE(Pismeno(*zarovnani), letter);
    }

    // Every type has its own letter, and the list holds each type once.
    void everyTypeOnce()
    {
        QSet<QString> letters;
        for (const TypPole typ : kTypyPoli) {
            letters.insert(Pismeno(typ));
            QCOMPARE(TypPismene(Pismeno(typ)), std::optional<TypPole>(typ));
        }
        QCOMPARE(letters, (QSet<QString>{"C", "N", "D"}));
    }
};

QTEST_GUILESS_MAIN(TestFieldType)
#include "tst_fieldtype.moc"
