/*
 * Exercises note exchange end to end in one process: SAnne runs a whole program for ANNE on a
 * CExchangeWorld folder, while her peers exist as settings through which SendFrom writes notes.
 * Data passes through an entry in the recipient's INI file and a NOTE file with the text, both
 * carrying the same number. Tests drive the incoming side by calling OnScanTick() themselves or by
 * starting the scan timer, then compare open windows, stored records and what is left in the
 * folder. Settings needed at start go into the registry before Start(), since Main() has no window
 * to return until then. Message boxes and sounds are recorded instead of shown, so a test can
 * check what the user would have been told.
 */
#include "app/MainWindow.h"
#include "common/StringTable.h"
#include "dialogs/DlgNotify.h"
#include "dialogs/DlgSendNote.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfEdit.h"
#include "exchange/NoteSender.h"
#include "exchange/SharedFolder.h"
#include "note/NoteRecord.h"
#include "note/WndNote.h"
#include "platform/Clock.h"
#include "platform/ProfileFile.h"
#include "tests/exchange/ExchangeWorld.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QGuiApplication>
#include <QListWidget>
#include <QMap>
#include <QScreen>
#include <QTest>
#include <QTextDocument>

#include <functional>

#include <unistd.h>
#include <utime.h>

using namespace NoteInput;

// Notes going out through the send button and coming in through the scan: what reaches
// the shared folder, what becomes of the note, and what the notification list shows.
class TestNoteExchange : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same
    // name once per row. The two names have to match, or QFETCH finds no columns. Every run builds
    // its own world and its own ANNE.
    void sendButton_data();
    void sendButton();
    void sendToSeveralInListOrder();
    void sendThatFailsKeepsTheNote();
    void sendCancelledChangesNothing();
    void arrival_data();
    void arrival();
    void arrivalsInFileOrder();
    void arrivalsLeaveOwnNotesAlone_data();
    void arrivalsLeaveOwnNotesAlone();
    void floodComesInBatches();
    void entriesThatCannotBeRemovedAreHeld();
    void scanGoesOnWhileAQuestionIsOpen();
    void hostileRectangleComesOnScreen_data();
    void hostileRectangleComesOnScreen();
    void unknownSender_data();
    void unknownSender();
    void noteForSomebodyElse();
    void orphanComesAsANote();
    void cutEntryWaitsForItsSender_data();
    void cutEntryWaitsForItsSender();
    void arrivalThatCannotBeSavedStays();
    void temporaryNoteGoesAway();
    void readNotification();
    void notificationLines();
    void notificationListShowsForAWhile();
    void rightPressTogglesTheList();
    void notificationListClose();
};

namespace {

// Gives the 16 comma-separated fields of a stored note. QRect(100, 100, 300, 200) with "Meeting"
// becomes "100,100,400,300,100,100,0,0,1,255, ,Meeting,you !,-1,0,-1": the normal rectangle, then
// the reduced position, taken from the same corner. Counted from 0, the state is field 7, the
// title 11 and the author 12. A comma in the title would shift what follows.
QString Record(const QRect& normal, const QString& title, int state = 0)
{
    // %1 and %2 each stand twice, and arg() fills both places at once. The title is put in last,
    // so a percent sign with a digit in it is not taken for a placeholder. Right and bottom are
    // built from width and height because QRect::right() is one less than left plus width.
    return QStringLiteral("%1,%2,%3,%4,%1,%2,0,%5,1,255, ,%6,you !,-1,0,-1")
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.left() + normal.width())
        .arg(normal.top() + normal.height())
        .arg(state)
        .arg(title);
}

// Sends a press and a release at a point given in the note's own coordinates. When the press opens
// a modal dialog, this does not return until that dialog is closed.
void Click(CWndNote* note, const QPoint& client, Qt::MouseButton button = Qt::LeftButton)
{
    // The press may end with the note deleted, as after a send without a local copy. The guarded
    // pointer then turns null and the release is left out. The screen point is worked out once,
    // before the press, while the note surely exists.
    const QPointer<CWndNote> alive(note);
    const QPoint at = Screen(note, client);
    Mouse(note, QEvent::MouseButtonPress, button, button, {}, at);
    if (alive)
        Mouse(note, QEvent::MouseButtonRelease, button, Qt::NoButton, {}, at);
}

// Slot number 2, counted from 0 as in SlotImage(2): with slots 20 wide it starts at x = 40, and 50
// is its middle.
const QPoint kSendSlot(2 * 20 + 10, 8);

/**
 * ANNE's program in this process, on the shared folder of world, with BOB and CARL as
 * users of the folder (in her cache once she opens the send dialog).
 */
struct SAnne
{
    // Writes the settings into the kit's registry before the program runs, so that they are in
    // place when Start() builds the main window. The default alarm type of -1 is stored as the
    // unsigned value 0xFFFFFFFF and means no sound, which keeps tests that do not care about
    // sounds free of them.
    explicit SAnne(CExchangeWorld& world, int receiveAlarmType = -1)
    {
        CRegistry reg;
        if (reg.Open(kit.m_env.RegistryPath())) {
            reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
            reg.SetString(RegKeys::Root, "CommMode", "1");
            reg.SetString(RegKeys::Root, "SharedDir", world.Shared());
            reg.SetDword(RegKeys::Root, "ReceiveAlarmType", uint32_t(receiveAlarmType));
            reg.SetString(RegKeys::Root, "ReceiveWaveFile", "/sounds/arrive.wav");
        }
    }
    // Starts the program and then runs its start-up tick by hand. It can be called again once the
    // old main window has been closed and reset; the test with entries that cannot be removed does
    // this to get a second run on the same registry and folder.
    bool Start()
    {
        if (!kit.Start())
            return false;
        kit.StartUpTick();
        return true;
    }
    // Valid only while there is a main window, so neither before a successful Start() nor between
    // a reset of m_pMain and the next start.
    CMainWindow& Main() { return *kit.m_pMain; }
    /** ANNE's user list holds BOB, so no question about him is asked. */
    void KnowsBob() { Main().Registry().SetString(RegKeys::Users, "BOB", "Bob Stone"); }
    /** The notes that are open, by title. */
    QStringList Titles()
    {
        // The array may hold null places and notes that are closed but still there, and both are
        // passed over. The order is that of the array, which the tests on arrival order compare
        // directly.
        QStringList titles;
        for (CWndNote* note : Main().m_aNotes)
            if (note && !note->Record().m_bClosed)
                titles << note->Record().m_strResume;
        return titles;
    }
    // Returns the first open note with the title, or null. It cannot reveal a duplicate, so tests
    // that must rule one out count the title in Titles() instead.
    CWndNote* NoteTitled(const QString& title)
    {
        for (CWndNote* note : Main().m_aNotes)
            if (note && !note->Record().m_bClosed && note->Record().m_strResume == title)
                return note;
        return nullptr;
    }
    // Holds the paths of ANNE's registry and note folder (m_env), her main window (m_pMain) and
    // the record of boxes, sounds and help calls (m_answerer).
    CNoteTestKit kit;
};

/** A note from the sender's settings to the recipients, as the sender's program sends it. */
QList<SSendReport> SendFrom(CSettings& sender, const QStringList& to, const QString& title,
                            const QString& text, const SSendOptions& options = {}, int id = 7)
{
    // The record is built in memory and handed straight to SendNote, so the sender needs no
    // running program and no window.
    CNoteRecord note(sender, QRect(0, 0, 1280, 1024), -1, OriginOwn);
    // This number returns to the sender in the key of a receipt: with the default 7 the key is
    // "7,ANNE (Anne Martin),a". It is not the number of the entry in the shared folder, which the
    // report gives as nNote.
    note.m_nId = int16_t(id);
    note.m_strResume = title;
    note.m_rcNormal = SRect{100, 120, 400, 320};
    note.m_rcReduced = SRect{100, 120, 200, 139};
    return SendNote(note, RtfOf(text), to, options);
}

