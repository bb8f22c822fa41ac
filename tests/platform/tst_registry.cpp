/*
 * Exercises CRegistry, a store of named text and number values under path-like keys kept in one
 * SQLite file, from its buffer-size rules up to its behaviour with damaged, foreign and locked
 * files. A test makes a CTestEnv of its own and opens the store at the path that gives, so tests
 * share just the constants and helpers at the top. Table-driven tests fetch their rows from the
 * _data slot of the same name. The usual order is Open, CreateKey, then writes, because a write
 * into a missing key fails. Later tests go round the class, with direct SQLite connections and
 * with snapshots of the file and its folder, to show what was really stored or that a refusal
 * changed nothing.
 */
#include "platform/Registry.h"
#include "tests/support/FileBytes.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The second path lies below the first in spelling only. The store treats them as two unrelated
// keys, so a test has to create each one it writes to.
const QString kRoot = QStringLiteral("Software\\Plumtak1");
const QString kNotes = QStringLiteral("Software\\Plumtak1\\LocalNotes");

// Permission bits do not hold back effective user 0, so tests that depend on an unreadable or
// read-only path skip themselves when this is true.
bool IsRoot()
{
    return geteuid() == 0;
}

// Hidden entries are included and QDir sorts by name unless told otherwise, so two lists taken
// before and after a call can be compared directly, and a stray journal or temporary file shows up
// as a difference. Subfolders are not entered.
QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

/** Runs SQL on a database file with a connection of its own, creating the file. */
bool RawExec(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // sqlite3_open can hand out a connection even when it fails, so the close runs on both
    // outcomes; closing a null pointer does nothing.
    sqlite3_close(db);
    return ok;
}

/** Rows of a query on a database file, each row's columns joined by "|". */
QStringList RawRows(const QString& path, const char* sql)
{
    QStringList rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // Opening read-only keeps a missing file from being created. A failed open or prepare gives
    // the same empty list as a query without rows, so a caller that expects rows notices the
    // failure through its comparison.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList columns;
            // SQLite converts a number to its decimal text when asked for text, so integer columns
            // can be compared as strings too. A NULL column becomes an empty string.
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                columns << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            rows << columns.join('|');
        }
    }
    // The statement has to go before the connection, because sqlite3_close refuses while a
    // statement is still open. Finalizing a null statement is harmless, which covers a failed open
    // or prepare.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

/** Stores a table row's value: a QString as text, a uint as number, nothing when invalid. */
bool Store(CRegistry& reg, const QString& name, const QVariant& stored)
{
    // Reports success without writing, so that a "missing value" row passes the same set-up check
    // as the others.
    if (!stored.isValid())
        return true;
    if (stored.typeId() == QMetaType::UInt)
        return reg.SetDword(kRoot, name, stored.toUInt());
    return reg.SetString(kRoot, name, stored.toString());
}

// Wraps the number as exactly the type that Store tests for. A plain int literal put into a
// QVariant would fail that test and be stored as text.
QVariant Number(uint32_t n)
{
    return QVariant::fromValue<uint>(n);
}

/**
 * A closed registry of the program's shape with many notes, big enough to damage; with
 * long notes, larger than the pages a connection keeps in memory.
 */
bool BuildRegistry(const QString& path, int length = 200)
{
    CRegistry reg;
    if (!reg.Open(path) || !reg.CreateKey(kRoot, "Application Global Data") ||
        !reg.CreateKey(kNotes, "Note List") || !reg.SetString(kRoot, "YourName", "ANNE"))
        return false;
    // Names run from 10 to 1009, a thousand notes. Note 10 is filled with 'k', as 10 % 26 = 10
    // steps on from 'a'. At the default length the texts alone take 200,000 bytes, about 49 pages
    // of 4096, which leaves plenty of pages in the middle of the file to damage.
    for (int i = 10; i < 1010; ++i) {
        if (!reg.SetString(kNotes, QString::number(i), QString(length, QChar('a' + i % 26))))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it fills the table for the slot it is named after, which then runs once for each row. A
// new test must be declared in this section to be run.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void queryValue_data();
    void queryValue();
    void queryString_data();
    void queryString();
    void queryDword_data();
    void queryDword();
    void enumerationOrder_data();
    void enumerationOrder();
    void enumNameBuffer_data();
    void enumNameBuffer();
    void enumerationFollowsOtherConnection();
    void readCacheSpan();
    void readCacheKeepsOwnWrites();
    void caseInsensitive_data();
    void caseInsensitive();
    void missingKey();
    void keys();
    void deleteKey();
    void persistence();
    void writeSurvivesSuddenEnd();
    void flushFillsDatabaseFile();
    void fileLayout();
    void defaultPath_data();
    void defaultPath();
    void createsFolderAndFile();
    void emptyFileBecomesStore();
    void refusedFiles_data();
    void refusedFiles();
    void unusablePaths_data();
    void unusablePaths();
    void busyStoreIsNotDamaged_data();
    void busyStoreIsNotDamaged();
    void damageNoticedOnce_data();
    void damageNoticedOnce();
    void setAsideKeepsFileAndJournal();
    void holdersNameTheProgram();
    void salvageFromDamagedStore_data();
    void salvageFromDamagedStore();
};

// A text needs its UTF-8 bytes plus a terminating zero, a number needs 4 bytes, and a buffer that
// is too small makes the read fail instead of cutting the data. In failing rows the type and bytes
// columns are fillers that the test does not compare.
void TestRegistry::queryValue_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");

    // The explicit length 4 takes the literal's own terminating zero into the expected bytes:
    // three letters and the zero fill the buffer exactly.
    QTest::newRow("text fits exactly")
        << QVariant("abc") << 4 << true << int(REG_SZ) << QByteArray("abc", 4);
    QTest::newRow("text one byte too many") << QVariant("abcd") << 4 << false << 0 << QByteArray();
    QTest::newRow("empty text takes its zero")
        << QVariant("") << 1 << true << int(REG_SZ) << QByteArray(1, '\0');
    QTest::newRow("empty text in no buffer") << QVariant("") << 0 << false << 0 << QByteArray();
    QTest::newRow("1023 bytes fit 1024")
        << QVariant(QString(1023, 'x')) << 1024 << true << int(REG_SZ)
        << QByteArray(1023, 'x') + QByteArray(1, '\0');
    QTest::newRow("1024 bytes overflow 1024")
        << QVariant(QString(1024, 'x')) << 1024 << false << 0 << QByteArray();
    // U+00E9 takes two bytes in UTF-8, so 511 of them need 2 * 511 + 1 = 1023 bytes and fit, while
    // the 512 of the next row need 1025 and miss a buffer of 1024.
    QTest::newRow("UTF-8 bytes are counted, fitting")
        << QVariant(QString(511, QChar(0xE9))) << 1023 << true << int(REG_SZ)
        << QString(511, QChar(0xE9)).toUtf8() + QByteArray(1, '\0');
    QTest::newRow("UTF-8 bytes are counted, overflowing")
        << QVariant(QString(512, QChar(0xE9))) << 1024 << false << 0 << QByteArray();
    // The length 5 is passed explicitly so that the source string really contains the zero
    // character and the letters after it. What comes back is "ab" and its zero, 3 bytes.
    QTest::newRow("text is stored up to a zero character")
        << QVariant(QString::fromUtf16(u"ab\0cd", 5)) << 3 << true << int(REG_SZ)
        << QByteArray("ab", 3);
    QTest::newRow("number little-endian in 4")
        << Number(0x12345678) << 4 << true << int(REG_DWORD) << QByteArray("\x78\x56\x34\x12");
    QTest::newRow("number in 3 bytes") << Number(1) << 3 << false << 0 << QByteArray();
    // A larger buffer does not lengthen the result: a number gives back 4 bytes, whatever the
    // room.
    QTest::newRow("number in a text buffer")
        << Number(0xFFFFFFFF) << 1024 << true << int(REG_DWORD) << QByteArray(4, '\xFF');
    QTest::newRow("missing value") << QVariant() << 1024 << false << 0 << QByteArray();
}

