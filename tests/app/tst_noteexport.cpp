/*
 * Runs notes through a round trip: stores are filled with records and text files, exported to a
 * folder of RTF files plus index.json, then imported into another store and compared. A store
 * struct built on the shared settings world supplies the registry, settings and note folder. A
 * record builder and a filler create the sample notes, and small readers look at the index, file
 * modes and texts afterwards. Counts such as 10, 9 and 1 in the tests depend on that one sample
 * set, so a note added there changes them. The last test does the same through the real program in
 * a child process, with or without a pseudo-terminal.
 */
#include "app/NoteExport.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "note/NoteRecord.h"
#include "platform/PrivateFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SettingsWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every note taken out into a folder of RTF files and an index, and read back as new
// notes, as the command line and the menu do it; the folder read back is treated as
// someone else's.
class TestNoteExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test, in the order declared. A slot whose name ends in
    // _data is not a test but fills the rows for the slot of the same name, which then runs once
    // per row.
    void fileNames_data();
    void fileNames();
    void exportWritesEveryKind();
    void exportLeavesLockedOut();
    void exportNeedsANewFolder_data();
    void exportNeedsANewFolder();
    void importIntoAStoreWithNotes();
    void importSkipsWhatItBroughtBefore();
    void importRefusesWhatItCannotTrust_data();
    void importRefusesWhatItCannotTrust();
    void importReadsAtMostTheCap();
    void importRefusesABadIndex_data();
    void importRefusesABadIndex();
    void commandLine();
};

namespace {

// An alarm of 1 June 2026, 09:30 local time.
int64_t AlarmSeconds()
{
    // Local time is used on purpose: the value is compared as seconds since the epoch after the
    // export and the import, so the checks hold in whatever time zone the tests run.
    return QDateTime(QDate(2026, 6, 1), QTime(9, 30)).toSecsSinceEpoch();
}

// A store with its note folder.
struct SStore : SSettingsWorld
{
    // The note path is set only in this settings object here; SetUp stores it in the registry as
    // well for tests that start the program. The folder has to exist before Note puts a text file
    // in it.
    SStore()
    {
        m_settings.m_strNotePath = m_env.NoteDir();
        QDir().mkpath(m_env.NoteDir());
    }
    // Stores a note as the program saves it: its record and its scrambled text file.
    void Note(int id, const QString& record, const QString& text)
    {
        // QVERIFY returns from the function it stands in, so a failure here marks the test as
        // failed but leaves only Note; the calling test goes on with its next line.
        QVERIFY(m_registry.SetString(RegKeys::Notes, QString::number(id), record));
        // Null and empty differ: QString() writes no file, while "" would write a text file with
        // nothing in it.
        if (text.isNull())
            return; // a note that never had a text has no file
        QVERIFY(PutNoteText(CNoteRecord::TextFilePath(m_env.NoteDir(), int16_t(id)), text));
    }
    QString Record(int id) const
    {
        QString record;
        m_registry.QueryString(RegKeys::Notes, QString::number(id), 1024, &record);
        return record;
    }
    // Reads the stored text back through the program's own loader. A file that is absent or cannot
    // be loaded gives the marker "<unreadable>" instead of an empty string, so an empty note and a
    // lost one cannot be mistaken for each other.
    QString Text(int id) const
    {
        QFile file(CNoteRecord::TextFilePath(m_env.NoteDir(), int16_t(id)));
        QTextDocument doc;
        if (!file.open(QIODevice::ReadOnly) ||
            !NoteTextFile::Load(file, "ANNE", NoteTextFile::NoteStorage, &doc))
            return QStringLiteral("<unreadable>");
        return doc.toPlainText();
    }
    QStringList Ids() const
    {
        QStringList ids = m_registry.ValueNames(RegKeys::Notes);
        ids.sort();
        return ids;
    }
    // Every record and every file of the note folder, byte for byte.
    QMap<QString, QByteArray> Snapshot() const
    {
        // The prefixes keep records and files apart in one map, so two snapshots can be compared
        // with a single ==, and one entry can be looked up by the same key before and after an
        // import.
        QMap<QString, QByteArray> all;
        for (const QString& id : Ids())
            all.insert("record " + id, Record(id.toInt()).toUtf8());
        for (const QFileInfo& info : QDir(m_env.NoteDir()).entryInfoList(QDir::Files)) {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            all.insert("file " + info.fileName(), file.readAll());
        }
        return all;
    }
};

// Builds a record as one line of comma-separated fields. The title goes in as it stands, so a
// comma in it would add a field and move the ones behind it.
QString Rec(QRect normal, QPoint reduced, int stroked, int state, int kind, uint32_t bgr,
            const QString& title, int alarmBits = 0, int64_t alarm = -1)
{
    // Right and bottom are left plus width and top plus height, not QRect's own right(), which is
    // one less: {100, 120, 230, 150} is stored as 100,120,330,270. Each arg() fills the lowest
    // marker left in the string, so a title that held something like %1 would be overwritten by
    // the arguments after it. The colour is written as a signed 32-bit number.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10, ,%11,you !,-1,%12,%13")
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.left() + normal.width())
        .arg(normal.top() + normal.height())
        .arg(reduced.x())
        .arg(reduced.y())
        .arg(stroked)
        .arg(state)
        .arg(kind)
        .arg(qint64(int32_t(bgr)))
        .arg(title)
        .arg(alarmBits)
        .arg(alarm);
}

