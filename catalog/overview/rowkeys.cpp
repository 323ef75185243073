#include "overview/rowkeys.h"

#include <atomic>

namespace {
std::atomic<quint64> g_precteno{0};
}

void RadkyKlicu::Zapomen()
{
    // The grid's empty row, if it shows one, gives way to the first row appended.
    m_radky.clear();
    m_radku = 1;
}

void RadkyKlicu::Pridej(qint32 klic, int radek)
{
    // Rows appended that it was not told of leave it out of step: a key it lacks may
    // be in one of them, and is found when the rows are gone over.
    if (m_radku < 0 || radek != m_radku) {
        m_radku = -1;
        return;
    }
    m_radky.insert(klic, radek);
    m_radku = radek + 1;
}

void RadkyKlicu::PridejRadek(QStringView radek, int cislo)
{
    const qsizetype tab = radek.indexOf(QLatin1Char('\t'));
    bool ok = false;
    const qint32 klic = (tab < 0 ? radek : radek.left(tab)).toInt(&ok);
    if (ok)
        Pridej(klic, cislo);
    else
        m_radku = -1;
}

std::optional<int> RadkyKlicu::Najdi(qint32 klic, int radku, const KlicRadku &klicRadku)
{
    const QString text = QString::number(klic);
    const auto overeny = [&](int radek) {
        g_precteno.fetch_add(1, std::memory_order_relaxed);
        return radek > 0 && radek < radku && klicRadku(radek) == text;
    };
    if (const auto it = m_radky.constFind(klic); it != m_radky.cend()) {
        if (overeny(*it))
            return *it;
    } else if (radku == m_radku) {
        return std::nullopt;
    }
    Obnov(radku, klicRadku);
    if (const auto it = m_radky.constFind(klic); it != m_radky.cend())
        return *it;
    return std::nullopt;
}

void RadkyKlicu::Obnov(int radku, const KlicRadku &klicRadku)
{
    m_radky.clear();
    m_radky.reserve(radku);
    for (int radek = 1; radek < radku; ++radek) {
        bool ok = false;
        const qint32 klic = klicRadku(radek).toInt(&ok);
        if (ok)
            m_radky.insert(klic, radek);
    }
    g_precteno.fetch_add(quint64(std::max(radku - 1, 0)), std::memory_order_relaxed);
    m_radku = radku;
}

quint64 RadkyKlicu::PrectenoKlicu()
{
    return g_precteno.load(std::memory_order_relaxed);
}
