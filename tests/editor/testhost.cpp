/*
 * Helpers that set up the table editor control in a host window and drive it as a user would.
 * TestHost owns a VarnexEditUni that fills its 640×400 area. defineColumns hands the control the
 * database and texts, then the fixed six-column layout, and fill loads rows between Redraw off and
 * on. EventLog turns the control's signals into text lines. The free functions send keys to the
 * focus widget and mouse events to the widget that shows a cell, read back what a cell visibly
 * shows from a recorded paint, and wait for modal dialogs. The cell-position helpers move the
 * grid's current cell under a QSignalBlocker and put it back afterwards.
 */
#include "testhost.h"

#include "VarnexEditUni.h"

#include "grid.h"
#include "gridmodel.h"
#include "menudriver.h"
#include "system.h"
#include "variant.h"

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QSignalBlocker>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTableView>
#include <QTest>

TestHost::TestHost(dao::Database *db, const MessageList *texts, QWidget *parent)
    : QWidget(parent), m_db(db), m_texts(texts)
{
    // The editor tests expect the control's default grid name to be built from this object name,
    // as frmTest_VEdit.
    setObjectName(QStringLiteral("frmTest"));
    resize(640, 400);
    VEdit = new VarnexEditUni(this);
    VEdit->setObjectName(QStringLiteral("VEdit"));
    // The control covers the whole window, so the grid sizes the tests expect are derived from
    // these 640×400 pixels.
    VEdit->setGeometry(0, 0, 640, 400);
}

void TestHost::defineColumns(quint8 mode, const QString &gridName, const QString &user)
{
    // The order is source, texts, grid name, user and mode, and only then Init and the columns.
    VEdit->SetData(m_db);
    // A null list is skipped, so the control keeps texts it already has; the translation test
    // shows the list is shared between controls.
    if (m_texts)
        VEdit->SetLang(m_texts);
    // An empty name leaves the control's own default grid name in place.
    if (!gridName.isEmpty())
        VEdit->GridName(gridName);
    VEdit->UserName(user);
    VEdit->Edited(mode);
    VEdit->Init(6, 0);
    // Column 0 is the key: width 0 and alignment S keep it out of sight, and keysInOrder reads its
    // text.
    VEdit->SetCol(0, QStringLiteral("Inter"), 0, QStringLiteral("S"), QStringLiteral("Inter"), QStringLiteral("N"), 10);
    // The name column takes the two public switches, code list and update flag, so a test must set
    // them before calling defineColumns.
    VEdit->SetCol(1, QStringLiteral("Název"), 2000, QStringLiteral("L"), QStringLiteral("Katalog.Pol1c"),
                  QStringLiteral("C"), 50, QString(), nameCodeList, true, nameUpdates);
    // priceFormat is empty unless a test sets it; the cell entry tests show that an empty format
    // keeps the number as typed.
    VEdit->SetCol(2, QStringLiteral("Cena"), 1200, QStringLiteral("R"), QStringLiteral("Katalog.Pol1n"),
                  QStringLiteral("N"), 12, priceFormat);
    VEdit->SetCol(3, QStringLiteral("Datum"), 1200, QStringLiteral("C"), QStringLiteral("Katalog.Pol1d"),
                  QStringLiteral("D"), 10);
    // The lower-case z makes this the check mark column: checkColumn reads its type back as Z, and
    // a cell text of A shows the mark.
    VEdit->SetCol(4, QStringLiteral("Aktivní"), 800, QStringLiteral("C"), QStringLiteral("Aktivni"),
                  QStringLiteral("z"), 1);
    // The state column holds one letter per row; firstRowAndDeleted shows that D marks a deleted
    // row.
    VEdit->SetCol(5, QStringLiteral("Stav"), 0, QStringLiteral("S"), QStringLiteral("Update"), QStringLiteral("C"), 1);
}

void TestHost::fill(const QStringList &rows, int total)
{
    // Redraw is off while the rows go in; Redraw on then refreshes the record counter, so 3 rows
    // with a total of 500 read "3 záznamy z 500".
    VEdit->Redraw(false);
    VEdit->Clear();
    for (const QString &row : rows)
        VEdit->AddData(row);
    // total is the source's record count, not the number of rows given; the counter adds it as its
    // "of" part when it differs from the rows shown.
    VEdit->RecordSetRows(total);
    VEdit->Redraw(true);
}

void TestHost::closeEvent(QCloseEvent *event)
{
    // The hook runs before QWidget's own handling, while the control still exists.
    if (onClose)
        onClose();
    QWidget::closeEvent(event);
}

