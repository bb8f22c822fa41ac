// Writing notes into the shared folder: numbers, note files, [Notes] entries, "nNewId".

#include "editor/NoteTextFile.h"
#include "exchange/NoteSender.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QTest>

namespace {

// Sends notes with SendNote and checks what lands in the shared folder: the number a note gets,
// its NOTE file with the destination header, the recipient's [Notes] entry and the counter in
// "nNewId". Each test builds its own CExchangeWorld, so numbers start at 10 unless the test puts a
// counter or note files there first. Results are read back through Destination, Entry and Counter,
// which return a marker text when there is nothing to read, so a failed comparison shows what was
// missing.
const QRect kScreen(0, 0, 1024, 768);

/** The destination header of a note file; "<refused>" when it does not name reader. */
QString Destination(const QString& path, const QString& reader)
{
    QByteArray bytes;
    if (!SharedFiles::ReadRegularFile(path, 1 << 24, &bytes))
        return "<no file>";
    // QBuffer works directly on bytes and keeps no copy, so bytes has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray destination;
    NoteTextFile::EError error = NoteTextFile::NoError;
    if (!NoteTextFile::VerifyDestin(buffer, reader, &error, &destination))
        return "<refused>";
    return QString::fromUtf8(destination);
}

QString Entry(const QString& ini, const QString& key)
{
    // The default cannot be mistaken for a real entry, which lets a test tell a missing key from a
    // stored one.
    return ProfileFile::ReadString(ini, "Notes", key, "<none>", 256);
}

QString Counter(const QString& ini)
{
    // The counter stays text, so the tests compare what is written in the file, including the sign
    // after a wrap.
    return ProfileFile::ReadString(ini, "Parameters", "nNewId", "<none>", 256);
}

} // namespace

class tst_NoteSender : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void destinationGrows();
    void exchangeFields_data();
    void exchangeFields();
    void noTextAreaNoFile();
    void refusedRecipients_data();
    void refusedRecipients();
    void takenNumberIsNeverReplaced();
    void placementPassesTakenNumbers_data();
    void placementPassesTakenNumbers();
    void entryWithoutLineEnds();
};

void tst_NoteSender::numbers_data()
{
    QTest::addColumn<QByteArray>("bobIni");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("counter");

    QTest::newRow("first note to a new user") << QByteArray() << QStringList() << "10"
                                              << "11";
    QTest::newRow("files of others are skipped")
        << QByteArray("[Parameters]\nnNewId=10\n") << QStringList{"NOTE10", "NOTE11"} << "12"
        << "13";
    QTest::newRow("counter read as 16 bits")
        << QByteArray("[Parameters]\nnNewId=65546\n") << QStringList() << "10"
        << "11";
    QTest::newRow("32767 wraps to -32768")
        << QByteArray("[Parameters]\nnNewId=32767\n") << QStringList{"NOTE32767"} << "-32768"
        << "-32767";
    QTest::newRow("no digits give 0")
        << QByteArray("[Parameters]\nnNewId=abc\n") << QStringList() << "0"
        << "1";
    QTest::newRow("a link counts as taken")
        << QByteArray("[Parameters]\nnNewId=20\n") << QStringList{"@NOTE20"} << "21"
        << "22";
}

