#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

/** Value types of the store, with the codes the database file keeps. */
enum : int
{
    REG_SZ = 1,
    REG_DWORD = 4,
};

/**
 * The per-user settings store: keys named by paths ("Software\Plumtak1\LocalNotes"),
 * each with a class text and holding named, typed values (text or 32-bit number).
 *
 * The store is one SQLite database file (WAL journal, synchronous FULL). Every write is
 * committed at once and durably; values of a key enumerate in the order they were created,
 * and rewriting a value keeps its place. Key paths and value names compare without case
 * (ASCII letters). Keys are independent paths: creating a key does not create its parents,
 * and deleting a key leaves the keys below it alone.
 *
 * Texts are C texts: a text is stored up to its first zero character.
 */
class CRegistry
{
public:
    CRegistry();
    ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    /**
     * Opens the database at path, creating it (owner-only) and its folder when it does not
     * exist. Fails for a file that cannot be opened for reading and writing, is not a
     * database, is damaged or holds tables other than the store's; such a file is left
     * exactly as it was. An existing empty file becomes a new store.
     */
    bool Open(const QString& path);
    void Close();

    /** Why Open or the last read or write failed. */
    enum class EFailure
    {
        None,
        CannotOpen, ///< the file cannot be created, opened or written, or a write failed
        NotAFile,   ///< a folder or another kind of file is at the path
        Busy,       ///< another connection held its transaction longer than a wait allows
        Damaged,    ///< the file is damaged or is not a database at all
        Foreign,    ///< a database of another program, or of another version of the store
    };
    /** What the last failure of Open, or of a read or write since, was. */
    EFailure Failure() const { return m_eFailure; }
    /** The reason of that failure in words ("database disk image is malformed"). */
    QString FailureText() const { return m_strFailure; }
    /**
     * True once a read or write of the open store found it damaged. Everything goes on as
     * far as the file allows; m_fnDamaged hears of it once per Open.
     */
    bool IsDamaged() const { return m_bDamageTold; }
    /** Called the first time a read or write of the open store finds the file damaged. */
    std::function<void()> m_fnDamaged;

    /**
     * The other programs of this user that hold the store file (or its journal) open, as
     * "name (pid N)"; what a busy store may be waiting for.
     */
    static QStringList Holders(const QString& path);
    /**
     * Moves a store file that cannot be used out of the way, beside itself, with its
     * journal files: path + ".damaged", or + ".damaged-2" and on when that is taken.
     * Nothing is replaced. The new path of the file; empty when it could not be moved.
     */
    static QString SetAside(const QString& path);
    /**
     * What can still be read of a text value in a store that cannot be opened (a damaged
     * one set aside), reading only, never writing the file or its journal. Empty when the
     * value cannot be read.
     */
    static QString SalvageString(const QString& path, const QString& key, const QString& name);
    bool IsOpen() const { return m_pDb != nullptr; }
    QString Path() const { return m_strPath; }

    /**
     * The default location: $XDG_CONFIG_HOME/Plumtak1/registry.db, or
     * ~/.config/Plumtak1/registry.db when that variable is unset, empty or not absolute.
     */
    static QString DefaultPath();

    /** Creates the key with its class text, or opens it when it exists (class unchanged). */
    bool CreateKey(const QString& key, const QString& classText);
    bool KeyExists(const QString& key) const;
    /** The class text of the key; empty when the key does not exist. */
    QString KeyClass(const QString& key) const;
    /** Deletes the key and all its values. Fails when the key does not exist. */
    bool DeleteKey(const QString& key);

    /** Writes a value, creating it at the end of the key or rewriting it in place. */
    bool SetString(const QString& key, const QString& name, const QString& text);
    bool SetDword(const QString& key, const QString& name, uint32_t value);

    /**
     * Reads a value into a buffer of bufferSize bytes, as the Windows call does: text takes
     * its UTF-8 bytes plus the terminating zero, a number its 4 bytes (little-endian). A
     * missing value, a missing key or data larger than the buffer fails; nothing is written
     * to type or out then. On success out holds the stored bytes (text with its zero).
     */
    bool QueryValue(const QString& key, const QString& name, int bufferSize, int* type,
                    QByteArray* out) const;

    /**
     * Reads a value as text into a buffer of bufferSize bytes. Whatever the stored type,
     * the bytes read are taken as text up to the first zero (a number gives its 4 bytes up
     * to the first zero byte). False, and out untouched, when the read fails.
     */
    bool QueryString(const QString& key, const QString& name, int bufferSize, QString* out) const;

    /**
     * Reads a value into a 4-byte number. Whatever the stored type, the bytes read (at most
     * four, little-endian, missing high bytes zero) give the number: a text "1" gives 0x31.
     * False, and out untouched, when the read fails (missing, or more than 4 bytes of data,
     * such as a text of 4 or more bytes).
     */
    bool QueryDword(const QString& key, const QString& name, uint32_t* out) const;

