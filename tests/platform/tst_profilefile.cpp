/*
 * Exercises the ProfileFile functions on real INI files in temporary folders: reading, writing,
 * deleting, large files, several processes at once and a lock held by someone else. Most tests
 * follow one path: Put writes exact bytes, a ProfileFile call works on them, and FileBytes or a
 * second read shows the outcome. Entries then shows whether a stray file stayed in the folder. The
 * concurrent and signal tests start the child_profilewriter program, and the lock tests hold a
 * CPeerLock. The lock wait time is shared by the whole process, so a test that changes it must put
 * it back.
 */
#include "platform/ProfileFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PeerLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace {

/** Bytes of a literal, embedded zero bytes included. */
template <size_t N> QByteArray Bytes(const char (&s)[N])
{
    // N counts the terminating zero of the literal, which is left out. Passing the length matters:
    // built from the pointer alone, the array would end at the first zero byte inside the content.
    return QByteArray(s, N - 1);
}

// True only if every byte was written and flushed, so a test never goes on with half a file. Old
// content is cut off first.
bool Put(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(content) == content.size() && f.flush();
}

/** Every name in the folder, hidden ones included. */
QStringList Entries(const QString& dir)
{
    // Hidden names are included so that a leftover temporary or lock file starting with a dot is
    // noticed.
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Differs from QByteArray(""), which is empty but not null and stands for an existing file without
// content. writeString() tells the two apart with isNull().
const QByteArray kNoFile; // a null content: the file does not exist

using WriteOp = std::function<bool(const QString& path)>;

/**
 * Runs op on a thread; false in *returned when it did not come back within limitMs. The
 * file that thread found busy goes to *busy.
 */
bool RunWithin(const WriteOp& op, const QString& path, int limitMs, bool* returned, QString* busy,
               CPeerLock* peer)
{
    // BusyPath is asked on the same thread as the operation and straight after it. Both out
    // parameters are safe to read after done.get(), which waits for the thread to end.
    auto done = std::async(std::launch::async, [&] {
        const bool result = op(path);
        *busy = ProfileFile::BusyPath();
        return result;
    });
    *returned = done.wait_for(std::chrono::milliseconds(limitMs)) == std::future_status::ready;
    // The release has to come before get(): the future waits for its thread, also in its
    // destructor, so a write stuck on the lock would hang the test program itself.
    if (!*returned)
        peer->Release(); // so that the hanging write can end and the test with it
    return done.get();
}

} // namespace

// Lets a WriteOp be the type of a test data column. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(WriteOp)

class tst_ProfileFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls each slot once for every row that the slot of the same name ending in _data
    // has added.
    void readString_data();
    void readString();
    void readInt_data();
    void readInt();
    void keyList_data();
    void keyList();
    void sectionList_data();
    void sectionList();
    void missingFile();

    void writeString_data();
    void writeString();
    void repeatedWritesKeepOneLine_data();
    void repeatedWritesKeepOneLine();
    void roundTrip_data();
    void roundTrip();
    void lineBreaksCannotInject_data();
    void lineBreaksCannotInject();
    void unstorableKeysRefused_data();
    void unstorableKeysRefused();
    void deleteKey_data();
    void deleteKey();
    void deleteSection_data();
    void deleteSection();
    void writeFailures_data();
    void writeFailures();
    void permissionsKept_data();
    void permissionsKept();

    void oversizedFileReadsEmptyAndStays();
    void manyMegabyteFile();

    void concurrentWriters_data();
    void concurrentWriters();

    void peerLockBoundsTheWait_data();
    void peerLockBoundsTheWait();
    void shortPeerLockIsWaitedFor();
    void stopSignalEndsTheWait();
};

// ---------------------------------------------------------------------------------------
// Reading

