// Translating a window's captions through the message list.
#include "VarnexEditUni.h"
#include "common/globals.h"
#include "common/translation.h"
#include "data/languagetexts.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

// Each test that fills the global Preklady list relies on cleanup to reset it, so a later test
// such as withoutList starts with no list at all.
class TestTranslation : public QObject
{
    Q_OBJECT

    // Message n translates to "EN n".
    static void englishList(int count)
    {
        // Any earlier list is replaced; keys are the message numbers as decimal strings, so
        // englishList(3) maps "1" to "EN 1", "2" to "EN 2" and "3" to "EN 3".
        Preklady = std::make_unique<MessageList>();
        for (int i = 1; i <= count; ++i)
            Preklady->add(QString::number(i), QStringLiteral("EN %1").arg(i));
    }

private Q_SLOTS:
    // Runs after every test function, including each data row, so no row sees the previous row's
    // list.
    void cleanup() { Preklady.reset(); }

    void window_data()
    {
        // The value goes to PrelozFormular as its second argument: 0 is expected to translate the
        // window title, 1 to keep it as written.
        QTest::addColumn<int>("keepCaption");
        QTest::newRow("caption translated") << 0;
        QTest::newRow("caption kept") << 1;
    }
    void window()
    {
        QFETCH(int, keepCaption);
        // Forty messages cover the numbers 1 to 21 used by the captions below; the number before
        // the comma picks the message.
        englishList(40);
        QMainWindow form;
        form.setWindowTitle(QStringLiteral("1,Okno"));
        auto *menu = form.menuBar()->addMenu(QStringLiteral("2,Katalog"));
        QAction *item = menu->addAction(QStringLiteral("3,Konec"));
        QMenu *sub = menu->addMenu(QStringLiteral("4,Sekce"));
        // Has no "number," prefix, so it is expected to come through unchanged.
        QAction *subItem = sub->addAction(QStringLiteral("Knihy"));  // a plain word stays
        menu->addSeparator();

        auto *central = new QWidget(&form);
        form.setCentralWidget(central);
        auto *label = new QLabel(QStringLiteral("5,Název"), central);
        auto *frame = new QGroupBox(QStringLiteral("6,Rámeček"), central);
        auto *button = new QPushButton(QStringLiteral("7,Uložit"), frame);  // inside the frame
        button->setToolTip(QStringLiteral("8,Uloží záznam"));
        auto *check = new QCheckBox(QStringLiteral("9,Vše"), central);
        check->setToolTip(QStringLiteral("10,Všechny záznamy"));
        auto *option = new QRadioButton(QStringLiteral("11,Volba"), central);
        auto *edit = new QLineEdit(QStringLiteral("12,obsah"), central);
        edit->setToolTip(QStringLiteral("13,Text"));
        auto *combo = new QComboBox(central);
        combo->addItem(QStringLiteral("14,položka"));
        combo->setToolTip(QStringLiteral("15,Seznam"));
        auto *tabs = new QTabWidget(central);
        // Created without a parent; addTab reparents it into the tab widget, so the label on it is
        // reached through the tabs and expected translated.
        auto *page = new QWidget;
        auto *onPage = new QLabel(QStringLiteral("16,Na kartě"), page);
        tabs->addTab(page, QStringLiteral("17,Karta"));
        tabs->addTab(new QWidget, QStringLiteral("18,Druhá"));
        // Gets its parent from the status bar's addWidget and is expected translated with the rest
        // of the window.
        auto *panel = new QLabel(QStringLiteral("19,Panel"));
        form.statusBar()->addWidget(panel);
        // The control translates itself through its own list; its parts are not the window's.
        auto *control = new VarnexEditUni(central);
        // Expected to stay untranslated, since it belongs to the control rather than to the
        // window.
        auto *inControl = new QLabel(QStringLiteral("20,Uvnitř"), control);
        // An MDI child is a window of its own.
        auto *mdi = new QMdiArea(central);
        // addSubWindow wraps it in a QMdiSubWindow; the label inside is expected untouched because
        // the child counts as a separate window.
        auto *child = new QWidget;
        auto *inChild = new QLabel(QStringLiteral("21,V podřízeném"), child);
        mdi->addSubWindow(child);

        PrelozFormular(form, quint8(keepCaption));

        QCOMPARE(form.windowTitle(), keepCaption == 1 ? QStringLiteral("1,Okno") : QStringLiteral("EN 1"));
        QCOMPARE(menu->title(), QStringLiteral("EN 2"));
        QCOMPARE(item->text(), QStringLiteral("EN 3"));
        QCOMPARE(sub->title(), QStringLiteral("EN 4"));
        QCOMPARE(subItem->text(), QStringLiteral("Knihy"));
        QCOMPARE(label->text(), QStringLiteral("EN 5"));
        QCOMPARE(frame->title(), QStringLiteral("EN 6"));
        QCOMPARE(button->text(), QStringLiteral("EN 7"));
        QCOMPARE(button->toolTip(), QStringLiteral("EN 8"));
        QCOMPARE(check->text(), QStringLiteral("EN 9"));
        QCOMPARE(check->toolTip(), QStringLiteral("EN 10"));
        // The radio button caption, the line edit's content and the combo's items keep their
        // numbered text, while the tooltips of the same widgets are translated.
        QCOMPARE(option->text(), QStringLiteral("11,Volba"));
        QCOMPARE(edit->text(), QStringLiteral("12,obsah"));
        QCOMPARE(edit->toolTip(), QStringLiteral("EN 13"));
        QCOMPARE(combo->itemText(0), QStringLiteral("14,položka"));
        QCOMPARE(combo->toolTip(), QStringLiteral("EN 15"));
        QCOMPARE(onPage->text(), QStringLiteral("EN 16"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("EN 17"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("EN 18"));
        QCOMPARE(panel->text(), QStringLiteral("EN 19"));
        QCOMPARE(inControl->text(), QStringLiteral("20,Uvnitř"));
        QCOMPARE(inChild->text(), QStringLiteral("21,V podřízeném"));
    }

    // Without a list the Czech defaults show, the message numbers gone.
    void withoutList()
    {
        QWidget form;
        form.setWindowTitle(QStringLiteral("237,Oskal"));
        auto *label = new QLabel(QStringLiteral("162,Název sekce"), &form);
        // With no list loaded and 0 passed, the "number," prefix is expected stripped: "237,Oskal"
        // becomes "Oskal".
        PrelozFormular(form, 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Oskal"));
        QCOMPARE(label->text(), QStringLiteral("Název sekce"));
    }

    void notAWindow()
    {
        // Four hundred messages so that numbers 341 and 156, used by the error box, exist.
        englishList(400);
        QWidget form;
        auto *part = new QLabel(QStringLiteral("5,Název"), &form);
        testsupport::ScriptedBoxes boxes;
        // Answers the one box expected: handing a label instead of a window shows a critical box
        // whose text is message 341 and title message 156, and the label keeps its caption.
        boxes.expect(vbOK);
        PrelozFormular(*part, 0);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("EN 341"));
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("EN 156"));
        QCOMPARE(boxes.shown()[0].style, int(vbCritical));
        QCOMPARE(part->text(), QStringLiteral("5,Název"));
    }

    // Rows are taken by position; an entry that is empty falls back to the Czech text.
    // The boxes' own buttons speak the program's language, and a later choice replaces an
    // earlier one.
    void qtButtonsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("jazyk");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        // The code strings "1", "2" and "3" select Czech, English and Chinese for the standard
        // buttons' texts.
        QTest::newRow("Czech") << "1" << "&Ano" << "&Ne";
        QTest::newRow("English") << "2" << "&Yes" << "&No";
        QTest::newRow("Chinese") << "3" << "是(&Y)" << "否(&N)";
    }
    void qtButtonsFollowTheLanguage()
    {
        QFETCH(QString, jazyk);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        // Setting "3" first checks that the second call fully replaces it; the final call sets "2"
        // again after the checks.
        NastavJazykQt(QStringLiteral("3"));
        NastavJazykQt(jazyk);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(box.button(QMessageBox::No)->text(), no);
        NastavJazykQt(QStringLiteral("2"));
    }

