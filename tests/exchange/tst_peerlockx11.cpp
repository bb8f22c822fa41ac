// A peer of the shared folder keeps a lock on one of its files while the recipient's
// program runs: the program starts, keeps answering the pointer and ends on SIGTERM at
// once; the waiting note comes in at a tick after the lock is gone.

#include "ExchangeWorld.h"
#include "tests/support/PeerLock.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

class TestPeerLockX11 : public QObject
{
    Q_OBJECT
private slots:
    void recipientRunsThroughPeerLock_data();
    void recipientRunsThroughPeerLock();
};

namespace {

const char* const kSendDialog = "^Send this note to ...$";

/** A note from ANNE to BOB through plumtak --send, waiting in the shared folder. */
bool SendFromAnne(const SWorldUser& anne)
{
    QProcess p;
    p.setProcessEnvironment(anne.Environment());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(PLUMTAK_BINARY),
            {"--send", "BOB", "--title", "Waiting", "--text", "Behind a lock"});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

/** Opens the send dialog from the note's button and closes it again with Escape. */
void OpenAndCloseDialog(const CXDisplay& display, const CX11Program& bob, const QString& note)
{
    display.Click(bob.SlotPoint(note, 2));
    QVERIFY2(!display.WaitForWindow(kSendDialog, 5000).isEmpty(),
             "the program did not answer the click");
    display.Keys({"Escape"});
    QVERIFY2(display.WaitForNoWindow(kSendDialog, 5000), "the program did not answer Escape");
}

} // namespace

void TestPeerLockX11::recipientRunsThroughPeerLock_data()
{
    QTest::addColumn<QString>("locked");

    // The note waits in the file the peer holds.
    QTest::newRow("recipient's exchange file") << "BOB.INI";
    // The start publishes a changed real name there.
    QTest::newRow("user list") << "USERS.INI";
}

void TestPeerLockX11::recipientRunsThroughPeerLock()
{
    QFETCH(QString, locked);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CExchangeWorld world;
    const SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob Stone");

    CX11Program bob(display, PLUMTAK_BINARY);
    bob.SetString("SharedDir", world.Shared());
    bob.SetString("CommMode", "1");
    bob.SetString("RefreshRate", "2"); // every 3 s
    bob.SetDword("ReceiveAlarmType", 0xFFFFFFFFu);
    bob.SetString("YourName", "BOB");
    bob.SetString("YourRealName", "Bob Stone-Miller");
    bob.StoreNormal(10, CX11Program::GridPlace(0), "Own");
    QVERIFY(bob.StoreText(10, "Mine"));
    QVERIFY(SendFromAnne(anne));
    const QString exchangeFile = world.File("BOB.INI");
    QCOMPARE(ProfileFile::KeyList(exchangeFile, "Notes").size(), 1);

    auto peer = std::make_unique<CPeerLock>(world.File(locked));
    QVERIFY(peer->Locked());
    QElapsedTimer running;
    QVERIFY(bob.Launch());
    running.start();
    QVERIFY2(bob.WaitForNotes(1), "the program did not start");
    QVERIFY(display.WaitForNoWindow("^Plumtak$", 15000));
    QTRY_VERIFY_WITH_TIMEOUT(!bob.NoteAt(CX11Program::GridPlace(0).topLeft()).isEmpty(), 15000);
    const QString own = bob.NoteAt(CX11Program::GridPlace(0).topLeft());

    // Only the exchange file's lock keeps the note out; it comes before the clicks, which
    // it would otherwise take the keyboard from.
    // An arrived note comes to the front with the keyboard; ANNE is not in BOB's list yet,
    // so the keyboard goes to the note's question about her, which then waits while the
    // clicks go to the other note.
    if (locked == "USERS.INI") {
        QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 2, 15000);
        const QString question = display.WaitForWindow("^Plumtak$", 15000);
        QVERIFY(!question.isEmpty());
        QVERIFY(display.WaitForFocus(question));
    }
    // Over several scan ticks with the lock held, every click is answered.
    while (running.elapsed() < 10000) {
        OpenAndCloseDialog(display, bob, own);
        if (QTest::currentTestFailed())
            return;
    }
    if (locked == "BOB.INI") {
        QCOMPARE(display.Notes().size(), 1);
        QCOMPARE(ProfileFile::KeyList(exchangeFile, "Notes").size(), 1);
        // The lock goes: a later tick takes the note in.
        peer->Release();
        QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 2, 15000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ProfileFile::KeyList(exchangeFile, "Notes").isEmpty(), 15000);

    // With a lock held again, SIGTERM ends the program at once, its notes saved.
    peer.reset();
    peer = std::make_unique<CPeerLock>(world.File(locked));
    QVERIFY(peer->Locked());
    QElapsedTimer stopping;
    stopping.start();
    QCOMPARE(::kill(pid_t(bob.ProcessId()), SIGTERM), 0);
    QVERIFY2(bob.WaitForEnd(1000), "SIGTERM did not end the program within a second");
    qInfo("ended %lld ms after SIGTERM", stopping.elapsed());
    QCOMPARE(bob.ExitCode(), 0);
    int arrived = 0;
    for (int id = 11; id < 40; ++id) {
        if (bob.Record(id).value(11) == "Waiting") {
            ++arrived;
            QCOMPARE(bob.Text(id), QString("Behind a lock"));
        }
    }
    QCOMPARE(arrived, 1);
    QCOMPARE(bob.Text(10), QString("Mine"));
}

X_SCENARIO_MAIN(TestPeerLockX11)
#include "tst_peerlockx11.moc"