void TestRegistry::queryValue()
{
    QFETCH(QVariant, stored);
    QFETCH(int, bufferSize);
    QFETCH(bool, ok);
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);

    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(Store(reg, "Value", stored));

    // Start values that no row expects as a result show whether a failed read leaves its output
    // arguments alone.
    int gotType = -7;
    QByteArray got("untouched");
    QCOMPARE(reg.QueryValue(kRoot, "Value", bufferSize, &gotType, &got), ok);
    QCOMPARE(gotType, ok ? type : -7);
    QCOMPARE(got, ok ? bytes : QByteArray("untouched"));
}

// Reading a number as text takes its four little-endian bytes as characters and stops at the first
// zero byte. The buffer must still hold all four bytes, even if the resulting text is shorter.
void TestRegistry::queryString_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    QTest::newRow("text") << QVariant("Hello") << 1024 << true << "Hello";
    QTest::newRow("non-ASCII text round trip")
        << QVariant(QString::fromUtf8("Zoë 東京")) << 1024 << true << QString::fromUtf8("Zoë 東京");
    QTest::newRow("digit in a 4-byte buffer") << QVariant("0") << 4 << true << "0";
    // Four letters and the zero need 5 bytes, whereas the digit in the row above needs 2.
    QTest::newRow("four letters in a 4-byte buffer") << QVariant("abcd") << 4 << false << "";
    QTest::newRow("number to its first zero byte") << Number(0x31) << 4 << true << "1";
    // The bytes are 41 42 43 44, so there is no zero to stop at; the text ends after the fourth
    // byte and the read still succeeds.
    QTest::newRow("number of four letters") << Number(0x44434241) << 4 << true << "ABCD";
    // In memory order the bytes are 42 42 00 41: two B's, then the zero that ends the text, so the
    // final 41 is dropped.
    QTest::newRow("number stops at an inner zero byte") << Number(0x41004242) << 4 << true << "BB";
    QTest::newRow("number zero is empty text") << Number(0) << 4 << true << "";
    QTest::newRow("number in a 3-byte buffer") << Number(0x31) << 3 << false << "";
    QTest::newRow("missing value") << QVariant() << 1024 << false << "";
}

void TestRegistry::queryString()
{
    QFETCH(QVariant, stored);
    QFETCH(int, bufferSize);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(Store(reg, "Value", stored));

    // A failed read must leave this text as it is, not clear it; the empty strings in the failing
    // rows are not compared.
    QString got = "untouched";
    QCOMPARE(reg.QueryString(kRoot, "Value", bufferSize, &got), ok);
    QCOMPARE(got, ok ? text : QString("untouched"));
}

// Reading a text as a number is the reverse case: its UTF-8 bytes and terminating zero must fit in
// 4 bytes, are taken as little-endian, and bytes not filled count as zero.
void TestRegistry::queryDword_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("number");

    QTest::newRow("number") << Number(75) << true << 75u;
    QTest::newRow("all bits set") << Number(0xFFFFFFFF) << true << 0xFFFFFFFFu;
    QTest::newRow("text of one digit takes its bytes") << QVariant("1") << true << 0x31u;
    QTest::newRow("empty text is zero") << QVariant("") << true << 0u;
    // The bytes 31 32 33 and the closing 00 fill the four exactly and give 0x00333231. A fourth
    // character, as in the next row, would need a fifth byte.
    QTest::newRow("three-byte text with its zero fits") << QVariant("123") << true << 0x00333231u;
    QTest::newRow("four-byte text does not fit") << QVariant("1234") << false << 0u;
    // U+00E9 is C3 A9 in UTF-8, so with the zero after it the little-endian number is 0x00A9C3.
    QTest::newRow("two-byte character") << QVariant(QString(QChar(0xE9))) << true << 0x00A9C3u;
    QTest::newRow("missing value") << QVariant() << false << 0u;
}

void TestRegistry::queryDword()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, ok);
    QFETCH(uint, number);

    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(Store(reg, "Value", stored));

    // A pattern that no row expects, so that a failed read which wrote zero would be noticed.
    uint32_t got = 0xDEADBEEF;
    QCOMPARE(reg.QueryDword(kRoot, "Value", &got), ok);
    QCOMPARE(got, ok ? number : 0xDEADBEEFu);
}

// Values are listed in the order they were first created. Rewriting one, even with another type or
// spelling, keeps its place; deleting it gives the place up, and creating it again puts it at the
// end.
void TestRegistry::enumerationOrder_data()
{
    // Steps: "+name" writes a text, "#name" a number, "-name" deletes the value.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("creation order, not sorted")
        << QStringList{"+30", "+10", "+20"} << QStringList{"30", "10", "20"};
    QTest::newRow("rewrite keeps its place")
        << QStringList{"+30", "+10", "+20", "+10", "+30"} << QStringList{"30", "10", "20"};
    QTest::newRow("rewrite with another type keeps its place")
        << QStringList{"+30", "#10", "+20", "+10"} << QStringList{"30", "10", "20"};
    QTest::newRow("delete closes the gap")
        << QStringList{"+30", "+10", "+20", "-10"} << QStringList{"30", "20"};
    QTest::newRow("created again after delete goes last")
        << QStringList{"+30", "+10", "+20", "-10", "+10"} << QStringList{"30", "20", "10"};
    // The value deleted is the last one created, so the next value may take over its position
    // number. Either way it has to come after "1".
    QTest::newRow("newest deleted, next one still last")
        << QStringList{"+1", "+2", "-2", "+3"} << QStringList{"1", "3"};
    // The last step writes a number to the existing "nNewId", so place and spelling stay as first
    // written while type and data change.
    QTest::newRow("rewrite in other case keeps place and spelling")
        << QStringList{"+nNewId", "+Color", "#NNEWID"} << QStringList{"nNewId", "Color"};
    QTest::newRow("all deleted") << QStringList{"+1", "+2", "-1", "-2"} << QStringList{};
}

