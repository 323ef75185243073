// The program's start, run in this process on a fresh program folder: what ends it,
// what it leaves behind, and which windows it opens.
#include "closewindows.h"
#include "data/archive.h"
#include "data/infosettings.h"
#include "mainwindow/frmLogo.h"
#include "mainwindow/frmMain.h"
#include "menudriver.h"
#include "overview/frmPrehled.h"
#include "records/frmNahled.h"
#include "records/frmVyber.h"
#include "setup/frmSekce.h"
#include "startup/SystemTest.h"
#include "startup/frmLogin.h"
#include "startup/workstation.h"
#include "common/globals.h"
#include "common/programicon.h"
#include "startup/startup.h"
#include "common/translation.h"
#include "system.h"
#include "VarnexEditUni.h"
#include "grid.h"
#include "modaldriver.h"
#include "testsupport.h"
#include "overviewgrid.h"
#include "typing.h"
#include "freshcatalog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QStyle>
#include <QMenu>
#include <QTableView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

// Runs the program's start function Main in this process, against a fresh program folder for each
// test, and checks how the start ends, which message boxes it shows, which files and settings it
// leaves behind and which views it opens. start returns Main's optional exit code: empty when the
// program goes on running, otherwise the code the start ended with. init makes the folder, clears
// the settings the start reads and arms a timer that closes the sections window unless a test
// drives it; cleanup closes windows, undoes hooks and drops the program's globals so the next
// start begins anew. Boxes are answered in order by testsupport::ScriptedBoxes, and the login
// window is driven by a polling timer that types and clicks scripted steps.
Q_DECLARE_METATYPE(VersionRule)

namespace {

// Expected log lines of the boxes in the workstation-name step, in the form that msgbox::logLine
// gives: the style or "input", the title and the text, with line breaks written as a backslash
// followed by n.
const QString kNamePrompt = QStringLiteral(
    "input|Nastavení prostředí|První spušťení síťové stanice.\\nZadejte unikátní název stanice (max.30 znaků)"
    "\\n\\nBez nastavení názvu stanice program nebude pracovat!");
const QString kNoName =
    QStringLiteral("48|Nastavení prostředí|Nebylo nastaveno systémové jméno stanice. Program nebude pracovat!");
const QString kWrongPassword = QStringLiteral("0|Login|Špatně zadané heslo.");
const QString kNameTooLong = QStringLiteral("48|Nastavení prostředí|Název stanice může mít nejvýše 30 znaků.");

// The confirmation of the name: one blank between the texts, however the name was typed.
QString nameSet(const QString &name)
{
    return QStringLiteral("64|Nastavení prostředí|Stanice ") + name.trimmed() + QStringLiteral(" byla nastavena.");
}

// The settings file's path, rebuilt from XDG_CONFIG_HOME at the time of the call, so that
// networkStart can read the file's raw text.
QString settingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Oskal/Oskal.ini");
}

}  // namespace

// Tests share state only through the program's globals and the settings file; init and cleanup
// reset both around every test function and every data row.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    // A start on a catalog without sections opens the sections window; unless a test
    // drives it, it is closed as it shows, as a user who makes no section does.
    std::unique_ptr<QTimer> m_sectionsCloser;
    // Set by a test that answers the sections window itself; the closer timer then leaves the
    // window alone.
    bool m_drivesSections = false;

    // The instance lock is derived from this path, and probeFailsOnFirstStart puts a script there
    // to observe the restart.
    QString program() const { return m_folder->file(QStringLiteral("Oskal")); }
    // The start, run to its end: the views it opens come in turns after Main returns.
    std::optional<int> start(const QStringList &arguments = {}) const
    {
        const std::optional<int> end = Main(program(), arguments);
        // QVERIFY returns from the function it is in, and start has to return a value, so the
        // check sits in a lambda that returns nothing.
        [] { QVERIFY(viewsBuilt()); }();
        return end;
    }
    // The catalog file in the program folder; tests prepare it before start and read it
    // afterwards.
    QString catalog() const { return m_folder->file(QStringLiteral("QIRData.mdb")); }

    // Runs a statement on the folder's catalog, made from the fresh one when missing.
    void onCatalog(const QStringList &statements)
    {
        QVERIFY(testsupport::freshCatalog(m_folder->path(), statements));
    }

    // The control library beside the program, as the built program folder has it. A link,
    // not a copy: the program registers the library it runs on already, and so does this
    // test; a copy would load a second library beside the one the test runs on.
    void withControlLibrary()
    {
        QVERIFY(QFile::link(testsupport::builtProgramFolder() + QStringLiteral("/libTabulix.so"),
                            m_folder->file(QStringLiteral("libTabulix.so"))));
    }

    // A catalog with one section, so that the start asks nothing.
    void withSection() { onCatalog({QStringLiteral("insert into Sekce (Sekce, Nazev) values (1, 'Knihy')")}); }

    // Builds the language file anew: the old file is removed first so that no table from an
    // earlier file is left. Each value is put in apostrophes, except the word NULL, which goes in
    // bare and stores a Null. Passing columns lets a test make a table the start cannot use, for
    // example one without the last language column.
    static void writeLanguages(const QString &path, const QList<QStringList> &rows,
                               const QString &columns = QStringLiteral("id Long, zaklad LongText, us LongText, chi LongText"))
    {
        QFile::remove(path);
        dao::Workspace ws;
        auto db = ws.CreateDatabase(path);
        db->Execute(QStringLiteral("create table Jazyky (%1)").arg(columns));
        for (const QStringList &row : rows) {
            QStringList values;
            for (const QString &v : row)
                values << (v == QLatin1String("NULL") ? v : QLatin1Char('\'') + v + QLatin1Char('\''));
            db->Execute(QStringLiteral("insert into Jazyky values (%1)").arg(values.join(QLatin1Char(','))));
        }
    }

    // Plays the steps in the login window once it shows, as a user types and clicks them:
    // "user TEXT" over the whole user name, "password TEXT" (typed over what the window
    // selected after a wrong try), "ok", "enter", "cancel", "escape". Every password typed
    // goes into `typed`. A window the steps leave open (without steps: any that shows) fails
    // the test and is cancelled. The watch ends with `scope`.
    static void whenLoginShows(QObject *scope, const QStringList &steps, bool *shown, QStringList *typed)
    {
        // Parented to scope, so the watch ends with the test function even when no login window
        // ever shows.
        auto *poll = new QTimer(scope);
        poll->setInterval(5);
        connect(poll, &QTimer::timeout, scope, [poll, steps, shown, typed] {
            // The login window is modal, so it is found as the active modal widget; waiting until
            // it is visible keeps the steps from acting on a window that is still being set up.
            auto *login = qobject_cast<frmLogin *>(QApplication::activeModalWidget());
            if (!login || !login->isVisible())
                return;
            // Stopped before the steps: qWaitForWindowActive below runs the event loop, and
            // another timeout would start the same steps again on the same window.
            poll->stop();
            poll->deleteLater();
            *shown = true;
            // Runs on every way out of the lambda, the early return of a failed QVERIFY included,
            // so a window left open is rejected and the modal call inside Main can return; the
            // failure is recorded only if none came before, which keeps the first message.
            const auto closeLeftOver = qScopeGuard([login] {
                if (!login->isVisible())
                    return;
                if (!QTest::currentTestFailed())
                    QTest::qFail("the login window was left open", __FILE__, __LINE__);
                login->reject();
            });
            // An empty step list means the test expects no login window, so its appearance alone
            // fails.
            QVERIFY2(!steps.isEmpty(), "a login window where none belongs");
            QVERIFY(QTest::qWaitForWindowActive(login));
            QCOMPARE(login->windowTitle(), QStringLiteral("Login"));
            for (const QString &step : steps) {
                QVERIFY2(login->isVisible(), qPrintable(QStringLiteral("closed before ") + step));
                // The word is what stands before the first blank and the text is everything after
                // it, blanks included: the step "user " gives the word "user" and an empty text.
                const QString word = step.section(QLatin1Char(' '), 0, 0);
                const QString text = step.mid(word.size() + 1);
                if (word == QLatin1String("user")) {
                    QTest::mouseClick(login->txtUserName, Qt::LeftButton);
                    // Ctrl+A selects the whole name so the typing replaces it; with nothing to
                    // type, Delete clears the selection instead.
                    QTest::keyClick(login->txtUserName, Qt::Key_A, Qt::ControlModifier);
                    if (text.isEmpty())
                        QTest::keyClick(login->txtUserName, Qt::Key_Delete);
                    testsupport::typeKeys(login->txtUserName, text);
                } else if (word == QLatin1String("password")) {
                    // Clicked only when the box lacks focus, so a click does not lose the
                    // selection the window made after a wrong password.
                    if (!login->txtPassword->hasFocus())
                        QTest::mouseClick(login->txtPassword, Qt::LeftButton);
                    testsupport::typeKeys(login->txtPassword, text);
                    *typed << text;
                    // What the box shows gives nothing of what was typed.
                    QCOMPARE(login->txtPassword->displayText(), QString(login->txtPassword->text().size(), QLatin1Char('*')));
                } else if (word == QLatin1String("ok")) {
                    QTest::mouseClick(login->cmdOK, Qt::LeftButton);
                } else if (word == QLatin1String("enter")) {
                    // Return goes to whichever control has focus, as a user pressing Enter would
                    // send it; the window decides what it does with it.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                } else if (word == QLatin1String("cancel")) {
                    QTest::mouseClick(login->cmdStorno, Qt::LeftButton);
                } else if (word == QLatin1String("escape")) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                } else {
                    // An unknown step word fails at once instead of being skipped.
                    QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
                }
            }
        });
        poll->start();
    }

    // Queues the answers in order: "input TEXT" answers an input box with TEXT, "cancel" gives
    // vbCancel and any other word vbOK. For "input  Sklad " the input box gets " Sklad ", with
    // both blanks kept.
    static void answerBoxes(testsupport::ScriptedBoxes &boxes, const QStringList &answers)
    {
        for (const QString &answer : answers) {
            if (answer.startsWith(QLatin1String("input "))) {
                const QString typed = answer.mid(6);
                // A null text is turned into an empty one, so the input box is answered with empty
                // text rather than being taken as cancelled.
                boxes.expectInput(typed.isNull() ? QStringLiteral("") : typed);  // typed, even when empty
            }
            else
                boxes.expect(answer == QLatin1String("cancel") ? vbCancel : vbOK);
        }
    }

    // One log line per box shown, in the order shown; networkStart compares the list with the
    // expected lines and searches it for passwords.
    static QStringList logOf(const testsupport::ScriptedBoxes &boxes)
    {
        QStringList lines;
        for (const msgbox::Shown &box : boxes.shown())
            lines << msgbox::logLine(box);
        return lines;
    }

    // Fixed order frmPrehled, frmVyber, frmNahled whatever order the windows opened in; the list
    // is empty while no main window is loaded. findChild searches the whole tree below the main
    // window.
    static QStringList openViews()
    {
        QStringList names;
        for (const char *name : {"frmPrehled", "frmVyber", "frmNahled"})
            if (frmMain::Loaded() && frmMain::Loaded()->findChild<QWidget *>(QLatin1String(name)))
                names << QLatin1String(name);
        return names;
    }

