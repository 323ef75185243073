#include "records/frmImg.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/translation.h"
#include "data/attachments.h"
#include "msgbox.h"
#include "records/imagefit.h"
#include "system.h"

#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>

frmImg::frmImg()
{
    setObjectName(QStringLiteral("frmImg"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("406,Zobrazení"));
    resize(sys::toPixels(11400), sys::toPixels(8595));
    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setToolTip(QStringLiteral("464,Kliknutím na obrázek se zavře náhled"));
    img->installEventFilter(this);
    m_dekoder = new ObrazekVPozadi(this);
    connect(m_dekoder, &ObrazekVPozadi::decoded, this, &frmImg::decoded);
    PrelozFormular(*this, 0);
}

frmImg::~frmImg() = default;

void frmImg::LoadForm(const QString &soubor)
{
    const auto notFound = [] {
        MsgBox(PrelozText(QStringLiteral("194,Obrázek nebyl nalezen.")), vbExclamation, PrelozText(QStringLiteral("145,Náhled")));
    };
    const QString path = CestaPrilohy(AppPath, soubor);
    const std::optional<QSize> size = path.isEmpty() ? std::nullopt : VelikostObrazku(path);
    if (!size) {
        notFound();
        return;
    }
    // The picture is shown unscaled and centred, cut off at the window's edges, and no
    // window is larger than a screen: only the middle part that a screen can hold is
    // decoded. A scan of a hundred megapixels shows, where decoding it whole would exceed
    // what an image may take.
    QSize largest;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->geometry().size());
    const QSize part = largest.isEmpty() ? *size : size->boundedTo(largest);
    const QRect middle(QPoint((size->width() - part.width()) / 2, (size->height() - part.height()) / 2), part);
    // The window opens at once, its picture's place laid out; the picture follows.
    frmImg &w = Form();
    w.img->resize(part);
    w.setCursor(Qt::BusyCursor);
    w.m_dekoder->start(path, *size, middle);
    w.m_dekoder->waitDone(kObrazekHnedMs);
    if (Vysledek()) {
        Unload();
        Vysledek() = false;
        notFound();
        return;
    }
    w.setWindowTitle(SpojTexty({PrelozText(QStringLiteral("406,Zobrazení:")), soubor}));
    w.NadOtevirajicimOknem();
    if (w.ZobrazModalne())
        notFound();
}

void frmImg::decoded(const QImage &picture)
{
    unsetCursor();
    if (picture.isNull()) {
        // Its size could be read, the picture not (damaged): said as for a file that is
        // none, once the window has gone.
        Vysledek() = true;
        if (isVisible())
            done(QDialog::Rejected);
        return;
    }
    img->setPixmap(QPixmap::fromImage(picture));
}

void frmImg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Never scaled: a picture larger than the window is cut off at its edges.
    img->move((width() - img->width()) / 2, (height() - img->height()) / 2);
}

void frmImg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmImg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == img && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OtevriPrilohu(const QString &soubor)
{
    const QString path = CestaPrilohy(AppPath, soubor);
    if (path.isEmpty())
        return;
    if (DruhPrilohy(soubor) == DruhSouboru::Obrazek)
        frmImg::LoadForm(soubor);
    else
        OtevriSoubor(path, QString());
}