void TestRegistry::enumerationOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, order);

    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kNotes, "Note List"));
    QHash<QString, QString> last; // lower-case name -> the text of its last write
    for (int step = 0; step < steps.size(); ++step) {
        const QString name = steps[step].mid(1);
        // The text is the step's index, so two writes of the same name differ and the read at the
        // end proves that the latest one won.
        const QString data = QString::number(step);
        switch (steps[step][0].toLatin1()) {
        case '+':
            QVERIFY(reg.SetString(kNotes, name, data));
            last[name.toLower()] = data;
            break;
        case '#':
            // The number's lowest byte is the digit of the step: step 1 stores 0x31, which reads
            // back as the text "1". That lets the final loop use QueryString for both types. It
            // works for single-digit steps, so a row must not grow beyond ten.
            QVERIFY(reg.SetDword(kNotes, name, 0x30 + step));
            last[name.toLower()] = QString(QChar(0x30 + step));
            break;
        default:
            QVERIFY(reg.DeleteValue(kNotes, name));
            last.remove(name.toLower());
        }
    }

    // The list, the count and the access by index are three ways to the same order and have to
    // agree.
    QCOMPARE(reg.ValueNames(kNotes), order);
    QCOMPARE(reg.ValueCount(kNotes), order.size());
    for (int i = 0; i < order.size(); ++i) {
        QString name;
        QVERIFY(reg.EnumValue(kNotes, i, 1024, &name));
        QCOMPARE(name, order[i]);
        QString text;
        QVERIFY(reg.QueryString(kNotes, name, 1024, &text));
        QCOMPARE(text, last.value(name.toLower()));
    }
    QString name = "untouched";
    // Both ends of the range are tried: the index just past the last value and a negative one must
    // fail without touching the name.
    QVERIFY(!reg.EnumValue(kNotes, int(order.size()), 1024, &name));
    QVERIFY(!reg.EnumValue(kNotes, -1, 1024, &name));
    QCOMPARE(name, QString("untouched"));
}

// The size for a name is counted in characters plus a terminating zero, unlike the size for a
// value's data, which is counted in bytes. Eight letters of U+00C9 take 16 bytes in UTF-8 and
// still fit a size of 9. The empty string is a valid name and needs room for its zero.
void TestRegistry::enumNameBuffer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<bool>("ok");

    QTest::newRow("8 characters in 9") << "12345678" << 9 << true;
    QTest::newRow("9 characters in 9") << "123456789" << 9 << false;
    QTest::newRow("9 characters in 10") << "123456789" << 10 << true;
    QTest::newRow("empty name in 1") << "" << 1 << true;
    QTest::newRow("empty name in 0") << "" << 0 << false;
    QTest::newRow("non-ASCII counts characters") << QString(8, QChar(0xC9)) << 9 << true;
}

void TestRegistry::enumNameBuffer()
{
    QFETCH(QString, name);
    QFETCH(int, bufferSize);
    QFETCH(bool, ok);

    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kNotes, "Note List"));
    // The name under test is written second, so it stands at index 1 with a short name on either
    // side.
    QVERIFY(reg.SetString(kNotes, "10", "first"));
    QVERIFY(reg.SetString(kNotes, name, "middle"));
    QVERIFY(reg.SetString(kNotes, "11", "last"));

    QString got = "untouched";
    QCOMPARE(reg.EnumValue(kNotes, 1, bufferSize, &got), ok);
    QCOMPARE(got, ok ? name : QString("untouched"));
    // A name that does not fit is skipped; the enumeration goes on past it.
    QVERIFY(reg.EnumValue(kNotes, 2, 9, &got));
    QCOMPARE(got, QString("11"));
}

// Two connections are open on one file, and the reader enumerates before and after the writer
// changes it. Whatever the reader remembers about the order of the names must not outlive the
// other connection's write.
void TestRegistry::enumerationFollowsOtherConnection()
{
    CTestEnv env;
    CRegistry writer;
    CRegistry reader;
    QVERIFY(writer.Open(env.RegistryPath()));
    QVERIFY(writer.CreateKey(kNotes, "Note List"));
    for (const char* name : {"10", "11", "12"})
        QVERIFY(writer.SetString(kNotes, name, "x"));
    QVERIFY(reader.Open(env.RegistryPath()));

    auto enumerate = [&reader] {
        QStringList names;
        QString name;
        // The loop ends at the first index that fails. A name too long for the buffer would end it
        // early as well, so the names have two characters, well within 9.
        for (int i = 0; reader.EnumValue(kNotes, i, 9, &name); ++i)
            names << name;
        return names;
    };
    QCOMPARE(enumerate(), QStringList({"10", "11", "12"}));

    // One value goes and one comes, so the count stays at three; a reader that compared just
    // counts would miss the change.
    QVERIFY(writer.DeleteValue(kNotes, "10"));
    QVERIFY(writer.SetString(kNotes, "13", "x"));
    QCOMPARE(enumerate(), QStringList({"11", "12", "13"}));

    // The reader's own delete must refresh its enumeration too, on top of what it picked up from
    // the writer.
    QVERIFY(reader.DeleteValue(kNotes, "12"));
    QCOMPARE(enumerate(), QStringList({"11", "13"}));
    QCOMPARE(reader.ValueCount(kNotes), 2);
}

