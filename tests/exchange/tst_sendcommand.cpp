// plumtak --send as a script runs it: a real program process for the sender, the
// recipient's side read through the arrival scan.

#include "exchange/ArrivalScan.h"
#include "exchange/Notification.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"
#include "tests/support/PeerLock.h"

#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTextCursor>

#include <sys/stat.h>

namespace {

// Runs the real plumtak binary with --send as a child process and checks its exit code, its error
// output and the files it leaves in the shared folder. A test builds a CExchangeWorld, adds users,
// changes the sender's registry or the folder where the case needs it, and only then calls
// RunPlumtak, which hands its result back in an SRun. The outcome is read either straight from the
// exchange files with ProfileFile or as the recipient sees it, through a CArrivalScan on that
// user's settings.
struct SRun
{
    // Stays -1 when the program did not start, crashed or ran out of time. A normal exit cannot
    // give -1, so comparisons with 0, 1 or 2 fail in those cases.
    int exitCode = -1;
    QString err;
};

// Blocks until the child ends, for 30 seconds at most. The child gets the given user's
// environment, so the same binary acts as whichever user is passed in. err is filled only after a
// normal exit.
SRun RunPlumtak(const SWorldUser& user, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(user.Environment());
    p.start(QStringLiteral(PLUMTAK_BINARY), args);
    SRun run;
    // waitForFinished is also false when the binary could not be started. The kill and the second
    // wait end a child that is still running before its QProcess is destroyed.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitCode();
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace

// Each test function, and each row of a _data function, builds a world of its own. That is why the
// checks can name fixed numbers such as key 10 or NOTE10.
class tst_SendCommand : public QObject
{
    Q_OBJECT

private slots:
    void sendsTextToEveryRecipient();
    void sendsRtfFile();
    void rememberedOptions_data();
    void rememberedOptions();
    void receiptsOfSeveralSendsStayApart();
    void refuses_data();
    void refuses();
    void doesNotTouchRunningCopySocket();
    void peerLockOnSharedFile_data();
    void peerLockOnSharedFile();
    void repeatedNamesSendOnce_data();
    void repeatedNamesSendOnce();
};

void tst_SendCommand::sendsTextToEveryRecipient()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss");

    // BOB is written in lower case on purpose: names on the command line are matched without
    // regard to case.
    const SRun run =
        RunPlumtak(anne, {"--send", "bob,CARL", "--title", "Meeting", "--text", "Room 4 at ten"});
    // The error text is compared before the exit code, so that a failing run shows the program's
    // own message and not just a number.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // Each recipient finds one note with the title, the author and the text.
    for (SWorldUser* user : {&bob, &carl}) {
        CArrivalScan scan(user->Settings());
        const SArrivals arrivals = scan.Scan();
        QCOMPARE(arrivals.aNotes.size(), 1);
        const SArrival arrival = scan.ReadArrival(arrivals.aNotes.front());
        QCOMPARE(arrival.error, NoteTextFile::NoError);
        QCOMPARE(PlainText(arrival.rtf), QString("Room 4 at ten"));
        // The record is opened under the number ReadArrival returned, so the arrival has to be
        // read before this line.
        CNoteRecord note(user->Settings(), QRect(0, 0, 1024, 768), arrival.nNote, OriginArrived);
        QCOMPARE(note.m_strResume, QString("Meeting"));
        QCOMPARE(note.m_strAuthor, QString("ANNE"));
        QCOMPARE(note.m_nDisplaySeconds, int16_t(-1));
    }
    // One send, two files: the second names both recipients, in order.
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes"), QStringList{"10"});
    // Numbers run across both exchange files and do not start again in each: BOB.INI holds 10, so
    // the first key in CARL.INI is 11.
    QCOMPARE(ProfileFile::KeyList(world.File("CARL.INI"), "Notes"), QStringList{"11"});
}

void tst_SendCommand::sendsRtfFile()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const QString rtfPath = world.Root() + "/letter.rtf";
    QFile f(rtfPath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bold switch sits inside a group and ends at its closing brace, so only the one word is
    // bold and " world" is plain again.
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello {\\b bold} world\\par}");
    // Closing flushes the text to disk; the child process opens the file by its path and would
    // otherwise find it empty or cut short.
    f.close();