bool TestHost::showActive()
{
    show();
    activateWindow();
    // Returns false when the window never becomes active; callers wrap the call in QVERIFY.
    return QTest::qWaitForWindowActive(this);
}

namespace {

QString text(const Variant &v)
{
    // An empty Variant logs as nothing, so BeforeEdit on an empty cell reads "BeforeEdit ".
    return v.IsEmpty() ? QString() : v.toString();
}

}  // namespace

EventLog::EventLog(VarnexEditUni *e)
{
    // Signals whose arguments are of no interest log only their name; the name is a string literal
    // and outlives the connection.
    const auto plain = [this, e](auto signal, const char *name) {
        connect(e, signal, this, [this, name] { entries << QLatin1String(name); });
    };
    plain(&VarnexEditUni::RowColChange, "RowColChange");
    plain(&VarnexEditUni::RowChange, "RowChange");
    plain(&VarnexEditUni::ColChange, "ColChange");
    plain(&VarnexEditUni::Konec, "Konec");
    plain(&VarnexEditUni::Vyber, "Vyber");
    plain(&VarnexEditUni::Click, "Click");
    plain(&VarnexEditUni::DblClick, "DblClick");
    // Smazano logs the control's current row at the moment the signal is raised.
    connect(e, &VarnexEditUni::Smazano, this, [this, e] { entries << QStringLiteral("Smazano %1").arg(e->Row()); });
    // The arguments are references the control reads back, but the log only reads them and leaves
    // every cancel flag untouched.
    connect(e, &VarnexEditUni::BeforeEdit, this,
            [this](Variant &old, bool &) { entries << QStringLiteral("BeforeEdit ") + text(old); });
    connect(e, &VarnexEditUni::BeforeChange, this, [this](Variant &old, Variant &now, bool &) {
        entries << QStringLiteral("BeforeChange ") + text(old) + QLatin1Char('|') + text(now);
    });
    connect(e, &VarnexEditUni::Change, this, [this](Variant &old, Variant &now) {
        entries << QStringLiteral("Change ") + text(old) + QLatin1Char('|') + text(now);
    });
    connect(e, &VarnexEditUni::UpdateFlg, this,
            [this](QString &typed) { entries << QStringLiteral("UpdateFlg ") + typed; });
    connect(e, &VarnexEditUni::CiselData, this,
            [this](QString &value) { entries << QStringLiteral("CiselData ") + value; });
    connect(e, &VarnexEditUni::TxtDblClick, this,
            [this](QString &value) { entries << QStringLiteral("TxtDblClick ") + value; });
    connect(e, &VarnexEditUni::AddRow, this, [this](QString &) { entries << QStringLiteral("AddRow"); });
    connect(e, &VarnexEditUni::Smazat, this, [this](bool &) { entries << QStringLiteral("Smazat"); });
}

QStringList EventLog::names() const
{
    // Keeps the text before the first blank: "BeforeChange 1|1,5" gives "BeforeChange", and an
    // entry with no blank, such as "Konec", is kept whole.
    QStringList list;
    for (const QString &entry : entries)
        list << entry.section(QLatin1Char(' '), 0, 0);
    return list;
}

void typeKeys(const QString &text)
{
    // One key a character, as the keyboard gives them: a character outside the Basic
    // Multilingual Plane comes as one key carrying both halves of its surrogate pair.
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate followed by its low half makes a two-unit step; a high surrogate at the
        // very end goes alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // The focus widget is looked up for each character, because a key can move the focus; once
        // nothing has focus, the rest of the text is dropped.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        // ASCII goes through keyClick, so the key code matches the character; anything else is
        // sent as a text-only key event.
        if (text.at(i).unicode() < 0x80)
            QTest::keyClick(target, text.at(i).toLatin1());
        else
            typeKey(text.mid(i, length));
        i += length;
    }
}

void typeKey(const QString &text, QWidget *target)
{
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        return;
    // Key_unknown carrying the text means the receiver can only act on the text itself, the way
    // input-method text arrives.
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, text, Qt::NoModifier);
    // The release goes to whatever has focus after the press, which may be an editor the press
    // opened; if nothing has focus, no release is sent.
    if (QWidget *now = QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, now, Qt::Key_unknown, text, Qt::NoModifier);
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With no focus widget the key is dropped without a sign.
    if (QWidget *target = QApplication::focusWidget())
        QTest::keyClick(target, key, modifiers);
}

QPoint cellCentre(FlexGrid *grid, int row, int col)
{
    // visualRect is in viewport coordinates; for a hidden or invalid cell it is empty.
    return grid->view()->visualRect(grid->model()->index(row, col)).center();
}

