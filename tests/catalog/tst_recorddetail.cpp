// The record detail, opened by a double click on an overview row: the record's fields
// and note read-only, one tab per attachment, and what a click on the picture opens, there
// and in the preview: never the file itself as a program, whatever its name or execute
// bit (files on some media and shares all carry it).
#include "closewindows.h"
#include "previewfixture.h"
#include "records/frmDetail.h"
#include "records/frmImg.h"
#include "system.h"
#include "data/currentoverview.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

// A script that leaves a mark beside itself when it runs.
const QByteArray kScript = "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n";

QByteArray programBytes()
{
    QFile f(QStringLiteral("/bin/true"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray jpegBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

}  // namespace

class TestRecordDetail : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;

    static QStringList tabTexts(const QTabBar &tabs)
    {
        QStringList texts;
        for (int i = 0; i < tabs.count(); ++i)
            texts << tabs.tabText(i);
        return texts;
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

    // In English, a field caption and a description that look like messages ("2,5 mm")
    // stay as the user wrote them; the window's own caption is translated.
    void showsTheRecordAsItStands()
    {
        Db->Execute(QStringLiteral("update Definice set Nazev='2,5 mm' where Sekce=1"));
        Preklady = std::make_unique<MessageList>();
        NactiPreklady(m_folder->file(QStringLiteral("Lang.mdb")), QStringLiteral("2"), *Preklady);
        RecordedOpener opener;
        frmPrehled &overview = showOverview();
        bool checked = false;
        whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Detail"));
            QCOMPARE(w.lbl.size(), size_t(2));
            QCOMPARE(w.lbl[1]->text(), QStringLiteral("2,5 mm"));
            QCOMPARE(w.cmb[1]->text(), QStringLiteral("B tři přílohy"));
            QVERIFY(w.cmb[1]->isReadOnly());
            QCOMPARE(w.txtPopis->toPlainText(), QStringLiteral("druhá"));
            QVERIFY(w.txtPopis->isReadOnly());
            QCOMPARE(tabTexts(*w.tabS), (QStringList{"2,5 mm", "Plán && mapa", "Sken"}));
            // 300 × 200 px is smaller than the box: natural size, centred in it.
            QVERIFY(w.img->isVisible());
            QCOMPARE(w.img->size(), QSize(300, 200));
            QCOMPARE(w.img->geometry().center(), QRect(4, 4, 465, 349).center());
            QTest::mouseClick(w.tabS, Qt::LeftButton, {}, w.tabS->tabRect(1).center());
            QCOMPARE(w.img->pixmap().toImage(), ObrazekHlavnihoOkna(5).toImage());
            clickAt(&w, w.img);
            QCOMPARE(opener.opened, QStringList{m_folder->path() + QStringLiteral("img/plan.PDF|")});
            checked = true;
            QTest::keyClick(w.cmb[1], Qt::Key_Return);
        });
        doubleClickRow(overview, 2);
        QVERIFY(checked);
        QVERIFY(!frmDetail::Loaded());
    }

    // A record without attachments has no tab and an empty picture that opens nothing;
    // the faulty attachments show their names and open nothing either; Esc closes.
    void emptyAndFaultyPictures()
    {
        RecordedOpener opener;
        ScriptedBoxes boxes;
        frmPrehled &overview = showOverview();
        bool checked = false;
        whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
            QCOMPARE(w.tabS->count(), 0);
            QVERIFY(!w.img->isVisible());
            QTest::mouseClick(w.fra, Qt::LeftButton, {}, w.fra->rect().center());
            QTest::keyClick(w.cmb[1], Qt::Key_Escape);
        });
        doubleClickRow(overview, 1);
        whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
            const QStringList names{"chybi.jpg", "../../etc/passwd", "rozbity.jpg"};
            for (int i = 0; i < 3; ++i) {
                QTest::mouseClick(w.tabS, Qt::LeftButton, {}, w.tabS->tabRect(i).center());
                QVERIFY(!w.img->isVisible());
                QCOMPARE(w.lblSoubor->text(), names[i]);
                QTest::mouseClick(w.lblSoubor, Qt::LeftButton);
            }
            checked = true;
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        doubleClickRow(overview, 3);
        QVERIFY(checked);
        QVERIFY(opener.opened.isEmpty());
        QVERIFY(boxes.shown().empty());
    }

    // A photo is decoded while the window answers: the detail opens before its picture is
    // in, and a tab chosen meanwhile shows its own picture, never the one it left, however
    // late that one's decoding ends.
    void pictureDecodesWhileTheWindowAnswers()
    {
        ScriptedBoxes boxes;
        HeldDecoding held(QStringLiteral("foto.JPG"));
        frmPrehled &overview = showOverview();
        const QImage gif = QImage(m_folder->file(QStringLiteral("img/SCAN.GIF"))).convertToFormat(QImage::Format_RGB32);
        const QImage photo(m_folder->file(QStringLiteral("img/foto.JPG")));
        bool checked = false;
        whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
            QVERIFY2(!held.timedOut, "the window waited for its picture");
            QVERIFY(held.started > 0);
            QVERIFY(w.img->pixmap().isNull());
            QTest::mouseClick(w.tabS, Qt::LeftButton, {}, w.tabS->tabRect(2).center());
            QTRY_VERIFY(!w.img->pixmap().isNull());
            QCOMPARE(w.img->pixmap().toImage().convertToFormat(QImage::Format_RGB32), gif);
            held.releaseAndSettle();
            QCOMPARE(w.img->property("Tag").toString(), QStringLiteral("SCAN.GIF"));
            QCOMPARE(w.img->pixmap().toImage().convertToFormat(QImage::Format_RGB32), gif);
            QCOMPARE(w.img->size(), gif.size());

            // Back on the photo's tab, the photo comes, placed as before.
            QTest::mouseClick(w.tabS, Qt::LeftButton, {}, w.tabS->tabRect(0).center());
            QTRY_COMPARE(w.img->pixmap().size(), QSize(300, 200));
            QCOMPARE(w.img->pixmap().toImage(), photo);
            QCOMPARE(w.img->geometry().center(), QRect(4, 4, 465, 349).center());
            QVERIFY(w.img->isVisible());
            QCOMPARE(w.img->property("Tag").toString(), QStringLiteral("foto.JPG"));
            checked = true;
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        doubleClickRow(overview, 2);
        QVERIFY(checked);
        QVERIFY(!frmDetail::Loaded());
        QVERIFY(boxes.shown().empty());
    }

    // The detail closed, and the viewer closed, before their picture is decoded: nothing
    // is said, and the picture of the viewer closed never reaches the one opened after.
    void closedBeforeThePicture()
    {
        ScriptedBoxes boxes;
        frmPrehled &overview = showOverview();
        {
            HeldDecoding held(QStringLiteral("foto.JPG"));
            whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
                QVERIFY2(!held.timedOut, "the window waited for its picture");
                QVERIFY(w.img->pixmap().isNull());
                QTest::keyClick(&w, Qt::Key_Escape);
            });
            doubleClickRow(overview, 2);
            QVERIFY(!frmDetail::Loaded());
            held.releaseAndSettle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!frmDetail::Loaded());

        const QImage photo(m_folder->file(QStringLiteral("img/foto.JPG")));
        bool checked = false;
        whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
            QTRY_VERIFY(!w.img->pixmap().isNull());
            HeldDecoding held(QStringLiteral("foto.JPG"));
            for (const bool closeEarly : {true, false}) {
                bool seen = false;
                whenShown<frmImg>(m_scope.get(), [&](frmImg &viewer) {
                    QVERIFY2(held.started > 0 && !held.timedOut, "the viewer waited for its picture");
                    QVERIFY(viewer.img->pixmap().isNull());
                    QCOMPARE(viewer.img->size(), QSize(300, 200));
                    seen = true;
                    if (closeEarly) {
                        clickAt(&viewer, viewer.img);
                        return;
                    }
                    held.releaseAndSettle();
                    QTRY_VERIFY(!viewer.img->pixmap().isNull());
                    QCOMPARE(viewer.img->pixmap().toImage(), photo);
                    QVERIFY((viewer.img->geometry().center() - viewer.rect().center()).manhattanLength() <= 2);
                    QTest::keyClick(&viewer, Qt::Key_Escape);
                });
                clickAt(&w, w.img);
                QVERIFY(seen);
                QVERIFY(!frmImg::Loaded());
            }
            checked = true;
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        doubleClickRow(overview, 2);
        QVERIFY(checked);
        QVERIFY(boxes.shown().empty());
    }

    // Twenty-one fields: the window grows to hold them and the note grows with it.
    void manyFields()
    {
        for (int i = 2; i <= 21; ++i)
            defineField(1, i, i, true, QStringLiteral("Pole %1").arg(i), QStringLiteral("C"));
        frmPrehled &overview = showOverview();
        bool checked = false;
        whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
            QCOMPARE(w.cmb.size(), size_t(22));
            QCOMPARE(w.cmb[21]->y(), sys::toPixels(7290));
            QCOMPARE(w.height(), sys::toPixels(7635));
            QCOMPARE(w.txtPopis->height(), sys::toPixels(1665));
            QCOMPARE(w.cmb[1]->x(), sys::toPixels(1690));
            QCOMPARE(w.cmb[1]->width(), sys::toPixels(2750));
            checked = true;
            w.reject();
        });
        doubleClickRow(overview, 1);
        QVERIFY(checked);
    }

    // Each attachment carries the execute bit. "asked": the desktop's association gets the
    // file; "refused": a program's type has none that would not run it, so message 310;
    // "viewer": the picture shows in the viewer. Nothing ever runs.
    void attachmentNeverStarted_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("outcome");
        const struct {
            const char *kind, *name;
            QByteArray content;
            const char *outcome;
        } kinds[] = {
            {"picture", "foto.jpg", jpegBytes(), "viewer"},
            {"document", "kniha.pdf", "%PDF-1.4\n", "asked"},
            {"text without extension", "navod", "Návod k obsluze\n", "asked"},
            {"script named as a document", "navod.pdf", kScript, "refused"},
            {"script named as a picture", "obal.jpg", kScript, "nothing"},
            {"script without extension", "spust", kScript, "refused"},
            {"shell script", "priprava.sh", kScript, "refused"},
            {"desktop launcher", "kniha.desktop",
             "[Desktop Entry]\nType=Application\nName=Kniha\nExec=touch @img@/ran\n", "refused"},
            {"program named as a document", "cenik.pdf", programBytes(), "refused"},
        };
        for (const char *window : {"preview", "detail"})
            for (const auto &k : kinds)
                QTest::addRow("%s, %s", window, k.kind) << QString::fromLatin1(window) << QString::fromUtf8(k.name)
                                                       << k.content << QString::fromLatin1(k.outcome);
    }
    void attachmentNeverStarted()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, outcome);
        QVERIFY(!content.isEmpty());
        insertRows(QStringLiteral("Katalog"), QStringLiteral("Inter, Pol1c, Sekce"), {"14, 'D spustitelná', 1"});
        Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor, Popis) values (14, 1, '%1', 'Příloha')").arg(name));
        const QString file = m_folder->file(QStringLiteral("img/") + name);
        writeFile(file, QByteArray(content).replace("@img@", m_folder->file(QStringLiteral("img")).toUtf8()));
        QVERIFY(QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

        QStringList asked;
        const process::Association previous = process::setAssociation([&](const QString &f) {
            asked << f;
            return true;
        });
        const auto back = qScopeGuard([&] { process::setAssociation(previous); });
        ScriptedBoxes boxes;
        if (outcome == QLatin1String("refused"))
            boxes.expect(vbOK);
        // The viewer, should the click open it, is closed as a user closes it.
        bool viewed = false;
        auto *closer = new QTimer(m_scope.get());
        connect(closer, &QTimer::timeout, m_scope.get(), [&viewed] {
            frmImg *viewer = frmImg::Loaded();
            if (!viewer || !viewer->isVisible() || viewer->img->pixmap().isNull())
                return;
            viewed = true;
            clickAt(viewer, viewer->img);
        });
        closer->start(5);

        if (window == QLatin1String("preview")) {
            frmNahled &preview = previewOn(4);
            clickAt(&preview, preview.img->isVisible() ? static_cast<QWidget *>(preview.img) : preview.fra);
        } else {
            frmPrehled &overview = showOverview();
            bool clicked = false;
            whenShown<frmDetail>(m_scope.get(), [&](frmDetail &w) {
                clickAt(&w, w.img->isVisible() ? static_cast<QWidget *>(w.img) : w.fra);
                clicked = true;
                QTest::keyClick(&w, Qt::Key_Escape);
            });
            doubleClickRow(overview, 4);
            QVERIFY(clicked);
        }
        QTRY_VERIFY(!frmImg::Loaded());
        // A program started would have left its mark by now.
        QTest::qWait(300);
        QVERIFY2(!QFile::exists(m_folder->file(QStringLiteral("img/ran"))), "the attachment ran as a program");
        QCOMPARE(asked, outcome == QLatin1String("asked") ? QStringList{file} : QStringList());
        QCOMPARE(viewed, outcome == QLatin1String("viewer"));
        if (outcome == QLatin1String("refused")) {
            QCOMPARE(boxes.shown().size(), size_t(1));
            QCOMPARE(boxes.shown()[0].text, QStringLiteral("Souboru není přiřazena žádná aplikace: ") + file);
            QCOMPARE(boxes.shown()[0].title, QStringLiteral("Otevřít soubor"));
        } else {
            QVERIFY(boxes.shown().empty());
        }
    }
};

QTEST_MAIN(TestRecordDetail)
#include "tst_recorddetail.moc"
