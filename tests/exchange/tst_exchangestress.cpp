// Many senders at once: `plumtak --send` processes of several users send to BOB and CARL
// while their readers take the notes in. Every note arrives exactly once, at the right
// user, with its text. Senders killed in the middle of a send leave nothing half-written.
//
// PLUMTAK_STRESS=1 runs the full load: 16 senders of 100 notes each; by default 4 of 10.

#include "ExchangeWorld.h"
#include "exchange/ArrivalScan.h"
#include "note/NoteRecord.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

struct SLane
{
    SWorldUser* pUser = nullptr;
    int nSent = 0;
    bool bFailed = false;
    std::unique_ptr<QProcess> pProcess;
};

/** The recipient of note i of a lane: every fifth goes to CARL. */
QString RecipientOf(int i)
{
    return i % 5 == 4 ? QStringLiteral("CARL") : QStringLiteral("BOB");
}

std::unique_ptr<QProcess> StartReader(CExchangeWorld& world, SWorldUser& user,
                                      const QString& name, const QString& stopFile)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(user.Environment());
    p->start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_exchangereader"),
             {world.Shared(), name, user.strHome + "/config/Plumtak1/registry.db", stopFile});
    return p;
}

/** Lines a reader printed: "author/title" -> how often, with the text it came with. */
QMap<QString, int> Arrived(QProcess& reader, QMap<QString, QString>* texts)
{
    QMap<QString, int> count;
    const QList<QByteArray> lines = reader.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 4)
            continue;
        const QString id = QString::fromUtf8(f[1] + "/" + f[2]);
        ++count[id];
        (*texts)[id] = QString::fromUtf8(f[3]);
    }
    return count;
}

} // namespace

class tst_ExchangeStress : public QObject
{
    Q_OBJECT

private slots:
    void concurrentSendersLoseNothing();
    void killedSenderLeavesNothingHalfWritten();
};

void tst_ExchangeStress::concurrentSendersLoseNothing()
{
    const bool full = qEnvironmentVariableIntValue("PLUMTAK_STRESS") != 0;
    const int laneCount = full ? 16 : 4;
    const int perLane = full ? 100 : 10;

    CExchangeWorld world;
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    SWorldUser& carl = world.AddUser("CARL", "Carl Weiss");
    std::vector<SLane> lanes(laneCount);
    for (int k = 0; k < laneCount; ++k)
        lanes[k].pUser = &world.AddUser(QString("S%1").arg(k, 2, 10, QChar('0')), "Sender");

    const QString stopFile = world.Root() + "/stop";
    std::unique_ptr<QProcess> bobReader = StartReader(world, bob, "BOB", stopFile);
    std::unique_ptr<QProcess> carlReader = StartReader(world, carl, "CARL", stopFile);
    QVERIFY(bobReader->waitForStarted() && carlReader->waitForStarted());

    QElapsedTimer clock;
    clock.start();
    auto startNext = [&](SLane& lane, int k) {
        lane.pProcess = std::make_unique<QProcess>();
        lane.pProcess->setProcessEnvironment(lane.pUser->Environment());
        lane.pProcess->start(QStringLiteral(PLUMTAK_BINARY),
                             {"--send", RecipientOf(lane.nSent), "--title",
                              QString("L%1 N%2").arg(k).arg(lane.nSent), "--text",
                              QString("text of lane %1 note %2").arg(k).arg(lane.nSent)});
    };
    for (int k = 0; k < laneCount; ++k)
        startNext(lanes[k], k);
    auto allDone = [&] {
        bool done = true;
        for (int k = 0; k < laneCount; ++k) {
            SLane& lane = lanes[k];
            if (lane.nSent == perLane || lane.bFailed)
                continue;
            done = false;
            if (lane.pProcess->state() != QProcess::NotRunning)
                continue;
            if (lane.pProcess->exitStatus() != QProcess::NormalExit ||
                lane.pProcess->exitCode() != 0) {
                qWarning("lane %d: %s", k, lane.pProcess->readAllStandardError().constData());
                lane.bFailed = true;
                continue;
            }
            if (++lane.nSent < perLane)
                startNext(lane, k);
        }
        return done;
    };
    QTRY_VERIFY_WITH_TIMEOUT(allDone(), full ? 280000 : 50000);
    const qint64 sendMs = clock.elapsed();
    for (const SLane& lane : lanes)
        QVERIFY(!lane.bFailed);

    Put(stopFile, "stop");
    QVERIFY(bobReader->waitForFinished(30000) && carlReader->waitForFinished(30000));
    QCOMPARE(bobReader->exitCode(), 0);
    QCOMPARE(carlReader->exitCode(), 0);

    QMap<QString, QString> texts;
    const QMap<QString, int> atBob = Arrived(*bobReader, &texts);
    const QMap<QString, int> atCarl = Arrived(*carlReader, &texts);
    int total = 0;
    for (int k = 0; k < laneCount; ++k) {
        for (int i = 0; i < perLane; ++i) {
            const QString id = QString("S%1/L%2 N%3").arg(k, 2, 10, QChar('0')).arg(k).arg(i);
            const bool toCarl = RecipientOf(i) == "CARL";
            QCOMPARE((toCarl ? atCarl : atBob).value(id), 1);
            QCOMPARE((toCarl ? atBob : atCarl).value(id), 0);
            QCOMPARE(texts.value(id), QString("text of lane %1 note %2").arg(k).arg(i));
            ++total;
        }
    }
    QCOMPARE(atBob.size() + atCarl.size(), total);
    // Everything was taken in: no note file and no entry is left.
    QCOMPARE(QDir(world.Shared()).entryList({"NOTE*", ".NOTE*"}, QDir::Files | QDir::Hidden),
             QStringList());
    QCOMPARE(ProfileFile::KeyList(world.File("BOB.INI"), "Notes"), QStringList());
    qInfo("%d senders x %d notes: %lld ms for all sends (%.1f ms a note)", laneCount, perLane,
          sendMs, double(sendMs) / total);
}

