// The windows on a laptop's screen: the test runs on a screen of 1024 x 768 (the
// offscreen platform configured so, see screen-1024x768.json), each window is opened as
// the user opens it, and each must lie inside the screen's available area, frame and
// all, with every one of its buttons shown whole.
#include "catalogfixture.h"
#include "closewindows.h"
#include "menudriver.h"
#include "modaldriver.h"
#include "overviewgrid.h"
#include "previewfixture.h"
#include "testhost.h"
#include "mainwindow/frmMain.h"
#include "overview/frmPrehled.h"
#include "records/frmNahled.h"
#include "records/frmVyber.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace testsupport;

namespace {

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window inside the screen's available area (an MDI child inside its area as well),
// and each of its buttons that shows, shown whole: nothing that holds it cuts it off.
void inSight(QWidget *window)
{
    QVERIFY(window->isVisible());
    const QRect available = window->screen()->availableGeometry();
    const QRect outer = window->isWindow() ? window->frameGeometry()
                                           : QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    QVERIFY2(available.contains(outer),
             qPrintable(window->objectName() + QStringLiteral(" at ") + text(outer) + QStringLiteral(", the screen's area ")
                        + text(available)));
    if (!window->isWindow()) {
        const QWidget *viewport = window->parentWidget();
        const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        QVERIFY2(area.contains(outer), qPrintable(window->objectName() + QStringLiteral(" at ") + text(outer)
                                                  + QStringLiteral(", the MDI area ") + text(area)));
    }
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisibleTo(window))
            continue;
        QVERIFY2(button->visibleRegion() == QRegion(button->rect()),
                 qPrintable(window->objectName() + QLatin1Char('.') + button->objectName() + QStringLiteral(" \"")
                            + button->text() + QStringLiteral("\" shows ") + text(button->visibleRegion().boundingRect())
                            + QStringLiteral(" of ") + text(button->rect())));
    }
}

