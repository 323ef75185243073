#include "mainwindow/views.h"

#include "common/globals.h"
#include "common/mainframe.h"
#include "common/utility.h"
#include "data/infosettings.h"
#include "overview/frmPrehled.h"
#include "records/frmNahled.h"
#include "records/frmVyber.h"
#include "variant.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

bool settingIsTrue(const QString &key)
{
    bool on = false;
    ignoreErrors([&] { on = Variant(NactiInfo(key, QStringLiteral("true"))).toBool(); });
    return on;
}

}  // namespace

std::exception_ptr ZobrazPohledy()
{
    std::exception_ptr failure;
    const auto step = [&failure](auto &&fill) {
        try {
            fill();
        } catch (const std::exception &) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    // The views open inside the main window's area: once it is gone, nothing more opens.
    const auto ending = [] { return KonecProgramu || !MdiOblast(); };
    if (ending())
        return failure;
    step([] {
        frmPrehled::Form().Zobraz();
        frmPrehled::Form().NactiData();
    });
    // The overview paints before the other two views are built: otherwise the whole
    // switch is one long wait of the window. The user's input waits, so that no command
    // runs between the views.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!ending() && settingIsTrue(QStringLiteral("VyberWindowShow")))
        step([] {
            frmVyber::Form().Zobraz();
            frmVyber::Form().NactiData();
        });
    if (!ending() && settingIsTrue(QStringLiteral("NahledWindowShow")))
        step([] {
            frmNahled::Form().Zobraz();
            frmNahled::Form().NactiZalozky();
        });
    return failure;
}

void UnloadViews()
{
    frmNahled::Unload();
    frmVyber::Unload();
    frmPrehled::Unload();
}
