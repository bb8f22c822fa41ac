#include "platform/PasswordHash.h"
#include "platform/ProfileFile.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Two users, two copies of the program on one display and one shared folder: ANNE sends
// from the send dialog, BOB's copy takes the notes in, and the notifications come back.
class TestTwoUsersX11 : public QObject
{
    Q_OBJECT
private slots:
    void notesGoAcrossAndNotificationsComeBack();
};

namespace {

QRect Place(int i)
{
    return QRect(20 + 250 * i, 60, 230, 150);
}

const char* const kSendDialog = "^Send this note to ...$";
const char* const kNotifyList = "^Notifications list$";
const char* const kCodeDialog = "^Enter your confidential code...$";

/** Waits until a note window other than old stands at the corner; empty when none came. */
QString WaitForOtherNoteAt(const CX11Program& program, const QPoint& at, const QString& old,
                           int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QString now = program.NoteAt(at);
        if (!now.isEmpty() && now != old)
            return now;
        QTest::qWait(100);
    }
    return QString();
}

/** Waits until no note window stands at the corner. */
bool WaitForNoNoteAt(const CX11Program& program, const QPoint& at, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (program.NoteAt(at).isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

/** Opens the send dialog of the note at place i and sends it to every user listed. */
void SendToTheListedUser(const CXDisplay& display, const CX11Program& anne, int i,
                         const QStringList& optionKeys)
{
    const QString note = anne.NoteAt(Place(i).topLeft());
    QVERIFY(!note.isEmpty());
    display.Click(anne.SlotPoint(note, 2));
    QVERIFY(!display.WaitForWindow(kSendDialog).isEmpty());
    // Every name while the list has the keyboard, then the options, then "&Send".
    display.Keys({"ctrl+a"});
    display.Keys(optionKeys);
    display.Keys({"alt+s"});
    QVERIFY(display.WaitForNoWindow(kSendDialog));
}

/** BOB's stored notes by title: each record's fields. */
QMap<QString, QStringList> NotesByTitle(const CX11Program& program, QMap<QString, int>* ids)
{
    QMap<QString, QStringList> notes;
    for (int id = 10; id < 30; ++id) {
        const QStringList record = program.Record(id);
        if (record.isEmpty())
            continue;
        notes.insert(record.value(11), record);
        ids->insert(record.value(11), id);
    }
    return notes;
}

} // namespace

void TestTwoUsersX11::notesGoAcrossAndNotificationsComeBack()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    // New dialogs and boxes take the keyboard from the window manager, as on a desktop.
    REQUIRE_WINDOW_MANAGER(display, "no window manager to give new dialogs the keyboard");
    QTemporaryDir shared;
    QVERIFY(shared.isValid());

    CX11Program bob(display, PLUMTAK_BINARY);
    CX11Program anne(display, PLUMTAK_BINARY);
    for (CX11Program* user : {&bob, &anne}) {
        user->SetString("SharedDir", shared.path());
        user->SetString("CommMode", "1");
        user->SetString("RefreshRate", "2"); // every 3 s
        user->SetDword("ReceiveAlarmType", 0xFFFFFFFFu);
    }
    bob.SetString("YourName", "BOB");
    bob.SetString("YourRealName", "Bob Stone");
    bob.SetString("YourCode", PasswordHash::Hash("Bob1"));
    anne.SetDword("KeepLocalCopy", 0);
    anne.SetDword("NotifyWhenDisplayed", 1);
    anne.SetDword("NotifyWhenRead", 1);
    anne.SetDword("ConfidentialNote", 0);
    anne.SetDword("TmpTime", 0xFFFFFFFFu);

    anne.StoreNormal(10, Place(0), "Flash");
    QVERIFY(anne.StoreText(10, "Seen for a moment"));
    anne.StoreNormal(11, Place(1), "Formatted");
    QTextDocument formatted;
    QTextCursor cursor(&formatted);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("Hello", bold);
    cursor.insertText(" world", QTextCharFormat());
    QVERIFY(anne.StoreText(11, formatted));
    anne.StoreNormal(12, Place(2), "Locked");
    QVERIFY(anne.StoreText(12, "For Bob only"));

    QVERIFY(bob.Start(0));
    // BOB is in the user list before ANNE looks for him.
    const QString users = shared.path() + "/USERS.INI";
    QTRY_COMPARE_WITH_TIMEOUT(ProfileFile::ReadString(users, "Users", "BOB", "", 256),
                              QString("Bob Stone"), 10000);
    QVERIFY(anne.Start(3));
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000)); // the splashes have gone

    // 1. Formatted text, and a notification when BOB has read it.
    const QString original = anne.NoteAt(Place(1).topLeft());
    SendToTheListedUser(display, anne, 1, {});
    const QString formattedNote = WaitForOtherNoteAt(bob, Place(1).topLeft(), original);
    QVERIFY2(!formattedNote.isEmpty(), "the formatted note did not arrive");
    // ANNE is not in BOB's list yet: he agrees to update it, and she is found.
    const QString question = display.WaitForWindow("^Plumtak$");
    QVERIFY(!question.isEmpty());
    QVERIFY(display.WaitForFocus(question));
    display.Keys({"Return"});
    // 30 pixels taller for "Click here to notify sender".
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(formattedNote).height(), 180, 10000);
    QVERIFY(!display.WaitForWindow(kNotifyList, 15000).isEmpty()); // received
    QVERIFY(display.WaitForNoWindow(kNotifyList, 15000));
    display.Click(bob.ClientPoint(formattedNote, QPoint(111, 180 - 8 - 15)));
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(formattedNote).height(), 150, 10000);
    QVERIFY(!display.WaitForWindow(kNotifyList, 15000).isEmpty()); // read
    QVERIFY(display.WaitForNoWindow(kNotifyList, 15000));

    // 2. Locked: it opens only with BOB's own code, exactly as he set it.
    const QString lockedOriginal = anne.NoteAt(Place(2).topLeft());
    SendToTheListedUser(display, anne, 2, {"alt+e"});
    const QString locked = WaitForOtherNoteAt(bob, Place(2).topLeft(), lockedOriginal);
    QVERIFY2(!locked.isEmpty(), "the locked note did not arrive");
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(locked).height(), 180, 10000);
    // The read notification first: while its button shows, the note takes no presses.
    display.Click(bob.ClientPoint(locked, QPoint(111, 180 - 8 - 15)));
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(locked).height(), 150, 10000);
    display.Click(bob.ClientPoint(locked, QPoint(110, 80)));
    QVERIFY(display.WaitForFocus(display.WaitForWindow(kCodeDialog)));
    display.Type("bob1");
    display.Keys({"Return"});
    // Told wrong: the dialog stays, its entry selected, and the note stays locked.
    QVERIFY(!display.WaitForNoWindow(kCodeDialog, 1500));
    display.Type("Bob1");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kCodeDialog));
    display.Click(bob.ClientPoint(locked, QPoint(110, 80)));
    QVERIFY(display.WaitForWindow(kCodeDialog, 1500).isEmpty()); // open now

    // 3. Shown only for three seconds (ANNE's default of the next start): it arrives and
    // closes itself.
    QVERIFY(anne.Stop());
    anne.SetDword("TmpTime", 3);
    anne.SetDword("NotifyWhenRead", 0);
    anne.SetDword("ConfidentialNote", 0);
    QVERIFY(anne.Start(3));
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000));
    const QString flash = anne.NoteAt(Place(0).topLeft());
    SendToTheListedUser(display, anne, 0, {});
    const QString arrived = WaitForOtherNoteAt(bob, Place(0).topLeft(), flash);
    QVERIFY2(!arrived.isEmpty(), "the temporary note did not arrive");
    QVERIFY(WaitForNoNoteAt(bob, Place(0).topLeft(), 15000));

    QVERIFY(anne.Stop());
    QVERIFY(bob.Stop());

    // ANNE kept no copies; the shared folder holds nothing more for anybody.
    for (int id : {10, 11, 12})
        QVERIFY(anne.Record(id).isEmpty());
    QVERIFY(ProfileFile::KeyList(shared.path() + "/BOB.INI", "Notes").isEmpty());
    QVERIFY(ProfileFile::KeyList(shared.path() + "/ANNE.INI", "Notifications").isEmpty());
    QCOMPARE(QDir(shared.path()).entryList({"NOTE*"}, QDir::Files), QStringList());

    // BOB has the formatted and the locked note as his own, and not the temporary one.
    QMap<QString, int> ids;
    const QMap<QString, QStringList> notes = NotesByTitle(bob, &ids);
    QCOMPARE(notes.keys(), (QStringList{"Formatted", "Locked"}));
    QCOMPARE(notes["Formatted"].value(12), QString("ANNE"));
    QCOMPARE(notes["Locked"].value(7).toInt() & 4096, 0); // opened for good
    QTextDocument text;
    QVERIFY(bob.ReadText(ids["Formatted"], &text));
    QCOMPARE(text.toPlainText(), QString("Hello world"));
    QTextCursor at(&text);
    at.setPosition(2);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    at.setPosition(8);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
    QCOMPARE(bob.Text(ids["Locked"]), QString("For Bob only"));
}

X_SCENARIO_GUILESS_MAIN(TestTwoUsersX11)
#include "tst_twousersx11.moc"