// One note of every kind: plain, reduced, locked, stroked, with an alarm, coloured, on
// the default background, without a text file, and titles that are no file names.
void Fill(SStore& s)
{
    s.Note(10, Rec({100, 120, 230, 150}, {5, 6}, 0, 0, 1, 0x80FFFF, "Groceries"), "milk\neggs");
    // State 1 is what the index shows as reduced, and background kind 100 is what it shows as
    // "default"; kind 1 in the other notes stands for a colour of their own.
    s.Note(11, Rec({300, 120, 200, 160}, {40, 50}, 0, 1, 100, 0x80FFFF, "Reduced one"),
           "kept small");
    // State 4096 marks a locked note. It is the only one in the set, so an export without locked
    // notes writes 9 and skips 1.
    s.Note(12, Rec({50, 60, 230, 150}, {7, 8}, 0, 4096, 1, 0xFFC0C0, "Bank"), "PIN 4711");
    // Stroked is a field of its own and not part of the state, which stays 0 here. Background kind
    // 0 comes out as "none".
    s.Note(13, Rec({70, 80, 230, 150}, {9, 9}, 1, 0, 0, 0, "Done"), "struck through");
    // The alarm bits 3 switch on both the alarm and the ring at the end of the session; the tests
    // check the two apart.
    s.Note(14, Rec({90, 90, 230, 150}, {1, 2}, 0, 0, 1, 0x0000FF, "Call Bob", 3, AlarmSeconds()),
           "at half past nine");
    s.Note(15, Rec({10, 10, 230, 150}, {3, 3}, 0, 0, 1, 0x80FFFF, "a/b: c?"), "odd title");
    // The same title as note 10 but another text: the export must find a second file name, and the
    // import must not take the two for one note.
    s.Note(16, Rec({20, 20, 230, 150}, {3, 3}, 0, 0, 1, 0x80FFFF, "Groceries"), "second list");
    s.Note(17, Rec({30, 30, 230, 150}, {3, 3}, 0, 0, 1, 0x80FFFF, "Empty"), QString());
    s.Note(18, Rec({40, 40, 230, 150}, {3, 3}, 0, 0, 1, 0x80FFFF, " "), "no title");
    // Arrived from BOB in an earlier run.
    s.Note(19,
           Rec({50, 50, 230, 150}, {3, 3}, 0, 0, 1, 0x80FFFF, "Lunch").replace(",you !,", ",BOB,"),
           "at noon");
}

// A file that cannot be opened or parsed gives an empty object, so the comparisons in the calling
// test fail on their values.
QJsonObject ReadIndex(const QString& folder)
{
    QFile file(folder + "/index.json");
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Gives an empty object when no entry has the number, which exportLeavesLockedOut uses to show
// that a note is not listed. An entry without a number would count as number 0.
QJsonObject EntryNumbered(const QJsonObject& index, int number)
{
    for (const QJsonValue& v : index.value("notes").toArray())
        if (v.toObject().value("number").toInt() == number)
            return v.toObject();
    return {};
}

// lstat looks at the name itself and does not follow a link, so a link cannot pass with the mode
// of its target. The result -1 for a failed call equals no mode a test expects.
int Mode(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

void TestNoteExport::fileNames_data()
{
    // The titles of one row are named one after the other with the note number 7 and a shared set
    // of taken names, so their order decides which of them gets a suffix.
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << QStringList{"Groceries"} << QStringList{"Groceries.rtf"};
    // Names that differ only in case count as the same, though each keeps its own spelling. The
    // suffix grows with each clash: List, list (2), LIST (3).
    QTest::newRow("same title, any case")
        << QStringList{"List", "list", "LIST"}
        << QStringList{"List.rtf", "list (2).rtf", "LIST (3).rtf"};
    // Each forbidden character turns into one underscore, so the nine here give nine underscores
    // and the letters stay where they were.
    QTest::newRow("separators and wildcards")
        << QStringList{"a/b\\c:d*e?f\"g<h>i|j"} << QStringList{"a_b_c_d_e_f_g_h_i_j.rtf"};
    // Leading dots are dropped. Nothing is left of ".." and "...", so both fall back to the note's
    // number, and the second of them gets the suffix (2); ".profile" keeps its letters.
    QTest::newRow("hidden or parent") << QStringList{"..", ".profile", "..."}
                                      << QStringList{"Note 7.rtf", "profile.rtf", "Note 7 (2).rtf"};
    QTest::newRow("blank") << QStringList{" ", ""} << QStringList{"Note 7.rtf", "Note 7 (2).rtf"};
    // A tab or a line break becomes a space, not an underscore.
    QTest::newRow("control characters")
        << QStringList{"tab\there\nnew"} << QStringList{"tab here new.rtf"};
    QTest::newRow("the index's own name")
        << QStringList{"index.json"} << QStringList{"index.json.rtf"};
    // The limit of 64 characters holds for the part before ".rtf": 100 letters are cut to 64 and
    // the ending is added after that.
    QTest::newRow("long") << QStringList{QString(100, 'x')}
                          << QStringList{QString(64, 'x') + ".rtf"};
}

void TestNoteExport::fileNames()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, names);
    // The index's name is taken from the start, and each name given out has to join the set, or
    // the later titles of a row would get no suffix.
    QSet<QString> taken{"index.json"};
    QStringList given;
    for (const QString& title : titles)
        given << NoteExport::FileNameFor(title, 7, &taken);
    QCOMPARE(given, names);
}

