// Taking arrived notes in without windows: each note saved among the user's own before its
// entry leaves the shared folder, nothing taken in twice across a stop, cut entries left
// for their senders, the sound, lock, sender and receipt of each note.

#include "editor/NoteTextFile.h"
#include "exchange/ArrivalIntake.h"
#include "exchange/ArrivedNote.h"
#include "exchange/NoteSender.h"
#include "exchange/Notification.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"
#include "platform/Clock.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QTest>

#include <utime.h>

namespace {

// Handed to each CNoteRecord and to Orphans instead of asking for a real screen: the test main
// creates no GUI application, so there is no screen to query.
const QRect kScreen(0, 0, 1024, 768);

/** Sends a note titled title with text from sender to the recipients, as the dialog does. */
QList<SSendReport> Send(SWorldUser& sender, const QStringList& to, const QString& title,
                        const QString& text, const SSendOptions& options = {})
{
    CNoteRecord note(sender.Settings(), kScreen, -1, OriginOwn);
    // The id is the same for all notes sent through this helper. receiptGoesBack builds its
    // expected receipt key from 7, so the two must change together.
    note.m_nId = 7;
    note.m_strResume = title;
    // Callers read the result with value(0), which yields a default report instead of asserting
    // when the list is empty, so a send that reports nothing shows up in the comparison that
    // follows.
    return SendNote(note, RtfOf(text), to, options);
}

/** Every stored note record of settings' registry, by number. */
QMap<int, QString> StoredRecords(CSettings& settings)
{
    // A QMap iterates by key, so keys() and first() go by ascending note number, whatever order
    // the registry lists its values in.
    QMap<int, QString> records;
    for (const QString& name : settings.Registry().ValueNames(RegKeys::Notes)) {
        QString record;
        if (settings.Registry().QueryString(RegKeys::Notes, name, 1024, &record))
            records.insert(name.toInt(), record);
    }
    return records;
}

/** The plain text of a note text file as the program keeps it; "<none>" when unreadable. */
QString NoteFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<none>");
    QTextDocument doc;
    if (!NoteTextFile::Load(file, QStringLiteral("BOB"), NoteTextFile::NoteStorage, &doc))
        return QStringLiteral("<unreadable>");
    return doc.toPlainText();
}

