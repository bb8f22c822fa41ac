// A sender reads its [Notes] entry back and writes it again while it is not whole; on a
// share whose locks reach every client a missing entry was taken in and is not written again.

#include "EntryInterference.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"

#include <QTest>

namespace {

const QRect kScreen(0, 0, 1024, 768);

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class tst_EntryReadBack : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetEntryWrittenHookForTests({}); }
    void entryStands_data();
    void entryStands();
    void otherEntriesAreKept();
};

void tst_EntryReadBack::entryStands_data()
{
    QTest::addColumn<bool>("withText");
    QTest::addColumn<QList<int>>("rounds"); // what happens after each write, in order
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("writes");
    QTest::addColumn<bool>("entryLeft");

    QTest::newRow("nothing interferes") << true << QList<int>{} << true << 1 << true;
    QTest::newRow("entry cut off once") << true << QList<int>{CutOff} << true << 2 << true;
    QTest::newRow("entry cut off twice") << true << QList<int>{CutOff, CutOff} << true << 3 << true;
    QTest::newRow("note without text cut off once")
        << false << QList<int>{CutOff} << true << 2 << true;
    QTest::newRow("taken in before the read") << true << QList<int>{TakenIn} << true << 1 << false;
    // The recipient has removed the entry and not yet its file: writing it again would make
    // the note arrive twice.
    QTest::newRow("taken in, file not yet removed")
        << true << QList<int>{Lost} << true << 1 << false;
    QTest::newRow("note without text taken in") << false << QList<int>{Lost} << true << 1 << false;
    QTest::newRow("cut off at every write")
        << true << QList<int>{CutOff, CutOff, CutOff, CutOff, CutOff, CutOff, CutOff} << false << 6
        << false;
}

void tst_EntryReadBack::entryStands()
{
    QFETCH(bool, withText);
    QFETCH(QList<int>, rounds);
    QFETCH(bool, done);
    QFETCH(int, writes);
    QFETCH(bool, entryLeft);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("CARL", "Carl Weiss");
    SendThroughInterference(anne, world.Shared(), withText, rounds, done, writes, entryLeft);
}

void tst_EntryReadBack::otherEntriesAreKept()
{
    // A rewrite puts back the sender's own entry only: what other senders wrote since, and
    // the counter, stay as they are.
    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob");
    const QString bobIni = world.File("BOB.INI");
    SetEntryWrittenHookForTests([&](const QString& file, int16_t n, int round) {
        if (round != 0)
            return;
        const QString key = QString::number(n);
        const QString record = ProfileFile::ReadString(file, "Notes", key, QString(), 4096);
        QVERIFY(ProfileFile::WriteString(file, "Notes", key, record.left(10)));
        QVERIFY(ProfileFile::WriteString(file, "Notes", "40", "carl's record"));
        QVERIFY(ProfileFile::WriteString(file, "Parameters", "nNewId", "41"));
    });
    CNoteRecord note(anne.Settings(), kScreen, -1, OriginOwn);
    const QList<SSendReport> reports = SendNote(note, RtfOf("x"), {"BOB"}, {});
    QCOMPARE(reports.front().status, SendDone);
    QCOMPARE(ProfileFile::KeyList(bobIni, "Notes"), (QStringList{"10", "40"}));
    QVERIFY(ProfileFile::ReadString(bobIni, "Notes", "10", QString(), 4096).size() > 10);
    QCOMPARE(ProfileFile::ReadString(bobIni, "Notes", "40", QString(), 256),
             QString("carl's record"));
    QCOMPARE(ProfileFile::ReadString(bobIni, "Parameters", "nNewId", QString(), 256),
             QString("41"));
}

QTEST_GUILESS_MAIN(tst_EntryReadBack)
#include "tst_entryreadback.moc"
