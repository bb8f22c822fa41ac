/*
 * Puts note files into the folder of a test settings store, runs CNoteRecovery::Recover over it
 * and checks the outcome in two ways: as raw comma-separated records in the registry, and as
 * CNoteRecord objects read back from them. Making a title is tested apart, on plain strings. Each
 * test that recovers has a settings world of its own, so no record or counter passes from one to
 * the next. Files and stored values must be in place before Recover is called, since the checks
 * compare what it found with what it left.
 */
#include "app/NoteRecovery.h"
#include "editor/NoteTextFile.h"
#include "note/NoteRecord.h"
#include "settings/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SettingsWorld.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

// Notes recovered from their text files into a new settings store: which files count, the
// titles their texts give, where they are placed, and the number counter after them.
class TestNoteRecovery : public QObject
{
    Q_OBJECT
private slots:
    void titleOfText_data();
    void titleOfText();
    void filesThatBecomeNotes();
    void recoveredNotesReadBack();
    void counterMovesPastTheNotes_data();
    void counterMovesPastTheNotes();
};

namespace {

// Handed to Recover and to the records, so that places are worked out for this size and not for a
// real screen.
const QRect kScreen(0, 0, 1024, 768);

bool WriteNote(const QString& path, const QString& text)
{
    return PutNoteText(path, text, QStringLiteral("BOB"));
}

// The result of the query is not checked: a missing record shows up as a failed comparison in the
// caller.
QString Record(const SSettingsWorld& world, int id)
{
    QString record;
    world.m_registry.QueryString(RegKeys::Notes, QString::number(id), 1024, &record);
    return record;
}

} // namespace

void TestNoteRecovery::titleOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("first line") << "Dentist\nMonday 9:00"
                                << "Dentist";
    QTest::newRow("blank lines before") << "\n  \n\tCall Bob\nabout it"
                                        << "Call Bob";
    // The title is one field of a comma-separated record, so a comma left in it would shift the
    // fields after it. Here ", " turns into two spaces, which then shrink to one, and the outer
    // commas vanish with the trimming.
    QTest::newRow("commas become spaces") << ",Milk, bread,eggs,"
                                          << "Milk bread eggs";
    // The expected title has 29 characters. The next one in the text is a space, so the cut must
    // not leave a space at the end.
    QTest::newRow("cut to the title's length") << "A first line much longer than any title may be"
                                               << "A first line much longer than";
    QTest::newRow("inner spaces kept single") << "two    words"
                                              << "two words";
    // With nothing to show, the title is a single space and not an empty string.
    QTest::newRow("no text") << ""
                             << " ";
    QTest::newRow("only commas and spaces") << " , ,\n,,"
                                            << " ";
    // U+2029, which Qt uses between paragraphs, ends the first line just as a newline does.
    QTest::newRow("paragraph separator") << QString("Top") + QChar(0x2029) + "rest"
                                         << "Top";
    QTest::newRow("letters beyond ASCII") << "Überweisung prüfen"
                                          << "Überweisung prüfen";
}

void TestNoteRecovery::titleOfText()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QCOMPARE(CNoteRecovery::TitleOf(text), title);
}

void TestNoteRecovery::filesThatBecomeNotes()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    const QString dir = world.m_env.NoteDir();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(WriteNote(dir + "/NOTE5", "Welcome"));
    QVERIFY(WriteNote(dir + "/NOTE12", "Twelve"));
    // Counted twice in the report: as recovered, because it gets a record, and as unreadable. The
    // three recovered are thus 5, 12 and 13.
    QVERIFY(PutFile(dir + "/NOTE13", "damaged beyond reading"));
    QVERIFY(WriteNote(dir + "/NOTE14", "Kept record"));
    // Note 14 has a record already, so its file is passed over: the record stays as it is and is
    // not counted.
    QVERIFY(world.m_registry.SetString(RegKeys::Notes, "14", "already,stored"));
    // Not notes: other names, numbers a note cannot have, a link, a folder.
    QVERIFY(WriteNote(dir + "/NOTE12.damaged", "aside"));
    QVERIFY(WriteNote(dir + "/note15", "lower case"));
    QVERIFY(WriteNote(dir + "/NOTE0", "zero"));
    QVERIFY(WriteNote(dir + "/NOTE012", "leading zero"));
    // A note's number is a 16-bit signed integer, at most 32767, so 40000 cannot be one.
    QVERIFY(WriteNote(dir + "/NOTE40000", "too large"));
    // The link's target is a good note text outside the folder, so being a link is the only ground
    // for leaving NOTE16 out.
    QVERIFY(WriteNote(world.m_env.Root() + "/elsewhere", "Through a link"));
    QVERIFY(QFile::link(world.m_env.Root() + "/elsewhere", dir + "/NOTE16"));
    QVERIFY(QDir().mkpath(dir + "/NOTE17"));

    const CNoteRecovery::SReport report = CNoteRecovery::Recover(world.m_settings, dir, kScreen);
    QCOMPARE(report.nRecovered, 3);
    QCOMPARE(report.nUnreadable, 1);
    // 14 was stored first; the recovered ones follow by number, 5 before 12, where sorting as text
    // would put 12 first.
    QCOMPARE(world.m_registry.ValueNames(RegKeys::Notes), (QStringList{"14", "5", "12", "13"}));
    QCOMPARE(Record(world, 14), QString("already,stored"));
    // Index 11, counted from 0, is the title field of a record.
    QCOMPARE(Record(world, 12).section(',', 11, 11), QString("Twelve"));
    // A text that cannot be read is still a note, named by its file; the note says the rest.
    QCOMPARE(Record(world, 13).section(',', 11, 11), QString("NOTE13"));
    // The welcome notes recovered are the user's: they are not delivered again.
    QCOMPARE(world.Dword("DeliveredNotes"), 1);
}