/** A note file for destination left in the folder an hour ago, with no entry naming it. */
void LeaveOrphan(const CExchangeWorld& world, int n, const QString& destination,
                 const QString& text)
{
    // The destination comes first and the note text follows in the same buffer. The bytes then go
    // to the folder in one Put under the name NOTE followed by n.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test runs on, so later checks there may fail as a consequence.
    QVERIFY(NoteTextFile::SaveDestin(buffer, destination));
    QVERIFY(NoteTextFile::WriteStream(buffer, RtfOf(text), NoteTextFile::NoteStorage));
    const QString path = world.File(QString("NOTE%1").arg(n));
    QVERIFY(Put(path, bytes));
    // A note file counts as left behind only after some minutes without an entry, so its time is
    // set back by 3600 seconds. This must come after Put, because writing the file sets its time
    // to now.
    const time_t past = time(nullptr) - 3600;
    struct utimbuf times = {past, past};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

/**
 * One run of the recipient's intake, as the program's scan does it: the arrivals of a
 * batch sorted, the new ones saved as own notes (each under a number of its own) and
 * kept, then the entries acknowledged in one rewrite unless acknowledge is false.
 */
struct SRun
{
    // Building a second SRun for the same user plays a restart of the program: what the first one
    // held in memory is gone, and only the registry and the shared folder carry over.
    explicit SRun(SWorldUser& user)
        : settings(user.Settings()), scan(settings), intake(settings, scan)
    {
    }

    /** The own numbers of the notes taken in by one scan. */
    QList<int> Scan(bool acknowledge = true, int most = 25)
    {
        // PlanBatch runs before ReadArrivals and Orphans, since it picks the numbers to read and
        // sets bMore. With acknowledge false the run ends after saving and marking but before the
        // exchange file is rewritten, which is how the tests play a stop at that point.
        QList<int> taken;
        const CArrivalIntake::SBatch batch = intake.PlanBatch(scan.Scan(), most);
        bMore = batch.bMore;
        // Messages are kept for one scan only, whereas aEntries grows over all scans of the run.
        // Tests comparing aEntries after several scans must expect the whole history or clear it
        // first.
        aTold.clear();
        for (const SArrival& arrival :
             scan.ReadArrivals(batch.aNumbers) + intake.Orphans(kScreen)) {
            QString told;
            const CArrivalIntake::EEntry entry = intake.Sort(arrival, &told);
            aEntries.append(entry);
            if (!told.isEmpty())
                aTold.append(told);
            // Entries already taken and entries still cut make no note here. Those already taken
            // still leave the folder with the Acknowledge below.
            if (entry != CArrivalIntake::EntryNew)
                continue;
            CNoteRecord note(settings, kScreen, arrival.nNote, OriginArrived, {},
                             &arrival.strRecord);
            // The record was built under the number the note has in the shared folder. AllocateId
            // replaces it with one of the recipient's own, and it must come before Keep, which
            // saves the record and text file under m_nId.
            note.AllocateId();
            CArrivedNote arrived(note, arrival);
            // Keep(false) means no text area will save the text, so Keep writes the text file
            // itself. When saving fails, the note is put on hold and Kept is skipped, so it is
            // neither marked nor counted as taken.
            if (!arrived.Keep(false)) {
                intake.Hold(arrival.nNote);
                continue;
            }
            // Leaves the mark by which a later run recognises the note if this one stops before
            // Acknowledge. Called before Keep had succeeded, it would make a note that was never
            // saved look taken.
            intake.Kept(arrival);
            taken.append(note.m_nId);
        }
        if (acknowledge)
            strAckTold = intake.Acknowledge();
        return taken;
    }

    // The declaration order of these three members matters: scan is built from settings, and
    // intake from both, and C++ initialises members in the order they are declared.
    CSettings& settings;
    CArrivalScan scan;
    CArrivalIntake intake;
    // One result per arrival sorted, in order, added up over all scans of this run.
    QList<CArrivalIntake::EEntry> aEntries;
    QStringList aTold;
    QString strAckTold;
    // Whether the last plan left notes for a further scan, for instance when three wait and the
    // batch size is one.
    bool bMore = false;
};

} // namespace

// Each test builds its own CExchangeWorld, and so a fresh temporary folder and fresh registries,
// which keeps the tests independent of their order. Qt Test pairs a slot with its table by name:
// announcement runs once per row of announcement_data.
class tst_ArrivalIntake : public QObject
{
    Q_OBJECT

private slots:
    void savedBeforeTheEntryGoes();
    void stopBeforeTheEntryWentTakesNothingTwice();
    void laterNoteUnderTheSameNumberComes();
    void batchesKeepFileOrder_data();
    void batchesKeepFileOrder();
    void cutEntryWaitsAndIsToldOnce();
    void announcement_data();
    void announcement();
    void confidentialOnArrival();
    void textFileOnlyWithoutTextArea_data();
    void textFileOnlyWithoutTextArea();
    void senderLookedUpAgain_data();
    void senderLookedUpAgain();
    void receiptGoesBack();
    void orphanBecomesANote();
    void orphanTakenInOnceAcrossAStop();
    void fileLeftByAStopIsOnlyRemoved();
    void orphansWaitForTheNextBatch();
    void entryWrittenAgainComesOnce();
    void entryReplacedMeanwhileStays();
};

// Looks at the moment between saving and acknowledging. Both the saved copy and the shared one
// must exist then, so that a stop at that point loses nothing.
void tst_ArrivalIntake::savedBeforeTheEntryGoes()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const int16_t shared = Send(anne, {"BOB"}, "Lunch", "Lunch at noon").value(0).nNote;
    // A default report from an empty result would otherwise lead to a misleading file name and a
    // failure further down.
    QVERIFY(shared > 0);
    const QString noteFile = world.File("NOTE" + QString::number(shared));

    SRun run(bob);
    const QList<int> taken = run.Scan(false);
    QCOMPARE(taken.size(), 1);
    // Saved among BOB's notes under his own number, with its text, while the shared
    // folder still holds it.
    const QMap<int, QString> stored = StoredRecords(bob.Settings());
    QCOMPARE(stored.keys(), QList<int>{taken.front()});
    // Index 11 of the comma-separated record is the title. The tests below read and replace it at
    // the same index.
    QCOMPARE(stored.first().split(',').value(11), QString("Lunch"));
    const QString textFile = CNoteRecord::TextFilePath(bob.Settings().m_strNotePath, taken.front());
    QCOMPARE(NoteFileText(textFile), QString("Lunch at noon"));
    // Mode masks with 07777, so this also rules out set-id and sticky bits, not just access for
    // group and others.
    QCOMPARE(Mode(textFile), 0600);
    QVERIFY(QFile::exists(noteFile));
    QCOMPARE(run.scan.Scan().aNotes.size(), 1);

    // Then the entry and its note file go, and with them the mark.
    QCOMPARE(run.intake.Acknowledge(), QString());
    QCOMPARE(run.scan.Scan().aNotes.size(), 0);
    QVERIFY(!QFile::exists(noteFile));
    // The marks live as values under TakenArrivals. They have done their work once the entry is
    // gone, and would pile up if Acknowledge left them.
    QCOMPARE(bob.Settings().Registry().ValueNames(RegKeys::Root + "\\TakenArrivals"),
             QStringList());
}

