// The per-user column layouts kept in the host's table S_Grid: read when a column is
// defined, changed through the column chooser, widths written back when the host window
// closes or the control ends.
#include "columnlayouts.h"

#include "VarnexEditUni.h"
#include "frmShowHide.h"
#include "grid.h"
#include "hostdatabase.h"
#include "layoutstore.h"
#include "vberror.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace tabulix {

namespace {

QString text(const Variant &v)
{
    return v.IsString() ? v.stringValue() : QString();
}

constexpr int LayData = VarnexEditUni::LayData, LayWidth = VarnexEditUni::LayWidth,
              LayCaption = VarnexEditUni::LayCaption, LayAlign = VarnexEditUni::LayAlign;
constexpr int AttrData = VarnexEditUni::AttrData, AttrType = VarnexEditUni::AttrType,
              AttrAlign = VarnexEditUni::AttrAlign;

}  // namespace

QWidget *hostWindowOf(const QWidget *control)
{
    for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            return w;
    return nullptr;
}

ColumnLayouts::ColumnLayouts(VarnexEditUni &control, const HostDatabase &db) : m_control(control), m_db(db) {}

bool ColumnLayouts::kept() const
{
    return m_control.Edited() == 2 && m_control.objectName() != QLatin1String(VarnexEditUni::ChooserInstanceName);
}

void ColumnLayouts::settleName()
{
    if (m_control.objectName() == QLatin1String(VarnexEditUni::ChooserInstanceName))
        return;
    if (!m_control.GridName().isEmpty()) {
        m_name = m_control.GridName();
        return;
    }
    const QWidget *host = hostWindowOf(&m_control);
    m_name = (host ? host->objectName() : QString()) + QLatin1Char('_') + m_control.objectName();
}

QString ColumnLayouts::name()
{
    // Until the first resize event the names of the control and its host may still change.
    if (m_name.isEmpty() || m_control.testAttribute(Qt::WA_PendingResizeEvent))
        settleName();
    return m_name;
}

void ColumnLayouts::defineColumn(int column, const QString &data, int width, const QString &caption)
{
    // Nothing here reaches the host: a missing database, table or row only leaves the
    // host's definition in place.
    if (!kept())
        return;
    const ColumnTable &attributes = m_control.Atributy();
    FlexGrid *grid = m_control.grid();
    try {
        PoleDefault.Resize(column);
        PoleDefault(LayData, column) = data;
        PoleDefault(LayWidth, column) = qint16(width);
        PoleDefault(LayCaption, column) = caption;
        PoleDefault(LayAlign, column) = attributes(AttrAlign, column);
    } catch (const VbError &) {
        // a column beyond the attributes: there is no default to keep for it
    }
    applyStored(column);
    try {
        // A check mark column keeps its alignment whatever the stored layout says.
        const bool check = text(attributes(AttrType, column)) == QLatin1String("Z");
        if (check)
            grid->setColAlignment(column, flex::AlignLeftBottom);
        QString shown = text(attributes(AttrAlign, column));
        if (shown != QLatin1String("N") && shown != QLatin1String("S") && !check) {
            switch (grid->ColAlignment(column)) {
            case flex::AlignCenterCenter: shown = QStringLiteral("C"); break;
            case flex::AlignRightCenter: shown = QStringLiteral("R"); break;
            default: shown = QStringLiteral("L"); break;
            }
        }
        PoleZmen.Resize(column);
        PoleZmen(LayData, column) = data;
        PoleZmen(LayWidth, column) = grid->ColWidth(column);
        PoleZmen(LayCaption, column) = grid->TextMatrix(0, column);
        PoleZmen(LayAlign, column) = shown;
    } catch (const VbError &) {
        // a column beyond the grid or its attributes: nothing shown to keep
    }
}

void ColumnLayouts::applyStored(int column)
{
    dao::Database *db = m_db.get();
    if (!db)
        return;
    std::optional<layoutstore::Layout> stored;
    try {
        // Stored layouts apply by the column's data field, whatever position it now has.
        stored = layoutstore::read(*db, name(), m_control.UserName(), text(m_control.Atributy()(AttrData, column)));
    } catch (const VbError &) {
        return;  // no S_Grid to read (a host database without it): the host's layout stands
    }
    if (!stored)
        return;
    FlexGrid *grid = m_control.grid();
    if (!stored->caption.isEmpty())
        grid->setTextMatrix(0, column, stored->caption);
    if (const auto &align = stored->align; align && *align != QLatin1String("N") && *align != QLatin1String("S")) {
        int code = flex::AlignLeftCenter;
        if (*align == QLatin1String("C"))
            code = flex::AlignCenterCenter;
        else if (*align == QLatin1String("R"))
            code = flex::AlignRightCenter;
        grid->setColAlignment(column, code);
    }
    if (stored->width)
        grid->setColWidth(column, *stored->width);
}