/** The plain text of a note window. */
QString TextOf(CWndNote* note)
{
    // The marker keeps a missing note or missing editor apart from a note whose text is empty,
    // which is a result of its own in noteForSomebodyElse.
    return note && note->m_pTextChild ? note->m_pTextChild->toPlainText()
                                      : QStringLiteral("<none>");
}

} // namespace

void TestNoteExchange::sendButton_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("confidential");
    QTest::addColumn<QString>("seconds"); // empty: not temporary
    // The last four fields of the record sent. The first is the sender's own note number, 10 in
    // every row, and the last the display time, with -1 for a note that is not temporary.
    QTest::addColumn<QString>("exchangeFields");
    QTest::addColumn<int>("stateField"); // field 8 of the record sent

    QTest::newRow("plain send without a local copy") << false << false << ""
                                                     << "10,0,0,-1" << 0;
    QTest::newRow("keeping a local copy") << true << false << ""
                                          << "10,0,0,-1" << 0;
    // Locking changes the state field from 0 to 4096 and leaves the exchange fields as they are.
    QTest::newRow("locked") << false << true << ""
                            << "10,0,0,-1" << 4096;
    QTest::newRow("shown for 25 seconds") << false << false << "25"
                                          << "10,0,0,25" << 0;
}

void TestNoteExchange::sendButton()
{
    QFETCH(bool, keep);
    QFETCH(bool, confidential);
    QFETCH(QString, seconds);
    QFETCH(QString, exchangeFields);
    QFETCH(int, stateField);

    CExchangeWorld world;
    world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    // Stored before the start, so the program opens the note itself and NoteById finds it under
    // the same number.
    anne.kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), "Meeting"));
    QVERIFY(anne.Start());
    CWndNote* note = NoteById(anne.Main(), 10);
    QVERIFY(note);
    // The test saves nothing after this, so the text found in the folder later has to come from
    // the live editor.
    note->m_pTextChild->setPlainText("Room 4 at ten");

    // The handler is set up before the click because the dialog is modal and Click waits for it.
    // It runs while the dialog is open and has to close it. A failed QCOMPARE in here leaves the
    // lambda, not the test; m_bSeen below shows that the dialog came up at all.
    auto answer = CModalAnswer::Next<CDlgSendNote>([&](CDlgSendNote* d) {
        QListWidget* list = Control<QListWidget>(*d, "1000");
        QCOMPARE(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        // The dialog opens with the local copy switched on, so the click turns it off.
        if (!keep)
            UserClick(Check(*d, "1008"));
        if (confidential)
            UserClick(Check(*d, "1010"));
        if (!seconds.isEmpty()) {
            UserType(Edit(*d, "1063"), seconds);
            UserClick(Check(*d, "1011"));
        }
        QTest::mouseClick(Button(*d, "1"), Qt::LeftButton);
    });
    Click(note, kSendSlot);
    QVERIFY(answer->m_bSeen);
    QVERIFY(anne.kit.m_answerer.m_boxes.isEmpty());

    // In BOB's exchange file: the record with the exchange fields; its text beside it.
    const QStringList keys = ProfileFile::KeyList(world.File("BOB.INI"), "Notes");
    // The key is the number given in the shared folder. It also names the text file, and it has
    // nothing to do with the local number 10.
    QCOMPARE(keys.size(), 1);
    const QString sent = ProfileFile::ReadString(world.File("BOB.INI"), "Notes", keys[0], "", 1024);
    // The comma in front makes the match start at a field border, so that a number such as 110
    // cannot pass for 10.
    QVERIFY2(sent.endsWith("," + exchangeFields), qPrintable(sent));
    QCOMPARE(sent.split(',').value(7).toInt(), stateField);
    // The stored record has "you !" in this place. Sending replaces it with the user name, by
    // which the recipient knows whom the note is from.
    QCOMPARE(sent.split(',').value(12), QString("ANNE"));
    QFile file(world.File("NOTE" + keys[0]));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    // Loaded under BOB's name because the file begins with the names it is meant for, and reading
    // it takes one of them.
    QVERIFY(NoteTextFile::Load(file, "BOB", NoteTextFile::NoteStorage, &doc));
    QCOMPARE(doc.toPlainText(), QString("Room 4 at ten"));

    // The sender's note keeps its own lock; it stays only with a local copy.
    if (keep) {
        QVERIFY(NoteById(anne.Main(), 10));
        QCOMPARE(note->Record().m_bConfidential, 0);
        QVERIFY(!anne.kit.StoredRecord(10).isEmpty());
    } else {
        // The window may be gone by now, so the note is looked up by number again and the old
        // pointer is not touched.
        QVERIFY(!NoteById(anne.Main(), 10));
        QVERIFY(anne.kit.StoredRecord(10).isEmpty());
        QVERIFY(!QFile::exists(anne.kit.m_env.NoteDir() + "/NOTE10"));
    }
}

void TestNoteExchange::sendToSeveralInListOrder()
{
    CExchangeWorld world;
    // Added out of alphabetical order on purpose: the expected BOB, CARL, DORA can then come from
    // the order of the dialog's list, but not from the order of adding.
    for (const char* name : {"CARL", "BOB", "DORA"})
        world.AddUser(name, QString(name).toLower());
    SAnne anne(world);
    anne.kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), "To all"));
    QVERIFY(anne.Start());
    CWndNote* note = NoteById(anne.Main(), 10);
    auto answer = CModalAnswer::Next<CDlgSendNote>([&](CDlgSendNote* d) {
        QListWidget* list = Control<QListWidget>(*d, "1000");
        // The list needs the focus for Ctrl+A to select in it.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier); // every name
        QTest::mouseClick(Button(*d, "1"), Qt::LeftButton);
    });
    Click(note, kSendSlot);
    QVERIFY(answer->m_bSeen);
    // One file per recipient; the destination grows by one name each time.
    QStringList destinations;
    for (const char* name : {"BOB", "CARL", "DORA"}) {
        const QStringList keys = ProfileFile::KeyList(world.File(QString(name) + ".INI"), "Notes");
        QCOMPARE(keys.size(), 1);
        QFile file(world.File("NOTE" + keys[0]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray destination;
        // Called for its last argument, which receives the names at the head of the file. What it
        // returns is not looked at here.
        NoteTextFile::VerifyDestin(file, name, nullptr, &destination);
        destinations << QString::fromLatin1(destination);
    }
    // The files are written one after another, each with the names reached so far: BOB's file
    // holds "BOB", CARL's "BOB,CARL" and DORA's all three.
    QCOMPARE(destinations, (QStringList{"BOB", "BOB,CARL", "BOB,CARL,DORA"}));
}

void TestNoteExchange::sendThatFailsKeepsTheNote()
{
    CExchangeWorld world;
    world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    anne.kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), "Lost?"));
    QVERIFY(anne.Start());
    CWndNote* note = NoteById(anne.Main(), 10);
    auto answer = CModalAnswer::Next<CDlgSendNote>([&](CDlgSendNote* d) {
        QListWidget* list = Control<QListWidget>(*d, "1000");
        // The name is picked while the folder is still there, so the dialog has a valid recipient
        // and the failure comes from the writing alone.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        // With the copy off, a send that worked would delete note 10 and its record. That both are
        // still there at the end shows that the deletion depends on the outcome of the send.
        UserClick(Check(*d, "1008")); // no local copy
        // The folder goes away before the note is written.
        QDir(world.Shared()).removeRecursively();
        QTest::mouseClick(Button(*d, "1"), Qt::LeftButton);
    });
    Click(note, kSendSlot);
    QVERIFY(answer->m_bSeen);
    // One box for the one failed send. Its wording is left open, but it must not be empty.
    QCOMPARE(anne.kit.m_answerer.m_boxes.size(), 1);
    QVERIFY(!anne.kit.m_answerer.m_boxes[0].strText.isEmpty());
    QVERIFY(NoteById(anne.Main(), 10));
    QVERIFY(!anne.kit.StoredRecord(10).isEmpty());
}

