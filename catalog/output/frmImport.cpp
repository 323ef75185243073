/*
 * Runs a catalog update from one of two sources. cmdInternet fetches the release list and then the
 * release files from m_adresa into the download folder under AppPath. cmdAdresar shows a folder
 * tree, and cmdOK takes its current folder as the source. On either path, only a stamp newer than
 * the stored "Aktualizace" setting reaches SpustAktualizaci, which starts the updater, closes the
 * window and ends the program. busy() and m_running keep the buttons and the window's closing
 * locked while work runs, and m_startVDohledu ties the tree's scrolling to the user's first move
 * in it.
 */
#include "output/frmImport.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/progressbar.h"
#include "common/translation.h"
#include "dao.h"
#include "data/infosettings.h"
#include "data/ownerdata.h"
#include "data/release.h"
#include "common/mainframe.h"
#include "msgbox.h"
#include "process.h"
#include "setup/boxkeys.h"
#include "variant.h"
#include "vberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTreeView>

frmImport::frmImport()
    : ModalForm(mainWindow())
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("31,Aktualizace dat"));
    auto *grid = new QGridLayout(this);
    // With autoDefault off, a button that takes the focus does not become the one Enter presses.
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdInternet = button("cmdInternet", "260,Přes internet");
    cmdAdresar = button("cmdAdresar", "384,Z adresáře");
    // Two close buttons share one object name: the first sits in the compact top row, the second
    // in the bottom row of the folder layout, and both close the window.
    cmdKonec[0] = button("cmdKonec", "111,Konec");
    cmdKonec[1] = button("cmdKonec", "111,Konec");
    cmdOK = button("cmdOK", "30,Aktualizace");
    auto *top = new QHBoxLayout;
    top->addWidget(cmdInternet);
    top->addWidget(cmdAdresar);
    top->addWidget(cmdKonec[0]);
    grid->addLayout(top, 0, 0);
    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    grid->addWidget(lbl, 1, 0);
    // picStatus serves as the progress bar that KresliPrubeh draws into during a download.
    picStatus = new QLabel(this);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    picStatus->setFixedHeight(20);
    picStatus->setMinimumWidth(300);
    grid->addWidget(picStatus, 2, 0);
    // The folder list stands for the drive and folder lists: one tree from the root.
    dirModel = new QFileSystemModel(this);
    // Only folders are listed, without the . and .. entries, since the update takes a whole folder
    // as its source.
    dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model reads folders in the background from here on, which is why directoryLoaded arrives
    // later, once for each folder read.
    dirModel->setRootPath(QDir::rootPath());
    dir = new QTreeView(this);
    dir->setObjectName(QStringLiteral("dir"));
    dir->setModel(dirModel);
    // Every column but the name column 0 is hidden, so the tree shows names only.
    for (int c = 1; c < dirModel->columnCount(); ++c)
        dir->hideColumn(c);
    dir->header()->hide();
    dir->setMinimumHeight(220);
    // The folders come in as they are read: the program folder stays in view meanwhile.
    connect(dirModel, &QFileSystemModel::directoryLoaded, dir, [this] {
        if (m_startVDohledu)
            dir->scrollTo(dir->currentIndex(), QAbstractItemView::PositionAtTop);
    });
    // The folder highlighted is the one the keys stand on, which the update takes: a
    // Ctrl+click or Ctrl+Space that would take the highlight away, or a key that moves
    // only the keys' place, leaves both on the current folder.
    const auto highlightCurrent = [this] {
        // The check leaves alone a selection that is already just the current row; anything else,
        // such as no row or several rows, is replaced by the current row alone.
        const QModelIndex current = dir->currentIndex();
        QItemSelectionModel *selection = dir->selectionModel();
        if (current.isValid() && (selection->selectedRows().size() != 1 || !selection->isRowSelected(current.row(), current.parent())))
            selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    connect(dir->selectionModel(), &QItemSelectionModel::selectionChanged, this, highlightCurrent);
    connect(dir->selectionModel(), &QItemSelectionModel::currentChanged, this, highlightCurrent);
    // The viewport gets the mouse presses and wheel turns and the scroll bar gets its own drags,
    // so each must be watched for the user's first move to be caught.
    for (QObject *part : {static_cast<QObject *>(dir), static_cast<QObject *>(dir->viewport()),
                          static_cast<QObject *>(dir->verticalScrollBar())})
        part->installEventFilter(this);
    grid->addWidget(dir, 3, 0);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdKonec[1]);
    grid->addLayout(bottom, 4, 0);
    // Tab in reading order: the folders, then the buttons below them (made before them).
    setTabOrder(cmdKonec[0], dir);
    setTabOrder(dir, cmdOK);
    setTabOrder(cmdOK, cmdKonec[1]);
    // The window opens compact, with only the top row, label and status; cmdAdresar_Click reveals
    // these.
    for (QWidget *w : {static_cast<QWidget *>(dir), static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdKonec[1])})
        w->hide();
    connect(cmdInternet, &QPushButton::clicked, this, &frmImport::cmdInternet_Click);
    connect(cmdAdresar, &QPushButton::clicked, this, &frmImport::cmdAdresar_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmImport::cmdOK_Click);
    for (QPushButton *b : cmdKonec)
        connect(b, &QPushButton::clicked, this, &QWidget::close);
}

