// How long a connection to the catalog waits for another's lock: what a reader of its own
// (a drop-down list's) is given, and the short wait of a command that may be refused,
// after which the usual wait holds again.
#include "catalogfixture.h"
#include "data/cataloglock.h"

#include <QtTest>

class TestCatalogLock : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::CatalogFolder> m_folder;

private Q_SLOTS:
    void init() { m_folder = std::make_unique<testsupport::CatalogFolder>(); }
    void cleanup() { m_folder.reset(); }

    void usualWaitComesBack_data()
    {
        QTest::addColumn<int>("usual");
        QTest::addColumn<int>("brief");
        QTest::newRow("the usual two seconds") << 2000 << 100;
        QTest::newRow("no wait at all") << 0 << 50;
        QTest::newRow("shorter than the brief one") << 10 << 100;
    }
    void usualWaitComesBack()
    {
        QFETCH(int, usual);
        QFETCH(int, brief);
        Db->Execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(usual));
        QCOMPARE(ObvykleCekani(*Db), usual);
        {
            const KratkeCekani cekani(*Db, brief);
            QCOMPARE(ObvykleCekani(*Db), brief);
        }
        QCOMPARE(ObvykleCekani(*Db), usual);
    }
};

QTEST_GUILESS_MAIN(TestCatalogLock)
#include "tst_cataloglock.moc"
