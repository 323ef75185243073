#pragma once

// The bare SQLite API as the benchmarks' floor: a connection with the same rules the
// database layer registers (the catalog's collation, its LIKE patterns and format()), and
// a query run to its end with every field read as text.

#include "jetsql.h"
#include "variant.h"
#include "benchsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace benchraw {

inline QString text(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

inline void like(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, jet::likeMatch(text(argv[1]), text(argv[0])) ? 1 : 0);
}

inline void format(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Variant value;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: case SQLITE_FLOAT: value = Variant(sqlite3_value_double(argv[0])); break;
    default: value = Variant(text(argv[0]));
    }
    const QByteArray out = jet::format(value, text(argv[1])).toString().toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

inline int collate(void *, int aLen, const void *a, int bLen, const void *b)
{
    return jet::collateUtf8(static_cast<const char *>(a), aLen, static_cast<const char *>(b), bLen);
}

inline sqlite3 *open(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare API: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(db, "format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, format, nullptr, nullptr);
    sqlite3_create_collation(db, jet::kCollationName, SQLITE_UTF8, nullptr, collate);
    return db;
}

// Runs a query of the program's to its end on a fresh read-only connection, each row's
// fields read as texts; the milliseconds it took, the rows counted in `rows`.
inline double queryMs(const QString &path, const QString &sql, int *rows)
{
    sqlite3 *db = open(path, SQLITE_OPEN_READONLY);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, jet::rewrite(sql).sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bare API: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    QStringList fields;
    int n = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        fields.clear();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
        ++n;
    }
    sqlite3_finalize(stmt);
    const double ms = msSince(t);
    sqlite3_close(db);
    *rows = n;
    return ms;
}

inline void exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, jet::rewrite(sql).sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "bare API: %s\n", message);
        std::exit(1);
    }
}

// The statements in one transaction on a fresh connection: the milliseconds they took.
inline double transactionMs(const QString &path, const QStringList &statements)
{
    sqlite3 *db = open(path, SQLITE_OPEN_READWRITE);
    QElapsedTimer t;
    t.start();
    exec(db, QStringLiteral("begin"));
    for (const QString &sql : statements)
        exec(db, sql);
    exec(db, QStringLiteral("commit"));
    const double ms = msSince(t);
    sqlite3_close(db);
    return ms;
}

}  // namespace benchraw