void TestNoteExchange::sendCancelledChangesNothing()
{
    CExchangeWorld world;
    world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    anne.kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), "Stay"));
    QVERIFY(anne.Start());
    CWndNote* note = NoteById(anne.Main(), 10);
    // Button 2 leaves the dialog without sending, where button 1 sends.
    auto answer = CModalAnswer::Next<CDlgSendNote>(
        [](CDlgSendNote* d) { QTest::mouseClick(Button(*d, "2"), Qt::LeftButton); });
    Click(note, kSendSlot);
    QVERIFY(answer->m_bSeen);
    QVERIFY(NoteById(anne.Main(), 10));
    QVERIFY(ProfileFile::KeyList(world.File("BOB.INI"), "Notes").isEmpty());
    QCOMPARE(note->SlotImage(2), QString()); // the button is at rest again
}

// Alarm type 0 beeps, 1 plays the wave file named in SAnne, and -1 is silent. A display time, here
// 20 seconds, silences even type 0. The last two rows reach the same locked note by different
// ways, one by the sender's option and one by the recipient's own setting.
void TestNoteExchange::arrival_data()
{
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("sentLocked");
    QTest::addColumn<bool>("receiveLocked");
    QTest::addColumn<QString>("sound"); // "beep x5", the wave, or empty
    QTest::addColumn<int>("locked");

    QTest::newRow("five beeps") << 0 << -1 << false << false << "beep x5" << 0;
    QTest::newRow("the wave file") << 1 << -1 << false << false << "/sounds/arrive.wav" << 0;
    QTest::newRow("no sound") << -1 << -1 << false << false << "" << 0;
    QTest::newRow("a temporary note is silent") << 0 << 20 << false << false << "" << 0;
    QTest::newRow("sent locked") << -1 << -1 << true << false << "" << 1;
    QTest::newRow("everything arrives locked") << -1 << -1 << false << true << "" << 1;
}

void TestNoteExchange::arrival()
{
    QFETCH(int, alarmType);
    QFETCH(int, seconds);
    QFETCH(bool, sentLocked);
    QFETCH(bool, receiveLocked);
    QFETCH(QString, sound);
    QFETCH(int, locked);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world, alarmType);
    // Written before Start(), through a registry object of its own that is gone again when the
    // block ends.
    if (receiveLocked) {
        CRegistry reg;
        QVERIFY(reg.Open(anne.kit.m_env.RegistryPath()));
        reg.SetDword(RegKeys::Root, "ReceiveNotesInConfidential", 1);
    }
    QVERIFY(anne.Start());
    // ANNE knows BOB, so no question is asked.
    anne.KnowsBob();
    SSendOptions options;
    // Asks for the receipt that is checked near the end. Its key ends in "a" for arrived, and its
    // value is the title.
    options.bNotifyReceived = 1;
    options.bConfidential = sentLocked ? 1 : 0;
    options.nDisplaySeconds = int16_t(seconds);
    const QList<SSendReport> sent = SendFrom(bob.Settings(), {"ANNE"}, "Lunch", "At noon", options);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].status, SendDone);

    anne.Main().OnScanTick();
    CWndNote* note = anne.NoteTitled("Lunch");
    QVERIFY(note);
    QCOMPARE(TextOf(note), QString("At noon"));
    QCOMPARE(note->Record().m_strAuthor, QString("BOB"));
    QCOMPARE(note->Record().m_nOrigin, int32_t(OriginOwn));
    QCOMPARE(note->Record().m_bConfidential, locked);
    // A locked note has its text loaded, as TextOf showed, but the editor stays hidden.
    QCOMPARE(note->m_pTextChild->isVisible(), !locked);
    QCOMPARE(note->Record().m_nDisplaySeconds, int16_t(seconds));
    // The recorded calls are put into one string so that number and kind are checked together: two
    // alarms would give "beep x5;beep x5" and fail.
    QStringList sounds;
    for (const SSoundCall& call : anne.kit.m_answerer.m_sounds)
        sounds << (call.nKind == SSoundCall::Beep ? QString("beep x%1").arg(call.nTimes)
                                                  : call.strPath);
    QCOMPARE(sounds.join(';'), sound);
    QVERIFY(anne.kit.m_answerer.m_boxes.isEmpty());
    // Saved as her own note with a new local number, then gone from the folder.
    QVERIFY(note->Record().m_nId >= 10);
    QVERIFY(!anne.kit.StoredRecord(note->Record().m_nId).isEmpty());
    QVERIFY(
        QFile::exists(anne.kit.m_env.NoteDir() + "/NOTE" + QString::number(note->Record().m_nId)));
    QVERIFY(ProfileFile::KeyList(world.File("ANNE.INI"), "Notes").isEmpty());
    QVERIFY(!QFile::exists(world.File("NOTE" + QString::number(sent[0].nNote))));
    // The receipt went back at once.
    QCOMPARE(ProfileFile::ReadString(world.File("BOB.INI"), "Notifications",
                                     "7,ANNE (Anne Martin),a", "", 256),
             QString("Lunch"));
    // A second tick finds nothing more.
    anne.Main().OnScanTick();
    QCOMPARE(anne.Titles().count("Lunch"), 1);
}

void TestNoteExchange::arrivalsInFileOrder()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    for (const char* title : {"First", "Second", "Third"})
        QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, title, title).value(0).status, SendDone);
    // All three notes are waiting before this single tick, so the order seen is the order in which
    // one scan takes them.
    anne.Main().OnScanTick();
    QStringList arrived = anne.Titles();
    QCOMPARE(arrived, (QStringList{"First", "Second", "Third"}));
    // Title and text are equal for each note, so a text file joined to the wrong entry would show
    // here.
    QCOMPARE(TextOf(anne.NoteTitled("Second")), QString("Second"));
}

namespace {

/** An own note's text file as the program writes it. */
QByteArray OwnTextFile(const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The destination has to be written first, as it stands in front of the text. An own note
    // carries the local mark where a note in the folder carries user names. The bytes serve later
    // as the exact content that must not change.
    NoteTextFile::SaveDestin(buffer, QString::fromLatin1(NoteTextFile::LocalDestination));
    NoteTextFile::WriteStream(buffer, RtfOf(text), NoteTextFile::NoteStorage);
    return bytes;
}

/** Every stored note record, by number. */
QMap<int, QString> StoredRecords(CRegistry& registry)
{
    // Keys are numbers, so note 5 comes before 10, which sorting the names as text would reverse.
    // A value that cannot be read as a string is left out and so lowers the count the tests
    // compare.
    QMap<int, QString> records;
    for (const QString& name : registry.ValueNames(RegKeys::Notes)) {
        QString record;
        if (registry.QueryString(RegKeys::Notes, name, 1024, &record))
            records.insert(name.toInt(), record);
    }
    return records;
}

/** The title field of a record. */
QString TitleOf(const QString& record)
{
    // Field 11 counted from 0. A record cut before its title gives an empty string, because
    // value() does not fail on a missing index.
    return record.split(',').value(11);
}

} // namespace