// The first run is destroyed before the second is built, so the second can know the two notes only
// from their marks in the registry. It must report them as taken, store nothing new and still
// remove their entries.
void tst_ArrivalIntake::stopBeforeTheEntryWentTakesNothingTwice()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    for (const char* title : {"One", "Two"})
        QCOMPARE(Send(anne, {"BOB"}, title, title).value(0).status, SendDone);
    {
        // A run stopped after saving, before the rewrite of the exchange file.
        SRun first(bob);
        QCOMPARE(first.Scan(false).size(), 2);
    }
    SRun next(bob);
    QCOMPARE(next.Scan(), QList<int>());
    QCOMPARE(next.aEntries, (QList<CArrivalIntake::EEntry>{CArrivalIntake::EntryTaken,
                                                           CArrivalIntake::EntryTaken}));
    QCOMPARE(StoredRecords(bob.Settings()).size(), 2);
    // Their entries went with this run's acknowledgement.
    QCOMPARE(next.scan.Scan().aNotes.size(), 0);
    // A further scan finds nothing, which shows that the entries really left and were not merely
    // skipped.
    QCOMPARE(next.Scan(), QList<int>());
}

void tst_ArrivalIntake::laterNoteUnderTheSameNumberComes()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const int16_t shared = Send(anne, {"BOB"}, "First", "first").value(0).nNote;
    {
        // Without acknowledgement the mark for this number stays in the registry, which is the
        // state the rest of the test needs.
        SRun first(bob);
        QCOMPARE(first.Scan(false).size(), 1);
    }
    // The entry is replaced by another note under the same number: the mark of the first
    // does not hide the second.
    const QString ini = world.File("BOB.INI");
    // Only the record in the exchange file is changed. The note file keeps its first text, so the
    // new note has to be told apart by its record, not by its number or its file.
    QString record = ProfileFile::ReadString(ini, "Notes", QString::number(shared), "", 256);
    QStringList fields = record.split(',');
    fields[11] = "Second";
    QVERIFY(CSharedFolder::WriteEntry(ini, "Notes", QString::number(shared), fields.join(',')));
    SRun next(bob);
    QCOMPARE(next.Scan().size(), 1);
    QCOMPARE(next.aEntries, QList<CArrivalIntake::EEntry>{CArrivalIntake::EntryNew});
    QStringList titles;
    for (const QString& stored : StoredRecords(bob.Settings()))
        titles.append(stored.split(',').value(11));
    // Sorted so that the comparison does not depend on which own numbers the two notes were given.
    titles.sort();
    QCOMPARE(titles, (QStringList{"First", "Second"}));
}

void tst_ArrivalIntake::batchesKeepFileOrder_data()
{
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("most");
    QTest::addColumn<QList<int>>("perScan");

    QTest::newRow("fewer than a batch") << 3 << 25 << QList<int>{3, 0};
    // The boundary case: four notes with a limit of four come in one scan, and the next finds
    // nothing.
    QTest::newRow("exactly a batch") << 4 << 4 << QList<int>{4, 0};
    // Seven notes with a limit of three come as 3, 3 and 1. The final 0 is the empty scan that
    // ends the loop, which is why every row ends with one.
    QTest::newRow("more than a batch") << 7 << 3 << QList<int>{3, 3, 1, 0};
}