void tst_NoteSender::numbers()
{
    QFETCH(QByteArray, bobIni);
    QFETCH(QStringList, existing);
    QFETCH(QString, note);
    QFETCH(QString, counter);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    // The first row leaves BOB.INI out altogether, so the send itself has to create it.
    if (!bobIni.isEmpty())
        QVERIFY(Put(world.File("BOB.INI"), bobIni));
    for (const QString& name : existing) {
        if (name.startsWith('@'))
            QVERIFY(QFile::link(world.Root() + "/target", world.File(name.mid(1))));
        else
            QVERIFY(Put(world.File(name), "somebody else's"));
    }

    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    const QList<SSendReport> reports = SendNote(record, RtfOf("hello"), {"BOB"}, {});
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].status, SendDone);
    QCOMPARE(QString::number(reports[0].nNote), note);
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes"), QStringList{note});
    QCOMPARE(Counter(world.File("BOB.INI")), counter);
    QCOMPARE(Destination(world.File("NOTE" + note), "BOB"), QString("BOB"));
    QCOMPARE(Mode(world.File("NOTE" + note)), 0660);
    // Only in this case did the send create BOB.INI; in the other rows its mode comes from Put.
    if (bobIni.isEmpty())
        QCOMPARE(Mode(world.File("BOB.INI")), 0660);
    for (const QString& name : existing) {
        // The text put there is 15 bytes long, so any other size means the file was overwritten.
        // Links are left out because size() would look at their target.
        if (!name.startsWith('@'))
            QCOMPARE(QFile(world.File(name)).size(), qint64(15));
    }
    // Nothing but the note files, exchange files and the user list is left behind.
    QStringList left = QDir(world.Shared()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The listing asks for hidden and system entries too, so that leftover dot files and links
    // without a target show up. Striking off a name that is absent does nothing, so this finds
    // extra files, not missing ones.
    left.removeAll("BOB.INI");
    left.removeAll("USERS.INI");
    left.removeAll("NOTE" + note);
    for (const QString& name : existing)
        left.removeAll(name.startsWith('@') ? name.mid(1) : name);
    QCOMPARE(left, QStringList());
}

void tst_NoteSender::destinationGrows()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    const QList<SSendReport> reports = SendNote(record, RtfOf("x"), {"ANNE", "BOB", "CARL"}, {});
    QCOMPARE(reports.size(), 3);
    const QStringList expected{"ANNE", "ANNE,BOB", "ANNE,BOB,CARL"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(reports[i].status, SendDone);
        QCOMPARE(reports[i].nNote, int16_t(10 + i));
        const QString ini = world.File(reports[i].strRecipient + ".INI");
        QCOMPARE(ProfileFile::KeyList(ini, "Notes"), QStringList{QString::number(10 + i)});
        QCOMPARE(Destination(world.File(QString("NOTE%1").arg(10 + i)), reports[i].strRecipient),
                 expected[i]);
    }
}

// The tail is the last four fields of an entry: the number to notify on receipt, the number to
// notify on reading, a field that stays 0 in these rows, and the display seconds, -1 for a note
// that is not temporary. The leading comma makes endsWith compare whole fields.
void tst_NoteSender::exchangeFields_data()
{
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("confidential");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("stateField");

    QTest::newRow("ordinary") << 0 << 0 << 0 << -1 << ",0,0,0,-1" << 0;
    QTest::newRow("notify when received") << 1 << 0 << 0 << -1 << ",7,0,0,-1" << 0;
    QTest::newRow("notify when read") << 0 << 1 << 0 << -1 << ",0,7,0,-1" << 0;
    QTest::newRow("temporary 25 seconds") << 0 << 0 << 0 << 25 << ",0,0,0,25" << 0;
    QTest::newRow("confidential") << 0 << 0 << 1 << -1 << ",0,0,0,-1" << 4096;
}

void tst_NoteSender::exchangeFields()
{
    QFETCH(int, received);
    QFETCH(int, read);
    QFETCH(int, confidential);
    QFETCH(int, seconds);
    QFETCH(QString, tail);
    QFETCH(int, stateField);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    // 7 can be told apart from the flag value 1 and from the -1 of a note without a number.
    record.m_nId = 7;
    record.m_strResume = "Meeting";
    SSendOptions options;
    options.bNotifyReceived = received;
    options.bNotifyRead = read;
    options.bConfidential = confidential;
    options.nDisplaySeconds = int16_t(seconds);
    QCOMPARE(SendNote(record, RtfOf("x"), {"BOB"}, options).front().status, SendDone);

    const QString entry = Entry(world.File("BOB.INI"), "10");
    QVERIFY2(entry.endsWith(tail), qPrintable(entry));
    const QStringList fields = entry.split(',');
    // The count relies on a title without commas; one in it would shift every field after index
    // 11.
    QCOMPARE(fields.size(), 20);
    // The whole field is compared, so the confidential row allows 4096 and no other bit.
    QCOMPARE(fields[7].toInt(), stateField);
    QCOMPARE(fields[11], QString("Meeting"));
    QCOMPARE(fields[12], QString("ANNE"));
    // The sender's own note stays as it was; the notification numbers stay set.
    QCOMPARE(record.m_bConfidential, 0);
    // SendNote sets these in the record it is given, while the confidential option reaches only
    // the entry.
    QCOMPARE(record.m_nNotifyReceivedId, received ? 7 : 0);
    QCOMPARE(record.m_nNotifyReadId, read ? 7 : 0);

    // The recipient reads the same fields back.
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    CNoteRecord arrived(bob.Settings(), kScreen, 10, OriginArrived);
    QCOMPARE(arrived.m_nDisplaySeconds, int16_t(seconds));
    QCOMPARE(arrived.m_bConfidential, confidential);
    QCOMPARE(arrived.m_nNotifyReceivedId, received ? 7 : 0);
    QCOMPARE(arrived.m_strAuthor, QString("ANNE"));
}

