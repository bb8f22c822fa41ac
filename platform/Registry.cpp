/*
 * Keeps registry-style keys, each with a class and named text or 32-bit values, in one SQLite
 * file. Open examines the file before anything may change it, then creates the schema if needed
 * and prepares a fixed set of statements, which the methods borrow through CQuery so that failures
 * reach NoteFailure. Writes pass EnterBatchWrite, which starts a transaction when a batch is open.
 * Reads may be answered from a cache inside a read-cache span, and writes keep that cache in step
 * or drop it. Separate helpers list the processes holding a file, move a damaged one away and
 * salvage a text from it.
 */
#include "Registry.h"
#include "PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a read or write waits for another connection's transaction to end.
constexpr int kBusyTimeoutMs = 5000;

// Marks a database file as a settings store of this program ("PT1R").
constexpr int kApplicationId = 0x50543152;
// ExamineStore compares this for equality, so a store with a higher or lower number is refused as
// Foreign rather than converted.
constexpr int kSchemaVersion = 1;

// Values keep their rowid when rewritten, so rowid order is creation order. The index on
// key alone lists a key's values in rowid order without sorting.
const char* const kSchema = R"sql(
CREATE TABLE key (
    path  TEXT NOT NULL UNIQUE COLLATE NOCASE,
    class TEXT NOT NULL
);
CREATE TABLE value (
    key  TEXT NOT NULL COLLATE NOCASE,
    name TEXT NOT NULL COLLATE NOCASE,
    type INTEGER NOT NULL CHECK (type IN (1, 4)),
    data NOT NULL,
    UNIQUE (key, name)
);
CREATE INDEX value_by_key ON value (key);
)sql";

// The values index kStatements and SStatements::apStmt, so the order here must match the order of
// the SQL texts. StmtCount stays last because it sizes both arrays.
enum EStatement
{
    StmtCreateKey,
    StmtKeyClass,
    StmtValueCount,
    StmtSetValue,
    StmtQueryValue,
    StmtValueNames,
    StmtValuesOfKey,
    StmtDeleteValue,
    StmtDeleteKeyValues,
    StmtDeleteKey,
    StmtDataVersion,
    StmtBegin,
    StmtCommit,
    StmtRollback,
    StmtCount
};

// The count query yields a row only for an existing key, which lets ValueCount tell a key without
// values (0) from a missing one. BEGIN IMMEDIATE takes the write lock at once, so a batch meets a
// busy database at its start rather than at a later write.
const char* const kStatements[StmtCount] = {
    "INSERT INTO key (path, class) VALUES (?1, ?2) ON CONFLICT (path) DO NOTHING",
    "SELECT class FROM key WHERE path = ?1",
    "SELECT (SELECT count(*) FROM value WHERE key = ?1) FROM key WHERE path = ?1",
    // The key's own spelling is stored; no row is inserted when the key does not exist. A
    // rewrite updates the row in place, so the value keeps its rowid and its place.
    R"sql(INSERT INTO value (key, name, type, data) SELECT path, ?2, ?3, ?4 FROM key WHERE path = ?1
          ON CONFLICT (key, name) DO UPDATE SET type = excluded.type, data = excluded.data)sql",
    "SELECT type, data FROM value WHERE key = ?1 AND name = ?2",
    "SELECT name FROM value WHERE key = ?1 ORDER BY rowid",
    "SELECT name, type, data FROM value WHERE key = ?1",
    "DELETE FROM value WHERE key = ?1 AND name = ?2",
    "DELETE FROM value WHERE key = ?1",
    "DELETE FROM key WHERE path = ?1",
    "PRAGMA data_version",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// The text is fetched before its length because sqlite3_column_text may convert the column, and
// the byte count must describe the converted form.
QString ColumnText(sqlite3_stmt* pStmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(pStmt, column));
}

// The error text is not fetched here; a caller that needs the reason asks the connection before it
// runs anything else on it.
bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

/** Every row of a one-column query as text; false when the query fails. */
bool QueryTexts(sqlite3* db, const char* sql, QStringList* rows)
{
    // On failure the list may already hold the rows read before the error, so callers must go by
    // the result and not by the list.
    sqlite3_stmt* pStmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &pStmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(pStmt);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(pStmt)) == SQLITE_ROW)
        rows->append(ColumnText(pStmt, 0));
    sqlite3_finalize(pStmt);
    return rc == SQLITE_DONE;
}

// Extended result codes carry the primary code in their low byte. SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF gives 5, which is SQLITE_BUSY.
bool IsBusyCode(int rc)
{
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// Masks the extended code as IsBusyCode does. Input/output errors and a full disk do not count as
// damage, so they never lead to the damage callback.
bool IsDamageCode(int rc)
{
    return (rc & 0xFF) == SQLITE_CORRUPT || (rc & 0xFF) == SQLITE_NOTADB;
}

// Insists on exactly one row that parses as a whole number. When the parse fails, the target has
// already been set to 0, so it must not be used after a false result.
bool QueryNumber(sqlite3* db, const char* sql, int64_t* number)
{
    QStringList rows;
    if (!QueryTexts(db, sql, &rows) || rows.size() != 1)
        return false;
    bool ok = false;
    *number = rows.front().toLongLong(&ok);
    return ok;
}

// Sorting makes two lists comparable whatever order the objects were created in. The list also
// includes the indexes SQLite makes itself for UNIQUE constraints. It holds types and names only,
// so a changed column definition would not show here.
const char* const kObjectsQuery = "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1";

/** The schema objects a store holds, as kObjectsQuery lists them. */
const QStringList& StoreObjects()
{
    // Built once by running kSchema in a memory database, so the expected list follows the schema
    // text by itself. If that fails the list stays empty, and ExamineStore then accepts no filled
    // database as ours.
    static const QStringList objects = [] {
        QStringList list;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            Exec(db, kSchema))
            QueryTexts(db, kObjectsQuery, &list);
        sqlite3_close_v2(db);
        return list;
    }();
    return objects;
}