    void lookupByPosition()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Lang.mdb"));
        {
            dao::Workspace ws;
            auto db = ws.CreateDatabase(path);
            db->Execute(QStringLiteral("create table Jazyky (id Long, zaklad LongText, us LongText, chi LongText)"));
            db->Execute(QStringLiteral("insert into Jazyky values (4, 'čtyři', 'four', null)"));
            db->Execute(QStringLiteral("insert into Jazyky values (1, 'jedna', 'one', '一')"));
            db->Execute(QStringLiteral("insert into Jazyky values (2, 'dvě', '', '')"));
        }
        Preklady = std::make_unique<MessageList>();
        // The expectations fit rows ordered by id and numbered by position: ids 1, 2, 4 become
        // messages 1, 2, 3, so "3" yields "four" and "4" finds no row and falls back to the Czech
        // text; row 2's us entry is empty, so "2" also falls back.
        NactiPreklady(path, QStringLiteral("2"), *Preklady);
        QCOMPARE(PrelozText(QStringLiteral("1,výchozí")), QStringLiteral("one"));
        QCOMPARE(PrelozText(QStringLiteral("2,výchozí")), QStringLiteral("výchozí"));
        QCOMPARE(PrelozText(QStringLiteral("3,výchozí")), QStringLiteral("four"));
        QCOMPARE(PrelozText(QStringLiteral("4,výchozí")), QStringLiteral("výchozí"));
    }

    // Texts joined around a name: one blank between each two, whatever blanks the
    // messages or the name bring at the joins.
    void joinedTexts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("line");
        // The blank inside the name, the emoji and the accented letter are expected to come
        // through unchanged.
        QTest::newRow("a name between two messages")
            << QStringList{"Stanice", "Stanice 😀 Č", "byla nastavena."} << "Stanice Stanice 😀 Č byla nastavena.";
        QTest::newRow("a name typed with blanks") << QStringList{"Stanice", "  Sklad 2 ", "byla nastavena."}
                                                  << "Stanice Sklad 2 byla nastavena.";
        // Even after a full-width colon, exactly one blank is expected before the name.
        QTest::newRow("after a full-width colon") << QStringList{"查看：", "obrazek005.jpg"} << "查看： obrazek005.jpg";
        QTest::newRow("messages ending and starting with blanks")
            << QStringList{"Položky ", "'Cena'", " jsou mimo."} << "Položky 'Cena' jsou mimo.";
        // An empty middle text adds no second blank between its neighbours.
        QTest::newRow("an empty text") << QStringList{"Zobrazení:", "", "foto.jpg"} << "Zobrazení: foto.jpg";
    }
    void joinedTexts()
    {
        QFETCH(QStringList, texts);
        QString joined;
        // SpojTexty takes an initializer list, so the two- and three-text rows build lists of
        // matching size.
        if (texts.size() == 2)
            joined = SpojTexty({texts[0], texts[1]});
        else
            joined = SpojTexty({texts[0], texts[1], texts[2]});
        QTEST(joined, "line");
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