void tst_ProfileFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("def");
    // Counted as for a C buffer, with one place for the terminating zero: a size of 5 leaves room
    // for 4 characters.
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<QString>("expected");

    const QString d = QStringLiteral("dflt");
    QTest::newRow("plain value") << Bytes("[Users]\nANNE=Anne Martin\n") << "Users"
                                 << "ANNE" << d << 256 << "Anne Martin";
    QTest::newRow("section without case") << Bytes("[USERS]\nANNE=x\n") << "users"
                                          << "ANNE" << d << 256 << "x";
    QTest::newRow("key without case") << Bytes("[Users]\nanne=x\n") << "Users"
                                      << "Anne" << d << 256 << "x";
    // The file holds a capital A umlaut and the request a small one. Folding only the ASCII
    // letters would not match them.
    QTest::newRow("non-ASCII names without case")
        << Bytes("[\xC3\x84rger]\n\xC3\x96l=x\n") << QString::fromUtf8("\xC3\xA4RGER")
        << QString::fromUtf8("\xC3\xB6L") << d << 256 << "x";
    QTest::newRow("blanks around key and value") << Bytes("[S]\n  key \t=   a value \t \n") << "S"
                                                 << "key" << d << 256 << "a value";
    QTest::newRow("blanks inside the header") << Bytes("  [ S ]  \nk=v\n") << "S"
                                              << "k" << d << 256 << "v";
    QTest::newRow("names asked with blanks") << Bytes("[S]\nk=v\n") << " S "
                                             << "\tk " << d << 256 << "v";
    QTest::newRow("one pair of quotes removed") << Bytes("[S]\nk=\"quoted value\"\n") << "S"
                                                << "k" << d << 256 << "quoted value";
    // Two quotes stand at each end; the outer pair goes and "x" keeps the inner one.
    QTest::newRow("only one pair removed") << Bytes("[S]\nk=\"\"x\"\"\n") << "S"
                                           << "k" << d << 256 << "\"x\"";
    // The order matters: blanks outside the quotes are trimmed first, then the pair is removed,
    // and what was inside is not trimmed again. This is how a value can keep blanks at its ends.
    QTest::newRow("blanks inside quotes kept") << Bytes("[S]\nk=  \"  a  \"  \n") << "S"
                                               << "k" << d << 256 << "  a  ";
    QTest::newRow("unbalanced quote kept") << Bytes("[S]\nk=\"abc\n") << "S"
                                           << "k" << d << 256 << "\"abc";
    // One quote character is both first and last in the value, but it is no pair and must stay.
    QTest::newRow("lone quote kept") << Bytes("[S]\nk=\"\n") << "S"
                                     << "k" << d << 256 << "\"";
    QTest::newRow("single quotes kept") << Bytes("[S]\nk='abc'\n") << "S"
                                        << "k" << d << 256 << "'abc'";
    QTest::newRow("CRLF line ends") << Bytes("[S]\r\nk=v\r\nm=w\r\n") << "S"
                                    << "m" << d << 256 << "w";
    QTest::newRow("lone CR line ends") << Bytes("[S]\rk=v\rm=w\r") << "S"
                                       << "m" << d << 256 << "w";
    QTest::newRow("lone CR, key on the section line's heels")
        << Bytes("[Users]\rANNE=Anne") << "Users"
        << "ANNE" << d << 256 << "Anne";
    QTest::newRow("mixed line ends") << Bytes("[S]\r\na=1\rb=2\nc=3\r") << "S"
                                     << "c" << d << 256 << "3";
    // If a lone CR did not end a line, the whole file would be one line and the key of [T] could
    // not be told from that of [S].
    QTest::newRow("lone CR does not join a key to the section")
        << Bytes("[S]\rk=v\r[T]\rk=t\r") << "T"
        << "k" << d << 256 << "t";
    QTest::newRow("no final line end") << Bytes("[S]\nk=last") << "S"
                                       << "k" << d << 256 << "last";
    QTest::newRow("CRLF and no final line end") << Bytes("[S]\r\nk=v") << "S"
                                                << "k" << d << 256 << "v";
    // A key that is present with nothing after the equals sign has been found, so the default must
    // not replace it.
    QTest::newRow("empty value is not the default") << Bytes("[S]\nk=\n") << "S"
                                                    << "k" << d << 256 << "";
    QTest::newRow("missing key gives default") << Bytes("[S]\nk=v\n") << "S"
                                               << "j" << d << 256 << d;
    QTest::newRow("missing section gives default") << Bytes("[S]\nk=v\n") << "T"
                                                   << "k" << d << 256 << d;
    QTest::newRow("key of another section") << Bytes("[A]\nk=1\n[B]\nj=2\n") << "B"
                                            << "k" << d << 256 << d;
    QTest::newRow("key before any section") << Bytes("k=orphan\n[S]\nj=1\n") << "S"
                                            << "k" << d << 256 << d;
    QTest::newRow("line without equals sign skipped")
        << Bytes("[S]\nthis line has no equals sign\nk=v\n") << "S"
        << "k" << d << 256 << "v";
    QTest::newRow("line without equals sign is no key")
        << Bytes("[S]\nthis line has no equals sign\n") << "S"
        << "this line has no equals sign" << d << 256 << d;
    QTest::newRow("comment is no key") << Bytes("[S]\n;k=commented\nk=v\n") << "S"
                                       << "k" << d << 256 << "v";
    // Names compare without case, so K repeats k. Writing follows the same rule and changes the
    // first one; otherwise a written value could not be read back.
    QTest::newRow("first duplicate wins") << Bytes("[S]\nk=first\nK=second\n") << "S"
                                          << "k" << d << 256 << "first";
    // Copies of a section act as one for a search: c is found in the second [s] although the first
    // [S] lacks it.
    QTest::newRow("section repeated later") << Bytes("[S]\na=1\n[T]\nb=2\n[s]\nc=3\n") << "S"
                                            << "c" << d << 256 << "3";
    QTest::newRow("equals sign in value") << Bytes("[S]\nk=a=b\n") << "S"
                                          << "k" << d << 256 << "a=b";
    QTest::newRow("text after the header") << Bytes("[S] ; note\nk=v\n") << "S"
                                           << "k" << d << 256 << "v";
    // A header without its closing bracket is an ordinary unusable line. It does not end [S], so k
    // still belongs there.
    QTest::newRow("broken header is skipped") << Bytes("[S]\n[broken\nk=v\n") << "S"
                                              << "k" << d << 256 << "v";
    // The three bytes of the mark come before the bracket. Left in place they would hide the first
    // header, and with it the keys below.
    QTest::newRow("byte order mark") << Bytes("\xEF\xBB\xBF[S]\nk=v\n") << "S"
                                     << "k" << d << 256 << "v";
    // The row has a zero byte in the middle of a line, which reaches the file only because Bytes()
    // passes the length along.
    QTest::newRow("invalid UTF-8 and zero bytes skipped")
        << Bytes("[S]\n\xFF\xFE\x00garbage\n\x00\x01=\x02\nk=v\n") << "S"
        << "k" << d << 256 << "v";
    QTest::newRow("cut to buffer size") << Bytes("[S]\nk=abcdefgh\n") << "S"
                                        << "k" << d << 5 << "abcd";
    QTest::newRow("exact fit") << Bytes("[S]\nk=abcdefgh\n") << "S"
                               << "k" << d << 9 << "abcdefgh";
    // Quotes go first, then the cut: 4 leaves 3 characters, "abc". In the other order the result
    // would begin with the quote and lose a letter.
    QTest::newRow("cut after removing quotes") << Bytes("[S]\nk=\"abcdef\"\n") << "S"
                                               << "k" << d << 4 << "abc";
    // One place is taken by the terminating zero and nothing is left for text. The next row asks
    // for no space at all and gets the same empty answer.
    QTest::newRow("buffer of one gives empty") << Bytes("[S]\nk=abc\n") << "S"
                                               << "k" << d << 1 << "";
    QTest::newRow("buffer of zero gives empty") << Bytes("[S]\nk=abc\n") << "S"
                                                << "k" << d << 0 << "";
    QTest::newRow("default cut too") << Bytes("[S]\n") << "S"
                                     << "k"
                                     << "defaultvalue" << 4 << "def";
    // Four letters of two bytes each. A size of 3 leaves two letters, which are four bytes in the
    // file.
    QTest::newRow("cut counts characters, not bytes")
        << Bytes("[S]\nk=\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\n") << "S"
        << "k" << d << 3 << QString::fromUtf8("\xC3\xA4\xC3\xB6");
    // Size 2 leaves one character, and an emoji counts as one although it takes two QChars. A cut
    // by QChar would leave half a pair, which is no valid text.
    QTest::newRow("cut keeps a surrogate pair whole")
        << Bytes("[S]\nk=\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n") << "S"
        << "k" << d << 2 << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void tst_ProfileFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, def);
    QFETCH(int, bufferSize);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, content));
    QCOMPARE(ProfileFile::ReadString(path, section, key, def, bufferSize), expected);
}

void tst_ProfileFile::readInt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << Bytes("[S]\nk=42\n") << 42;
    QTest::newRow("negative with text after") << Bytes("[S]\nk=-17 apples\n") << -17;
    QTest::newRow("plus sign") << Bytes("[S]\nk=+5\n") << 5;
    QTest::newRow("blanks before") << Bytes("[S]\nk=   12\n") << 12;
    QTest::newRow("quoted") << Bytes("[S]\nk=\"7\"\n") << 7;
    QTest::newRow("blanks inside quotes") << Bytes("[S]\nk=\" 8 \"\n") << 8;
    // The length of the digit string alone must not count as overflow: the zeros add nothing and
    // the value is 42.
    QTest::newRow("leading zeros") << Bytes("[S]\nk=0000000000000000000000042\n") << 42;
    // Reading stops at the first character that is no decimal digit, here the x.
    QTest::newRow("hexadecimal is read as its leading zero") << Bytes("[S]\nk=0x1F\n") << 0;
    // Values beyond the range of int stop at its ends instead of wrapping round to some other
    // number. The rows below do the same for the negative end and check that INT_MIN itself is
    // still read exactly.
    QTest::newRow("above the int range") << Bytes("[S]\nk=99999999999999999999\n") << INT_MAX;
    QTest::newRow("below the int range") << Bytes("[S]\nk=-99999999999999999999\n") << INT_MIN;
    QTest::newRow("lowest int") << Bytes("[S]\nk=-2147483648\n") << INT_MIN;
    // Without a single digit there is no number, and the default is returned rather than 0. The
    // default used in readInt() is -99, which none of the rows has in its file, so it cannot be
    // mistaken for a value read.
    QTest::newRow("no digits gives default") << Bytes("[S]\nk=abc\n") << -99;
    QTest::newRow("sign only gives default") << Bytes("[S]\nk=-\n") << -99;
    QTest::newRow("empty value gives default") << Bytes("[S]\nk=\n") << -99;
    QTest::newRow("missing key gives default") << Bytes("[S]\nj=1\n") << -99;
    QTest::newRow("key without case") << Bytes("[s]\nK=3\n") << 3;
}