namespace {

// A paint device that keeps each text drawn on it, where it went and the clip it was
// drawn in, all in the device's pixels; it draws nothing else.
class TextRecorder : public QPaintDevice
{
public:
    // One text item as the engine receives it; start and clip have gone through the painter's
    // device transform, so all values are in the recorder's pixels.
    struct Drawn {
        QString text;
        QFont font;
        QPointF start;  // the left end of the base line
        // Only the transform's m11, the horizontal scale, is kept; shownInCell uses it to turn
        // font advances into pixels.
        double scale;   // device pixels a unit of the font's measure
        QRectF clip;
    };

    // The metrics are taken from the given widget, so the render lays out and sizes fonts as it
    // does on screen.
    explicit TextRecorder(const QWidget *like) : m_like(like), m_engine(this) {}
    // The engine is mutable because paintEngine is const but must hand out a non-const pointer.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<Drawn> &drawn() const { return m_drawn; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmDpiY: return m_like->logicalDpiY();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        // A ratio of 1 keeps the device pixels equal to logical ones, so the recorded positions
        // compare directly with visualRect.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Declaring every feature lets QPainter pass text straight to drawTextItem instead of
        // emulating it.
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        // Every other kind of drawing is accepted and thrown away.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The device transform includes the widget offset that render applies, so the point
            // and the clip land in the recorder's pixels.
            const QTransform to = painter()->deviceTransform();
            // Without clipping, the whole device counts as the clip.
            const QRectF clip = painter()->hasClipping() ? to.mapRect(painter()->clipBoundingRect())
                                                          : QRectF(QPointF(0, 0), QSizeF(m_device->width(), m_device->height()));
            m_device->m_drawn.push_back({item.text(), item.font(), to.map(p), to.m11(), clip});
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
    };

    const QWidget *m_like;
    mutable Engine m_engine;
    QList<Drawn> m_drawn;
};

}  // namespace

QString shownInCell(FlexGrid *g, int row, int col)
{
    QTableView *view = g->view();
    const QRect cell = view->visualRect(g->model()->index(row, col));
    TextRecorder recorder(view->viewport());
    // Renders the viewport as it stands into the recorder.
    view->viewport()->render(&recorder);
    QString shown;
    for (const TextRecorder::Drawn &d : recorder.drawn()) {
        // A text whose clip does not cover the cell's centre was drawn for another cell.
        if (!d.clip.contains(QRectF(cell).center()))
            continue;
        const QFontMetricsF metrics(d.font);
        // Half a pixel of slack on each side lets a glyph whose edge falls on the cell border
        // after rounding count as inside.
        const QRectF inside = d.clip.intersected(QRectF(cell)).adjusted(-0.5, 0, 0.5, 0);
        for (qsizetype i = 0; i < d.text.size(); ++i) {
            // Character i spans from the advance of its first i characters to that of its first
            // i+1, times the scale. For example, with advances 0, 7 and 14, scale 1 and a start at
            // x=3, character 1 spans 10 to 17 and is kept only if the cell's inside reaches 17.
            const double from = d.start.x() + metrics.horizontalAdvance(d.text.left(i)) * d.scale;
            const double to = d.start.x() + metrics.horizontalAdvance(d.text.left(i + 1)) * d.scale;
            if (from >= inside.left() && to <= inside.right())
                shown += d.text.at(i);
        }
    }
    return shown;
}

bool hasMark(FlexGrid *g, int r, int c)
{
    // Signals are blocked while the current cell is moved, so the probe fires no row or column
    // change into the control or an EventLog.
    QSignalBlocker block(g);
    const int row = g->Row(), col = g->Col();
    g->setRow(r);
    g->setCol(c);
    // CellPicture reads the current cell, which is why the cell is moved there first and moved
    // back afterwards.
    const bool mark = !g->CellPicture().isNull();
    g->setRow(row);
    g->setCol(col);
    return mark;
}

namespace {

// The widget that shows the cell, and the cell's centre in it.
std::pair<QWidget *, QPoint> cellTarget(FlexGrid *g, int row, int col)
{
    QPoint centre;
    {
        QSignalBlocker block(g);
        const int saveRow = g->Row(), saveCol = g->Col();
        g->setRow(row);
        g->setCol(col);
        // The centre is worked out from the grid's cell geometry in its own units and then
        // converted with sys::toPixels.
        centre = QPoint(sys::toPixels(g->CellLeft() + g->CellWidth() / 2), sys::toPixels(g->CellTop() + g->CellHeight() / 2));
        g->setRow(saveRow);
        g->setCol(saveCol);
    }
    QTableView *v = g->view();
    // The view's contents offset is added, so the point is relative to the view itself before
    // hit-testing its children.
    const QPoint inView = centre + v->contentsRect().topLeft();
    // The child under the point is the widget that gets the event: the viewport for a data cell, a
    // header for a header cell; with no child there, the view itself.
    QWidget *target = v->childAt(inView);
    if (!target)
        target = v;
    return {target, target->mapFrom(v, inView)};
}

}  // namespace

