#pragma once

#include "columntable.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HostDatabase;
namespace dao { class Database; }
class QWidget;
class VarnexEditUni;

namespace tabulix {

// The form a control sits on: inside an MDI child that is the widget the child window
// holds, not the main window around it.
QWidget *hostWindowOf(const QWidget *control);

// A browse control's per-user column layouts, kept in the host's table S_Grid under the
// grid's name: each column's stored layout applied as the host defines it, the layout
// changed by hiding a column or through the column chooser, and the widths the user left
// written back when the host window closes or the control ends. An update control and
// the column chooser's own grid keep none.
class ColumnLayouts : public QObject
{
public:
    ColumnLayouts(VarnexEditUni &control, const HostDatabase &db);

    // The name the layouts are kept under: the host's grid name, or else the host
    // window's name and the control's, settled once they can no longer change.
    QString name();
    QString workName() const { return m_name; }
    void setGivenName(const QString &name) { m_name = name; }
    void settleName();

    // The host defined the column: its definition kept as the default, the stored layout
    // applied to the grid, and what the grid shows then kept as the layout in force.
    void defineColumn(int column, const QString &data, int width, const QString &caption);
    // The user hid the column: the layout written at the end keeps it hidden.
    void columnHidden(int column);
    // The column chooser on the layout in force; true when it stored a layout and the
    // grid took it.
    bool choose();
    // The widths the user left, on the host window's close or the control's end.
    void write();
    void controlEnds();
    // Watches the host window the control now sits on, for its close.
    void watchHost();

    // The host's definitions, and the layout in force, by LayoutAttribute.
    ColumnTable PoleDefault{4};
    ColumnTable PoleZmen{4};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool kept() const;
    void applyStored(int column);
    void applyChosen(dao::Database &db);

    VarnexEditUni &m_control;
    const HostDatabase &m_db;
    QString m_name;
    QPointer<QWidget> m_host;
    bool m_writtenAtClose = false;  // the host window closed and the layout was written then
};

}  // namespace tabulix