// The rows vary how a number from the shared folder can meet the number of a note ANNE already
// has. The counter is the nNewId in ANNE.INI, which is separate from the nNewId in her registry,
// so both can run over the same values.
void TestNoteExchange::arrivalsLeaveOwnNotesAlone_data()
{
    QTest::addColumn<QString>("counter");   // ANNE.INI's shared counter; empty: none
    QTest::addColumn<QStringList>("sends"); // titles BOB sends, in order
    QTest::addColumn<int>("craftedKey");    // an entry put in by hand (0: none)
    QTest::addColumn<bool>("running");      // ANNE runs while they come (else they wait)

    QTest::newRow("two notes waiting for a stopped recipient")
        << QString() << QStringList{"One", "Two"} << 0 << false;
    QTest::newRow("several notes in one scan")
        << QString() << QStringList{"One", "Two", "Three", "Four"} << 0 << true;
    QTest::newRow("the shared counter points at own notes")
        << "10" << QStringList{"One", "Two"} << 0 << true;
    QTest::newRow("the shared counter wrapped below the first number")
        << "5" << QStringList{"One", "Two"} << 0 << false;
    QTest::newRow("an entry numbered like an own note") << QString() << QStringList{} << 10 << true;
    QTest::newRow("an entry numbered like an own note, among sent ones")
        << "11" << QStringList{"One"} << 10 << false;
}

// Her own notes must come out of the scan with the same record and the same bytes, while each
// arrival gets a free number with its text in a file of that number.
void TestNoteExchange::arrivalsLeaveOwnNotesAlone()
{
    QFETCH(QString, counter);
    QFETCH(QStringList, sends);
    QFETCH(int, craftedKey);
    QFETCH(bool, running);

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    // Her own notes 10 and 11, each with its text file, and the installed ones below.
    QMap<int, QByteArray> ownFiles;
    QMap<int, QString> ownRecords;
    for (int id : {5, 6, 10, 11}) {
        const QString title = QString("Own %1").arg(id);
        // Kept as the expected text. Note 10 gives QRect(400, 50, 200, 120) and so
        // "400,50,600,170,400,50,0,0,1,255, ,Own 10,you !,-1,0,-1". The whole string is compared
        // after the program has saved the note again, so Record() has to match the form the
        // program writes.
        ownRecords[id] = Record(QRect(40 * id, 50, 200, 120), title);
        anne.kit.StoreRecord(id, ownRecords[id]);
        ownFiles[id] = OwnTextFile(QString("Private text %1").arg(id));
        // The program has not started yet, so the note folder may not be there.
        QVERIFY(QDir().mkpath(anne.kit.m_env.NoteDir()));
        QVERIFY(Put(anne.kit.m_env.NoteDir() + "/NOTE" + QString::number(id), ownFiles[id]));
    }
    {
        CRegistry reg;
        QVERIFY(reg.Open(anne.kit.m_env.RegistryPath()));
        // Points at a number already taken: 10 and 11 are her own notes, so an arrival that simply
        // used the counter would overwrite one of them.
        reg.SetString(RegKeys::Root, "nNewId", "10");
        reg.SetDword(RegKeys::Root, "DeliveredNotes", 1);
        reg.SetString(RegKeys::Users, "BOB", "Bob Stone");
    }
    const QString anneIni = world.File("ANNE.INI");
    if (!counter.isEmpty())
        QVERIFY(CSharedFolder::WriteEntry(anneIni, "Parameters", "nNewId", counter));

    // Called either before or after the start, depending on the row, so the same entries are met
    // once by the first scans of a new run and once by a program already running.
    auto send = [&] {
        for (const QString& title : sends)
            QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, title, "Text of " + title).value(0).status,
                     SendDone);
        if (craftedKey != 0) {
            // A group member's entry under a number of her own notes, with its own file.
            QVERIFY(CSharedFolder::WriteEntry(anneIni, "Notes", QString::number(craftedKey),
                                              Record(QRect(10, 10, 200, 120), "Crafted") +
                                                  ",0,0,0,-1"));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // Names ANNE as the recipient, so that she may read the text and the number is the one
            // thing odd about this entry.
            NoteTextFile::SaveDestin(buffer, "ANNE");
            NoteTextFile::WriteStream(buffer, RtfOf("Text of Crafted"), NoteTextFile::NoteStorage);
            QVERIFY(Put(world.File("NOTE" + QString::number(craftedKey)), bytes));
        }
    };
    if (!running)
        send();
    QVERIFY(anne.Start());
    if (running)
        send();
    QStringList expected = sends;
    if (craftedKey != 0)
        expected << "Crafted";
    // More ticks than the few entries need. A note taken in twice would show in the count of
    // stored records below.
    for (int tick = 0; tick < 4; ++tick)
        anne.Main().OnScanTick();
    QVERIFY(ProfileFile::KeyList(anneIni, "Notes").isEmpty());
    // Every note saves itself as it would when the program stops.
    for (CWndNote* note : anne.Main().m_aNotes)
        if (note)
            note->Record().Save();

    const QMap<int, QString> stored = StoredRecords(anne.Main().Registry());
    for (auto it = ownRecords.cbegin(); it != ownRecords.cend(); ++it) {
        QCOMPARE(stored.value(it.key()), it.value());
        QCOMPARE(Content(anne.kit.m_env.NoteDir() + "/NOTE" + QString::number(it.key())),
                 ownFiles[it.key()]);
    }
    // Own notes plus arrivals and nothing else, which rules out lost and doubled ones alike.
    QCOMPARE(stored.size(), ownRecords.size() + expected.size());
    QStringList arrived;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (ownRecords.contains(it.key()))
            continue;
        QVERIFY2(it.key() >= CNoteRecord::FirstId, qPrintable(QString::number(it.key())));
        const QString title = TitleOf(it.value());
        arrived << title;
        // Its text went with it into a file of its own number.
        const QString path = anne.kit.m_env.NoteDir() + "/NOTE" + QString::number(it.key());
        QVERIFY2(QFile::exists(path), qPrintable(title));
        CWndNote* note = anne.NoteTitled(title);
        QVERIFY(note);
        // Record, file and window must agree on one number. Titles differ within a row, so
        // NoteTitled finds the window that belongs to this record.
        QCOMPARE(note->Record().m_nId, int16_t(it.key()));
        QCOMPARE(TextOf(note), "Text of " + title);
    }
    // The records were walked by number, which need not be the order of sending, so both lists are
    // sorted before they are compared.
    arrived.sort();
    expected.sort();
    QCOMPARE(arrived, expected);
}

void TestNoteExchange::floodComesInBatches()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    // Two full batches and ten more, so at least three scans are needed whatever the size of a
    // batch.
    const int count = 2 * CMainWindow::kArrivalBatch + 10;
    QStringList sent;
    for (int i = 0; i < count; ++i) {
        sent << QString("Flood %1").arg(i);
        QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, sent.back(), "x").value(0).status, SendDone);
    }
    const QString anneIni = world.File("ANNE.INI");
    // One tick takes one batch, the first ones in file order, and removes their entries.
    anne.Main().OnScanTick();
    const int batch = int(anne.Titles().size());
    // A batch may be smaller than the limit but not empty, so the checks below use the number
    // actually taken.
    QVERIFY2(batch >= 1 && batch <= CMainWindow::kArrivalBatch, qPrintable(QString::number(batch)));
    QCOMPARE(anne.Titles(), sent.mid(0, batch));
    QCOMPARE(ProfileFile::KeyList(anneIni, "Notes").size(), count - batch);
    QCOMPARE(StoredRecords(anne.Main().Registry()).size(), batch);
    // The rest follows soon, not a whole period later: the scan timer runs at its slowest.
    anne.Main().m_nRefreshPeriod = 32000;
    // The 0 starts the first scan at once. More than one batch is still waiting, so at least one
    // further scan has to follow, and with a period of 32000 it would come too late for the 10000
    // ms wait unless the program shortened the pause itself.
    anne.Main().StartTimer(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR, 0);
    QTRY_COMPARE_WITH_TIMEOUT(anne.Titles().size(), count, 10000);
    QCOMPARE(anne.Titles(), sent);
    QVERIFY(ProfileFile::KeyList(anneIni, "Notes").isEmpty());
    QCOMPARE(StoredRecords(anne.Main().Registry()).size(), count);
}