// A note without text still uses up a number and gets an entry. NOTE10 is passed over although no
// file will be written, so the result is 11.
void tst_NoteSender::noTextAreaNoFile()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    QVERIFY(Put(world.File("NOTE10"), "taken"));
    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    const QList<SSendReport> reports = SendNote(record, std::nullopt, {"BOB"}, {});
    QCOMPARE(reports.front().status, SendDone);
    QCOMPARE(reports.front().nNote, int16_t(11));
    QVERIFY(!QFile::exists(world.File("NOTE11")));
    QVERIFY(Entry(world.File("BOB.INI"), "11") != "<none>");
}

void tst_NoteSender::refusedRecipients_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sharedDir");
    QTest::addColumn<int>("status");

    QTest::newRow("path out of the folder") << "../BOB"
                                            << "" << int(SendInvalidRecipient);
    QTest::newRow("slash") << "A/B"
                           << "" << int(SendInvalidRecipient);
    QTest::newRow("empty") << ""
                           << "" << int(SendInvalidRecipient);
    QTest::newRow("nine characters") << "ABCDEFGHI"
                                     << "" << int(SendInvalidRecipient);
    QTest::newRow("line end") << "BO\nB"
                              << "" << int(SendInvalidRecipient);
    QTest::newRow("folder missing") << "BOB"
                                    << "/nonexistent/shared" << int(SendFolderUnusable);
    QTest::newRow("folder not writable") << "BOB"
                                         << "/proc" << int(SendFolderUnusable);
}