// Between BeginReadCache and the matching EndReadCache, the reading connection answers from what
// it has already read. The test changes the store through a second connection, checks that nothing
// shifts inside the span, and then that everything shows once it ends.
void TestRegistry::readCacheSpan()
{
    CTestEnv env;
    CRegistry other;
    CRegistry reg;
    QVERIFY(other.Open(env.RegistryPath()));
    QVERIFY(other.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(other.CreateKey(kNotes, "Note List"));
    QVERIFY(other.SetString(kRoot, "YourName", "ANNE"));
    QVERIFY(other.SetString(kNotes, "10", "first"));
    QVERIFY(other.SetDword(kNotes, "11", 7));
    QVERIFY(reg.Open(env.RegistryPath()));

    // A failed read becomes "(none)", so that a missing value can be compared like any other
    // result. The size 64 is ample for the texts used.
    auto text = [&reg](const QString& key, const QString& name) {
        QString value;
        return reg.QueryString(key, name, 64, &value) ? value : QStringLiteral("(none)");
    };
    QVERIFY(!reg.PreloadKey(kNotes)); // outside a span

    reg.BeginReadCache();
    QVERIFY(reg.PreloadKey(kNotes));
    // This key is not preloaded, so it is this read that makes "ANNE" remembered. Without it, the
    // later read inside the span would have nothing older than "BOB" to return.
    QCOMPARE(text(kRoot, "YourName"), QStringLiteral("ANNE"));
    const CRegistry::SStamp inSpan = reg.Stamp();
    // Another program's changes are not looked at while the span lasts: the key read whole,
    // in any spelling of its path and names, a missing value included, and a value read once.
    QVERIFY(other.SetString(kNotes, "10", "second"));
    QVERIFY(other.SetString(kNotes, "12", "new"));
    QVERIFY(other.SetString(kRoot, "YourName", "BOB"));
    QCOMPARE(text(kNotes, "10"), QStringLiteral("first"));
    QCOMPARE(text(QStringLiteral("software\\PLUMTAK1\\localnotes"), "10"), QStringLiteral("first"));
    QCOMPARE(text(kNotes, "12"), QStringLiteral("(none)"));
    QCOMPARE(text(kRoot, "yourname"), QStringLiteral("ANNE"));
    uint32_t number = 0;
    QVERIFY(reg.QueryDword(kNotes, "11", &number));
    QCOMPARE(number, 7u);
    // The buffer still counts: "first" and its zero need 6 bytes.
    QString value;
    QVERIFY(!reg.QueryString(kNotes, "10", 5, &value));
    QVERIFY(value.isEmpty());
    // The stamp stands still too, although the other connection has written three times since it
    // was taken.
    QCOMPARE(reg.Stamp(), inSpan);

    // Spans nest: the inner end changes nothing.
    reg.BeginReadCache();
    reg.EndReadCache();
    QCOMPARE(text(kNotes, "10"), QStringLiteral("first"));

    // The outermost end drops what was remembered: the stamp moves and the next reads come from
    // the store.
    reg.EndReadCache();
    QVERIFY(!(reg.Stamp() == inSpan));
    QCOMPARE(text(kNotes, "10"), QStringLiteral("second"));
    QCOMPARE(text(kNotes, "12"), QStringLiteral("new"));
    QCOMPARE(text(kRoot, "YourName"), QStringLiteral("BOB"));
}

// A connection's own writes must show through its read cache at once, and a failed write must
// empty the cache rather than leave it in doubt. The batch lies inside the span, so both are in
// force together for the first half.
void TestRegistry::readCacheKeepsOwnWrites()
{
    CTestEnv env;
    CRegistry other;
    CRegistry reg;
    QVERIFY(other.Open(env.RegistryPath()));
    QVERIFY(other.CreateKey(kNotes, "Note List"));
    QVERIFY(other.SetString(kNotes, "10", "first"));
    QVERIFY(other.SetString(kNotes, "11", "kept"));
    QVERIFY(reg.Open(env.RegistryPath()));

    auto text = [&reg](const QString& name) {
        QString value;
        return reg.QueryString(kNotes, name, 64, &value) ? value : QStringLiteral("(none)");
    };
    reg.BeginReadCache();
    reg.BeginBatch();
    QVERIFY(reg.PreloadKey(kNotes));
    const CRegistry::SStamp before = reg.Stamp();
    // What this object writes is read back at once, in the store and in memory alike.
    QVERIFY(reg.SetString(kNotes, "10", "rewritten"));
    QVERIFY(reg.SetDword(kNotes, "12", 0x31));
    QVERIFY(reg.DeleteValue(kNotes, "11"));
    QCOMPARE(text("10"), QStringLiteral("rewritten"));
    QCOMPARE(text("12"), QStringLiteral("1")); // the number's bytes read as text
    QCOMPARE(text("11"), QStringLiteral("(none)"));
    QVERIFY(!(reg.Stamp() == before)); // own writes still change the stamp
    QVERIFY(reg.EndBatch());
    // This check comes after EndBatch because RawRows reads through a separate connection. The
    // number 0x31 is stored as the integer 49, though it read back as the text "1" above, and the
    // deleted "11" has no row.
    QCOMPARE(RawRows(env.RegistryPath(), "SELECT name, data FROM value ORDER BY rowid"),
             QStringList({"10|rewritten", "12|49"}));

    // A write that fails leaves nothing remembered, so another program's change is seen.
    QVERIFY(other.SetString(kNotes, "10", "theirs"));
    // The span is still open, so the other connection's write stays hidden until the failing write
    // below makes the cache forget.
    QCOMPARE(text("10"), QStringLiteral("rewritten"));
    // The failing write goes to a different key from the one that was cached, and still the
    // remembered values of this one are dropped.
    QVERIFY(!reg.SetString(QStringLiteral("Software\\NoSuchKey"), "x", "y"));
    QCOMPARE(text("10"), QStringLiteral("theirs"));
    reg.EndReadCache();
}

void TestRegistry::caseInsensitive_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");

    QTest::newRow("same spelling") << kRoot << "YourName";
    QTest::newRow("key in upper case") << "SOFTWARE\\PLUMTAK1"
                                       << "YourName";
    QTest::newRow("name in lower case") << kRoot << "yourname";
    QTest::newRow("both in mixed case") << "sOFTWARE\\pLUMTAK1"
                                        << "YOURname";
}

// The key and value are created in one spelling and then found, rewritten and deleted through the
// row's spelling. The checks through kRoot show that all of it reached the same entry and that the
// first spelling is the one kept.
void TestRegistry::caseInsensitive()
{
    QFETCH(QString, key);
    QFETCH(QString, name);

    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(reg.SetString(kRoot, "YourName", "ANNE"));

    QVERIFY(reg.KeyExists(key));
    QCOMPARE(reg.KeyClass(key), QString("Application Global Data"));
    QString text;
    QVERIFY(reg.QueryString(key, name, 1024, &text));
    QCOMPARE(text, QString("ANNE"));

    // Writing in the other spelling rewrites the one value; opening the key keeps its class.
    QVERIFY(reg.CreateKey(key, "Other"));
    QCOMPARE(reg.KeyClass(kRoot), QString("Application Global Data"));
    QVERIFY(reg.SetString(key, name, "BOB"));
    QCOMPARE(reg.ValueNames(kRoot), QStringList{"YourName"});
    QVERIFY(reg.QueryString(kRoot, "YourName", 1024, &text));
    QCOMPARE(text, QString("BOB"));

    QVERIFY(reg.DeleteValue(key, name));
    QCOMPARE(reg.ValueCount(kRoot), 0);
}

void TestRegistry::missingKey()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));

    QVERIFY(!reg.KeyExists(kNotes));
    QCOMPARE(reg.KeyClass(kNotes), QString());
    // A missing key counts as -1, which tells it apart from an existing key without values, which
    // counts as 0. ValueNames makes no such difference and gives an empty list for both.
    QCOMPARE(reg.ValueCount(kNotes), -1);
    QVERIFY(!reg.SetString(kNotes, "10", "x"));
    QVERIFY(!reg.SetDword(kNotes, "10", 1));
    uint32_t number = 0;
    QVERIFY(!reg.QueryDword(kNotes, "10", &number));
    QString text;
    QVERIFY(!reg.EnumValue(kNotes, 0, 9, &text));
    QCOMPARE(reg.ValueNames(kNotes), QStringList());
    QVERIFY(!reg.DeleteValue(kNotes, "10"));
    // Flush and DeleteKey report a missing key as a failure, not as nothing to do.
    QVERIFY(!reg.Flush(kNotes));
    QVERIFY(!reg.DeleteKey(kNotes));
    // Writes into a missing key leave no trace for the key created afterwards.
    QVERIFY(reg.CreateKey(kNotes, "Note List"));
    QCOMPARE(reg.ValueCount(kNotes), 0);
}

void TestRegistry::keys()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));

    // An empty path is refused as a key, although an empty string is accepted as a value's name.
    QVERIFY(!reg.CreateKey("", "No Name"));
    QVERIFY(reg.CreateKey(kNotes, "Note List"));
    QVERIFY(reg.KeyExists(kNotes));
    QCOMPARE(reg.KeyClass(kNotes), QString("Note List"));
    QCOMPARE(reg.ValueCount(kNotes), 0);
    QVERIFY(reg.Flush(kNotes));
    // Keys are paths of their own: the parent is not made by the child.
    QVERIFY(!reg.KeyExists(kRoot));
    // Creating a key that exists succeeds but does not replace its class.
    QVERIFY(reg.CreateKey(kNotes, "Other Class"));
    QCOMPARE(reg.KeyClass(kNotes), QString("Note List"));
    QVERIFY(!reg.DeleteValue(kNotes, "10"));
}