namespace {

/**
 * Runs fn with the file rights of an ordinary user, so that a file's mode counts: as
 * root, the worlds' folders are given to that user for the time. False when that cannot
 * be arranged.
 */
bool AsOrdinaryUser(const QStringList& trees, const std::function<void()>& fn)
{
    // Without root rights the file modes already count for this process, so nothing has to be
    // changed.
    if (::geteuid() != 0) {
        fn();
        return true;
    }
    constexpr uid_t kUid = 65534;
    constexpr gid_t kGid = 65534;
    for (const QString& tree : trees) {
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // The iterator lists what is inside the tree but not the tree itself, so the top folder is
        // handed over separately.
        if (::chown(QFile::encodeName(tree).constData(), kUid, kGid) != 0)
            return false;
        while (it.hasNext())
            if (::lchown(QFile::encodeName(it.next()).constData(), kUid, kGid) != 0)
                return false;
    }
    // The group is changed first, because after giving up the root user the process could no
    // longer change it. Only the effective ids change, so the way back stays open.
    if (::setegid(kGid) != 0 || ::seteuid(kUid) != 0)
        return false;
    fn();
    // The reverse order: the user must be root again before the group can be set back.
    return ::seteuid(0) == 0 && ::setegid(0) == 0;
}

} // namespace

// ANNE can read the entries but cannot delete them, so each tick finds them again. They must
// neither come in twice nor be lost, neither in this run nor in the next.
void TestNoteExchange::entriesThatCannotBeRemovedAreHeld()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    for (const char* title : {"First", "Second", "Third"})
        QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, title, title).value(0).status, SendDone);
    // A peer's file in her name that she may read but not write.
    const QString anneIni = world.File("ANNE.INI");
    const QStringList entries = ProfileFile::KeyList(anneIni, "Notes");
    const QString envRoot = QFileInfo(anne.kit.m_env.NoteDir()).path();
    // Runs nothing: it hands both trees to the ordinary user and shows whether that can be done
    // here. The later calls pass no trees, as a second handover would undo the ownership set for
    // ANNE.INI next.
    bool ran = AsOrdinaryUser({world.Root(), envRoot}, [&] {});
    if (!ran)
        QSKIP("the files cannot be given to an ordinary user here");
    // As root the file goes back to root, so the mode set below (0644) lets the ordinary user read
    // it but not write it.
    if (::geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(anneIni).constData(), 0, 0), 0);
    QVERIFY(QFile::setPermissions(anneIni, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther));
    // Without root the process owns the file, and 0644 would still let it write. The owner's write
    // right is therefore taken away as well.
    if (::geteuid() != 0)
        QVERIFY(
            QFile::setPermissions(anneIni, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(AsOrdinaryUser({}, [&] {
        for (int tick = 0; tick < 4; ++tick)
            anne.Main().OnScanTick();
    }));
    // Each note taken in once, kept among her notes, its entry still in the file.
    QCOMPARE(anne.Titles(), (QStringList{"First", "Second", "Third"}));
    QCOMPARE(StoredRecords(anne.Main().Registry()).size(), 3);
    QCOMPARE(ProfileFile::KeyList(anneIni, "Notes"), entries);
    // Told once, naming the file.
    QCOMPARE(anne.kit.m_answerer.BoxTexts(),
             QStringList{CArrivalIntake::CannotAcknowledgeText(anneIni)});
    QVERIFY(anne.kit.m_answerer.BoxTexts().front().contains(anneIni));

    // The next run restores them and does not take them in again either.
    QVERIFY(AsOrdinaryUser({}, [&] {
        anne.kit.m_pMain->OnClose();
        anne.kit.m_pMain.reset();
        if (!anne.Start())
            return;
        for (int tick = 0; tick < 3; ++tick)
            anne.Main().OnScanTick();
    }));
    QVERIFY(anne.kit.m_pMain);
    QCOMPARE(StoredRecords(anne.Main().Registry()).size(), 3);
    QStringList titles = anne.Titles();
    // The order of the windows after a restart is not what is tested, so it is taken out of the
    // comparison.
    titles.sort();
    QCOMPARE(titles, (QStringList{"First", "Second", "Third"}));
    QCOMPARE(ProfileFile::KeyList(anneIni, "Notes"), entries);

    // Once the file can be written again, the next tick removes the entries and their
    // files, and takes nothing in.
    QVERIFY(QFile::setPermissions(anneIni, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::WriteGroup | QFile::ReadOther |
                                               QFile::WriteOther));
    // The mode now lets everybody write, because in the root case the file still belongs to root
    // and the ordinary user reaches it as one of the others.
    QVERIFY(AsOrdinaryUser({}, [&] { anne.Main().OnScanTick(); }));
    QVERIFY(ProfileFile::KeyList(anneIni, "Notes").isEmpty());
    for (const QString& n : entries)
        QVERIFY(!QFile::exists(world.File("NOTE" + n)));
    QCOMPARE(StoredRecords(anne.Main().Registry()).size(), 3);
    QCOMPARE(anne.Titles().size(), 3);
}

void TestNoteExchange::scanGoesOnWhileAQuestionIsOpen()
{
    CExchangeWorld world;
    // The false keeps BOB out of the folder's list of users, and ANNE has no entry for him either,
    // so his note raises the question. CARL is entered in her registry below and raises none.
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone", false);
    SWorldUser& carl = world.AddUser("CARL", "Carl Berg");
    SAnne anne(world);
    QVERIFY(anne.Start());
    CMainWindow& main = anne.Main();
    main.Registry().SetString(RegKeys::Users, "CARL", "Carl Berg");
    QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, "Unknown one", "?").value(0).status, SendDone);

    // The question stays open until notes sent meanwhile have come in.
    QStringList asked;
    bool cameMeanwhile = false;
    // The function stands in for the open box: as long as it does not return, the question is
    // unanswered. It sends two more notes and runs the event loop, so the scan timer can fire
    // inside the question.
    Platform::SetMessageBoxAnswerer([&](const SMessageBoxCall& call) {
        asked << call.strText;
        // Only the first question waits. If a second one were asked from within, it would be
        // recorded and answered at once instead of nesting another loop.
        if (asked.size() == 1) {
            SendFrom(carl.Settings(), {"ANNE"}, "From Carl", "c");
            SendFrom(bob.Settings(), {"ANNE"}, "Unknown two", "?");
            // Ends the wait after ten seconds, so a scan that stands still behind the question
            // gives a failed check and not a hang.
            QDeadlineTimer deadline(10000);
            while (!deadline.hasExpired() &&
                   !(anne.NoteTitled("From Carl") && anne.NoteTitled("Unknown two")))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Noted while the box is still open. Looking after the return would also accept notes
            // that came in once the question was answered.
            cameMeanwhile = anne.NoteTitled("From Carl") && anne.NoteTitled("Unknown two");
        }
        return int(IDNO);
    });
    main.m_nRefreshPeriod = 20;
    main.StartTimer(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR, 20);
    QTRY_VERIFY(!asked.isEmpty());
    QTRY_VERIFY(anne.NoteTitled("Unknown two"));
    // The function refers to local variables of this test, so it is taken out before they go.
    Platform::SetMessageBoxAnswerer({});
    QVERIFY(cameMeanwhile);
    // One question for the one unknown sender.
    QCOMPARE(asked, QStringList{LoadString(IDS_UNKNOWN_USER)});
    QCOMPARE(anne.Titles().count("Unknown one"), 1);
    QCOMPARE(anne.Titles().count("Unknown two"), 1);
    QCOMPARE(anne.Titles().count("From Carl"), 1);
}

