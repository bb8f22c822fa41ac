// The receiving end: what the scan finds in the user's exchange file, how an arrived note
// is read and taken in, and the notifications that go back to the sender.

#include "common/StringTable.h"
#include "editor/NoteTextFile.h"
#include "exchange/ArrivalScan.h"
#include "exchange/NoteSender.h"
#include "exchange/Notification.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"

#include <QBuffer>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Screen rectangle passed to the note records built here; as a constant it keeps the results
// independent of the display the tests run on.
const QRect kScreen(0, 0, 1024, 768);

/** Puts the file's times an hour back, as a file left alone for a while. */
void Age(const QString& path)
{
    // One hour serves two purposes: it takes a file out of the "just written" span in which the
    // scan reads again, and orphanNoteFiles counts on it being past CArrivalScan::kOrphanAge.
    // Shortening it could break either test.
    const qint64 past = QDateTime::currentSecsSinceEpoch() - 3600;
    struct utimbuf times = {past, past};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

/** Sends text from sender to the recipients as the dialog does. */
QList<SSendReport> Send(SWorldUser& sender, const QStringList& to, const QString& text,
                        const QString& title = "Title", const SSendOptions& options = {})
{
    // The note is made from the sender's settings with own origin. SendNote gives back its reports
    // in the order of the recipients, so callers take front() for the first one and back() for the
    // last.
    CNoteRecord note(sender.Settings(), kScreen, -1, OriginOwn);
    note.m_nId = 7;
    note.m_strResume = title;
    return SendNote(note, RtfOf(text), to, options);
}

} // namespace

// Tests of CArrivalScan, run by Qt Test slot by slot; a slot ending in _data supplies the rows
// that the slot of the same name fetches by column name. Tests that need files build a fresh
// CExchangeWorld, fill a user's INI file and NOTE files through a real send or by hand, and run a
// scan made from that user's settings. They then check both what the scan returns and what is left
// in the shared folder. As the world is new for each row, the first note sent in it gets number
// 10.
class tst_ArrivalScan : public QObject
{
    Q_OBJECT

private slots:
    void notesInFileOrder_data();
    void notesInFileOrder();
    void notificationLine_data();
    void notificationLine();
    void notificationsListed();
    void unchangedFileIsNotParsed();
    void readAndAcknowledge();
    void refusedTexts_data();
    void refusedTexts();
    void fileForAnotherReaderStays();
    void acknowledgeMany();
    void writeNotification_data();
    void writeNotification();
    void roundTrip();
    void staleTemporariesGo();
    void wholeRecords_data();
    void wholeRecords();
    void orphanNoteFiles_data();
    void orphanNoteFiles();
    void readArrivalsInOneRead();
};

// Numbers are expected in the order of their keys: 15 stands before 12, which a numeric sort would
// turn round. A key counts when it is the plain spelling of an int16_t. So "012" and "+5" drop
// out, because the numbers 12 and 5 would be looked up under other keys, and 70000 drops out as
// larger than 32767.
void tst_ArrivalScan::notesInFileOrder_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<int>>("notes");

    QTest::newRow("two keys in order") << QByteArray("[Notes]\n15=a\n12=b\n") << QList<int>{15, 12};
    QTest::newRow("missing section") << QByteArray("[Parameters]\nnNewId=3\n") << QList<int>{};
    QTest::newRow("negative number") << QByteArray("[Notes]\n-32768=a\n") << QList<int>{-32768};
    // Keys that no note could find its record under would come back at every tick.
    QTest::newRow("keys that are no number are left out")
        << QByteArray("[Notes]\nabc=a\n012=b\n+5=c\n70000=d\n13=e\n") << QList<int>{13};
    // The length is given because a QByteArray made from the bare literal would end at the first
    // zero byte. The 33 bytes are the 32 written ones and the literal's closing zero. A header
    // without its bracket opens no section and an entry with an empty key is skipped, while the
    // spaces around 20 are trimmed, so that one number remains.
    QTest::newRow("damaged lines")
        << QByteArray("[Notes\n\0\0\xff=1\n[Notes]\n=x\n 20 = y\n", 33) << QList<int>{20};
}