void ColumnLayouts::columnHidden(int column)
{
    if (PoleZmen.Exists() && column <= PoleZmen.UBound())
        PoleZmen(LayWidth, column) = 0;
}

bool ColumnLayouts::choose()
{
    FlexGrid *grid = m_control.grid();
    // The widths the user sees now; a system column counts as hidden.
    for (int i = 0; i < grid->Cols() && i <= PoleZmen.UBound(); ++i) {
        const bool system = i <= PoleDefault.UBound() && text(PoleDefault(LayAlign, i)) == QLatin1String("S");
        PoleZmen(LayWidth, i) = system ? 0 : grid->ColWidth(i);
    }
    frmShowHide window(&m_control);
    window.SetData(m_db.get());
    window.SetUserControl(&m_control);
    window.UserName = m_control.UserName();
    window.GridName = name();
    window.PoleDefault = PoleDefault;
    window.PoleZmen = PoleZmen;
    window.Form_Load();
    window.exec();
    dao::Database *db = m_db.get();
    if (!window.Zmena() || !db)
        return false;
    applyChosen(*db);
    return true;
}

void ColumnLayouts::applyChosen(dao::Database &db)
{
    // Each stored row goes to the column of its name, wherever that column stands now;
    // a row of a column the grid no longer has changes nothing.
    FlexGrid *grid = m_control.grid();
    const ColumnTable &attributes = m_control.Atributy();
    for (const layoutstore::Row &row : layoutstore::readAll(db, name(), m_control.UserName())) {
        int column = -1;
        for (int c = 0; c < grid->Cols() && c <= attributes.UBound() && column < 0; ++c)
            if (attributes(AttrData, c).IsString() && attributes(AttrData, c).stringValue() == row.column)
                column = c;
        if (column < 0)
            continue;
        if (const QString caption = row.caption.trimmed(); !caption.isEmpty())
            grid->setTextMatrix(0, column, caption);
        const QString align = row.align.value_or(QString());
        if (align != QLatin1String("N") && align != QLatin1String("S"))
            grid->setColAlignment(column, align == QLatin1String("C") ? 4 : align == QLatin1String("R") ? 7 : 1);
        bool number = false;
        const int width = row.width.toInt(&number);
        if (align == QLatin1String("S"))
            grid->setColWidth(column, 0);
        else if (number)
            grid->setColWidth(column, width);
    }
}

void ColumnLayouts::write()
{
    // A layout belongs to browse grids; the host's database must still be open. Nothing
    // here may leave the control's end with an error.
    dao::Database *db = m_db.get();
    if (!kept() || !db)
        return;
    try {
        const QString g = name();
        const FlexGrid *grid = m_control.grid();
        const ColumnTable &attributes = m_control.Atributy();
        const int cols = std::min(grid->Cols(), attributes.UBound() + 1);
        for (int i = 0; i < cols; ++i)
            layoutstore::writeWidth(*db, g, m_control.UserName(), text(attributes(AttrData, i)), i,
                                    attributes(AttrAlign, i), grid->ColWidth(i));
    } catch (const VbError &) {
        // The host's database refused the write (read-only, locked); the control ends
        // all the same, and the next end tries again.
    }
}

void ColumnLayouts::controlEnds()
{
    // The widths the user left behind; the grid is still alive here. When the host
    // window has closed for good they were written then, while its database was open.
    const bool closed = m_writtenAtClose && m_host && !m_host->isVisible();
    if (!closed)
        write();
}

void ColumnLayouts::watchHost()
{
    QWidget *host = hostWindowOf(&m_control);
    if (!host || host == m_host)
        return;
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    host->installEventFilter(this);
}

bool ColumnLayouts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host) {
        // The host window is closing: its own close handler may close or even destroy
        // the database next, so the widths are written now, while it is surely there,
        // and the control's end leaves the database alone unless the window comes back.
        if (event->type() == QEvent::Close) {
            write();
            m_writtenAtClose = true;
        } else if (event->type() == QEvent::Show) {
            m_writtenAtClose = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tabulix
