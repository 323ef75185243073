// A field's type and alignment and the letters the catalog stores them as: each letter
// reads back as what wrote it, and a letter that is none reads as nothing.
#include "data/fieldtype.h"

#include <QtTest>

class TestFieldType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // -1: the letter stands for no type.
    void type_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("type");
        QTest::newRow("text") << "C" << int(TypPole::Text);
        QTest::newRow("number") << "N" << int(TypPole::Cislo);
        QTest::newRow("date") << "D" << int(TypPole::Datum);
        QTest::newRow("small letter") << "n" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank before") << " C" << -1;
        QTest::newRow("blank after") << "D " << -1;
        QTest::newRow("two letters") << "CN" << -1;
        QTest::newRow("an alignment's letter") << "L" << -1;
        QTest::newRow("an old word") << "Text" << -1;
    }
    void type()
    {
        QFETCH(QString, letter);
        QFETCH(int, type);
        const std::optional<TypPole> read = TypPismene(letter);
        QCOMPARE(read ? int(*read) : -1, type);
        if (read)
            QCOMPARE(Pismeno(*read), letter);
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << "L" << int(ZarovnaniPole::Vlevo);
        QTest::newRow("centre") << "C" << int(ZarovnaniPole::NaStred);
        QTest::newRow("right") << "R" << int(ZarovnaniPole::Vpravo);
        QTest::newRow("small letter") << "r" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("blank after") << "L " << -1;
        QTest::newRow("a layout's own letter") << "N" << -1;
        QTest::newRow("a hidden column's letter") << "S" << -1;
        QTest::newRow("an old word") << "Vlevo" << -1;
    }
    void alignment()
    {
        QFETCH(QString, letter);
        QFETCH(int, alignment);
        const std::optional<ZarovnaniPole> read = ZarovnaniPismene(letter);
        QCOMPARE(read ? int(*read) : -1, alignment);
        if (read)
            QCOMPARE(Pismeno(*read), letter);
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
