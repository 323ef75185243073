#pragma once

#include "variant.h"
#include "vberror.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The program's data access objects: workspaces, databases, table definitions and
// recordsets as the program uses them, over SQLite files. The statements are the old
// engine's; the layer makes SQLite answer them as that engine did (see jetsql.h).
// The layer never shows a window: every failure is a VbError with the engine's text.
namespace dao {

enum RecordsetTypeEnum { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };

// Field types, numbered as the old engine reported them.
enum DataTypeEnum {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6,
    dbDouble = 7, dbDate = 8, dbBinary = 9, dbText = 10, dbLongBinary = 11, dbMemo = 12,
    dbGUID = 15, dbBigInt = 16, dbChar = 18, dbNumeric = 19, dbDecimal = 20, dbFloat = 21,
};

// The old engine's error numbers that the layer raises.
namespace err {
inline constexpr int General = 3000;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int ReadOnly = 3027;
inline constexpr int NoTransaction = 3034;
inline constexpr int CannotOpenFile = 3051;
inline constexpr int TooFewParameters = 3061;  // the old engine's answer to an unknown column
inline constexpr int CannotExecuteSelect = 3065;
inline constexpr int SyntaxError = 3075;
inline constexpr int TableNotFound = 3078;
inline constexpr int CharactersAfterEnd = 3142;
inline constexpr int RecordDeleted = 3167;
inline constexpr int DataChanged = 3197;  // by another user since it was read
inline constexpr int DatabaseExists = 3204;
inline constexpr int Locked = 3218;
inline constexpr int ItemNotFound = 3265;
inline constexpr int NullNotAllowed = 3314;
inline constexpr int UnrecognizedFormat = 3343;
inline constexpr int ObjectInvalid = 3420;
inline constexpr int ConversionError = 3421;
}  // namespace err

class Database;
class Recordset;
class TableDef;
class Workspace;

// What is known of one column: of a table, or of a recordset's result.
struct FieldInfo {
    QString name;
    int type = dbText;
    int size = 0;
    bool required = false;
    bool allowZeroLength = false;
};

// One field of a table definition or of a recordset's current record.
class Field
{
public:
    const QString &Name() const { return m_info->name; }
    int Type() const { return m_info->type; }
    int Size() const { return m_info->size; }
    bool Required() const { return m_info->required; }
    bool AllowZeroLength() const { return m_info->allowZeroLength; }
    // The layer keeps no size or empty-text rules; the flag is kept for those who read it.
    void SetAllowZeroLength(bool allow) { m_info->allowZeroLength = allow; }

    // Recordset fields only: the value of the current record, and (between Edit or
    // AddNew and Update) a new value for it.
    Variant Value() const;
    void SetValue(const Variant &value);
    operator Variant() const { return Value(); }

private:
    friend class Recordset;
    friend class TableDef;
    Field(FieldInfo *info, Recordset *rs, int index) : m_info(info), m_rs(rs), m_index(index) {}
    FieldInfo *m_info;
    Recordset *m_rs;
    int m_index;
};

class TableDef
{
public:
    const QString &Name() const { return m_name; }
    // Renames the table in the database.
    void SetName(const QString &name);
    int FieldCount() const { return int(m_fields.size()); }
    Field Fields(int index);
    Field Fields(const QString &name);  // case-insensitive; 3265 when there is none

private:
    friend class Database;
    friend class TableDefList;
    TableDef(Database *db, QString name, std::vector<FieldInfo> fields)
        : m_db(db), m_name(std::move(name)), m_fields(std::move(fields)) {}
    Database *m_db;
    QString m_name;
    std::vector<FieldInfo> m_fields;
    std::vector<std::vector<FieldInfo>> m_retiredFields;  // still pointed at by older Field objects
};

// The tables of a database as they were when last read: walking them while tables are
// dropped keeps every position; Refresh reads them anew.
class TableDefList
{
public:
    int Count();
    TableDef &operator[](int index);
    TableDef &operator[](const QString &name);  // case-insensitive; 3265 when there is none
    void Refresh();

private:
    friend class Database;
    explicit TableDefList(Database *db) : m_db(db) {}
    void ensureLoaded();
    Database *m_db;
    bool m_loaded = false;
    std::vector<std::unique_ptr<TableDef>> m_tables;
    std::vector<std::unique_ptr<TableDef>> m_retired;  // dropped tables' objects, kept for their holders
};

class Database
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &Name() const { return m_path; }
    bool IsOpen() const { return m_db != nullptr; }
    // Expires when this object is destroyed: a holder of a plain pointer (the table
    // editor control) checks it before every use, since the owner may replace the object.
    std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