void TestNoteExport::exportWritesEveryKind()
{
    SStore s;
    QVERIFY(s.m_bOpen);
    Fill(s);
    const QString folder = s.m_env.Home() + "/backup";
    // The last argument says whether locked notes are taken along: with true all 10 are written,
    // while exportLeavesLockedOut passes false and gets 9.
    const NoteExport::SExportReport report = NoteExport::Export(s.m_settings, folder, true);
    QVERIFY2(report.Ok(), qPrintable(report.aFailures.join('\n')));
    QCOMPARE(report.nWritten, 10);
    QCOMPARE(report.nLockedSkipped, 0);

    // The texts lie in the folder in readable form, that of the locked note included, so the
    // folder and each file in it must be open to their owner alone.
    QCOMPARE(Mode(folder), 0700);
    // Hidden entries are listed too, so a temporary dot file left behind would break the
    // comparison. The sorting puts "Groceries (2).rtf" before "Groceries.rtf", as a space sorts
    // before a dot, and capitals before "a_b_ c_.rtf".
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(files, (QStringList{"Bank.rtf", "Call Bob.rtf", "Done.rtf", "Empty.rtf",
                                 "Groceries (2).rtf", "Groceries.rtf", "Lunch.rtf", "Note 18.rtf",
                                 "Reduced one.rtf", "a_b_ c_.rtf", "index.json"}));
    for (const QString& file : files)
        QCOMPARE(Mode(folder + "/" + file), 0600);

    const QJsonObject index = ReadIndex(folder);
    QCOMPARE(index.value("format").toString(), QString("plumtak-notes"));
    QCOMPARE(index.value("notes").toArray().size(), 10);

    const QJsonObject groceries = EntryNumbered(index, 10);
    QCOMPARE(groceries.value("title").toString(), QString("Groceries"));
    QCOMPARE(groceries.value("file").toString(), QString("Groceries.rtf"));
    QCOMPARE(groceries.value("background").toObject().value("kind").toString(), QString("own"));
    // Records hold colours as blue, green, red and the index as red, green, blue: 0x80FFFF is blue
    // 80, green FF, red FF, and so reads "#ffff80".
    QCOMPARE(groceries.value("background").toObject().value("colour").toString(),
             QString("#ffff80"));
    const QJsonObject place = groceries.value("position").toObject();
    QCOMPARE(place.value("left").toInt(), 100);
    QCOMPARE(place.value("top").toInt(), 120);
    QCOMPARE(place.value("right").toInt(), 330);
    QCOMPARE(place.value("bottom").toInt(), 270);
    QCOMPARE(place.value("reducedLeft").toInt(), 5);
    QCOMPARE(place.value("reducedTop").toInt(), 6);
    QCOMPARE(RtfFilePlainText(folder + "/Groceries.rtf"), QString("milk\neggs"));
    QCOMPARE(RtfFilePlainText(folder + "/Groceries (2).rtf"), QString("second list"));

    QVERIFY(EntryNumbered(index, 11).value("state").toObject().value("reduced").toBool());
    QCOMPARE(EntryNumbered(index, 11).value("background").toObject().value("kind").toString(),
             QString("default"));
    QVERIFY(EntryNumbered(index, 12).value("state").toObject().value("locked").toBool());
    QCOMPARE(RtfFilePlainText(folder + "/Bank.rtf"), QString("PIN 4711"));
    QVERIFY(EntryNumbered(index, 13).value("state").toObject().value("stroked").toBool());
    QCOMPARE(EntryNumbered(index, 13).value("background").toObject().value("kind").toString(),
             QString("none"));
    const QJsonObject alarm = EntryNumbered(index, 14).value("alarm").toObject();
    QVERIFY(alarm.value("on").toBool());
    QVERIFY(alarm.value("ringAtSessionEnd").toBool());
    // The text of the time is turned back into seconds before it is compared, so the check does
    // not depend on how the index writes it.
    QCOMPARE(QDateTime::fromString(alarm.value("at").toString(), Qt::ISODate).toSecsSinceEpoch(),
             AlarmSeconds());
    QVERIFY(!EntryNumbered(index, 10).value("alarm").toObject().value("on").toBool());
    // Note 17 has no text file in the store, yet the export gives it an RTF file with no text in
    // it.
    QCOMPARE(RtfFilePlainText(folder + "/Empty.rtf"), QString());
    // The blank title " " of the record is an empty string in the index; the import turns it back
    // into " ".
    QCOMPARE(EntryNumbered(index, 18).value("title").toString(), QString(""));
    QCOMPARE(EntryNumbered(index, 19).value("from").toString(), QString("BOB"));
    // The author "you !" stands for the user's own notes and is written as an empty "from";
    // importIntoAStoreWithNotes sees "you !" come back.
    QCOMPARE(EntryNumbered(index, 10).value("from").toString(), QString(""));
}