void tst_ArrivalIntake::batchesKeepFileOrder()
{
    QFETCH(int, sent);
    QFETCH(int, most);
    QFETCH(QList<int>, perScan);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    QStringList titles;
    for (int i = 0; i < sent; ++i) {
        titles.append(QStringLiteral("Note %1").arg(i));
        QCOMPARE(Send(anne, {"BOB"}, titles.back(), titles.back()).value(0).status, SendDone);
    }
    SRun run(bob);
    QList<int> counts;
    QList<int> order;
    // Runs until a scan takes nothing. The cap of ten scans keeps the test from hanging if entries
    // were never acknowledged and kept coming back.
    do {
        const QList<int> taken = run.Scan(true, most);
        counts.append(taken.size());
        order += taken;
    } while (counts.back() > 0 && counts.size() < 10);
    QCOMPARE(counts, perScan);
    const QMap<int, QString> stored = StoredRecords(bob.Settings());
    QStringList arrived;
    // Goes through the own numbers in the order the notes were taken, not in numeric order, so the
    // comparison checks the order of arrival against the order of sending.
    for (const int id : order)
        arrived.append(stored.value(id).split(',').value(11));
    QCOMPARE(arrived, titles);
}

void tst_ArrivalIntake::cutEntryWaitsAndIsToldOnce()
{
    CTestClock clock;
    Platform::SetClock(&clock);
    // A failing check returns early from the test, so the clock is put back by a guard. Declared
    // after clock, the guard runs before clock is destroyed, and Platform is never left with a
    // pointer to a dead object.
    const auto restore = qScopeGuard([] { Platform::SetClock(nullptr); });

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const int16_t cut = Send(anne, {"BOB"}, "Cut", "cut").value(0).nNote;
    const QString ini = world.File("BOB.INI");
    const QString whole = ProfileFile::ReadString(ini, "Notes", QString::number(cut), "", 256);
    // Drops the last field with its comma and two characters of the field before. For example,
    // "1,2,345,6" has its last comma at index 7, and left(5) gives "1,2,3".
    const QString partial = whole.left(whole.lastIndexOf(',') - 2);
    QVERIFY(CSharedFolder::WriteEntry(ini, "Notes", QString::number(cut), partial));
    // A batch of one: the cut entry takes no place in it.
    for (const char* title : {"A", "B"})
        QCOMPARE(Send(anne, {"BOB"}, title, title).value(0).status, SendDone);

    SRun run(bob);
    // Found cut at the first read; from then on it no longer counts in a batch.
    QCOMPARE(run.Scan(true, 1).size(), 0);
    QVERIFY(run.bMore);
    QCOMPARE(run.aTold, QStringList());
    QCOMPARE(run.Scan(true, 1).size(), 1);
    QVERIFY(run.bMore);
    QCOMPARE(run.Scan(true, 1).size(), 1);
    QCOMPARE(run.Scan(true, 1).size(), 0);
    // It stays, with its note file, and makes no note.
    QCOMPARE(run.scan.Scan().aNotes, QList<int16_t>{cut});
    QVERIFY(QFile::exists(world.File("NOTE" + QString::number(cut))));
    QCOMPARE(StoredRecords(bob.Settings()).size(), 2);

    // The test clock has not moved since the entry was first found cut, so this stops one
    // millisecond short of the reporting time. The single millisecond added below reaches it
    // exactly, and exactly is enough.
    clock.AdvanceMs(CArrivalIntake::kPartialReportMs - 1);
    run.Scan();
    QCOMPARE(run.aTold, QStringList());
    clock.AdvanceMs(1);
    run.Scan();
    QCOMPARE(run.aTold, QStringList{CArrivalIntake::PartialArrivalText(
                            ini, partial, world.File("NOTE" + QString::number(cut)))});
    // Another full reporting time passes in silence: the same cut entry is reported once, not once
    // per period.
    clock.AdvanceMs(CArrivalIntake::kPartialReportMs);
    run.Scan();
    QCOMPARE(run.aTold, QStringList());

    // Mended by its sender, it comes in.
    QVERIFY(CSharedFolder::WriteEntry(ini, "Notes", QString::number(cut), whole));
    // Having been found cut, and even reported, does not shut the entry out: with its whole record
    // back it is sorted as new.
    QCOMPARE(run.Scan().size(), 1);
    QCOMPARE(run.scan.Scan().aNotes.size(), 0);
}

