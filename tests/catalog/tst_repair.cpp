// The repair of the catalog file that holding Ctrl at start asks for.
#include "common/globals.h"
#include "dao.h"
#include "freshcatalog.h"
#include "startup/oprava.h"
#include "testsupport.h"

#include <QtTest>

class TestRepair : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // Resolves a name inside the current test's folder, so it works only between init and cleanup
    // while m_folder is set.
    QString file(const QString &name) const { return m_folder->file(name); }
    QString catalog() const { return file(QStringLiteral("QIRData.mdb")); }

    // A missing or unreadable file reads as an empty array, so a size check on it sees 0 rather
    // than a failure.
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // QVERIFY inside this helper returns only from prepare, so a failed build is recorded but the
    // calling test still runs on.
    void prepare(const QStringList &statements)
    {
        QVERIFY(testsupport::freshCatalog(m_folder->path(), statements));
    }

    static QStringList tables(dao::Database &db)
    {
        // Refresh first, so the names come from the file as the repair left it and not from an
        // earlier snapshot of the collection.
        db.TableDefs().Refresh();
        QStringList names;
        for (int i = 0; i < db.TableDefs().Count(); ++i)
            names << db.TableDefs()[i].Name();
        return names;
    }

private Q_SLOTS:
    // Each test gets its own folder without Lang.mdb, and the global AppPath points the code under
    // test at that folder.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QFile::remove(file(QStringLiteral("Lang.mdb")));
        AppPath = m_folder->path();
    }
    void cleanup()
    {
        // The Db and Ws that the repair left open are dropped before the folder holding their
        // files is removed.
        Db.reset();
        Ws.reset();
        m_folder.reset();
    }

    // The scratch tables go, whatever the case of their prefix, and the tables after
    // them keep their rows; the file is compacted and the copy from before is kept.
    void dropsScratchTables()
    {
        // tmpA, TMPb and the bare tmp must be dropped, while MSysObjekty, Zbytek and the row put
        // into Sekce must survive.
        QStringList statements{QStringLiteral("create table tmpA (x Integer)"), QStringLiteral("create table TMPb (x Integer)"),
                               QStringLiteral("create table tmp (x Integer)"), QStringLiteral("create table MSysObjekty (x Integer)"),
                               QStringLiteral("create table Zbytek (x Integer)"),
                               QStringLiteral("insert into Zbytek values (1), (2), (3)"),
                               QStringLiteral("insert into Sekce values (1, 'Knihy')"),
                               QStringLiteral("create table Balast (t LongChar)")};
        // About 200 × 2000 characters are written and then dropped, which leaves free space in the
        // file, so compacting must make it smaller (checked at 84).
        for (int i = 0; i < 200; ++i)
            statements << QStringLiteral("insert into Balast values ('%1')").arg(QString(2000, QLatin1Char('x')));
        statements << QStringLiteral("drop table Balast");
        prepare(statements);
        QVERIFY(QFile::copy(file(QStringLiteral("QIRData.upg")), file(QStringLiteral("QIRData.new"))));  // a leftover
        const QByteArray before = bytes(catalog());
        testsupport::ScriptedBoxes boxes;
        // The first box is the Yes/No question, answered Yes, and the second is the OK box that
        // reports the outcome.
        boxes.expect(vbYes).expect(vbOK);
        OpravDatabazi();
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Opravit systémovou databázi?"));
        QCOMPARE(boxes.shown()[0].style, int(vbYesNo));
        QCOMPARE(boxes.shown()[1].text, QStringLiteral("Oprava systémové databáze proběhla v pořádku!"));
        QCOMPARE(boxes.shown()[1].style, int(vbOKOnly));
        QVERIFY(Ws && Db && Db->IsOpen());
        const QStringList left = tables(*Db);
        for (const char *gone : {"tmpA", "TMPb", "tmp"})
            QVERIFY2(!left.contains(QLatin1String(gone)), gone);
        QVERIFY(left.contains(QStringLiteral("MSysObjekty")));
        QCOMPARE(Db->OpenRecordset(QStringLiteral("select count(*) from Zbytek"))->Fields(0).Value().toLong(), 3);
        QCOMPARE(Db->OpenRecordset(QStringLiteral("select Nazev from Sekce"))->Fields(0).Value().toString(), QStringLiteral("Knihy"));
        QVERIFY(QFileInfo(catalog()).size() < before.size());
        // QIRData.zal is the copy from before, so its size must equal the catalog's size before
        // the repair.
        QCOMPARE(bytes(file(QStringLiteral("QIRData.zal"))).size(), before.size());
        QVERIFY(!QFile::exists(file(QStringLiteral("QIRData.new"))));
    }

    // The copy that a restore kept is not lost to a repair: it moves on to QIRData.zdb.
    void keepsTheRestoresCopy()
    {
        prepare({});
        // With a QIRData.zal already present, the repair must move it to QIRData.zdb before
        // writing its own copy.
        QVERIFY(QFile::copy(file(QStringLiteral("QIRData.upg")), file(QStringLiteral("QIRData.zal"))));
        const QByteArray restoresCopy = bytes(file(QStringLiteral("QIRData.zal")));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes).expect(vbOK);
        OpravDatabazi();
        QCOMPARE(bytes(file(QStringLiteral("QIRData.zdb"))), restoresCopy);
        QVERIFY(QFile::exists(file(QStringLiteral("QIRData.zal"))));
    }

    // The program folder's QIRData.mdb a symbolic link into a shared folder: the repair
    // compacts the shared catalog and the link stays; the copy from before lies beside
    // the link, and the shared folder holds the catalog alone.
    void repairThroughALink()
    {
        QStringList statements{QStringLiteral("create table tmpA (x Integer)"), QStringLiteral("insert into Sekce values (1, 'Knihy')"),
                               QStringLiteral("create table Balast (t LongChar)")};
        for (int i = 0; i < 200; ++i)
            statements << QStringLiteral("insert into Balast values ('%1')").arg(QString(2000, QLatin1Char('x')));
        statements << QStringLiteral("drop table Balast");
        prepare(statements);
        // The catalog moves into a temporary shared folder and is replaced by a symbolic link to
        // it, with sizes measured on the real target.
        QTemporaryDir shared;
        const QString target = shared.filePath(QStringLiteral("QIRData.mdb"));
        QVERIFY(QFile::rename(catalog(), target));
        QVERIFY(QFile::link(target, catalog()));
        const qint64 before = QFileInfo(target).size();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes).expect(vbOK);
        OpravDatabazi();
        QCOMPARE(boxes.shown()[1].text, QStringLiteral("Oprava systémové databáze proběhla v pořádku!"));
        QVERIFY(QFileInfo(catalog()).isSymLink());
        QCOMPARE(QFileInfo(catalog()).symLinkTarget(), target);
        QVERIFY(QFileInfo(target).size() < before);
        QVERIFY(!tables(*Db).contains(QStringLiteral("tmpA")));
        // The update goes through Db and is read back through a separate workspace on the target,
        // which shows Db is open on the shared file itself.
        Db->Execute(QStringLiteral("update Sekce set Nazev='Po opravě'"));
        dao::Workspace ws;
        QCOMPARE(ws.OpenDatabase(target)->OpenRecordset(QStringLiteral("select Nazev from Sekce"))->Fields(0).Value().toString(),
                 QStringLiteral("Po opravě"));
        const QString kept = file(QStringLiteral("QIRData.zal"));
        QVERIFY(!QFileInfo(kept).isSymLink());
        QCOMPARE(QFileInfo(kept).size(), before);
        // The listing includes hidden files, so no temporary or backup file may be left in the
        // shared folder.
        QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"QIRData.mdb"});
        QVERIFY(!QFile::exists(file(QStringLiteral("QIRData.new"))));
    }

    void answeredNo()
    {
        prepare({QStringLiteral("create table tmpA (x Integer)")});
        const QByteArray before = bytes(catalog());
        testsupport::ScriptedBoxes boxes;
        // Only the question is answered, since answering No must end the repair with no further
        // box.
        boxes.expect(vbNo);
        OpravDatabazi();
        QCOMPARE(bytes(catalog()), before);
        QVERIFY(!Db);
        // Answering No leaves the catalog byte for byte as it was, opens no Db and creates no copy
        // beside it.
        QCOMPARE(QDir(AppPath).entryList(QDir::Files), (QStringList{"QIRData.mdb", "QIRData.upg"}));
    }

    // A copy that cannot be made is told with its reason, and the catalog stays as it was.
    void failedCopyReported()
    {
        prepare({QStringLiteral("create table tmpA (x Integer)")});
        const QByteArray before = bytes(catalog());
        QVERIFY(QFile::copy(file(QStringLiteral("QIRData.upg")), file(QStringLiteral("QIRData.zal"))));
        // A non-empty directory named QIRData.zdb stands in the way of moving QIRData.zal there,
        // which makes the copy step fail.
        QVERIFY(QDir().mkpath(file(QStringLiteral("QIRData.zdb/occupied"))));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbYes).expect(vbOK);
        OpravDatabazi();
        QCOMPARE(boxes.shown().size(), size_t(2));
        const QStringList lines = boxes.shown()[1].text.split(QLatin1Char('\n'));
        // The failure box has exactly three lines: a heading, the error number, and a reason that
        // names QIRData.zdb.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Oprava neúšpěšná!"));
        QVERIFY2(lines[1].startsWith(QStringLiteral("Číslo chyby: ")), qPrintable(lines[1]));
        QVERIFY2(lines[2].contains(QStringLiteral("QIRData.zdb")), qPrintable(lines[2]));
        QCOMPARE(bytes(catalog()), before);
        QVERIFY(QFile::exists(file(QStringLiteral("QIRData.zal"))));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestRepair)
#include "tst_repair.moc"