void tst_ArrivalScan::notesInFileOrder()
{
    QFETCH(QByteArray, ini);
    QFETCH(QList<int>, notes);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    QVERIFY(Put(world.File("BOB.INI"), ini));
    CArrivalScan scan(bob.Settings());
    QList<int> found;
    // The scan gives int16_t numbers; they are widened to match the QList<int> column, since
    // QCOMPARE wants both sides of one type.
    for (int16_t n : scan.Scan().aNotes)
        found.append(n);
    QCOMPARE(found, notes);
}

// A key is cut at its commas, skipping empty fields. The second field names the reader and the
// third tells what happened, while the entry's value supplies the title. For example "7,BOB (Bob
// Stone),r" with "Meeting" gives "BOB (Bob Stone) has read :Meeting". The spacing around the colon
// differs between the wordings and is compared exactly.
void tst_ArrivalScan::notificationLine_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("line");

    QTest::newRow("received") << "14,BOB (Bob Stone),a"
                              << "Meeting"
                              << "BOB (Bob Stone) has received : Meeting";
    QTest::newRow("read, no space before the title") << "7,BOB (Bob Stone),r"
                                                     << "Meeting"
                                                     << "BOB (Bob Stone) has read :Meeting";
    // The first letter of the third field decides, in either case for "a", so "Aye" counts as
    // received.
    QTest::newRow("upper-case A is received") << "7,BOB,Aye"
                                              << "T"
                                              << "BOB has received : T";
    QTest::newRow("no third field") << "7,BOB"
                                    << "T"
                                    << "BOB made something unknown on :T";
    // Without a second field there is no reader to name and "?" takes the place.
    QTest::newRow("one field gives ?") << "7"
                                       << "T"
                                       << "? made something unknown on :T";
    QTest::newRow("empty value") << "7,BOB,a"
                                 << ""
                                 << "BOB has received : note without resume.";
    // The title also ends at its first comma: "One,Two" is shown as "One".
    QTest::newRow("title up to its comma") << "7,BOB,a"
                                           << "One,Two"
                                           << "BOB has received : One";
    QTest::newRow("empty fields are skipped") << "7,,BOB,,a"
                                              << "T"
                                              << "BOB has received : T";
    // Spaces and equals signs before the letter are passed over, so " =r" is still a read
    // notification.
    QTest::newRow("kind cut at spaces and equals") << "7,BOB, =r"
                                                   << "T"
                                                   << "BOB has read :T";
    // A key with no field at all gives an empty line. notificationsListed shows the effect: such
    // an entry is not listed.
    QTest::newRow("only commas") << ",,,"
                                 << "T"
                                 << "";
    QTest::newRow("empty key") << ""
                               << "T"
                               << "";
    // The escape \x01 ends at the O because O is no hex digit; a letter from A to F in that place
    // would become part of the escape and change the test text.
    QTest::newRow("control characters shown as spaces")
        << QString("7,B\x01OB,a") << QString("T\tx") << "B OB has received : T x";
}

void tst_ArrivalScan::notificationLine()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, line);
    // NotificationLine is static and works on the two strings alone, so no exchange folder is
    // needed here.
    QCOMPARE(CArrivalScan::NotificationLine(key, value), line);
}

void tst_ArrivalScan::notificationsListed()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    QVERIFY(
        Put(world.File("ANNE.INI"), "[Notifications]\n7,BOB (Bob Stone),a=Meeting\n,,,=skipped\n"
                                    "8,CARL (Carl Weiss),r=" +
                                        QByteArray(200, 'x') + "\n"));
    CArrivalScan scan(anne.Settings());
    const SArrivals arrivals = scan.Scan();
    // Three entries are in the section but two are listed, because ",,," yields no line.
    QCOMPARE(arrivals.aNotifications.size(), 2);
    QCOMPARE(arrivals.aNotifications[0].strLine, QString("BOB (Bob Stone) has received : Meeting"));
    // The value is read as into 79 bytes.
    QCOMPARE(arrivals.aNotifications[1].strLine,
             QString("CARL (Carl Weiss) has read :") + QString(78, 'x'));
    // Deletion goes by the raw key of the entry, not by the line shown to the user, since the key
    // cannot be rebuilt from that line.
    QVERIFY(scan.DeleteNotification(arrivals.aNotifications[0].strKey));
    const SArrivals after = scan.Scan();
    QCOMPARE(after.aNotifications.size(), 1);
    // The key without fields stays in the file.
    QCOMPARE(ProfileFile::KeyList(world.File("ANNE.INI"), "Notifications"),
             (QStringList{",,,", "8,CARL (Carl Weiss),r"}));
}

