// Rounds of kills: BOB's `plumtak --send` processes send to ANNE while her program takes
// the notes in, and senders and her program are killed (SIGKILL, now and then SIGTERM)
// at random moments. At the end every note a sender reported as sent is among her notes
// exactly once, with its text, and nothing is left over in the shared folder: the note
// files of senders killed before their entry come in as notes of their own (titled by
// their text's first line, without a sender), once each.

#include "editor/NoteTextFile.h"
#include "ExchangeWorld.h"
#include "platform/Registry.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include <utime.h>

class TestKillRoundsX11 : public QObject
{
    Q_OBJECT
private slots:
    void killedSendersAndRecipientLoseAndRepeatNothing();
};

namespace {

constexpr int kRounds = 10;
constexpr int kSendersPerRound = 6;

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

/** The note files in the shared folder. */
QStringList NoteFiles(const QString& shared)
{
    QStringList files;
    for (const QString& name : QDir(shared).entryList({"NOTE*"}, QDir::Files))
        if (name.mid(4).toInt() != 0)
            files << name;
    return files;
}

} // namespace

void TestKillRoundsX11::killedSendersAndRecipientLoseAndRepeatNothing()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    CX11Program anne(display, QStringLiteral(PLUMTAK_BINARY));
    anne.SetString("CommMode", "1");
    anne.SetString("SharedDir", world.Shared());
    anne.SetString("RefreshRate", "2");
    anne.SetDword("ReceiveAlarmType", uint32_t(-1));
    anne.SetDword("DeliveredNotes", 1);
    {
        CRegistry reg;
        QVERIFY(reg.Open(anne.Env().RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Users, "Cached Data"));
        QVERIFY(reg.SetString(RegKeys::Users, "BOB", "Bob Stone"));
    }
    QVERIFY(CSharedFolder::WriteEntry(world.File("USERS.INI"), "Users", "ANNE", "Anne Martin"));

    QRandomGenerator* random = QRandomGenerator::global();
    QSet<QString> sent;
    QSet<QString> attempted;
    int sendersKilled = 0;
    int recipientKills = 0;
    for (int round = 0; round < kRounds; ++round) {
        QVERIFY(anne.Launch());
        std::vector<std::unique_ptr<QProcess>> senders;
        QStringList titles;
        for (int j = 0; j < kSendersPerRound; ++j) {
            titles << QString("S%1-%2").arg(round).arg(j);
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(bob.Environment());
            p->start(QStringLiteral(PLUMTAK_BINARY), {"--send", "ANNE", "--title", titles.back(),
                                                      "--text", "Text " + titles.back()});
            QVERIFY(p->waitForStarted(10000));
            senders.push_back(std::move(p));
            attempted.insert(titles.back());
        }
        // Some senders are killed at a random moment of their send.
        for (auto& p : senders) {
            if (random->bounded(3) == 0) {
                SleepMs(random->bounded(150));
                ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
            }
        }
        for (int j = 0; j < kSendersPerRound; ++j) {
            QVERIFY(senders[j]->waitForFinished(30000));
            if (senders[j]->exitStatus() == QProcess::NormalExit && senders[j]->exitCode() == 0)
                sent.insert(titles[j]);
            else
                ++sendersKilled;
        }
        // The recipient is killed at a random moment, mostly while notes come in.
        SleepMs(3000 + random->bounded(6000));
        const bool term = random->bounded(4) == 0;
        QVERIFY(anne.Signal(term ? SIGTERM : SIGKILL));
        recipientKills += term ? 0 : 1;
    }

    // Files left by killed senders look abandoned to a program that starts now; one more
    // such file, put there now, tells when its first scan is over.
    QByteArray canary;
    QBuffer buffer(&canary);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(NoteTextFile::SaveDestin(buffer, "ANNE"));
    QVERIFY(NoteTextFile::WriteStream(buffer, RtfOf("abandoned"), NoteTextFile::NoteStorage));
    QVERIFY(Put(world.File("NOTE30000"), canary));
    const QStringList leftBefore = NoteFiles(world.Shared());
    const time_t past = time(nullptr) - 7200;
    for (const QString& name : leftBefore) {
        struct utimbuf times = {past, past};
        QCOMPARE(::utime(QFile::encodeName(world.File(name)).constData(), &times), 0);
    }
    QVERIFY(anne.Launch());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 &&
           !(ProfileFile::KeyList(world.File("ANNE.INI"), "Notes").isEmpty() &&
             NoteFiles(world.Shared()).isEmpty()))
        SleepMs(50);
    QVERIFY2(anne.Signal(SIGTERM), "the program did not run to the end");
    QCOMPARE(anne.ExitCode(), 0);

    CRegistry reg;
    QVERIFY(reg.Open(anne.Env().RegistryPath()));
    QMap<QString, int> arrived;
    int withoutText = 0;
    int withoutEntry = 0;
    int canaries = 0;
    for (const QString& name : reg.ValueNames(RegKeys::Notes)) {
        const QStringList record = anne.Record(name.toInt());
        QString title = record.value(11);
        const QString text = anne.Text(name.toInt());
        // A note file without its entry: no sender, its text's first line as title.
        if (record.value(12).trimmed().isEmpty()) {
            if (text == "abandoned") {
                ++canaries;
                continue;
            }
            ++withoutEntry;
            title = text.mid(5);
            if (record.value(11) != text)
                ++withoutText;
        } else if (text != "Text " + title) {
            ++withoutText;
        }
        ++arrived[title];
    }
    int lost = 0;
    for (const QString& title : sent)
        lost += arrived.contains(title) ? 0 : 1;
    int duplicated = 0;
    int strangers = 0;
    for (auto it = arrived.cbegin(); it != arrived.cend(); ++it) {
        duplicated += it.value() - 1;
        strangers += attempted.contains(it.key()) ? 0 : 1;
    }
    const int orphaned = int(NoteFiles(world.Shared()).size());
    qInfo("%d rounds: %lld sends started, %d senders killed, %d recipient kills; %lld sent, "
          "%lld arrived (%d without their entry), %d lost, %d duplicated, %d without their "
          "text, %d orphaned (%lld left before the last start)",
          kRounds, static_cast<long long>(attempted.size()), sendersKilled, recipientKills,
          static_cast<long long>(sent.size()), static_cast<long long>(arrived.size()), withoutEntry,
          lost, duplicated, withoutText, orphaned, static_cast<long long>(leftBefore.size() - 1));
    QCOMPARE(lost, 0);
    QCOMPARE(duplicated, 0);
    QCOMPARE(strangers, 0);
    QCOMPARE(withoutText, 0);
    QCOMPARE(orphaned, 0);
    QCOMPARE(canaries, 1);
    QVERIFY(ProfileFile::KeyList(world.File("ANNE.INI"), "Notes").isEmpty());
}

X_SCENARIO_MAIN(TestKillRoundsX11)
#include "tst_killroundsx11.moc"