void tst_NoteSender::refusedRecipients()
{
    QFETCH(QString, name);
    QFETCH(QString, sharedDir);
    QFETCH(int, status);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin", false);
    // Only ANNE's settings are redirected; world.Shared() still names the world's own folder.
    if (!sharedDir.isEmpty())
        anne.Settings().m_strSharedDir = sharedDir;
    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    // The refused name goes first, so that CARL's report shows whether the send carried on after
    // it.
    const QList<SSendReport> reports = SendNote(record, RtfOf("x"), {name, "CARL"}, {});
    QCOMPARE(reports.size(), 2);
    QCOMPARE(int(reports[0].status), status);
    QVERIFY(!SendErrorText(reports[0], anne.Settings().m_strSharedDir).isEmpty());
    // The next recipient is still served, with a destination that lacks the refused name.
    if (sharedDir.isEmpty()) {
        // A bad folder fails CARL too, so this applies to bad names only. The refused name uses up
        // no number: CARL gets NOTE10.
        QCOMPARE(reports[1].status, SendDone);
        QCOMPARE(Destination(world.File("NOTE10"), "CARL"), QString("CARL"));
    }
    // Nothing was written anywhere but in the shared folder.
    QCOMPARE(QDir(world.Root()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_NoteSender::placementPassesTakenNumbers_data()
{
    QTest::addColumn<int>("recipients");
    QTest::addColumn<int>("inTransit");
    QTest::addColumn<bool>("placedMeanwhile");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("tries");

    QList<int> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(10 + i);
    // Each new recipient's counter starts at the first number: the notes placed for the
    // others before it are passed over without a try.
    QTest::newRow("twenty new recipients") << 20 << 0 << false << twenty << 0;
    QTest::newRow("notes in transit for others") << 1 << 40 << false << QList<int>{50} << 0;
    // Another sender's file that came after the folder was read costs one try.
    QTest::newRow("a number taken meanwhile") << 2 << 0 << true << QList<int>{10, 12} << 1;
}

void tst_NoteSender::placementPassesTakenNumbers()
{
    QFETCH(int, recipients);
    QFETCH(int, inTransit);
    QFETCH(bool, placedMeanwhile);
    QFETCH(QList<int>, numbers);
    QFETCH(int, tries);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    for (int i = 0; i < inTransit; ++i)
        QVERIFY(Put(world.File(QString("NOTE%1").arg(10 + i)), "somebody else's"));
    QStringList to;
    for (int i = 0; i < recipients; ++i)
        to.append(QString("USER%1").arg(i));
    if (placedMeanwhile) {
        SetEntryWrittenHookForTests([&](const QString&, int16_t n, int round) {
            if (round == 0 && n == 10)
                Put(world.File("NOTE11"), "another sender's");
        });
    }
    const auto unhook = qScopeGuard([] { SetEntryWrittenHookForTests({}); });

    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    const int before = SharedFiles::TakenNameTries();
    const QList<SSendReport> reports = SendNote(record, RtfOf("x"), to, {});
    QCOMPARE(SharedFiles::TakenNameTries() - before, tries);
    QList<int> placed;
    for (const SSendReport& report : reports) {
        QCOMPARE(report.status, SendDone);
        placed.append(report.nNote);
        QCOMPARE(Destination(world.File(QString("NOTE%1").arg(report.nNote)), report.strRecipient)
                     .split(',')
                     .last(),
                 report.strRecipient);
    }
    QCOMPARE(placed, numbers);
    for (int i = 0; i < inTransit; ++i)
        QCOMPARE(Content(world.File(QString("NOTE%1").arg(10 + i))), QByteArray("somebody else's"));
}

// The race is played out in sequence by setting the counter back between two sends. What protects
// a number is the existing note file, not the counter.
void tst_NoteSender::takenNumberIsNeverReplaced()
{
    // Two senders that read the same "nNewId": the second finds the first one's file and
    // takes the next number; both notes arrive whole.
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss");
    CNoteRecord fromAnne(anne.Settings(), kScreen, -1, OriginOwn);
    CNoteRecord fromCarl(carl.Settings(), kScreen, -1, OriginOwn);
    QCOMPARE(SendNote(fromAnne, RtfOf("from anne"), {"BOB"}, {}).front().nNote, int16_t(10));
    // CARL's copy saw the counter before ANNE moved it.
    QVERIFY(ProfileFile::WriteString(world.File("BOB.INI"), "Parameters", "nNewId", "10"));
    QCOMPARE(SendNote(fromCarl, RtfOf("from carl"), {"BOB"}, {}).front().nNote, int16_t(11));
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes"), (QStringList{"10", "11"}));
    // Field 12 is the author, so this shows that ANNE's entry survived the second send.
    QCOMPARE(Entry(world.File("BOB.INI"), "10").split(',')[12], QString("ANNE"));
    QCOMPARE(Entry(world.File("BOB.INI"), "11").split(',')[12], QString("CARL"));
}

void tst_NoteSender::entryWithoutLineEnds()
{
    // A title with line ends and an author name that would open a section stay in one line.
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    CNoteRecord record(anne.Settings(), kScreen, -1, OriginOwn);
    // Written as it stands, this title would break the entry into three lines and open a second
    // [Notes] section with a key 99.
    record.m_strResume = "Evil\r\n[Notes]\r\n99=x";
    QCOMPARE(SendNote(record, RtfOf("x"), {"BOB"}, {}).front().status, SendDone);
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes"), QStringList{"10"});
    QCOMPARE(ProfileFile::SectionList(world.File("BOB.INI")), (QStringList{"Notes", "Parameters"}));
}

QTEST_MAIN(tst_NoteSender)
#include "tst_notesender.moc"