    const SRun run = RunPlumtak(anne, {"--send", "BOB", "--title", "Letter", "--rtf", rtfPath});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    CArrivalScan scan(bob.Settings());
    const SArrivals arrivals = scan.Scan();
    QCOMPARE(arrivals.aNotes.size(), 1);
    const SArrival arrival = scan.ReadArrival(arrivals.aNotes.front());
    QTextDocument doc;
    QVERIFY(RtfCodec::Read(arrival.rtf, &doc));
    QCOMPARE(doc.toPlainText(), QString("Hello bold world"));
    // The formatting travels: "bold" is bold, "Hello" is not.
    QTextCursor cursor(&doc);
    // charFormat() describes the character before the cursor. In "Hello bold world" position 8
    // therefore reads the "o" of "bold" at index 7, and position 3 reads the first "l" of "Hello".
    cursor.setPosition(8);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    cursor.setPosition(3);
    QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
}

// fields holds the last four values of the note's record: the number for a receipt on arrival, the
// number for a receipt on reading, a value that is 0 in these rows, and the display seconds, with
// -1 for a note that is not temporary. state is what remains of the record's value at index 7
// after masking with 4096.
void tst_SendCommand::rememberedOptions_data()
{
    QTest::addColumn<int>("notifyReceived");
    QTest::addColumn<int>("notifyRead");
    QTest::addColumn<int>("confidential");
    QTest::addColumn<int>("tmpTime");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("state");

    // The sending note takes a number of the sender's counter (#), which its
    // notifications carry.
    QTest::newRow("nothing remembered") << 0 << 0 << 0 << -1 << "0,0,0,-1" << 0;
    QTest::newRow("notify when received") << 1 << 0 << 0 << -1 << "#,0,0,-1" << 0;
    QTest::newRow("shown for 25 seconds") << 0 << 0 << 0 << 25 << "0,0,0,25" << 0;
    QTest::newRow("confidential is never temporary") << 0 << 0 << 1 << 25 << "0,0,0,-1" << 4096;
    QTest::newRow("notify when read is never temporary") << 0 << 1 << 0 << 25 << "0,#,0,-1" << 0;
}

void tst_SendCommand::rememberedOptions()
{
    QFETCH(int, notifyReceived);
    QFETCH(int, notifyRead);
    QFETCH(int, confidential);
    QFETCH(int, tmpTime);
    QFETCH(QString, fields);
    QFETCH(int, state);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob Stone");
    CRegistry& r = *anne.pRegistry;
    r.SetDword(RegKeys::Root, "NotifyWhenDisplayed", uint32_t(notifyReceived));
    r.SetDword(RegKeys::Root, "NotifyWhenRead", uint32_t(notifyRead));
    r.SetDword(RegKeys::Root, "ConfidentialNote", uint32_t(confidential));
    // The -1 of the rows is stored as 4294967295, the same 32 bits, and has to come out as -1 in
    // the record.
    r.SetDword(RegKeys::Root, "TmpTime", uint32_t(tmpTime));

    const SRun run = RunPlumtak(anne, {"--send", "BOB", "--title", "T", "--text", "x"});
    QCOMPARE(run.exitCode, 0);
    const QStringList record =
        ProfileFile::ReadString(world.File("BOB.INI"), "Notes", "10", "", 256).split(',');
    // Checked before the indexing below: record[7] and the four values from index 16 to 19 need
    // the full 20.
    QCOMPARE(record.size(), 20);
    // The counter gave the first number and moved past it.
    QString counter;
    // 11 is expected in every row, so a send uses up a number even when no receipt is asked for
    // and the record shows none.
    QVERIFY(anne.pRegistry->QueryString(RegKeys::Root, "nNewId", 64, &counter));
    QCOMPARE(counter, QString("11"));
    // The row "#,0,0,-1" becomes "10,0,0,-1" here. The replacement works on a copy of fields.
    QCOMPARE(record.mid(16).join(','), QString(fields).replace('#', "10"));
    // Only this one bit is compared; other bits of the value may be set without failing the row.
    QCOMPARE(record[7].toInt() & 4096, state);
}