void tst_ArrivalIntake::announcement_data()
{
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<QString>("wave");
    QTest::addColumn<int>("displaySeconds");
    QTest::addColumn<int>("expected");

    QTest::newRow("beep") << 0 << "" << -1 << int(CArrivedNote::AnnounceBeep);
    // The test does not create this file. The choice depends on the alarm type and on whether a
    // path is set.
    QTest::newRow("wave") << 1 << "/tmp/x.wav" << -1 << int(CArrivedNote::AnnounceWave);
    QTest::newRow("wave without file") << 1 << "" << -1 << int(CArrivedNote::AnnounceNothing);
    QTest::newRow("none") << -1 << "/tmp/x.wav" << -1 << int(CArrivedNote::AnnounceNothing);
    // The same settings as the beep row, so the five display seconds alone make the difference.
    // The other rows use -1, meaning no time limit.
    QTest::newRow("shown for a while arrives silently")
        << 0 << "" << 5 << int(CArrivedNote::AnnounceNothing);
}

void tst_ArrivalIntake::announcement()
{
    QFETCH(int, alarmType);
    QFETCH(QString, wave);
    QFETCH(int, displaySeconds);
    QFETCH(int, expected);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    bob.Settings().m_nReceiveAlarmType = alarmType;
    bob.Settings().m_strReceiveWaveFile = wave;
    CNoteRecord note(bob.Settings(), kScreen, -1, OriginArrived);
    note.m_nDisplaySeconds = int16_t(displaySeconds);
    const CArrivedNote arrived(note, SArrival{});
    QCOMPARE(int(arrived.Announcement()), expected);
}

void tst_ArrivalIntake::confidentialOnArrival()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    CNoteRecord note(bob.Settings(), kScreen, -1, OriginArrived);
    CArrivedNote arrived(note, SArrival{});
    // With the setting at its default the call returns false and leaves the note as it is. The
    // return value says whether the note was made confidential.
    QVERIFY(!arrived.TakeConfidential());
    QCOMPARE(note.m_bConfidential, 0);
    bob.Settings().m_nReceiveNotesInConfidential = 1;
    QVERIFY(arrived.TakeConfidential());
    // The flag is read from note although the call was made on arrived: CArrivedNote works on the
    // caller's record, not on a copy.
    QCOMPARE(note.m_bConfidential, 1);
}

void tst_ArrivalIntake::textFileOnlyWithoutTextArea_data()
{
    QTest::addColumn<bool>("textInWindow");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("expected");

    QTest::newRow("reduced: written as it came")
        << false << true << int(NoteTextFile::NoError) << "Sent text";
    QTest::newRow("text area saves it itself")
        << true << true << int(NoteTextFile::NoError) << "<none>";
    // Differs from the first row only in its error. The text must not reach the disk, yet Keep
    // still succeeds and the record is stored.
    QTest::newRow("refused text is not written")
        << false << true << int(NoteTextFile::VerifyBadLength) << "<none>";
    QTest::newRow("no text sent") << false << false << int(NoteTextFile::NoError) << "<none>";
}

void tst_ArrivalIntake::textFileOnlyWithoutTextArea()
{
    QFETCH(bool, textInWindow);
    QFETCH(bool, hasFile);
    QFETCH(int, error);
    QFETCH(QString, expected);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    CNoteRecord note(bob.Settings(), kScreen, -1, OriginArrived);
    QVERIFY(note.AllocateId());
    SArrival arrival;
    arrival.nNote = 12;
    arrival.bHasFile = hasFile;
    arrival.error = NoteTextFile::EError(error);
    // A refused text leaves rtf empty, so an arrival with an error carries no content that could
    // be written by mistake.
    if (hasFile && arrival.error == NoteTextFile::NoError)
        arrival.rtf = RtfOf("Sent text");
    CArrivedNote arrived(note, arrival);
    // The shared number comes from the arrival and stays 12 although the note already has a number
    // of its own. The two must not be mixed up when entries are removed.
    QCOMPARE(arrived.SharedNumber(), int16_t(12));
    // True in all four rows: a missing or refused text is not a failure to keep the note. Keep
    // also turns the origin from arrived to own, as checked next.
    QVERIFY(arrived.Keep(textInWindow));
    QCOMPARE(note.m_nOrigin, int32_t(OriginOwn));
    QVERIFY(StoredRecords(bob.Settings()).contains(note.m_nId));
    QCOMPARE(NoteFileText(CNoteRecord::TextFilePath(bob.Settings().m_strNotePath, note.m_nId)),
             expected);
}

