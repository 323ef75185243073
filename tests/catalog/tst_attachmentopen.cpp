// What a click on an attachment opens, from the preview and from the record detail: a
// picture the viewer, a document the application the desktop associates with its type,
// and never the file itself as a program, whatever its name or execute bit (files on
// some media and shares all carry it).
#include "closewindows.h"
#include "previewfixture.h"
#include "records/frmDetail.h"
#include "records/frmImg.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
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

class TestAttachmentOpen : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogFolder> m_folder;
    std::unique_ptr<QObject> m_scope;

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

    // Each attachment carries the execute bit. "asked": the desktop's association gets the
    // file; "refused": a program's type has none that would not run it, so message 310;
    // "viewer": the picture shows in the viewer. Nothing ever runs.
    void neverStarted_data()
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
    void neverStarted()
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

QTEST_MAIN(TestAttachmentOpen)
#include "tst_attachmentopen.moc"