void TestNoteRecovery::recoveredNotesReadBack()
{
    // Each record reads back as an own note at the default place, one below the other so
    // that none hides another, with the default background and no alarm.
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    const QString dir = world.m_env.NoteDir();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(WriteNote(dir + "/NOTE20", "First"));
    QVERIFY(WriteNote(dir + "/NOTE21", "Second"));
    QCOMPARE(CNoteRecovery::Recover(world.m_settings, dir, kScreen).nRecovered, 2);

    CNoteRecord first(world.m_settings, kScreen, 20, OriginOwn);
    CNoteRecord second(world.m_settings, kScreen, 21, OriginOwn);
    // Number -1 stands for a note not stored yet, so this record has the default place and size.
    // Comparing with it spares the test any fixed coordinates.
    CNoteRecord fresh(world.m_settings, kScreen, -1, OriginOwn);
    QCOMPARE(first.m_strResume, QString("First"));
    QCOMPARE(second.m_strResume, QString("Second"));
    QCOMPARE(first.m_rcNormal, fresh.m_rcNormal);
    QCOMPARE(second.m_rcNormal.Width(), fresh.m_rcNormal.Width());
    QVERIFY(second.m_rcNormal.left > first.m_rcNormal.left &&
            second.m_rcNormal.top > first.m_rcNormal.top);
    QCOMPARE(first.m_nBgKind, int16_t(100));
    QVERIFY(!first.m_dtAlarm.IsValid());
    QCOMPARE(first.m_bReduced, 0);
    // However far the places step to the right and down, part of the note must stay on the screen
    // for the user to reach it.
    QVERIFY(second.m_rcNormal.ToQRect().intersects(kScreen));
}

void TestNoteRecovery::counterMovesPastTheNotes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // The highest recovered number is 30, so the counter becomes 31. A stored 12 is raised to 31
    // as well, while 500 is already past the notes and must not be lowered.
    QTest::newRow("no counter yet") << QString() << "31";
    QTest::newRow("counter below the notes") << "12"
                                             << "31";
    QTest::newRow("counter above the notes") << "500"
                                             << "500";
}

void TestNoteRecovery::counterMovesPastTheNotes()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // A null string means that no counter is stored at all, which is a different case from an
    // empty value.
    if (!stored.isNull())
        QVERIFY(world.m_registry.SetString(RegKeys::Root, "nNewId", stored));
    const QString dir = world.m_env.NoteDir();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(WriteNote(dir + "/NOTE30", "Thirty"));
    // Written after NOTE30 although its number is lower: the counter must follow the highest
    // number, not the last file written.
    QVERIFY(WriteNote(dir + "/NOTE11", "Eleven"));
    QCOMPARE(CNoteRecovery::Recover(world.m_settings, dir, kScreen).nRecovered, 2);
    QCOMPARE(world.Text("nNewId"), expected);
    // A new note then takes a number no recovered note has.
    CNoteRecord note(world.m_settings, kScreen, -1, OriginOwn);
    // AllocateId gives the note its number in m_nId; a clash with 30 or 11 would make two notes
    // share one record and one text file.
    QVERIFY(note.AllocateId());
    QVERIFY(note.m_nId != 30 && note.m_nId != 11);
}

// These tests open no window, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestNoteRecovery)
#include "tst_noterecovery.moc"
