// The longest the program's event loop waits, on a section of many records with 12 shown
// fields and the overview holding every record, while a command runs to its end:
// - the drop-down list of the edit window's "Autor" box and of a box whose field holds a
//   value per record, until the whole list is in, beside the bare `select distinct`;
// - the selection window's list of "Název" under a condition on another row, beside the
//   bare query;
// - the selection applied ("Vybrat") until the overview holds what it selects, beside the
//   bare select of those rows;
// - the overview sorted by a number column until the rows stand in order and are drawn,
//   beside std::stable_sort of the keys in hand;
// - the preview showing a 4000 × 3000 photo after a row change and refitting it after a
//   resize, beside decoding the photo at the size shown;
// - the record detail opened on that photo's record until it shows the photo, and the
//   image viewer opened on it until it shows it whole, beside decoding the photo at the
//   detail's size and whole;
// - a switch from the section to a small one and back, through the main window's section
//   menu, until the overview holds every record of the section switched to;
// - an edited record saved by the edit window's save button until its overview row shows
//   it, beside the bare update of its row in a transaction;
// - half the section's records deleted with their attachment rows (one a record) through
//   the main window's "Smazat všechny vybrané záznamy", the question answered Yes, until
//   the overview holds the rest; the command until its handler returns (the count, the
//   question and the delete) beside the bare statements deleting the same rows in one
//   transaction on a copy of the catalog made just before (once: the delete is for good,
//   so it comes last);
// each beside the event loop's own longest wait while it idles for as long (the floor of
// any wait on this machine), in the same run, at each size asked for.
// bench_waits [--records N[,N...]] [--only lists,selection,sort,preview,detail,switch,save,delete];
// one figure a line, "name_N: value unit".
#include "VarnexEditUni.h"
#include "benchboxes.h"
#include "benchraw.h"
#include "benchsupport.h"
#include "common/globals.h"
#include "common/mainframe.h"
#include "data/currentoverview.h"
#include "data/infosettings.h"
#include "data/selectedrecords.h"
#include "data/sections.h"
#include "data/selectioncondition.h"
#include "gencatalog.h"
#include "mainwindow/frmMain.h"
#include "overview/frmPrehled.h"
#include "records/frmDetail.h"
#include "records/frmEditace.h"
#include "records/frmImg.h"
#include "records/frmNahled.h"
#include "records/frmVyber.h"
#include "records/imagefit.h"
#include "records/polebox.h"
#include "system.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Three of each: a wait is one moment, and one moment of a loaded machine says little.
constexpr int kRuns = 3;
// The extra fields: one of 1,000 values (Pol11C), one of a value per record (Pol12C).
const QString kUniqueField = QStringLiteral("Pol12C");
const QString kAuthorField = QStringLiteral("Pol2C");
const QString kTitleField = QStringLiteral("Pol1C");

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "bench_waits: %s\n", qPrintable(what));
    std::exit(1);
}

int g_records = 0;
QStringList g_only;  // the commands measured; all when empty

bool wanted(const char *command)
{
    return g_only.isEmpty() || g_only.contains(QLatin1String(command));
}

void figure(const char *name, double value, const char *unit)
{
    print((QByteArray(name) + '_' + QByteArray::number(g_records)).constData(), value, unit);
}

// Runs the event loop, as the program's own would, until `done` holds (or five minutes).
void spinUntil(const std::function<bool()> &done)
{
    // Wakes the loop now and then: what `done` asks may change without an event.
    QTimer wake;
    wake.start(5);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 300000)
            fail(QStringLiteral("a command did not end within five minutes"));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The longest wait of the event loop from `start` until `done` holds, and the drawing
// that follows.
qint64 longestWait(const std::function<void()> &start, const std::function<bool()> &done)
{
    EventLoopProbe probe;
    probe.start();
    start();
    spinUntil(done);
    QCoreApplication::processEvents();
    probe.stop();
    return probe.worstMs();
}

// The event loop idling for `ms`: the floor of every wait measured beside it.
qint64 idleWait(int ms)
{
    QElapsedTimer t;
    t.start();
    return longestWait([] {}, [&] { return t.elapsed() >= ms; });
}

double medianOf(const std::vector<qint64> &v)
{
    std::vector<double> d(v.begin(), v.end());
    return median(d);
}

VarnexEditUni &grid()
{
    return *frmPrehled::Loaded()->findChild<VarnexEditUni *>(QStringLiteral("VEdit"));
}