// Open carries on only for Empty and Ours; the other three end in a refusal that leaves the file's
// content as it was.
enum class EStoreState
{
    Busy,
    Damaged,
    Foreign,
    Empty,
    Ours
};

/**
 * What an opened database holds, found by reading only: another connection may keep it
 * from being read; damaged or not a database at all; another program's database; a
 * database without any table; or a store of ours.
 */
EStoreState ExamineStore(sqlite3* db)
{
    // quick_check comes first so that the later queries run on a file whose structure has been
    // read through. It does not compare index content with the table rows, which is what makes it
    // quicker than a full integrity check.
    QStringList check;
    if (!QueryTexts(db, "PRAGMA quick_check", &check)) {
        // The code must be read before another call on this connection replaces it.
        const int rc = sqlite3_extended_errcode(db);
        return IsBusyCode(rc) ? EStoreState::Busy : EStoreState::Damaged;
    }
    // Faults found by the check come back as ordinary rows, so the query itself succeeds and the
    // connection reports no error. Open relies on this when it words the reason.
    if (check != QStringList{"ok"})
        return EStoreState::Damaged;
    int64_t applicationId = 0;
    int64_t schemaVersion = 0;
    QStringList objects;
    if (!QueryNumber(db, "PRAGMA application_id", &applicationId) ||
        !QueryNumber(db, "PRAGMA user_version", &schemaVersion) ||
        !QueryTexts(db, kObjectsQuery, &objects))
        return IsBusyCode(sqlite3_extended_errcode(db)) ? EStoreState::Busy : EStoreState::Damaged;
    // All three must be blank: a file without tables that already carries an application id or a
    // version belongs to somebody and falls through to Foreign.
    if (objects.isEmpty() && applicationId == 0 && schemaVersion == 0)
        return EStoreState::Empty;
    if (applicationId != kApplicationId || schemaVersion != kSchemaVersion ||
        StoreObjects().isEmpty() || objects != StoreObjects())
        return EStoreState::Foreign;
    return EStoreState::Ours;
}

/** Gives an empty store its schema, unless another process did so in the meantime. */
bool CreateSchema(sqlite3* db)
{
    // The write lock is taken before the second examination, so what that examination finds stays
    // true until the commit.
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    // Two processes can both have seen an empty file. The one that gets the lock second finds Ours
    // here, creates nothing and still succeeds.
    const EStoreState state = ExamineStore(db);
    bool ok = state == EStoreState::Ours;
    if (state == EStoreState::Empty) {
        const QByteArray ids = QByteArray("PRAGMA application_id = ") +
                               QByteArray::number(kApplicationId) +
                               "; PRAGMA user_version = " + QByteArray::number(kSchemaVersion);
        ok = Exec(db, kSchema) && Exec(db, ids.constData());
    }
    if (ok && Exec(db, "COMMIT"))
        return true;
    Exec(db, "ROLLBACK");
    return false;
}

/** Creates the folder and an empty owner-only file; true when the file exists then. */
bool CreateStoreFile(const QString& path)
{
    // The file is left at zero bytes, which SQLite reads as an empty database; ExamineStore then
    // answers Empty and Open adds the schema.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!PrivateFile::MakeFolder(folder))
            return false;
        // Reached only for a folder made just now; a folder that was already there keeps its
        // permissions.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST means another process created the file between the caller's check and this call. That
    // counts as success, because Open examines whatever is there.
    if (fd < 0)
        return errno == EEXIST;
    ::fchmod(fd, 0600); // whatever the umask took
    ::close(fd);
    return true;
}

// Gives -1 when the number cannot be read, which EnumValue takes as no usable stamp. The reset
// ends the read and readies the statement for the next call.
int64_t DataVersion(sqlite3_stmt* pStmt)
{
    const int64_t version = sqlite3_step(pStmt) == SQLITE_ROW ? sqlite3_column_int64(pStmt, 0) : -1;
    sqlite3_reset(pStmt);
    return version;
}

bool HasZero(const QString& text)
{
    return text.contains(QChar(0));
}

/** A key path or value name as the store compares them: ASCII letters without case. */
QString Folded(const QString& text)
{
    // Mirrors SQLite's NOCASE, which folds only A to Z. A full Unicode lower-casing would make "Ä"
    // and "ä" one cache entry while the database keeps them as two values.
    QString folded = text;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

// The zero between the parts keeps different pairs apart: key "ab" with name "c" and key "a" with
// name "bc" would otherwise share one entry. Stored keys and names hold no zero, because CreateKey
// and SetValue refuse it.
QString CacheKey(const QString& key, const QString& name)
{
    return Folded(key) + QChar(0) + Folded(name);
}

} // namespace