    // Runs exactly one statement; text after it is refused, never run.
    void Execute(const QString &sql, int options = 0);
    long RecordsAffected() const { return m_recordsAffected; }
    // dbOpenForwardOnly reads on with MoveNext only and keeps just the current record, so
    // that a long read holds one row in memory, not every row it has passed.
    std::unique_ptr<Recordset> OpenRecordset(const QString &sql, int type = dbOpenDynaset);
    TableDefList &TableDefs() { return m_tableDefs; }
    // How the engine means to run a select: the steps of its plan, as SQLite words them
    // ("SEARCH Katalog USING INDEX ...", "USE TEMP B-TREE FOR ORDER BY").
    QStringList QueryPlan(const QString &sql);
    // The collating sequence a column of a table sorts its texts by ("BINARY" where it
    // declares none), for a sort elsewhere that must come out as the column's own.
    QString Collation(const QString &table, const QString &column);
    // From now on a statement under way, or a wait for another connection's lock, ends
    // with an error as soon as `stop` answers true (asked often, from the thread that runs
    // the statement): a reader in a thread of its own gives up at once when told to. An
    // empty function takes the check away. A wait for a lock lasts at most `busyMs`.
    void StopWhen(std::function<bool()> stop, int busyMs = 2000);
    // Ends the open recordsets too: they are no longer usable.
    void Close();

private:
    friend class Workspace;
    friend class Recordset;
    friend class TableDef;
    friend class dao::TableDefList;
    friend class Transaction;
    Database(Workspace *ws, QString path, sqlite3 *db);
    Workspace &workspace() const;

    sqlite3 *handle() const;
    // A write must not run while a result is still being read: an unfinished read keeps
    // the engine's implicit transaction open and the write would not reach the file.
    void finishReads();
    void exec(const QString &sql);  // the layer's own statements, no rewriting
    // One level of the workspace's transactions begun here, and the innermost ended.
    void beginLevel(int level);
    void endLevel(bool commit);
    void executeSelectInto(const QString &table, const QString &select);

    Workspace *m_ws;
    QString m_path;
    sqlite3 *m_db;
    long m_recordsAffected = 0;
    int m_transactionDepth = 0;
    bool m_writer = false;  // the outermost level holds the engine's write transaction
    dao::TableDefList m_tableDefs{this};
    std::vector<Recordset *> m_recordsets;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    std::function<bool()> m_stop;
    int m_busyMs = 0;
};

class Recordset
{
public:
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // EOF and BOF of the old interface (EOF is a C macro, hence the spelling).
    bool Eof() const { return m_pos >= rowCount(); }
    bool Bof() const { return m_pos < 0 || rowCount() == 0; }
    // The records reached so far; after MoveLast, all of them.
    int RecordCount() const { return rowCount(); }
    // All the rows the query gives, counted by the engine without reading them here: a
    // window shows "1000 of 5000" before it has read past the thousandth.
    int QueryRowCount() const;

    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    int FieldCount() const { return int(m_fields.size()); }
    Field Fields(int index);
    Field Fields(const QString &name);  // case-insensitive; 3265 when there is none
    Variant operator[](int index) const { return value(index); }
    Variant operator[](const QString &name) const { return value(indexOf(name)); }
    // The fields of the current record as the engine holds them, without making a Variant
    // of each: for a long read that turns the values into text itself. values[i] is field
    // i: the engine's storage class (a blob counts as a text) and the value; a text
    // (UTF-8) lasts until the recordset moves. A value being edited is not in it.
    enum Storage { StoredInteger = 1, StoredReal = 2, StoredText = 3, StoredNull = 5 };  // the engine's numbers
    struct Stored {
        int storage = StoredNull;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView text;
    };
    void StoredValues(std::vector<Stored> &values) const;

    // Changes through the recordset: only where it reads one table.
    bool Updatable() const { return !m_table.isEmpty(); }
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();

    void Close();

private:
    friend class Database;
    friend class Field;

