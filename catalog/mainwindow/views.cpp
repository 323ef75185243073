#include "mainwindow/views.h"

#include "common/errorreport.h"
#include "common/globals.h"
#include "common/mainframe.h"
#include "common/utility.h"
#include "data/infosettings.h"
#include "overview/frmPrehled.h"
#include "records/frmNahled.h"
#include "records/frmVyber.h"
#include "variant.h"

#include <QMdiArea>
#include <QTimer>

#include <memory>

namespace {

bool settingIsTrue(const QString &key)
{
    bool on = false;
    ignoreErrors([&] { on = Variant(NactiInfo(key, QStringLiteral("true"))).toBool(); });
    return on;
}

// Each build of the views takes the next number; a turn of an earlier one does nothing.
quint64 g_stavba = 0;
bool g_stavi = false;

struct Stavba {
    quint64 cislo = 0;
    std::exception_ptr failure;
    std::function<void(std::exception_ptr)> hotovo;
};

// The views open inside the main window's area: once it is gone, nothing more opens.
bool ending()
{
    return KonecProgramu || !MdiOblast();
}

void krok(const std::shared_ptr<Stavba> &stavba, int n);

void dalsiKrok(const std::shared_ptr<Stavba> &stavba, int n)
{
    if (ending()) {
        g_stavi = false;
        return;
    }
    // The area's timer: a build whose window goes takes no more turns.
    QTimer::singleShot(0, MdiOblast(), [stavba, n] { krok(stavba, n); });
}

// Builds view n (0 the overview, 1 the selection window, 2 the preview) where it is to show.
void postav(Stavba &stavba, int n)
{
    const auto fill = [&stavba](auto &&step) {
        try {
            step();
        } catch (const std::exception &) {
            if (!stavba.failure)
                stavba.failure = std::current_exception();
        }
    };
    if (n == 0) {
        fill([] {
            frmPrehled::Form().Zobraz();
            frmPrehled::Form().NactiData();
        });
    } else if (n == 1) {
        if (settingIsTrue(QStringLiteral("VyberWindowShow")))
            fill([] {
                frmVyber::Form().Zobraz();
                frmVyber::Form().NactiData();
            });
    } else if (n == 2) {
        if (settingIsTrue(QStringLiteral("NahledWindowShow")))
            fill([] {
                frmNahled::Form().Zobraz();
                frmNahled::Form().NactiZalozky();
            });
    }
}

void krok(const std::shared_ptr<Stavba> &stavba, int n)
{
    if (stavba->cislo != g_stavba)
        return;
    if (ending()) {
        g_stavi = false;
        return;
    }
    postav(*stavba, n);
    if (n < 2) {
        dalsiKrok(stavba, n + 1);
        return;
    }
    g_stavi = false;
    if (stavba->hotovo)
        stavba->hotovo(stavba->failure);
}

}  // namespace

std::exception_ptr ZobrazPohledy()
{
    // A build in turns still to come gives way to this one.
    Stavba stavba;
    stavba.cislo = ++g_stavba;
    g_stavi = false;
    for (int n = 0; n < 3 && !ending(); ++n)
        postav(stavba, n);
    return stavba.failure;
}

void ZobrazPohledyPostupne(std::function<void(std::exception_ptr)> hotovo)
{
    auto stavba = std::make_shared<Stavba>();
    stavba->cislo = ++g_stavba;
    stavba->hotovo = std::move(hotovo);
    g_stavi = true;
    dalsiKrok(stavba, 0);
}

void PoStavbePohledu(std::exception_ptr failure)
{
    if (frmPrehled *overview = frmPrehled::Loaded())
        overview->SetFocus();
    if (failure)
        reportErrors([&failure] { std::rethrow_exception(failure); });
}

bool PohledySeStavi()
{
    return g_stavi;
}

void UnloadViews()
{
    // The turns of a build still to come would open views again.
    ++g_stavba;
    g_stavi = false;
    frmNahled::Unload();
    frmVyber::Unload();
    frmPrehled::Unload();
}