void TestNoteExport::exportLeavesLockedOut()
{
    SStore s;
    Fill(s);
    QCOMPARE(NoteExport::LockedCount(s.m_settings), 1);
    const QString folder = s.m_env.Home() + "/backup";
    const NoteExport::SExportReport report = NoteExport::Export(s.m_settings, folder, false);
    QVERIFY(report.Ok());
    QCOMPARE(report.nWritten, 9);
    QCOMPARE(report.nLockedSkipped, 1);
    QVERIFY(!QFile::exists(folder + "/Bank.rtf"));
    // The note must be absent from the index as well, since its entry would give away the title.
    QVERIFY(EntryNumbered(ReadIndex(folder), 12).isEmpty());
    QVERIFY(NoteExport::ExportText(report, folder).contains("1 locked notes were left out"));
    // Nothing of the locked note's text anywhere in the folder.
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + file);
        f.open(QIODevice::ReadOnly);
        // RTF writes ASCII digits as they are, so a search of the raw bytes finds the number, and
        // no other sample note contains it.
        QVERIFY(!f.readAll().contains("4711"));
    }
}

void TestNoteExport::exportNeedsANewFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a dangling link") << "dangling";
    QTest::newRow("a file") << "file";
}

// Whatever is in the place of the new folder stays as it is, and nothing is written
// through it.
void TestNoteExport::exportNeedsANewFolder()
{
    QFETCH(QString, kind);
    SStore s;
    Fill(s);
    const QString folder = s.m_env.Home() + "/backup";
    const QString elsewhere = s.m_env.Root() + "/elsewhere";
    QVERIFY(QDir().mkpath(elsewhere));
    // Both links are symbolic. The dangling one matters because QFile::exists follows links and
    // calls it absent, so a check made that way would take the place for free.
    if (kind == "folder")
        QVERIFY(QDir().mkpath(folder));
    else if (kind == "link")
        QVERIFY(QFile::link(elsewhere, folder));
    else if (kind == "dangling")
        QVERIFY(QFile::link(elsewhere + "/missing", folder));
    else {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const NoteExport::SExportReport report = NoteExport::Export(s.m_settings, folder, true);
    QVERIFY(!report.Ok());
    QCOMPARE(report.nWritten, 0);
    QVERIFY2(report.aFailures.join(' ').contains("exists already"),
             qPrintable(report.aFailures.join(' ')));
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(!QFile::exists(elsewhere + "/missing"));
    if (kind == "folder")
        QVERIFY(QDir(folder).isEmpty());
}

// The notes come back with new numbers, their texts, titles, states, colours, places and
// alarms; the notes the store held before are left byte for byte as they were.
void TestNoteExport::importIntoAStoreWithNotes()
{
    SStore from;
    Fill(from);
    const QString folder = from.m_env.Home() + "/backup";
    QVERIFY(NoteExport::Export(from.m_settings, folder, true).Ok());

    SStore to;
    // The numbers 10 and 12 are in use in both stores, so the import has to give out others.
    to.Note(10, Rec({1, 2, 230, 150}, {3, 4}, 0, 0, 1, 0x80FFFF, "Mine"), "my own text");
    // The title matches one in the export but the text does not ("milk" against "milk\neggs"), so
    // this is no duplicate and all 10 notes must still arrive.
    to.Note(12, Rec({5, 6, 230, 150}, {7, 8}, 0, 0, 1, 0x80FFFF, "Groceries"), "milk");
    const QMap<QString, QByteArray> before = to.Snapshot();

    const NoteExport::SImportReport report = NoteExport::Import(to.m_settings, folder);
    QVERIFY2(report.strFailure.isEmpty(), qPrintable(report.strFailure));
    QVERIFY2(report.aRefused.isEmpty(), qPrintable(report.aRefused.join('\n')));
    QCOMPARE(report.aNew.size(), 10);
    QCOMPARE(report.nDuplicates, 0);

    QMap<QString, QByteArray> after = to.Snapshot();
    for (auto it = before.begin(); it != before.end(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
    QCOMPARE(to.Ids().size(), 12);
    // Putting the numbers into a set shows that none was given twice: two equal ones would leave
    // fewer than 10.
    QCOMPARE(QSet<int16_t>(report.aNew.begin(), report.aNew.end()).size(), 10);
    for (int16_t id : report.aNew) {
        QVERIFY(id != 10 && id != 12);
        QCOMPARE(Mode(CNoteRecord::TextFilePath(to.m_env.NoteDir(), id)), 0600);
    }

    // Each note as it was, read back as the program reads it.
    QMap<QString, int16_t> byTitleText;
    for (int16_t id : report.aNew) {
        const CNoteRecord note(to.m_settings, QRect(0, 0, 1 << 20, 1 << 20), id, OriginOwn);
        // The title alone is no key, as two notes are called "Groceries"; with the text added each
        // of the ten is distinct.
        byTitleText.insert(note.m_strResume + "|" + to.Text(id), id);
    }
    // Loads the record afresh for each call. An unknown key gives the number -1, so the keys
    // themselves are checked with contains() where nothing else would show a missing note.
    const auto noteOf = [&](const QString& key) {
        return std::make_unique<CNoteRecord>(to.m_settings, QRect(0, 0, 1 << 20, 1 << 20),
                                             byTitleText.value(key, -1), OriginOwn);
    };
    QVERIFY2(byTitleText.contains("Groceries|milk\neggs"),
             qPrintable(byTitleText.keys().join(';')));
    const auto groceries = noteOf("Groceries|milk\neggs");
    QCOMPARE(groceries->m_rcNormal, (SRect{100, 120, 330, 270}));
    QCOMPARE(groceries->m_rcReduced.left, 5);
    QCOMPARE(groceries->m_rcReduced.top, 6);
    QCOMPARE(groceries->m_nBgKind, int16_t(1));
    QCOMPARE(groceries->m_crBg, 0x80FFFFu);
    QCOMPARE(noteOf("Reduced one|kept small")->m_bReduced, 1);
    QCOMPARE(noteOf("Reduced one|kept small")->m_nBgKind, int16_t(100));
    QCOMPARE(noteOf("Bank|PIN 4711")->m_bConfidential, 1);
    QCOMPARE(noteOf("Done|struck through")->m_bStroked, 1);
    QCOMPARE(noteOf("Done|struck through")->m_nBgKind, int16_t(0));
    const auto call = noteOf("Call Bob|at half past nine");
    QCOMPARE(call->m_bAlarmOn, 1);
    QCOMPARE(call->m_bWindowsEndRing, 1);
    int64_t seconds = 0;
    QVERIFY(call->m_dtAlarm.GetSeconds(&seconds));
    QCOMPARE(seconds, AlarmSeconds());
    QCOMPARE(call->m_crBg, 0x0000FFu);
    QVERIFY(byTitleText.contains("a/b: c?|odd title"));
    QVERIFY(byTitleText.contains("Groceries|second list"));
    // Text would give "<unreadable>" if the file were absent, so this also shows that the import
    // writes a text file for a note with no text.
    QVERIFY(byTitleText.contains("Empty|"));
    QVERIFY(byTitleText.contains(" |no title"));
    QCOMPARE(noteOf("Lunch|at noon")->m_strAuthor, QString("BOB"));
    QCOMPARE(groceries->m_strAuthor, QString("you !"));
}

// A second import of the same folder, or of a later export that holds them, brings none of
// the notes again: a note is the same when its title and its text are.
void TestNoteExport::importSkipsWhatItBroughtBefore()
{
    SStore from;
    Fill(from);
    const QString folder = from.m_env.Home() + "/backup";
    QVERIFY(NoteExport::Export(from.m_settings, folder, true).Ok());

    SStore to;
    QCOMPARE(NoteExport::Import(to.m_settings, folder).aNew.size(), 10);
    const QMap<QString, QByteArray> once = to.Snapshot();
    const NoteExport::SImportReport again = NoteExport::Import(to.m_settings, folder);
    QVERIFY(again.strFailure.isEmpty());
    QCOMPARE(again.aNew.size(), 0);
    QCOMPARE(again.nDuplicates, 10);
    // Beyond the counts, this shows that the second run rewrote no record and no text file.
    QCOMPARE(to.Snapshot(), once);
    QVERIFY(NoteExport::ImportText(again, folder).contains("10 notes were passed over"));

    // A note changed since is no longer the same, and comes again beside it.
    from.Note(10, Rec({100, 120, 230, 150}, {5, 6}, 0, 0, 1, 0x80FFFF, "Groceries"),
              "milk\neggs\nflour");
    // An export needs a folder that does not exist yet, so the second one cannot go into "backup".
    const QString later = from.m_env.Home() + "/later";
    QVERIFY(NoteExport::Export(from.m_settings, later, true).Ok());
    const NoteExport::SImportReport third = NoteExport::Import(to.m_settings, later);
    // Of the ten notes only number 10 has a new text, which makes 1 new and 9 known. The title was
    // left alone: the text by itself is enough to make a note count as another.
    QCOMPARE(third.aNew.size(), 1);
    QCOMPARE(third.nDuplicates, 9);
    QCOMPARE(to.Text(third.aNew.first()), QString("milk\neggs\nflour"));
}

void TestNoteExport::importRefusesWhatItCannotTrust_data()
{
    // The file column is the name put into the index, setup is what gets created under that name,
    // and why is a part of the expected refusal. With an empty setup nothing is created.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("why");
    QTest::newRow("parent folder") << "../outside.rtf"
                                   << ""
                                   << "not a plain name";
    QTest::newRow("absolute path") << "/etc/passwd"
                                   << ""
                                   << "not a plain name";
    QTest::newRow("hidden name") << ".x.rtf"
                                 << ""
                                 << "not a plain name";
    QTest::newRow("empty name") << ""
                                << ""
                                << "not a plain name";
    QTest::newRow("link to a file outside") << "link.rtf"
                                            << "link"
                                            << "it is a link";
    // Opening a FIFO for reading waits until someone opens it for writing, so an import that
    // simply opened it would hang here instead of failing.
    QTest::newRow("FIFO") << "pipe.rtf"
                          << "fifo"
                          << "not a regular file";
    QTest::newRow("folder") << "sub.rtf"
                            << "folder"
                            << "not a regular file";
    QTest::newRow("too large") << "huge.rtf"
                               << "huge"
                               << "larger than";
    QTest::newRow("not RTF") << "text.rtf"
                             << "text"
                             << "not RTF";
    QTest::newRow("missing") << "gone.rtf"
                             << ""
                             << "No such file";
    QTest::newRow("named twice") << "Groceries.rtf"
                                 << ""
                                 << "named twice";
}

// An entry that cannot be trusted is refused by name, and nothing is read through it;
// the other entries are imported all the same.
void TestNoteExport::importRefusesWhatItCannotTrust()
{
    QFETCH(QString, file);
    QFETCH(QString, setup);
    QFETCH(QString, why);
    SStore from;
    from.Note(10, Rec({100, 120, 230, 150}, {5, 6}, 0, 0, 1, 0x80FFFF, "Groceries"), "milk");
    const QString folder = from.m_env.Home() + "/backup";
    QVERIFY(NoteExport::Export(from.m_settings, folder, true).Ok());
    const QString outside = from.m_env.Root() + "/outside.rtf";
    {
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This is RTF in form, so an import that followed the link would succeed and bring the
        // word "secret" into the store, where the loop at the end looks for it.
        f.write("{\\rtf1\\ansi secret outside}");
    }
    const QString path = folder + "/" + file;
    if (setup == "link")
        QVERIFY(QFile::link(outside, path));
    else if (setup == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (setup == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (setup == "huge")
        QCOMPARE(::truncate(QFile::encodeName(path).constData(), 0) == 0 ||
                     QFile(path).open(QIODevice::WriteOnly),
                 true);
    // The file does not exist yet when the step above runs, so truncate fails there and the open
    // for writing creates it. Here it is stretched to one byte over the limit without any data
    // being written.
    if (setup == "huge")
        QCOMPARE(::truncate(QFile::encodeName(path).constData(), NoteTextFile::MaxTextBytes + 1),
                 0);
    if (setup == "text") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just words");
    }
    // The bad entry comes first, the sound one after it.
    QJsonObject index = ReadIndex(folder);
    QJsonArray notes = index.value("notes").toArray();
    // The copy keeps the valid position, colour and state of the sound entry, so the file is the
    // only ground for a refusal.
    QJsonObject bad = notes.first().toObject();
    bad.insert("file", file);
    bad.insert("title", "Bad");
    notes.prepend(bad);
    index.insert("notes", notes);
    {
        QFile f(folder + "/index.json");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(index).toJson());
    }

    SStore to;
    const NoteExport::SImportReport report = NoteExport::Import(to.m_settings, folder);
    // A refused entry is not a failure of the import: strFailure is for the whole run, as with a
    // bad index, and aRefused for single notes.
    QVERIFY(report.strFailure.isEmpty());
    QCOMPARE(report.aRefused.size(), 1);
    QVERIFY2(report.aRefused.first().contains(why), qPrintable(report.aRefused.first()));
    // Named twice, the second naming is the one refused.
    QVERIFY(report.aRefused.first().startsWith(file == "Groceries.rtf" ? "Note 2 of the index"
                                                                       : "Note 1 of the index"));
    // "named twice" refuses the second naming: the sound one came first there.
    QCOMPARE(report.aNew.size(), 1);
    QCOMPARE(to.Text(report.aNew.first()), QString("milk"));
    for (const QString& id : to.Ids())
        QVERIFY(!to.Text(id.toInt()).contains("secret"));
}

// An index that lists more notes than an import takes: the rest is not looked at, and the
// user is told.
void TestNoteExport::importReadsAtMostTheCap()
{
    SStore to;
    const QString folder = to.m_env.Home() + "/import";
    QVERIFY(QDir().mkpath(folder));
    QJsonArray notes;
    // The <= makes one entry more than the cap. The names all lead out of the folder, so each is
    // refused for its name and no RTF files have to be made.
    for (int i = 0; i <= NoteExport::kMaxNotes; ++i)
        notes.append(QJsonObject{{"title", "x"}, {"file", QString("../n%1.rtf").arg(i)}});
    QFile f(folder + "/index.json");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        QJsonDocument(QJsonObject{{"format", "plumtak-notes"}, {"version", 1}, {"notes", notes}})
            .toJson(QJsonDocument::Compact));
    // The file is buffered and f is still in scope, so without the close the import could find the
    // index incomplete.
    f.close();
    const NoteExport::SImportReport report = NoteExport::Import(to.m_settings, folder);
    QVERIFY(report.strFailure.isEmpty());
    // One line about the cap plus one for each of the 5000 entries looked at makes 5001. That the
    // last line is about note 5000 shows that entry 5001 was not reached.
    QCOMPARE(report.aRefused.size(), NoteExport::kMaxNotes + 1);
    // The numbers are spelled out here, so a change of kMaxNotes needs a change of this text and
    // of the check below it.
    QCOMPARE(report.aRefused.first(), QString("Only the first 5000 of the 5001 notes of the index "
                                              "are read."));
    QVERIFY(report.aRefused.last().startsWith("Note 5000 of the index"));
    QVERIFY(report.aNew.isEmpty());
}

void TestNoteExport::importRefusesABadIndex_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("why");
    QTest::newRow("no index") << "none"
                              << "No such file";
    QTest::newRow("not JSON") << "garbage"
                              << "not the index of a Plumtak export";
    QTest::newRow("another program's JSON") << "other"
                                            << "not the index of a Plumtak export";
    QTest::newRow("a newer format") << "newer"
                                    << "newer Plumtak";
    QTest::newRow("a link") << "link"
                            << "it is a link";
    QTest::newRow("too large") << "huge"
                               << "larger than";
    QTest::newRow("no folder") << "nofolder"
                               << "No such file";
}

void TestNoteExport::importRefusesABadIndex()
{
    QFETCH(QString, setup);
    QFETCH(QString, why);
    SStore to;
    to.Note(10, Rec({1, 2, 230, 150}, {3, 4}, 0, 0, 1, 0x80FFFF, "Mine"), "my own text");
    const QMap<QString, QByteArray> before = to.Snapshot();
    const QString folder = to.m_env.Home() + "/import";
    if (setup != "nofolder")
        QVERIFY(QDir().mkpath(folder));
    const QString index = folder + "/index.json";
    // The file is closed when the lambda returns, so its data is on disk before the truncate or
    // the import that follows.
    const auto write = [&](const QByteArray& data) {
        QFile f(index);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    // The cut-off JSON names the right format, so it is the broken syntax that has to be noticed.
    // The "other" case is the reverse: sound JSON with a foreign format name.
    if (setup == "garbage")
        write("{\"format\": \"plumtak-notes\", \"notes\": [");
    else if (setup == "other")
        write("{\"format\": \"jotter\", \"notes\": []}");
    else if (setup == "newer")
        write("{\"format\": \"plumtak-notes\", \"version\": 99, \"notes\": []}");
    else if (setup == "link") {
        // The target is a valid index with no notes, so only the link itself can be the reason for
        // the refusal.
        const QString real = to.m_env.Root() + "/real.json";
        QFile f(real);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"format\": \"plumtak-notes\", \"version\": 1, \"notes\": []}");
        f.close();
        QVERIFY(QFile::link(real, index));
    } else if (setup == "huge") {
        // The file has to exist before truncate can stretch it to one byte over the limit.
        write("{");
        QCOMPARE(::truncate(QFile::encodeName(index).constData(), NoteExport::kMaxIndexBytes + 1),
                 0);
    }
    const NoteExport::SImportReport report = NoteExport::Import(to.m_settings, folder);
    QVERIFY2(report.strFailure.contains(why), qPrintable(report.strFailure));
    QVERIFY(report.aNew.isEmpty());
    QCOMPARE(to.Snapshot(), before);
}

namespace {

// A run of the program with no terminal, or with the pseudo-terminal slave as its only
// one, in the environment the test set.
struct SRun
{
    // Stays -1 when the program could not be started or no terminal was to be had, which matches
    // neither of the exit codes 0 and 1 the test expects.
    int code = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects its exit code and output. Without typed the child has
// no terminal at all; otherwise typed is entered on a pseudo-terminal once the prompt shows, and
// needs its own "\n", since a terminal in line mode hands input on only when the line is complete.
SRun RunProgram(const QStringList& args, const QByteArray& typed = {})
{
    QProcess process;
    int master = -1;
    QByteArray slave;
    if (!typed.isNull()) {
        // O_NOCTTY keeps the terminal from becoming that of the test program; only the child is to
        // have it.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return {};
        // ptsname returns a buffer that later calls reuse, so the name is copied, and the lambda
        // below takes a copy of its own into the child.
        slave = ::ptsname(master);
    }
    // This runs in the child between fork and exec, where little more than plain system calls is
    // allowed; that is why the name of the terminal is worked out beforehand.
    process.setChildProcessModifier([slave] {
        // A session of its own: no terminal but the one given.
        ::setsid();
        if (!slave.isEmpty()) {
            // Only a session leader without a terminal can take one, so setsid has to come first.
            // Standard input and output remain QProcess's pipes: the program has to talk to the
            // terminal itself for its prompt to reach the master side.
            const int fd = ::open(slave.constData(), O_RDWR);
            ::ioctl(fd, TIOCSCTTY, 0);
        }
    });
    process.start(QStringLiteral(PLUMTAK_BINARY), args);
    if (!process.waitForStarted())
        return {};
    if (master >= 0) {
        // The prompt first, then the code.
        QByteArray shown;
        // The prompt can arrive in pieces, so they are gathered until the words are complete. The
        // short poll lets the deadline be looked at again; if it runs out, the code is typed
        // anyway and the checks on the outcome decide.
        QDeadlineTimer deadline(20000);
        while (!shown.contains("Personal code") && !deadline.hasExpired()) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buffer[256];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0)
                    shown.append(buffer, n);
            }
        }
        if (::write(master, typed.constData(), size_t(typed.size())) < 0)
            return {};
    }
    process.waitForFinished(60000);
    // The master stays open until the child has ended, as closing it hangs up the child's
    // terminal.
    if (master >= 0)
        ::close(master);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// A store the program itself opens: the user is set up and the note folder named.
void SetUp(SStore& s)
{
    // The program is a process of its own and does not see the settings object of the test, so the
    // note path goes into the registry. The code set here is the one commandLine types.
    QVERIFY(s.m_env.SeedUser());
    QVERIFY(s.m_registry.SetString(RegKeys::Root, "NotePath", s.m_env.NoteDir()));
    QVERIFY(s.m_settings.SetPersonalCode("1234"));
}

} // namespace