void tst_ArrivalIntake::senderLookedUpAgain_data()
{
    QTest::addColumn<bool>("published");
    QTest::addColumn<bool>("found");

    QTest::newRow("in the shared user list") << true << true;
    QTest::newRow("in no list") << false << false;
}

void tst_ArrivalIntake::senderLookedUpAgain()
{
    QFETCH(bool, published);
    QFETCH(bool, found);

    CExchangeWorld world;
    // Without publishing, ANNE can still send, but USERS.INI has no entry for her, so looking her
    // up again has nothing to find.
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin", published);
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    QCOMPARE(Send(anne, {"BOB"}, "Hello", "hello").value(0).status, SendDone);
    CArrivalScan scan(bob.Settings());
    const SArrival arrival = scan.ReadArrival(scan.Scan().aNotes.value(0));
    CNoteRecord note(bob.Settings(), kScreen, arrival.nNote, OriginArrived, {}, &arrival.strRecord);
    const CArrivedNote arrived(note, arrival);
    QCOMPARE(note.m_strAuthor, QString("ANNE"));
    // BOB's own list does not hold her until it is brought in line with the folder's.
    QVERIFY(!arrived.SenderIsKnown());
    // This lookup brings BOB's list in line with the shared one, so the order of the calls
    // matters: SenderIsKnown is false before it and gives the lookup's result after it.
    QCOMPARE(arrived.FindSenderAgain(), found);
    QCOMPARE(arrived.SenderIsKnown(), found);

    CArrivalIntake intake(bob.Settings(), scan);
    // The call itself notes the name, so a true answer is given once per name. CARL is still
    // answered true after ANNE has been used up.
    QVERIFY(intake.FirstQuestionAbout("ANNE"));
    QVERIFY(!intake.FirstQuestionAbout("ANNE"));
    QVERIFY(intake.FirstQuestionAbout("CARL"));
}

void tst_ArrivalIntake::receiptGoesBack()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SSendOptions options;
    options.bNotifyReceived = 1;
    QCOMPARE(Send(anne, {"BOB"}, "Lunch", "lunch", options).value(0).status, SendDone);
    QCOMPARE(Send(anne, {"BOB"}, "Quiet", "quiet").value(0).status, SendDone);
    CArrivalScan scan(bob.Settings());
    for (const SArrival& arrival : scan.ReadArrivals(scan.Scan().aNotes)) {
        CNoteRecord note(bob.Settings(), kScreen, arrival.nNote, OriginArrived, {},
                         &arrival.strRecord);
        // Also true for the note that asked for no receipt: having nothing to write counts as
        // success.
        QVERIFY(CArrivedNote(note, arrival).WriteReceipt());
    }
    // One receipt, for the note that asked for it, in ANNE's exchange file.
    const QStringList keys = ProfileFile::KeyList(world.File("ANNE.INI"), "Notifications");
    QCOMPARE(keys, QStringList{NotificationKey(7, "BOB", "Bob Stone", false)});
    // Both notes were sent with id 7, so a receipt wrongly written for Quiet would land on the
    // same key and the key count would still be one. The title is what tells them apart.
    QCOMPARE(
        ProfileFile::ReadString(world.File("ANNE.INI"), "Notifications", keys.value(0), "", 80),
        QString("Lunch"));
}