private Q_SLOTS:
    void init()
    {
        // A new folder for every test and every data row, so no catalog or language file carries
        // over.
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->isValid());
        // The settings file outlives the folder, so every key a test may store is cleared before
        // the next start reads it.
        for (const char *key : {"Lang", "Sekce", "VyberWindowShow", "NahledWindowShow", "Stanice", "SitovaStanice", "ProgramZeSite"})
            SmazInfo(QLatin1String(key));
        sys::resetBeepCount();
        m_drivesSections = false;
        // Created anew for every test; m_drivesSections is its only switch. Every 10 ms it ends a
        // visible frmSekce with its end button.
        m_sectionsCloser = std::make_unique<QTimer>();
        m_sectionsCloser->setInterval(10);
        connect(m_sectionsCloser.get(), &QTimer::timeout, this, [this] {
            if (frmSekce *w = frmSekce::Loaded(); w && w->isVisible() && !m_drivesSections)
                w->cmdEnd->click();
        });
        m_sectionsCloser->start();
    }

    void cleanup()
    {
        // Stopped first, so it cannot click into windows that are being torn down.
        m_sectionsCloser.reset();
        testsupport::closeWindows();
        // With no hook the key state is read as usual again, so no later start sees Ctrl held.
        sys::setKeyStateHook({});
        // Undoes the failure that the probe tests switch on.
        NastavSelhaniSondy(false);
        // The program's globals go before the folder, which is removed last, because the catalog
        // in it may still be open through them.
        Db.reset();
        Ws.reset();
        UvolniInstanci();
        Preklady.reset();
        m_folder.reset();
    }

    void versionRule_data()
    {
        // PorovnejVerze compares the data's version with the program's major 3 and minor 0.
        QTest::addColumn<QString>("data");
        QTest::addColumn<VersionRule>("rule");
        QTest::newRow("same") << "3.0.4" << VersionRule::Same;
        // The revision never matters: any 3.0.x is Same, higher or lower.
        QTest::newRow("revision ignored") << "3.0.9" << VersionRule::Same;
        QTest::newRow("older revision") << "3.0.1" << VersionRule::Same;
        // A higher minor or a higher major asks for conversion.
        QTest::newRow("newer minor") << "3.1.0" << VersionRule::Convert;
        QTest::newRow("newer major") << "4.0.0" << VersionRule::Convert;
        // A lower major is Incompatible, and it decides even without a revision part: 2.9 has too
        // few parts yet is not Unreadable.
        QTest::newRow("major 2") << "2.9.9" << VersionRule::Incompatible;
        QTest::newRow("unreadable counts as 0.0.0") << "0.0.0" << VersionRule::Incompatible;
        QTest::newRow("major 2 without minor") << "2.9" << VersionRule::Incompatible;
        // Too few parts to compare: with no dot, or with an equal major and no third part to cut
        // off, the version is Unreadable.
        QTest::newRow("no dot") << "3" << VersionRule::Unreadable;
        QTest::newRow("equal major, no minor to cut") << "3.0" << VersionRule::Unreadable;
    }
    void versionRule()
    {
        QFETCH(QString, data);
        QFETCH(VersionRule, rule);
        QCOMPARE(PorovnejVerze(data, 3, 0), rule);
    }

    // The data's version decides, through the whole start, whether the program runs.
    void versionAtStart_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Rows with an empty message run on; the others expect one critical box and exit code 1.
        QTest::newRow("revision") << "'3.0.9'" << QString() << QString();
        QTest::newRow("minor: converted") << "'3.1.0'" << QString() << QString();
        QTest::newRow("major 4: converted") << "'4.0.0'" << QString() << QString();
        // A lower major, an empty version, a Null version and a missing S_Param row all give the
        // same incompatibility message.
        QTest::newRow("2.9.9") << "'2.9.9'" << "Data nejsou kompatibilní s touto verzí programu. Aplikaci nelze spustit."
                               << "Spuštění programu Oskal verze 3.0.4";
        QTest::newRow("empty") << "''" << "Data nejsou kompatibilní s touto verzí programu. Aplikaci nelze spustit."
                               << "Spuštění programu Oskal verze 3.0.4";
        QTest::newRow("null") << "null" << "Data nejsou kompatibilní s touto verzí programu. Aplikaci nelze spustit."
                              << "Spuštění programu Oskal verze 3.0.4";
        QTest::newRow("no S_Param row") << "delete" << "Data nejsou kompatibilní s touto verzí programu. Aplikaci nelze spustit."
                                        << "Spuštění programu Oskal verze 3.0.4";
        QTest::newRow("a hexadecimal major number too long: -1")
            << "'&HFFFFFFFFFFFFFFFFF.0.4'" << "Data nejsou kompatibilní s touto verzí programu. Aplikaci nelze spustit."
            << "Spuštění programu Oskal verze 3.0.4";
        // Without a dot the version cannot be read, and the message quotes it.
        QTest::newRow("no dot") << "'3'" << "Verzi dat nelze přečíst: 3\nProgram bude ukončen."
                                << "Spuštění programu Oskal verze 3.0.4";
    }
    void versionAtStart()
    {
        QFETCH(QString, verze);
        QFETCH(QString, message);
        QFETCH(QString, title);
        withSection();
        // The word delete in a row stands for removing the S_Param row instead of setting its
        // version.
        onCatalog({verze == QLatin1String("delete") ? QStringLiteral("delete from S_Param")
                                                     : QStringLiteral("update S_Param set Verze=") + verze});
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));  // the Czech texts, whatever the table holds
        testsupport::ScriptedBoxes boxes;
        // Refused rows expect the single box the start shows before it ends.
        if (!message.isEmpty())
            boxes.expect(vbOK);
        const auto end = start();
        if (message.isEmpty()) {
            QVERIFY(!end);
            QVERIFY(frmMain::Loaded() && frmMain::Loaded()->isVisible());
            // A revision is used as it is; another minor or major number is converted.
            const QString kept = verze == QLatin1String("'3.0.9'") ? QStringLiteral("3.0.9") : QStringLiteral("3.0.4");
            // Read through the catalog the running program left open; a conversion writes the
            // program's own version.
            QCOMPARE(Db->OpenRecordset(QStringLiteral("select Verze from S_Param"))->Fields(0).Value().toString(), kept);
            return;
        }
        // Exit code 1 after exactly one critical box, and no main window.
        QCOMPARE(end, std::optional<int>(1));
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].text, message);
        QCOMPARE(boxes.shown()[0].title, title);
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
        QVERIFY(!frmMain::Loaded());
    }

    // The language setting picks the column; message n is the n-th row, whatever its id.
    void language_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("jazyk");
        QTest::addColumn<QString>("first");
        // With no setting, or with 0, the language is 1 and the first text column is used.
        QTest::newRow("none") << QString() << "1" << "jedna";
        QTest::newRow("0 is Czech") << "0" << "1" << "jedna";
        // The setting is trimmed, so " 2 " gives 2 and the English column.
        QTest::newRow("English") << " 2 " << "2" << "one";
        QTest::newRow("Chinese") << "3" << "3" << "一";
        // Any number other than 1 and 2 takes the last column, and the setting stays as text in
        // Jazyk.
        QTest::newRow("any other number") << "7" << "7" << "一";
        // Its digits that fit 64 bits: -1.
        QTest::newRow("a hexadecimal number too long") << "&HFFFFFFFFFFFFFFFFF" << "&HFFFFFFFFFFFFFFFFF" << "一";
    }
    void language()
    {
        QFETCH(QString, setting);
        QFETCH(QString, jazyk);
        QFETCH(QString, first);
        // A null setting stores nothing, so the start finds the key that init cleared.
        if (!setting.isNull())
            UlozInfo(QStringLiteral("Lang"), setting);
        // Ids 1, 1, 2 and 4: the second id 1 is a repeat and is left out, leaving three rows at
        // positions 1, 2 and 3.
        writeLanguages(m_folder->file(QStringLiteral("Lang.mdb")),
                       {{"1", "jedna", "one", "一"},
                        {"1", "znovu", "again", "再"},
                        {"2", "dvě", "two", "NULL"},
                        {"4", "čtyři", "four", "四"}});
        withSection();
        const auto end = start();
        QVERIFY(!end);
        QCOMPARE(Jazyk, jazyk);
        QCOMPARE(Preklady->count(), 3);  // the repeated id is left out
        // The first message comes from the first row with id 1; the repeated row's texts never
        // reach the list.
        QCOMPARE(PrelozText(QStringLiteral("1,výchozí")), first);
        // The Chinese column is Null in row 2: the English text stands in.
        QCOMPARE(PrelozText(QStringLiteral("2,výchozí")), jazyk == QLatin1String("1") ? QStringLiteral("dvě") : QStringLiteral("two"));
        // Row 3 is the row of id 4; there is no fourth row.
        const QString third = jazyk == QLatin1String("1") ? QStringLiteral("čtyři")
                              : jazyk == QLatin1String("2") ? QStringLiteral("four") : QStringLiteral("四");
        QCOMPARE(PrelozText(QStringLiteral("3,výchozí")), third);
        // There are only three rows, so a fourth message keeps its own text.
        QCOMPARE(PrelozText(QStringLiteral("4,výchozí")), QStringLiteral("výchozí"));
    }

    // A language file that cannot be read leaves the Czech texts; the start goes on.
    void brokenLanguageFile_data()
    {
        // A null columns string writes content as raw bytes; a non-empty one builds a real
        // database with those columns.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("columns");
        QTest::newRow("not a database") << QByteArray("this is no database, just some words\n").repeated(200) << QString();
        QTest::newRow("empty file") << QByteArray("") << QString();
        // With language 3 the start reads a column this table lacks.
        QTest::newRow("no chi column") << QByteArray() << "id Long, zaklad LongText, us LongText";
    }
    void brokenLanguageFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, columns);
        // Language 3 makes the start read the last column, which the third data row leaves out.
        UlozInfo(QStringLiteral("Lang"), QStringLiteral("3"));
        const QString path = m_folder->file(QStringLiteral("Lang.mdb"));
        if (columns.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        } else {
            // The single row has three values for the three columns.
            writeLanguages(path, {{"1", "a", "b"}}, columns);
        }
        withSection();
        QVERIFY(!start());
        // Nothing was loaded, so every message keeps its own text and the main window shows its
        // default title.
        QCOMPARE(Preklady->count(), 0);
        QCOMPARE(frmMain::Loaded()->windowTitle(), QStringLiteral("Oskal"));
    }

    void freshCatalogCopied()
    {
        // The folder starts with no catalog; the start copies one from QIRData.upg, which
        // noCatalogAtAll removes to make the copy impossible.
        QVERIFY(!QFile::exists(catalog()));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);  // the fresh catalog has no section yet
        QVERIFY(!start());
        QVERIFY(QFile::exists(catalog()));
        // A fresh catalog has the program's version, and with no network setting the user and the
        // workstation are both PC1.
        QCOMPARE(VerzeDat, QStringLiteral("3.0.4"));
        QCOMPARE(VerzeProgramu, QStringLiteral("3.0.4"));
        QCOMPARE(Uzivatel, QStringLiteral("PC1"));
        QCOMPARE(NazevStanice, QStringLiteral("PC1"));
    }

    void noCatalogAtAll()
    {
        // Without the template and the language file there is nothing to copy from: the start ends
        // with code 1 after an exclamation box and makes no catalog.
        QFile::remove(m_folder->file(QStringLiteral("QIRData.upg")));
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        QCOMPARE(start(), std::optional<int>(1));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Datový soubor QIRData.mdb nebyl nalezen. Aplikace bude ukončena."));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Spuštění aplikace Oskal"));
        QCOMPARE(boxes.shown()[0].style, int(vbExclamation));
        QVERIFY(!QFile::exists(catalog()));
    }

    // QIRData.mdb a symbolic link into a shared folder that has no catalog yet (or an
    // empty file in its place): the fresh one goes where the link points and the link
    // stays; where the shared folder is not there at all, the start ends with the reason
    // and the link is left as it is.
    void freshCatalogThroughALink_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("shared folder without a catalog") << true << false;
        QTest::newRow("shared folder with an empty file") << true << true;
        QTest::newRow("shared folder missing") << false << false;
    }
    void freshCatalogThroughALink()
    {
        QFETCH(bool, folderThere);
        QFETCH(bool, emptyFile);
        QTemporaryDir shared;
        // When folderThere is false the target lies in a subfolder that does not exist, so the
        // copy has nowhere to go.
        const QString target = shared.filePath(folderThere ? QStringLiteral("QIRData.mdb") : QStringLiteral("pryc/QIRData.mdb"));
        // An empty file in the link's target counts as no catalog.
        if (emptyFile)
            QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(target, catalog()));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);  // no section yet, or the copy that cannot be made
        const auto end = start();
        // In every row the link stays a link to the same target; the copy is never put in its
        // place.
        QVERIFY(QFileInfo(catalog()).isSymLink());
        QCOMPARE(QFileInfo(catalog()).symLinkTarget(), target);
        if (folderThere) {
            QVERIFY(!end);
            QVERIFY(QFileInfo(target).isFile());
            // The copy has the template's size.
            QCOMPARE(QFileInfo(target).size(), QFileInfo(m_folder->file(QStringLiteral("QIRData.upg"))).size());
            // Only the catalog is in the shared folder, hidden files included: no temporary copy
            // is left there.
            QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"QIRData.mdb"});
        } else {
            QCOMPARE(end, std::optional<int>(1));
            QVERIFY2(boxes.shown()[0].text.startsWith(QStringLiteral("Čistý datový soubor QIRData.upg se nepodařilo zkopírovat")),
                     qPrintable(boxes.shown()[0].text));
            // The start creates neither the missing folder nor the file.
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // The copies that a backup, restore, repair or an attachment's copy into img/ cut
    // short was writing under temporary names go at the next start; files of similar
    // names that are not such copies of this computer's, attachments among them, stay.
    void staleCopiesRemoved()
    {
        withSection();
        const QString zaloha = m_folder->file(QStringLiteral("zaloha"));
        const QString internet = m_folder->file(QStringLiteral("Internet"));
        const QString img = m_folder->file(QStringLiteral("img"));
        QVERIFY(QDir().mkpath(zaloha) && QDir().mkpath(internet) && QDir().mkpath(img));
        const auto write = [](const QString &path) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
            f.write(QByteArray(4096, 'x'));
        };
        // VolnyNazev gives the temporary name under which a copy of that file into that folder is
        // written; these are names the start must delete, in the program folder, in zaloha, in
        // Internet and in img.
        QStringList stale{VolnyNazev(m_folder->path(), QStringLiteral("QIRData.mdb")),
                          VolnyNazev(m_folder->path(), QStringLiteral("QIRData.zal")),
                          VolnyNazev(zaloha, QStringLiteral("QIRData.mdb")), VolnyNazev(internet, QStringLiteral("QIRData.mdb"))};
        // The journal file beside a temporary catalog copy goes too, and so do temporary
        // attachment copies in img, one of them with blanks and a tilde in its name.
        stale << stale[2] + QStringLiteral("-journal") << VolnyNazev(img, QStringLiteral("foto.jpg"))
              << VolnyNazev(img, QStringLiteral("Plán ~ mapa.pdf"));
        // A name of this computer's copy with one of its dot-separated parts changed
        // (".~QIRData.mdb.<computer>.<random>.tmp"), none where it is not so made up.
        const auto changed = [](const QString &path, int part, const std::function<QString(const QString &)> &how) {
            QStringList parts = QFileInfo(path).fileName().split(QLatin1Char('.'));
            if (parts.size() != 6)
                return QString();
            parts[part] = how(parts[part]);
            parts.removeAll(QString());
            return QLatin1Char('.') + parts.join(QLatin1Char('.'));
        };
        // Replaces the computer's mark with another eight-character one, picking the other value
        // when the mark already equals the first.
        const auto anotherComputer = [](const QString &mark) {
            return mark == QLatin1String("00000000") ? QStringLiteral("11111111") : QStringLiteral("00000000");
        };
        // Another computer that runs this program folder from the shared drive is writing
        // this one now: its name differs only in the computer's part.
        const QString others = changed(VolnyNazev(zaloha, QStringLiteral("QIRData.mdb")), 3, anotherComputer);
        // Attachments whose names only look like a copy's: another computer's, and one
        // without the random part.
        const QString othersInImg = changed(VolnyNazev(img, QStringLiteral("foto.jpg")), 3, anotherComputer);
        // The random part is emptied and removed, leaving a name of five parts.
        const QString unnumbered = changed(VolnyNazev(img, QStringLiteral("foto.jpg")), 4, [](const QString &) { return QString(); });
        // An empty name would turn the entries below into bare folder paths, so all three must
        // have matched the six-part form.
        QVERIFY(!others.isEmpty() && !othersInImg.isEmpty() && !unnumbered.isEmpty());
        // The same attachment name without the leading dot, so not a hidden file.
        const QString visible = QFileInfo(VolnyNazev(img, QStringLiteral("foto.jpg"))).fileName().mid(1);
        // Files named like backups or temporary copies but not in this computer's temporary-copy
        // form, and the attachment itself, must all survive the start.
        const QStringList kept{m_folder->file(QStringLiteral("QIRData.mdb.bak")), m_folder->file(QStringLiteral("QIRData.mdb.1")),
                               m_folder->file(QStringLiteral("QIRData.zal")), m_folder->file(QStringLiteral("QIRData.zdb")),
                               m_folder->file(QStringLiteral("QIRData.mdb.tmp")), zaloha + QStringLiteral("/QIRData.mdb.old"),
                               zaloha + QStringLiteral("/QIRData.zal"), zaloha + QLatin1Char('/') + others,
                               m_folder->file(QStringLiteral("img/.~QIRData.mdb.tmp")), img + QStringLiteral("/foto.jpg"),
                               img + QLatin1Char('/') + othersInImg, img + QLatin1Char('/') + visible,
                               img + QLatin1Char('/') + unnumbered};
        // Every file, stale and kept alike, holds 4096 bytes before the start.
        for (const QString &file : stale + kept)
            write(file);
        QVERIFY(!start());
        for (const QString &file : stale)
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        for (const QString &file : kept)
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    }

    void readOnlyCatalogMadeWritable()
    {
        withSection();
        // Readable by owner and group only; the start must give the owner write access back.
        QFile::setPermissions(catalog(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        QVERIFY(!start());
        QVERIFY(QFile::permissions(catalog()) & QFileDevice::WriteOwner);
    }

    // A file that is no catalog is reported with the engine's words and left untouched.
    void unusableCatalog_data()
    {
        QTest::addColumn<bool>("notADatabase");
        QTest::newRow("not a database") << true;
        QTest::newRow("no S_Param") << false;
    }
    void unusableCatalog()
    {
        QFETCH(bool, notADatabase);
        if (notADatabase) {
            QFile f(catalog());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Not a catalog, only a text file that happens to have its name.\n").repeated(100));
        } else {
            onCatalog({QStringLiteral("drop table S_Param")});
        }
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        // The file's bytes before the start, to show afterwards that the start wrote nothing into
        // it.
        const QByteArray before = [&] { QFile f(catalog()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        QCOMPARE(start(), std::optional<int>(1));
        // Two lines: the program's own sentence first, then the database engine's error.
        const QStringList lines = boxes.shown()[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Chyba při otevírání dat. Aplikaci nelze spustit."));
        // The engine's wording is matched only by a fragment, ignoring case.
        QVERIFY2(lines[1].contains(notADatabase ? QStringLiteral("not a database") : QStringLiteral("s_param"), Qt::CaseInsensitive),
                 qPrintable(lines[1]));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Spuštění aplikace Oskal"));
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
        // The program's handles are released before the file is read back from disk.
        Db.reset();
        Ws.reset();
        QFile f(catalog());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void secondInstance_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no argument") << QStringList() << true;
        QTest::newRow("other argument") << QStringList{"x"} << true;
        // The argument R in either case marks a restart, which waits for the lock instead of being
        // refused.
        QTest::newRow("restart") << QStringList{"R"} << false;
        QTest::newRow("restart, lower case") << QStringList{"r"} << false;
    }
    void secondInstance()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        withSection();
        // The same lock file the program derives for this folder's executable, held here as a
        // running first instance would hold it.
        QLockFile first(ZamekInstance(program()));
        QVERIFY(first.tryLock(0));
        // The lock stays held here, so a restart waits for it in vain: briefly.
        NastavCekaniNaZamek(std::chrono::milliseconds(20));
        // Put back even when a comparison returns early, so later tests wait the usual five
        // seconds.
        const auto fullWait = qScopeGuard([] { NastavCekaniNaZamek(std::chrono::seconds(5)); });
        testsupport::ScriptedBoxes boxes;
        if (refused)
            boxes.expect(vbOK);
        const auto end = start(arguments);
        // Restart follows the argument alone, whatever happens to the lock.
        QCOMPARE(Restart, !refused);
        if (!refused) {
            // A restart that waited in vain still runs on.
            QVERIFY(!end);
            return;
        }
        QCOMPARE(end, std::optional<int>(1));
        // A refusal beeps once and shows one exclamation box.
        QCOMPARE(sys::beepCount(), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Program již je spuštěn."));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Oskal"));
        QCOMPARE(boxes.shown()[0].style, int(vbExclamation));
        // The catalog is left where it was.
        QVERIFY(QFile::exists(catalog()));
    }

    // Another copy of the program, in another folder, is another program.
    void instancesPerProgramFolder()
    {
        testsupport::ProgramFolder other;
        // A lock held for the program in another folder does not refuse the start here.
        QLockFile elsewhere(ZamekInstance(other.file(QStringLiteral("Oskal"))));
        QVERIFY(elsewhere.tryLock(0));
        withSection();
        QVERIFY(!start());
    }

    // Ctrl held: the repair is offered first, then the registration of the older controls.
    void ctrlHeld_data()
    {
        QTest::addColumn<int>("repair");
        QTest::addColumn<int>("answer");
        QTest::newRow("repair, register") << int(vbYes) << int(vbYes);
        QTest::newRow("repair, do not register") << int(vbYes) << int(vbNo);
        QTest::newRow("no repair, do not register") << int(vbNo) << int(vbNo);
    }
    void ctrlHeld()
    {
        QFETCH(int, repair);
        QFETCH(int, answer);
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        withSection();
        // A table that the repair removes; whether it is still there afterwards tells whether the
        // repair ran.
        onCatalog({QStringLiteral("create table tmpPrehled (x Integer)")});
        withControlLibrary();  // the older table editor is registered as the control library
        // Ctrl reads as held and every other key as released.
        sys::setKeyStateHook([](sys::Key k) -> std::optional<bool> { return k == sys::Key::Control; });
        testsupport::ScriptedBoxes boxes;
        // Answers in order: the repair question, the success box only when the repair was chosen,
        // then the registration question.
        boxes.expect(repair);
        if (repair == vbYes)
            boxes.expect(vbOK);
        boxes.expect(answer);
        QVERIFY(!start());
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Opravit systémovou databázi?"));
        if (repair == vbYes)
            QCOMPARE(boxes.shown()[1].text, QStringLiteral("Oprava systémové databáze proběhla v pořádku!"));
        const msgbox::Shown &question = boxes.shown().back();
        QCOMPARE(question.text, QStringLiteral("Registrovat systémové soubory?"));
        QCOMPARE(question.title, QStringLiteral("Registrace komponent aplikace"));
        QCOMPARE(question.style, int(vbYesNo));
        // The start goes on on the repaired catalog.
        Db->TableDefs().Refresh();
        bool scratch = true;
        try {
            // A missing table makes the lookup throw VbError.
            Db->TableDefs()[QStringLiteral("tmpPrehled")];
        } catch (const VbError &) {
            scratch = false;
        }
        QCOMPARE(scratch, repair != vbYes);
        QVERIFY(frmMain::Loaded());
    }

    // A start that converts the catalog or repairs it makes the overview's index of every
    // section's order (not only the one shown) and drops the one no section is ordered by;
    // a start that does neither leaves the indexes as they are, and the overview shown
    // makes none.
    void overviewIndexesAtStart_data()
    {
        QTest::addColumn<QString>("verze");
        QTest::addColumn<bool>("repair");
        QTest::addColumn<QStringList>("indexes");
        // An index is named after the first shown field of a section's order plus its type letter:
        // section 1 shows Pol1 of type C, and section 2 hides Pol3 and shows Pol2 of type N,
        // giving Pol1C and Pol2N.
        const QStringList made{"Katalog_Prehled_Pol1C", "Katalog_Prehled_Pol2N"};
        QTest::newRow("conversion") << "3.1.0" << false << made;
        QTest::newRow("repair") << "3.0.4" << true << made;
        QTest::newRow("neither") << "3.0.4" << false << QStringList{"Katalog_Prehled_Pol7D"};
    }
    void overviewIndexesAtStart()
    {
        QFETCH(QString, verze);
        QFETCH(bool, repair);
        QFETCH(QStringList, indexes);
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        withSection();
        QStringList statements{
            QStringLiteral("insert into Sekce (Sekce, Nazev) values (2, 'Mince')"),
            QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Sekce) values (1, 'Pol1', 1, 'C', 1)"),
            QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Sekce) values (1, 'Pol3', 0, 'C', 2)"),
            QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Sekce) values (2, 'Pol2', 1, 'N', 2)"),
            QStringLiteral("create index Katalog_Prehled_Pol7D on Katalog (Sekce, Pol7D)"),
            QStringLiteral("update S_Param set Verze='%1'").arg(verze),
        };
        // 300 rows, the even ones in section 1 and the odd ones in section 2.
        for (int i = 1; i <= 300; ++i)
            statements << QStringLiteral("insert into Katalog (Inter, Pol1c, Pol2n, Sekce) values (%1, 'Kniha %1', %1, %2)").arg(i).arg(1 + i % 2);
        onCatalog(statements);
        testsupport::ScriptedBoxes boxes;
        if (repair) {
            withControlLibrary();
            sys::setKeyStateHook([](sys::Key k) -> std::optional<bool> { return k == sys::Key::Control; });
            // Repair yes, the success box OK, registration no.
            boxes.expect(vbYes).expect(vbOK).expect(vbNo);
        }
        QVERIFY(!start());
        QVERIFY(frmPrehled::Loaded());
        QStringList names;
        // Lists only indexes whose names begin with the 16-character prefix Katalog_Prehled_.
        auto rs = Db->OpenRecordset(QStringLiteral("select name from sqlite_master where type='index' "
                                                   "and substr(name, 1, 16) = 'Katalog_Prehled_' order by name"));
        for (; !rs->Eof(); rs->MoveNext())
            names << rs->Fields(0).Value().toString();
        QCOMPARE(names, indexes);
        if (repair)
            QCOMPARE(boxes.shown()[1].text, QStringLiteral("Oprava systémové databáze proběhla v pořádku!"));
    }

    // Control files that cannot be created after the restart: nothing more to try.
    void probeFailsAfterRestart()
    {
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        withSection();
        // Makes the probe fail for the start below.
        NastavSelhaniSondy(true);
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        // The start already carries the restart argument r, so it does not restart again: it ends
        // with code 1 and one critical box.
        QCOMPARE(start({QStringLiteral("r")}), std::optional<int>(1));
        QCOMPARE(boxes.shown().size(), size_t(1));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Registrace komponent neproběhla úspěšně. Aplikaci nelze spustit."));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Registrace komponent aplikace"));
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
        QVERIFY(!frmMain::Loaded());
        QVERIFY(!Db);
    }

    // On a first start the controls are registered and the program starts anew with "R",
    // after letting go of its instance lock, so that the new one may run.
    void probeFailsOnFirstStart()
    {
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        withSection();
        withControlLibrary();
        const QString marker = m_folder->file(QStringLiteral("restarted.txt"));
        {
            // The program path becomes a shell script that writes its arguments into
            // restarted.txt, so that the restart the start makes can be seen.
            QFile script(program());
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/restarted.txt\"\n");
        }
        QVERIFY(QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        NastavSelhaniSondy(true);
        testsupport::ScriptedBoxes boxes;  // no box
        // Code 0 and no box: the start hands over to the new instance and ends.
        QCOMPARE(start(), std::optional<int>(0));
        QVERIFY(!frmMain::Loaded());
        QVERIFY(!Db);
        // The lock must be free by the time Main returns, so that the new instance can take it.
        QLockFile lock(ZamekInstance(program()));
        QVERIFY(lock.tryLock(0));
        // The script runs as a separate process, so the file is waited for, and its size must be
        // above zero because echo writes into it only after it is created.
        QTRY_VERIFY(QFile::exists(marker) && QFileInfo(marker).size() > 0);
        QFile out(marker);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("R\n"));
    }

    // Where the new instance cannot be started, the user is told so instead of the program
    // silently vanishing.
    void restartImpossible()
    {
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        withSection();
        withControlLibrary();
        // No executable at the program path, so the restart cannot start anything.
        QVERIFY(!QFile::exists(program()));
        NastavSelhaniSondy(true);
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        QCOMPARE(start(), std::optional<int>(1));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Aplikaci se nepodařilo znovu spustit. Spusťte ji prosím znovu sami."));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Registrace komponent aplikace"));
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
    }

    // A working probe measures the window frame on the way.
    void probeMeasuresTheFrame()
    {
        withSection();
        // Set to -1 so the comparison shows that the start wrote the value.
        KorekceVysky = -1;
        QVERIFY(!start());
        QCOMPARE(int(KorekceVysky), NejmensiVyskaOkna() - 405);
    }

    void imageFolder_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("missing: made and filled") << false;
        QTest::newRow("there: left alone") << true;
    }
    void imageFolder()
    {
        QFETCH(bool, folderThere);
        const QString img = m_folder->file(QStringLiteral("img"));
        // Removed for the row that checks a missing folder; otherwise the folder from the program
        // folder stays.
        if (!folderThere)
            QVERIFY(QDir(img).removeRecursively());
        // Two pictures and a text file in the program folder: only the JPEG files, whatever the
        // case of their extension, go into a newly made img.
        for (const char *name : {"logo.jpg", "TITUL.JPG", "notes.txt"}) {
            QFile f(m_folder->file(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("picture");
        }
        withSection();
        QVERIFY(!start());
        QVERIFY(QDir(img).exists());
        QStringList expected;
        if (!folderThere)
            expected = QStringList{"TITUL.JPG", "logo.jpg"};
        // QDir::Name sorts with case, so TITUL.JPG comes before logo.jpg; an img that was already
        // there stays empty.
        QCOMPARE(QDir(img).entryList(QDir::Files, QDir::Name), expected);
    }

    // The views open when a section is current, each by its setting.
    void viewsBySettings_data()
    {
        QTest::addColumn<QString>("vyber");
        QTest::addColumn<QString>("nahled");
        QTest::addColumn<QStringList>("views");
        // With no setting every view opens; the settings are read without regard to case, and a
        // value that is no Boolean counts as false.
        QTest::newRow("defaults") << QString() << QString() << QStringList{"frmPrehled", "frmVyber", "frmNahled"};
        QTest::newRow("no selection window") << "false" << "true" << QStringList{"frmPrehled", "frmNahled"};
        QTest::newRow("neither") << "False" << "False" << QStringList{"frmPrehled"};
        QTest::newRow("a setting that is no Boolean") << "maybe" << "True" << QStringList{"frmPrehled", "frmNahled"};
    }
    void viewsBySettings()
    {
        QFETCH(QString, vyber);
        QFETCH(QString, nahled);
        QFETCH(QStringList, views);
        // The only section is number 2, so it becomes current without any setting.
        onCatalog({QStringLiteral("insert into Sekce (Sekce, Nazev) values (2, 'Známky')")});
        if (!vyber.isNull())
            UlozInfo(QStringLiteral("VyberWindowShow"), vyber);
        if (!nahled.isNull())
            UlozInfo(QStringLiteral("NahledWindowShow"), nahled);
        QVERIFY(!start());
        // The label shows the section's name in capitals and keeps its number in the Tag property.
        QCOMPARE(frmMain::Form().lblSekce->property("Tag").toString(), QStringLiteral("2"));
        QCOMPARE(frmMain::Form().lblSekce->text(), QStringLiteral("ZNÁMKY"));
        QCOMPARE(openViews(), views);
        QVERIFY(PrehledOtevren());
        QCOMPARE(VyberOtevren(), views.contains(QStringLiteral("frmVyber")));
    }

    // A stored place or size that no screen holds, or that is no number, is not taken: the
    // window opens where it opens without settings, at the start and from the menu.
    void hostileWindowSettings_data()
    {
        QTest::addColumn<QVariantMap>("settings");  // a null value: not stored
        // Four windows with four parts each, so sixteen keys.
        QStringList keys;
        for (const char *window : {"mdiWindow", "PrehledWindow", "VyberWindow", "NahledWindow"})
            for (const char *part : {"Left", "Top", "Width", "Height"})
                keys << QLatin1String(window) + QLatin1String(part);
        const auto everywhere = [&keys](const QString &value) {
            QVariantMap settings;
            for (const QString &key : keys)
                settings.insert(key, value);
            return settings;
        };
        // A null value stores nothing; the empty row instead stores an empty text under every key.
        QTest::newRow("not stored") << everywhere(QString());
        // Values too large or too small for a screen, beyond the int range, not a number, empty,
        // or no number at all.
        for (const char *value : {"1e30", "-1e30", "nan", "99999999999", "-99999999999", "", "wide", "2147483648"})
            QTest::newRow(*value ? value : "empty") << everywhere(QLatin1String(value));
        // One bad value per view window; the other keys are not stored.
        QVariantMap mixed = everywhere(QString());
        mixed.insert(QStringLiteral("PrehledWindowWidth"), QStringLiteral("1e30"));
        mixed.insert(QStringLiteral("VyberWindowWidth"), QStringLiteral("-1e30"));
        mixed.insert(QStringLiteral("NahledWindowTop"), QStringLiteral("nan"));
        QTest::newRow("one of each window") << mixed;
    }
    void hostileWindowSettings()
    {
        QFETCH(QVariantMap, settings);
        // A null value removes the key and any other value stores it; this runs again after the
        // windows close, because closing saves their places.
        const auto store = [&settings] {
            for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
                if (it.value().toString().isNull())
                    SmazInfo(it.key());
                else
                    UlozInfo(it.key(), it.value().toString());
            }
        };
        store();
        withSection();
        QVERIFY(!start());
        frmMain &main = frmMain::Form();
        // The main window keeps its default 800 by 600 at the origin.
        QCOMPARE(QRect(main.pos(), main.size()), QRect(0, 0, 800, 600));
        // The defaults: 11800 x 3740 twips in the corner, 5800 x 3900 at 6000, 3750 and
        // 6000 x 3900 at 0, 3750.
        const std::pair<QWidget *(*)(), QRect> views[] = {
            {[]() -> QWidget * { return frmPrehled::Loaded(); }, QRect(0, 0, 787, 249)},
            {[]() -> QWidget * { return frmVyber::Loaded(); }, QRect(400, 250, 387, 260)},
            {[]() -> QWidget * { return frmNahled::Loaded(); }, QRect(0, 250, 400, 260)},
        };
        // A view sits in a QMdiSubWindow that is its parent; for no view the result is null, and
        // the QVERIFY fails.
        const auto frameOf = [](QWidget *view) {
            return view ? qobject_cast<QMdiSubWindow *>(view->parentWidget()) : nullptr;
        };
        // At 15 twips to a pixel the defaults give these rectangles: 11800 by 3740 is 787 by 249,
        // 5800 by 3900 is 387 by 260, and 6000, 3750 is 400, 250.
        for (const auto &[view, place] : views) {
            QMdiSubWindow *frame = frameOf(view());
            QVERIFY(frame);
            QCOMPARE(frame->geometry(), place);
        }
        // Closed, they save where they were; the settings as they were, opened again from
        // the menu.
        for (const auto &[view, place] : views) {
            QMdiSubWindow *frame = frameOf(view());
            QVERIFY(frame);
            // Closing saves each window's place into the settings.
            QVERIFY(frame->close());
        }
        // The windows go in later event-loop turns, so the comparison is retried until they are
        // gone.
        QTRY_COMPARE(openViews(), QStringList());
        // Puts back the bad settings that closing overwrote before the views open again from the
        // menu.
        store();
        for (QAction *item : {main.mnuZobrazPrehled, main.mnuZobrazVyber, main.mnuZobrazNahled})
            testsupport::chooseFromMenu(main.mnuZobraz, nullptr, item);
        for (const auto &[view, place] : views) {
            QMdiSubWindow *frame = frameOf(view());
            QVERIFY(frame);
            QCOMPARE(frame->geometry(), place);
        }
    }

    // The program's own icon, not the toolkit's, on the main window, on every child
    // window in it and on a modal window opened from the menu.
    void ownIcon()
    {
        onCatalog({QStringLiteral("insert into Sekce (Sekce, Nazev) values (2, 'Známky')")});
        QVERIFY(!start());
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        const QImage own = icon.pixmap(32).toImage();
        // Not the style's generic title-bar icon but the one IkonaProgramu makes.
        QVERIFY(own != QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(32).toImage());
        QCOMPARE(own, IkonaProgramu().pixmap(32).toImage());
        frmMain &main = frmMain::Form();
        QCOMPARE(main.windowIcon().pixmap(32).toImage(), own);
        const QList<QMdiSubWindow *> children = main.findChildren<QMdiSubWindow *>();
        // The three views, each in its own child window.
        QCOMPARE(children.size(), 3);
        for (QMdiSubWindow *child : children)
            QCOMPARE(child->windowIcon().pixmap(32).toImage(), own);
        // A menu can be opened only from a main window that is shown and active.
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        bool ran = false;
        QObject scope;
        // Runs when a frmLogo shows: checks its icon and closes it, so that the menu action
        // returns.
        testsupport::whenShown<frmLogo>(&scope, [&](frmLogo &w) {
            QCOMPARE(w.windowIcon().pixmap(32).toImage(), own);
            w.close();
            ran = true;
        });
        // The menu item that opens frmLogo, per this test.
        testsupport::chooseFromMenu(main.mnuAplikace, nullptr, main.mnuApl);
        QTRY_VERIFY(ran);
    }

    // With no section the user is told so and the sections window opens. Closed without
    // a section, only the main window stays; a section made there is current at once, and
    // its overview shows the default captions as a normal start does.
    void noSection_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("views");
        QTest::newRow("none made") << QString() << "0" << QStringList();
        QTest::newRow("one made") << "Knihy" << "1" << QStringList{"frmPrehled", "frmVyber", "frmNahled"};
    }
    void noSection()
    {
        QFETCH(QString, made);
        QFETCH(QString, tag);
        QFETCH(QStringList, views);
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        // The sections window is left to the callback below instead of the closer timer.
        m_drivesSections = true;
        QObject scope;
        bool shown = false;
        testsupport::whenShown<frmSekce>(&scope, [&](frmSekce &w) {
            shown = true;
            // The box came first.
            QCOMPARE(boxes.shown().size(), size_t(1));
            if (!made.isEmpty()) {
                QTest::mouseClick(w.VEdit->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
                // Typed over the new row's name cell, where the cursor stands.
                QCOMPARE(w.VEdit->Col(), 1);
                // The first letter goes to the grid view, which starts editing the cell; the other
                // letters go to the editor that then has focus. The first letter must fit in
                // Latin-1.
                QTest::keyClick(w.VEdit->grid()->view(), made.at(0).toLatin1());
                QTest::keyClicks(QApplication::focusWidget(), made.mid(1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::mouseClick(w.cmdOK, Qt::LeftButton);
            } else {
                QTest::mouseClick(w.cmdEnd, Qt::LeftButton);
            }
        });
        QVERIFY(!start());
        QVERIFY(shown);
        QCOMPARE(boxes.shown()[0].text,
                 QStringLiteral("Není navedena žádná sekce. Naveďte novou sekci a proveďte nastavení katalogu."));
        frmMain &main = frmMain::Form();
        QCOMPARE(main.lblSekce->property("Tag").toString(), tag);
        // The label shows the new name in capitals, and stays empty when no section was made.
        QCOMPARE(main.lblSekce->text(), made.toUpper());
        QCOMPARE(openViews(), views);
        QCOMPARE(PrehledOtevren(), !made.isEmpty());
        // Both menu items are enabled only once a section exists.
        QCOMPARE(main.mnuNew->isEnabled(), !made.isEmpty());
        QCOMPARE(main.mnuSekce->isEnabled(), !made.isEmpty());
        if (!made.isEmpty()) {
            VarnexEditUni *overview = overviewGrid(frmPrehled::Form());
            // Thirty-two columns, with the default captions Pol1 to Pol30 in the header row.
            QCOMPARE(overview->Cols(), 32);
            QCOMPARE(overview->TMatrix(0, 1), QStringLiteral("Pol1"));
            QCOMPARE(overview->TMatrix(0, 30), QStringLiteral("Pol30"));
            QCOMPARE(main.mnuSekceX[0]->text(), made);
        }
    }

    void startSection_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("tag");
        // With no setting the first section by name is current: Auta comes before Zbraně, so 5.
        QTest::newRow("first by name") << QString() << "5";
        QTest::newRow("remembered") << "2" << "2";
        // A section that no longer exists and a setting that is no number both fall back to the
        // first by name.
        QTest::newRow("deleted since") << "9" << "5";
        QTest::newRow("not a number: as if gone") << "2 or 1=1" << "5";
    }
    void startSection()
    {
        QFETCH(QString, setting);
        QFETCH(QString, tag);
        onCatalog({QStringLiteral("insert into Sekce (Sekce, Nazev) values (2, 'Zbraně')"),
                   QStringLiteral("insert into Sekce (Sekce, Nazev) values (5, 'Auta')")});
        if (!setting.isNull())
            UlozInfo(QStringLiteral("Sekce"), setting);
        QVERIFY(!start());
        QCOMPARE(frmMain::Form().lblSekce->property("Tag").toString(), tag);
        // Every row here ends with a section, so the overview is open in each.
        QCOMPARE(PrehledOtevren(), !tag.isEmpty());
    }

    // A catalog that lacks a table the program needs (damaged, or its conversion cut short)
    // says which and what to do, and goes no further: no window shows an empty heading, an
    // empty overview or a blank preview in its place.
    void missingTable_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *table : {"Katalog", "Sekce", "Definice", "Obrazky", "S_Grid", "Majitel"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }
    void missingTable()
    {
        QFETCH(QString, table);
        withSection();
        // The catalog has a section, so the start gets as far as checking its tables.
        onCatalog({QStringLiteral("drop table ") + table});
        QFile::remove(m_folder->file(QStringLiteral("Lang.mdb")));
        testsupport::ScriptedBoxes boxes;
        boxes.expect(vbOK);
        QCOMPARE(start(), std::optional<int>(1));
        QCOMPARE(boxes.shown().size(), size_t(1));
        // The message names the missing table and the catalog's full path on a line of its own.
        QCOMPARE(boxes.shown()[0].text,
                 QStringLiteral("V datovém souboru chybí tabulka, bez které program nepracuje: %1\n%2\n"
                                "Obnovte data ze zálohy: při ukončeném programu zkopírujte zálohu souboru QIRData.mdb "
                                "přes tento soubor. Aplikace bude ukončena.")
                     .arg(table, catalog()));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Spuštění aplikace Oskal"));
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
        QVERIFY(!frmMain::Loaded());
    }

    // Which file systems other computers share the catalog on.
    void networkFileSystem_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("network");
        // Matched without regard to case, so NFS4 counts like nfs4; of FUSE types only some named
        // ones count.
        for (const char *type : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "ceph", "fuse.sshfs", "fuse.glusterfs", "afs", "NFS4"})
            QTest::newRow(type) << QString::fromLatin1(type) << true;
        // A plain fuse, fuseblk, a local fuse file system, nfsd and an unknown type are not
        // network file systems.
        for (const char *type : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "vfat", "fuse", "fuseblk", "fuse.ntfs-3g", "", "nfsd"})
            QTest::newRow(*type ? type : "unknown") << QString::fromLatin1(type) << false;
    }
    void networkFileSystem()
    {
        QFETCH(QString, type);
        QFETCH(bool, network);
        QCOMPARE(SitovySystemSouboru(type), network);
    }

    // A start of a network workstation asks for the workstation's name once and for the
    // login every time; a single workstation asks for neither.
    void networkStart_data()
    {
        QTest::addColumn<QString>("setting");     // SitovaStanice; null: not set
        QTest::addColumn<QString>("stanice");     // the name kept before; null: none
        QTest::addColumn<QString>("heslo");       // S_Param.Heslo as SQL
        QTest::addColumn<QStringList>("answers"); // the message and input boxes'
        QTest::addColumn<QStringList>("login");   // the steps in the login window; none: it must not show
        QTest::addColumn<int>("end");             // -1: the program runs
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("uzivatel");    // "<login name>": the platform's
        QTest::addColumn<QString>("nazevStanice");
        const QString longName = QStringLiteral("Sklad v přízemí u hlavní brány"); // 30 characters
        // First start: the name is asked for, confirmed with a box, and the login follows.
        QTest::newRow("first start: name asked, right password")
            << "True" << QString() << "'tajne'" << QStringList{"input Sklad 2", "ok"}
            << QStringList{"user eva", "password tajne", "ok"} << -1 << QStringList{kNamePrompt, nameSet("Sklad 2")} << "eva"
            << "Sklad 2";
        // A stored name is not asked for again; the blanks around the typed user name are trimmed,
        // and a wrong password shows one box before the right one.
        QTest::newRow("name kept, wrong password and then the right one")
            << "true" << "Pokladna" << "'tajne'" << QStringList{"ok"}
            << QStringList{"user   Jan Novák  ", "password tajné", "enter", "password tajne", "enter"} << -1
            << QStringList{kWrongPassword} << "Jan Novák" << "Pokladna";
        // With no user step the box keeps the platform's login name.
        QTest::newRow("the platform's login name") << "True" << "Pokladna" << "'tajne'" << QStringList()
                                                   << QStringList{"password tajne", "ok"} << -1 << QStringList()
                                                   << "<login name>" << "Pokladna";
        // An emptied user name falls back to the workstation's name.
        QTest::newRow("no user name: the workstation's") << "True" << "Pokladna" << "'tajne'" << QStringList()
                                                         << QStringList{"user ", "password tajne", "ok"} << -1 << QStringList()
                                                         << "Pokladna" << "Pokladna";
        // A stored name of blanks counts as none, so it is asked for; the typed name is kept with
        // its blanks, and only the confirmation trims it.
        QTest::newRow("name kept as typed, spaces and all")
            << "True" << "   " << "'tajne'" << QStringList{"input  Sklad ", "ok"} << QStringList{"user eva", "password tajne", "ok"}
            << -1 << QStringList{kNamePrompt, nameSet(" Sklad ")} << "eva" << " Sklad ";
        // One character over the limit is refused and asked for again; thirty characters pass.
        QTest::newRow("name too long: asked again")
            << "True" << QString() << "'tajne'" << QStringList{"input " + longName + "e", "ok", "input " + longName, "ok"}
            << QStringList{"user eva", "password tajne", "ok"} << -1
            << QStringList{kNamePrompt, kNameTooLong, kNamePrompt, nameSet(longName)} << "eva" << longName;
        // Too long, then empty: the start ends with code 1 after the no-name box and no login.
        QTest::newRow("name too long, then none") << "True" << QString() << "'tajne'"
                                                  << QStringList{"input " + longName + "!", "ok", "input ", "ok"} << QStringList()
                                                  << 1 << QStringList{kNamePrompt, kNameTooLong, kNamePrompt, kNoName} << QString()
                                                  << QString();
        // A name of blanks only counts as empty.
        QTest::newRow("empty name ends") << "True" << QString() << "'tajne'" << QStringList{"input    ", "ok"} << QStringList() << 1
                                         << QStringList{kNamePrompt, kNoName} << QString() << QString();
        // The input box cancelled, then OK on the no-name box: code 1.
        QTest::newRow("name box cancelled ends") << "True" << QString() << "'tajne'" << QStringList{"cancel", "ok"} << QStringList()
                                                 << 1 << QStringList{kNamePrompt, kNoName} << QString() << QString();
        // A cancelled login ends with code 0 and leaves the stored name alone.
        QTest::newRow("login cancelled ends") << "True" << "Pokladna" << "'tajne'" << QStringList()
                                              << QStringList{"user eva", "password taj", "cancel"} << 0 << QStringList() << QString()
                                              << "Pokladna";
        // Escape after a wrong password ends like Cancel.
        QTest::newRow("login closed with Escape ends") << "True" << "Pokladna" << "'tajne'" << QStringList{"ok"}
                                                       << QStringList{"password x", "ok", "escape"} << 0
                                                       << QStringList{kWrongPassword} << QString() << "Pokladna";
        // A Null password in the catalog: an empty password box is accepted.
        QTest::newRow("no password in the catalog: an empty box confirms")
            << "True" << "Pokladna" << "null" << QStringList() << QStringList{"user eva", "ok"} << -1 << QStringList() << "eva"
            << "Pokladna";
        // With a Null password, anything typed is wrong, each time with a box.
        QTest::newRow("no password in the catalog: a typed one does not")
            << "True" << "Pokladna" << "null" << QStringList{"ok", "ok"}
            << QStringList{"password tajne", "ok", "password x", "enter", "cancel"} << 0
            << QStringList{kWrongPassword, kWrongPassword} << QString() << "Pokladna";
        // An empty password in the catalog behaves like a Null one.
        QTest::newRow("an empty password in the catalog: an empty box confirms")
            << "True" << "Pokladna" << "''" << QStringList() << QStringList{"user eva", "ok"} << -1 << QStringList() << "eva"
            << "Pokladna";
        // Turned off, the stored workstation name is not used and nothing is asked: both names are
        // PC1.
        QTest::newRow("single workstation, turned off") << "False" << "Pokladna" << "'tajne'" << QStringList() << QStringList() << -1
                                                        << QStringList() << "PC1" << "PC1";
        // With no setting, a catalog on a local disk makes a single workstation.
        QTest::newRow("single workstation, a catalog on a local disk")
            << QString() << QString() << "'tajne'" << QStringList() << QStringList() << -1 << QStringList() << "PC1" << "PC1";
        // A setting that is no Boolean is treated as if unset.
        QTest::newRow("a setting that is no Boolean: the local disk decides")
            << "ano" << QString() << "'tajne'" << QStringList() << QStringList() << -1 << QStringList() << "PC1" << "PC1";
    }
    void networkStart()
    {
        QFETCH(QString, setting);
        QFETCH(QString, stanice);
        QFETCH(QString, heslo);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, login);
        QFETCH(int, end);
        QFETCH(QStringList, boxes);
        QFETCH(QString, uzivatel);
        QFETCH(QString, nazevStanice);
        withSection();
        onCatalog({QStringLiteral("update S_Param set Heslo=") + heslo,
                   QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Zarovnani, Nazev, Sekce) "
                                  "values (1, 'Pol1', 1, 'C', 'L', 'Název', 1)")});
        if (!setting.isNull())
            UlozInfo(QStringLiteral("SitovaStanice"), setting);
        if (!stanice.isNull())
            UlozInfo(QStringLiteral("Stanice"), stanice);
        // The platform's login name is taken at run time, trimmed; when it is empty the
        // workstation's name stands in, as the program does.
        if (uzivatel == QLatin1String("<login name>")) {
            uzivatel = sys::UserName().trimmed();
            if (uzivatel.isEmpty())
                uzivatel = nazevStanice;
        }
        testsupport::ScriptedBoxes scripted;
        answerBoxes(scripted, answers);
        bool loginShown = false;
        QStringList passwords;
        QObject scope;
        whenLoginShows(&scope, login, &loginShown, &passwords);

        const auto result = start();

        QCOMPARE(logOf(scripted), boxes);
        QCOMPARE(loginShown, !login.isEmpty());
        QCOMPARE(result, end < 0 ? std::nullopt : std::optional<int>(end));
        // The name is kept only once it was accepted.
        QCOMPARE(NactiInfo(QStringLiteral("Stanice")), nazevStanice.isEmpty() || nazevStanice == QLatin1String("PC1") ? stanice
                                                                                                                     : nazevStanice);
        // No password reaches a box or a setting.
        QFile ini(settingsFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString settings = QString::fromUtf8(ini.readAll());
        for (const QString &password : std::as_const(passwords)) {
            // Passwords of one or two characters are skipped: such a short text could turn up
            // anywhere by chance.
            if (password.size() < 3)
                continue;
            QVERIFY2(!settings.contains(password), qPrintable(settings));
            QVERIFY(!logOf(scripted).join(QLatin1Char('\n')).contains(password));
        }
        if (end >= 0) {
            QVERIFY(!frmMain::Loaded());
            return;
        }
        QCOMPARE(Uzivatel, uzivatel);
        QCOMPARE(NazevStanice, nazevStanice);
        QVERIFY(frmMain::Loaded() && frmMain::Loaded()->isVisible());
        // The overview's control keeps its column layout under the user's name.
        QVERIFY(frmPrehled::Loaded());
        QCOMPARE(overviewGrid(*frmPrehled::Loaded())->UserName(), uzivatel);
        // Unloading the main window makes the overview's control save its layout; the events are
        // processed so that the write is done before S_Grid is read.
        frmMain::Unload();
        QCoreApplication::processEvents();
        // Exactly one distinct login in S_Grid: the user's.
        auto logins = Db->OpenRecordset(QStringLiteral("select distinct Login from S_Grid"));
        QVERIFY(!logins->Eof());
        QCOMPARE(logins->Fields(0).Value().toString(), uzivatel);
        logins->MoveNext();
        QVERIFY(logins->Eof());
    }

    // A workstation name too long is refused with the limit, in the language of the
    // settings, and asked for again.
    void workstationNameTooLong_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("Czech") << "1" << "Nastavení prostředí" << "Název stanice může mít nejvýše 30 znaků.";
        QTest::newRow("English") << "2" << "Environment settings" << "The workstation name may have at most 30 characters.";
        QTest::newRow("Chinese") << "3" << "环境设置" << "工作站名称最多 30 个字符。";
    }
    void workstationNameTooLong()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, message);
        withSection();
        UlozInfo(QStringLiteral("SitovaStanice"), QStringLiteral("True"));
        // The language setting decides the words of the refusal.
        UlozInfo(QStringLiteral("Lang"), language);
        const QString typed = QStringLiteral("Sklad v přízemí u hlavní brány!");  // 31 characters
        testsupport::ScriptedBoxes scripted;
        // Answers in order: the over-long name, OK on the refusal, cancel on the second prompt, OK
        // on the no-name box; the start ends with code 1.
        answerBoxes(scripted, {QStringLiteral("input ") + typed, QStringLiteral("ok"), QStringLiteral("cancel"), QStringLiteral("ok")});
        QCOMPARE(start(), std::optional<int>(1));
        QCOMPARE(scripted.shown().size(), size_t(4));
        QCOMPARE(scripted.shown()[1].text, message);
        QCOMPARE(scripted.shown()[1].title, title);
        QCOMPARE(scripted.shown()[1].style, int(vbExclamation));
        // Asked again.
        QVERIFY(scripted.shown()[2].input);
        QCOMPARE(scripted.shown()[2].text, scripted.shown()[0].text);
        // The refused name is never stored.
        QCOMPARE(NactiInfo(QStringLiteral("Stanice")), QString());
    }

    // Data that need converting: a workstation running the program from the shared drive
    // leaves them alone; one running it from its own disk converts them and then logs in.
    void conversionOnANetworkWorkstation_data()
    {
        QTest::addColumn<QString>("fromNetwork");
        QTest::newRow("program on the network drive: refused") << "True";
        QTest::newRow("program on a local disk: converted") << "False";
        QTest::newRow("program folder on a local disk: converted") << QString();
    }
    void conversionOnANetworkWorkstation()
    {
        QFETCH(QString, fromNetwork);
        const bool refused = fromNetwork == QLatin1String("True");
        withSection();
        // Version 3.1.0 needs conversion, and the password is set for the login that follows it.
        onCatalog({QStringLiteral("update S_Param set Verze='3.1.0', Heslo='tajne'")});
        UlozInfo(QStringLiteral("SitovaStanice"), QStringLiteral("True"));
        UlozInfo(QStringLiteral("Stanice"), QStringLiteral("Pokladna"));
        if (!fromNetwork.isNull())
            UlozInfo(QStringLiteral("ProgramZeSite"), fromNetwork);
        testsupport::ScriptedBoxes scripted;
        if (refused)
            scripted.expect(vbOK);
        bool loginShown = false;
        QStringList passwords;
        QObject scope;
        // The login is expected only when the start goes on.
        whenLoginShows(&scope, refused ? QStringList() : QStringList{QStringLiteral("password tajne"), QStringLiteral("ok")},
                       &loginShown, &passwords);

        const auto result = start();

        QCOMPARE(loginShown, !refused);
        // The program's handles are released and the catalog opened anew, so the version read is
        // the one on disk.
        Db.reset();
        Ws.reset();
        dao::Workspace ws;
        const QString verze =
            ws.OpenDatabase(catalog())->OpenRecordset(QStringLiteral("select Verze from S_Param"))->Fields(0).Value().toString();
        if (!refused) {
            QVERIFY(!result);
            QCOMPARE(verze, QStringLiteral("3.0.4"));
            QCOMPARE(sys::beepCount(), 0);
            return;
        }
        QCOMPARE(result, std::optional<int>(1));
        // Style 16, both versions in the text, and a beep: the data are not converted and the
        // program ends.
        QCOMPARE(logOf(scripted), QStringList{QStringLiteral("16|Otevření dat|Verze programu ( 3.0.4 ) neodpovídá verzi dat na "
                                                             "serveru (3.1.0 )\\nProgram bude ukončen.")});
        QCOMPARE(sys::beepCount(), 1);
        QCOMPARE(verze, QStringLiteral("3.1.0"));
        QVERIFY(!frmMain::Loaded());
    }

    // The start ends before the overview's first screen is in, and the program answers
    // meanwhile: Escape then changes nothing, and once the first rows come the overview
    // has the focus, showing the section with no condition.
    void escapeDuringTheFirstLoad()
    {
        withSection();
        {
            dao::Workspace ws;
            auto db = ws.OpenDatabase(catalog());
            db->Execute(QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Sekce) values (1, 'Pol1', 1, 'C', 1)"));
            // One transaction around the 20000 inserts.
            ws.BeginTrans();
            for (int i = 1; i <= 20000; ++i)
                db->Execute(QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (%1, 'Kniha %1', 1)").arg(i));
            ws.CommitTrans();
        }
        UlozInfo(QStringLiteral("chkAllRecords"), QStringLiteral("false"));
        // Removed even when a check returns early, so later tests read the setting as unset.
        const auto limitBack = qScopeGuard([] { SmazInfo(QStringLiteral("chkAllRecords")); });
        QVERIFY(!start());
        frmPrehled *overview = frmPrehled::Loaded();
        QVERIFY(overview);
        // Still loading after Main has returned: the first load goes on in later event-loop turns.
        QVERIFY(overview->Nacita());
        // Escape goes to the focused widget, or to the main window when none has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frmMain::Loaded(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return overview->Odpovezeno(); }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return !overview->Nacita(); }, 20000));
        QVERIFY(frmMain::Loaded() && frmMain::Loaded()->isVisible());
        VarnexEditUni *grid = overview->findChild<VarnexEditUni *>(QStringLiteral("VEdit"));
        // Every row ends up loaded, with no condition applied.
        QCOMPARE(grid->LiveRows(), 20000);
        QVERIFY(grid->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(Prehled().Podminka(), QString());
        QCOMPARE(grid->WhereText(), QString());
    }

    // Closing the main window while start-up loads the overview ends the program: nothing
    // more opens, and no invisible window keeps it alive.
    void closedDuringTheStart()
    {
        withSection();
        onCatalog({QStringLiteral("insert into Definice (Poradi, Pol, Zobraz, Typ, Sekce) values (1, 'Pol1', 1, 'C', 1)"),
                   QStringLiteral("insert into Katalog (Inter, Pol1c, Sekce) values (1, 'Kniha', 1)")});
        QTimer closer;
        // An interval of 0 fires on every event-loop turn, so the main window closes as soon as
        // the overview is open.
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&closer] {
            if (PrehledOtevren() && frmMain::Loaded()) {
                closer.stop();
                frmMain::Loaded()->close();
            }
        });
        closer.start();
        // The window closes between the turns that build the views, after the start.
        QVERIFY(!start());
        QTRY_VERIFY(!frmMain::Loaded() || !frmMain::Loaded()->isVisible());  // closed; deleted by the event loop
        QVERIFY(!frmPrehled::Loaded());
        QVERIFY(!frmVyber::Loaded());
        QVERIFY(!PrehledOtevren());
        // The current section, 1, was saved to the settings as the window closed.
        QCOMPARE(NactiInfo(QStringLiteral("Sekce")), QStringLiteral("1"));
    }
};

// A full application object, because the tests show widgets.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