void tst_ProfileFile::readInt()
{
    QFETCH(QByteArray, content);
    QFETCH(int, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, content));
    QCOMPARE(ProfileFile::ReadInt(path, "S", "k", -99), expected);
}

void tst_ProfileFile::keyList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("expected");

    // The names come back as they stand in the file, not sorted as numbers or as text.
    QTest::newRow("file order") << Bytes("[Notes]\n15=a\n12=b\n30=c\n") << "Notes"
                                << QStringList{"15", "12", "30"};
    QTest::newRow("section without case")
        << Bytes("[NOTES]\n15=a\n") << "notes" << QStringList{"15"};
    QTest::newRow("names as written")
        << Bytes("[S]\n  Mixed Case  = v\n") << "S" << QStringList{"Mixed Case"};
    // The last line has an equals sign but no name before it, so it gives no key.
    QTest::newRow("comments and other lines are no keys")
        << Bytes("[S]\n;c=1\njunk\n\n12=b\n=no name\n") << "S" << QStringList{"12"};
    // K is the same key as k; the first spelling is the one listed.
    QTest::newRow("duplicates listed once")
        << Bytes("[S]\nk=1\nj=3\nK=2\n") << "S" << QStringList{"k", "j"};
    // Both copies of [S] contribute, in file order, and the second a is dropped because the first
    // copy already gave it.
    QTest::newRow("repeated section lists both")
        << Bytes("[S]\na=1\n[X]\nb=2\n[s]\nc=3\na=4\n") << "S" << QStringList{"a", "c"};
    QTest::newRow("missing section") << Bytes("[S]\na=1\n") << "T" << QStringList{};
    QTest::newRow("section without keys") << Bytes("[S]\n[X]\nb=2\n") << "S" << QStringList{};
    QTest::newRow("keys before sections not listed")
        << Bytes("a=1\n[S]\nb=2\n") << "S" << QStringList{"b"};
    QTest::newRow("CRLF and no final line end")
        << Bytes("[S]\r\na=1\r\nb=2") << "S" << QStringList{"a", "b"};

    // Far more names than the 4000-byte buffer of the Windows call could hold.
    QByteArray many = "[Users]\n";
    QStringList manyNames;
    for (int i = 0; i < 1000; ++i) {
        // Padded to four digits, USER0000 to USER0999, so the names have equal length and none is
        // the beginning of another.
        const QString name = QStringLiteral("USER%1").arg(i, 4, 10, QLatin1Char('0'));
        many += name.toUtf8() + "=Real Name\n";
        manyNames << name;
    }
    QTest::newRow("more names than a fixed buffer holds") << many << "Users" << manyNames;
}

void tst_ProfileFile::keyList()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, content));
    QCOMPARE(ProfileFile::KeyList(path, section), expected);
}

void tst_ProfileFile::sectionList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("file order") << Bytes("[Parameters]\nnNewId=10\n[Notes]\n[Notifications]\n")
                                << QStringList{"Parameters", "Notes", "Notifications"};
    // [a] repeats [A] without case; the first spelling and the first position count.
    QTest::newRow("repeated section once") << Bytes("[A]\n[B]\n[a]\n") << QStringList{"A", "B"};
    QTest::newRow("other lines skipped")
        << Bytes("x=1\njunk\n;[C]\n[A]\n[broken\n") << QStringList{"A"};
    QTest::newRow("blanks around the name") << Bytes("  [ A ]  \r\n") << QStringList{"A"};
    // An empty file that exists. The file that is not there at all is the business of
    // missingFile().
    QTest::newRow("empty file") << QByteArray("") << QStringList{};
}

void tst_ProfileFile::sectionList()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, content));
    QCOMPARE(ProfileFile::SectionList(path), expected);
}

// A missing file reads like an empty one. Deleting from it succeeds, since what should be gone is
// not there, and it must not bring the file into being. Writing does create it, as the first row
// of writeString_data() shows.
void tst_ProfileFile::missingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NOBODY.INI");
    QCOMPARE(ProfileFile::ReadString(path, "S", "k", "dflt", 256), QString("dflt"));
    QCOMPARE(ProfileFile::ReadInt(path, "Parameters", "nNewId", 10), 10);
    QCOMPARE(ProfileFile::KeyList(path, "S"), QStringList());
    QCOMPARE(ProfileFile::SectionList(path), QStringList());
    QVERIFY(ProfileFile::DeleteKey(path, "S", "k"));
    QVERIFY(ProfileFile::DeleteSection(path, "S"));
    QCOMPARE(Entries(dir.path()), QStringList()); // deleting created nothing
}

// ---------------------------------------------------------------------------------------
// Writing