// Follows one scan object through the states of its file and watches the parsed flag, which Scan
// sets to tell whether it read the file or answered from what it kept. The steps build on each
// other, so their order matters.
void tst_ArrivalScan::unchangedFileIsNotParsed()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    CArrivalScan scan(bob.Settings());
    bool parsed = false;
    QVERIFY(scan.Scan(&parsed).aNotes.isEmpty());
    // A new scan has nothing to compare with, so its first call counts as parsed even though
    // BOB.INI does not exist yet.
    QVERIFY(parsed);
    // No file: nothing to read until there is one.
    QVERIFY(scan.Scan(&parsed).aNotes.isEmpty());
    QVERIFY(!parsed);

    QCOMPARE(Send(anne, {"BOB"}, "one").front().status, SendDone);
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 1);
    QVERIFY(parsed);
    // Just written: read again, in case a second change hides in the same time stamp.
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 1);
    QVERIFY(parsed);
    // Moving the time back makes the file look old. The next scan still reads, because the time
    // differs from the one it knew; the scan after that finds the same old time and answers from
    // memory, still with one note.
    Age(world.File("BOB.INI"));
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 1);
    QVERIFY(parsed); // the time changed
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 1);
    QVERIFY(!parsed);
    // Any rewrite gives a new file; the scan sees it at once.
    QCOMPARE(Send(anne, {"BOB"}, "two").front().status, SendDone);
    // Times are set in whole seconds, so this one may equal the time given by the first Age. The
    // second note must be noticed even then.
    Age(world.File("BOB.INI"));
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 2);
    QVERIFY(parsed);
    // Invalidate drops what the scan knows of the file, so that even an unchanged file is read
    // again.
    scan.Invalidate();
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 2);
    QVERIFY(parsed);
    // Another user's name: another file.
    bob.Settings().m_strYourName = "ANNE";
    // The name was changed in the settings after the scan was made, and the scan follows it, so
    // the file is worked out at the time of the call. Nothing was sent to ANNE, hence no notes;
    // keeping BOB's result would give two.
    QCOMPARE(scan.Scan(&parsed).aNotes.size(), 0);
    QVERIFY(parsed);
}

// The normal way in for one note: ReadArrival collects the record and the text, the caller saves
// the note, and AcknowledgeArrival then takes away the entry and the file.
void tst_ArrivalScan::readAndAcknowledge()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    QCOMPARE(Send(anne, {"BOB"}, "Lunch at noon", "Lunch").front().nNote, int16_t(10));

    CArrivalScan scan(bob.Settings());
    const SArrival arrival = scan.ReadArrival(10);
    QVERIFY(arrival.bHasFile);
    QVERIFY(arrival.bFileIsOurs);
    QCOMPARE(arrival.error, NoteTextFile::NoError);
    QCOMPARE(PlainText(arrival.rtf), QString("Lunch at noon"));
    // The title is the twelfth field of the record, index 11 counted from zero.
    QCOMPARE(arrival.strRecord.split(',')[11], QString("Lunch"));
    // Reading deletes nothing: a crash before the note is saved loses nothing.
    QVERIFY(QFile::exists(world.File("NOTE10")));
    QCOMPARE(scan.Scan().aNotes.size(), 1);

    QVERIFY(scan.AcknowledgeArrival(arrival));
    QVERIFY(!QFile::exists(world.File("NOTE10")));
    QCOMPARE(scan.Scan().aNotes.size(), 0);
    // The counter that the send left stays after the note is taken in: the note was 10, so the
    // next one will be 11 and the old number is not given out again.
    QCOMPARE(ProfileFile::ReadString(world.File("BOB.INI"), "Parameters", "nNewId", "", 20),
             QString("11"));
}

