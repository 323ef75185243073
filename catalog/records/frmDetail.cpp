/*
 * A modal dialog showing one record of the current overview read-only. Zobraz makes a fresh window
 * for the record's key, and Form_Load builds it. Form_Load lays out one caption and one read-only
 * box for each shown column, taken from the detail row read from the catalog. It then fills a tab
 * bar with the record's attachments and sets the note text. ZobrazZalozku loads the current tab's
 * attachment into the framed picture through m_priloha; until then, or when the picture cannot be
 * shown, the file name stands in its place. A left click released on the picture opens the
 * attachment file.
 */
#include "records/frmDetail.h"

#include "common/globals.h"
#include "common/mainframe.h"
#include "common/translation.h"
#include "data/attachments.h"
#include "data/currentoverview.h"
#include "records/frmImg.h"
#include "records/imagefit.h"
#include "system.h"
#include "waitcursor.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>

namespace {

// The design, in twips.
constexpr int kWidth = 11880;
constexpr int kHeight = 7320;
constexpr int kLabelWidth = 1500;
constexpr int kTabsLeft = 4590;
constexpr int kNoteTop = 5940;

// Each of the four design values is converted to pixels on its own.
QRect twips(int left, int top, int width, int height)
{
    return QRect(sys::toPixels(left), sys::toPixels(top), sys::toPixels(width), sys::toPixels(height));
}

}  // namespace

frmDetail::frmDetail(qint32 inter) : m_klic(inter)
{
    setObjectName(QStringLiteral("frmDetail"));
    setWindowTitle(QStringLiteral("63,Detail"));
    setFixedSize(sys::toPixels(kWidth), sys::toPixels(kHeight));

    tabS = new QTabBar(this);
    tabS->setObjectName(QStringLiteral("tabS"));
    tabS->setExpanding(false);
    tabS->setUsesScrollButtons(true);
    tabS->setGeometry(twips(kTabsLeft, 60, 7245, 360));
    fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    fra->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    fra->setGeometry(twips(4650, 420, 7095, 5385));
    img = new QLabel(fra);
    img->setObjectName(QStringLiteral("img"));
    img->setScaledContents(true);
    img->installEventFilter(this);
    img->hide();
    m_priloha = new PrilohaVBoxu(img, UmistiVDetailu);
    // A picture that turns out unreadable leaves its name, as one that cannot be read at all.
    connect(m_priloha, &PrilohaVBoxu::nelze, this, [this] {
        // The name is read before clearPicture empties the Tag property.
        const QString name = img->property("Tag").toString();
        clearPicture();
        lblSoubor->setText(name);
    });
    lblSoubor = new QLabel(fra);
    lblSoubor->setObjectName(QStringLiteral("lblSoubor"));
    lblSoubor->setAlignment(Qt::AlignCenter);
    lblSoubor->setTextFormat(Qt::PlainText);
    // Only a caption over the picture's place: the clicks are the picture's.
    lblSoubor->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblSoubor->setGeometry(twips(60, 60, 6975, 5235));
    txtPopis = new QPlainTextEdit(this);
    txtPopis->setObjectName(QStringLiteral("txtPopis"));
    txtPopis->setReadOnly(true);
    txtPopis->setGeometry(twips(kTabsLeft, kNoteTop, 7245, 1305));
    // Form_Load adds its tabs with this signal blocked and calls ZobrazZalozku once itself.
    connect(tabS, &QTabBar::currentChanged, this, &frmDetail::ZobrazZalozku);

    // The window's own captions first: what the record brings (field captions,
    // attachment descriptions) is shown as it stands.
    PrelozFormular(*this, 0);
}

frmDetail::~frmDetail() = default;

void frmDetail::Zobraz(qint32 inter)
{
    // A fresh window for each record: its rows are made for the record's columns.
    Unload();
    frmDetail &w = Form(inter);
    w.Form_Load();
    w.NadOtevirajicimOknem();
    w.ZobrazModalne();
}

