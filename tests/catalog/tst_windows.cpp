// The probe, login, wait and save-confirmation windows.
#include "VarnexEditUni.h"
#include "catalogfixture.h"
#include "closewindows.h"
#include "common/Hlaska.h"
#include "common/LinkLabel.h"
#include "common/SaveBox.h"
#include "startup/SystemTest.h"
#include "startup/frmLogin.h"
#include "common/globals.h"
#include "system.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// init gives each test a fresh ProgramFolder and zeroes the beep count; cleanup closes windows
// first, then switches the probe failure hook off and releases Db and Ws before the folder.
class TestWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // The folder's fresh catalog as Db, with the password given (a null QString: Null).
    void openCatalog(const QString &heslo)
    {
        // openFreshCatalog is expected to set the global Db; if it stays empty nothing is updated
        // and the test's own checks fail.
        testsupport::openFreshCatalog(*m_folder);
        if (!Db)
            return;
        // The password is placed between single quotes, so "tajné" gives Heslo='tajné', an empty
        // string gives Heslo='' and a null QString gives Heslo=null.
        Db->Execute(QStringLiteral("update S_Param set Heslo=")
                    + (heslo.isNull() ? QStringLiteral("null") : QLatin1Char('\'') + heslo + QLatin1Char('\'')));
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->isValid());
        sys::resetBeepCount();
    }
    void cleanup()
    {
        testsupport::closeWindows();
        NastavSelhaniSondy(false);
        Db.reset();
        Ws.reset();
        m_folder.reset();
    }

    // The probe holds the controls and measures the frame; it never shows.
    void probe()
    {
        KorekceVysky = 0;
        {
            // The inner block destroys the probe before the smallest height is measured.
            SystemTest probe;
            QCOMPARE(probe.windowTitle(), QStringLiteral("Test kompatibility komponent"));
            QVERIFY(probe.findChild<VarnexEditUni *>(QStringLiteral("VarnexEditUni1")));
            QVERIFY(probe.findChild<LinkLabel *>(QStringLiteral("QirLinkUni1")));
            QVERIFY(!probe.isVisible());
        }
        const int smallest = NejmensiVyskaOkna();
        QVERIFY2(smallest > 0, qPrintable(QString::number(smallest)));
        QCOMPARE(int(KorekceVysky), smallest - 405);
        QVERIFY(ZkusSystemTest());
    }

    // The hook stands for control files that are not registered: the control cannot be
    // created, the probe fails, and the measurement is left as it was.
    void failingProbe()
    {
        // 17 is a marker value the failed probe must leave alone.
        KorekceVysky = 17;
        NastavSelhaniSondy(true);
        QVERIFY(!ZkusSystemTest());
        QCOMPARE(int(KorekceVysky), 17);
        NastavSelhaniSondy(false);
        QVERIFY(ZkusSystemTest());
    }

    void loginShowsTheUserName()
    {
        // USER is put back before the checks, so the name has to be read while Form() builds the
        // window.
        const QByteArray saved = qgetenv("USER");
        qputenv("USER", "jana.nováková");
        frmLogin &login = frmLogin::Form();
        qputenv("USER", saved);
        QCOMPARE(login.txtUserName->text(), QStringLiteral("jana.nováková"));
        QCOMPARE(login.windowTitle(), QStringLiteral("Login"));
        QCOMPARE(login.cmdOK->text(), QStringLiteral("&OK"));
        QCOMPARE(login.cmdStorno->text(), QStringLiteral("Storno"));
        QCOMPARE(login.txtPassword->echoMode(), QLineEdit::Password);
        QVERIFY(!login.Potvrzeno);
    }

    // The typed password against S_Param.Heslo; a Null one is the empty password.
    void password_data()
    {
        QTest::addColumn<QString>("heslo");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("right") << "tajné" << "tajné" << true;
        QTest::newRow("wrong") << "tajné" << "tajne" << false;
        QTest::newRow("case counts") << "Heslo" << "heslo" << false;
        // An empty and a Null stored password both accept an empty box, yet typing the word null
        // is refused, so Null is not compared as text.
        QTest::newRow("empty password, empty box") << "" << "" << true;
        QTest::newRow("empty password, something typed") << "" << "x" << false;
        QTest::newRow("Null, empty box") << QString() << "" << true;
        QTest::newRow("Null, the word null") << QString() << "null" << false;
    }
    void password()
    {
        QFETCH(QString, heslo);
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        openCatalog(heslo);
        frmLogin &login = frmLogin::Form();
        login.show();
        login.txtPassword->setText(typed);
        testsupport::ScriptedBoxes boxes;
        // Only a refused password is expected to show a box, which the script answers with OK.
        if (!confirmed)
            boxes.expect(vbOK);
        login.cmdOK->click();
        QCOMPARE(login.Potvrzeno, confirmed);
        // A confirmed login closes the window; a refused one leaves it open for another try.
        QCOMPARE(login.isVisible(), !confirmed);
        if (!confirmed) {
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("Špatně zadané heslo."));
            QCOMPARE(boxes.shown()[0].title, QStringLiteral("Login"));
            QCOMPARE(boxes.shown()[0].style, int(vbOKOnly));
            // Ready for another try: the password is selected whole.
            QCOMPARE(login.txtPassword->selectedText(), typed);
        }
    }

    // Tries until the password is right; Storno afterwards no longer matters.
    void retriesAndCancel()
    {
        openCatalog(QStringLiteral("abc"));
        {
            frmLogin &login = frmLogin::Form();
            login.show();
            testsupport::ScriptedBoxes boxes;
            // Two wrong tries show two boxes; the third, right one shows none and confirms.
            boxes.expect(vbOK).expect(vbOK);
            for (const char *typed : {"a", "ab", "abc"}) {
                login.txtPassword->setText(QLatin1String(typed));
                login.cmdOK->click();
            }
            QVERIFY(login.Potvrzeno);
        }
        frmLogin &login = frmLogin::Form();
        login.show();
        login.cmdStorno->click();
        QVERIFY(!login.Potvrzeno);
        QCOMPARE(login.result(), int(QDialog::Rejected));
    }

    // The boxes keep their lengths with a beep; S_Param.Heslo is 20 characters wide.
    void passwordLength()
    {
        frmLogin &login = frmLogin::Form();
        // Twenty-two keystrokes: the box keeps the first twenty and beeps once for each of the two
        // extra.
        for (int i = 0; i < 22; ++i)
            QTest::sendKeyEvent(QTest::Click, login.txtPassword, Qt::Key_unknown, QStringLiteral("ž"), Qt::NoModifier);
        QCOMPARE(login.txtPassword->text(), QString(20, QChar(0x17E)));
        QCOMPARE(sys::beepCount(), 2);
    }

    void waitWindow()
    {
        Hlaska wait;
        QCOMPARE(wait.lbl->text(), QStringLiteral("Moment prosím..."));
        wait.show();
        wait.Zprava(QStringLiteral("Konverze dat – 中文"));
        QCOMPARE(wait.lbl->text(), QStringLiteral("Konverze dat – 中文"));
    }

    // Shown twice in a row: each time a fresh window with its own text, gone after a second.
    void saveBoxTwice()
    {
        // Round 0 changes the text; round 1 still expects the default, showing each Form() call
        // builds a fresh window.
        for (int round = 0; round < 2; ++round) {
            SaveBox &box = SaveBox::Form();
            QCOMPARE(box.lbl->text(), QStringLiteral("Změny byly uloženy"));
            QCOMPARE(box.cmd->text(), QStringLiteral("OK"));
            if (round == 0)
                box.Message(QStringLiteral("Definice byly uloženy"));
            QElapsedTimer timer;
            timer.start();
            box.exec();
            // No button is pressed, so exec ends on the box's own timer, expected after about a
            // second and well before three.
            QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
            // The window is deleted later; flushing DeferredDelete events removes it so Loaded()
            // returns null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!SaveBox::Loaded());
        }
    }

    void saveBoxButton()
    {
        SaveBox &box = SaveBox::Form();
        // Clicking after 50 ms ends exec far earlier than the 900 ms the timer would take.
        QTimer::singleShot(50, &box, [&box] { box.cmd->click(); });
        QElapsedTimer timer;
        timer.start();
        box.exec();
        QVERIFY(timer.elapsed() < 900);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!SaveBox::Loaded());
    }

    void saveBoxMessageWidth()
    {
        SaveBox &box = SaveBox::Form();
        const int width = box.width();
        // A short message fits, so the width stays.
        box.Message(QStringLiteral("Uloženo"));
        QCOMPARE(box.width(), width);
        QCOMPARE(box.lbl->text(), QStringLiteral("Uloženo"));

        const QString longText = QStringLiteral("Změny definic všech polí sekce byly uloženy a přehled bude znovu načten");
        box.Message(longText);
        QCOMPARE(box.lbl->text(), longText);
        QVERIFY(box.width() > width);
        // The label sits toPixels(1000) from the left and the window is toPixels(2000) wider than
        // it, leaving equal margins; the button is centred to within one pixel of rounding.
        QCOMPARE(box.width(), box.lbl->width() + sys::toPixels(2000));
        QCOMPARE(box.lbl->x(), sys::toPixels(1000));
        QVERIFY(qAbs(box.cmd->x() + box.cmd->width() / 2 - box.width() / 2) <= 1);
        box.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asked for again while it closes (closed on its button, gone at the event loop's
    // next turn), the notice is a new window: the closing one is no longer loaded, and
    // the one handed out stays.
    void saveBoxAskedForWhileItCloses()
    {
        const QPointer<SaveBox> closing(&SaveBox::Form());
        closing->show();
        // The click unloads the notice at once, although the object lives until the deferred
        // delete runs.
        QTest::mouseClick(closing->cmd, Qt::LeftButton);
        QVERIFY(!SaveBox::Loaded());
        // Asked for before that delete runs, Form() hands out a new window that survives the
        // flush.
        const QPointer<SaveBox> next(&SaveBox::Form());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closing);
        QVERIFY(next);
        QCOMPARE(SaveBox::Loaded(), next.data());
        QCOMPARE(next->lbl->text(), QStringLiteral("Změny byly uloženy"));
        next->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!next);
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