QAbstractItemView *gridView()
{
    return qobject_cast<QAbstractItemView *>(grid().findChild<QWidget *>(QStringLiteral("flg"))->focusProxy());
}

void waitForOverview()
{
    spinUntil([] { return !frmPrehled::Loaded()->Nacita(); });
    QCoreApplication::processEvents();
}

size_t columnOf(const QString &field)
{
    const auto &columns = Prehled().SloupcePrehledu();
    for (size_t i = 1; i < columns.size(); ++i)
        if (columns[i].Jmeno.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    fail(QStringLiteral("no column of ") + field);
}

// A list is in once the box holds its items and none of them says that more is coming.
bool listIn(const QComboBox &box)
{
    return box.count() > 0 && box.itemText(box.count() - 1) != PoleBox::ZnackaCteni();
}

// The list of `box` opened as the user's click on its arrow opens it, until it is all in;
// the list closed again after.
qint64 listWait(PoleBox &box, int *items)
{
    const qint64 worst = longestWait([&] { box.showPopup(); }, [&] { return listIn(box); });
    *items = box.count();
    box.hidePopup();
    QCoreApplication::processEvents();
    return worst;
}

// --- the commands, each at one size

void editWindowLists(const QString &path, qint64 idle)
{
    std::vector<qint64> author, unique;
    std::vector<double> givenUp;
    int authors = 0, values = 0;
    QTimer::singleShot(0, [&] {
        frmEditace &w = *frmEditace::Loaded();
        for (int run = 0; run < kRuns; ++run) {
            author.push_back(listWait(*w.cmb[columnOf(kAuthorField) + 1], &authors));
            unique.push_back(listWait(*w.cmb[columnOf(kUniqueField) + 1], &values));
        }
        // A list closed halfway through its read: how soon its thread has let go.
        PoleBox &box = *w.cmb[columnOf(kUniqueField) + 1];
        for (int run = 0; run < kRuns; ++run) {
            box.showPopup();
            QElapsedTimer t;
            t.start();
            spinUntil([&] { return t.elapsed() >= 300; });
            box.hidePopup();
            t.restart();
            QThreadPool::globalInstance()->waitForDone();
            givenUp.push_back(msSince(t));
        }
        w.close();
    });
    frmEditace::Form().Zobraz(std::max(1, g_records / 2), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::vector<double> bareAuthor, bareUnique;
    int rawAuthors = 0, rawValues = 0;
    for (int run = 0; run < kRuns; ++run) {
        bareAuthor.push_back(benchraw::queryMs(path, DotazSeznamuVyberu(1, Prehled().SloupcePrehledu()[columnOf(kAuthorField)],
                                                                          QString(), DatumSeznamu::Ulozene),
                                               &rawAuthors));
        bareUnique.push_back(benchraw::queryMs(path, DotazSeznamuVyberu(1, Prehled().SloupcePrehledu()[columnOf(kUniqueField)],
                                                                          QString(), DatumSeznamu::Ulozene),
                                               &rawValues));
    }
    if (authors != rawAuthors || values != rawValues)
        fail(QStringLiteral("the lists hold %1 and %2 values, the bare queries %3 and %4")
                 .arg(authors).arg(values).arg(rawAuthors).arg(rawValues));
    std::printf("edit_list_values_%d: %d and %d\n", g_records, authors, values);
    figure("edit_list_author_longest_wait", medianOf(author), "ms");
    figure("edit_list_unique_longest_wait", medianOf(unique), "ms");
    figure("edit_list_given_up_thread_ends", median(givenUp), "ms");
    figure("bare_distinct_author", median(bareAuthor), "ms");
    figure("bare_distinct_unique", median(bareUnique), "ms");
    figure("idle_longest_wait", double(idle), "ms");
}

void selectionListAndApply(const QString &path, qint64 idle)
{
    frmVyber &w = frmVyber::Form();
    w.Zobraz();
    w.NactiData();
    QCoreApplication::processEvents();
    const size_t title = columnOf(kTitleField), unique = columnOf(kUniqueField), author = columnOf(kAuthorField);
    // Under a condition on another row: the list is made afresh each time it opens after
    // another row's.
    w.cmb[author]->setEditText(QStringLiteral("*a*"));
    std::vector<qint64> lists;
    int items = 0;
    for (int run = 0; run < kRuns; ++run) {
        w.cmb[unique]->showPopup();
        spinUntil([&] { return listIn(*w.cmb[unique]); });
        w.cmb[unique]->hidePopup();
        lists.push_back(listWait(*w.cmb[title], &items));
    }
    const QString listQuery = DotazSeznamuVyberu(1, Prehled().SloupcePrehledu()[title], w.Podminka());
    std::vector<double> bareList;
    int rawItems = 0;
    for (int run = 0; run < kRuns; ++run)
        bareList.push_back(benchraw::queryMs(path, listQuery, &rawItems));
    if (items != rawItems)
        fail(QStringLiteral("the list holds %1 values, the bare query %2").arg(items).arg(rawItems));
    figure("selection_list_title_longest_wait", medianOf(lists), "ms");
    figure("bare_distinct_title_under_condition", median(bareList), "ms");

    // Applied: three conditions, then none again, each until the overview holds its rows;
    // the first screen is in when the selection has answered (its first rows shown).
    w.cmb[author]->setEditText(QString());
    const auto conditions = [&] {
        w.cmb[title]->setEditText(QStringLiteral("*a*"));
        w.cmb[columnOf(QStringLiteral("Pol5N"))]->setEditText(QStringLiteral("1950*2000"));
        w.cmb[columnOf(QStringLiteral("Pol8D"))]->setEditText(QStringLiteral("1.1.2010*31.12.2030"));
    };
    conditions();
    std::vector<qint64> applied, cleared;
    std::vector<double> firstScreen;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        bool answered = false;
        applied.push_back(longestWait(
            [&] {
                t.start();
                w.cmdVyber->click();
            },
            [&] {
                if (!answered && !Prehled().VyberCeka()) {
                    answered = true;
                    firstScreen.push_back(msSince(t));
                }
                return answered && !frmPrehled::Loaded()->Nacita();
            }));
        cleared.push_back(longestWait([&] { w.cmdZrusVyber->click(); }, [] { return !frmPrehled::Loaded()->Nacita(); }));
        conditions();
    }
    w.cmdVyber->click();
    waitForOverview();
    const int selected = grid().LiveRows();
    const QString select = QStringLiteral("select ") + Prehled().SeznamPoli() + QStringLiteral(" from Katalog where ")
                           + FiltrVyberu(1, Prehled().Podminka()) + QStringLiteral(" order by ") + Prehled().SloupcePrehledu()[1].Jmeno;
    std::vector<double> bareSelect;
    int rawSelected = 0;
    for (int run = 0; run < kRuns; ++run)
        bareSelect.push_back(benchraw::queryMs(path, select, &rawSelected));
    if (selected != rawSelected)
        fail(QStringLiteral("the overview shows %1 records, the bare query %2").arg(selected).arg(rawSelected));
    std::printf("selected_%d: %d records\n", g_records, selected);
    figure("selection_apply_longest_wait", medianOf(applied), "ms");
    figure("selection_apply_first_screen", median(firstScreen), "ms");
    figure("selection_clear_longest_wait", medianOf(cleared), "ms");
    figure("bare_select_selected", median(bareSelect), "ms");
    figure("idle_longest_wait", double(idle), "ms");
    w.cmdZrusVyber->click();
    waitForOverview();
    frmVyber::Unload();
}

void numberSort(qint64 idle)
{
    VarnexEditUni &e = grid();
    const auto &columns = Prehled().SloupcePrehledu();
    const auto number = std::find_if(columns.begin() + 1, columns.end(),
                                     [](const SloupecPrehledu &c) { return c.Typ == TypPole::Cislo; });
    if (number == columns.end())
        fail(QStringLiteral("no number column"));
    const qint32 column = qint32(number - columns.begin());
    std::vector<qint64> waits;
    std::vector<double> plain;
    for (int run = 0; run < kRuns; ++run) {
        e.SortCol(false, 0);
        waits.push_back(longestWait([&] { e.SortFlg(column); }, [&] { return !e.Sorting(); }));
        std::vector<double> keys;
        keys.reserve(size_t(e.Rows()));
        for (qint32 r = 1; r < e.Rows(); ++r)
            keys.push_back(VarnexEditUni::CellNumber(e.TMatrix(r, column)));
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        QElapsedTimer t;
        t.start();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        plain.push_back(msSince(t));
    }
    figure("overview_number_sort_longest_wait", medianOf(waits), "ms");
    figure("stable_sort_keys", median(plain), "ms");
    figure("idle_longest_wait", double(idle), "ms");
}

void key(QWidget *view, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

// Decoding the photo at `size` (whole when empty) with Qt alone, in ms.
double bareDecodeMs(const QString &photo, QSize size)
{
    QElapsedTimer t;
    t.start();
    QImageReader reader(photo);
    if (!size.isEmpty())
        reader.setScaledSize(size);
    if (reader.read().isNull())
        fail(QStringLiteral("the photo does not decode"));
    return msSince(t);
}

void previewPhoto(const QString &photo, qint64 idle)
{
    // The photo is the attachment of the grid's second row; the first has none.
    VarnexEditUni &e = grid();
    Db->Execute(QStringLiteral("delete from Obrazky"));
    Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor, Popis) values (") + e.TMatrix(2, 0)
                + QStringLiteral(", 1, 'velka.jpg', 'Velká')"));
    frmNahled &preview = frmNahled::Form();
    preview.Zobraz();
    QCoreApplication::processEvents();
    QAbstractItemView *view = gridView();
    view->setFocus();
    while (e.Row() > 1)
        key(view, Qt::Key_Up);
    const auto shown = [&] {
        const QPixmap picture = preview.img->pixmap();
        return preview.img->property("Tag").toString() == QLatin1String("velka.jpg") && !picture.isNull()
               && picture.size() == preview.img->size() && !preview.Nacita();
    };
    std::vector<qint64> rowChange, resize;
    auto *frame = qobject_cast<QMdiSubWindow *>(preview.parentWidget());
    for (int run = 0; run < kRuns; ++run) {
        const int loads = preview.PocetNacteni;
        rowChange.push_back(longestWait([&] { key(view, Qt::Key_Down); }, [&] { return preview.PocetNacteni > loads && shown(); }));
        resize.push_back(longestWait([&] { frame->resize(frame->width() + (run % 2 ? -80 : 80), frame->height() + 60); },
                                     [&] { return shown() && preview.img->size() != QSize(); }));
        key(view, Qt::Key_Up);
        // The first row's record has only its note.
        spinUntil([&] { return preview.tabS->count() == 1 && !preview.Nacita(); });
    }
    std::vector<double> decode;
    for (int run = 0; run < kRuns; ++run)
        decode.push_back(bareDecodeMs(photo, preview.img->size()));
    figure("preview_photo_row_change_longest_wait", medianOf(rowChange), "ms");
    figure("preview_photo_resize_longest_wait", medianOf(resize), "ms");
    figure("bare_decode_at_shown_size", median(decode), "ms");
    figure("idle_longest_wait", double(idle), "ms");
    frmNahled::Unload();
}

void sectionSwitch(qint64 idle)
{
    // A small second section beside the large one.
    const qint32 small = VlozSekci(*Ws, *Db, QStringLiteral("Malá"));
    for (int i = 0; i < 50; ++i)
        Db->Execute(QStringLiteral("insert into Katalog (Inter, Sekce, Pol1c) values (%1, %2, 'Malá %3')")
                        .arg(g_records + 1000 + i)
                        .arg(small)
                        .arg(i));
    frmMain &main = frmMain::Form();
    main.NactiSekce();
    const auto indexOf = [&main](qint32 section) {
        for (size_t i = 0; i < main.mnuSekceX.size(); ++i)
            if (main.mnuSekceX[i]->data().toInt() == section)
                return int(i);
        fail(QStringLiteral("no menu item of section %1").arg(section));
    };
    const auto loaded = [] { return frmPrehled::Loaded() && !frmPrehled::Loaded()->Nacita(); };
    std::vector<qint64> toSmall, toLarge;
    for (int run = 0; run < kRuns; ++run) {
        toSmall.push_back(longestWait([&] { main.mnuSekceX_Click(indexOf(small)); }, loaded));
        toLarge.push_back(longestWait([&] { main.mnuSekceX_Click(indexOf(1)); }, loaded));
        if (grid().LiveRows() != g_records)
            fail(QStringLiteral("the overview shows %1 records, not %2").arg(grid().LiveRows()).arg(g_records));
    }
    figure("section_switch_to_small_longest_wait", medianOf(toSmall), "ms");
    figure("section_switch_to_large_longest_wait", medianOf(toLarge), "ms");
    figure("idle_longest_wait", double(idle), "ms");
}

void editSave(const QString &path, qint64 idle)
{
    const qint32 key = std::max(1, g_records / 2);
    std::vector<qint64> waits;
    QTimer::singleShot(0, [&] {
        frmEditace &w = *frmEditace::Loaded();
        for (int run = 0; run < kRuns; ++run) {
            w.cmb[2]->setEditText(QStringLiteral("Uložený název %1").arg(run));
            waits.push_back(longestWait([&] { w.cmdSave->click(); }, [] { return true; }));
        }
        w.close();
    });
    frmEditace::Form().Zobraz(key, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool shown = false;
    for (qint32 r = 1; r < grid().Rows() && !shown; ++r)
        shown = grid().TMatrix(r, 0) == QString::number(key)
                && grid().TMatrix(r, 1) == QStringLiteral("Uložený název %1").arg(kRuns - 1);
    if (!shown)
        fail(QStringLiteral("the overview does not show the record saved"));

    std::vector<double> bare;
    sqlite3 *db = benchraw::open(path, SQLITE_OPEN_READWRITE);
    for (int run = 0; run < kRuns; ++run) {
        const QByteArray sql = QStringLiteral("begin; update Katalog set Pol1c='Holý název %1' where Inter=%2; commit")
                                   .arg(run)
                                   .arg(key)
                                   .toUtf8();
        QElapsedTimer t;
        t.start();
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QStringLiteral("the bare update failed"));
        bare.push_back(msSince(t));
    }
    sqlite3_close(db);
    figure("edit_save_longest_wait", medianOf(waits), "ms");
    figure("bare_update", median(bare), "ms");
    figure("idle_longest_wait", double(idle), "ms");
}

// The longest wait from opening a modal window with `open` until `shown` holds, the
// window then closed with `close` as soon as it does.
qint64 modalWait(const std::function<void()> &open, const std::function<bool()> &shown, const std::function<void()> &close)
{
    bool seen = false, returned = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!seen && shown()) {
            seen = true;
            close();
        }
    });
    return longestWait(
        [&] {
            poll.start();
            QTimer::singleShot(0, [&] {
                open();
                returned = true;
            });
        },
        [&] { return returned; });
}