void frmDetail::Form_Load()
{
    const AktualniPrehled &prehled = Prehled();
    const std::vector<SloupecPrehledu> &sloupce = prehled.SloupcePrehledu();
    const std::optional<RadekDetailu> record = NactiRadekDetailu(*Db, prehled.SeznamPoli(), m_klic);
    // Slot 0 stays null, so lbl[i] and cmb[i] belong to column i; column 0 gets no row.
    lbl.assign(1, nullptr);
    cmb.assign(1, nullptr);
    const int fields = int(prehled.PocetSloupcu()) - 1;
    const int boxLeft = kLabelWidth + 90 + 100;
    // Bounded by both the overview's column count and the column list, so a shorter list ends the
    // rows early.
    for (int i = 1; i <= fields && size_t(i) < sloupce.size(); ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setText(sloupce[size_t(i)].Titulek);
        // Rows step 360 twips down from 150: row 3 is at 870, and its box starts 60 higher, at
        // 810.
        const int top = 150 + 360 * (i - 1);
        label->setGeometry(twips(90, top, kLabelWidth, 255));
        label->show();
        lbl.push_back(label);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("cmb%1").arg(i));
        box->setReadOnly(true);
        // With no record, or a record with fewer values than columns, the box stays empty.
        box->setText(!record || size_t(i) >= record->Pole.size() ? QString() : TextBunky(record->Pole[size_t(i)]));
        box->setCursorPosition(0);
        // The box runs from 1690 to 150 short of the tabs: 4590 - 150 - 1690 = 2750 twips wide.
        box->setGeometry(twips(boxLeft, top - 60, kTabsLeft - 150 - boxLeft, 315));
        box->show();
        cmb.push_back(box);
    }
    // Rows beyond the design's height make the window taller, and the note with it.
    if (fields > 0) {
        // With 20 fields the bottom is 7275, below 7320, so the window keeps its design size; 21
        // fields give 7635, and the window and note grow.
        const int bottom = 150 + 360 * (fields - 1) - 60 + 750 - 405;
        if (bottom > kHeight) {
            setFixedSize(sys::toPixels(kWidth), sys::toPixels(bottom));
            txtPopis->setGeometry(twips(kTabsLeft, kNoteTop, 7245, bottom - kNoteTop - 30));
        }
    }

    {
        const QSignalBlocker block(tabS);
        for (const Priloha &p : NactiPrilohy(*Db, m_klic)) {
            QString caption = p.Popis;
            // Doubling '&' keeps a description from making a mnemonic. The tab's data is the
            // attachment's Poradi, which ZobrazZalozku uses to read it back.
            tabS->setTabData(tabS->addTab(caption.replace(QLatin1Char('&'), QStringLiteral("&&"))), p.Poradi);
        }
        if (tabS->count() > 0)
            tabS->setCurrentIndex(0);
    }
    if (record)
        txtPopis->setPlainText(record->Poznamka.IsNull() ? QString() : record->Poznamka.toString());
    ZobrazZalozku();
}

void frmDetail::clearPicture()
{
    m_priloha->vyprazdni();
    img->setProperty("Tag", QString());
    img->unsetCursor();
    lblSoubor->clear();
}

void frmDetail::ZobrazZalozku()
{
    // Cleared first, so a tab whose attachment cannot be read leaves nothing from the previous
    // tab.
    clearPicture();
    if (tabS->count() == 0)
        return;
    const std::optional<Priloha> priloha = NactiPrilohu(*Db, m_klic, tabS->tabData(tabS->currentIndex()).toInt());
    if (!priloha)
        return;
    const WaitCursor wait;
    // The name stays as the caption when zobraz returns false.
    lblSoubor->setText(priloha->Soubor);
    // A photo comes while the window answers; a click on its place opens it meanwhile too.
    if (!m_priloha->zobraz(CestaPrilohy(AppPath, priloha->Soubor), priloha->Soubor))
        return;
    lblSoubor->clear();
    // Tag holds the file name that img_Click opens and that the nelze handler puts back.
    img->setProperty("Tag", priloha->Soubor);
    img->setCursor(Qt::PointingHandCursor);
}

void frmDetail::img_Click()
{
    OtevriPrilohu(img->property("Tag").toString());
}

void frmDetail::keyPressEvent(QKeyEvent *event)
{
    // Enter closes the dialog as accepted, whatever widget has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == img && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a release inside the picture counts, so a press dragged off it opens nothing.
        if (mouse->button() == Qt::LeftButton && img->rect().contains(mouse->position().toPoint())) {
            img_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