void TestRegistry::deleteKey()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(reg.CreateKey(kNotes, "Note List"));
    QVERIFY(reg.SetString(kRoot, "10", "root value"));
    // The name "10" exists under both keys, so a delete that matched by name without the key would
    // be caught by the read of the root value.
    QVERIFY(reg.SetString(kNotes, "10", "note record"));
    QVERIFY(reg.SetDword(kNotes, "11", 5));

    QVERIFY(reg.DeleteKey(kNotes));
    QVERIFY(!reg.KeyExists(kNotes));
    QCOMPARE(reg.ValueCount(kNotes), -1);
    QVERIFY(!reg.DeleteKey(kNotes));

    // Another key with a value of the same name is left alone.
    QString text;
    QVERIFY(reg.QueryString(kRoot, "10", 1024, &text));
    QCOMPARE(text, QString("root value"));

    // Created again, the key is empty: none of its old values come back.
    QVERIFY(reg.CreateKey(kNotes, "Cached Data"));
    QCOMPARE(reg.KeyClass(kNotes), QString("Cached Data"));
    QCOMPARE(reg.ValueCount(kNotes), 0);
    QVERIFY(!reg.QueryString(kNotes, "10", 1024, &text));

    // Deleting the parent path leaves the key below it.
    QVERIFY(reg.SetString(kNotes, "12", "kept"));
    // Deletion does not reach further down: the longer path starts with the deleted one, yet keeps
    // its value.
    QVERIFY(reg.DeleteKey(kRoot));
    QCOMPARE(reg.ValueNames(kNotes), QStringList{"12"});
}

void TestRegistry::persistence()
{
    CTestEnv env;
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
        QVERIFY(reg.CreateKey(kNotes, "Note List"));
        QVERIFY(reg.SetString(kRoot, "YourName", "ANNE"));
        // With all bits set, a number that passed through a signed or narrower type on its way to
        // the file could come back changed.
        QVERIFY(reg.SetDword(kRoot, "TmpTime", 0xFFFFFFFF));
        for (const char* name : {"30", "10", "20"})
            QVERIFY(reg.SetString(kNotes, name, QString("record ") + name));
        // Rewriting the middle value before closing lets the second half check that its place in
        // the order is kept in the file, not just in memory.
        QVERIFY(reg.SetString(kNotes, "10", "record 10 again"));

        // Committed at once: a second connection sees the writes while the first is open.
        CRegistry other;
        QVERIFY(other.Open(env.RegistryPath()));
        QCOMPARE(other.ValueNames(kNotes), QStringList({"30", "10", "20"}));
        // Both connections are gone by the end of this block, so everything read below has to come
        // from the file.
        reg.Close();
        QVERIFY(!reg.IsOpen());
    }

    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QCOMPARE(reg.Path(), env.RegistryPath());
    QCOMPARE(reg.KeyClass(kRoot), QString("Application Global Data"));
    QCOMPARE(reg.KeyClass(kNotes), QString("Note List"));
    QString text;
    QVERIFY(reg.QueryString(kRoot, "YourName", 1024, &text));
    QCOMPARE(text, QString("ANNE"));
    int type = 0;
    QByteArray bytes;
    QVERIFY(reg.QueryValue(kRoot, "TmpTime", 4, &type, &bytes));
    QCOMPARE(type, int(REG_DWORD));
    QCOMPARE(bytes, QByteArray(4, '\xFF'));
    QCOMPARE(reg.ValueNames(kNotes), QStringList({"30", "10", "20"}));
    QVERIFY(reg.QueryString(kNotes, "10", 1024, &text));
    QCOMPARE(text, QString("record 10 again"));
}

// A write must be in the store by the time SetString returns. A child process writes and ends
// without closing, and the parent then reads the value with a new connection.
void TestRegistry::writeSurvivesSuddenEnd()
{
    CTestEnv env;
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(kNotes, "Note List"));
    }
    // The connection used for the set-up is closed before the fork, since SQLite connections must
    // not be carried over into a child process. The child opens its own.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Ends without closing anything, as a killed program would.
        CRegistry* reg = new CRegistry;
        const bool ok = reg->Open(env.RegistryPath()) && reg->SetString(kNotes, "10", "saved");
        // _exit skips destructors and exit handlers, so nothing gets a chance to finish the write.
        // The result travels in the exit code, because a QVERIFY failing here would just return
        // and let the child carry on as a second test run.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QString text;
    QVERIFY(reg.QueryString(kNotes, "10", 1024, &text));
    QCOMPARE(text, QString("saved"));
}

void TestRegistry::flushFillsDatabaseFile()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(reg.SetString(kRoot, "YourName", "ANNE"));
    // In write-ahead mode a committed write may still sit in the "-wal" file beside the database.
    // Flush has to bring it into the database file itself, or the copy taken below would lack the
    // name.
    QVERIFY(reg.Flush(kRoot));

    // A copy of the database file alone, as a backup tool might take it, holds the write.
    const QString copy = env.Root() + "/copy.db";
    QVERIFY(QFile::copy(env.RegistryPath(), copy));
    CRegistry restored;
    QVERIFY(restored.Open(copy));
    QString text;
    QVERIFY(restored.QueryString(kRoot, "YourName", 1024, &text));
    QCOMPARE(text, QString("ANNE"));
}

void TestRegistry::fileLayout()
{
    CTestEnv env;
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
        // The value is written through another spelling of the key, yet the row below shows the
        // spelling the key was created with.
        QVERIFY(reg.SetString("SOFTWARE\\PLUMTAK1", "YourName", "ANNE"));
        // The largest number must appear in the file as 4294967295 and not as -1.
        QVERIFY(reg.SetDword(kRoot, "TmpTime", 0xFFFFFFFF));
    }
    // Readable with the sqlite3 shell: the key's own spelling, typed data.
    QCOMPARE(RawRows(env.RegistryPath(),
                     "SELECT key, name, type, typeof(data), data FROM value ORDER BY rowid"),
             QStringList({"Software\\Plumtak1|YourName|1|text|ANNE",
                          "Software\\Plumtak1|TmpTime|4|integer|4294967295"}));
    QCOMPARE(RawRows(env.RegistryPath(), "SELECT path, class FROM key"),
             QStringList{"Software\\Plumtak1|Application Global Data"});
    // The write-ahead mode is recorded in the database file, which is why an unrelated connection
    // sees it after the store has closed.
    QCOMPARE(RawRows(env.RegistryPath(), "PRAGMA journal_mode"), QStringList{"wal"});
}

// "set" and "unset" are markers that the test interprets; any other text goes into the variable as
// it stands. An empty or relative path is ignored in favour of .config in the home folder, as the
// XDG rules ask for an absolute one.
void TestRegistry::defaultPath_data()
{
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<bool>("used");

    QTest::newRow("XDG_CONFIG_HOME set") << "set" << true;
    QTest::newRow("XDG_CONFIG_HOME unset") << "unset" << false;
    QTest::newRow("XDG_CONFIG_HOME empty") << "" << false;
    QTest::newRow("XDG_CONFIG_HOME relative") << "relative/config" << false;
}

