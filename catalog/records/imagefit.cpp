#include "records/imagefit.h"

#include "common/mainframe.h"
#include "data/attachments.h"
#include "system.h"

#include <QImageReader>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_hookMutex;
std::function<void(const QString &)> g_beforeDecoding;

// Qt's guard against an image that would take too much memory refuses a PNG scan of some
// 33 megapixels, whose reader must decode it whole even to show part of it or to scale it
// down. The attachments are the user's own files: a picture of up to 134 megapixels is
// decoded, set once before the first decoding.
constexpr int kNejvetsiObrazekMB = 512;
std::once_flag g_limitSet;

// The centre of a picture of `size` in an area: only the directions in which it is
// smaller than the area are centred, the others start at the area's edge.
QRect centred(QSizeF size, QSizeF natural, QRectF area)
{
    const double left = natural.width() < area.width() ? area.width() / 2 - size.width() / 2 : 0;
    const double top = natural.height() < area.height() ? area.height() / 2 - size.height() / 2 : 0;
    return QRect(int(std::lround(area.left() + left)), int(std::lround(area.top() + top)), int(std::lround(size.width())),
                 int(std::lround(size.height())));
}

// Scales a picture that reaches the box's size into it, keeping its shape, and centres it.
QRect intoBox(QSize natural, QRect box, QPointF centre)
{
    QSizeF size(natural);
    if (natural.width() >= box.width() || natural.height() >= box.height()) {
        const float r = float(natural.width()) / float(std::max(1, natural.height()));
        if (r > 4.0f / 3.0f)
            size = QSizeF(box.width(), box.width() / double(r));
        else
            size = QSizeF(box.height() * double(r), box.height());
    }
    const double left = centre.x() - size.width() / 2;
    const double top = centre.y() - size.height() / 2;
    return QRect(int(std::lround(left)), int(std::lround(top)), int(std::lround(size.width())), int(std::lround(size.height())));
}

}  // namespace

QRect UmistiVNahledu(QSize natural, QSize frame, bool zoom, bool proporce)
{
    const int fw = frame.width();
    const int fh = frame.height();
    const QRectF area(0, 0, fw, fh - 300);
    if (!zoom)
        return centred(QSizeF(natural), QSizeF(natural), area);
    if (!proporce)
        return area.toRect();
    const float r = float(natural.width()) / float(std::max(1, natural.height()));
    QSizeF size;
    if (r <= float(fw) / float(std::max(1, fh)))
        size = QSizeF((fh - 300) * double(r), fh - 300);
    else
        size = QSizeF(fw, fw / double(r));
    return centred(size, size, area);
}

QRect UmistiVDetailu(QSize natural)
{
    return intoBox(natural, QRect(60, 60, 6975, 5235), QPointF(60 + 6975 / 2.0, 60 + 5235 / 2.0));
}

QRect UmistiVPrirazeni(QSize natural)
{
    // The design centres on half the area rounded up.
    return intoBox(natural, QRect(60, 510, 7995, 5985), QPointF(60 + 3998, 510 + 2993));
}

std::optional<QSize> VelikostObrazku(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

void NastavPredDekodovanim(std::function<void(const QString &path)> hook)
{
    const std::lock_guard lock(g_hookMutex);
    g_beforeDecoding = std::move(hook);
}

QImage NactiObrazek(const QString &path, QSize size, QRect visible)
{
    if (path.isEmpty() || size.isEmpty())
        return QImage();
    std::function<void(const QString &)> hook;
    {
        const std::lock_guard lock(g_hookMutex);
        hook = g_beforeDecoding;
    }
    if (hook)
        hook(path);
    std::call_once(g_limitSet, [] { QImageReader::setAllocationLimit(kNejvetsiObrazekMB); });
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const bool part = !visible.isEmpty() && visible != QRect(QPoint(), size);
    if (reader.size() == size) {
        if (part)
            reader.setClipRect(visible);
    } else {
        reader.setScaledSize(size);
        if (part)
            reader.setScaledClipRect(visible);
    }
    return reader.read();
}

// What the decoder and the decodings it started share.
struct ObrazekVPozadi::State {
    std::mutex mutex;
    std::condition_variable done;
    // The decoding wanted now; one that is not is never told.
    std::atomic<quint64> wanted{0};
    // Guarded by mutex:
    QObject *receiver = nullptr;  // the decoder, while it lives
    std::optional<QImage> picture;  // decoded and not told yet
};

ObrazekVPozadi::ObrazekVPozadi(QObject *parent) : QObject(parent), m_state(std::make_shared<State>())
{
    m_state->receiver = this;
}

ObrazekVPozadi::~ObrazekVPozadi()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->receiver = nullptr;
    ++m_state->wanted;
}