/** One use of a prepared statement: binds, steps, and resets it when it goes. */
class CRegistry::CQuery
{
public:
    CQuery(const CRegistry& owner, sqlite3_stmt* pStmt) : m_owner(owner), m_pStmt(pStmt) {}
    // A statement left standing on a row keeps its read transaction open. The bindings are cleared
    // because the next user gets the same prepared statement, and old parameters must not leak
    // into its query.
    ~CQuery()
    {
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
    }
    // Two copies would share one statement, and the first to go would reset it under the other.
    CQuery(const CQuery&) = delete;
    CQuery& operator=(const CQuery&) = delete;

    CQuery& Bind(int index, const QString& text)
    {
        // The UTF-8 bytes live only until this method returns, so SQLITE_TRANSIENT is needed to
        // make SQLite take its own copy.
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_pStmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    CQuery& Bind(int index, int64_t number)
    {
        sqlite3_bind_int64(m_pStmt, index, number);
        return *this;
    }
    /** One step; a failure is noted by the store (a damaged file is noticed here). */
    int Step()
    {
        const int rc = sqlite3_step(m_pStmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_owner.NoteFailure(rc);
        return rc;
    }
    /** Steps to the end; true when the statement ran without error. */
    bool Run()
    {
        // Rows are passed over unread, so this suits statements wanted for their effect. A caller
        // that needs a row uses Step.
        int rc;
        while ((rc = Step()) == SQLITE_ROW) {
        }
        return rc == SQLITE_DONE;
    }
    sqlite3_stmt* Stmt() const { return m_pStmt; }

private:
    const CRegistry& m_owner;
    sqlite3_stmt* m_pStmt;
};

// The array starts as null pointers, so Open can finalize the whole set after a failure halfway:
// finalizing null does nothing.
struct CRegistry::SStatements
{
    sqlite3_stmt* apStmt[StmtCount] = {};

    sqlite3_stmt* operator[](EStatement which) const { return apStmt[which]; }
};

CRegistry::CRegistry() = default;

CRegistry::~CRegistry()
{
    Close();
}

// On false the object is left closed, even if it had another store open before, and the failure
// kind and text tell why. Each refusal goes through refuse, and through fail once SQLite has been
// called.
bool CRegistry::Open(const QString& path)
{
    Close();
    m_eFailure = EFailure::None;
    m_strFailure.clear();
    m_nLastFailure = 0;
    m_bDamageTold = false;
    auto refuse = [this](EFailure failure, const QString& why) {
        m_eFailure = failure;
        m_strFailure = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(EFailure::CannotOpen,
                      QCoreApplication::translate("CRegistry", "no path is given"));
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!CreateStoreFile(path))
            return refuse(EFailure::CannotOpen,
                          QCoreApplication::translate("CRegistry", "it cannot be created (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    } else if (!info.isFile()) {
        return refuse(EFailure::NotAFile,
                      info.isDir()
                          ? QCoreApplication::translate("CRegistry", "it is a folder")
                          : QCoreApplication::translate("CRegistry", "it is not a regular file"));
    }

    // The file is opened as it is (never created by SQLite) and must not be written before
    // it has been examined: that includes the checkpoint SQLite runs when it closes a
    // database in WAL mode, which would copy that database's journal into it.
    const QString walPath = path + "-wal";
    const QString shmPath = path + "-shm";
    // Must be noted before the open, since reading a WAL database creates these files and fail may
    // delete only those this call brought about.
    const bool bHadWal = QFileInfo::exists(walPath);
    const bool bHadShm = QFileInfo::exists(shmPath);
    sqlite3* db = nullptr;
    const int rcOpen =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // What went wrong, from the last call that failed on the connection.
    auto fail = [&](EFailure failure = EFailure::CannotOpen, const QString& why = QString()) {
        // SQLite normally hands out a connection even when opening fails, and its code is the more
        // exact one. Without a connection only the result of the open is left.
        const int rc = db ? sqlite3_extended_errcode(db) : rcOpen;
        // Only the general CannotOpen is refined by the error code; a kind the caller has already
        // settled, such as Foreign, stays as given.
        if (failure == EFailure::CannotOpen && IsBusyCode(rc))
            failure = EFailure::Busy;
        else if (failure == EFailure::CannotOpen && IsDamageCode(rc))
            failure = EFailure::Damaged;
        // The message is copied before the close because sqlite3_errmsg points into memory the
        // connection owns.
        QString reason = why;
        if (reason.isEmpty())
            reason = db ? QString::fromUtf8(sqlite3_errmsg(db))
                        : QString::fromUtf8(sqlite3_errstr(rcOpen));
        sqlite3_close_v2(db);
        // Reading a file in WAL mode creates its journal and index files: remove them again
        // when they were not there before and the journal stayed empty.
        const QFileInfo wal(walPath);
        if (!bHadWal && wal.exists() && wal.size() == 0) {
            QFile::remove(walPath);
            if (!bHadShm)
                QFile::remove(shmPath);
        }
        return refuse(failure, reason);
    };
    if (rcOpen != SQLITE_OK)
        return fail();
    // SQLite falls back to read-only for a file it cannot write; every write would fail.
    if (sqlite3_db_readonly(db, "main") != 0)
        return fail(EFailure::CannotOpen,
                    QCoreApplication::translate("CRegistry", "it cannot be written"));
    // As long as a running copy waits for another writer.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Set before the first query loads the file's schema. Defensive mode refuses SQL that could
    // corrupt the file, and the untrusted schema keeps views and triggers found in it from calling
    // functions not marked harmless.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    const EStoreState state = ExamineStore(db);
    if (state == EStoreState::Busy)
        return fail(EFailure::Busy, QString::fromUtf8(sqlite3_errmsg(db)));
    if (state == EStoreState::Damaged) {
        // No error on the connection means that quick_check ran to its end and reported faults as
        // rows, so there is no SQLite message to show.
        const QString why =
            sqlite3_errcode(db) == SQLITE_OK
                ? QCoreApplication::translate("CRegistry", "its integrity check failed")
                : QString::fromUtf8(sqlite3_errmsg(db));
        return fail(EFailure::Damaged, why);
    }
    if (state == EStoreState::Foreign)
        return fail(EFailure::Foreign,
                    QCoreApplication::translate(
                        "CRegistry", "it is a database of another program, or of another version"));
    // A file system without shared memory keeps the rollback journal: still durable.
    QStringList mode;
    // Changing the journal mode writes to the file, so it has to come after the examination. The
    // resulting mode is not checked, as the store works with either journal.
    QueryTexts(db, "PRAGMA journal_mode = WAL", &mode);
    if (!Exec(db, "PRAGMA synchronous = FULL"))
        return fail();
    if (state == EStoreState::Empty && !CreateSchema(db))
        return fail();

    // Preparation needs the tables, so it must follow CreateSchema. The persistent flag tells
    // SQLite that the statements will be kept for long.
    auto stmts = std::make_unique<SStatements>();
    for (int i = 0; i < StmtCount; ++i) {
        if (sqlite3_prepare_v3(db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts->apStmt[i],
                               nullptr) != SQLITE_OK) {
            // Code and message are saved before the statements are finalized, as those calls may
            // replace what the connection reports.
            const int rc = sqlite3_extended_errcode(db);
            const QString why = QString::fromUtf8(sqlite3_errmsg(db));
            for (sqlite3_stmt* pStmt : stmts->apStmt)
                sqlite3_finalize(pStmt);
            return fail(IsBusyCode(rc)     ? EFailure::Busy
                        : IsDamageCode(rc) ? EFailure::Damaged
                                           : EFailure::CannotOpen,
                        why);
        }
    }
    // The store is accepted from here on and no path leads to fail any more, so the normal
    // checkpoint at close is allowed again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    m_pDb = db;
    m_pStmts = std::move(stmts);
    m_strPath = path;
    // The counter is shared by all objects, so two opens in turn never get the same number, and a
    // stamp taken before a reopen cannot match one taken after it.
    static int64_t s_nOpens = 0;
    m_nOpen = ++s_nOpens;
    m_nCommits = 0;
    sqlite3_commit_hook(
        db,
        [](void* self) {
            // The hook holds the address of this object, so the object must not move while the
            // database is open. A result other than 0 would turn the commit into a rollback.
            ++static_cast<CRegistry*>(self)->m_nCommits;
            return 0; // the commit goes on
        },
        this);
    return true;
}

void CRegistry::NoteFailure(int rc) const
{
    m_nLastFailure = rc;
    m_strFailure = QString::fromUtf8(sqlite3_errstr(rc));
    // Codes that mean neither busy nor damaged, a full disk for example, end as CannotOpen even
    // though the store is open.
    m_eFailure = IsBusyCode(rc)     ? EFailure::Busy
                 : IsDamageCode(rc) ? EFailure::Damaged
                                    : EFailure::CannotOpen;
    // The callback runs at most once per Open, which resets the flag. The flag is set before the
    // call, so a callback that reads the store and fails again does not call itself.
    if (m_eFailure == EFailure::Damaged && !m_bDamageTold) {
        m_bDamageTold = true;
        if (m_fnDamaged)
            m_fnDamaged();
    }
}

QStringList CRegistry::Holders(const QString& path)
{
    // The links under /proc hold absolute paths, so the names to look for must be absolute too.
    const QString file = QFileInfo(path).absoluteFilePath();
    const QSet<QString> names{file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"),
                              file + QStringLiteral("-journal")};
    const QString self = QString::number(::getpid());
    QStringList holders;
    // Only this user's processes can be looked into, which are the ones that matter: the
    // store is private to the user.
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        // The numeric test also drops entries such as "self", which would lead back to this
        // process.
        if (!numeric || pid == self)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // QDir::System is needed because descriptors of sockets, pipes and deleted files appear as
        // links without a regular target.
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            if (!names.contains(QFile::symLinkTarget(fds.filePath(fd))))
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            QString name = comm.open(QIODevice::ReadOnly)
                               ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                               : QString();
            if (name.isEmpty())
                name = QStringLiteral("a program");
            holders.append(QStringLiteral("%1 (pid %2)").arg(name, pid));
            // One matching descriptor is enough; without the break a process holding both the
            // database and its journal would be listed twice.
            break;
        }
    }
    return holders;
}

// Returns the new path, or an empty string when the rename fails or all 999 names are taken. The
// first copy of "registry.db" becomes "registry.db.damaged", the next "registry.db.damaged-2".
QString CRegistry::SetAside(const QString& path)
{
    for (int n = 1; n < 1000; ++n) {
        const QString aside =
            path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        // RENAME_NOREPLACE makes the test for a free name and the rename one step, so a copy set
        // aside earlier is never overwritten, even by two processes at once.
        if (::renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                        QFile::encodeName(aside).constData(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        // The journal goes with its file: a new store must never take it for its own, so
        // one that cannot go along is not left behind either.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            // The suffix goes after the complete new name, as in "registry.db.damaged-2-wal",
            // because SQLite looks for a journal under exactly that name.
            const QByteArray from = QFile::encodeName(path + QLatin1String(suffix));
            const QByteArray to = QFile::encodeName(aside + QLatin1String(suffix));
            if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                            RENAME_NOREPLACE) != 0 &&
                errno != ENOENT)
                ::unlink(from.constData());
        }
        return aside;
    }
    return QString();
}