// Runs `steps` in the modal window of that name once it is in front of the user, then
// closes it unless the steps did; the window never shown fails the test.
void whenModalShows(QObject *scope, const QString &name, std::function<void(QWidget *)> steps, bool *ran)
{
    auto *poll = new QTimer(scope);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, scope, [poll, name, steps = std::move(steps), ran] {
        QPointer<QWidget> w = QApplication::activeModalWidget();
        if (!w || w->objectName() != name || !w->isVisible())
            return;
        poll->stop();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        steps(w);
        *ran = true;
        if (w && w->isVisible())
            w->close();
    });
    poll->start();
}

}  // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;

    // A modal window opened by `open`, checked, and closed again.
    void opens(const QString &name, const std::function<void()> &open,
               const std::function<void(QWidget *)> &more = {})
    {
        bool ran = false;
        whenModalShows(m_scope.get(), name, [more](QWidget *w) {
            inSight(w);
            if (more && !QTest::currentTestFailed())
                more(w);
        }, &ran);
        open();
        QTRY_VERIFY2(ran, qPrintable(name + QStringLiteral(" never opened")));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // From the running preview, its settings dialog through its button, checked and closed.
    void settingsOf(QWidget *preview, const QString &settings)
    {
        auto *cmdNastav = preview->findChild<QPushButton *>(QStringLiteral("cmdNastav"));
        QVERIFY(cmdNastav);
        bool ran = false;
        whenModalShows(m_scope.get(), settings, [](QWidget *w) { inSight(w); }, &ran);
        QTest::mouseClick(cmdNastav, Qt::LeftButton);
        QTRY_VERIFY2(ran, qPrintable(settings + QStringLiteral(" never opened")));
        QTRY_COMPARE(QApplication::activeModalWidget(), preview);
    }

    // The main window with a section chosen from its menu (0 the one of 30 fields, 1 the
    // one of three), as the user starts; the overview, the selection and the preview
    // window open with it.
    frmMain &sectionShown(size_t section = 0)
    {
        frmMain &main = frmMain::Form();
        main.show();
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&main));
            chooseFromMenu(main.mnuKatalog, main.mnuSekce, main.mnuSekceX[section]);
            QTRY_VERIFY(frmPrehled::Loaded() && frmVyber::Loaded() && frmNahled::Loaded());
            QTRY_VERIFY(overviewGrid(*frmPrehled::Loaded())->Rows() == 4);
        }();
        return main;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The test is about this screen; on any other it proves nothing.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768));
    }
    void init()
    {
        for (const char *key : {"Sekce", "VyberWindowShow", "NahledWindowShow", "mdiWindowState"})
            SmazInfo(QLatin1String(key));
        m_folder = std::make_unique<CatalogFolder>();
        m_scope = std::make_unique<QObject>();
        // The most a section holds: 30 shown fields, the tallest record windows.
        Db->Execute(QStringLiteral("insert into Sekce values (1, 'Knihy')"));
        for (int f = 1; f <= 30; ++f)
            defineField(1, f, f, true, QStringLiteral("Položka číslo %1").arg(f), QStringLiteral("C"));
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1c, Pol2c, Poznamka, Sekce"),
                   {"11, 'Alfa', 'první', 'poznámka', 1", "12, 'Beta', 'druhá', null, 1", "13, 'Gama', 'třetí', null, 1"});
        // And a list that fits the paper: three fields.
        defineSection(2, QStringLiteral("Známky"), {{"Název", "C"}, {"Cena", "N"}, {"Vydáno", "D"}});
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1c, Pol2n, Poznamka, Sekce"),
                   {"21, 'Alfa', 2.5, 'poznámka', 2", "22, 'Beta', 10, null, 2", "23, 'Gama', 7, null, 2"});
        insertRows(QStringLiteral("Obrazky"), QStringLiteral("Inter, Poradi, Soubor, Popis"),
                   {"11, 1, 'foto.jpg', 'Foto'", "21, 1, 'foto.jpg', 'Foto'"});
        writeJpeg(m_folder->file(QStringLiteral("img/foto.jpg")), QSize(1600, 1200));
    }
    void cleanup()
    {
        m_scope.reset();
        testsupport::closeWindows();
        m_folder.reset();
    }

    // The main window and the three views in it, as the first start places them.
    void mainWindowAndViews()
    {
        frmMain &main = sectionShown();
        inSight(&main);
        for (QWidget *view : {static_cast<QWidget *>(frmPrehled::Loaded()), static_cast<QWidget *>(frmVyber::Loaded()),
                              static_cast<QWidget *>(frmNahled::Loaded())})
            inSight(view->parentWidget());
    }

    // The record windows of a section of 30 fields.
    void recordWindows()
    {
        frmMain &main = sectionShown();
        opens(QStringLiteral("frmEditace"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew); });
        opens(QStringLiteral("frmEditace"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate); });
        opens(QStringLiteral("frmDetail"), [&] { doubleClickRow(*frmPrehled::Loaded(), 1); });
        opens(QStringLiteral("frmPriradObr"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNahledAdd); });
    }

    // A section of one field whose overview column the user made narrow: the edit window,
    // narrower than its row of buttons would be, still shows every button whole.
    void narrowRecordWindow()
    {
        defineSection(3, QStringLiteral("Žetony"), {{"Rok", "N"}});
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1n, Sekce"), {"31, 1990, 3", "32, 2001, 3", "33, 2010, 3"});
        frmMain &main = sectionShown(2);
        overviewGrid(*frmPrehled::Loaded())->ColWidth(1, 1000);
        opens(QStringLiteral("frmEditace"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuNew); });
        opens(QStringLiteral("frmEditace"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuUpdate); });
    }

    // Both print previews and their settings dialogs, in every language: the list of the
    // overview from its header's menu, the detail of a record from its row's menu.
    void printPreviews_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Czech") << "1";
        QTest::newRow("English") << "2";
        QTest::newRow("Chinese") << "3";
    }
    void printPreviews()
    {
        QFETCH(QString, language);
        LanguageFromSettings chosen(*m_folder, language);
        sectionShown(1);
        FlexGrid *grid = overviewGrid(*frmPrehled::Loaded())->grid();
        opens(QStringLiteral("frmTisk"), [&] {
            whenPopupOpens([](QMenu *menu) { chooseFromOpenMenu(menu, QStringLiteral("mnuTisk")); });
            clickCell(grid, 0, 1, Qt::RightButton);
        }, [this](QWidget *preview) { settingsOf(preview, QStringLiteral("frmNastav")); });
        opens(QStringLiteral("frmTisk"), [&] {
            whenPopupOpens([](QMenu *menu) { chooseFromOpenMenu(menu, PrelozText(QStringLiteral("334,Tisk detailu"))); });
            clickCell(grid, 1, 1, Qt::RightButton);
        }, [this](QWidget *preview) { settingsOf(preview, QStringLiteral("frmNastavTisk")); });
    }

    // The set-up windows, the export, the update and the about window.
    void otherWindows()
    {
        frmMain &main = sectionShown();
        opens(QStringLiteral("frmSekce"), [&] { chooseFromMenu({main.mnuSys, main.mnuNastav}, main.mnuNastSekce); });
        {
            // The catalog has no definitions of its own yet: the window offers its
            // generated ones as an edit, and closing asks whether to save them.
            ScriptedBoxes boxes;
            boxes.expect(vbNo);
            opens(QStringLiteral("frmDefinice"), [&] { chooseFromMenu({main.mnuSys, main.mnuNastav}, main.mnuNastKatalog); });
        }
        opens(QStringLiteral("frmNastav"), [&] { chooseFromMenu({main.mnuSys, main.mnuNastav}, main.mnuNastAplikace); });
        opens(QStringLiteral("frmMajitel"), [&] { chooseFromMenu(main.mnuSys, nullptr, main.mnuMajitel); });
        opens(QStringLiteral("frmExport"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuExport); });
        {
            ScriptedBoxes boxes;
            boxes.expect(vbYes);  // the data will be overwritten: go on
            opens(QStringLiteral("frmImport"), [&] { chooseFromMenu(main.mnuKatalog, nullptr, main.mnuImport); });
        }
        opens(QStringLiteral("frmLogo"), [&] { chooseFromMenu(main.mnuAplikace, nullptr, main.mnuApl); });
    }
};

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