void tst_ProfileFile::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("creates a missing file") << kNoFile << "S"
                                            << "k"
                                            << "v" << Bytes("[S]\nk=v\n");
    QTest::newRow("fills an empty file") << QByteArray("") << "S"
                                         << "k"
                                         << "v" << Bytes("[S]\nk=v\n");
    // Only the text after the equals sign and its blanks changes: "k = old  " becomes "k = new".
    // The spacing before the value stays, the blanks after it go. Comments, unusable lines and the
    // k of section [T] are not touched.
    QTest::newRow("replaces the value, keeps every other line")
        << Bytes("; top comment\norphan=1\n[S]\n; about k\nk = old  \njunk line\nm=2\n\n[T]\nk=3\n")
        << "S"
        << "k"
        << "new"
        << Bytes("; top comment\norphan=1\n[S]\n; about k\nk = new\njunk line\nm=2\n\n[T]\nk=3\n");
    QTest::newRow("key found without case keeps its spelling")
        << Bytes("[Users]\nAnne=x\n") << "USERS"
        << "ANNE"
        << "y" << Bytes("[Users]\nAnne=y\n");
    // The new line goes behind the last key, a=1, and not to the end of the section. Junk and the
    // blank line that sets off [T] therefore stay below it.
    QTest::newRow("new key after the last key of its section")
        << Bytes("[S]\na=1\njunk\n\n[T]\nb=2\n") << "S"
        << "c"
        << "3" << Bytes("[S]\na=1\nc=3\njunk\n\n[T]\nb=2\n");
    QTest::newRow("new key into an empty section") << Bytes("[S]\n[T]\n") << "s"
                                                   << "c"
                                                   << "3" << Bytes("[S]\nc=3\n[T]\n");
    // A key that exists in neither copy goes to the first one. The next row is the opposite case:
    // a key found in the second copy is changed there, and not added to the first, where it would
    // hide the old one.
    QTest::newRow("new key into the first of repeated sections")
        << Bytes("[S]\na=1\n[T]\n[s]\nb=2\n") << "S"
        << "c"
        << "3" << Bytes("[S]\na=1\nc=3\n[T]\n[s]\nb=2\n");
    QTest::newRow("key of a repeated section changed where it is")
        << Bytes("[S]\na=1\n[s]\nb=2\n") << "S"
        << "b"
        << "9" << Bytes("[S]\na=1\n[s]\nb=9\n");
    QTest::newRow("first duplicate changed") << Bytes("[S]\nk=1\nk=2\n") << "S"
                                             << "k"
                                             << "9" << Bytes("[S]\nk=9\nk=2\n");
    QTest::newRow("key before any section is not the one") << Bytes("k=0\n[S]\n") << "S"
                                                           << "k"
                                                           << "1" << Bytes("k=0\n[S]\nk=1\n");
    // A blank line is put between the old content and the new header. The following row ends in a
    // blank line already and gets no second one.
    QTest::newRow("new section at the end") << Bytes("[S]\na=1\n") << "T"
                                            << "b"
                                            << "2" << Bytes("[S]\na=1\n\n[T]\nb=2\n");
    QTest::newRow("new section after a blank last line") << Bytes("[S]\na=1\n\n") << "T"
                                                         << "b"
                                                         << "2" << Bytes("[S]\na=1\n\n[T]\nb=2\n");
    QTest::newRow("new section after lines before any section")
        << Bytes("; only a comment\n") << "T"
        << "b"
        << "2" << Bytes("; only a comment\n\n[T]\nb=2\n");
    // The last line is closed before another is added, otherwise the result would read a=1b=2.
    // Replacing the value of such a last line, two rows below, does not add a line end.
    QTest::newRow("no final line end, new key") << Bytes("[S]\na=1") << "S"
                                                << "b"
                                                << "2" << Bytes("[S]\na=1\nb=2\n");
    QTest::newRow("no final line end, new section") << Bytes("[S]\na=1") << "T"
                                                    << "b"
                                                    << "2" << Bytes("[S]\na=1\n\n[T]\nb=2\n");
    QTest::newRow("no final line end, value replaced") << Bytes("[S]\na=1") << "S"
                                                       << "a"
                                                       << "2" << Bytes("[S]\na=2");
    // Added lines take the line end that the file already uses, CRLF or lone CR, as do the blank
    // separator line and the header of a new section. Files created from nothing get LF.
    QTest::newRow("CRLF file, new key") << Bytes("[S]\r\na=1\r\n") << "S"
                                        << "b"
                                        << "2" << Bytes("[S]\r\na=1\r\nb=2\r\n");
    QTest::newRow("CRLF file, new section") << Bytes("[S]\r\na=1\r\n") << "T"
                                            << "b"
                                            << "2" << Bytes("[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n");
    QTest::newRow("CRLF file, value replaced") << Bytes("[S]\r\na=1\r\nb=2\r\n") << "S"
                                               << "a"
                                               << "9" << Bytes("[S]\r\na=9\r\nb=2\r\n");
    QTest::newRow("lone CR file, new key") << Bytes("[Users]\r") << "Users"
                                           << "ANNE"
                                           << "Anne" << Bytes("[Users]\rANNE=Anne\r");
    QTest::newRow("lone CR file, value replaced") << Bytes("[S]\ra=1\rb=2\r") << "S"
                                                  << "b"
                                                  << "9" << Bytes("[S]\ra=1\rb=9\r");
    QTest::newRow("lone CR file, new section") << Bytes("[S]\ra=1\r") << "T"
                                               << "b"
                                               << "2" << Bytes("[S]\ra=1\r\r[T]\rb=2\r");
    QTest::newRow("byte order mark kept") << Bytes("\xEF\xBB\xBF[S]\na=1\n") << "S"
                                          << "a"
                                          << "2" << Bytes("\xEF\xBB\xBF[S]\na=2\n");
    // These bytes are no valid UTF-8. A rewrite that decoded the whole file and encoded it again
    // would replace them, so lines that are not concerned have to pass through as raw bytes.
    QTest::newRow("undecodable bytes kept") << Bytes("[S]\n\xFF\xFE junk\x00\na=1\n") << "S"
                                            << "a"
                                            << "2" << Bytes("[S]\n\xFF\xFE junk\x00\na=2\n");
    // The reader trims blanks and then takes off one pair of quotes, so the writer adds a pair
    // where trimming would lose something.
    QTest::newRow("value with surrounding blanks is quoted") << kNoFile << "S"
                                                             << "k"
                                                             << " v " << Bytes("[S]\nk=\" v \"\n");
    // The value has quotes of its own. Without an extra pair the reader would remove them and
    // return q.
    QTest::newRow("quoted value gets another pair") << kNoFile << "S"
                                                    << "k"
                                                    << "\"q\"" << Bytes("[S]\nk=\"\"q\"\"\n");
    QTest::newRow("empty value") << kNoFile << "S"
                                 << "k"
                                 << "" << Bytes("[S]\nk=\n");
    // Each of the two characters becomes one space, so CRLF gives two. The text stays on its line
    // and cannot start a new one.
    QTest::newRow("CR and LF in the value as spaces") << kNoFile << "S"
                                                      << "k"
                                                      << "a\r\nb" << Bytes("[S]\nk=a  b\n");
    // Line breaks inside names turn into spaces as well, and the blanks at the ends are cut off:
    // the key "k\r2\t" is stored as "k 2".
    QTest::newRow("names trimmed, CR and LF as spaces") << kNoFile << " S\n1 "
                                                        << "k\r2\t"
                                                        << "v" << Bytes("[S 1]\nk 2=v\n");
    // The literal is split before the e on purpose: a hexadecimal escape takes in all hexadecimal
    // digits that follow, so the e would become part of the character code.
    QTest::newRow("UTF-8 names and value")
        << kNoFile << QString::fromUtf8("\xC3\x84rger") << QString::fromUtf8("\xC3\x96l")
        << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                             "e \xF0\x9F\x98\x80")
        << Bytes("[\xC3\x84rger]\n\xC3\x96l=Gr\xC3\xBC\xC3\x9F"
                 "e \xF0\x9F\x98\x80\n");
}

void tst_ProfileFile::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    // Tests for null and not for empty, because the row with the empty file needs that file to
    // exist.
    if (!before.isNull())
        QVERIFY(Put(path, before));
    QVERIFY(ProfileFile::WriteString(path, section, key, value));
    QCOMPARE(FileBytes(path), after);
    QCOMPARE(Entries(dir.path()), QStringList{"TEST.INI"}); // no temporary file left behind
}

void tst_ProfileFile::repeatedWritesKeepOneLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("LF") << Bytes("[Users]\n");
    QTest::newRow("CRLF") << Bytes("[Users]\r\n");
    QTest::newRow("lone CR") << Bytes("[Users]\r");
    // The hard case: the first write has to close BOB's line with a CR before it adds ANNE, and
    // the later ones must find that new line again.
    QTest::newRow("lone CR, no final end") << Bytes("[Users]\rBOB=Bob");
}