    // One value as the engine gave it; what kind of value it is, is kept beside it.
    union Cell {
        qint64 i;
        double d;
        struct {
            quint32 chunk;
            quint32 offset;  // in the chunk: the length, then the bytes
        } text;
    };
    struct CellRef {
        Cell &cell;
        quint8 &type;  // the engine's storage class
    };

    // The rows read so far. A row is a head cell (the row id; its type says whether the
    // row was deleted) and one cell per field; rows lie in blocks and texts in chunks
    // that never move once written, so a long read grows without copying what it holds.
    class RowStore
    {
    public:
        void setWidth(size_t fields) { m_stride = fields + 1; }
        size_t rows() const { return m_rows; }
        size_t appendRow();
        // Column 0 is the row's head, the fields follow.
        CellRef at(size_t row, size_t column)
        {
            const Block &b = m_blocks[row / kBlockRows];
            const size_t k = (row % kBlockRows) * m_stride + column;
            return {b.cells[k], b.types[k]};
        }
        const Cell &cell(size_t row, size_t column) const
        {
            return m_blocks[row / kBlockRows].cells[(row % kBlockRows) * m_stride + column];
        }
        quint8 type(size_t row, size_t column) const
        {
            return m_blocks[row / kBlockRows].types[(row % kBlockRows) * m_stride + column];
        }
        void storeText(Cell &cell, const char *text, size_t length);
        QByteArrayView text(const Cell &cell) const;
        void clear();  // every row gone; the first region's memory kept for the rows to come

    private:
        static constexpr size_t kBlockRows = 512;
        static constexpr size_t kChunkBytes = 64 * 1024;
        struct Block {
            Cell *cells;
            quint8 *types;
        };
        struct Free {
            void operator()(char *p) const;
        };
        char *take(size_t bytes);
        size_t m_stride = 1;
        size_t m_rows = 0;
        std::vector<Block> m_blocks;
        std::vector<char *> m_chunks;
        size_t m_chunkUsed = 0;  // of the last chunk
        size_t m_chunkSize = 0;
        // The memory of blocks and chunks, taken a region at a time and given back with
        // the store; a text too long for a chunk has an allocation of its own.
        std::vector<std::unique_ptr<char, Free>> m_regions;
        size_t m_regionUsed = 0, m_regionSize = 0, m_regionBytes = 0;
        std::vector<std::unique_ptr<char[]>> m_long;
    };

    Recordset(Database *db, sqlite3_stmt *stmt, int firstColumn, QString table, bool forwardOnly = false);
    int rowCount() const { return int(m_store.rows()); }
    CellRef fieldAt(int row, size_t field) { return m_store.at(size_t(row), field + 1); }
    qint64 &rowidAt(int row) { return m_store.at(size_t(row), 0).cell.i; }
    bool isDeleted(int row) const { return m_store.type(size_t(row), 0) != 0; }
    bool fetchRow();   // one more row into the buffer; false at the end
    void fetchAll();
    void finish();     // the statement is done with: the read ends
    void checkOpen() const;
    void checkCurrent() const;
    int indexOf(const QString &name) const;
    Variant value(int index) const;
    Variant cellValue(const Cell &cell, quint8 storage, int type) const;
    void setValue(int index, const Variant &v);
    void storeCell(CellRef cell, const Variant &v);
    void skipDeleted(int step);

    Database *m_db;
    sqlite3_stmt *m_stmt;
    int m_firstColumn;  // a hidden row id stands before the fields of an updatable result
    QString m_table;
    QString m_sql;  // as the engine took it, for counting
    std::vector<FieldInfo> m_fields;
    QHash<QString, int> m_byName;  // lower-case name to index
    size_t m_width = 0;
    RowStore m_store;
    int m_pos = 0;
    bool m_forwardOnly = false;
    enum class EditMode { None, Edit, Add } m_editMode = EditMode::None;
    std::vector<Variant> m_editValues;
    std::vector<bool> m_dirty;
    bool m_closed = false;
};