void TestRegistry::defaultPath()
{
    QFETCH(QString, configHome);
    QFETCH(bool, used);

    CTestEnv env;
    // For "set" neither branch runs, and the variable keeps the value it has under CTestEnv.
    if (configHome == "unset")
        qunsetenv("XDG_CONFIG_HOME");
    else if (configHome != "set")
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    QCOMPARE(CRegistry::DefaultPath(),
             used ? env.RegistryPath() : env.Home() + "/.config/Plumtak1/registry.db");
}

void TestRegistry::createsFolderAndFile()
{
    CTestEnv env;
    // Makes sure the folder is really absent beforehand, so that its existence afterwards is the
    // work of Open.
    QVERIFY(!QFile::exists(env.ConfigHome() + "/Plumtak1"));
    CRegistry reg;
    QVERIFY(reg.Open(CRegistry::DefaultPath()));
    QVERIFY(QFileInfo(env.ConfigHome() + "/Plumtak1").isDir());
    QVERIFY(QFileInfo(env.RegistryPath()).isFile());
    // The store may hold the personal code's hash: owner-only.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Masks out the owner's bits and expects none of the group and other read or write bits to be
    // left.
    QCOMPARE(QFile::permissions(env.RegistryPath()) & others, QFile::Permissions());
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));

    CRegistry deep;
    // Three folders are missing above this file, so Open has to create the whole chain and not
    // just the last one.
    const QString deepPath = env.Root() + "/a/b/c/registry.db";
    QVERIFY(deep.Open(deepPath));
    QVERIFY(deep.CreateKey(kRoot, "Application Global Data"));
    QVERIFY(QFileInfo(deepPath).isFile());
}

void TestRegistry::emptyFileBecomesStore()
{
    CTestEnv env;
    QVERIFY(QDir().mkpath(env.ConfigHome() + "/Plumtak1"));
    // SQLite takes a file of zero length as a database with nothing in it yet, so this counts as a
    // new store. A file with even a few other bytes is refused as damaged, which refusedFiles
    // checks.
    QVERIFY(PutFile(env.RegistryPath(), QByteArray()));
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
        QVERIFY(reg.SetString(kRoot, "YourName", "ANNE"));
    }
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    QCOMPARE(reg.ValueNames(kRoot), QStringList{"YourName"});
}

// Three kinds of refusal are told apart: content that is not a sound database, a sound database
// whose tables are not the store's own, and a file whose permissions are in the way. One
// additional table is enough to make a complete registry foreign.
void TestRegistry::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");

    const int damaged = int(CRegistry::EFailure::Damaged);
    const int foreign = int(CRegistry::EFailure::Foreign);
    const int cannotOpen = int(CRegistry::EFailure::CannotOpen);
    QTest::newRow("text file") << "text" << damaged;
    QTest::newRow("a few bytes") << "short" << damaged;
    QTest::newRow("random bytes") << "random" << damaged;
    QTest::newRow("database header and zeros") << "header" << damaged;
    QTest::newRow("truncated registry") << "truncated" << damaged;
    QTest::newRow("registry with a damaged page") << "damaged" << damaged;
    QTest::newRow("damaged registry with a journal not yet copied in")
        << "damaged with journal" << damaged;
    QTest::newRow("another program's database") << "foreign" << foreign;
    QTest::newRow("registry with a table of another program") << "extra table" << foreign;
    QTest::newRow("unreadable registry") << "unreadable" << cannotOpen;
    QTest::newRow("read-only registry") << "read-only" << cannotOpen;
}

// Builds a file of the row's kind, records its bytes, its journal and the folder's listing, and
// then expects Open to fail for the right reason and leave all three as they were.
void TestRegistry::refusedFiles()
{
    QFETCH(QString, kind);

    if ((kind == "unreadable" || kind == "read-only") && IsRoot())
        QSKIP("permissions do not stop root");

    CTestEnv env;
    const QString folder = env.ConfigHome() + "/Plumtak1";
    const QString path = env.RegistryPath();
    QVERIFY(QDir().mkpath(folder));
    if (kind == "text") {
        QByteArray text;
        while (text.size() < 8192)
            text += "[Users]\nANNE=Anne Martin\n";
        QVERIFY(PutFile(path, text));
    } else if (kind == "short") {
        QVERIFY(PutFile(path, "0123456789"));
    } else if (kind == "random") {
        QByteArray bytes(16384, '\0');
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(42);
        std::generate(bytes.begin(), bytes.end(), [&random] { return char(random.bounded(256)); });
        QVERIFY(PutFile(path, bytes));
    } else if (kind == "header") {
        // The length 16 includes the literal's terminating zero, which belongs to SQLite's file
        // header. With 4080 zeros after it the file is exactly 4096 bytes, so it starts like a
        // database but has nothing valid behind that start.
        QVERIFY(PutFile(path, QByteArray("SQLite format 3", 16) + QByteArray(4080, '\0')));
    } else if (kind == "truncated") {
        QVERIFY(BuildRegistry(path));
        QFile file(path);
        // The header and the first pages stay whole, so the loss cannot be seen from the start of
        // the file alone.
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == "damaged") {
        QVERIFY(BuildRegistry(path));
        QByteArray bytes = FileBytes(path);
        // Clearing the low 12 bits rounds down to a multiple of 4096, so that exactly one page is
        // overwritten. For a file of 250,000 bytes the half is 125,000 and the page starts at
        // 122,880, which is 30 * 4096.
        const qsizetype page = (bytes.size() / 2) & ~qsizetype(4095);
        bytes.replace(page, 4096, QByteArray(4096, '\xA5'));
        QVERIFY(PutFile(path, bytes));
    } else if (kind == "damaged with journal") {
        // A program that ended before copying its last write from the journal into the file.
        QVERIFY(BuildRegistry(path));
        sqlite3* db = nullptr;
        QVERIFY(sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK);
        // The last connection to close normally copies the journal into the database and deletes
        // it. This setting turns that off, so the update stays behind in the "-wal" file.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        QVERIFY(sqlite3_exec(db, "UPDATE value SET data = 'BOB' WHERE name = 'YourName'", nullptr,
                             nullptr, nullptr) == SQLITE_OK);
        sqlite3_close(db);
        // Confirms that the journal is really there; without it, this row would repeat the plain
        // damaged one.
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
        QByteArray bytes = FileBytes(path);
        const qsizetype page = (bytes.size() / 2) & ~qsizetype(4095);
        bytes.replace(page, 4096, QByteArray(4096, '\xA5'));
        QVERIFY(PutFile(path, bytes));
    } else if (kind == "foreign") {
        QVERIFY(RawExec(path, "CREATE TABLE notes (id INTEGER, text TEXT);"
                              "INSERT INTO notes VALUES (1, 'hello');"));
    } else if (kind == "extra table") {
        QVERIFY(BuildRegistry(path));
        QVERIFY(RawExec(path, "CREATE TABLE extra (x)"));
    } else {
        QVERIFY(BuildRegistry(path));
    }
    // The snapshot comes before the permissions are taken away, because afterwards an unreadable
    // file could not be read for it.
    const QByteArray before = FileBytes(path);
    const QByteArray journalBefore = FileBytes(path + "-wal");
    const QStringList listing = Listing(folder);
    // An empty snapshot would make the comparison at the end prove nothing.
    QVERIFY(!before.isEmpty());
    if (kind == "unreadable")
        QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
    if (kind == "read-only")
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));

    CRegistry reg;
    QVERIFY(!reg.Open(path));
    QVERIFY(!reg.IsOpen());
    // A damaged file is told apart from one that is only in the way, with its reason.
    QFETCH(int, failure);
    QCOMPARE(int(reg.Failure()), failure);
    QVERIFY(!reg.FailureText().isEmpty());
    // After a refusal the object has no store behind it, so a write fails instead of starting a
    // new one.
    QVERIFY(!reg.CreateKey(kRoot, "Application Global Data"));

    // Access has to come back before the bytes can be compared.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(FileBytes(path), before);
    QCOMPARE(FileBytes(path + "-wal"), journalBefore);
    // Opening a database in write-ahead mode can leave "-wal" and "-shm" files next to it; an
    // unchanged listing shows that the refused attempt left none.
    QCOMPARE(Listing(folder), listing);
}