// If writing and reading disagreed about where lines end, each write would miss the line of the
// previous one and add another.
void tst_ProfileFile::repeatedWritesKeepOneLine()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString path = dir.filePath("USERS.INI");
    QVERIFY(Put(path, before));
    for (const char* value : {"one", "two", "three"}) {
        QVERIFY(ProfileFile::WriteString(path, "Users", "ANNE", value));
        QCOMPARE(ProfileFile::ReadString(path, "Users", "ANNE", "-", 256), QString(value));
    }
    // KeyList names a repeated key once, so it would not show a second line. The count in the raw
    // bytes below does.
    QCOMPARE(ProfileFile::KeyList(path, "Users").count("ANNE"), 1);
    QCOMPARE(FileBytes(path).count("ANNE"), 1);
}

void tst_ProfileFile::roundTrip_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "Anne Martin";
    QTest::newRow("empty") << "";
    QTest::newRow("surrounding blanks") << "  leading and trailing\t ";
    QTest::newRow("only blanks") << "   ";
    // This row and the next two are the values that the quote rule could damage: their own quotes
    // must survive the removal of one pair.
    QTest::newRow("quoted") << "\"quoted\"";
    QTest::newRow("quotes and blanks") << "\"  \"";
    QTest::newRow("lone quote") << "\"";
    QTest::newRow("equals signs") << "a=b=c";
    QTest::newRow("looks like a comment") << "; not a comment";
    QTest::newRow("looks like a section") << "[not a section]";
    QTest::newRow("record with commas") << "12,0,1,-1,Resume, with commas,,";
    QTest::newRow("tab inside") << "tab\tinside";
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xC3\xA4\xC3\xB6\xC3\xBC \xF0\x9F\x98\x80");
    // Longer than any small fixed buffer would hold.
    QTest::newRow("long") << QString(20000, QLatin1Char('x'));
}

void tst_ProfileFile::roundTrip()
{
    QFETCH(QString, value);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    // The neighbour is written between the two writes to key 12, so the last write replaces a line
    // with another one behind it. A longer or shorter value must not harm that line.
    QVERIFY(ProfileFile::WriteString(path, "Notes", "12", "first"));
    QVERIFY(ProfileFile::WriteString(path, "Notes", "15", "neighbour"));
    QVERIFY(ProfileFile::WriteString(path, "Notes", "12", value));
    // The buffer of 1048576 characters is far above the longest row of 20000, so nothing is cut.
    QCOMPARE(ProfileFile::ReadString(path, "Notes", "12", "dflt", 1 << 20), value);
    QCOMPARE(ProfileFile::ReadString(path, "Notes", "15", "dflt", 256), QString("neighbour"));
    QCOMPARE(ProfileFile::KeyList(path, "Notes"), QStringList({"12", "15"}));
    QCOMPARE(ProfileFile::SectionList(path), QStringList{"Notes"});
}

void tst_ProfileFile::lineBreaksCannotInject_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The three stored columns say what the names and the value look like after each line break
    // has become a space.
    QTest::addColumn<QString>("storedSection");
    QTest::addColumn<QString>("storedKey");
    QTest::addColumn<QString>("storedValue");

    QTest::newRow("LF in value") << "S"
                                 << "k"
                                 << "x\n[Evil]\nowned=1"
                                 << "S"
                                 << "k"
                                 << "x [Evil] owned=1";
    QTest::newRow("CRLF in value") << "S"
                                   << "k"
                                   << "x\r\n[Evil]\r\nowned=1"
                                   << "S"
                                   << "k"
                                   << "x  [Evil]  owned=1";
    QTest::newRow("lone CR in value") << "S"
                                      << "k"
                                      << "x\r[Evil]\rowned=1"
                                      << "S"
                                      << "k"
                                      << "x [Evil] owned=1";
    // After the replacement the value ends in a blank and therefore has to be quoted. If the need
    // for quotes were judged before the replacement, the reader would trim the blank and return
    // "x".
    QTest::newRow("value ending in a line break") << "S"
                                                  << "k"
                                                  << "x\n"
                                                  << "S"
                                                  << "k"
                                                  << "x ";
    QTest::newRow("LF in key") << "S"
                               << "k\n[Evil]\nowned"
                               << "1"
                               << "S"
                               << "k [Evil] owned"
                               << "1";
    // The stored header is [S] [Evil], a single line. Its name runs to the last bracket, so it is
    // one section with an odd name and not a section S.
    QTest::newRow("LF in section") << "S]\n[Evil"
                                   << "owned"
                                   << "1"
                                   << "S] [Evil"
                                   << "owned"
                                   << "1";
}

void tst_ProfileFile::lineBreaksCannotInject()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, storedSection);
    QFETCH(QString, storedKey);
    QFETCH(QString, storedValue);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    // The text tries to open a section of its own and put a key in it. The checks that follow make
    // sure that the file has one section and one key, and that the section Evil is not found.
    QVERIFY(ProfileFile::WriteString(path, section, key, value));
    QCOMPARE(ProfileFile::SectionList(path), QStringList{storedSection});
    QCOMPARE(ProfileFile::KeyList(path, storedSection), QStringList{storedKey});
    QCOMPARE(ProfileFile::ReadString(path, storedSection, storedKey, "dflt", 256), storedValue);
    // The same names find the entry again.
    QCOMPARE(ProfileFile::ReadString(path, section, key, "dflt", 256), storedValue);
    QCOMPARE(ProfileFile::ReadString(path, "Evil", "owned", "none", 256), QString("none"));
    // Two line feeds are the header and the one entry. A third would mean that a break from the
    // input got through.
    QCOMPARE(FileBytes(path).count('\n'), 2);
    QCOMPARE(FileBytes(path).count('\r'), 0);
}

// These names would not come back as the same entry when read. "a=b" would be read as key a,
// "[Evil]" as a header and ";hidden" as a comment, so writing refuses them instead of storing
// something else.
void tst_ProfileFile::unstorableKeysRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("empty key") << "S"
                               << "";
    QTest::newRow("blank key") << "S"
                               << " \t ";
    QTest::newRow("equals sign in key") << "S"
                                        << "a=b";
    // Turning the line break into a space does not save this one, since the equals sign is still
    // in the name.
    QTest::newRow("line break and equals sign in key") << "S"
                                                       << "k\nowned=1";
    QTest::newRow("key that is a section header") << "S"
                                                  << "[Evil]";
    QTest::newRow("key that is a comment") << "S"
                                           << ";hidden";
    QTest::newRow("empty section") << ""
                                   << "k";
    // The line breaks become spaces, trimming takes these away, and an empty name is left.
    QTest::newRow("section of line breaks") << "\r\n"
                                            << "k";
}

void tst_ProfileFile::unstorableKeysRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    const QByteArray before = "[S]\na=1\n";
    QVERIFY(Put(path, before));
    // A refusal must also leave the file as it was, byte for byte, with no header or partial line
    // added.
    QVERIFY(!ProfileFile::WriteString(path, section, key, "v"));
    QCOMPARE(FileBytes(path), before);
}