class Workspace
{
public:
    explicit Workspace(QString userName = QStringLiteral("admin"));
    ~Workspace();
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    const QString &UserName() const { return m_user; }
    // The connect string may carry ";pwd=": the files have no password, so it is ignored.
    // With `oneThread` the database is used by one thread at a time only, and the engine
    // spares the lock it otherwise takes around every call (a long read calls it for every
    // value).
    std::unique_ptr<Database> OpenDatabase(const QString &path, bool exclusive = false, bool readOnly = false,
                                           const QString &connect = QString(), bool oneThread = false);
    // A new, empty database file; 3204 when the file exists.
    std::unique_ptr<Database> CreateDatabase(const QString &path, const QString &locale = QString(),
                                             int options = 0);
    // A transaction covers every database open in the workspace; they nest. The outermost
    // begins as a writer: it waits for another connection's write (the busy time, two
    // seconds) when it begins, so that no statement in it is refused for that write
    // afterwards, a write after a read neither; 3218 when the other write holds on. A
    // commit or rollback that fails ends its level all the same; an outermost commit the
    // engine refused (another connection still reading) is rolled back, so that nothing
    // stays locked and the next transaction reaches the file.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Closes the workspace's databases too.
    void Close();

private:
    friend class Database;
    void join(Database *db);
    void endTransaction(bool commit);
    QString m_user;
    std::vector<Database *> m_databases;
    int m_depth = 0;
};

// One transaction of a workspace as a scope: begun when made, kept by Commit(), rolled
// back when the scope is left without it. Leaving by an error, the rollback never takes
// that error's place: a full disk, for one, makes the engine end the transaction by
// itself, and the rollback that then finds none must not hide the cause.
class Transaction
{
public:
    // With `undone`: false from the start, and true once the scope, left without Commit(),
    // has had its writes taken back; a rollback that failed (the engine had ended the
    // transaction already) leaves it false.
    explicit Transaction(Workspace &ws, bool *undone = nullptr);
    // A transaction of the workspace the database was opened in, for a holder of the
    // database alone (the table editor control); inside one of the workspace's it nests.
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Ends the transaction, keeping its writes. A commit that fails ends it as well and
    // raises the engine's error.
    void Commit();
    // Ends it now, taking its writes back; false when the rollback failed (the engine
    // had ended the transaction already) or the transaction was over.
    bool Rollback() noexcept;

private:
    Workspace &m_ws;
    bool m_open = true;
    bool *m_undone = nullptr;
};

// The engine's own services.
std::unique_ptr<Workspace> CreateWorkspace(const QString &name, const QString &user, const QString &password,
                                           int type = 2);
// Writes a compacted copy of a closed database, on the disk before it returns; 3204 when
// the target exists.
void CompactDatabase(const QString &source, const QString &target, const QString &locale = QString(),
                     int options = 0, const QString &sourceConnect = QString());
// How far a long copy or comparison has come: called now and then, from the thread that
// does it, with the pages done and all of them.
using Progress = std::function<void(qint64 done, qint64 count)>;
// Writes a copy of the database file source as its last committed state, through the
// engine's online backup: a write that another connection holds open meanwhile is not in
// it. The copy is on the disk before this returns. 3204 when the target exists; a failure
// leaves no target behind. With a progress to tell it copies a part at a time, and a
// write of another connection between two parts starts it over: for a file that no
// other connection writes.
void CopyDatabase(const QString &source, const QString &target, const Progress &progress = {});
// Writes the last committed state of database source over the database target in one
// write transaction of target, through the engine's online backup: the file target stays
// the same file (a symbolic link naming it stays a link to it), so that every connection
// to it sees the new content at its next reading. Waits for other connections' locks
// as CopyDatabase does; 3218 when they hold on. A failure, or a crash on the way,
// leaves target as it was (the engine's journal). With a progress to tell, as
// CopyDatabase; target is held locked throughout all the same.
void OverwriteDatabase(const QString &source, const QString &target, const Progress &progress = {});
// True when two databases hold the same: the same tables, views, indexes and triggers,
// and in every table the same rows with the same row ids and values, each of the same
// kind. The tables named in except (any case) are left out. Neither the files' layout
// nor the header's counters count, which every commit and every copy writes anew.
// Reads each database in a read transaction of its own.
bool SameContent(const QString &a, const QString &b, const QStringList &except = {}, const Progress &progress = {});
// Puts a file's content, and its name in its folder, on the disk.
void SyncFile(const QString &path);
// The errors of the last failed operation, as the engine's error collection held them.
const QList<VbError> &Errors();
// Whether a connection of this process writes to the file now: a transaction's commit, or
// a write statement outside a transaction, under way. The engine lets connections of one
// process read the file again and again ahead of a write of the same process that waits
// for them to let go, so a reader in a thread of its own leaves its next statement until
// this is false.
bool ZapisujeSe();

}  // namespace dao