void tst_ExchangeStress::killedSenderLeavesNothingHalfWritten()
{
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    SWorldUser& bob = world.AddUser("BOB", "Bob Stone");
    // A text large enough that writing and syncing it takes a while.
    const QString rtfPath = world.Root() + "/big.rtf";
    QByteArray words;
    for (int i = 0; words.size() < 6 * 1024 * 1024; ++i)
        words += "word" + QByteArray::number(i) + ' ';
    QVERIFY(Put(rtfPath, "{\\rtf1\\ansi " + words + "}"));
    const QString expected = QString::fromLatin1(words);

    int killed = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess sender;
        sender.setProcessEnvironment(anne.Environment());
        sender.start(QStringLiteral(PLUMTAK_BINARY),
                     {"--send", "BOB", "--title", QString("Big %1").arg(round), "--rtf", rtfPath});
        QVERIFY(sender.waitForStarted());
        // Half of the rounds are killed while the note file is being written, the others
        // at a moment that varies from round to round.
        const int delay = int(QRandomGenerator::global()->bounded(400));
        QElapsedTimer since;
        since.start();
        while (!sender.waitForFinished(1)) {
            const bool writing =
                !QDir(world.Shared()).entryList({".NOTE*"}, QDir::Files | QDir::Hidden).isEmpty();
            if ((round % 2 == 0 && writing) || (round % 2 == 1 && since.elapsed() >= delay)) {
                sender.kill();
                sender.waitForFinished();
                ++killed;
                break;
            }
        }
    }
    QVERIFY(killed > 0);

    // The next send still goes through.
    QProcess last;
    last.setProcessEnvironment(anne.Environment());
    last.start(QStringLiteral(PLUMTAK_BINARY), {"--send", "BOB", "--title", "After", "--text", "ok"});
    QVERIFY(last.waitForFinished(30000));
    QCOMPARE(last.exitCode(), 0);

    // Whatever BOB is offered is whole, and so is every note file in the folder, offered
    // or not (a sender killed between placing the file and entering it).
    CArrivalScan scan(bob.Settings());
    bool sawLast = false;
    for (int16_t n : scan.Scan().aNotes) {
        const CNoteRecord note(bob.Settings(), QRect(0, 0, 1024, 768), n, OriginArrived);
        const SArrival arrival = scan.ReadArrival(n);
        QVERIFY(arrival.bHasFile);
        QCOMPARE(arrival.error, NoteTextFile::NoError);
        if (note.m_strResume == "After") {
            sawLast = true;
            QCOMPARE(PlainText(arrival.rtf), QString("ok"));
        } else {
            QVERIFY(PlainText(arrival.rtf) == expected);
        }
    }
    QVERIFY(sawLast);
    for (const QString& name : QDir(world.Shared()).entryList({"NOTE*"}, QDir::Files)) {
        const SArrival file = scan.ReadArrival(int16_t(name.mid(4).toInt()));
        QCOMPARE(file.error, NoteTextFile::NoError);
        const QString text = PlainText(file.rtf);
        QVERIFY2(text == expected || text == "ok", qPrintable(name));
    }
}

QTEST_MAIN(tst_ExchangeStress)
#include "tst_exchangestress.moc"