void tst_ProfileFile::deleteKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("removes the key, keeps the rest")
        << Bytes("; c\n[S]\na=1\nb=2\njunk\n[T]\na=3\n") << "S"
        << "a" << Bytes("; c\n[S]\nb=2\njunk\n[T]\na=3\n");
    QTest::newRow("without case") << Bytes("[Notes]\nK12=x\n") << "NOTES"
                                  << "k12" << Bytes("[Notes]\n");
    // Reading returns the first match, so leaving a duplicate behind would bring an older value
    // back to light after the delete. The header [s] stays although its last key is gone.
    QTest::newRow("every duplicate goes") << Bytes("[S]\nk=1\nj=2\nK=3\n[s]\nk=4\n") << "S"
                                          << "k" << Bytes("[S]\nj=2\n[s]\n");
    // Nothing to delete is a success that changes nothing. The same holds for a missing section in
    // the next row.
    QTest::newRow("missing key") << Bytes("[S]\na=1\n") << "S"
                                 << "b" << Bytes("[S]\na=1\n");
    QTest::newRow("missing section") << Bytes("[S]\na=1\n") << "T"
                                     << "a" << Bytes("[S]\na=1\n");
    QTest::newRow("last line without line end") << Bytes("[S]\na=1\nb=2") << "S"
                                                << "b" << Bytes("[S]\na=1\n");
    QTest::newRow("CRLF") << Bytes("[S]\r\na=1\r\nb=2\r\n") << "S"
                          << "a" << Bytes("[S]\r\nb=2\r\n");
    // A line above the first header belongs to no section, so it is neither read nor deleted under
    // the name S.
    QTest::newRow("key before any section stays") << Bytes("k=0\n[S]\nk=1\n") << "S"
                                                  << "k" << Bytes("k=0\n[S]\n");
}

void tst_ProfileFile::deleteKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, before));
    QVERIFY(ProfileFile::DeleteKey(path, section, key));
    QCOMPARE(FileBytes(path), after);
    QCOMPARE(ProfileFile::ReadString(path, section, key, "gone", 256), QString("gone"));
    QCOMPARE(Entries(dir.path()), QStringList{"TEST.INI"});
}

void tst_ProfileFile::deleteSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("after");

    // A section reaches from its header to the next one, so its comments, unusable lines and the
    // blank line at its end go with it.
    QTest::newRow("header, keys and other lines go")
        << Bytes("[A]\na=1\n[S]\n; c\nk=1\njunk\n\n[B]\nb=2\n") << "S"
        << Bytes("[A]\na=1\n[B]\nb=2\n");
    QTest::newRow("last section without line end")
        << Bytes("[A]\na=1\n[S]\nk=1") << "S" << Bytes("[A]\na=1\n");
    // All copies have to go, or the section would still be there with the keys of the copy that
    // was left.
    QTest::newRow("every copy, without case")
        << Bytes("[S]\na=1\n[B]\n[s]\nb=2\n") << "s" << Bytes("[B]\n");
    QTest::newRow("lines before any section stay")
        << Bytes("top=1\n[S]\na=1\n") << "S" << Bytes("top=1\n");
    // The mark stands on the same line as the header that is removed, but it belongs to the file
    // and must stay as its first bytes.
    QTest::newRow("byte order mark stays")
        << Bytes("\xEF\xBB\xBF[S]\na=1\n[B]\n") << "S" << Bytes("\xEF\xBB\xBF[B]\n");
    QTest::newRow("missing section") << Bytes("[A]\na=1\n") << "S" << Bytes("[A]\na=1\n");
}

void tst_ProfileFile::deleteSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, before));
    QVERIFY(ProfileFile::DeleteSection(path, section));
    QCOMPARE(FileBytes(path), after);
    QCOMPARE(ProfileFile::KeyList(path, section), QStringList());
    QVERIFY(!ProfileFile::SectionList(path).contains(section, Qt::CaseInsensitive));
}

void tst_ProfileFile::writeFailures_data()
{
    QTest::addColumn<QString>("relativePath");

    // Writing creates a missing file but not a missing folder.
    QTest::newRow("missing folder") << "missing/TEST.INI";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("empty path") << "";
}

void tst_ProfileFile::writeFailures()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    // For the empty row a null string is passed on. Sent through dir.filePath it would name the
    // temporary folder, which is the case of the row before.
    const QString path = relativePath.isEmpty() ? QString() : dir.filePath(relativePath);
    QVERIFY(!ProfileFile::WriteString(path, "S", "k", "v"));
    // The folder made above is the only entry expected: no "missing" folder, and no temporary file
    // beside the target or in it.
    QCOMPARE(Entries(dir.path()), QStringList{"folder"}); // no folder made, nothing left
    QCOMPARE(Entries(dir.filePath("folder")), QStringList());
}

void tst_ProfileFile::permissionsKept_data()
{
    QTest::addColumn<int>("permissions");

    QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("group reads") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QTest::newRow("group writes") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::WriteGroup);
    // With the usual umask of 022 a newly created file does not get the write bits for group and
    // others. An update that puts a new file in place of the old one therefore has to set the mode
    // explicitly.
    QTest::newRow("everybody writes")
        << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
               QFile::ReadOther | QFile::WriteOther);
}

void tst_ProfileFile::permissionsKept()
{
    QFETCH(int, permissions);

    QTemporaryDir dir;
    const QString path = dir.filePath("TEST.INI");
    QVERIFY(Put(path, "[S]\na=1\n"));
    const auto wanted = QFile::Permissions(permissions);
    QVERIFY(QFile::setPermissions(path, wanted));
    // Write and delete both change the file, and each must keep the mode, so the bits are compared
    // after the two.
    QVERIFY(ProfileFile::WriteString(path, "S", "b", "2"));
    QVERIFY(ProfileFile::DeleteKey(path, "S", "a"));
    QCOMPARE(FileBytes(path), QByteArray("[S]\nb=2\n"));
    // The "User" flags describe the caller's access; only the file's own bits count here.
    const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    QCOMPARE(int(QFile::permissions(path) & ~userBits), int(wanted));
}

// ---------------------------------------------------------------------------------------
// Sizes

void tst_ProfileFile::oversizedFileReadsEmptyAndStays()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("HUGE.INI");
    // A valid start, so an answer of "v" would be possible if only the beginning of the file were
    // read. The default shows that the size alone decides.
    const QByteArray head = "[S]\nk=v\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(head), head.size());
        // One byte above the limit, the smallest size that has to be refused.
        QVERIFY(f.resize(ProfileFile::MaxFileSize + 1)); // sparse: cheap to make
    }
    QCOMPARE(ProfileFile::ReadString(path, "S", "k", "dflt", 256), QString("dflt"));
    QCOMPARE(ProfileFile::ReadInt(path, "S", "k", 7), 7);
    QCOMPARE(ProfileFile::KeyList(path, "S"), QStringList());
    QCOMPARE(ProfileFile::SectionList(path), QStringList());
    // Rewriting what could not be read would throw the rest of it away.
    QVERIFY(!ProfileFile::WriteString(path, "S", "j", "w"));
    QVERIFY(!ProfileFile::DeleteKey(path, "S", "k"));
    // Size and first bytes together show that neither the refused write nor the refused delete cut
    // or rewrote the file.
    QCOMPARE(QFileInfo(path).size(), ProfileFile::MaxFileSize + 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(head.size()), head);
    QCOMPARE(Entries(dir.path()), QStringList{"HUGE.INI"});
}