void frmImport::Zobraz()
{
    // Form_Load runs before the window shows, so the download folder is emptied and the texts
    // translated first.
    Form_Load();
    ZobrazModalne();
}

void frmImport::Form_Load()
{
    // The download folder is the default source until cmdOK replaces it with a chosen folder.
    m_zdroj = AppPath + QLatin1String(kSlozkaStahovani);
    try {
        VyprazdniSlozku(m_zdroj);
    } catch (const VbError &) {
        // the web update says so when it cannot write there
    }
    PrelozFormular(*this, 0);
}

void frmImport::Form_QueryUnload(bool &Cancel)
{
    // Closing is refused exactly while busy(true) is in force.
    Cancel = m_running;
}

void frmImport::cmdAdresar_Click()
{
    for (QWidget *w : {static_cast<QWidget *>(dir), static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdKonec[1])})
        w->show();
    // The close button of the folder layout takes the place of the compact one's: one
    // Konec in sight, as a window has. The focus on the one going goes with it.
    if (cmdKonec[0]->hasFocus())
        cmdKonec[1]->setFocus();
    cmdKonec[0]->hide();
    // The index is asked for by path; the folders around it are still loading, which the
    // directoryLoaded handler answers while m_startVDohledu holds.
    const QModelIndex start = dirModel->index(AppPath);
    m_startVDohledu = true;
    dir->setCurrentIndex(start);
    dir->expand(start);
    // The window takes its new size before the scroll, so the scroll is measured against the final
    // height of the tree.
    adjustSize();
    dir->scrollTo(start, QAbstractItemView::PositionAtTop);
}

bool frmImport::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    // Only these three events count as the user moving in the list; the filter never consumes an
    // event, it passes each one on.
    case QEvent::KeyPress: m_startVDohledu = false; break;
    default: break;
    }
    return ModalForm<frmImport>::eventFilter(watched, event);
}