    /** Number of values of the key; -1 when the key does not exist. */
    int ValueCount(const QString& key) const;
    /**
     * Name of the value at index (creation order). Fails past the end, and when the name
     * needs more than nameBufferSize characters including its terminating zero.
     * Enumerating a whole key by index costs one query, not one per index.
     */
    bool EnumValue(const QString& key, int index, int nameBufferSize, QString* name) const;
    /** All value names of the key in creation order (one query, for long lists). */
    QStringList ValueNames(const QString& key) const;

    /** Deletes the value. Fails when it does not exist. */
    bool DeleteValue(const QString& key, const QString& name);
    /**
     * Starts a batch of writes: until the matching EndBatch, writes of this store go into
     * one transaction, opened at the first of them, and are durable only when it commits.
     * Batches nest; the outermost EndBatch commits.
     */
    void BeginBatch();
    /**
     * Ends a batch. The outermost one commits the writes made since BeginBatch; false when
     * that commit failed, and then none of them is stored.
     */
    bool EndBatch();

    /**
     * Tells whether the store may have changed: the stamp differs after any write of this
     * object or any commit by another connection, and between two opened databases.
     */
    struct SStamp
    {
        int64_t nOpen = -1;
        int64_t nChanges = -1;
        int64_t nDataVersion = -1;
        bool operator==(const SStamp&) const = default;
    };
    SStamp Stamp() const;
    /**
     * Starts a span over which the store is taken to change only through this object, as
     * while the notes of a start are made, each reading the same settings: a value read
     * once is answered from memory after that, a write of this object keeps the memory
     * right, and a write that fails (or a batch that does not commit) forgets all of it.
     * Changes of other connections are not seen until the span ends. Spans nest.
     */
    void BeginReadCache();
    void EndReadCache();
    /**
     * In a read-cache span, reads every value of key in one query, so the reads of its
     * values that follow cost no query each. False outside a span or when the read fails.
     */
    bool PreloadKey(const QString& key);

    /** Number of write transactions this object has committed since it was opened. */
    int64_t CommitCount() const { return m_nCommits; }

    /**
     * Makes every committed change of the key durable (all writes already are) and moves
     * them from the journal into the database file. Fails when the key does not exist.
     */
    bool Flush(const QString& key);

private:
    struct SStatements;
    class CQuery;

    /** A step that failed: a damaged file is noticed and told here, once. */
    void NoteFailure(int rc) const;

    bool SetValue(const QString& key, const QString& name, int type, const QString& text,
                  uint32_t number);
    bool ReadNames(const QString& key, QStringList* names) const;
    /** Opens the batch's transaction before its first write; false when it cannot. */
    bool EnterBatchWrite();
    /** Bytes of a value as QueryValue gives them: text with its zero, a number's 4 bytes. */
    static QByteArray ValueBytes(int type, const QByteArray& text, uint32_t number);
    /**
     * The value in a row, its type at typeColumn and its data in the next: the type, with
     * its bytes as ValueBytes gives them; 0 for a type the store does not hold.
     */
    static int ColumnValue(sqlite3_stmt* pStmt, int typeColumn, QByteArray* bytes);
    /** What a read-cache span knows of key's value name; nullptr when it must be read. */
    const QByteArray* CachedValue(const QString& key, const QString& name, int* type) const;
    void RememberValue(const QString& key, const QString& name, int type,
                       const QByteArray& bytes) const;
    /** A write that may or may not have reached the store: nothing cached can be trusted. */
    void ForgetReadCache() const;
    /** True when the names cached for EnumValue are those of key and still current. */
    bool EnumCacheIsCurrent(const QString& key) const;

    sqlite3* m_pDb = nullptr;
    std::unique_ptr<SStatements> m_pStmts;
    mutable EFailure m_eFailure = EFailure::None;
    mutable QString m_strFailure;
    mutable int m_nLastFailure = 0;
    mutable bool m_bDamageTold = false;
    QString m_strPath;

    int64_t m_nOpen = -1;
    int64_t m_nCommits = 0;
    int m_nBatchDepth = 0;
    /** The batch's transaction is open (or was, until a failed write ended it). */
    bool m_bBatchOpen = false;

    // Names of the key last enumerated by index, with the database state they were read at.
    mutable QString m_strEnumKey;
    mutable QStringList m_aEnumNames;
    mutable SStamp m_enumStamp;
    // Values read or written in a read-cache span, by key and name as the store compares
    // them; type 0 is a value known to be missing. Keys read whole are listed, folded.
    struct SCachedValue
    {
        int nType = 0;
        QByteArray bytes;
    };
    int m_nReadCacheDepth = 0;
    int64_t m_nReadCacheDataVersion = -1;
    mutable QHash<QString, SCachedValue> m_readCache;
    mutable QSet<QString> m_preloadedKeys;
};