// An empty result can mean a stored empty text, a missing value or a file that cannot be read; the
// caller cannot tell these apart.
QString CRegistry::SalvageString(const QString& path, const QString& key, const QString& name)
{
    // Opened as unchangeable: nothing is written, not even a journal or its index.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setScheme(QStringLiteral("file"));
    url.setQuery(QStringLiteral("immutable=1"));
    sqlite3* db = nullptr;
    QString value;
    // Without SQLITE_OPEN_URI the address would be taken as a plain file name and the immutable
    // setting would have no effect. The encoding keeps a "?" or "#" in the path from being read as
    // part of the address syntax.
    if (sqlite3_open_v2(url.toEncoded().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // Through the index first; when that is what is damaged, through the rows.
        for (const char* sql :
             {"SELECT data FROM value WHERE key = ?1 AND name = ?2 AND type = 1",
              "SELECT data FROM value NOT INDEXED WHERE key = ?1 AND name = ?2 AND type = 1"}) {
            sqlite3_stmt* pStmt = nullptr;
            bool found = false;
            if (sqlite3_prepare_v2(db, sql, -1, &pStmt, nullptr) == SQLITE_OK) {
                const QByteArray k = key.toUtf8();
                const QByteArray n = name.toUtf8();
                sqlite3_bind_text(pStmt, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(pStmt, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                // The data column has no declared type, so a row marked as text may still hold
                // something else; such a row is not accepted.
                if (sqlite3_step(pStmt) == SQLITE_ROW &&
                    sqlite3_column_type(pStmt, 0) == SQLITE_TEXT) {
                    value = ColumnText(pStmt, 0);
                    found = true;
                }
            }
            sqlite3_finalize(pStmt);
            // The slower pass over the rows runs whenever the first query gave nothing, whether it
            // failed or simply found no match.
            if (found)
                break;
        }
    }
    // A connection has to be released after a failed open too, and closing null does nothing.
    sqlite3_close_v2(db);
    return value;
}

// May be called on a store that is not open: it then just resets the state. Open and the
// destructor both rely on that.
void CRegistry::Close()
{
    if (m_pStmts) {
        // Statements go before the connection, since sqlite3_close_v2 keeps a connection alive
        // behind the scenes until its last statement is finalized.
        for (sqlite3_stmt* pStmt : m_pStmts->apStmt)
            sqlite3_finalize(pStmt);
        m_pStmts.reset();
    }
    if (m_pDb) {
        // A batch still open at the close is stored, as its writes would have been.
        if (m_bBatchOpen && !sqlite3_get_autocommit(m_pDb))
            Exec(m_pDb, "COMMIT");
        sqlite3_close_v2(m_pDb);
    }
    m_pDb = nullptr;
    m_strPath.clear();
    m_nOpen = -1;
    // Batches and read-cache spans end with the store. An EndBatch or EndReadCache that comes
    // later finds a depth of 0 and does nothing.
    m_nBatchDepth = 0;
    m_bBatchOpen = false;
    m_strEnumKey.clear();
    m_aEnumNames.clear();
    m_enumStamp = SStamp();
    m_nReadCacheDepth = 0;
    m_nReadCacheDataVersion = -1;
    ForgetReadCache();
}

// Only counts. The transaction starts with the first write, in EnterBatchWrite, so a batch that
// writes nothing never takes the write lock.
void CRegistry::BeginBatch()
{
    ++m_nBatchDepth;
}

// Outside a batch this lets the write through and the statement commits by itself. Each writing
// method must call it before its first statement, or that write would be committed apart from the
// rest of the batch.
bool CRegistry::EnterBatchWrite()
{
    if (m_nBatchDepth == 0 || m_bBatchOpen)
        return true;
    // If the lock is not obtained, this write is refused but the batch stays open, and the next
    // write tries to begin again.
    if (!CQuery(*this, (*m_pStmts)[StmtBegin]).Run())
        return false;
    m_bBatchOpen = true;
    return true;
}

bool CRegistry::EndBatch()
{
    // Inner ends of nested batches return true without having stored anything: going from depth 2
    // to 1 commits nothing, and only the outermost result tells whether the writes were kept. An
    // end without a begin is ignored.
    if (m_nBatchDepth == 0 || --m_nBatchDepth > 0 || !m_bBatchOpen)
        return true;
    m_bBatchOpen = false;
    // A failed write may have ended the transaction already (a full disk does): what it
    // held is lost then, and the batch failed.
    if (sqlite3_get_autocommit(m_pDb) || !CQuery(*this, (*m_pStmts)[StmtCommit]).Run()) {
        // A COMMIT that fails because the database is busy leaves the transaction open. It is
        // rolled back so that later writes do not join it.
        if (!sqlite3_get_autocommit(m_pDb))
            CQuery(*this, (*m_pStmts)[StmtRollback]).Run();
        // The cache was updated as the batch wrote, so it now holds values the database has lost.
        ForgetReadCache();
        return false;
    }
    return true;
}

// Nested spans share the cache of the outer one. The data version is read once here and Stamp
// reuses it, so commits of other connections do not make EnumValue read again during the span.
void CRegistry::BeginReadCache()
{
    if (m_nReadCacheDepth++ > 0)
        return;
    ForgetReadCache();
    m_nReadCacheDataVersion = m_pDb ? DataVersion((*m_pStmts)[StmtDataVersion]) : -1;
}

void CRegistry::EndReadCache()
{
    if (m_nReadCacheDepth == 0 || --m_nReadCacheDepth > 0)
        return;
    m_nReadCacheDataVersion = -1;
    ForgetReadCache();
}

// After success CachedValue can also answer for names the key does not have. A key that does not
// exist yields no rows and is remembered in the same way, as one without values.
bool CRegistry::PreloadKey(const QString& key)
{
    if (!m_pDb || m_nReadCacheDepth == 0)
        return false;
    CQuery q(*this, (*m_pStmts)[StmtValuesOfKey]);
    q.Bind(1, key);
    sqlite3_stmt* pStmt = q.Stmt();
    int rc;
    // Rows are gathered apart and merged only after the query has ended cleanly. Marking a
    // half-read key as preloaded would make its unread values look missing.
    QHash<QString, SCachedValue> values;
    while ((rc = q.Step()) == SQLITE_ROW) {
        QByteArray bytes;
        const int type = ColumnValue(pStmt, 1, &bytes);
        if (type != 0)
            values.insert(CacheKey(key, ColumnText(pStmt, 0)), SCachedValue{type, bytes});
    }
    if (rc != SQLITE_DONE)
        return false;
    m_readCache.insert(values);
    m_preloadedKeys.insert(Folded(key));
    return true;
}

// The data column must directly follow the type column: the single-value query passes 0 and the
// whole-key query passes 1. A type other than the two known ones gives 0, which callers treat as
// no value.
int CRegistry::ColumnValue(sqlite3_stmt* pStmt, int typeColumn, QByteArray* bytes)
{
    const int type = sqlite3_column_int(pStmt, typeColumn);
    const int data = typeColumn + 1;
    if (type == REG_SZ) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, data));
        *bytes = ValueBytes(type, QByteArray(text, sqlite3_column_bytes(pStmt, data)), 0);
    } else if (type == REG_DWORD) {
        *bytes = ValueBytes(type, QByteArray(), uint32_t(sqlite3_column_int64(pStmt, data)));
    } else {
        return 0;
    }
    return type;
}