// A file of many megabytes, still below the size limit, must work in full. The last section is
// used for most checks because the search has to pass all the others to get there.
void tst_ProfileFile::manyMegabyteFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BIG.INI");
    const int sections = 20;
    const int keys = 10000;
    {
        QByteArray text;
        // Reserved in one go so that the 200000 appended lines do not make the buffer grow again
        // and again.
        text.reserve(12 * 1024 * 1024);
        for (int s = 0; s < sections; ++s) {
            text += "[Section" + QByteArray::number(s) + "]\r\n";
            for (int k = 0; k < keys; ++k)
                text += "Key" + QByteArray::number(k) + "=" + QByteArray(40, 'a' + s % 26) +
                        QByteArray::number(k) + "\r\n";
        }
        // Guards the test itself: the 200000 lines come to about 10.7 million bytes, and the limit
        // here is 10485760. Fewer sections or keys would make this fail first.
        QVERIFY(text.size() > 10 * 1024 * 1024);
        QVERIFY(Put(path, text));
    }
    const QString last = QStringLiteral("Section%1").arg(sections - 1);
    // Section 19 is filled with the letter 'a' + 19, a 't', followed by the number of the key. The
    // key is asked for in small letters although it is stored as Key9999.
    const QString expected = QString(40, QLatin1Char('a' + (sections - 1) % 26)) + "9999";
    QCOMPARE(ProfileFile::ReadString(path, last, "key9999", "dflt", 256), expected);
    QCOMPARE(ProfileFile::SectionList(path).size(), sections);
    const QStringList list = ProfileFile::KeyList(path, last);
    QCOMPARE(list.size(), keys);
    QCOMPARE(list.last(), QString("Key9999"));

    QVERIFY(ProfileFile::WriteString(path, last, "Added", "new value"));
    QCOMPARE(ProfileFile::ReadString(path, last, "Added", "dflt", 256), QString("new value"));
    QCOMPARE(ProfileFile::KeyList(path, last).size(), keys + 1);
    // Removing the first section moves everything behind it. Section1 is then read to see that its
    // content, the letter 'b', came through whole.
    QVERIFY(ProfileFile::DeleteSection(path, "Section0"));
    QCOMPARE(ProfileFile::SectionList(path).size(), sections - 1);
    QCOMPARE(ProfileFile::ReadString(path, "Section1", "Key0", "dflt", 256),
             QString(40, QLatin1Char('b')) + "0");
}

// ---------------------------------------------------------------------------------------
// Many processes at once

void tst_ProfileFile::concurrentWriters_data()
{
    QTest::addColumn<int>("writers");
    QTest::addColumn<int>("keysEach");
    QTest::addColumn<bool>("deletes");

    // Eight processes with 200 keys each, 1600 entries in one file, half of them in the section
    // that all of them use.
    QTest::newRow("8 writers, shared and own sections") << 8 << 200 << false;
    QTest::newRow("8 writers deleting every other key again") << 8 << 200 << true;
}

// Several processes change one file while this one keeps reading it. Each change is a read, an
// edit and a write of a whole file, so without a lock around the three, one process would undo the
// entry of another.
void tst_ProfileFile::concurrentWriters()
{
    QFETCH(int, writers);
    QFETCH(int, keysEach);
    QFETCH(bool, deletes);

    const QString program = QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_profilewriter");
    // Fails early with the path in the message when the child program has not been built.
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    QTemporaryDir dir;
    const QString path = dir.filePath("BOB.INI");

    std::vector<std::unique_ptr<QProcess>> children;
    for (int w = 0; w < writers; ++w) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the file, its own number, the number of keys and the mode. The number
        // goes into its key names and section, which keeps the entries of different children
        // apart.
        child->start(program, {path, QString::number(w), QString::number(keysEach),
                               deletes ? "writedelete" : "write"});
        QVERIFY2(child->waitForStarted(), qPrintable(child->errorString()));
        children.push_back(std::move(child));
    }
    // All are running and waiting: let them go together.
    for (auto& child : children) {
        child->write("go\n");
        child->closeWriteChannel();
    }

    // Read while they write. Without deletes every file written holds all that the one
    // before held, so a reader that ever sees fewer entries saw a torn or lost write.
    int seenKeys = 0;
    int seenSections = 0;
    int reads = 0;
    // One limit for the reading loop and for the waits after it together, so a stuck child cannot
    // hold up the test for good.
    const QDeadlineTimer deadline(std::chrono::minutes(3));
    auto running = [&] {
        for (auto& child : children) {
            if (child->state() != QProcess::NotRunning)
                return true;
        }
        return false;
    };
    while (running() && !deadline.hasExpired()) {
        // The file may not exist yet on the first rounds; that reads as two empty lists, which
        // agrees with the counts starting at 0.
        const int keys = int(ProfileFile::KeyList(path, "Shared").size());
        const int sections = int(ProfileFile::SectionList(path).size());
        ++reads;
        // With deletes the number of keys goes down as well as up, so a smaller count proves
        // nothing there.
        if (!deletes) {
            QVERIFY2(keys >= seenKeys,
                     qPrintable(QStringLiteral("%1 keys after %2").arg(keys).arg(seenKeys)));
            QVERIFY(sections >= seenSections);
        }
        seenKeys = keys;
        seenSections = sections;
        // QProcess learns of an ended child through the event loop. Without this call state()
        // would stay at Running and the loop would go on until the deadline.
        QCoreApplication::processEvents();
    }
    for (auto& child : children) {
        // A negative time would mean waiting without limit, so it is held at 0 or more.
        if (child->state() != QProcess::NotRunning)
            QVERIFY(child->waitForFinished(int(qMax<qint64>(0, deadline.remainingTime()))));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }
    qInfo("%d reads during the writes", reads);

    // Every entry is there with its value, and nothing else is.
    int expectedShared = 0;
    for (int w = 0; w < writers; ++w) {
        QStringList own;
        for (int i = 0; i < keysEach; ++i) {
            // The check repeats the child's scheme: even numbers go to the common section, odd
            // ones to its own. With 200 keys that makes 100 of each, and 800 shared keys from 8
            // writers, or none if they were deleted again.
            const bool shared = i % 2 == 0;
            const QString section =
                shared ? QStringLiteral("Shared") : QStringLiteral("Writer%1").arg(w);
            const QString key = QStringLiteral("W%1K%2").arg(w).arg(i);
            const bool kept = !(deletes && shared);
            const QString expected = kept ? QStringLiteral("value %1/%2").arg(w).arg(i) : "gone";
            QCOMPARE(ProfileFile::ReadString(path, section, key, "gone", 256), expected);
            if (!shared)
                own << key;
            else if (kept)
                ++expectedShared;
        }
        // Compares the order too. A new key goes behind the last one of its section, so the names
        // must stand in the order in which their writer added them.
        QCOMPARE(ProfileFile::KeyList(path, QStringLiteral("Writer%1").arg(w)), own);
    }
    QCOMPARE(ProfileFile::KeyList(path, "Shared").size(), expectedShared);
    // One section for each writer and the common one, 9 in all. In the run with deletes Shared is
    // still counted, since removing the last key leaves the header.
    QCOMPARE(ProfileFile::SectionList(path).size(), writers + 1);
    QCOMPARE(Entries(dir.path()), QStringList{"BOB.INI"});
}

