// Many senders at once: `plumtak --send` processes of several users send to BOB and CARL
// while their readers take the notes in. Every note arrives exactly once, at the right
// user, with its text. Senders killed in the middle of a send leave nothing half-written.
//
// PLUMTAK_STRESS=1 runs the full load: 16 senders of 100 notes each; by default 4 of 10.

#include "exchange/ArrivalScan.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

/** The recipient of note i of a lane: every fifth goes to CARL. */
QString RecipientOf(int i)
{
    return i % 5 == 4 ? QStringLiteral("CARL") : QStringLiteral("BOB");
}

std::unique_ptr<QProcess> StartReader(CExchangeWorld& world, SWorldUser& user, const QString& name,
                                      const QString& stopFile)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(user.Environment());
    // Into a file: a pipe nobody reads until the end would stop the reader once full.
    p->setStandardOutputFile(world.Root() + "/arrived-" + name);
    p->start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_exchangereader"),
             {world.Shared(), name, user.strHome + "/config/Plumtak1/registry.db", stopFile});
    return p;
}

/** Lines a reader printed: "author/title" -> how often, with the text it came with. */
QMap<QString, int> Arrived(CExchangeWorld& world, const QString& name,
                           QMap<QString, QString>* texts)
{
    QMap<QString, int> count;
    const QList<QByteArray> lines = Content(world.Root() + "/arrived-" + name).split('\n');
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
    std::vector<SWorldUser*> senders;
    for (int k = 0; k < laneCount; ++k)
        senders.push_back(&world.AddUser(QString("S%1").arg(k, 2, 10, QChar('0')), "Sender"));

    const QString stopFile = world.Root() + "/stop";
    std::unique_ptr<QProcess> bobReader = StartReader(world, bob, "BOB", stopFile);
    std::unique_ptr<QProcess> carlReader = StartReader(world, carl, "CARL", stopFile);
    QVERIFY(bobReader->waitForStarted() && carlReader->waitForStarted());

    // Each lane is a shell that runs its sending processes one after the other, as a
    // script would; the lanes run side by side.
    const QString lane = QStringLiteral(
        "i=0; while [ $i -lt \"$2\" ]; do "
        "to=BOB; [ $((i % 5)) -eq 4 ] && to=CARL; "
        "\"$1\" --send $to --title \"L$3 N$i\" --text \"text of lane $3 note $i\" || exit 1; "
        "i=$((i + 1)); done");
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> lanes;
    for (int k = 0; k < laneCount; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(senders[k]->Environment());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start("/bin/sh", {"-c", lane, "lane", QStringLiteral(PLUMTAK_BINARY),
                             QString::number(perLane), QString::number(k)});
        QVERIFY(p->waitForStarted());
        lanes.push_back(std::move(p));
    }
    for (auto& p : lanes) {
        QVERIFY(p->waitForFinished(full ? 600000 : 50000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    const qint64 sendMs = clock.elapsed();

    Put(stopFile, "stop");
    QVERIFY(bobReader->waitForFinished(30000) && carlReader->waitForFinished(30000));
    QCOMPARE(bobReader->exitCode(), 0);
    QCOMPARE(carlReader->exitCode(), 0);

    QMap<QString, QString> texts;
    const QMap<QString, int> atBob = Arrived(world, "BOB", &texts);
    const QMap<QString, int> atCarl = Arrived(world, "CARL", &texts);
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
    last.start(QStringLiteral(PLUMTAK_BINARY),
               {"--send", "BOB", "--title", "After", "--text", "ok"});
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