void tst_ArrivalIntake::orphanBecomesANote()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    bob.Settings().m_nReceiveAlarmType = 0;
    // BOB stands last in the destination of 40 and first in that of 41, and only 40 is taken for
    // him. Being named in the list is therefore not enough.
    LeaveOrphan(world, 40, "ANNE,BOB", "Shopping, bread\nand milk");
    LeaveOrphan(world, 41, "BOB,CARL", "for Carl");
    LeaveOrphan(world, 42, "CARL", "for Carl too");

    SRun run(bob);
    const QList<int> taken = run.Scan();
    QCOMPARE(taken.size(), 1);
    const int id = taken.front();
    // A number of BOB's own, not the file's.
    QVERIFY(id >= CNoteRecord::FirstId && id != 40);
    CNoteRecord note(bob.Settings(), kScreen, int16_t(id), OriginOwn);
    // The title comes from the first line of the text and loses its comma, which would split the
    // comma-separated record: "Shopping, bread" becomes "Shopping bread". The text itself keeps
    // the comma, as checked below.
    QCOMPARE(note.m_strResume, QString("Shopping bread"));
    QCOMPARE(note.m_strAuthor.trimmed(), QString());
    QCOMPARE(note.m_nBgKind, 100);
    QCOMPARE(note.m_nNotifyReceivedId, 0);
    QCOMPARE(note.m_nNotifyReadId, 0);
    // An orphan has no record to give it a position, so it is expected where a newly created note
    // would be placed.
    const CNoteRecord fresh(bob.Settings(), kScreen, -1, OriginOwn);
    QCOMPARE(note.m_rcNormal, fresh.m_rcNormal);
    QCOMPARE(NoteFileText(CNoteRecord::TextFilePath(bob.Settings().m_strNotePath, id)),
             QString("Shopping, bread\nand milk"));
    // Its file went; the files of others stay.
    QVERIFY(!QFile::exists(world.File("NOTE40")));
    QVERIFY(QFile::exists(world.File("NOTE41")));
    QVERIFY(QFile::exists(world.File("NOTE42")));
    QCOMPARE(bob.Settings().Registry().ValueNames(RegKeys::Root + "\\TakenArrivals"),
             QStringList());
    // Nobody to ask about, nothing to send back.
    CArrivedNote arrived(note, SArrival{});
    // With no author there is nobody to ask about, so an empty name must not count as an unknown
    // sender. Likewise, WriteReceipt succeeds without writing.
    QVERIFY(!arrived.SenderIsUnknown());
    QVERIFY(arrived.WriteReceipt());
    QCOMPARE(ProfileFile::KeyList(world.File("ANNE.INI"), "Notifications"), QStringList());
}

void tst_ArrivalIntake::orphanTakenInOnceAcrossAStop()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    LeaveOrphan(world, 40, "BOB", "left behind");
    {
        // Saved and marked, then stopped before its file went.
        SRun first(bob);
        // Saved and marked, but with the file still in the folder. The file keeps its old time, so
        // the next run finds it as an orphan again.
        QCOMPARE(first.Scan(false).size(), 1);
    }
    QVERIFY(QFile::exists(world.File("NOTE40")));
    SRun next(bob);
    QCOMPARE(next.Scan(), QList<int>());
    QCOMPARE(next.aEntries, QList<CArrivalIntake::EEntry>{CArrivalIntake::EntryTaken});
    QVERIFY(!QFile::exists(world.File("NOTE40")));
    QCOMPARE(StoredRecords(bob.Settings()).size(), 1);
    QCOMPARE(bob.Settings().Registry().ValueNames(RegKeys::Root + "\\TakenArrivals"),
             QStringList());
}

void tst_ArrivalIntake::fileLeftByAStopIsOnlyRemoved()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const int16_t shared = Send(anne, {"BOB"}, "Once", "once").value(0).nNote;
    const QString file = world.File("NOTE" + QString::number(shared));
    {
        // Stopped after the rewrite that removed the entry, before the file went.
        SRun first(bob);
        QCOMPARE(first.Scan(false).size(), 1);
        // Removes the entry by hand while the mark and the note file stay, which is what a stop in
        // the middle of an acknowledgement leaves.
        QVERIFY(ProfileFile::DeleteKey(world.File("BOB.INI"), "Notes", QString::number(shared)));
    }
    // The file was written just now by Send and would be too young to count as left behind, so the
    // next run would not look at it.
    const time_t past = time(nullptr) - 3600;
    struct utimbuf times = {past, past};
    QCOMPARE(::utime(QFile::encodeName(file).constData(), &times), 0);
    SRun next(bob);
    QCOMPARE(next.Scan(), QList<int>());
    // The note was first taken through its entry and is now met as an orphan file. The mark must
    // match on both paths, or the note would be stored twice.
    QCOMPARE(next.aEntries, QList<CArrivalIntake::EEntry>{CArrivalIntake::EntryTaken});
    QVERIFY(!QFile::exists(file));
    QCOMPARE(StoredRecords(bob.Settings()).size(), 1);
    QCOMPARE(bob.Settings().Registry().ValueNames(RegKeys::Root + "\\TakenArrivals"),
             QStringList());
}

