// Figures for the selection window and the commands on the selected records, on a section
// of many records with 12 shown fields (one of 1,000 distinct values, one of 2), the
// overview's record limit off, each beside the bare statements on the raw SQLite API:
// - applying three conditions ("Vybrat") and the overview refilled with what they select;
// - dropping down the 1,000-value field's list under those three conditions;
// - deleting the 50,000 records of one value with their attachment rows (one or two a
//   record), the transaction alone and the whole menu command with its reload.
// bench_vyber [--records N]; each figure on a line of its own, "name: value unit".
#include "VarnexEditUni.h"
#include "common/globals.h"
#include "common/mainframe.h"
#include "data/currentoverview.h"
#include "data/infosettings.h"
#include "data/overviewindex.h"
#include "data/selectedrecords.h"
#include "data/selectioncondition.h"
#include "gencatalog.h"
#include "mainwindow/frmMain.h"
#include "overview/frmPrehled.h"
#include "msgbox.h"
#include "records/frmEditace.h"
#include "records/frmVyber.h"
#include "records/polebox.h"
#include "benchraw.h"
#include "benchsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr int kRuns = 5;
// The rows of the selection window, by field: Název, Rok, Datum nákupu, the 1,000-value
// and the 2-value field.
constexpr size_t kNazev = 1, kRok = 5, kNakup = 8, kTisic = 11, kDva = 12;

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_vyber: %s\n", qPrintable(what));
    std::exit(1);
}

QString fresh(const QString &pristine, const QString &work)
{
    QFile::remove(work);
    if (!QFile::copy(pristine, work))
        fail(QStringLiteral("cannot copy the catalog"));
    QFile::setPermissions(work, QFile::permissions(work) | QFile::WriteOwner);
    return work;
}