void TestRegistry::unusablePaths_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("folder under a file") << "under file";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("empty path") << "empty";
    QTest::newRow("folder in a read-only folder") << "read-only folder";
}

void TestRegistry::unusablePaths()
{
    QFETCH(QString, kind);

    if (kind == "read-only folder" && IsRoot())
        QSKIP("permissions do not stop root");

    CTestEnv env;
    // Stays empty for the "empty" row, which has no branch of its own.
    QString path;
    if (kind == "under file") {
        QVERIFY(PutFile(env.Root() + "/plain", "not a folder"));
        path = env.Root() + "/plain/Plumtak1/registry.db";
    } else if (kind == "folder") {
        path = env.Root() + "/registry.db";
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "read-only folder") {
        QVERIFY(QDir().mkpath(env.Root() + "/locked"));
        // The folder can be listed and entered but nothing can be created in it, so making the
        // subfolder for the store has to fail.
        QVERIFY(QFile::setPermissions(env.Root() + "/locked", QFile::ReadOwner | QFile::ExeOwner));
        path = env.Root() + "/locked/Plumtak1/registry.db";
    }
    const QStringList listing = Listing(env.Root());

    CRegistry reg;
    QVERIFY(!reg.Open(path));
    QVERIFY(!reg.IsOpen());
    // A path that cannot be used says nothing about the content of a store, so it must not be
    // reported as damage.
    QVERIFY(reg.Failure() != CRegistry::EFailure::Damaged);
    // Compares two truth values: the failure must be NotAFile for the folder row and must be
    // something else for the other rows.
    QCOMPARE(reg.Failure() == CRegistry::EFailure::NotAFile, kind == "folder");
    QCOMPARE(Listing(env.Root()), listing);
    QVERIFY(!QFileInfo(path).isFile());
    if (kind == "read-only folder")
        QFile::setPermissions(env.Root() + "/locked",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestRegistry::busyStoreIsNotDamaged_data()
{
    QTest::addColumn<QString>("holder");
    // A write transaction lets readers on: the store opens and its first write waits; an
    // exclusive lock keeps even the examination of the file out.
    QTest::newRow("write transaction") << "BEGIN IMMEDIATE";
    QTest::newRow("exclusive lock") << "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE";
}

// A store locked by another process must be reported as Busy, whether the lock already stops Open
// or first shows at a write, and its file must stay as it is.
void TestRegistry::busyStoreIsNotDamaged()
{
    QFETCH(QString, holder);
    CTestEnv env;
    const QString path = env.RegistryPath();
    QVERIFY(BuildRegistry(path));
    const QByteArray before = FileBytes(path);

    // Another process holds the store, as the sqlite3 shell does in a transaction.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // The holder counts as ready when its lock statement and a read of the table have both
        // succeeded.
        const bool held =
            sqlite3_exec(db, holder.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM value", nullptr, nullptr, nullptr) == SQLITE_OK;
        // Told through a file: the parent waits for it, then for this process to be killed.
        PutFile(path + ".held", held ? "1" : "0");
        // Waits for signals in a loop, so the transaction is neither committed nor rolled back by
        // the child itself; it ends when the parent kills the process.
        for (;;)
            ::pause();
    }
    // Polling for up to ten seconds makes sure the lock is in place before the store is opened;
    // opening earlier could succeed without meeting it.
    QTRY_COMPARE_WITH_TIMEOUT(FileBytes(path + ".held"), QByteArray("1"), 10000);
    QFile::remove(path + ".held");

    CRegistry reg;
    const bool opened = reg.Open(path);
    bool wrote = false;
    if (opened)
        wrote = reg.CreateKey(kRoot, "Application Global Data") &&
                reg.SetString(kRoot, "YourName", "BOB");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // The checks come after the child is killed and reaped, because a failing check returns from
    // the test at once and would leave the holder running.
    QVERIFY(!wrote);
    QCOMPARE(reg.Failure(), CRegistry::EFailure::Busy);
    QVERIFY(!reg.IsDamaged());
    // Compares the database file byte for byte, so neither the attempt nor the killed transaction
    // may have changed it.
    QCOMPARE(FileBytes(path), before);
    // Once the other program lets go, the store is as it was.
    CRegistry again;
    QVERIFY(again.Open(path));
    QString name;
    QVERIFY(again.QueryString(kRoot, "YourName", 1024, &name));
    QCOMPARE(name, QString("ANNE"));
}

void TestRegistry::damageNoticedOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("page overwritten") << "page";
    QTest::newRow("file cut short") << "truncated";
}

void TestRegistry::damageNoticedOnce()
{
    // The file is damaged while the store is open (a failing disk, another program): the
    // next reads and writes that reach the damage say so, and the store tells it once.
    QFETCH(QString, kind);
    CTestEnv env;
    const QString path = env.RegistryPath();
    // Larger than what the connection keeps in memory: what it reads next comes from the file.
    QVERIFY(BuildRegistry(path, 4000));
    CRegistry reg;
    int told = 0;
    // Set before Open, so that a report at any point from there on is counted.
    reg.m_fnDamaged = [&told] { ++told; };
    QVERIFY(reg.Open(path));
    QString value;
    // A good read first shows that the store was sound when opened, so the damage found later is
    // the damage done below.
    QVERIFY(reg.QueryString(kRoot, "YourName", 1024, &value));
    QVERIFY(!reg.IsDamaged());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (kind == "page") {
        const qint64 size = file.size();
        // Overwrites every second page of 4096 bytes, starting with the third. The first two pages
        // stay whole, and with half of the rest spoiled, a pass over all the notes is bound to
        // meet some of it.
        for (qint64 at = 8192; at < size; at += 8192) {
            file.seek(at);
            file.write(QByteArray(4096, '\xA5'));
        }
    } else {
        // The open connection still expects the old size, so pages in the last two thirds are
        // simply no longer there to read.
        QVERIFY(file.resize(file.size() / 3));
    }
    file.close();

    // Every note is read and written again, as a start and the saves do.
    int failures = 0;
    // The same range of names that BuildRegistry wrote. The size 8192 leaves room for 4000
    // characters and the zero, so a failed read is not a matter of the buffer.
    for (int i = 10; i < 1010; ++i) {
        QString record;
        if (!reg.QueryString(kNotes, QString::number(i), 8192, &record))
            ++failures;
        if (!reg.SetString(kNotes, QString::number(i), "x"))
            ++failures;
    }
    // The exact number is left open, since it depends on which pages hold which notes and on what
    // is still in memory.
    QVERIFY(failures > 0);
    QVERIFY(reg.IsDamaged());
    QCOMPARE(reg.Failure(), CRegistry::EFailure::Damaged);
    // However many reads and writes failed in the loop, the callback must have run a single time.
    QCOMPARE(told, 1);
    // A store opened again is told again.
    reg.Close();
    CRegistry fresh;
    // A new connection finds the damage while opening and refuses, where the one already open
    // could report it only as reads and writes met it.
    QVERIFY(!fresh.Open(path));
    QCOMPARE(fresh.Failure(), CRegistry::EFailure::Damaged);
}

// SetAside works on files alone, so plain texts serve as the store and its journal. The two must
// move together and keep matching names, because SQLite looks for a journal at the database's name
// with "-wal" added.
void TestRegistry::setAsideKeepsFileAndJournal()
{
    CTestEnv env;
    const QString path = env.RegistryPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(PutFile(path, "first damaged file"));
    QVERIFY(PutFile(path + "-wal", "its journal"));

    const QString aside = CRegistry::SetAside(path);
    QCOMPARE(aside, path + ".damaged");
    QCOMPARE(FileBytes(aside), QByteArray("first damaged file"));
    QCOMPARE(FileBytes(aside + "-wal"), QByteArray("its journal"));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + "-wal"));

    // A second one never replaces the first.
    QVERIFY(PutFile(path, "second damaged file"));
    // The plain ".damaged" name is taken, so a number is added, starting with 2.
    const QString second = CRegistry::SetAside(path);
    QCOMPARE(second, path + ".damaged-2");
    QCOMPARE(FileBytes(aside), QByteArray("first damaged file"));
    QCOMPARE(FileBytes(second), QByteArray("second damaged file"));

    // A new store then opens at the path, without the old journal.
    CRegistry reg;
    QVERIFY(reg.Open(path));
    QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
    // With no file at the path there is nothing to move, and the empty result says so.
    QVERIFY(CRegistry::SetAside(env.Root() + "/nothing-here").isEmpty());
}