// Both database reads and SetValue's cache entries are built here, so a cached value has the same
// bytes as one read back. "abc" becomes 4 bytes with its closing zero, and the number 258 becomes
// 02 01 00 00, lowest byte first.
QByteArray CRegistry::ValueBytes(int type, const QByteArray& text, uint32_t number)
{
    QByteArray bytes;
    if (type == REG_SZ) {
        bytes = text;
        const qsizetype zero = bytes.indexOf('\0'); // only put in by hand: it ends the text
        if (zero >= 0)
            bytes.truncate(zero);
        bytes.append('\0');
    } else if (type == REG_DWORD) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((number >> (8 * i)) & 0xFF));
    }
    return bytes;
}

// There are three answers: null means ask the database, type 0 means the value is known to be
// missing, and another type comes with its bytes. The pointer leads into the cache, so it must be
// copied before the cache changes.
const QByteArray* CRegistry::CachedValue(const QString& key, const QString& name, int* type) const
{
    if (m_nReadCacheDepth == 0)
        return nullptr;
    const auto found = m_readCache.constFind(CacheKey(key, name));
    if (found != m_readCache.constEnd()) {
        *type = found->nType;
        return &found->bytes;
    }
    // The whole key was loaded, so a name without an entry does not exist and no query is needed.
    if (m_preloadedKeys.contains(Folded(key))) {
        static const QByteArray s_none;
        *type = 0;
        return &s_none;
    }
    return nullptr;
}