void clickCell(FlexGrid *g, int row, int col, Qt::MouseButton button)
{
    const auto [target, at] = cellTarget(g, row, col);
    // Press and release are delivered at once, one after the other.
    QTest::mouseClick(target, button, Qt::NoModifier, at);
}

void clickCellQueued(FlexGrid *g, int row, int col, Qt::MouseButton button)
{
    const auto [target, at] = cellTarget(g, row, col);
    // The release waits behind the press as the window system's next event: delivered by
    // the first event loop that runs, the press's own handlers' included.
    QPointer<QWidget> alive(target);
    // The timer fires in the first event loop that runs, which may be a loop opened by a handler
    // of the press.
    bool released = false;
    QTimer release;
    release.setSingleShot(true);
    release.setInterval(0);
    // target is captured by value but is used only while the QPointer still holds it, so a press
    // that destroys the widget gets no release.
    QObject::connect(&release, &QTimer::timeout, [&, target = target, at = at] {
        released = true;
        if (alive)
            QTest::mouseRelease(target, button, Qt::NoModifier, at);
    });
    release.start();
    // The press comes after the timer starts, so the release is already pending when the press
    // handlers run.
    QTest::mousePress(target, button, Qt::NoModifier, at);
    // Spins the event loop until the timer has fired, and fails the test if it never does.
    QTRY_VERIFY(released);
}

void dragHeaderBorder(FlexGrid *g, int col, int dx)
{
    QRect cell;
    {
        QSignalBlocker block(g);
        const int saveRow = g->Row(), saveCol = g->Col();
        // Row 0 is the header row in the grid's numbering.
        g->setRow(0);
        g->setCol(col);
        cell = QRect(sys::toPixels(g->CellLeft()), sys::toPixels(g->CellTop()), sys::toPixels(g->CellWidth()),
                     sys::toPixels(g->CellHeight()));
        g->setRow(saveRow);
        g->setCol(saveCol);
    }
    QTableView *v = g->view();
    // The cell's last pixel column is its right border, where the drag must start.
    const QPoint border = QPoint(cell.left() + cell.width() - 1, cell.center().y()) + v->contentsRect().topLeft();
    QWidget *target = v->childAt(border);
    if (!target)
        target = v;
    const QPoint from = target->mapFrom(v, border);
    // The pointer first moves onto the border, as a hover would, and only then presses.
    QTest::mouseMove(target, from);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    // There are four equal moves, so dx=40 passes through 10, 20, 30 and 40; for i equal to steps
    // the integer division gives exactly dx, matching the release point.
    const int steps = 4;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(target, from + QPoint(dx * i / steps, 0));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
}

QStringList keysInOrder(FlexGrid *g)
{
    QStringList keys;
    // Starts after the fixed rows, so the header is skipped, and reads column 0, which is the key
    // column in defineColumns' layout; deleted rows are still listed.
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        keys << g->TextMatrix(r, 0);
    return keys;
}

void whenDialogOpens(std::function<void(QDialog *)> act)
{
    // The finder returns the active modal widget as a QDialog, or null while none is up.
    testsupport::whenOpens<QDialog>([] { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); },
                                    [act = std::move(act)](QDialog *dialog) {
                                        // The offscreen platform may yet hand the activation back to
                                        // the window under a menu that has just closed, and keys then
                                        // go nowhere; the user has the dialog in front of them.
                                        const QPointer<QDialog> open(dialog);
                                        if (!dialog->isActiveWindow())
                                            dialog->activateWindow();
                                        // The wait ends early if the dialog closes; after 2000 ms
                                        // it only logs a warning and still goes on.
                                        if (!QTest::qWaitFor([&open] { return !open || open->isActiveWindow(); }, 2000))
                                            qWarning("the dialog never became the active window");
                                        // act is skipped if the dialog has gone in the meantime.
                                        if (open)
                                            act(open);
                                    });
}

QString joinRow(const QStringList &cells)
{
    // Tab-separated, which is the form AddData splits into cells.
    return cells.join(QLatin1Char('\t'));
}