void TestRegistry::holdersNameTheProgram()
{
    CTestEnv env;
    const QString path = env.RegistryPath();
    QVERIFY(BuildRegistry(path));
    // sleep stands for the program that keeps the store open.
    QProcess holder;
    // The path reaches the script as $0, so its characters need no escaping. The shell opens the
    // file as descriptor 3 and then replaces itself with sleep, which keeps both the descriptor
    // and the process id, so the id QProcess reports is the one to look for.
    holder.start("sh", {"-c", "exec 3<\"$0\"; exec sleep 60", path});
    QVERIFY(holder.waitForStarted());
    const QString expected = QStringLiteral("sleep (pid %1)").arg(holder.processId());
    // waitForStarted returns once the shell runs, which may be before it has opened the file and
    // become sleep, so the list is polled.
    QTRY_VERIFY_WITH_TIMEOUT(CRegistry::Holders(path).contains(expected), 10000);
    // This process's own connection is not another program.
    CRegistry reg;
    QVERIFY(reg.Open(path));
    // An exact comparison, made while this process has the store open as well: the list must hold
    // sleep and nothing else.
    QCOMPARE(CRegistry::Holders(path), QStringList{expected});
    holder.kill();
    holder.waitForFinished();
    QTRY_VERIFY(CRegistry::Holders(path).isEmpty());
}

void TestRegistry::salvageFromDamagedStore_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("later pages overwritten") << "tail"
                                             << "/home/anne/Notes";
    QTest::newRow("index pages overwritten") << "index"
                                             << "/home/anne/Notes";
    QTest::newRow("not a database") << "garbage"
                                    << "";
}

void TestRegistry::salvageFromDamagedStore()
{
    // What a damaged store still holds is read without writing anything to it.
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    CTestEnv env;
    const QString path = env.RegistryPath();
    {
        CRegistry reg;
        QVERIFY(reg.Open(path));
        QVERIFY(reg.CreateKey(kRoot, "Application Global Data"));
        // Written ahead of the thousand notes, so its row lies near the start of the file, outside
        // the half that the "tail" damage overwrites.
        QVERIFY(reg.SetString(kRoot, "NotePath", "/home/anne/Notes"));
        QVERIFY(reg.CreateKey(kNotes, "Note List"));
        for (int i = 10; i < 1010; ++i)
            QVERIFY(reg.SetString(kNotes, QString::number(i), QString(300, 'n')));
        // Brings all the writes into the database file, so that the journal files can be removed
        // below without losing any.
        QVERIFY(reg.Flush(kNotes));
    }
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    QByteArray bytes = FileBytes(path);
    if (damage == "tail") {
        // Rounded down to a page boundary as in refusedFiles, but this time everything from there
        // to the end is overwritten.
        const qsizetype from = (bytes.size() / 2) & ~qsizetype(4095);
        bytes.replace(from, bytes.size() - from, QByteArray(bytes.size() - from, '\xA5'));
    } else if (damage == "index") {
        // Every page of the index on key and name.
        const QStringList pages =
            RawRows(path, "SELECT pageno FROM dbstat WHERE name = 'sqlite_autoindex_value_1'");
        // dbstat is an optional part of SQLite. Without it the query cannot be prepared and
        // RawRows returns an empty list, so the row is skipped instead of running with undamaged
        // bytes.
        if (pages.isEmpty())
            QSKIP("this SQLite has no dbstat table to find the index pages with");
        // SQLite numbers its pages from 1, so page 5 starts at byte 4 * 4096 = 16,384. The table's
        // own pages are left alone, so the value is still in the file though the index can no
        // longer lead to it.
        for (const QString& page : pages)
            bytes.replace((page.toLongLong() - 1) * 4096, 4096, QByteArray(4096, '\xA5'));
    } else {
        bytes = QByteArray("not a database\n").repeated(1000);
    }
    QVERIFY(PutFile(path, bytes));
    const QStringList listing = Listing(QFileInfo(path).path());

    CRegistry reg;
    // Open refuses all three files; SalvageString is a separate way in that returns what it can
    // find without an open store.
    QVERIFY(!reg.Open(path));
    QCOMPARE(reg.Failure(), CRegistry::EFailure::Damaged);
    QCOMPARE(CRegistry::SalvageString(path, kRoot, "NotePath"), expected);
    // A name that was never stored gives an empty string, the same result as a file with nothing
    // to recover.
    QCOMPARE(CRegistry::SalvageString(path, kRoot, "Missing"), QString());
    // Salvaging must leave the damaged file byte for byte as it was and add no file beside it.
    QCOMPARE(FileBytes(path), bytes);
    QCOMPARE(Listing(QFileInfo(path).path()), listing);
}

// Runs the tests under a QCoreApplication, so no display is needed. The include below it brings in
// the meta-object code for the class, which is required because a Q_OBJECT class is defined in a
// source file rather than in a header.
QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
