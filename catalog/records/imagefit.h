#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

// Where the record windows put a picture of a given natural size (all in twips).

// The preview window: in a frame of `frame`, whose lowest 300 twips hold the strip of
// check boxes; zoom fits the picture to the area, proportions keep its shape then.
QRect UmistiVNahledu(QSize natural, QSize frame, bool zoom, bool proporce);
// The record detail: a box of 6975 × 5235 at 60, 60; a picture as large as the box in
// either direction is scaled down into it, any picture centred.
QRect UmistiVDetailu(QSize natural);
// The attachment window: an area of 7995 × 5985 at 60, 510, by the same rule.
QRect UmistiVPrirazeni(QSize natural);

// A picture file's size in pixels without decoding it; none when it cannot be read as one.
std::optional<QSize> VelikostObrazku(const QString &path);
// Decodes the file straight at `size` pixels, keeping to the part `visible` of that
// (empty: all of it), so that a large photo costs only what is shown. A null image when
// the file cannot be read.
QImage NactiObrazek(const QString &path, QSize size, QRect visible = QRect());

// How long a window waits for a picture it has begun to decode before it goes on: a small
// picture shows with the window as if read in place, a photo of some megapixels follows
// while the window answers.
constexpr int kObrazekHnedMs = 10;

// A picture decoded off the window's thread, as NactiObrazek decodes it: a photo of some
// megapixels takes longer than a turn of the event loop may. Starting another, or
// cancelling, drops the one under way: its picture is never told, however late it ends.
// The decoder may go at any time; a decoding still running then ends on its own.
class ObrazekVPozadi : public QObject
{
    Q_OBJECT
public:
    explicit ObrazekVPozadi(QObject *parent = nullptr);
    ~ObrazekVPozadi() override;
    void start(const QString &path, QSize size, QRect visible);
    void cancel();
    bool busy() const { return m_busy; }
    // Waits at most `ms` for the picture under way: true when it came meanwhile and has
    // been told.
    bool waitDone(int ms);

Q_SIGNALS:
    // The picture asked for last; a null image when the file could not be read as one.
    void decoded(const QImage &picture);

private:
    struct State;
    void deliver();
    std::shared_ptr<State> m_state;
    bool m_busy = false;
};

// What a test makes of the decoding: called before each picture is decoded, in the thread
// that decodes it, with the file's path; an empty function for none.
void NastavPredDekodovanim(std::function<void(const QString &path)> hook);

// A place in twips as pixels, at least one each way.
QRect VPixelech(const QRect &twips);

// An attachment in a record window's fixed box: `img`, placed in its parent by `umisti`
// (the natural size in twips to a place in twips). A document's icon shows at once, a
// picture once decoded off the window's thread at the size it is shown. Showing another,
// clearing, or the box's going drops a picture under way: it never shows.
class PrilohaVBoxu : public QObject
{
    Q_OBJECT
public:
    PrilohaVBoxu(QLabel *img, std::function<QRect(QSize)> umisti);
    // Shows the file at `path`, named `soubor` in the catalog. False, and the box empty and
    // hidden, when it cannot be shown (no file, no picture, no icon). A picture still being
    // decoded keeps its place, empty, until it comes or turns out unreadable (nelze()).
    bool zobraz(const QString &path, const QString &soubor);
    // Empty and hidden.
    void vyprazdni();

Q_SIGNALS:
    // The picture being decoded could not be read: the box is empty and hidden again.
    void nelze();

private:
    void decoded(const QImage &picture);

    QLabel *m_img;
    std::function<QRect(QSize)> m_umisti;
    ObrazekVPozadi *m_dekoder;
    bool m_zobrazuje = false;  // within zobraz(), which tells its own failure
};