// With state 0 the note shows at its normal rectangle, the first four fields; with state 1 it is
// reduced and shows at the position in the next two. In the second row the rectangle is 230 by 150
// (100229 - 99999 and 100149 - 99999), so only the position is out of reach.
void TestNoteExchange::hostileRectangleComesOnScreen_data()
{
    QTest::addColumn<QString>("place"); // the first six fields of the record
    QTest::addColumn<int>("state");

    QTest::newRow("far out, huge") << "-99999,-99999,99999,99999,-99999,-99999" << 0;
    QTest::newRow("far right and down") << "99999,99999,100229,100149,99999,99999" << 0;
    QTest::newRow("far left and up") << "-99999,-99999,-99769,-99849,-99999,-99999" << 0;
    QTest::newRow("reduced, far out") << "0,0,230,150,99999,99999" << 1;
    QTest::newRow("reduced, far up") << "0,0,230,150,-99999,-99999" << 1;
}

void TestNoteExchange::hostileRectangleComesOnScreen()
{
    QFETCH(QString, place);
    QFETCH(int, state);

    CExchangeWorld world;
    world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    // The entry has all 20 fields and so counts as whole: six from the row and fourteen here. No
    // file NOTE40 is put beside it, and the note is still expected to open.
    QVERIFY(CSharedFolder::WriteEntry(
        world.File("ANNE.INI"), "Notes", "40",
        place + QString(",0,%1,1,255, ,Far away,BOB,-1,0,-1,0,0,0,-1").arg(state)));
    anne.Main().OnScanTick();
    CWndNote* note = anne.NoteTitled("Far away");
    QVERIFY(note);
    // Any overlap with the usable area of one screen is enough; the note does not have to lie
    // wholly inside.
    bool onAScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onAScreen = onAScreen || screen->availableGeometry().intersects(note->geometry());
    QVERIFY2(onAScreen, qPrintable(QString("%1,%2 %3x%4")
                                       .arg(note->x())
                                       .arg(note->y())
                                       .arg(note->width())
                                       .arg(note->height())));
    // Stored where it shows, so the next start puts it there too.
    const QStringList fields = anne.kit.StoredRecord(note->Record().m_nId).split(',');
    // Reads the pair that is in use for the state: fields 4 and 5 for a reduced note, 0 and 1
    // otherwise. Only left and top are compared, so the zeros do not matter.
    const SRect stored = state ? SRect{fields[4].toInt(), fields[5].toInt(), 0, 0}
                               : SRect{fields[0].toInt(), fields[1].toInt(), 0, 0};
    const SRect shown = state ? note->Record().m_rcReduced : note->Record().m_rcNormal;
    QCOMPARE(stored.left, shown.left);
    QCOMPARE(stored.top, shown.top);
}

void TestNoteExchange::unknownSender_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("listedMeanwhile");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("cached");

    const QString ask = LoadString(IDS_UNKNOWN_USER);
    const QString notFound = LoadString(IDS_USER_NOT_FOUND);
    // BOB could be found in this row, yet he must not be added: it is the answer Yes that updates
    // the list.
    QTest::newRow("No: the list stays") << int(IDNO) << true << QStringList{ask} << false;
    QTest::newRow("Yes: found after the update") << int(IDYES) << true << QStringList{ask} << true;
    QTest::newRow("Yes: still unknown")
        << int(IDYES) << false << QStringList{ask, notFound} << false;
}

void TestNoteExchange::unknownSender()
{
    QFETCH(int, answer);
    QFETCH(bool, listedMeanwhile);
    QFETCH(QStringList, boxes);
    QFETCH(bool, cached);

    CExchangeWorld world;
    // The last argument decides whether BOB is in the folder's list of users, and so whether the
    // update after a Yes can find him.
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone", listedMeanwhile);
    SAnne anne(world);
    QVERIFY(anne.Start());
    QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, "Hello", "Hi").value(0).status, SendDone);
    // Covers the first box. In the row with two boxes the second is a plain message, answered by
    // the kit on its own.
    anne.kit.m_answerer.AnswerNextBox(answer);
    anne.Main().OnScanTick();
    // Asked once the scan is over.
    QTRY_COMPARE(anne.kit.m_answerer.BoxTexts(), boxes);
    // The low four bits of the flags hold the set of buttons; the icon and other options lie above
    // them.
    QCOMPARE(anne.kit.m_answerer.m_boxes[0].nFlags & 0x0Fu, unsigned(MB_YESNO));
    QVERIFY(anne.NoteTitled("Hello"));
    QCOMPARE(anne.Main().Registry().ValueNames(RegKeys::Users).contains("BOB"), cached);
    // Asked after the note left the folder: it is there once, whatever the answer.
    QVERIFY(ProfileFile::KeyList(world.File("ANNE.INI"), "Notes").isEmpty());
}

void TestNoteExchange::noteForSomebodyElse()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    // A note for CARL whose entry was put into ANNE's file.
    const QList<SSendReport> sent = SendFrom(bob.Settings(), {"CARL"}, "Secret", "Not for Anne");
    QCOMPARE(sent.value(0).status, SendDone);
    const QString n = QString::number(sent[0].nNote);
    const QString record = ProfileFile::ReadString(world.File("CARL.INI"), "Notes", n, "", 1024);
    // The number has to stay the same, since it leads to the text file, and that file names CARL
    // as its recipient. ANNE therefore gets the title from the entry but is refused the text.
    QVERIFY(ProfileFile::WriteString(world.File("ANNE.INI"), "Notes", n, record));
    anne.Main().OnScanTick();
    QCOMPARE(anne.kit.m_answerer.BoxTexts(), QStringList{LoadString(IDS_NOT_ALLOWED)});
    CWndNote* note = anne.NoteTitled("Secret");
    QVERIFY(note);
    QCOMPARE(TextOf(note), QString());
    // Her entry goes; CARL's file stays for CARL.
    QVERIFY(ProfileFile::KeyList(world.File("ANNE.INI"), "Notes").isEmpty());
    QVERIFY(QFile::exists(world.File("NOTE" + n)));
}

void TestNoteExchange::orphanComesAsANote()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    // A send that stopped before its entry: only the note file is left, for a while.
    const QList<SSendReport> sent =
        SendFrom(bob.Settings(), {"ANNE"}, "Title never read", "Call the plumber\ntoday");
    QCOMPARE(sent.value(0).status, SendDone);
    const QString n = QString::number(sent[0].nNote);
    QVERIFY(ProfileFile::DeleteKey(world.File("ANNE.INI"), "Notes", n));
    const QString file = world.File("NOTE" + n);
    // A fresh file without an entry could belong to a send still under way, because the text is
    // written before the entry. Set back by an hour, it counts as left behind.
    const time_t past = time(nullptr) - 3600;
    struct utimbuf times = {past, past};
    QCOMPARE(::utime(QFile::encodeName(file).constData(), &times), 0);

    anne.Main().OnScanTick();
    // The title given by the sender went with the deleted entry, so the first line of the text
    // takes its place.
    CWndNote* note = anne.NoteTitled("Call the plumber");
    QVERIFY(note);
    QCOMPARE(TextOf(note), QString("Call the plumber\ntoday"));
    QVERIFY(!QFile::exists(file));
    // Kept among her notes with its text; nobody to ask about.
    const QMap<int, QString> stored = StoredRecords(anne.Main().Registry());
    QCOMPARE(stored.size(), 1);
    QCOMPARE(TitleOf(stored.first()), QString("Call the plumber"));
    // Questions about a sender come from the event loop after the scan. Two rounds give one the
    // chance to appear before the test states that there is none.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(anne.kit.m_answerer.BoxTexts(), QStringList());
    // It comes once.
    anne.Main().OnScanTick();
    QCOMPARE(anne.Titles(), QStringList{"Call the plumber"});
}