// Until the overview's load has put its last row into the grid, and the grid is painted:
// the rows come from a reader in the background.
void overviewLoaded()
{
    while (frmPrehled::Loaded() && frmPrehled::Loaded()->Nacita())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The catalog's program state on the file: Ws and Db, the main window, the overview of
// section 1 and the selection window with its rows.
frmVyber &openViews(const QString &path)
{
    Ws = std::make_unique<dao::Workspace>();
    Db = Ws->OpenDatabase(path);
    frmMain::Form().show();
    NastavAktualniSekci(1, QStringLiteral("SEKCE"));
    frmPrehled::Form().Zobraz();
    frmPrehled::Form().NactiData();
    frmVyber::Form().Zobraz();
    frmVyber::Form().NactiData();
    overviewLoaded();
    if (frmVyber::Form().cmb.size() != 13)
        fail(QStringLiteral("%1 rows, not 12").arg(int(frmVyber::Form().cmb.size()) - 1));
    return frmVyber::Form();
}

void closeViews()
{
    frmMain::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Db.reset();
    Ws.reset();
}

// Runs the event loop until the whole of the box's list is in: a long one is read in the
// background and comes in parts.
void waitForWholeList(const PoleBox &box)
{
    while (box.Cte())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int shownRows()
{
    return frmPrehled::Loaded()->findChild<VarnexEditUni *>(QStringLiteral("VEdit"))->LiveRows();
}

}  // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    const int records = recordsArgument(app.arguments(), 100000);

    msgbox::ScriptedAnswerer answerer;
    answerer.onUnexpected = [](const msgbox::Shown &box) { fail(QStringLiteral("unexpected message: ") + box.text); };
    msgbox::setAnswerer(&answerer);

    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString pristine = dir.filePath(QStringLiteral("pristine.mdb"));
    GenOptions o;
    o.records = records;
    o.sections = 1;
    o.extraFields = {1000, 2};
    std::printf("bench_vyber: %d records in one section, 12 shown fields, the overview unlimited (%s build)\n", records,
                OSKAL_BUILD_TYPE);
    CreateCatalogFile(QStringLiteral(OSKAL_APP_DIR "/QIRData.upg"), pristine, o);
    {
        // One attachment row a record, a second for every tenth, and one of no record.
        dao::Workspace ws;
        auto db = ws.OpenDatabase(pristine);
        db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor, Popis) select Inter, 1, 'obr.jpg', 'Obálka' from Katalog"));
        db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor, Popis) select Inter, 2, 'zad.jpg', 'Zadní strana' "
                                   "from Katalog where Inter % 10 = 0"));
        db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) values (0, 1, 'sirotek.jpg')"));
    }
    UlozInfo(QStringLiteral("chkAllRecords"), QStringLiteral("false"));
    UlozInfo(QStringLiteral("VyberWindowShow"), QStringLiteral("true"));
    UlozInfo(QStringLiteral("NahledWindowShow"), QStringLiteral("false"));

    // ---- applying three conditions, and the list under them
    const QString work = fresh(pristine, dir.filePath(QStringLiteral("QIRData.mdb")));
    frmVyber &w = openViews(work);
    w.cmb[kNazev]->setEditText(QStringLiteral("*a*"));
    w.cmb[kRok]->setEditText(QStringLiteral("1950*2000"));
    w.cmb[kNakup]->setEditText(QStringLiteral("1.1.2010*31.12.2030"));
    // Without the overview's index of the order (a catalog whose definitions were never
    // saved), then with it, as the definitions' save makes it; each beside the bare select
    // in the same state of the file.
    for (const bool indexed : {false, true}) {
        if (indexed)
            UpravIndexyPrehledu(*Db, 1);
        std::vector<double> apply, firstScreen;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            w.cmdVyber->click();
            while (Prehled().VyberCeka())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            firstScreen.push_back(msSince(t));
            overviewLoaded();
            apply.push_back(msSince(t));
        }
        const QString condition = w.Podminka();
        const int selected = shownRows();
        if (condition.isEmpty() || selected == 0 || selected == records)
            fail(QStringLiteral("the conditions selected %1 records").arg(selected));
        const QString select = QStringLiteral("select ") + Prehled().SeznamPoli() + QStringLiteral(" from Katalog where ")
                               + FiltrVyberu(1, condition) + QStringLiteral(" order by ") + Prehled().SloupcePrehledu()[1].Jmeno;
        std::vector<double> rawApply;
        int rawSelected = 0;
        for (int run = 0; run < kRuns; ++run)
            rawApply.push_back(benchraw::queryMs(work, select, &rawSelected));
        if (rawSelected != selected)
            fail(QStringLiteral("the overview shows %1 records, the bare query %2").arg(selected).arg(rawSelected));
        const QByteArray suffix = indexed ? "_indexed" : "";
        if (!indexed)
            std::printf("selected: %d of %d records by %s\n", selected, records, qPrintable(condition));
        print(("vyber_apply_3" + suffix).constData(), median(apply), "ms");
        print(("vyber_apply_first_screen" + suffix).constData(), median(firstScreen), "ms");
        print(("bare_select_3" + suffix).constData(), median(rawApply), "ms");
        print(("vyber_apply_ratio" + suffix).constData(), median(apply) / median(rawApply), "x");
        if (indexed) {
            // The figures after these are the catalog's as it was.
            for (const QString &index : IndexyPrehledu(*Db))
                Db->Execute(QStringLiteral("drop index ") + index);
        }
    }

    // The 1,000-value field's list: opened after the 2-value field's each time, so that it
    // is loaded afresh, as after the user entered another row.
    std::vector<double> drop;
    int items = 0;
    for (int run = 0; run < kRuns; ++run) {
        w.cmb[kDva]->showPopup();
        w.cmb[kDva]->hidePopup();
        QElapsedTimer t;
        t.start();
        w.cmb[kTisic]->showPopup();
        waitForWholeList(*w.cmb[kTisic]);
        QCoreApplication::processEvents();  // the list painted
        drop.push_back(msSince(t));
        items = w.cmb[kTisic]->count();
        w.cmb[kTisic]->hidePopup();
        QCoreApplication::processEvents();
    }
    const QString listQuery = DotazSeznamuVyberu(1, Prehled().SloupcePrehledu()[kTisic], w.Podminka());
    std::vector<double> rawDrop;
    int rawItems = 0;
    for (int run = 0; run < kRuns; ++run)
        rawDrop.push_back(benchraw::queryMs(work, listQuery, &rawItems));
    if (items != rawItems)
        fail(QStringLiteral("the list holds %1 values, the bare query %2").arg(items).arg(rawItems));
    std::printf("list_values: %d\n", items);
    print("vyber_dropdown_1000", median(drop), "ms");
    print("bare_distinct_1000", median(rawDrop), "ms");
    print("vyber_dropdown_ratio", median(drop) / median(rawDrop), "x");
    closeViews();

    // ---- deleting the records of one of the 2-value field's values: half the section
    QString half;
    {
        dao::Workspace ws;
        half = ws.OpenDatabase(pristine)->OpenRecordset(QStringLiteral("select Pol12C from Katalog where Inter=1"))->Fields(0).Value().toString();
    }
    const PodminkaVyberu byHalf = SestavPodminku({{half, TypPole::Text, QStringLiteral("Pol12C")}});
    std::vector<double> transaction, rawTransaction, command;
    long deleted = 0;
    for (int run = 0; run < kRuns; ++run) {
        dao::Workspace ws;
        auto db = ws.OpenDatabase(fresh(pristine, work));
        // The keys are the question's count, read before it.
        const QList<qint32> keys = KliceVybranych(*db, 1, byHalf.Podminka);
        QElapsedTimer t;
        t.start();
        deleted = SmazVybrane(ws, *db, 1, byHalf.Podminka, keys).pocet;
        transaction.push_back(msSince(t));
    }
    const long attachmentsLeft = [&] {
        dao::Workspace ws;
        return ws.OpenDatabase(work)->OpenRecordset(QStringLiteral("select count(*) from Obrazky"))->Fields(0).Value().toLong();
    }();
    for (int run = 0; run < kRuns; ++run)
        rawTransaction.push_back(benchraw::transactionMs(fresh(pristine, work), SmazaniVybranychSql(1, byHalf.Podminka)));
    // The whole command from the menu: the count, the question, the transaction and the
    // overview refilled with the rest of the section.
    for (int run = 0; run < kRuns; ++run) {
        frmVyber &v = openViews(fresh(pristine, work));
        v.cmb[kDva]->setEditText(half);
        v.cmdVyber->click();
        overviewLoaded();
        if (shownRows() != deleted)
            fail(QStringLiteral("the selection shows %1 records, the delete took %2").arg(shownRows()).arg(deleted));
        answerer.expect(vbYes);
        QElapsedTimer t;
        t.start();
        frmMain::Form().mnuDeleteAll_Click();
        overviewLoaded();
        command.push_back(msSince(t));
        if (shownRows() != records - deleted)
            fail(QStringLiteral("the overview shows %1 records after the delete").arg(shownRows()));
        closeViews();
    }
    std::printf("deleted: %ld records, %ld attachment rows left\n", deleted, attachmentsLeft);
    print("vyber_delete_50000", median(transaction), "ms");
    print("bare_delete_50000", median(rawTransaction), "ms");
    print("vyber_delete_ratio", median(transaction) / median(rawTransaction), "x");
    print("vyber_delete_command", median(command), "ms");
    return 0;
}