// Expected results for things that may lie where the note file should be. An ordinary file of
// acceptable size counts as present and its content gives the error. A link, a folder, a fifo or
// an oversized file is treated as no file at all, so hasFile is false and the error stays NoError.
void tst_ArrivalScan::refusedTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<int>("error");

    QTest::newRow("no file") << "none" << false << int(NoteTextFile::NoError);
    QTest::newRow("link to a private file") << "link" << false << int(NoteTextFile::NoError);
    QTest::newRow("folder in its place") << "folder" << false << int(NoteTextFile::NoError);
    QTest::newRow("fifo in its place") << "fifo" << false << int(NoteTextFile::NoError);
    QTest::newRow("too short for a header")
        << "short" << true << int(NoteTextFile::VerifyShortLength);
    QTest::newRow("garbage") << "garbage" << true << int(NoteTextFile::VerifyBadLength);
    QTest::newRow("larger than any note") << "huge" << false << int(NoteTextFile::NoError);
}

void tst_ArrivalScan::refusedTexts()
{
    QFETCH(QString, kind);
    QFETCH(bool, hasFile);
    QFETCH(int, error);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    // The entry is a whole record of 20 fields, so whatever is refused below is refused because of
    // the file and not the record.
    QVERIFY(Put(world.File("BOB.INI"),
                "[Notes]\n10=0,0,100,100,0,0,0,0,0,0, ,T,ANNE,0,0,-1,0,0,0,-1\n"));
    const QString note = world.File("NOTE10");
    // The private file lies outside the shared folder, where just a followed link could reach it.
    const QString secret = world.Root() + "/secret";
    QVERIFY(Put(secret, "private"));
    if (kind == "link")
        QVERIFY(QFile::link(secret, note));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(note));
    // Opening a fifo for reading waits until somebody writes to it. A scan that opened it in the
    // ordinary way would hang the test instead of failing it.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(note).constData(), 0600), 0);
    if (kind == "short")
        QVERIFY(Put(note, "abc"));
    if (kind == "garbage")
        QVERIFY(Put(note, QByteArray(100, '\x7f')));
    if (kind == "huge") {
        QFile f(note);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize sets the length without writing the content, which is enough because the size
        // alone must rule the file out.
        QVERIFY(f.resize(NoteTextFile::MaxTextBytes + 20000));
    }

    CArrivalScan scan(bob.Settings());
    const SArrival arrival = scan.ReadArrival(10);
    QCOMPARE(arrival.bHasFile, hasFile);
    QCOMPARE(int(arrival.error), error);
    QVERIFY(arrival.rtf.isEmpty());
    QVERIFY(!arrival.bFileIsOurs);
    // Acknowledging succeeds without a usable text. It removes the entry, or the same arrival
    // would come back at the next scan, but leaves the file because bFileIsOurs is false.
    QVERIFY(scan.AcknowledgeArrival(arrival));
    QCOMPARE(scan.Scan().aNotes.size(), 0);
    // What is not a note written for BOB is left where it is; the private file is intact.
    QCOMPARE(QFileInfo::exists(note) || QFileInfo(note).isSymLink(), kind != "none");
    QFile check(secret);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("private"));
}

void tst_ArrivalScan::fileForAnotherReaderStays()
{
    // BOB's exchange file points at CARL's note: BOB may not read it nor delete it.
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss");
    QCOMPARE(Send(anne, {"CARL"}, "for carl").front().nNote, int16_t(10));
    // Copying CARL's record gives BOB an entry under the same number, and with it the name of
    // CARL's file, NOTE10.
    QVERIFY(ProfileFile::WriteString(
        world.File("BOB.INI"), "Notes", "10",
        ProfileFile::ReadString(world.File("CARL.INI"), "Notes", "10", "", 256)));
    CArrivalScan bobScan(bob.Settings());
    const SArrival stolen = bobScan.ReadArrival(10);
    QCOMPARE(stolen.error, NoteTextFile::NotAdmitted);
    QVERIFY(stolen.rtf.isEmpty());
    // The acknowledgement takes away BOB's own entry and still reports success; the file is not
    // his, so it remains.
    QVERIFY(bobScan.AcknowledgeArrival(stolen));
    QVERIFY(QFile::exists(world.File("NOTE10")));

    // The file for the second recipient of one send names BOB as well, but it is CARL's:
    // BOB may read what was addressed to him too, and the file stays for CARL.
    QCOMPARE(Send(anne, {"BOB", "CARL"}, "for both").back().nNote, int16_t(12));
    QVERIFY(ProfileFile::WriteString(world.File("BOB.INI"), "Notes", "12", "x"));
    const SArrival shared = bobScan.ReadArrival(12);
    QCOMPARE(shared.error, NoteTextFile::NoError);
    QVERIFY(!shared.bFileIsOurs);
    QVERIFY(bobScan.AcknowledgeArrival(shared));
    QVERIFY(QFile::exists(world.File("NOTE12")));

    CArrivalScan carlScan(carl.Settings());
    // CARL still gets his text after BOB acknowledged the same number, which is the point of
    // leaving the file.
    const SArrival own = carlScan.ReadArrival(10);
    QCOMPARE(PlainText(own.rtf), QString("for carl"));
    QVERIFY(own.bFileIsOurs);
}

