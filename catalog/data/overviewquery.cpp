#include "data/overviewquery.h"

#include "dao.h"
#include "data/sqlliteral.h"
#include "variant.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

bool JePoleKatalogu(const QString &jmeno)
{
    static const QRegularExpression field(QStringLiteral("^Pol([1-9]|[12][0-9]|30)[CND]$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return field.match(jmeno).hasMatch();
}

std::vector<DefinicePole> NactiDefinice(dao::Database &db, qint32 sekce)
{
    auto records = db.OpenRecordset(QStringLiteral("select * from Definice where sekce=") + CSQL(sekce)
                                    + QStringLiteral(" order by poradi"));
    std::vector<DefinicePole> definitions;
    for (dao::Recordset &d = *records; !d.Eof(); d.MoveNext()) {
        const auto text = [&d](const char *name) {
            const Variant v = d[QLatin1String(name)];
            return v.IsNull() ? QString() : v.toString();
        };
        const auto flag = [&d](const char *name) {
            const Variant v = d[QLatin1String(name)];
            return !v.IsNull() && v.toBool();
        };
        definitions.push_back({text("Pol"), text("Typ"), text("Nazev"), text("Zarovnani"), flag("Zobraz"), flag("Popis")});
    }
    return definitions;
}

DotazPrehledu SestavDotazPrehledu(qint32 sekce, const std::vector<DefinicePole> &definice, const QString &podminka,
                                  std::optional<qint32> limit)
{
    // The name goes into the statement as it stands: only a field of the catalog may
    // (definitions also come with catalog releases from outside).
    DotazPrehledu q;
    q.SeznamPoli = QStringLiteral("Inter");
    for (const DefinicePole &d : definice) {
        SloupecPrehledu column;
        column.Typ = d.Typ.toUpper();
        column.Jmeno = d.Pol + column.Typ;
        column.Titulek = d.Nazev;
        column.Zarovnani = d.Zarovnani.toUpper();
        const bool shown = d.Zobraz && JePoleKatalogu(column.Jmeno);
        // A description field that is not shown has no column of its own: the strip
        // stays empty rather than show the next column's value.
        if (d.Popis) {
            q.TitulekPopisu = column.Titulek;
            q.SloupecPopisu = shown ? int(q.Sloupce.size()) : -1;
        }
        if (shown) {
            q.SeznamPoli += QStringLiteral(", ") + column.Jmeno;
            q.Sloupce.push_back(column);
        }
    }
    q.PocetSloupcu = quint8(q.Sloupce.size());

    QString from = QStringLiteral(" from Katalog where sekce=") + CSQL(sekce);
    if (!podminka.trimmed().isEmpty())
        from += QStringLiteral(" AND (") + podminka + QLatin1Char(')');
    // With no field shown there is no first column to order by: the records come by key.
    const QString order = q.Sloupce.size() > 1 ? q.Sloupce[1].Jmeno : QStringLiteral("Inter");
    // Under a limit the engine keeps only the first records of its sort instead of
    // sorting the whole section; the count still tells how many there are.
    q.Select = QStringLiteral("select ") + q.SeznamPoli + from + QStringLiteral(" order by ") + order;
    if (limit)
        q.Select += QStringLiteral(" limit ") + QString::number(std::max(*limit, 1));
    q.Count = QStringLiteral("select count(*)") + from;
    q.Odkud = from;
    q.Poradi = order;
    if (limit)
        q.Limit = std::max(*limit, 1);
    return q;
}

QString IndexPrehleduSql(const QString &poradi)
{
    if (!JePoleKatalogu(poradi))
        return QString();
    // Named after its column, so that every section ordered by it shares it.
    return QStringLiteral("create index if not exists Katalog_Prehled_%1 on Katalog (Sekce, %1)").arg(poradi);
}

QString IndexPrehleduExistujeSql(const QString &poradi)
{
    // The engine's names are the same in any case; the definitions may spell the field either way.
    return QStringLiteral("select count(*) from sqlite_master where type='index' and lower(name)=")
           + CSQL(QStringLiteral("Katalog_Prehled_") + poradi).toLower();
}

QString TextBunky(const Variant &value)
{
    if (value.IsNull() || value.IsEmpty())
        return QString();
    QString text = value.toString();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

namespace {

// Digits written from `at` on, at least `width` of them; where they end.
char16_t *cislice(char16_t *at, qint64 value, int width = 1)
{
    char16_t digits[24];
    int n = 0;
    quint64 u = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        digits[n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    while (n < width)
        digits[n++] = u'0';
    if (value < 0)
        *at++ = u'-';
    while (n)
        *at++ = digits[--n];
    return at;
}

// A date as the catalog stores it, "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss", in the regional
// form (Variant's: d.m.yyyy, and h:nn:ss when the time is not midnight), for the years
// from 1900 on, written from `out` on (room for 32); where it ends, or nothing for any
// other text.
char16_t *datum(char16_t *out, QByteArrayView text)
{
    const qsizetype n = text.size();
    const char *s = text.data();
    const auto digits = [s](int at, int count) {
        int value = 0;
        for (int i = at; i < at + count; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            value = value * 10 + (s[i] - '0');
        }
        return value;
    };
    if ((n != 10 && n != 19) || s[4] != '-' || s[7] != '-')
        return nullptr;
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 1900 || !QDate::isValid(year, month, day))
        return nullptr;
    int hour = 0, minute = 0, second = 0;
    if (n == 19) {
        if (s[10] != ' ' || s[13] != ':' || s[16] != ':')
            return nullptr;
        hour = digits(11, 2);
        minute = digits(14, 2);
        second = digits(17, 2);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return nullptr;
    }
    char16_t *p = cislice(out, day);
    *p++ = u'.';
    p = cislice(p, month);
    *p++ = u'.';
    p = cislice(p, year, 4);
    if (hour || minute || second) {
        *p++ = u' ';
        p = cislice(p, hour);
        *p++ = u':';
        p = cislice(p, minute, 2);
        *p++ = u':';
        p = cislice(p, second, 2);
    }
    return p;
}

}  // namespace

char16_t *RadekPrehledu::misto(qsizetype n)
{
    if (m_size + n > qsizetype(m_text.size()))
        m_text.resize(size_t(std::max(m_size + n, qsizetype(m_text.size()) * 2)));
    return m_text.data() + m_size;
}

void RadekPrehledu::pridej(const QString &text)
{
    std::copy_n(reinterpret_cast<const char16_t *>(text.constData()), text.size(), misto(text.size()));
    m_size += text.size();
}

QString RadekPrehledu::Hotovy()
{
    *misto(1) = u'X';
    const QString row(reinterpret_cast<const QChar *>(m_text.data()), m_size + 1);
    m_size = 0;
    return row;
}

void RadekPrehledu::Bunka(const dao::Recordset &rs, int field, int type)
{
    const dao::Recordset::Stored v = rs.StoredValue(field);
    if (v.storage == dao::Recordset::StoredNull) {
        // nothing
    } else if (v.storage == dao::Recordset::StoredText && (type == dao::dbText || type == dao::dbMemo || type == dao::dbChar)) {
        // The text as stored; a tab as a blank. Never more characters than bytes.
        const qsizetype bytes = v.text.size();
        char16_t *const begin = misto(bytes);
        char16_t *out = begin;
        const auto *in = reinterpret_cast<const unsigned char *>(v.text.data());
        qsizetype i = 0;
        // ASCII and the two-byte letters (Czech ones among them) here; from anything else
        // on, the decoder.
        while (i < bytes) {
            if (in[i] < 0x80) {
                *out++ = char16_t(in[i++]);
            } else if (in[i] >= 0xC2 && in[i] <= 0xDF && i + 1 < bytes && (in[i + 1] & 0xC0) == 0x80) {
                *out++ = char16_t(((in[i] & 0x1F) << 6) | (in[i + 1] & 0x3F));
                i += 2;
            } else {
                out = reinterpret_cast<char16_t *>(QStringDecoder(QStringDecoder::Utf8)
                                                       .appendToBuffer(reinterpret_cast<QChar *>(out), v.text.sliced(i)));
                break;
            }
        }
        if (std::memchr(in, '\t', size_t(bytes)))
            std::replace(begin, out, u'\t', u' ');
        m_size += out - begin;
    } else if (v.storage == dao::Recordset::StoredInteger
               && ((type == dao::dbLong && v.integer >= INT32_MIN && v.integer <= INT32_MAX)
                   || (type == dao::dbSingle && v.integer > -10000000 && v.integer < 10000000))) {
        // A whole number that a Long holds, or a Single holds exactly and shows in full
        // (below 10,000,000): its digits.
        char16_t *const begin = misto(24);
        m_size += cislice(begin, v.integer) - begin;
    } else if (type == dao::dbSingle && v.storage == dao::Recordset::StoredReal) {
        // A single column's number reads back single (Recordset's rule).
        pridej(Variant(float(v.real)).toString());
    } else if (char16_t *const end = type == dao::dbDate && v.storage == dao::Recordset::StoredText ? datum(misto(32), v.text) : nullptr) {
        m_size = end - m_text.data();
    } else {
        pridej(TextBunky(rs[field]));
    }
    *misto(1) = u'\t';
    ++m_size;
}

QString PolSloupce(const QString &jmeno)
{
    // The type letter follows the field's number.
    return jmeno.chopped(1);
}

QString VychoziHlavickaSql(qint32 sekce, const QString &jmeno)
{
    return QStringLiteral("select * from vychozidefinice where sekce=") + CSQL(sekce) + QStringLiteral(" AND pol=")
           + CSQL(PolSloupce(jmeno));
}

QString ZmenaHlavickySql(qint32 sekce, const QString &jmeno, const QString &nazev, const QString &zarovnani)
{
    return QStringLiteral("Update definice set nazev=") + CSQL(nazev) + QStringLiteral(", zarovnani=") + CSQL(zarovnani)
           + QStringLiteral(" where sekce=") + CSQL(sekce) + QStringLiteral(" AND pol=") + CSQL(PolSloupce(jmeno));
}

QString ZrusZarovnaniPrehleduSql(qint32 sekce)
{
    return QStringLiteral("Update S_Grid set zarovnani='N' where gridname=")
           + CSQL(QStringLiteral("frmPrehled_Sekce") + QString::number(sekce));
}