// ---------------------------------------------------------------------------------------
// A peer's lock

void tst_ProfileFile::peerLockBoundsTheWait_data()
{
    // The operation itself is the test data, so the four ways of changing a file go through the
    // same checks.
    QTest::addColumn<WriteOp>("op");

    QTest::newRow("WriteString") << WriteOp(
        [](const QString& p) { return ProfileFile::WriteString(p, "Notes", "7", "new"); });
    // Update takes a list of section, key and a function that gets the present value and returns
    // the new one. Returning no value takes the entry out, which is why the last check of the test
    // finds the file changed.
    QTest::newRow("Update") << WriteOp([](const QString& p) {
        return ProfileFile::Update(
            p, {{"Notes", "5", [](const std::optional<QString>&) { return std::nullopt; }}}, false);
    });
    QTest::newRow("DeleteKey") << WriteOp(
        [](const QString& p) { return ProfileFile::DeleteKey(p, "Notes", "5"); });
    QTest::newRow("DeleteSection")
        << WriteOp([](const QString& p) { return ProfileFile::DeleteSection(p, "Parameters"); });
}

void tst_ProfileFile::peerLockBoundsTheWait()
{
    QFETCH(WriteOp, op);
    QTemporaryDir dir;
    const QString path = dir.filePath("ANNE.INI");
    const QByteArray before = "[Parameters]\nnNewId=6\n[Notes]\n5=a waiting note\n";
    QVERIFY(Put(path, before));
    // Without a lock the answer must be no, otherwise the yes further down would prove nothing.
    QVERIFY(!ProfileFile::IsLockedByOther(path));

    // The wait time belongs to the process, so it is saved here and put back before the first
    // check that could leave the function early. The next test relies on finding the default.
    const int wait = ProfileFile::LockWait();
    ProfileFile::SetLockWait(300);
    CPeerLock peer(path);
    QVERIFY(peer.Locked());
    QVERIFY(ProfileFile::IsLockedByOther(path));
    // Readers never wait: they see the whole file as it is.
    QCOMPARE(ProfileFile::ReadString(path, "Notes", "5", "", 256), QString("a waiting note"));

    bool returned = false;
    QString busy;
    QElapsedTimer waited;
    waited.start();
    // The limit of 20 seconds is far above the lock wait of 300 ms, so a slow machine does not
    // look like a hang, while a write without any limit still does.
    const bool written = RunWithin(op, path, 20000, &returned, &busy, &peer);
    const qint64 elapsed = waited.elapsed();
    ProfileFile::SetLockWait(wait);
    // This comes first because after a timeout RunWithin has released the lock, and the other
    // results would then say nothing about a locked file.
    QVERIFY2(returned, "the write waited for the peer's lock without a limit");
    QVERIFY(!written);
    QCOMPARE(busy, path);
    // The lower bound: a write that failed at the first refusal would come back almost at once.
    QVERIFY2(elapsed >= 300, "the write gave up without waiting for the lock");
    // Giving up must leave no trace, neither in the content nor as another file in the folder.
    QCOMPARE(FileBytes(path), before);
    QCOMPARE(Entries(dir.path()), QStringList{"ANNE.INI"});

    // Once the lock is gone the same write goes through, and nothing is busy any more.
    peer.Release();
    QVERIFY(!ProfileFile::IsLockedByOther(path));
    // The identical operation is run again, so its earlier failure can only have come from the
    // lock.
    QVERIFY(op(path));
    QVERIFY(ProfileFile::BusyPath().isEmpty());
    QVERIFY(FileBytes(path) != before);
}

void tst_ProfileFile::shortPeerLockIsWaitedFor()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BOB.INI");
    QVERIFY(Put(path, "[Notes]\n"));
    CPeerLock peer(path);
    QVERIFY(peer.Locked());
    // Makes sure that the long default applies, and not the 300 ms of the test before.
    QCOMPARE(ProfileFile::LockWait(), ProfileFile::DefaultLockWaitMs);

    // The write starts while the lock is held and the peer lets go soon after: the
    // write waits for it rather than failing at the first refusal.
    auto done = std::async(std::launch::async,
                           [&] { return ProfileFile::WriteString(path, "Notes", "3", "late"); });
    // The peer still holds the lock here, whether or not the other thread has begun to write.
    QVERIFY(ProfileFile::IsLockedByOther(path));
    peer.Release();
    // get() waits for the write to end. True means that the refused lock was tried again after the
    // release.
    QVERIFY(done.get());
    QCOMPARE(ProfileFile::ReadString(path, "Notes", "3", "", 256), QString("late"));
}

void tst_ProfileFile::stopSignalEndsTheWait()
{
    // A writer that would wait a minute for the peer's lock: SIGTERM ends the wait at
    // once, the write gives up and the process can end in order.
    QTemporaryDir dir;
    const QString path = dir.filePath("ANNE.INI");
    QVERIFY(Put(path, "[Notes]\n"));
    CPeerLock peer(path);
    QVERIFY(peer.Locked());
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In this mode the child reports on its standard output when it is about to wait for the lock,
    // and the signal is sent after that.
    writer.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_profilewriter"),
                 {path, "0", "0", "waitsignal"});
    QVERIFY(writer.waitForStarted());
    // Loops until a whole line has arrived, as the text may come in pieces. waitForReadyRead turns
    // false after 10 seconds or when the child has ended, so the loop cannot go on for ever.
    while (!writer.canReadLine() && writer.waitForReadyRead(10000)) {
    }
    QCOMPARE(writer.readLine(), QByteArray("waiting\n"));
    QElapsedTimer stopping;
    stopping.start();
    writer.terminate(); // SIGTERM
    // One second is far less than the minute the child is ready to wait, so an end within it must
    // come from the signal.
    QVERIFY2(writer.waitForFinished(1000), "SIGTERM did not end the wait for the lock");
    qInfo("ended %lld ms after SIGTERM", stopping.elapsed());
    // A process killed by SIGTERM would be reported as CrashExit. NormalExit with code 0 shows
    // that the child handled the signal and left by its own way out.
    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(writer.exitCode(), 0);
    // The write that was given up has not changed the file.
    QCOMPARE(FileBytes(path), QByteArray("[Notes]\n"));
}

// No window is needed, but the QCoreApplication made here is: the child processes are followed
// through its event loop.
QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_profilefile.moc"