// The label shows its whole picture, at its own size.
bool showsPicture(const QLabel &img)
{
    const QPixmap picture = img.pixmap();
    return !picture.isNull() && picture.size() == img.size();
}

void detailAndViewer(const QString &photo, qint64 idle)
{
    // The photo is the attachment of the grid's second row.
    VarnexEditUni &e = grid();
    Db->Execute(QStringLiteral("delete from Obrazky"));
    Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor, Popis) values (") + e.TMatrix(2, 0)
                + QStringLiteral(", 1, 'velka.jpg', 'Velká')"));
    const qint32 key = e.TMatrix(2, 0).toInt();
    std::vector<qint64> detail, viewer;
    for (int run = 0; run < kRuns; ++run) {
        detail.push_back(modalWait([&] { frmDetail::Zobraz(key); },
                                   [] {
                                       const frmDetail *w = frmDetail::Loaded();
                                       return w && w->isVisible() && showsPicture(*w->img);
                                   },
                                   [] { frmDetail::Loaded()->close(); }));
        viewer.push_back(modalWait([] { frmImg::LoadForm(QStringLiteral("velka.jpg")); },
                                   [] {
                                       const frmImg *w = frmImg::Loaded();
                                       return w && w->isVisible() && showsPicture(*w->img);
                                   },
                                   [] { frmImg::Loaded()->close(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const std::optional<QSize> size = VelikostObrazku(photo);
    if (!size)
        fail(QStringLiteral("the photo has no size"));
    const QSize inDetail = VPixelech(UmistiVDetailu(QSize(sys::toTwips(size->width()), sys::toTwips(size->height())))).size();
    std::vector<double> decodeDetail, decodeWhole;
    for (int run = 0; run < kRuns; ++run) {
        decodeDetail.push_back(bareDecodeMs(photo, inDetail));
        decodeWhole.push_back(bareDecodeMs(photo, QSize()));
    }
    figure("detail_photo_open_longest_wait", medianOf(detail), "ms");
    figure("viewer_photo_open_longest_wait", medianOf(viewer), "ms");
    figure("bare_decode_at_detail_size", median(decodeDetail), "ms");
    figure("bare_decode_whole", median(decodeWhole), "ms");
    figure("idle_longest_wait", double(idle), "ms");
}

void deleteSelected(const QString &path, const QString &folder, qint64 idle)
{
    Db->Execute(QStringLiteral("delete from Obrazky"));
    Db->Execute(QStringLiteral("insert into Obrazky (Inter, Poradi, Soubor) select Inter, 1, 'p.jpg' from Katalog"));
    // Every other record: the 1,000-value field's values end in the key's digits.
    const QString condition = QStringLiteral("Katalog.Pol11C like '*[02468]'");
    Prehled().NastavPodminku(condition, QStringLiteral("Pol11C=*[02468]"));
    waitForOverview();
    const QString bare = folder + QStringLiteral("/bare.mdb");
    dao::CopyDatabase(path, bare);
    const qsizetype selected = KliceVybranych(*Db, 1, condition).size();

    endOnUnexpectedBoxes("bench_waits").expect(vbYes);
    double command = 0;
    const qint64 wait = longestWait(
        [&] {
            QElapsedTimer t;
            t.start();
            frmMain::Form().mnuDeleteAll_Click();
            command = msSince(t);
        },
        [] { return !frmPrehled::Loaded()->Nacita(); });
    const qint64 left = KliceVybranych(*Db, 1, QString()).size();
    if (left != g_records - selected || selected < g_records / 3)
        fail(QStringLiteral("%1 records of %2 left after deleting %3").arg(left).arg(g_records).arg(selected));
    const double bareMs = benchraw::transactionMs(bare, SmazaniVybranychSql(1, condition));
    QFile::remove(bare);
    std::printf("delete_selected_records_%d: %lld\n", g_records, qint64(selected));
    figure("delete_selected_longest_wait", double(wait), "ms");
    figure("delete_selected_command", command, "ms");
    figure("bare_delete_selected", bareMs, "ms");
    figure("delete_selected_ratio", command / bareMs, "x");
    figure("idle_longest_wait", double(idle), "ms");
}

void measure(int records)
{
    g_records = records;
    QTemporaryDir dir;
    GenOptions o;
    o.records = records;
    o.sections = 1;
    o.extraFields = {1000, 0};
    std::printf("bench_waits: %d records in one section, 12 shown fields, the overview unlimited (%s build)\n", records,
                OSKAL_BUILD_TYPE);
    std::fflush(stdout);
    OpenProgramFolder(dir.path(), QStringLiteral(OSKAL_APP_DIR "/QIRData.upg"), o);
    const QString path = Db->Name();
    QDir(dir.path()).mkpath(QStringLiteral("img"));
    const QString photo = dir.filePath(QStringLiteral("img/velka.jpg"));
    WritePhoto(photo, 4000, 3000, 200);
    if (!QFile::exists(photo))
        fail(QStringLiteral("no photo written"));

    frmMain &main = frmMain::Form();
    main.resize(1200, 900);
    main.show();
    UlozInfo(QStringLiteral("chkAllRecords"), QStringLiteral("false"));
    NastavAktualniSekci(1, QStringLiteral("SEKCE"));
    frmPrehled::Form().Zobraz();
    frmPrehled::Form().NactiData();
    waitForOverview();
    if (Prehled().SloupcePrehledu().size() != 13)
        fail(QStringLiteral("%1 shown fields, not 12").arg(int(Prehled().SloupcePrehledu().size()) - 1));

    const qint64 idle = idleWait(500);
    if (wanted("lists"))
        editWindowLists(path, idle);
    if (wanted("selection"))
        selectionListAndApply(path, idle);
    if (wanted("sort"))
        numberSort(idle);
    if (wanted("preview"))
        previewPhoto(photo, idle);
    if (wanted("detail"))
        detailAndViewer(photo, idle);
    if (wanted("switch"))
        sectionSwitch(idle);
    if (wanted("save"))
        editSave(path, idle);
    if (wanted("delete"))
        deleteSelected(path, dir.path(), idle);

    frmPrehled::Unload();
    frmMain::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Db.reset();
    Ws.reset();
}

}  // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietPlatform);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    endOnUnexpectedBoxes("bench_waits");
    std::vector<int> sizes;
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--records")); i >= 0 && i + 1 < app.arguments().size())
        for (const QString &n : app.arguments()[i + 1].split(QLatin1Char(',')))
            sizes.push_back(n.toInt());
    if (sizes.empty())
        sizes = {100000, 400000, 1000000};
    if (const qsizetype i = app.arguments().indexOf(QStringLiteral("--only")); i >= 0 && i + 1 < app.arguments().size())
        g_only = app.arguments()[i + 1].split(QLatin1Char(','));
    for (const int records : sizes) {
        if (records < 2)
            fail(QStringLiteral("at least two records"));
        measure(records);
    }
    return 0;
}