// Type 0 records that the value is missing, which spares the query for repeated reads of an absent
// name.
void CRegistry::RememberValue(const QString& key, const QString& name, int type,
                              const QByteArray& bytes) const
{
    if (m_nReadCacheDepth > 0)
        m_readCache.insert(CacheKey(key, name), SCachedValue{type, bytes});
}

// Both containers must be emptied together: a key still marked as preloaded with its entries gone
// would report all its values as missing.
void CRegistry::ForgetReadCache() const
{
    m_readCache.clear();
    m_preloadedKeys.clear();
}

CRegistry::SStamp CRegistry::Stamp() const
{
    if (!m_pDb)
        return {};
    // data_version changes with every commit of another connection, the change count with
    // every row this connection writes.
    // In a read-cache span other connections are not looked at.
    const int64_t dataVersion =
        m_nReadCacheDepth > 0 ? m_nReadCacheDataVersion : DataVersion((*m_pStmts)[StmtDataVersion]);
    // Equal stamps mean the same open, no rows written by this connection and, outside a
    // read-cache span, no commit by another one.
    return {m_nOpen, sqlite3_total_changes64(m_pDb), dataVersion};
}

QString CRegistry::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules call for a relative path in this variable to be ignored, so it
    // is treated like an unset one.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + "/.config";
    return base + "/Plumtak1/registry.db";
}

