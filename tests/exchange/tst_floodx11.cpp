// A flood of notes waiting for a user whose program is stopped by the session (SIGTERM)
// at random moments while it takes them in, and started again: the built program on a
// private X server. Every note must end up among her notes exactly once.

#include "exchange/NoteSender.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"
#include "platform/Registry.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

class TestFloodX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopsDuringAFloodLoseAndRepeatNothing();
};

namespace {

constexpr int kWaiting = 2000;

/** How many [Notes] entries wait in the file. */
int Waiting(const QString& ini)
{
    return int(ProfileFile::KeyList(ini, "Notes").size());
}

} // namespace

void TestFloodX11::stopsDuringAFloodLoseAndRepeatNothing()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program anne(display, QStringLiteral(PLUMTAK_BINARY));
    const QString shared = anne.Env().SharedDir();
    QVERIFY(QDir().mkpath(shared));
    anne.SetString("CommMode", "1");
    anne.SetString("SharedDir", shared);
    anne.SetString("RefreshRate", "2");
    anne.SetDword("ReceiveAlarmType", uint32_t(-1));
    anne.SetDword("DeliveredNotes", 1);
    {
        CRegistry reg;
        QVERIFY(reg.Open(anne.Env().RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Users, "Cached Data"));
        QVERIFY(reg.SetString(RegKeys::Users, "BOB", "Bob Stone"));
    }
    QVERIFY(CSharedFolder::WriteEntry(shared + "/USERS.INI", "Users", "ANNE", "Anne Martin"));
    QVERIFY(CSharedFolder::WriteEntry(shared + "/USERS.INI", "Users", "BOB", "Bob Stone"));

    // One note sent as BOB's program sends it gives the record and the file; the flood is
    // that note again under other numbers and titles, written at once.
    CRegistry bobRegistry;
    QTemporaryDir bobHome;
    QVERIFY(bobRegistry.Open(bobHome.filePath("registry.db")));
    CHeadlessSettings bob(bobRegistry);
    QVERIFY(bob.OpenKeys());
    bob.m_strSharedDir = shared;
    bob.m_strYourName = "BOB";
    bob.m_strYourRealName = "Bob Stone";
    CNoteRecord note(bob, QRect(0, 0, 1024, 768), -1, OriginOwn);
    note.m_nId = 12;
    note.m_strResume = "Model";
    note.m_rcNormal = SRect{40, 40, 270, 190};
    const QList<SSendReport> sent = SendNote(note, RtfOf("flood"), {"ANNE"}, {});
    QCOMPARE(sent.value(0).status, SendDone);
    const QString ini = shared + "/ANNE.INI";
    const QString model =
        ProfileFile::ReadString(ini, "Notes", QString::number(sent[0].nNote), "", 256);
    const QByteArray file = Content(shared + "/NOTE" + QString::number(sent[0].nNote));
    QVERIFY(model.contains(",Model,"));
    QByteArray text = "[Notes]\n";
    for (int i = 0; i < kWaiting; ++i) {
        const int n = 100 + i;
        text += QByteArray::number(n) + '=' +
                QString(model).replace(",Model,", QString(",F%1,").arg(i)).toUtf8() + '\n';
        QVERIFY(Put(shared + "/NOTE" + QString::number(n), file));
    }
    QVERIFY(Put(ini, text));
    QVERIFY(QFile::remove(shared + "/NOTE" + QString::number(sent[0].nNote)));

    QList<qint64> stopMs;
    int rounds = 0;
    while (Waiting(ini) > 0 && rounds < 40) {
        ++rounds;
        const int before = Waiting(ini);
        QVERIFY(anne.Launch());
        // Stopped once the flood is coming in, at a moment chosen at random.
        QElapsedTimer waited;
        waited.start();
        while (Waiting(ini) == before && waited.elapsed() < 60000 && anne.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QVERIFY(Waiting(ini) < before);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(QRandomGenerator::global()->bounded(2000)));
        QElapsedTimer stop;
        stop.start();
        QVERIFY(anne.Signal(SIGTERM));
        stopMs << stop.elapsed();
        qInfo("round %d: %d taken in, SIGTERM to the end %lld ms", rounds, before - Waiting(ini),
              stopMs.back());
        QCOMPARE(anne.ExitCode(), 0);
    }
    QCOMPARE(Waiting(ini), 0);
    QVERIFY2(rounds > 1, "the flood came in before any stop");

    // Every note once among hers, with its text, under a number of her own.
    CRegistry reg;
    QVERIFY(reg.Open(anne.Env().RegistryPath()));
    QSet<QString> titles;
    int records = 0;
    for (const QString& name : reg.ValueNames(RegKeys::Notes)) {
        const QStringList fields = anne.Record(name.toInt());
        ++records;
        titles.insert(fields.value(11));
        QVERIFY2(anne.HasText(name.toInt()), qPrintable(name));
    }
    QCOMPARE(records, kWaiting);
    QCOMPARE(titles.size(), kWaiting);
    // Nothing of the flood is left in the shared folder.
    QCOMPARE(QDir(shared).entryList({"NOTE*"}, QDir::Files), QStringList());
    qInfo("%d rounds; SIGTERM to the end: longest %lld ms", rounds,
          *std::max_element(stopMs.cbegin(), stopMs.cend()));
}

X_SCENARIO_MAIN(TestFloodX11)
#include "tst_floodx11.moc"