void tst_ArrivalIntake::orphansWaitForTheNextBatch()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    LeaveOrphan(world, 40, "BOB", "first");
    LeaveOrphan(world, 41, "BOB", "second");
    CArrivalScan scan(bob.Settings());
    CArrivalIntake intake(bob.Settings(), scan);
    QVERIFY(!intake.PlanBatch(scan.Scan(), 25).bMore);
    QList<SArrival> orphans = intake.Orphans(kScreen);
    QCOMPARE(orphans.size(), 2);
    QCOMPARE(orphans[0].strRecord.split(',').value(11), QString("first"));
    // A batch that ran out after the first: the second comes with the next, soon.
    QString told;
    QCOMPARE(intake.Sort(orphans[0], &told), CArrivalIntake::EntryNew);
    // Sorting settles an orphan; merely listing it does not. NOTE41 was returned by Orphans but
    // not sorted, so bMore is true and the next call hands it out again.
    QVERIFY(intake.PlanBatch(scan.Scan(), 25).bMore);
    orphans = intake.Orphans(kScreen);
    QCOMPARE(orphans.size(), 1);
    QCOMPARE(orphans[0].nNote, int16_t(41));
    QCOMPARE(intake.Sort(orphans[0], &told), CArrivalIntake::EntryNew);
    QVERIFY(!intake.PlanBatch(scan.Scan(), 25).bMore);
    QCOMPARE(intake.Orphans(kScreen).size(), 0);
}

void tst_ArrivalIntake::entryWrittenAgainComesOnce()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const int16_t shared = Send(anne, {"BOB"}, "Once", "once").value(0).nNote;
    const QString ini = world.File("BOB.INI");
    const QString record = ProfileFile::ReadString(ini, "Notes", QString::number(shared), "", 256);

    SRun run(bob);
    QCOMPARE(run.Scan().size(), 1);
    QCOMPARE(run.scan.Scan().aNotes.size(), 0);
    // Its sender did not see the entry read back and wrote it again.
    QVERIFY(CSharedFolder::WriteEntry(ini, "Notes", QString::number(shared), record));
    // The first scan left an EntryNew here, which would otherwise stand in front of the result
    // checked below.
    run.aEntries.clear();
    // The registry mark went with the first acknowledgement, so the repeat has to be recognised
    // without it. Both scans use the same SRun; a restart in between is a different case that this
    // test does not cover.
    QCOMPARE(run.Scan(), QList<int>());
    QCOMPARE(run.aEntries, QList<CArrivalIntake::EEntry>{CArrivalIntake::EntryTaken});
    QCOMPARE(run.scan.Scan().aNotes.size(), 0);
    QCOMPARE(StoredRecords(bob.Settings()).size(), 1);
}

void tst_ArrivalIntake::entryReplacedMeanwhileStays()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    const int16_t shared = Send(anne, {"BOB"}, "First", "first").value(0).nNote;
    const QString ini = world.File("BOB.INI");
    CArrivalScan scan(bob.Settings());
    const SArrival first = scan.ReadArrival(shared);
    // Another note took the entry's place after it was read.
    QStringList fields = first.strRecord.split(',');
    fields[11] = "Second";
    QVERIFY(CSharedFolder::WriteEntry(ini, "Notes", QString::number(shared), fields.join(',')));
    // Acknowledging compares the record that was read with the one now in the file and leaves the
    // entry alone when they differ. That is not an error, so the call still returns true.
    QVERIFY(scan.AcknowledgeArrivals({first}));
    QCOMPARE(ProfileFile::ReadString(ini, "Notes", QString::number(shared), "", 256),
             fields.join(','));
    // The replacing entry uses the same number and so the same note file. Removing the file here
    // would leave that entry without its text.
    QVERIFY(QFile::exists(world.File("NOTE" + QString::number(shared))));
    // What was read goes.
    const SArrival second = scan.ReadArrival(shared);
    QVERIFY(scan.AcknowledgeArrivals({second}));
    QCOMPARE(scan.Scan().aNotes.size(), 0);
    QVERIFY(!QFile::exists(world.File("NOTE" + QString::number(shared))));
}

// Creates a QCoreApplication rather than a GUI application, so the test runs without a display.
// The moc include below is needed because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ArrivalIntake)
#include "tst_arrivalintake.moc"