// plumtak --export and --import as a user types them: the locked note waits for the code
// on the terminal, or is left out without one; another program's RTF reader reads what
// was written; the import leaves the notes there alone and brings nothing twice.
void TestNoteExport::commandLine()
{
    // The exported folders lie outside both stores because the second block reads them after the
    // first store is gone.
    QTemporaryDir out;
    const QString skipped = out.path() + "/skipped";
    const QString withCode = out.path() + "/withcode";
    const QString wrongCode = out.path() + "/wrongcode";
    {
        SStore from;
        SetUp(from);
        Fill(from);
        const SRun noTerminal = RunProgram({"--export", skipped});
        QCOMPARE(noTerminal.code, 0);
        QVERIFY2(noTerminal.out.contains("9 notes were exported into " + skipped),
                 qPrintable(noTerminal.out + noTerminal.err));
        QVERIFY(noTerminal.out.contains("1 locked notes were left out"));
        QVERIFY(!QFile::exists(skipped + "/Bank.rtf"));

        const SRun code = RunProgram({"--export", withCode}, "1234\n");
        QCOMPARE(code.code, 0);
        QVERIFY2(code.out.contains("10 notes were exported"), qPrintable(code.out + code.err));
        QCOMPARE(RtfFilePlainText(withCode + "/Bank.rtf"), QString("PIN 4711"));

        // A wrong code is no failure of the export: the message goes to the error output, the
        // locked note is left out as without a terminal, and the exit code is 0.
        const SRun wrong = RunProgram({"--export", wrongCode}, "9999\n");
        QCOMPARE(wrong.code, 0);
        QVERIFY(wrong.err.contains("That is not your personal code."));
        QVERIFY(wrong.out.contains("9 notes were exported"));

        // The folder from the first run is still there, and unlike a skipped note this does end
        // with exit code 1.
        const SRun again = RunProgram({"--export", skipped});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("exists already"));
    }
    {
        SStore to;
        SetUp(to);
        to.Note(10, Rec({1, 2, 230, 150}, {3, 4}, 0, 0, 1, 0x80FFFF, "Mine"), "my own text");
        const QMap<QString, QByteArray> before = to.Snapshot();
        const SRun first = RunProgram({"--import", withCode});
        QCOMPARE(first.code, 0);
        QVERIFY2(first.out.contains("10 notes were imported from " + withCode),
                 qPrintable(first.out + first.err));
        const QMap<QString, QByteArray> after = to.Snapshot();
        for (auto it = before.begin(); it != before.end(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        QCOMPARE(to.Ids().size(), 11);
        // This folder comes from the other export and holds nine of the ten notes just imported,
        // so nothing is new: notes are recognised by their content and not by the folder they come
        // from.
        const SRun second = RunProgram({"--import", skipped});
        QCOMPARE(second.code, 0);
        QVERIFY2(second.out.contains("0 notes were imported") &&
                     second.out.contains("9 notes were passed over"),
                 qPrintable(second.out));
        QCOMPARE(to.Snapshot(), after);
    }

    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    // QSKIP leaves the function and reports the test as skipped. It stands after the checks of the
    // program itself, so those run with or without pandoc.
    if (pandoc.isEmpty())
        QSKIP("pandoc is not installed (scripts/install-deps.sh installs it): the exported "
              "files were not read by another program");
    // For the first note only "milk" is looked for, since pandoc may lay out the line break in its
    // own way. An empty text is contained in any output, so for "Empty.rtf" it is the exit code 0
    // that counts.
    const QMap<QString, QString> texts{{"Groceries.rtf", "milk"},
                                       {"Groceries (2).rtf", "second list"},
                                       {"Bank.rtf", "PIN 4711"},
                                       {"Done.rtf", "struck through"},
                                       {"Call Bob.rtf", "at half past nine"},
                                       {"a_b_ c_.rtf", "odd title"},
                                       {"Reduced one.rtf", "kept small"},
                                       {"Note 18.rtf", "no title"},
                                       {"Empty.rtf", ""},
                                       {"Lunch.rtf", "at noon"}};
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        QProcess reader;
        reader.start(pandoc, {"-f", "rtf", "-t", "plain", withCode + "/" + it.key()});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        const QString plain = QString::fromUtf8(reader.readAllStandardOutput());
        QVERIFY2(plain.contains(it.value()), qPrintable(it.key() + ": " + plain));
    }
}

// Supplies main() with an application object. The moc file is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNoteExport)
#include "tst_noteexport.moc"