void TestNoteExchange::cutEntryWaitsForItsSender_data()
{
    // How the whole record is cut: its first fields only, or a number cut to its sign.
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("signOnly");

    // A whole entry has 20 fields. Keeping 11 stops just before the title (index 11), keeping 13
    // just after the author (index 12). In the last row all 20 are there, but the final "-1" is
    // cut to "-".
    QTest::newRow("six fields, as a share leaves them") << 6 << false;
    QTest::newRow("no title nor author") << 11 << false;
    QTest::newRow("title and author, no moment") << 13 << false;
    QTest::newRow("last field missing") << 19 << false;
    QTest::newRow("last number cut to its sign") << 20 << true;
}

void TestNoteExchange::cutEntryWaitsForItsSender()
{
    QFETCH(int, fields);
    QFETCH(bool, signOnly);

    // With a clock of its own the test can step over the waiting time for cut entries without
    // really waiting.
    CTestClock clock;
    clock.SetTickCount(1000);
    Platform::SetClock(&clock);
    // Puts the real clock back on every way out, a failed check included. Locals go in reverse
    // order, so ANNE is gone before this runs, and the test clock is still there when it does.
    struct SRestore
    {
        ~SRestore() { Platform::SetClock(nullptr); }
    } restore;

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    const QString anneIni = world.File("ANNE.INI");
    const QList<SSendReport> sent = SendFrom(bob.Settings(), {"ANNE"}, "Cut off", "Mend me");
    QCOMPARE(sent.value(0).status, SendDone);
    const QString n = QString::number(sent[0].nNote);
    // Kept whole, so that it can be written back at the end as the sender would.
    const QString record = ProfileFile::ReadString(anneIni, "Notes", n, "", 1024);
    QStringList parts = record.split(',');
    QCOMPARE(parts.size(), 20);
    parts = parts.mid(0, fields);
    if (signOnly)
        parts.last() = "-";
    const QString cut = parts.join(',');
    // Written under the same number, so the cut entry takes the place of the whole one and its
    // text file stays.
    QVERIFY(CSharedFolder::WriteEntry(anneIni, "Notes", n, cut));
    // More cut entries than a batch holds, ahead of a whole one: they take no place of it.
    for (int k = 0; k < CMainWindow::kArrivalBatch + 5; ++k)
        QVERIFY(CSharedFolder::WriteEntry(anneIni, "Notes", QString::number(200 + k), cut));
    QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, "Whole one", "w").value(0).status, SendDone);

    // The first tick finds them cut; from the next on they take no place in a batch.
    anne.Main().OnScanTick();
    anne.Main().OnScanTick();
    QCOMPARE(anne.Titles(), QStringList{"Whole one"});
    QCOMPARE(ProfileFile::ReadString(anneIni, "Notes", n, "", 1024), cut);
    QVERIFY(QFile::exists(world.File("NOTE" + n)));
    QVERIFY(anne.kit.m_answerer.BoxTexts().isEmpty());
    // Taken here and compared again after the report, to show that reporting a cut entry does not
    // store it as a note.
    const int stored = StoredRecords(anne.Main().Registry()).size();

    // Not told while the sender may still mend it; told once when it stayed cut.
    clock.AdvanceMs(CArrivalIntake::kPartialReportMs - 1000);
    anne.Main().OnScanTick();
    QVERIFY(anne.kit.m_answerer.BoxTexts().isEmpty());
    clock.AdvanceMs(2000);
    anne.Main().OnScanTick();
    anne.Main().OnScanTick();
    const QStringList told = anne.kit.m_answerer.BoxTexts();
    // One box for all of them; the others have no note file of their own.
    QCOMPARE(told.size(), 1);
    // The entry under n has a text file in the folder, and its part of the message names that
    // file.
    QCOMPARE(told.front().count(
                 CArrivalIntake::PartialArrivalText(anneIni, cut, world.File("NOTE" + n))),
             1);
    // The text without a file name is contained in the one with it. The count is therefore one for
    // each of the kArrivalBatch + 5 added entries and one more for n.
    QCOMPARE(told.front().count(CArrivalIntake::PartialArrivalText(anneIni, cut, QString())),
             CMainWindow::kArrivalBatch + 5 + 1);
    anne.Main().OnScanTick();
    QCOMPARE(anne.kit.m_answerer.BoxTexts().size(), told.size());
    QCOMPARE(anne.Titles(), QStringList{"Whole one"});
    QCOMPARE(StoredRecords(anne.Main().Registry()).size(), stored);

    // Once its sender wrote it whole again, it comes in with its text.
    QVERIFY(CSharedFolder::WriteEntry(anneIni, "Notes", n, record));
    anne.Main().OnScanTick();
    CWndNote* note = anne.NoteTitled("Cut off");
    QVERIFY(note);
    QCOMPARE(TextOf(note), QString("Mend me"));
    // Looks for n alone, as the other cut entries are still in the file.
    QVERIFY(!ProfileFile::KeyList(anneIni, "Notes").contains(n));
    QVERIFY(!QFile::exists(world.File("NOTE" + n)));
}

void TestNoteExchange::arrivalThatCannotBeSavedStays()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    // Her note folder cannot be made: a file stands where one of its parents should be.
    QVERIFY(Put(world.Root() + "/blocked", "x"));
    // Changed after the start, so the program came up with a good folder and the failure strikes
    // the arrival alone.
    anne.Main().m_strNotePath = world.Root() + "/blocked/notes";
    QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, "Keep me", "Precious").value(0).status, SendDone);
    const QStringList before = ProfileFile::KeyList(world.File("ANNE.INI"), "Notes");
    anne.Main().OnScanTick();
    QVERIFY(anne.kit.m_answerer.BoxTexts().contains(CWndNote::CannotKeepArrivalText()));
    // The number of boxes after the first tick. An equal number after the second shows that the
    // failure is not told again.
    const int boxes = anne.kit.m_answerer.m_boxes.size();
    // Still in the folder, whole, and not taken in a second time during this run.
    QCOMPARE(ProfileFile::KeyList(world.File("ANNE.INI"), "Notes"), before);
    QVERIFY(QFile::exists(world.File("NOTE" + before.value(0))));
    anne.Main().OnScanTick();
    QCOMPARE(anne.Titles().count("Keep me"), 1);
    QCOMPARE(anne.kit.m_answerer.m_boxes.size(), boxes);
}

void TestNoteExchange::temporaryNoteGoesAway()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    SSendOptions options;
    options.nDisplaySeconds = 1;
    QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, "Flash", "Gone soon", options).value(0).status,
             SendDone);
    anne.Main().OnScanTick();
    // The window may be deleted when its time is up, so it is watched through a guarded pointer,
    // and the number is copied while the note is still there.
    QPointer<CWndNote> note = anne.NoteTitled("Flash");
    QVERIFY(note);
    const int id = note->Record().m_nId;
    QVERIFY(!anne.kit.StoredRecord(id).isEmpty());
    // The note counts as gone when it is deleted or merely marked as closed. Its time is one
    // second; the rest of the 5000 ms is room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!note || note->Record().m_bClosed, 5000);
    QVERIFY(anne.kit.StoredRecord(id).isEmpty());
    QVERIFY(!QFile::exists(anne.kit.m_env.NoteDir() + "/NOTE" + QString::number(id)));
}