void tst_ArrivalScan::acknowledgeMany()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(Send(anne, {"BOB"}, QString("note %1").arg(i)).front().status, SendDone);
    CArrivalScan scan(bob.Settings());
    QList<SArrival> arrivals;
    const QList<int16_t> numbers = scan.Scan().aNotes;
    for (int i = 0; i < 4; ++i)
        arrivals.append(scan.ReadArrival(numbers[i]));
    // The sends took numbers 10 to 14. The first four go in one call, and the fifth must keep both
    // its entry and its file.
    QVERIFY(scan.AcknowledgeArrivals(arrivals));
    QCOMPARE(scan.Scan().aNotes, QList<int16_t>{14});
    QCOMPARE(QDir(world.Shared()).entryList({"NOTE*"}), QStringList{"NOTE14"});
}

// An empty key column means that the notification must be refused. Otherwise the key is the note's
// id, the reader with the real name in brackets, and "a" for received or "r" for read.
void tst_ArrivalScan::writeNotification_data()
{
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("realName");
    QTest::addColumn<QString>("key");

    QTest::newRow("received") << "ANNE" << false << "Bob Stone"
                              << "7,BOB (Bob Stone),a";
    QTest::newRow("read") << "ANNE" << true << "Bob Stone"
                          << "7,BOB (Bob Stone),r";
    // Comma, equals sign and line break each become one space, as they would split the key or the
    // line. The four characters between "Bob" and "Stone" therefore give four spaces; the square
    // brackets do no harm inside a key and stay.
    QTest::newRow("real name that would break the key") << "ANNE" << false << "Bob, = Stone\n[x]"
                                                        << "7,BOB (Bob    Stone [x]),a";
    // The author's name becomes the name of the INI file, so a name with a path in it would write
    // outside the shared folder or into a subfolder.
    QTest::newRow("author out of the folder") << "../ANNE" << false << "Bob Stone"
                                              << "";
    QTest::newRow("author with a slash") << "A/NNE" << false << "Bob Stone"
                                         << "";
    QTest::newRow("no author") << "" << false << "Bob Stone"
                               << "";
}