void tst_SendCommand::receiptsOfSeveralSendsStayApart()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    anne.pRegistry->SetDword(RegKeys::Root, "NotifyWhenDisplayed", 1);
    // One of her own notes already holds the counter's number.
    anne.pRegistry->SetString(RegKeys::Root, "nNewId", "10");
    // With 10 taken in her own notes, the sends must skip it, or a receipt would point at that
    // note. The check for numbers above 10 further down relies on this entry.
    anne.pRegistry->SetString(RegKeys::Notes, "10", "1,2,3,4");
    const QStringList titles{"One", "Two", "Three"};
    // Three separate processes share nothing in memory, so different numbers can only come from
    // what each one stores for the next.
    for (const QString& title : titles)
        QCOMPARE(RunPlumtak(anne, {"--send", "BOB", "--title", title, "--text", "x"}).exitCode, 0);

    // BOB takes them in; each receipt goes back under a key of its own.
    CArrivalScan scan(bob.Settings());
    const SArrivals arrivals = scan.Scan();
    QCOMPARE(arrivals.aNotes.size(), 3);
    for (const SArrival& arrival : scan.ReadArrivals(arrivals.aNotes)) {
        CNoteRecord note(bob.Settings(), QRect(0, 0, 1024, 768), arrival.nNote, OriginArrived);
        // Writes the receipt into ANNE.INI. Passing false gives the "a" at the end of the key,
        // which ANNE's scan turns into "has received".
        QVERIFY(WriteNotification(note, false));
    }
    // Who and what are the same for all three receipts, so only the leading number keeps the keys
    // apart. If the sends shared a number, the three would fall on one key and a single receipt
    // would remain.
    const QStringList keys = ProfileFile::KeyList(world.File("ANNE.INI"), "Notifications");
    QCOMPARE(keys.size(), 3);
    QStringList numbers;
    for (const QString& key : keys) {
        // The shape the dialog's notes give: her note number, who, what.
        const QStringList fields = key.split(',');
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[1], QString("BOB (Bob Stone)"));
        QCOMPARE(fields[2], QString("a"));
        QVERIFY2(fields[0].toInt() > 10, qPrintable(key));
        numbers << fields[0];
    }
    QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 3);
    QStringList lines;
    CArrivalScan mine(anne.Settings());
    for (const SNotification& n : mine.Scan().aNotifications)
        lines << n.strLine;
    // The titles must come back with their own receipts and in the order of sending, so this also
    // fails when two receipts are mixed up.
    QCOMPARE(lines, (QStringList{"BOB (Bob Stone) has received : One",
                                 "BOB (Bob Stone) has received : Two",
                                 "BOB (Bob Stone) has received : Three"}));
}