void ObrazekVPozadi::start(const QString &path, QSize size, QRect visible)
{
    quint64 generation = 0;
    {
        const std::lock_guard lock(m_state->mutex);
        generation = ++m_state->wanted;
        m_state->picture.reset();
    }
    m_busy = true;
    QThreadPool::globalInstance()->start([state = m_state, path, size, visible, generation] {
        if (state->wanted != generation)
            return;
        QImage picture = NactiObrazek(path, size, visible);
        const std::lock_guard lock(state->mutex);
        if (state->wanted != generation || !state->receiver)
            return;
        state->picture = std::move(picture);
        // Posted while the decoder cannot go: it waits for this lock to go.
        auto *decoder = static_cast<ObrazekVPozadi *>(state->receiver);
        QMetaObject::invokeMethod(decoder, [decoder] { decoder->deliver(); }, Qt::QueuedConnection);
        state->done.notify_all();
    });
}

void ObrazekVPozadi::cancel()
{
    m_busy = false;
    const std::lock_guard lock(m_state->mutex);
    ++m_state->wanted;
    m_state->picture.reset();
}

bool ObrazekVPozadi::waitDone(int ms)
{
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_state->picture.has_value(); }))
            return false;
    }
    deliver();
    return true;
}

void ObrazekVPozadi::deliver()
{
    std::optional<QImage> picture;
    {
        const std::lock_guard lock(m_state->mutex);
        picture = std::exchange(m_state->picture, std::nullopt);
    }
    // Told already (waited for), or dropped since.
    if (!picture)
        return;
    m_busy = false;
    Q_EMIT decoded(*picture);
}

QRect VPixelech(const QRect &twips)
{
    return QRect(sys::toPixels(twips.left()), sys::toPixels(twips.top()), std::max(1, sys::toPixels(twips.width())),
                 std::max(1, sys::toPixels(twips.height())));
}

PrilohaVBoxu::PrilohaVBoxu(QLabel *img, std::function<QRect(QSize)> umisti)
    : QObject(img), m_img(img), m_umisti(std::move(umisti)), m_dekoder(new ObrazekVPozadi(this))
{
    connect(m_dekoder, &ObrazekVPozadi::decoded, this, &PrilohaVBoxu::decoded);
}

bool PrilohaVBoxu::zobraz(const QString &path, const QString &soubor)
{
    vyprazdni();
    if (path.isEmpty())
        return false;
    const auto place = [this](QSize pixels) {
        return VPixelech(m_umisti(QSize(sys::toTwips(pixels.width()), sys::toTwips(pixels.height()))));
    };
    if (DruhPrilohy(soubor) != DruhSouboru::Obrazek) {
        const QPixmap icon = ObrazekHlavnihoOkna(DruhPrilohy(soubor) == DruhSouboru::Pdf ? 5 : 4);
        if (icon.isNull())
            return false;
        m_img->setPixmap(icon);
        m_img->setGeometry(place(icon.size()));
        m_img->show();
        return true;
    }
    const std::optional<QSize> size = VelikostObrazku(path);
    if (!size)
        return false;
    const QRect shown = place(*size);
    m_img->setGeometry(shown);
    m_img->show();
    m_zobrazuje = true;
    m_dekoder->start(path, shown.size(), QRect());
    m_dekoder->waitDone(kObrazekHnedMs);
    m_zobrazuje = false;
    // Told already when it could not be read.
    return !m_img->isHidden();
}

void PrilohaVBoxu::vyprazdni()
{
    m_dekoder->cancel();
    m_img->clear();
    m_img->hide();
}

void PrilohaVBoxu::decoded(const QImage &picture)
{
    if (picture.isNull()) {
        vyprazdni();
        if (!m_zobrazuje)
            Q_EMIT nelze();
        return;
    }
    m_img->setPixmap(QPixmap::fromImage(picture));
}