void tst_ArrivalScan::writeNotification()
{
    QFETCH(QString, author);
    QFETCH(bool, read);
    QFETCH(QString, realName);
    QFETCH(QString, key);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", realName, false);
    CNoteRecord note(bob.Settings(), kScreen, -1, OriginOwn);
    note.m_strAuthor = author;
    note.m_strResume = "Meeting";
    // Received and read have separate ids, and 0 means that the sender did not ask. Setting one
    // and clearing the other shows that WriteNotification takes the id matching its second
    // argument.
    note.m_nNotifyReceivedId = read ? 0 : 7;
    note.m_nNotifyReadId = read ? 7 : 0;
    QCOMPARE(WriteNotification(note, read), !key.isEmpty());
    QCOMPARE(WriteNotification(note, read), !key.isEmpty());
    if (key.isEmpty()) {
        // The root is searched as well as the shared folder, because a file written for "../ANNE"
        // would land outside the latter. Hidden files are included to catch temporaries.
        QCOMPARE(QDir(world.Root()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(world.Shared()).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    // Written twice, one key.
    const QString ini = world.File(author + ".INI");
    QCOMPARE(ProfileFile::KeyList(ini, "Notifications"), QStringList{key});
    QCOMPARE(ProfileFile::ReadString(ini, "Notifications", key, "", 256), QString("Meeting"));
    QCOMPARE(ProfileFile::SectionList(ini), QStringList{"Notifications"});
    // The group needs read and write access, since sender and readers change the same INI file
    // under their own accounts.
    QCOMPARE(Mode(ini), 0660);
    // Nothing to tell when no notification was asked for.
    note.m_nNotifyReceivedId = 0;
    note.m_nNotifyReadId = 0;
    QVERIFY(!WriteNotification(note, read));
}

void tst_ArrivalScan::roundTrip()
{
    // ANNE sends with both notifications; BOB takes the note in and notifies; ANNE's scan
    // gives the two lines.
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SSendOptions options;
    options.bNotifyReceived = 1;
    options.bNotifyRead = 1;
    QCOMPARE(Send(anne, {"BOB"}, "text", "Meeting", options).front().status, SendDone);

    CArrivalScan bobScan(bob.Settings());
    const QList<int16_t> notes = bobScan.Scan().aNotes;
    QCOMPARE(notes.size(), 1);
    // The record is loaded from BOB's entry and must be built before the acknowledgement removes
    // that entry. The read notification further down is written from this object when nothing is
    // left in the file.
    CNoteRecord arrived(bob.Settings(), kScreen, notes.front(), OriginArrived);
    const SArrival arrival = bobScan.ReadArrival(notes.front());
    QVERIFY(WriteNotification(arrived, false));
    QVERIFY(bobScan.AcknowledgeArrival(arrival));
    QVERIFY(WriteNotification(arrived, true));

    CArrivalScan anneScan(anne.Settings());
    const SArrivals arrivals = anneScan.Scan();
    QCOMPARE(arrivals.aNotes.size(), 0);
    // The two keys differ in their last letter, "a" and "r", so the second notification does not
    // replace the first.
    QCOMPARE(arrivals.aNotifications.size(), 2);
    // Nothing is put between the parts, because the loaded wording carries its own spaces and
    // colon.
    QCOMPARE(arrivals.aNotifications[0].strLine,
             QString("BOB (Bob Stone)") + LoadString(IDS_HAS_RECEIVED) + "Meeting");
    QCOMPARE(arrivals.aNotifications[1].strLine,
             QString("BOB (Bob Stone)") + LoadString(IDS_HAS_READ) + "Meeting");
}

void tst_ArrivalScan::staleTemporariesGo()
{
    // What killed writers left: old ones go at the first scan, anything else stays.
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const QStringList old{".NOTE.1234.ab12.tmp", ".BOB.INI.1234.cd34.tmp",
                          ".plumtak-probe.99.ef.tmp"};
    // Each name stays for its own reason: the first is too young, ".other.tmp" is old but has no
    // known beginning, and the last two are no temporaries.
    const QStringList kept{".NOTE.55.fresh.tmp", ".other.tmp", "NOTE10", "USERS.INI"};
    for (const QString& name : old + kept) {
        // A file that the world has already made keeps its content; the others are filled with
        // placeholder text.
        if (!QFile::exists(world.File(name)))
            QVERIFY(Put(world.File(name), "left over"));
    }
    // The target does not exist, so this is a dangling link with a temporary's name; it must be
    // left alone.
    QVERIFY(QFile::link(world.Root() + "/elsewhere", world.File(".NOTE.7.link.tmp")));
    const qint64 twoDaysAgo = QDateTime::currentSecsSinceEpoch() - 2 * 24 * 3600;
    struct utimbuf times = {twoDaysAgo, twoDaysAgo};
    for (const QString& name : old + QStringList{".other.tmp", "NOTE10"})
        QCOMPARE(::utime(QFile::encodeName(world.File(name)).constData(), &times), 0);

    CArrivalScan scan(bob.Settings());
    scan.Scan();
    // Hidden brings in the names that begin with a dot. System is needed for the dangling link,
    // which QDir otherwise leaves out.
    QStringList left = QDir(world.Shared()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.sort();
    QStringList expected = kept + QStringList{".NOTE.7.link.tmp"};
    expected.sort();
    QCOMPARE(left, expected);
}

// A whole record has 20 fields, with numbers where numbers belong. 19 fields are too few, and 20
// fields ending in a bare "-" have the right count but no number at the end.
void tst_ArrivalScan::wholeRecords_data()
{
    // A record as a send writes it, then cut or spoiled; "sent" rows go through a real send.
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("fields");      // the first fields kept; 0 keeps them all
    QTest::addColumn<QString>("spoiled"); // put in place of the last kept field when given
    QTest::addColumn<bool>("whole");

    QTest::newRow("sent") << "Title" << 0 << "" << true;
    QTest::newRow("sent, empty title") << "" << 0 << "" << true;
    QTest::newRow("sent, title with commas") << "a,b,,c" << 0 << "" << true;
    QTest::newRow("sent, cut to six fields") << "Title" << 6 << "" << false;
    QTest::newRow("sent, cut after the title") << "Title" << 12 << "" << false;
    QTest::newRow("sent, last field missing") << "Title" << 19 << "" << false;
    QTest::newRow("last number cut to its sign") << "Title" << 20 << "-" << false;
    // Field 14 becomes "12x" and the fields after it are put back, so the count is still right and
    // the content alone makes the record fail.
    QTest::newRow("a moment that is no number") << "Title" << 14 << "12x" << false;
}

void tst_ArrivalScan::wholeRecords()
{
    QFETCH(QString, title);
    QFETCH(int, fields);
    QFETCH(QString, spoiled);
    QFETCH(bool, whole);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob Stone");
    const QList<SSendReport> sent = Send(anne, {"BOB"}, "text", title);
    // value(0) gives a default report if the list is empty, so a failed send ends in a failed
    // comparison and not in an index out of range.
    QCOMPARE(sent.value(0).status, SendDone);
    QString record = ProfileFile::ReadString(world.File("BOB.INI"), "Notes",
                                             QString::number(sent[0].nNote), "", 1024);
    // The untouched record must pass first; a refusal below then comes from the cut or the spoiled
    // field.
    QVERIFY(CArrivalScan::RecordIsWhole(record));
    if (fields > 0) {
        QStringList parts = record.split(',', Qt::SkipEmptyParts).mid(0, fields);
        if (!spoiled.isEmpty())
            parts.last() = spoiled;
        // The rest of a record cut after field n is gone; with a spoiled field the later
        // ones stay.
        if (!spoiled.isEmpty())
            parts += record.split(',', Qt::SkipEmptyParts).mid(fields);
        record = parts.join(',');
    }
    QCOMPARE(CArrivalScan::RecordIsWhole(record), whole);
}

// An orphan is a NOTE file that no entry names. It is handed over when it is old enough, its text
// can be read and this user is the last name in its header. The whole name is compared, so BOBBY's
// file is not BOB's.
void tst_ArrivalScan::orphanNoteFiles_data()
{
    QTest::addColumn<QString>("destination"); // the header of the note file
    QTest::addColumn<bool>("readable");       // its text can be read
    QTest::addColumn<bool>("named");          // an entry of BOB.INI names it
    QTest::addColumn<bool>("old");            // older than the abandonment age
    QTest::addColumn<bool>("found");          // handed over to be taken in
    QTest::addColumn<bool>("removed");        // removed by the look itself

    QTest::newRow("abandoned, for this user") << "BOB" << true << false << true << true << false;
    QTest::newRow("abandoned, this user last of several")
        << "ANNE,BOB" << true << false << true << true << false;
    QTest::newRow("this user not last: another's file")
        << "BOB,CARL" << true << false << true << false << false;
    QTest::newRow("for somebody else") << "CARL" << true << false << true << false << false;
    QTest::newRow("young: its entry may still come")
        << "BOB" << true << false << false << false << false;
    QTest::newRow("named by an entry") << "BOB" << true << true << true << false << false;
    QTest::newRow("a name that only starts like this user's")
        << "BOBBY" << true << false << true << false << false;
    // Nothing of it could become a note.
    QTest::newRow("abandoned, its text unreadable")
        << "BOB" << false << false << true << false << true;
}

void tst_ArrivalScan::orphanNoteFiles()
{
    QFETCH(QString, destination);
    QFETCH(bool, readable);
    QFETCH(bool, named);
    QFETCH(bool, old);
    QFETCH(bool, found);
    QFETCH(bool, removed);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The header with the recipients comes first in a note file and the text follows, so the two
    // writes must keep this order.
    QVERIFY(NoteTextFile::SaveDestin(buffer, destination));
    if (readable)
        QVERIFY(NoteTextFile::WriteStream(buffer, RtfOf("left behind"), NoteTextFile::NoteStorage));
    else
        buffer.write(QByteArray(NoteTextFile::MaxTextBytes + 1, 'x'));
    const QString file = world.File("NOTE42");
    QVERIFY(Put(file, bytes));
    // The record is far from whole, yet an entry with the number 42 is enough to keep the file
    // from being an orphan.
    if (named)
        QVERIFY(CSharedFolder::WriteEntry(world.File("BOB.INI"), "Notes", "42", "1,2,3,4"));
    if (old)
        Age(file);
    // Files that are no note file are left alone, however old.
    QVERIFY(Put(world.File("NOTES"), "x"));
    // A note file is named by the plain number, so 042 with its leading zero is no more a note
    // file than NOTES.
    QVERIFY(Put(world.File("NOTE042"), "x"));
    Age(world.File("NOTES"));
    Age(world.File("NOTE042"));

    CArrivalScan scan(bob.Settings());
    // Scan itself looks for orphans: it removes the unreadable one at once and keeps the readable
    // ones until TakeOrphans collects them.
    scan.Scan();
    QCOMPARE(!QFile::exists(file), removed);
    QVERIFY(QFile::exists(world.File("NOTES")));
    QVERIFY(QFile::exists(world.File("NOTE042")));
    const QList<SArrival> orphans = scan.TakeOrphans();
    QCOMPARE(orphans.size(), found ? 1 : 0);
    // Handed over once; the file stays until the note it became is saved.
    QCOMPARE(scan.TakeOrphans().size(), 0);
    if (found) {
        QCOMPARE(orphans[0].nNote, int16_t(42));
        QVERIFY(orphans[0].bOrphan);
        QVERIFY(orphans[0].bFileIsOurs);
        // With no entry there is no record to go by; the number comes from the file name and the
        // text from the file.
        QVERIFY(orphans[0].strRecord.isEmpty());
        QCOMPARE(PlainText(orphans[0].rtf), QString("left behind"));
        QVERIFY(QFile::exists(file));
        QVERIFY(scan.RemoveOrphan(orphans[0]));
        QVERIFY(!QFile::exists(file));
    }
    // The direct call says the same, and a file kept for another is kept at every look.
    QCOMPARE(scan.LookForOrphanNoteFiles(scan.Scan(), CArrivalScan::kOrphanAge), 0);
    // The file is gone in two cases: the scan removed it as unreadable, or it was handed over and
    // RemoveOrphan deleted it above.
    QCOMPARE(QFile::exists(file), !removed && !found);
}

void tst_ArrivalScan::readArrivalsInOneRead()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    QList<int16_t> numbers;
    for (const char* text : {"one", "two", "three"})
        numbers << Send(anne, {"BOB"}, text, text).front().nNote;
    CArrivalScan scan(bob.Settings());
    QCOMPARE(scan.Scan().aNotes, numbers);
    // In the order asked for, with one that is not there.
    const QList<int16_t> asked{numbers[2], 999, numbers[0]};
    const QList<SArrival> read = scan.ReadArrivals(asked);
    QCOMPARE(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Reading the notes singly after the joint read works because reading deletes nothing, and
        // the two ways must agree field by field.
        const SArrival single = scan.ReadArrival(asked[i]);
        QCOMPARE(read[i].nNote, asked[i]);
        QCOMPARE(read[i].strRecord, single.strRecord);
        QCOMPARE(read[i].rtf, single.rtf);
        QCOMPARE(read[i].bHasFile, single.bHasFile);
        QCOMPARE(read[i].bFileIsOurs, single.bFileIsOurs);
    }
    QCOMPARE(PlainText(read[0].rtf), QString("three"));
    // A number without an entry still takes its place in the result, with an empty record, so
    // answers can be matched to questions by index.
    QVERIFY(read[1].strRecord.isEmpty());
    QVERIFY(!read[1].bHasFile);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included after it;
// without that the meta-object functions would not be linked.
QTEST_MAIN(tst_ArrivalScan)
#include "tst_arrivalscan.moc"