void TestNoteExchange::readNotification()
{
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SAnne anne(world);
    QVERIFY(anne.Start());
    anne.KnowsBob();
    SSendOptions options;
    // Asks for a receipt on reading, which gives the arrived note a button for it. Arrival alone
    // must not write one, so the key is still empty before the click.
    options.bNotifyRead = 1;
    QCOMPARE(SendFrom(bob.Settings(), {"ANNE"}, "Read me", "Please", options, 9).value(0).status,
             SendDone);
    anne.Main().OnScanTick();
    CWndNote* note = anne.NoteTitled("Read me");
    QVERIFY(note && note->m_pNotifyButton);
    // Built from the sender's number for the note (9, passed to SendFrom), the reader and "r" for
    // read, where a receipt for arrival ends in "a".
    const QString key = "9,ANNE (Anne Martin),r";
    QCOMPARE(ProfileFile::ReadString(world.File("BOB.INI"), "Notifications", key, "", 256),
             QString());
    QTest::mouseClick(note->m_pNotifyButton, Qt::LeftButton);
    QVERIFY(!note->m_pNotifyButton);
    QCOMPARE(ProfileFile::ReadString(world.File("BOB.INI"), "Notifications", key, "", 256),
             QString("Read me"));
}

void TestNoteExchange::notificationLines()
{
    CExchangeWorld world;
    SAnne anne(world);
    QVERIFY(anne.Start());
    const QString file = world.File("ANNE.INI");
    // A key holds number, user and letter, the value the title. The entries leave out more and
    // more: without a letter the action is unknown, without a user a question mark stands in, and
    // an empty title reads as a note without resume.
    ProfileFile::WriteString(file, "Notifications", "7,BOB (Bob Stone),r", "Meeting");
    ProfileFile::WriteString(file, "Notifications", "8,BOB (Bob Stone),a", "Lunch");
    ProfileFile::WriteString(file, "Notifications", "9,CARL (Carl Weiss)", "");
    ProfileFile::WriteString(file, "Notifications", "10", "Odd");
    ProfileFile::WriteString(file, "Notifications", ",,", "Nothing");
    anne.Main().OnScanTick();
    // Compared to the letter, including the spacing around the colon, which is not the same for
    // read and received.
    QCOMPARE(
        anne.Main().m_pDlgNotify->Lines(),
        (QStringList{"BOB (Bob Stone) has read :Meeting", "BOB (Bob Stone) has received : Lunch",
                     "CARL (Carl Weiss) made something unknown on :note without resume.",
                     "? made something unknown on :Odd"}));
    // Each key shown is gone; the one without any field stays.
    QCOMPARE(ProfileFile::KeyList(file, "Notifications"), QStringList{",,"});
    // The lines stay for the whole run; new ones come at the end.
    ProfileFile::WriteString(file, "Notifications", "11,BOB (Bob Stone),a", "Later");
    anne.Main().OnScanTick();
    // The four lines from before and the new one; the key left in the file adds none.
    QCOMPARE(anne.Main().m_pDlgNotify->Lines().size(), 5);
    QCOMPARE(anne.Main().m_pDlgNotify->Lines().last(),
             QString("BOB (Bob Stone) has received : Later"));
}

void TestNoteExchange::notificationListShowsForAWhile()
{
    CExchangeWorld world;
    SAnne anne(world);
    anne.kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), "Working"));
    QVERIFY(anne.Start());
    CMainWindow& main = anne.Main();
    CWndNote* note = NoteById(main, 10);
    // The note is made active first, so that the last check can tell whether the focus is back on
    // it once the list has come and gone.
    QApplication::setActiveWindow(note);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(note));
    const QString file = world.File("ANNE.INI");
    ProfileFile::WriteString(file, "Notifications", "7,BOB (Bob Stone),a", "One");
    ProfileFile::WriteString(file, "Notifications", "8,BOB (Bob Stone),a", "Two");
    main.OnScanTick();
    QVERIFY(main.m_pDlgNotify->isVisible());
    QCOMPARE(main.m_bNotifyOn, 1);
    QVERIFY(main.IsTimerActive(CMainWindow::TIMER__HIDE_NOTIFICATIONS));
    QCOMPARE(main.m_pDlgNotify->Lines().size(), 2);
    // Within the four seconds: added to the list that is shown, no new timer.
    ProfileFile::WriteString(file, "Notifications", "9,BOB (Bob Stone),r", "Three");
    // The timer from the first tick is still running. The new line must not restart it, or steady
    // receipts would keep the list open.
    main.OnScanTick();
    QCOMPARE(main.m_pDlgNotify->Lines().size(), 3);
    QListWidget* list = main.m_pDlgNotify->m_pList;
    QCOMPARE(list->indexAt(QPoint(2, 2)).row() <= 2, true);
    // Longer than the four seconds the list stays, so a slow machine does not fail the test.
    QTRY_VERIFY_WITH_TIMEOUT(!main.m_pDlgNotify->isVisible(), 8000);
    QCOMPARE(main.m_bNotifyOn, 0);
    QVERIFY(!main.IsTimerActive(CMainWindow::TIMER__HIDE_NOTIFICATIONS));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(note));
}

void TestNoteExchange::rightPressTogglesTheList()
{
    CExchangeWorld world;
    SAnne anne(world);
    anne.kit.StoreRecord(10, Record(QRect(100, 100, 300, 200), "Toggle"));
    QVERIFY(anne.Start());
    CMainWindow& main = anne.Main();
    QVERIFY(!main.m_pDlgNotify->isVisible());
    CWndNote* note = NoteById(main, 10);
    // The same slot opens the send dialog with the left button. The right one switches the list,
    // so no dialog handler is set up here.
    Click(note, kSendSlot, Qt::RightButton);
    QVERIFY(main.m_pDlgNotify->isVisible());
    QCOMPARE(main.m_bNotifyOn, 1);
    Click(note, kSendSlot, Qt::RightButton);
    QVERIFY(!main.m_pDlgNotify->isVisible());
    QCOMPARE(main.m_bNotifyOn, 0);
}

void TestNoteExchange::notificationListClose()
{
    CExchangeWorld world;
    SAnne anne(world);
    {
        // The setting is read at start, so it is written before, through a registry object closed
        // again at the end of the block.
        CRegistry reg;
        QVERIFY(reg.Open(anne.kit.m_env.RegistryPath()));
        reg.SetDword(RegKeys::Root, "NotifyOn", 1);
    }
    QVERIFY(anne.Start());
    CMainWindow& main = anne.Main();
    CDlgNotify& list = *main.m_pDlgNotify;
    // Shown at start as the setting says, unsorted, with its buttons.
    QVERIFY(list.isVisible());
    QCOMPARE(list.windowTitle(), QString("Notifications list"));
    QCOMPARE(list.objectName(), QString("118"));
    QVERIFY(!list.m_pList->isSortingEnabled());
    QCOMPARE(list.m_pList->objectName(), QString("1049"));
    QCOMPARE(Button(list, "1")->text(), QString("Close"));
    // The help button shows no help here; the kit records the context number asked for.
    QTest::mouseClick(Button(list, "1057"), Qt::LeftButton);
    QCOMPARE(anne.kit.m_answerer.m_helpContexts, QList<int>{31});
    // Added against the alphabet, so a list that sorts itself would turn them round.
    list.AddLine("b line");
    list.AddLine("a line");
    QCOMPARE(list.Lines(), (QStringList{"b line", "a line"}));
    QTest::mouseClick(Button(list, "1"), Qt::LeftButton);
    QVERIFY(!list.isVisible());
    QCOMPARE(main.m_bNotifyOn, 0);
    // Closing the program writes the setting. The value begins as 1, so a query that left it
    // untouched could not pass for the expected 0.
    main.OnClose();
    uint32_t stored = 1;
    QVERIFY(main.Registry().QueryDword(RegKeys::Root, "NotifyOn", &stored));
    QCOMPARE(stored, 0u);
}

// Supplies main() and runs the private slots in the order of their declaration. The moc output is
// included beneath it because a class with Q_OBJECT that is defined in a source file needs its
// generated code in the same unit.
QTEST_MAIN(TestNoteExchange)
#include "tst_noteexchange.moc"