// Succeeds for a key that already exists and leaves its class as it was. The path is stored as one
// text, and no parent key is created or required.
bool CRegistry::CreateKey(const QString& key, const QString& classText)
{
    if (!m_pDb || key.isEmpty() || HasZero(key) || !EnterBatchWrite())
        return false;
    CQuery q(*this, (*m_pStmts)[StmtCreateKey]);
    // Without a zero indexOf gives -1, and left(-1) returns the whole text; otherwise the class
    // ends before the first zero.
    q.Bind(1, key).Bind(2, classText.left(classText.indexOf(QChar(0))));
    return q.Run();
}

bool CRegistry::KeyExists(const QString& key) const
{
    if (!m_pDb)
        return false;
    CQuery q(*this, (*m_pStmts)[StmtKeyClass]);
    return q.Bind(1, key).Step() == SQLITE_ROW;
}

QString CRegistry::KeyClass(const QString& key) const
{
    if (!m_pDb)
        return {};
    CQuery q(*this, (*m_pStmts)[StmtKeyClass]);
    return q.Bind(1, key).Step() == SQLITE_ROW ? ColumnText(q.Stmt(), 0) : QString();
}

// Removes exactly this key and its values; keys whose paths merely begin with it stay. A missing
// key gives false.
bool CRegistry::DeleteKey(const QString& key)
{
    if (!m_pDb || !EnterBatchWrite())
        return false;
    // Inside a batch its transaction holds the two deletions together.
    const bool own = !m_bBatchOpen;
    if (own && !CQuery(*this, (*m_pStmts)[StmtBegin]).Run())
        return false;
    // Dropped before the deletion, so that no outcome below can leave values of the removed key in
    // the cache.
    ForgetReadCache();
    // The change count belongs to the last statement that ran, the deletion of the key row, so it
    // is 1 only when the key was there.
    bool ok = CQuery(*this, (*m_pStmts)[StmtDeleteKeyValues]).Bind(1, key).Run() &&
              CQuery(*this, (*m_pStmts)[StmtDeleteKey]).Bind(1, key).Run() &&
              sqlite3_changes(m_pDb) == 1;
    if (!own)
        return ok;
    if (ok && CQuery(*this, (*m_pStmts)[StmtCommit]).Run())
        return true;
    CQuery(*this, (*m_pStmts)[StmtRollback]).Run();
    return false;
}

bool CRegistry::SetString(const QString& key, const QString& name, const QString& text)
{
    // Cut at the first zero, so "ab", a zero and "cd" store "ab", the same text that ValueBytes
    // would give back.
    return SetValue(key, name, REG_SZ, text.left(text.indexOf(QChar(0))), 0);
}

bool CRegistry::SetDword(const QString& key, const QString& name, uint32_t value)
{
    return SetValue(key, name, REG_DWORD, QString(), value);
}

bool CRegistry::SetValue(const QString& key, const QString& name, int type, const QString& text,
                         uint32_t number)
{
    if (!m_pDb || HasZero(name) || !EnterBatchWrite())
        return false;
    CQuery q(*this, (*m_pStmts)[StmtSetValue]);
    q.Bind(1, key).Bind(2, name).Bind(3, int64_t(type));
    // Text and numbers are bound in their own storage form, since SalvageString accepts only real
    // text. The number is widened to 64 bits so that 4294967295 is not stored as a negative one.
    if (type == REG_SZ)
        q.Bind(4, text);
    else
        q.Bind(4, int64_t(number));
    // For a missing key the statement runs without error but changes no row, so the count is what
    // reveals it. Creating and rewriting a value both count as 1.
    if (!q.Run() || sqlite3_changes(m_pDb) != 1) {
        ForgetReadCache();
        return false;
    }
    // The span must see its own writes, so the new bytes replace the cached ones. The test here
    // spares building them when no span is open.
    if (m_nReadCacheDepth > 0)
        RememberValue(key, name, type, ValueBytes(type, text.toUtf8(), number));
    return true;
}

