#include "common/mainframe.h"

#include "system.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QScreen>

namespace {
QPointer<QMdiArea> area;
QPointer<QLabel> statusPanel;
std::function<void()> konecHlavnihoOkna;
QPointer<QMenu> popupNahledy;
std::function<QPixmap(int)> obrazkyHlavnihoOkna;
}  // namespace

void RegistrujHlavniOkno(QMdiArea *mdiArea, QLabel *panel, std::function<void()> konec)
{
    area = mdiArea;
    statusPanel = panel;
    konecHlavnihoOkna = std::move(konec);
}

QMdiArea *MdiOblast()
{
    return area.data();
}

QRect UmisteniVOblasti(const QMdiArea &area, const QSize &least,
                       const std::function<QRect(const QRect &corners, const QSize &largest)> &ulozene)
{
    const QWidget *viewport = area.viewport();
    QSize room = viewport->size();
    if (const QScreen *screen = area.screen()) {
        const QRect available = screen->availableGeometry();
        const QPoint corner = viewport->mapToGlobal(QPoint(0, 0));
        const QSize onScreen(available.right() + 1 - corner.x(), available.bottom() + 1 - corner.y());
        // An area off the screen has only itself.
        if (!onScreen.isEmpty())
            room = onScreen;
    }
    const QRect stored = sys::toPixels(ulozene(sys::toTwips(viewport->rect()), sys::toTwips(room)));
    // The corner stays where the user left it: part of the window may lie beyond the
    // area, where it is cut off, as the user arranged it (beside another window, say).
    return QRect(stored.topLeft(), stored.size().boundedTo(room).expandedTo(least));
}

void ZpravaStavu(const QString &text)
{
    if (statusPanel)
        statusPanel->setText(text);
}

void UkonciProgram()
{
    // The area goes with the main window: what ends the program is gone with it.
    if (area && konecHlavnihoOkna)
        konecHlavnihoOkna();
}

void RegistrujNahledy(QMenu *popup, std::function<QPixmap(int)> obrazky)
{
    popupNahledy = popup;
    obrazkyHlavnihoOkna = std::move(obrazky);
}

QMenu *PopupNahledy()
{
    return popupNahledy.data();
}

QPixmap ObrazekHlavnihoOkna(int index)
{
    return popupNahledy && obrazkyHlavnihoOkna ? obrazkyHlavnihoOkna(index) : QPixmap();
}