void tst_SendCommand::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    // Names a state that refuses() brings about before the run; empty leaves the world as built.
    // The message column is only a part of the expected error text.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QStringList text{"--title", "T", "--text", "x"};
    QTest::newRow("unknown recipient")
        << (QStringList{"--send", "ZOE"} + text) << "" << 1 << "ZOE is not a known user";
    // BOB is valid and stands first, so this row fails if the program writes to one recipient
    // before it has looked up all of them.
    QTest::newRow("one of two unknown sends nothing")
        << (QStringList{"--send", "BOB,ZOE"} + text) << "" << 1 << "ZOE is not a known user";
    QTest::newRow("name that leaves the folder")
        << (QStringList{"--send", "../BOB"} + text) << "" << 1 << "is not a known user";
    QTest::newRow("unreadable rtf file")
        << QStringList{"--send", "BOB", "--title", "T", "--rtf", "/nonexistent/x.rtf"} << "" << 1
        << "cannot be read";
    // "@notrtf" is a marker: the real path lies in a world that does not exist yet when the rows
    // are built, so refuses() puts it in.
    QTest::newRow("file that is not rtf")
        << QStringList{"--send", "BOB", "--title", "T", "--rtf", "@notrtf"} << "" << 1
        << "not a readable RTF";
    QTest::newRow("shared folder gone")
        << (QStringList{"--send", "BOB"} + text) << "nofolder" << 1 << "does not exist";
    QTest::newRow("sticky shared folder")
        << (QStringList{"--send", "BOB"} + text) << "sticky" << 1 << "sticky bit";
    QTest::newRow("shared folder not writable")
        << (QStringList{"--send", "BOB"} + text) << "readonly" << 1 << "cannot be written";
    QTest::newRow("communication off")
        << (QStringList{"--send", "BOB"} + text) << "commoff" << 1 << "not configured";
    // Exit code 2 goes with a command line that is wrong in itself, such as a missing title,
    // clashing options or a bad title. Code 1 goes with a well-formed one that cannot be carried
    // out.
    QTest::newRow("no title") << QStringList{"--send", "BOB", "--text", "x"} << "" << 2
                              << "needs --title";
    QTest::newRow("text and rtf") << QStringList{"--send", "BOB", "--title", "T",
                                                 "--text", "x",   "--rtf",   "f"}
                                  << "" << 2 << "exactly one";
    QTest::newRow("comma in title") << QStringList{"--send", "BOB", "--title", "a,b", "--text", "x"}
                                    << "" << 2 << "doesn't accept commas";
    // 30 characters is the shortest title over the limit of 29.
    QTest::newRow("title too long")
        << QStringList{"--send", "BOB", "--title", QString(30, 'x'), "--text", "x"} << "" << 2
        << "at most 29";
    QTest::newRow("unknown option")
        << (QStringList{"--send", "BOB", "--loud"} + text) << "" << 2 << "Unknown option";
    QTest::newRow("never configured")
        << (QStringList{"--send", "BOB"} + text) << "noregistry" << 1 << "not been set up";
}

void tst_SendCommand::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(QString, setup);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob Stone");
    const QString notRtf = world.Root() + "/plain.txt";
    QFile f(notRtf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("just words");
    f.close();
    args.replaceInStrings("@notrtf", notRtf);
    if (setup == "nofolder")
        QVERIFY(QDir(world.Shared()).removeRecursively());
    // Everyone keeps full rights with mode 01777, so the sticky bit alone can be the reason for
    // the refusal.
    if (setup == "sticky")
        QCOMPARE(::chmod(QFile::encodeName(world.Shared()).constData(), 01777), 0);
    // A folder where nobody, not even root, can create a file.
    if (setup == "readonly")
        anne.pRegistry->SetString(RegKeys::Root, "SharedDir", "/proc");
    if (setup == "commoff")
        anne.pRegistry->SetString(RegKeys::Root, "CommMode", "0");
    if (setup == "noregistry")
        QVERIFY(QFile::remove(anne.strHome + "/config/Plumtak1/registry.db"));

    const SRun run = RunPlumtak(anne, args);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
    // Nothing at all reached BOB.
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes"), QStringList());
    // A note file without an entry in BOB.INI would escape the check above. 10 is the first number
    // a send takes in a new world.
    QVERIFY(!QFile::exists(world.File("NOTE10")));
    // The refused run must not create an empty registry in place of the one removed.
    if (setup == "noregistry")
        QVERIFY(!QFile::exists(anne.strHome + "/config/Plumtak1/registry.db"));
}

void tst_SendCommand::doesNotTouchRunningCopySocket()
{
    // A running copy listens on its socket; a sending process must neither hand over to it
    // nor take its place.
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const QString socketPath = anne.strHome + "/runtime/Plumtak1.socket";
    QFile placeholder(socketPath);
    // A plain file stands in for the socket: a process that cleared the path or listened there
    // itself would remove or replace it, and the content check would notice.
    QVERIFY(placeholder.open(QIODevice::WriteOnly));
    placeholder.write("held by a running copy");
    placeholder.close();

    const SRun run = RunPlumtak(anne, {"--send", "BOB", "--title", "T", "--text", "x"});
    QCOMPARE(run.exitCode, 0);
    QFile check(socketPath);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("held by a running copy"));
    CArrivalScan scan(bob.Settings());
    // The note in BOB's scan shows that the sending process delivered it itself.
    QCOMPARE(scan.Scan().aNotes.size(), 1);
}

