// Attaching files to records: the numbering of a record's attachments, the limits the
// database does not keep, and the attachment window reached from the menus as a user
// reaches it.
#include "closewindows.h"
#include "dao.h"
#include "data/attachments.h"
#include "menudriver.h"
#include "otherworkstation.h"
#include "dialogs.h"
#include "previewfixture.h"
#include "records/frmEditace.h"
#include "records/frmPriradObr.h"
#include "system.h"
#include "vberror.h"
#include "data/currentoverview.h"
#include "typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace testsupport;

namespace {

// Answers the file dialog with a path (none: cancelled) and keeps what it was asked.
class ScriptedChooser
{
public:
    explicit ScriptedChooser(std::optional<QString> answer)
    {
        m_previous = dialogs::setFileChooser([this, answer](QWidget *, const dialogs::FileRequest &request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~ScriptedChooser() { dialogs::setFileChooser(m_previous); }
    ScriptedChooser(const ScriptedChooser &) = delete;
    ScriptedChooser &operator=(const ScriptedChooser &) = delete;
    std::vector<dialogs::FileRequest> requests;

private:
    dialogs::FileChooser m_previous;
};

QString rows(qint32 inter)
{
    QStringList list;
    for (const Priloha &p : NactiPrilohy(*Db, inter))
        list << QStringLiteral("%1 %2 %3").arg(p.Poradi).arg(p.Soubor, p.Popis).trimmed();
    return list.join(QStringLiteral(", "));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

using testsupport::chooseFromMenu;

class TestAttachments : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;
    QTemporaryDir m_outside;  // where the user's files come from

    // A tab of the preview selected, then the right button on it and an item of the
    // menu that pops up.
    static void chooseFromPopup(frmNahled &preview, int tab, QAction *action)
    {
        QTest::mouseClick(preview.tabS, Qt::LeftButton, {}, preview.tabS->tabRect(tab).center());
        QTest::mousePress(preview.tabS, Qt::RightButton, {}, preview.tabS->tabRect(tab).center());
        testsupport::chooseFromOpenMenu(frmMain::Form().PopupNahledy, action);
    }

    // The attachment window: Katalog, a new attachment (adding), or the preview's first
    // tab's from its menu.
    static void openAttachment(frmNahled &preview, bool adding)
    {
        if (adding)
            chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNahledAdd);
        else
            chooseFromPopup(preview, 0, frmMain::Form().PopupNahled);
    }

    // Katalog, a new attachment: the file chosen and saved, which is refused; the window
    // stays open until closed.
    void addRefused()
    {
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNahledAdd);
        QTRY_VERIFY(ran);
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<CatalogFolder>();
        m_scope = std::make_unique<QObject>();
        attachmentCatalog(*m_folder);
    }
    void cleanup()
    {
        m_scope.reset();
        testsupport::closeWindows();
        m_folder.reset();
    }

    // Removing closes the gap from the removed number on, stamping the rows it moves.
    void removalRenumbers_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("moved");
        QTest::newRow("1 2 3 4 less 2") << QList<int>{1, 2, 3, 4} << 2 << "1 f1, 2 f3, 3 f4" << 2;
        QTest::newRow("1 2 5 7 less 2") << QList<int>{1, 2, 5, 7} << 2 << "1 f1, 2 f5, 3 f7" << 2;
        QTest::newRow("the first") << QList<int>{1, 2} << 1 << "1 f2" << 1;
        QTest::newRow("the last") << QList<int>{1, 2, 3} << 3 << "1 f1, 2 f2" << 0;
    }
    void removalRenumbers()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, removed);
        QFETCH(QString, after);
        QFETCH(int, moved);
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Sekce"), {"20, 1", "21, 1"});
        for (int n : before)
            Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor, Popis) values (20, %1, 'f%1', '')").arg(n));
        Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (21, 3, 'jiny')"));
        const QDateTime now(QDate(2026, 5, 4), QTime(10, 0));
        OdeberPrilohu(*Ws, *Db, 20, *NactiPrilohu(*Db, 20, removed), now);
        QCOMPARE(rows(20), after);
        QCOMPARE(rows(21), QStringLiteral("3 jiny"));
        // Only the moved rows carry the new stamp.
        QCOMPARE(scalar(QStringLiteral("select count(*) from Obrazky where Inter=20 and Aktualizace='2026-05-04 10:00:00'")).toLong(),
                 moved);
    }

    // The renumbering is one transaction: a statement that fails half-way leaves every
    // row as it was, the removed one included.
    void renumberingIsAllOrNothing()
    {
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Sekce"), {"20, 1"});
        for (int n : {1, 2, 5, 7})
            Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (20, %1, 'f%1')").arg(n));
        Db->Execute(QStringLiteral("create trigger refuse before update on Obrazky when old.Poradi = 7 "
                                   "begin select raise(abort, 'refused'); end"));
        QVERIFY_THROWS_EXCEPTION(VbError, OdeberPrilohu(*Ws, *Db, 20, *NactiPrilohu(*Db, 20, 2), QDateTime::currentDateTime()));
        QCOMPARE(rows(20), QStringLiteral("1 f1, 2 f2, 5 f5, 7 f7"));
    }

    // A new attachment takes the highest number + 1; beyond 255, or with a name or a
    // description the columns would not hold, nothing is written.
    void addingAndLimits()
    {
        const QDateTime now = QDateTime::currentDateTime();
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Sekce"), {"20, 1", "30, 1"});
        QCOMPARE(UlozPrilohu(*Ws, *Db, 11, std::nullopt, QStringLiteral("a.jpg"), QStringLiteral("x"), now), 1);
        for (int n : {1, 2, 4})
            Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (20, %1, 'f')").arg(n));
        QCOMPARE(UlozPrilohu(*Ws, *Db, 20, std::nullopt, QStringLiteral("b.jpg"), QString(), now), 5);
        QCOMPARE(UlozPrilohu(*Ws, *Db, 20, std::nullopt, QStringLiteral("c.jpg"), QString(), now), 6);

        Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (30, 255, 'f')"));
        const QString fifty(50, QLatin1Char('x'));
        const struct {
            qint32 inter;
            QString soubor, popis;
        } refused[] = {{30, QStringLiteral("d.jpg"), QString()},
                       {11, fifty + QStringLiteral(".jpg"), QString()},
                       {11, QStringLiteral("d.jpg"), fifty + QLatin1Char('y')},
                       {11, QStringLiteral("../../etc/passwd"), QString()},
                       {11, QStringLiteral("sub/d.jpg"), QString()}};
        const long before = scalar(QStringLiteral("select count(*) from Obrazky")).toLong();
        for (const auto &r : refused)
            QVERIFY_THROWS_EXCEPTION(VbError, UlozPrilohu(*Ws, *Db, r.inter, std::nullopt, r.soubor, r.popis, now));
        QCOMPARE(scalar(QStringLiteral("select count(*) from Obrazky")).toLong(), before);
        QCOMPARE(UlozPrilohu(*Ws, *Db, 11, std::nullopt, fifty.left(46) + QStringLiteral(".pdf"), fifty, now), 2);
    }

    // The old filter text as the file dialog's filters: upper-case names are found too.
    void fileDialogFilters()
    {
        QCOMPARE(dialogs::QtFilters(QStringLiteral("Náhledy (*.jpg;*.gif)|*.jpg;*.gif|Vše (*.*) |*.*")),
                 (QStringList{"Náhledy (*.jpg *.JPG *.gif *.GIF)", "Vše (*)"}));
    }

    // From the Katalog menu: a new attachment from a file outside img/, described by the
    // user; it is copied in, numbered after the highest, and the preview shows it.
    void addFromTheMenu()
    {
        const QString source = m_outside.filePath(QStringLiteral("novy.JPG"));
        writeJpeg(source, QSize(800, 500));
        // As every file of a FAT stick has it: the copy in img/ does not.
        QVERIFY(QFile::setPermissions(source, QFile::permissions(source) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        ScriptedChooser chooser(source);
        frmNahled &preview = previewOn(2);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Přiřazení náhledu / dokumentu"));
            QCOMPARE(w.txtPopis->text(), QStringLiteral("Náhled"));
            QVERIFY(!w.cmdUlozit->isEnabled() && !w.cmdVymazat->isEnabled());
            QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
            QCOMPARE(chooser.requests.size(), size_t(1));
            QCOMPARE(chooser.requests[0].title, QStringLiteral("Vyhledání souboru náhledu nebo dokumentu"));
            QVERIFY(w.img->isVisible());
            // 800 × 500 px is 12000 × 7500 twips: scaled to the area's width.
            QCOMPARE(w.img->width(), sys::toPixels(7995));
            QVERIFY(w.cmdUlozit->isEnabled() && w.cmdVymazat->isEnabled());
            // The description holds 50 characters; what is typed beyond them beeps.
            typeOver(w.txtPopis, QString(55, QLatin1Char('x')));
            QCOMPARE(w.txtPopis->text(), QString(50, QLatin1Char('x')));
            QCOMPARE(sys::beepCount(), 5);
            typeOver(w.txtPopis, QStringLiteral("2,5 mm"));
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            ran = true;
        });
        chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNahledAdd);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmPriradObr::Loaded());
        QCOMPARE(rows(12), QStringLiteral("1 foto.JPG 2,5 mm, 2 plan.PDF Plán & mapa, 3 SCAN.GIF Sken, 4 novy.JPG 2,5 mm"));
        QCOMPARE(contents(m_folder->file(QStringLiteral("img/novy.JPG"))), contents(source));
        QCOMPARE(QFile::permissions(m_folder->file(QStringLiteral("img/novy.JPG")))
                     & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(preview.tabS->count(), 5);
        QCOMPARE(preview.tabS->tabText(3), QStringLiteral("2,5 mm"));
    }

    // The preview's tab chooses the attachment by its number, not its place: with
    // numbers 1, 2, 5 the third tab is attachment 5. Re-describing copies nothing.
    void changeTheSelectedTab()
    {
        Db->Execute(QStringLiteral("update Obrazky set Poradi=5 where Inter=12 and Poradi=3"));
        const QByteArray gif = contents(m_folder->file(QStringLiteral("img/SCAN.GIF")));
        frmNahled &preview = previewOn(2);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QCOMPARE(w.txtPopis->text(), QStringLiteral("Sken"));
            QVERIFY(w.img->isVisible());
            QVERIFY(w.cmdUlozit->isEnabled());
            typeOver(w.txtPopis, QStringLiteral("Nový sken"));
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            ran = true;
        });
        chooseFromPopup(preview, 2, frmMain::Form().PopupNahled);
        QTRY_VERIFY(ran);
        QCOMPARE(rows(12), QStringLiteral("1 foto.JPG 2,5 mm, 2 plan.PDF Plán & mapa, 5 SCAN.GIF Nový sken"));
        QCOMPARE(contents(m_folder->file(QStringLiteral("img/SCAN.GIF"))), gif);
        QCOMPARE(preview.tabS->tabText(2), QStringLiteral("Nový sken"));

        // On the note tab there is no attachment to change: a beep, no window.
        chooseFromPopup(preview, 3, frmMain::Form().PopupNahled);
        QTRY_COMPARE(sys::beepCount(), 1);
        QVERIFY(!frmPriradObr::Loaded());
    }

    // Another workstation changes the record's attachments while the window is open: the
    // window's save or removal never lands on an attachment other than the one it shows,
    // nor on a record that is gone. The user is told, nothing is written, and the window
    // closes so that the preview shows what is stored.
    void anotherWorkstationMeanwhile_data()
    {
        QTest::addColumn<int>("row");        // the preview's record: 1 is key 11, 2 is key 12
        QTest::addColumn<bool>("adding");    // Katalog, a new attachment; else the first tab's
        QTest::addColumn<QString>("action"); // what the user then presses
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QString>("stored");  // the record's attachments afterwards
        const QStringList firstRemoved{"delete from Obrazky where Inter=12 and Poradi=1",
                                       "update Obrazky set Poradi=Poradi-1 where Inter=12"};
        const QString afterRemoval = QStringLiteral("1 plan.PDF Plán & mapa, 2 SCAN.GIF Sken");
        QTest::newRow("removed and renumbered, then removed here")
            << 2 << false << "cmdVymazat" << firstRemoved << afterRemoval;
        QTest::newRow("removed and renumbered, then described here")
            << 2 << false << "cmdUlozit" << firstRemoved << afterRemoval;
        QTest::newRow("described there, then here")
            << 2 << false << "cmdUlozit" << QStringList{"update Obrazky set Popis='Jejich' where Inter=12 and Poradi=1"}
            << "1 foto.JPG Jejich, 2 plan.PDF Plán & mapa, 3 SCAN.GIF Sken";
        QTest::newRow("record deleted, then an attachment added here")
            << 1 << true << "cmdUlozit" << QStringList{"delete from Katalog where Inter=11"} << "";
    }
    void anotherWorkstationMeanwhile()
    {
        QFETCH(int, row);
        QFETCH(bool, adding);
        QFETCH(QString, action);
        QFETCH(QStringList, theirs);
        QFETCH(QString, stored);
        const QString source = m_outside.filePath(QStringLiteral("jejich.gif"));
        writeFile(source, tinyGif());
        ScriptedChooser chooser(source);
        frmNahled &preview = previewOn(row);
        const qint32 key = row == 1 ? 11 : 12;
        ScriptedBoxes boxes;
        if (action == QLatin1String("cmdVymazat"))
            boxes.expect(vbYes);  // "Zrušit přiřazený náhled?"
        boxes.expect(vbOK);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            dao::Workspace ws;
            const std::unique_ptr<dao::Database> other = ws.OpenDatabase(m_folder->file(QStringLiteral("QIRData.mdb")));
            for (const QString &sql : theirs)
                other->Execute(sql);
            if (adding)
                QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
            else
                typeOver(w.txtPopis, QStringLiteral("Moje"));
            QTest::mouseClick(w.findChild<QPushButton *>(action), Qt::LeftButton);
            ran = true;
        });
        openAttachment(preview, adding);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmPriradObr::Loaded() || !frmPriradObr::Loaded()->isVisible());
        QCOMPARE(rows(key), stored);
        const QString told = boxes.shown().back().text;
        QVERIFY2(told.contains(adding ? QStringLiteral("Záznam mezitím smazala") : QStringLiteral("mezitím změnila")),
                 qPrintable(told));
        // The preview shows what is stored: a tab per attachment and the note's, none for
        // a record that is gone.
        QCOMPARE(preview.tabS->count(), stored.isEmpty() ? 0 : int(stored.count(QLatin1Char(',')) + 2));
    }

    // The attachment window opens before its photo is decoded; closed then, it says
    // nothing; a file chosen meanwhile shows its own picture, never the photo it replaced,
    // however late that one's decoding ends.
    void pictureDecodesWhileTheWindowAnswers()
    {
        const QString source = m_outside.filePath(QStringLiteral("cervena.jpg"));
        QImage red(300, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(source, "JPG"));
        ScriptedChooser chooser(source);
        ScriptedBoxes boxes;
        frmNahled &preview = previewOn(2);
        HeldDecoding held(QStringLiteral("foto.JPG"));
        for (const bool closeEarly : {true, false}) {
            bool ran = false;
            whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
                QVERIFY2(!held.timedOut, "the window waited for its picture");
                QCOMPARE(w.txtPopis->text(), QStringLiteral("2,5 mm"));
                QVERIFY(w.img->pixmap().isNull());
                ran = true;
                if (closeEarly) {
                    QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
                    return;
                }
                QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
                QTRY_VERIFY(!w.img->pixmap().isNull());
                held.releaseAndSettle();
                const QImage shown = w.img->pixmap().toImage();
                const QColor centre = shown.pixelColor(shown.rect().center());
                QVERIFY2(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60, qPrintable(centre.name()));
                QCOMPARE(w.img->size(), QSize(300, 200));
                QVERIFY(w.img->isVisible());
                QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            });
            chooseFromPopup(preview, 0, frmMain::Form().PopupNahled);
            QTRY_VERIFY(ran);
            QTRY_VERIFY(!frmPriradObr::Loaded());
        }
        held.releaseAndSettle();
        QCOMPARE(rows(12), QStringLiteral("1 foto.JPG 2,5 mm, 2 plan.PDF Plán & mapa, 3 SCAN.GIF Sken"));
        QVERIFY(boxes.shown().empty());
    }

    // The preview menu's description item edits the record the preview shows.
    void describeFromThePopup()
    {
        frmNahled &preview = previewOn(2);
        bool ran = false;
        whenShown<frmEditace>(m_scope.get(), [&](frmEditace &w) {
            QCOMPARE(w.cmb[2]->currentText(), QStringLiteral("B tři přílohy"));
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        chooseFromPopup(preview, 0, frmMain::Form().PopupPopis);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmEditace::Loaded());
    }

    // A chosen file whose name lies in img/ already: the question says how many other
    // records use it; No stores nothing and leaves the file, Yes replaces it.
    void nameCollision()
    {
        Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (40, 1, 'FOTO.jpg')"));
        const QString source = m_outside.filePath(QStringLiteral("foto.JPG"));
        writeJpeg(source, QSize(40, 30));
        const QByteArray old = contents(m_folder->file(QStringLiteral("img/foto.JPG")));
        ScriptedChooser chooser(source);
        previewOn(3);
        for (const int answer : {vbNo, vbYes}) {
            ScriptedBoxes boxes;
            boxes.expect(answer);
            bool ran = false;
            whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
                QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
                QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
                ran = true;
            });
            chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNahledAdd);
            QTRY_VERIFY(ran);
            QTRY_VERIFY(!frmPriradObr::Loaded() || !frmPriradObr::Loaded()->isVisible());
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("Náhled již existuje v adresáři. Přepsat?\n"
                                                           "Počet dalších náhledů a dokumentů, které tento soubor zobrazují: 2"));
            QCOMPARE(boxes.shown()[0].title, QStringLiteral("Přiřazení náhledu / dokumentu"));
            QCOMPARE(boxes.shown()[0].style, vbYesNo | vbExclamation);
            if (answer == vbNo) {
                QCOMPARE(rows(13), QStringLiteral("1 chybi.jpg Chybí, 2 ../../etc/passwd Zlý, 3 rozbity.jpg Rozbitý"));
                QCOMPARE(contents(m_folder->file(QStringLiteral("img/foto.JPG"))), old);
            }
        }
        QCOMPARE(rows(13), QStringLiteral("1 chybi.jpg Chybí, 2 ../../etc/passwd Zlý, 3 rozbity.jpg Rozbitý, 4 foto.JPG Náhled"));
        QCOMPARE(contents(m_folder->file(QStringLiteral("img/foto.JPG"))), contents(source));
        // Replaced in its place: nothing written beside it stays.
        QCOMPARE(QDir(m_folder->file(QStringLiteral("img"))).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"foto.JPG", "plan.PDF", "rozbity.jpg", "SCAN.GIF"}));
    }

    // The question counts every attachment that shows the file the save would replace,
    // the record's own included, except the one being changed. A row naming the file in
    // another case shows it too, unless img/ holds a file of that very name.
    void collisionCountsEveryAttachment_data()
    {
        QTest::addColumn<int>("tab");  // the preview's tab whose attachment changes; -1 a new one
        QTest::addColumn<QStringList>("more");  // rows of Obrazky beside the fixture's
        QTest::addColumn<bool>("ownCaseFile");  // img/FOTO.jpg besides img/foto.JPG
        QTest::addColumn<int>("count");
        QTest::newRow("new, the record's first shows it") << -1 << QStringList{} << false << 1;
        QTest::newRow("the picture itself changed") << 0 << QStringList{} << false << 0;
        QTest::newRow("another of the record's changed") << 1 << QStringList{} << false << 1;
        QTest::newRow("new, the record twice, another record")
            << -1 << QStringList{"12, 4, 'FOTO.jpg'", "40, 1, 'foto.jpg'"} << false << 3;
        QTest::newRow("a row naming another file in another case")
            << -1 << QStringList{"40, 1, 'FOTO.jpg'"} << true << 1;
    }
    void collisionCountsEveryAttachment()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, more);
        QFETCH(bool, ownCaseFile);
        QFETCH(int, count);
        for (const QString &row : more)
            Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (%1)").arg(row));
        if (ownCaseFile)
            writeFile(m_folder->file(QStringLiteral("img/FOTO.jpg")), "another picture");
        const QString before = rows(12);
        const QByteArray old = contents(m_folder->file(QStringLiteral("img/foto.JPG")));
        const QString source = m_outside.filePath(QStringLiteral("foto.JPG"));
        writeJpeg(source, QSize(40, 30));
        ScriptedChooser chooser(source);
        frmNahled &preview = previewOn(2);
        ScriptedBoxes boxes;
        boxes.expect(vbNo);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            ran = true;
        });
        if (tab < 0)
            chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNahledAdd);
        else
            chooseFromPopup(preview, tab, frmMain::Form().PopupNahled);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmPriradObr::Loaded() || !frmPriradObr::Loaded()->isVisible());
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Náhled již existuje v adresáři. Přepsat?\n"
                                                       "Počet dalších náhledů a dokumentů, které tento soubor zobrazují: ")
                                            + QString::number(count));
        QCOMPARE(rows(12), before);
        QCOMPARE(contents(m_folder->file(QStringLiteral("img/foto.JPG"))), old);
    }

    // A replace whose copy fails (the chosen file removed after it was chosen, img/
    // marked read-only, no room left for the file) keeps the old file byte for byte,
    // leaves nothing beside it and stores nothing; the message says why in the user's
    // words, and the window stays open.
    void failedReplaceKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");  // %1 the chosen file, %2 the folder
        const auto czech = [](const char *reason) {
            return QStringLiteral("Při ukládání grafického souboru %1 došlo k chybě:\n") + QString::fromUtf8(reason)
                   + QStringLiteral("\nSoubor stejného jména ve složce zůstal beze změny.");
        };
        QTest::newRow("Czech, the chosen file gone")
            << "1" << "gone" << "Ukládání obrázku" << czech("Vybraný soubor už neexistuje.");
        QTest::newRow("Czech, img/ read-only")
            << "1" << "read-only" << "Ukládání obrázku" << czech("Do složky náhledů a dokumentů nelze zapisovat: %2");
        QTest::newRow("Czech, no room") << "1" << "full" << "Ukládání obrázku"
                                        << czech("Na disku se složkou náhledů a dokumentů není pro soubor dost místa.");
        QTest::newRow("English, img/ read-only")
            << "2" << "read-only" << "Saving image"
            << "While saving image file %1 an error occurred:\n"
               "The folder of previews and documents cannot be written to: %2\n"
               "The file of the same name in the folder is unchanged.";
        QTest::newRow("Chinese, no room") << "3" << "full" << "保存图片"
                                          << "保存图像文件 %1 时出错：\n预览和文档文件夹所在的磁盘空间不足，无法存放该文件。\n"
                                             "文件夹中的同名文件保持不变。";
        QTest::newRow("English, the chosen file gone")
            << "2" << "gone" << "Saving image"
            << "While saving image file %1 an error occurred:\nThe chosen file no longer exists.\n"
               "The file of the same name in the folder is unchanged.";
        QTest::newRow("Chinese, the chosen file gone")
            << "3" << "gone" << "保存图片" << "保存图像文件 %1 时出错：\n所选文件已不存在。\n文件夹中的同名文件保持不变。";
    }
    void failedReplaceKeepsTheOldFile()
    {
        QFETCH(QString, language);
        QFETCH(QString, cause);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const LanguageFromSettings chosen(*m_folder, language);
        const QString folder = m_folder->file(QStringLiteral("img"));
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        const QByteArray old = contents(m_folder->file(QStringLiteral("img/foto.JPG")));
        // More than the file size limit below lets through.
        const QString source = m_outside.filePath(QStringLiteral("foto.JPG"));
        writeFile(source, QByteArray(1 << 20, 'n'));
        ScriptedChooser chooser(source);
        previewOn(1);
        ScriptedBoxes boxes;
        boxes.expect(vbYes).expect(vbOK);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
            rlimit limit{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
            const rlimit unlimited = limit;
            if (cause == QLatin1String("gone")) {
                QVERIFY(QFile::remove(source));
            } else if (cause == QLatin1String("read-only")) {
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
            } else {
                // The writing stops after 64 KiB, as on a disk that is full.
                std::signal(SIGXFSZ, SIG_IGN);
                limit.rlim_cur = 64 * 1024;
                QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
            }
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
            std::signal(SIGXFSZ, SIG_DFL);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            QVERIFY(w.isVisible());
            QCOMPARE(w.img->property("Tag").toString(), QStringLiteral("foto.JPG"));
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        chooseFromMenu(frmMain::Form().mnuKatalog, nullptr, frmMain::Form().mnuNahledAdd);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmPriradObr::Loaded() || !frmPriradObr::Loaded()->isVisible());
        QCOMPARE(contents(m_folder->file(QStringLiteral("img/foto.JPG"))), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
        QCOMPARE(rows(11), QString());
        QCOMPARE(rows(12), QStringLiteral("1 foto.JPG 2,5 mm, 2 plan.PDF Plán & mapa, 3 SCAN.GIF Sken"));
        QCOMPARE(boxes.shown().size(), size_t(2));
        QCOMPARE(boxes.shown()[1].title, title);
        QCOMPARE(boxes.shown()[1].style, int(vbCritical));
        QCOMPARE(boxes.shown()[1].text, text.arg(source, folder));
    }

    // Another workstation removes the attachment or its record while the overwrite
    // question is on screen, or still reads the catalog when the save commits: answered
    // yes, the save finds it so and writes nothing, the file in img/ that other
    // attachments show included: the old one stays byte for byte and nothing is left
    // beside it. The window closes on a change meanwhile, and stays open on a refusal.
    void replaceOvertakenWhileAsked_data()
    {
        QTest::addColumn<bool>("adding");  // Katalog, a new attachment of key 11; else key 12's first tab
        QTest::addColumn<QString>("theirs");  // none: an unfinished read
        QTest::addColumn<QString>("told");
        QTest::newRow("the attachment removed")
            << false << "delete from Obrazky where Inter=12 and Poradi=1" << "mezitím změnila";
        QTest::newRow("the record deleted") << true << "delete from Katalog where Inter=11" << "Záznam mezitím smazala";
        QTest::newRow("still reading at the commit") << true << "" << "jiná stanice";
    }
    void replaceOvertakenWhileAsked()
    {
        QFETCH(bool, adding);
        QFETCH(QString, theirs);
        QFETCH(QString, told);
        const QString folder = m_folder->file(QStringLiteral("img"));
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        const QByteArray old = contents(m_folder->file(QStringLiteral("img/foto.JPG")));
        const QString before = rows(12);
        const QString source = m_outside.filePath(QStringLiteral("foto.JPG"));
        writeJpeg(source, QSize(40, 30));
        ScriptedChooser chooser(source);
        frmNahled &preview = previewOn(adding ? 1 : 2);
        const auto other = openWorkstation(m_folder->file(QStringLiteral("QIRData.mdb")));
        std::unique_ptr<dao::Recordset> reading;
        const auto step = [&] {
            if (theirs.isEmpty())
                reading = other->db->OpenRecordset(QStringLiteral("select * from Obrazky"));
            else
                other->db->Execute(theirs);
        };
        AnswersWithSteps boxes{{vbYes, step}, {vbOK, {}}};
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QTest::mouseClick(w.cmdHledat, Qt::LeftButton);
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            QCOMPARE(w.isVisible(), bool(reading));
            reading.reset();
            if (w.isVisible())
                QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        openAttachment(preview, adding);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(!frmPriradObr::Loaded() || !frmPriradObr::Loaded()->isVisible());
        QCOMPARE(boxes.shown.size(), size_t(2));
        QVERIFY2(boxes.shown[0].text.contains(QStringLiteral("Přepsat?")), qPrintable(boxes.shown[0].text));
        QVERIFY2(boxes.shown[1].text.contains(told), qPrintable(boxes.shown[1].text));
        QCOMPARE(contents(m_folder->file(QStringLiteral("img/foto.JPG"))), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
        QCOMPARE(rows(11), QString());
        if (adding)
            QCOMPARE(rows(12), before);
    }

    // Removing from the preview's menu: asked first; the gap closes and the file stays.
    void removeFromThePopup()
    {
        frmNahled &preview = previewOn(2);
        ScriptedBoxes boxes;
        boxes.expect(vbYes);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QCOMPARE(w.txtPopis->text(), QStringLiteral("Plán & mapa"));
            QTest::mouseClick(w.cmdVymazat, Qt::LeftButton);
            ran = true;
        });
        chooseFromPopup(preview, 1, frmMain::Form().PopupNahled);
        QTRY_VERIFY(ran);
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Zrušit přiřazený náhled?"));
        QCOMPARE(rows(12), QStringLiteral("1 foto.JPG 2,5 mm, 2 SCAN.GIF Sken"));
        QVERIFY(QFile::exists(m_folder->file(QStringLiteral("img/plan.PDF"))));
        QCOMPARE(preview.tabS->count(), 3);
    }

    // Without a folder img/ beside the program (none, or a file of that name) the save
    // says so, in the language of the settings, rather than blaming the chosen file; the
    // window stays open and nothing is stored.
    void noAttachmentFolder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");  // %1 the chosen file, %2 the folder
        const QString czech = QStringLiteral("Při ukládání grafického souboru %1 došlo k chybě:\n"
                                             "Složka náhledů a dokumentů chybí nebo to není složka: %2");
        QTest::newRow("Czech, a file named img") << "1" << true << "Ukládání obrázku" << czech;
        QTest::newRow("Czech, no img") << "1" << false << "Ukládání obrázku" << czech;
        QTest::newRow("English") << "2" << true << "Saving image"
                                 << "While saving image file %1 an error occurred:\n"
                                    "The folder of previews and documents is missing or is not a folder: %2";
        QTest::newRow("Chinese") << "3" << true << "保存图片" << "保存图像文件 %1 时出错：\n预览和文档文件夹不存在或不是文件夹： %2";
    }
    void noAttachmentFolder()
    {
        QFETCH(QString, language);
        QFETCH(bool, fileInItsPlace);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const LanguageFromSettings chosen(*m_folder, language);
        const QString folder = m_folder->file(QStringLiteral("img"));
        QVERIFY(QDir(folder).removeRecursively());
        if (fileInItsPlace)
            writeFile(folder, "not a folder");
        const QString source = m_outside.filePath(QStringLiteral("novy.jpg"));
        writeJpeg(source, QSize(80, 50));
        ScriptedChooser chooser(source);
        previewOn(1);
        ScriptedBoxes boxes;
        boxes.expect(vbOK);
        addRefused();
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].title, title);
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
        QCOMPARE(boxes.shown()[0].text, text.arg(source, folder));
        QCOMPARE(rows(11), QString());
        QCOMPARE(QFileInfo(folder).isFile(), fileInItsPlace);
    }

    // Refused saves say why with message 269 and keep the window open: attachment 255
    // taken, a stored name that climbs out of img/.
    void refusedSaves()
    {
        for (int n = 1; n <= 255; ++n)
            Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (11, %1, 'f.pdf')").arg(n));
        const QString source = m_outside.filePath(QStringLiteral("list.doc"));
        writeFile(source, "doc");
        ScriptedChooser chooser(source);
        frmNahled &preview = previewOn(1);
        ScriptedBoxes boxes;
        boxes.expect(vbOK).expect(vbOK);
        addRefused();
        QCOMPARE(boxes.shown().at(0).title, QStringLiteral("Ukládání obrázku"));
        QCOMPARE(boxes.shown().at(0).style, int(vbCritical));
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Při ukládání grafického souboru ") + source
                                               + QStringLiteral(" došlo k chybě:\nZáznam již má 255 náhledů a dokumentů."));
        QCOMPARE(scalar(QStringLiteral("select count(*) from Obrazky where Inter=11")).toLong(), 255);
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("img/list.doc"))));

        goToRow(*frmPrehled::Loaded(), 3);
        QTRY_COMPARE(preview.tabS->count(), 4);
        bool ran = false;
        whenShown<frmPriradObr>(m_scope.get(), [&](frmPriradObr &w) {
            QVERIFY(!w.img->isVisible());
            QCOMPARE(w.lblSoubor->text(), QStringLiteral("../../etc/passwd"));
            QTest::mouseClick(w.cmdUlozit, Qt::LeftButton);
            QVERIFY(w.isVisible());
            QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            ran = true;
        });
        chooseFromPopup(preview, 1, frmMain::Form().PopupNahled);
        QTRY_VERIFY(ran);
        QVERIFY(boxes.shown().at(1).text.endsWith(QStringLiteral("Název souboru musí být holé jméno souboru nejvýše o 50 znacích.")));
        QCOMPARE(rows(13), QStringLiteral("1 chybi.jpg Chybí, 2 ../../etc/passwd Zlý, 3 rozbity.jpg Rozbitý"));
    }
};

QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