bool CRegistry::QueryValue(const QString& key, const QString& name, int bufferSize, int* type,
                           QByteArray* out) const
{
    if (!m_pDb)
        return false;
    int storedType = 0;
    QByteArray bytes;
    if (const QByteArray* cached = CachedValue(key, name, &storedType)) {
        if (storedType == 0)
            return false;
        bytes = *cached;
    } else {
        CQuery q(*this, (*m_pStmts)[StmtQueryValue]);
        const int rc = q.Bind(1, key).Bind(2, name).Step();
        // Only a clean end without a row proves that the value is absent. After an error nothing
        // is remembered, so the next read asks again.
        if (rc == SQLITE_DONE)
            RememberValue(key, name, 0, QByteArray());
        if (rc != SQLITE_ROW)
            return false;
        storedType = ColumnValue(q.Stmt(), 0, &bytes);
        if (storedType == 0)
            return false;
        RememberValue(key, name, storedType, bytes);
    }
    // The size includes the closing zero of a text: "abc" fits a buffer of 4 but not one of 3. A
    // value that is too large leaves type and out untouched.
    if (bytes.size() > bufferSize)
        return false;
    if (type)
        *type = storedType;
    if (out)
        *out = bytes;
    return true;
}

// The buffer size counts UTF-8 bytes with the closing zero, not characters: a single "é" needs 3.
bool CRegistry::QueryString(const QString& key, const QString& name, int bufferSize,
                            QString* out) const
{
    QByteArray bytes;
    if (!QueryValue(key, name, bufferSize, nullptr, &bytes))
        return false;
    const qsizetype end = bytes.indexOf('\0');
    *out = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    return true;
}

bool CRegistry::QueryDword(const QString& key, const QString& name, uint32_t* out) const
{
    QByteArray bytes;
    if (!QueryValue(key, name, 4, nullptr, &bytes))
        return false;
    uint32_t number = 0;
    // Reverses ValueBytes: 02 01 00 00 gives 2 + 1 * 256 = 258. The cast to uint8_t keeps bytes
    // above 127 from spreading their sign into the higher bits.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        number |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    *out = number;
    return true;
}

// Gives 0 for an existing key without values and -1 when the key is missing, the store is closed
// or the query fails.
int CRegistry::ValueCount(const QString& key) const
{
    if (!m_pDb)
        return -1;
    CQuery q(*this, (*m_pStmts)[StmtValueCount]);
    return q.Bind(1, key).Step() == SQLITE_ROW ? sqlite3_column_int(q.Stmt(), 0) : -1;
}

// Names come in the order the values were created. After a failure the list may be partly filled,
// so ValueNames clears it and EnumValue does not keep it.
bool CRegistry::ReadNames(const QString& key, QStringList* names) const
{
    if (!m_pDb)
        return false;
    CQuery q(*this, (*m_pStmts)[StmtValueNames]);
    q.Bind(1, key);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW)
        names->append(ColumnText(q.Stmt(), 0));
    return rc == SQLITE_DONE;
}

QStringList CRegistry::ValueNames(const QString& key) const
{
    QStringList names;
    if (!ReadNames(key, &names))
        names.clear();
    return names;
}

bool CRegistry::EnumCacheIsCurrent(const QString& key) const
{
    // The key is compared with case, so another spelling of the same key only costs a fresh read.
    // A stamp with a negative data version never counts as current.
    return m_enumStamp.nDataVersion >= 0 && key == m_strEnumKey && Stamp() == m_enumStamp;
}

// Made for callers that count index up from 0 until false: the names are read once and kept, so
// walking n values costs one name query as long as nothing changes.
bool CRegistry::EnumValue(const QString& key, int index, int nameBufferSize, QString* name) const
{
    if (!m_pDb || index < 0)
        return false;
    if (!EnumCacheIsCurrent(key)) {
        // Taken before the names: a commit in between only makes the next call read again.
        const SStamp stamp = Stamp();
        QStringList names;
        // The old stamp is voided first, so a failed read leaves no list that could pass as
        // current.
        m_enumStamp = SStamp();
        if (stamp.nDataVersion < 0 || !ReadNames(key, &names))
            return false;
        m_strEnumKey = key;
        m_aEnumNames = names;
        m_enumStamp = stamp;
    }
    if (index >= m_aEnumNames.size())
        return false;
    const QString& found = m_aEnumNames.at(index);
    // One more than the length is required for a closing zero, so a name of 5 characters needs a
    // buffer of 6.
    if (found.size() + 1 > nameBufferSize)
        return false;
    *name = found;
    return true;
}

bool CRegistry::DeleteValue(const QString& key, const QString& name)
{
    if (!m_pDb || !EnterBatchWrite())
        return false;
    CQuery q(*this, (*m_pStmts)[StmtDeleteValue]);
    // Deleting a value that is not there runs without error but changes no row, and is reported as
    // false.
    if (!q.Bind(1, key).Bind(2, name).Run() || sqlite3_changes(m_pDb) != 1) {
        ForgetReadCache();
        return false;
    }
    // Recorded as missing, so later reads in the span neither find the old bytes nor need a query.
    RememberValue(key, name, 0, QByteArray());
    return true;
}

bool CRegistry::Flush(const QString& key)
{
    // Also false when the store is closed, so the checkpoint below has a connection to work on.
    if (!KeyExists(key))
        return false;
    // Commits are already synced; a checkpoint that finds readers in the way is no failure.
    sqlite3_wal_checkpoint_v2(m_pDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return true;
}