void tst_SendCommand::repeatedNamesSendOnce_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<int>("toBob");
    QTest::addColumn<int>("toCarl");
    QTest::newRow("twice the same") << "BOB,BOB" << 1 << 0;
    QTest::newRow("in other cases and spaces") << "bob, BOB ,Bob" << 1 << 0;
    QTest::newRow("between other names") << "BOB,CARL,bob,CARL" << 1 << 1;
    // Joined with commas this is one argument of 5000 * 3 + 4999 = 19999 characters, well under
    // the 128 KiB Linux allows for a single one.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << "BOB";
    QTest::newRow("five thousand times") << many.join(',') << 1 << 0;
}

// A recipient named more than once gets one note, as the send dialog, where each user is
// chosen or not, would send.
void tst_SendCommand::repeatedNamesSendOnce()
{
    QFETCH(QString, names);
    // The two counts also give the first note file that must not exist: one recipient uses NOTE10,
    // so NOTE11 must be missing; with BOB and CARL it is NOTE12.
    QFETCH(int, toBob);
    QFETCH(int, toCarl);
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss");

    const SRun run = RunPlumtak(anne, {"--send", names, "--title", "T", "--text", "once"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes").size(), toBob);
    QCOMPARE(ProfileFile::KeyList(world.File("CARL.INI"), "Notes").size(), toCarl);
    QCOMPARE(CArrivalScan(bob.Settings()).Scan().aNotes.size(), qsizetype(toBob));
    QCOMPARE(CArrivalScan(carl.Settings()).Scan().aNotes.size(), qsizetype(toCarl));
    // No note file beyond those the recipients were given.
    QVERIFY(!QFile::exists(world.File(QStringLiteral("NOTE%1").arg(10 + toBob + toCarl))));
}

void tst_SendCommand::peerLockOnSharedFile_data()
{
    QTest::addColumn<QString>("locked");
    QTest::addColumn<int>("exitCode");

    // The recipient's exchange file cannot be written while the peer keeps it: the send
    // gives up, names the file and leaves nothing behind.
    QTest::newRow("recipient's exchange file") << "BOB.INI" << 1;
    // The user list is only read: the send goes through.
    QTest::newRow("user list") << "USERS.INI" << 0;
}

void tst_SendCommand::peerLockOnSharedFile()
{
    QFETCH(QString, locked);
    QFETCH(int, exitCode);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const QString lockedPath = world.File(locked);
    CPeerLock peer(lockedPath);
    // Without this check the "user list" row would pass even if no lock had been taken.
    QVERIFY(peer.Locked());
    QFile before(lockedPath);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray content = before.readAll();

    // The peer keeps its lock for the whole run. The program has to give up within RunPlumtak's 30
    // seconds, or the exit code is -1 and not 1.
    const SRun run = RunPlumtak(anne, {"--send", "BOB", "--title", "T", "--text", "x"});
    QCOMPARE(run.exitCode, exitCode);
    CArrivalScan scan(bob.Settings());
    if (exitCode == 0) {
        QCOMPARE(run.err, QString());
        // Released before BOB's scan, so that the count shows what the send left behind and not
        // what the lock keeps from him.
        peer.Release();
        QCOMPARE(scan.Scan().aNotes.size(), 1);
        return;
    }
    QVERIFY2(run.err.contains(lockedPath) && run.err.contains("locked by another program"),
             qPrintable(run.err));
    QFile after(lockedPath);
    QVERIFY(after.open(QIODevice::ReadOnly));
    // The file must be the same byte for byte: a failed send may not leave even an empty section
    // in it.
    QCOMPARE(after.readAll(), content);
    QVERIFY(!QFile::exists(world.File("NOTE10")));
    peer.Release();
    // With the lock gone nothing hides a note from BOB, so zero means that none was written.
    QCOMPARE(scan.Scan().aNotes.size(), 0);
}

QTEST_MAIN(tst_SendCommand)
#include "tst_sendcommand.moc"
