#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Which row of the overview's grid holds which record, so that a record saved finds its
// row without going over the rows. The rows may have moved since it was told of them (the
// grid sorts, the user sorts, rows go): a row is taken only once its key cell says it
// holds the record; otherwise the rows are gone over once and it is in step again.
class RadkyKlicu
{
public:
    // The text of row `radek`'s key cell.
    using KlicRadku = std::function<QString(int radek)>;

    // The grid was emptied.
    void Zapomen();
    // Row `radek` was appended for the record `klic`.
    void Pridej(qint32 klic, int radek);
    // As Pridej, for a row as the load hands it over (its key the text before its first tab).
    void PridejRadek(QStringView radek, int cislo);
    // The row of record `klic` among rows 1..radku-1 of the grid; none when the grid has
    // no row of it.
    std::optional<int> Najdi(qint32 klic, int radku, const KlicRadku &klicRadku);

    // Key cells read by the look-ups so far, in all of them: a look-up reads one cell
    // whatever the rows, unless the rows moved.
    static quint64 PrectenoKlicu();

private:
    void Obnov(int radku, const KlicRadku &klicRadku);

    QHash<qint32, int> m_radky;
    // The grid's rows when the table was last in step with it; -1 when unknown. A key it
    // lacks while the grid has as many rows is in no row: the rows need no going over.
    int m_radku = -1;
};