void frmImport::status(const QString &text)
{
    lbl->setText(text);
    // Events are processed so the text repaints during long synchronous work, but user input is
    // left out so no click acts meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImport::busy(bool on)
{
    m_running = on;
    // Both close buttons are disabled too, and Form_QueryUnload reads m_running to refuse the
    // window's own close as well.
    for (QPushButton *b : {cmdInternet, cmdAdresar, cmdKonec[0], cmdKonec[1], cmdOK})
        b->setEnabled(!on);
}

void frmImport::cmdInternet_Click()
{
    if (m_running)
        return;
    busy(true);
    // The update closes the window as it hands over to the updater.
    const QPointer<frmImport> alive(this);
    // The guard re-enables the buttons on every return from the loop below, and it skips this when
    // the window has been deleted meanwhile.
    const auto idle = qScopeGuard([this, alive] {
        if (alive)
            busy(false);
    });
    // Every web update fetches into dnload/, whatever folder an update before chose.
    m_zdroj = AppPath + QLatin1String(kSlozkaStahovani);
    // The address is read from the database on every click, so an address typed in below holds
    // only for this click.
    m_adresa = AdresaAktualizace(*Db);
    const QString title = windowTitle();
    // Each pass ends the click or falls through to InputBox. For example, an empty address
    // answered Yes goes to the prompt, and the typed text is normalized and validated on the next
    // pass.
    for (;;) {
        bool ask = false;
        if (m_adresa.isEmpty()) {
            if (MsgBox(PrelozText(QStringLiteral("29,Adresa pro aktualizaci není uvedena. Chcete ji zadat ručně?")),
                       vbYesNo | vbQuestion, title)
                == vbNo)
                return;
            ask = true;
        } else {
            // The address is normalized before it is checked, so the normalized form is the one
            // fetched and handed to the updater.
            m_adresa = NormalizujAdresu(m_adresa);
            if (!JeAdresaPlatna(m_adresa)) {
                if (MsgBox(PrelozText(QStringLiteral(
                               "101,Internetová adresa pro aktualizaci nemá správný formát. Aktualizace nebude provedena."))
                               + QLatin1Char('\n') + PrelozText(QStringLiteral("93,Chcete adresu zadat ručně?")),
                           vbYesNo | vbQuestion, title)
                    == vbNo)
                    return;
                ask = true;
            }
        }
        if (!ask) {
            status(PrelozText(QStringLiteral("114,Kontrola dat na serveru...")));
            bool fetched = false;
            try {
                // The folder is emptied before each try so files of an earlier try never mix in;
                // an exception from either call leaves fetched false.
                VyprazdniSlozku(m_zdroj);
                fetched = StahniSoubor(m_adresa + QStringLiteral("/") + QLatin1String(kSeznamVydani),
                                       m_zdroj + QLatin1String(kSeznamVydani));
            } catch (const VbError &) {
            }
            if (!fetched) {
                status(QString());
                if (MsgBox(PrelozText(QStringLiteral(
                               "174,Není připojení k internetu nebo adresa pro aktualizaci není správná. Chcete adresu zadat ručně?")),
                           vbYesNo | vbQuestion, title)
                    == vbNo)
                    return;
            } else {
                // The stamp is compared with the stored setting, or with the given default stamp
                // when no setting exists yet.
                const QString razitko = RazitkoVydaniSouboru(m_zdroj + QLatin1String(kSeznamVydani));
                if (!JeNovejsi(razitko, NactiInfo(QStringLiteral("Aktualizace"), QStringLiteral("20000000000000")))) {
                    status(QString());
                    MsgBox(PrelozText(QStringLiteral("167,Nebyly nalezeny žádné změny.")), vbInformation, title);
                    close();
                    return;
                }
                status(PrelozText(QStringLiteral("73,Download dat ze serveru...")));
                // After the download the click ends whether it succeeded or not; on failure
                // StahniAktualizaci has already shown its message.
                if (StahniAktualizaci())
                    SpustAktualizaci(razitko);
                return;
            }
        }
        const QString typed = InputBox(PrelozText(QStringLiteral("385,Zadejte internetovou adresu pro aktualizaci dat")),
                                       title, m_adresa)
                                  .trimmed();
        // An empty or blank answer ends the click without a retry.
        if (typed.isEmpty())
            return;
        m_adresa = typed;
    }
}

bool frmImport::StahniAktualizaci()
{
    const int count = int(std::size(kSouboryVydani));
    // The bar shows the files already fetched: with count 4, the callback for n = 3 draws (3 - 1)
    // / 4 = 0.5.
    const QString failed = StahniVydani(m_adresa, m_zdroj, StahniSoubor, [this, count](int n, const QString &name) {
        KresliPrubeh(*picStatus, float(n - 1) / float(count), false);
        status(PrelozText(QStringLiteral("74,Download souboru")) + QLatin1Char(' ') + m_adresa + QLatin1Char('/') + name);
    });
    // The bar ends full on success and empty on failure.
    KresliPrubeh(*picStatus, failed.isEmpty() ? 1.f : 0.f, failed.isEmpty());
    status(QString());
    if (failed.isEmpty())
        return true;
    // Nothing of a release that lacks its catalog goes to the updater.
    try {
        VyprazdniSlozku(m_zdroj);
    } catch (const VbError &) {
    }
    // The message names the address of the file that failed.
    MsgBox(PrelozText(QStringLiteral("488,Soubor aktualizace se nepodařilo stáhnout. Aktualizace nebude provedena:"))
               + QLatin1Char(' ') + m_adresa + QLatin1Char('/') + failed,
           vbExclamation, windowTitle());
    return false;
}

void frmImport::SpustAktualizaci(const QString &razitko)
{
    status(PrelozText(QStringLiteral("233,Probíhá aktualizace dat...")));
    QString updater;
    try {
        updater = PripravAktualizator(AppPath, m_zdroj);
    } catch (const VbError &) {
        // When the updater cannot be prepared, one already in the program folder is used, and an
        // empty path leads to the error below.
        updater = QFileInfo::exists(AppPath + QLatin1String(kAktualizator)) ? AppPath + QLatin1String(kAktualizator) : QString();
    }
    if (updater.isEmpty()) {
        status(QString());
        MsgBox(PrelozText(QStringLiteral("309,Soubor 'update' nebyl nalezen. Nelze provést aktualizaci dat.")),
               vbCritical, windowTitle());
        return;
    }
    // The release counts as applied once the updater has it; should the updater then
    // fail, the same release is offered again only after the setting is cleared.
    // Started in the program folder, whose files it is there to replace, with the text as
    // one argument: a folder's name may hold blanks.
    if (SpustProgram(updater, process::oneParameter(ParametryAktualizace(AppPath, m_zdroj, m_adresa)), AppPath) > 32)
        UlozInfo(QStringLiteral("Aktualizace"), razitko);
    // m_running is cleared before close() because Form_QueryUnload would otherwise cancel it; the
    // program ends even when the updater did not start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_running = false;
    close();
    UkonciProgram();
}

void frmImport::cmdOK_Click()
{
    if (m_running)
        return;
    // A folder update has no web address, so an empty one goes to ParametryAktualizace.
    m_adresa.clear();
    QString folder = dirModel->filePath(dir->currentIndex());
    // An invalid current index gives an empty path.
    if (folder.isEmpty())
        return;
    // A trailing slash is needed so the list's file name can be appended: "/media/cd" becomes
    // "/media/cd/", while "/" is left as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (MsgBox(PrelozText(QStringLiteral("249,Provést aktualizaci z adresáře")) + QLatin1Char(' ') + folder + QLatin1Char('?'),
               vbYesNo | vbQuestion)
        == vbNo)
        return;
    if (!QFileInfo::exists(folder + QLatin1String(kSeznamVydani))) {
        MsgBox(PrelozText(QStringLiteral("163,Nebyl nalezen soubor 'download.inf'. Aktualizaci nelze provést.")),
               vbExclamation, windowTitle());
        return;
    }
    const QString razitko = RazitkoVydaniSouboru(folder + QLatin1String(kSeznamVydani));
    // A release that is not newer ends the click without a message, unlike the web path.
    if (!JeNovejsi(razitko, NactiInfo(QStringLiteral("Aktualizace"), QStringLiteral("20000000000000"))))
        return;
    // The chosen folder itself becomes the updater's source, and this happens only after every
    // check above has passed.
    m_zdroj = folder;
    busy(true);
    const QPointer<frmImport> alive(this);
    SpustAktualizaci(razitko);
    if (alive)
        busy(false);
}
