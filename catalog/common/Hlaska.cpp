/*
 * Builds a one-line wait window and two helpers that drive it while long work blocks the event
 * loop. Hlaska repaints its label at once rather than waiting for the loop, and Ukaz returns only
 * once the window is on screen, so text set afterwards is seen. OknoPrubehu creates a window only
 * when asked and hands out a callback that writes the write's percentage into it. Busy holds the
 * wait cursor and a window and hands out one callback per stage of a command, mapping done of
 * count into that stage's slice of the whole.
 */
#include "common/Hlaska.h"

#include "system.h"
#include "common/translation.h"
#include "common/progressbar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

Hlaska::Hlaska(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Hlaska"));
    setWindowTitle(QStringLiteral("237,Oskal"));
    lbl = new QLabel(QStringLiteral("Moment prosím..."), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl);
    setMinimumSize(sys::toPixels(4500), sys::toPixels(1000));
    PrelozFormular(*this, 0);
}

// Passing part >= 1 as the done flag means only a finished task can read 100.
void Hlaska::Prubeh(const QString &text, double part)
{
    // As a progress bar shows it: neither 0 nor 100 until the task is done.
    Zprava(text + QStringLiteral(" %1 %").arg(ProcentaPrubehu(part, part >= 1)));
}

void Hlaska::Ukaz()
{
    show();
    QElapsedTimer waited;
    waited.start();
    // Pumps events for up to 20 ms at a time until the window is exposed or 500 ms have passed;
    // without it a window shown just before a blocking task might never appear.
    do
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < 500);
    repaint();
}

void Hlaska::Zprava(const QString &text)
{
    lbl->setText(text);
    if (isVisible())
        repaint();
}

OknoPrubehu::OknoPrubehu(bool needed, const QString &text) : m_text(text)
{
    if (!needed)
        return;
    m_window = std::make_unique<Hlaska>();
    m_window->Prubeh(m_text, 0);
    m_window->Ukaz();
}

OknoPrubehu::~OknoPrubehu() = default;

std::function<void(double)> OknoPrubehu::prubeh()
{
    // An empty std::function, which the caller must test, since calling it throws
    // std::bad_function_call.
    if (!m_window)
        return {};
    // Captures this, so the callback must not be used after the OknoPrubehu is destroyed.
    return [this](double part) { m_window->Prubeh(m_text, part); };
}

Busy::Busy(const QString &text) : m_text(text)
{
    m_window.Zprava(text);
    m_window.Ukaz();
}

std::function<void(qint64, qint64)> Busy::Part(double from, double to)
{
    return [this, from, to](qint64 done, qint64 count) {
        // Example: Part(0.5, 1.0) reporting 25 of 100 gives 0.5 + 0.5 × 0.25 = 0.625. A count of 0
        // counts the stage as complete and gives `to`.
        const int percent = ProcentaPrubehu(from + (to - from) * (count > 0 ? double(done) / double(count) : 1.0), false);
        // The label is repainted only when the whole percentage changes, not on every report.
        if (percent != m_percent) {
            m_percent = percent;
            m_window.Zprava(m_text + QStringLiteral(" %1 %").arg(percent));
        }
        // Runs on every report, even an unchanged one, so timers and painting keep going between
        // percentage steps.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}
