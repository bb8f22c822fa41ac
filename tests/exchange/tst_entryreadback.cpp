// A sender reads its [Notes] entry back and writes it again while another machine's rewrite
// of the exchange file has lost it or cut it off.

#include "ExchangeWorld.h"
#include "exchange/NoteSender.h"
#include "note/NoteRecord.h"

#include <QTest>

namespace {

const QRect kScreen(0, 0, 1024, 768);

/** What the other machine does to the entry after one of the sender's writes. */
enum EInterference
{
    Untouched,
    Lost,    ///< its stale copy of the file, without the entry, replaces ours
    CutOff,  ///< the entry ends in the middle of its record
    TakenIn, ///< the recipient took the note in: entry and note file are gone
};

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

    QTest::newRow("nothing interferes") << true << QList<int>{} << true << 1;
    QTest::newRow("entry lost once") << true << QList<int>{Lost} << true << 2;
    QTest::newRow("entry cut off once") << true << QList<int>{CutOff} << true << 2;
    QTest::newRow("lost, then cut off") << true << QList<int>{Lost, CutOff} << true << 3;
    QTest::newRow("note without text lost once") << false << QList<int>{Lost} << true << 2;
    QTest::newRow("taken in before the read") << true << QList<int>{TakenIn} << true << 1;
    QTest::newRow("lost at every write")
        << true << QList<int>{Lost, Lost, Lost, Lost, Lost, Lost, Lost, Lost} << false << 6;
    QTest::newRow("cut off at every write")
        << true << QList<int>{CutOff, CutOff, CutOff, CutOff, CutOff, CutOff, CutOff}
        << false << 6;
}

void tst_EntryReadBack::entryStands()
{
    QFETCH(bool, withText);
    QFETCH(QList<int>, rounds);
    QFETCH(bool, done);
    QFETCH(int, writes);

    CExchangeWorld world;
    SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
    world.AddUser("BOB", "Bob");
    const QString bobIni = world.File("BOB.INI");

    int written = 0;
    SetEntryWrittenHookForTests([&](const QString& file, int16_t n, int round) {
        QCOMPARE(file, bobIni);
        QCOMPARE(round, written);
        ++written;
        const int what = round < rounds.size() ? rounds[round] : Untouched;
        const QString key = QString::number(n);
        if (what == Lost || what == TakenIn)
            QVERIFY(ProfileFile::DeleteKey(file, "Notes", key));
        if (what == TakenIn)
            QVERIFY(SharedFiles::RemoveFile(world.File("NOTE" + key)));
        if (what == CutOff) {
            const QString record = ProfileFile::ReadString(file, "Notes", key, QString(), 4096);
            QVERIFY(record.size() > 20);
            QVERIFY(ProfileFile::WriteString(file, "Notes", key, record.left(record.size() / 2)));
        }
    });

    CNoteRecord note(anne.Settings(), kScreen, -1, OriginOwn);
    note.m_strResume = "Read back";
    const std::optional<QByteArray> rtf =
        withText ? std::optional<QByteArray>(RtfOf("the text")) : std::nullopt;
    const QList<SSendReport> reports = SendNote(note, rtf, {"BOB"}, {});
    QCOMPARE(reports.size(), 1);
    QCOMPARE(written, writes);

    const QString key = QString::number(reports[0].nNote);
    const bool takenIn = !rounds.isEmpty() && rounds[0] == TakenIn;
    if (done) {
        QCOMPARE(reports[0].status, SendDone);
        if (takenIn) {
            QCOMPARE(ProfileFile::KeyList(bobIni, "Notes"), QStringList());
        } else {
            // The entry in the file is the whole record the note makes.
            QString record;
            note.FormatRecord(&record, "0,0,0,-1");
            QCOMPARE(ProfileFile::KeyList(bobIni, "Notes"), QStringList{key});
            QCOMPARE(ProfileFile::ReadString(bobIni, "Notes", key, QString(), 4096), record);
            QCOMPARE(QFile::exists(world.File("NOTE" + key)), withText);
        }
    } else {
        // Reported as failed: nothing of it is left to arrive as a note without its text.
        QCOMPARE(reports[0].status, SendEntryFailed);
        QVERIFY(!SendErrorText(reports[0], world.Shared()).isEmpty());
        QCOMPARE(ProfileFile::KeyList(bobIni, "Notes"), QStringList());
        QCOMPARE(QDir(world.Shared()).entryList({"NOTE*"}, QDir::Files), QStringList());
    }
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
        QVERIFY(ProfileFile::DeleteKey(file, "Notes", QString::number(n)));
        QVERIFY(ProfileFile::WriteString(file, "Notes", "40", "carl's record"));
        QVERIFY(ProfileFile::WriteString(file, "Parameters", "nNewId", "41"));
    });
    CNoteRecord note(anne.Settings(), kScreen, -1, OriginOwn);
    const QList<SSendReport> reports = SendNote(note, RtfOf("x"), {"BOB"}, {});
    QCOMPARE(reports.front().status, SendDone);
    QCOMPARE(ProfileFile::KeyList(bobIni, "Notes"), (QStringList{"40", "10"}));
    QCOMPARE(ProfileFile::ReadString(bobIni, "Notes", "40", QString(), 256), QString("carl's record"));
    QCOMPARE(ProfileFile::ReadString(bobIni, "Parameters", "nNewId", QString(), 256), QString("41"));
}

QTEST_GUILESS_MAIN(tst_EntryReadBack)
#include "tst_entryreadback.moc"
