/*
 * Checks how CNoteRecord turns a note into comma-separated record text and back, where it loads
 * and stores that text, how it hands out note numbers and how it deletes a note. Each test builds
 * its own SWorld, so registry values and files are set up afresh, and takes the present from one
 * test clock that stands still unless a test moves it. A note built with a number loads its record
 * by origin during construction; one built with -1 is filled by hand or through ParseRecord. Save
 * goes the other way, through FormatRecord's text into the registry and through the owner for the
 * note's text. Tests with a matching _data function run once per row, with the expected values
 * held in the row.
 */
#include "note/NoteRecord.h"

#include "platform/Clock.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestSettings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <climits>
#include <ctime>
#include <functional>

namespace {

// A note window as the record sees it, each answer given by the test.
struct SOwner : CNoteRecordOwner
{
    // An empty hook stands for the simplest window: no bottom button, a text save that succeeds,
    // and nothing to remove. A test therefore sets just the hook it is about.
    std::function<bool()> fnBottomButton;
    std::function<bool(const QString& path, QString* failure)> fnSaveText;
    std::function<void()> fnRemoveFromList;

    bool HasBottomButton() const override { return fnBottomButton && fnBottomButton(); }
    bool SaveText(const QString& path, QString* failure) override
    {
        // Without a hook the save counts as successful, so Save can return true although no text
        // file was written.
        return !fnSaveText || fnSaveText(path, failure);
    }
    void RemoveFromList() override
    {
        if (fnRemoveFromList)
            fnRemoveFromList();
    }
};

constexpr qint64 kNow = 1700000000;  // the test clock's present
constexpr qint64 kSent = 1600000000; // a moment carried by a received record
// One hour after kNow. The round-trip test also loads its note at exactly this moment, so a
// loading time and the alarm can be the same number in one record.
constexpr qint64 kAlarm = 1700003600;
const QRect kScreen(0, 0, 800, 600);

// Ten pixels per character, 13 high: easy to reckon reduced widths with.
QSize MeasureTenPerChar(const QString& title)
{
    // A title of 10 characters measures 100 x 13. The reduced window adds 34 to the width and 6 to
    // the height, which gives the 134 x 19 seen in the tables below.
    return QSize(10 * int(title.size()), 13);
}

/** A private registry, note folder and shared folder with the settings a note reads. */
struct SWorld
{
    // Members are built in this order and destroyed in reverse. The settings take the registry in
    // their constructor, so the registry has to be declared before them.
    CTestEnv env;
    CRegistry registry;
    CTestSettings settings{registry};

    SWorld()
    {
        // This runs after the settings object has been built, so at that point the registry was
        // not yet open. The values a note needs are therefore assigned by hand below.
        registry.Open(env.RegistryPath());
        registry.CreateKey(RegKeys::Root, QStringLiteral("Application Global Data"));
        registry.CreateKey(RegKeys::Notes, QStringLiteral("Note List"));
        settings.m_strNotePath = env.NoteDir();
        settings.m_strSharedDir = env.SharedDir();
        // The exchange file of the user. Records of arrived notes are read from here, and a test
        // can become another user by pointing this path at another file.
        settings.m_strUserIni = env.SharedDir() + QStringLiteral("/ANNE.INI");
        settings.m_strYourName = QStringLiteral("ANNE");
        // The background kind that an exported record carries in place of 100. The export tests
        // change it to tell the two apart.
        settings.m_nStyle = 1;
        settings.m_crColor = 8454143;
        // The attraction zone reaches this far beyond the reduced rectangle to the left and right,
        // and m_nYAttrac beyond it above and below.
        settings.m_nXAttrac = 75;
        settings.m_nYAttrac = 20;
    }

    // Reads the raw record text straight from the registry, bypassing ParseRecord, so that a
    // mistake made in both writing and reading cannot cancel itself out. The query's result is
    // dropped and callers compare the text.
    QString Stored(int id) const
    {
        QString text;
        registry.QueryString(RegKeys::Notes, QString::number(id), 1024, &text);
        return text;
    }
};

// A list compares in one QCOMPARE, fits in a data column and needs no comparison operator on
// SRect.
QList<int> Edges(const SRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

qint64 Seconds(const CDateTime& dt)
{
    // Starts at -1, the number with which the tables mark an invalid moment.
    int64_t s = -1;
    dt.GetSeconds(&s);
    return s;
}

// Packs the three flags as the record's alarm field does: 1 for the alarm, 2 for the ring at the
// end of Windows, 4 for the ring at its start. An alarm with a start ring is 5, both rings without
// an alarm are 6.
int AlarmBits(const CNoteRecord& n)
{
    return (n.m_bAlarmOn ? 1 : 0) | (n.m_bWindowsEndRing ? 2 : 0) | (n.m_bWindowsStartRing ? 4 : 0);
}

// (800 - 230) / 2 = 285 and (600 - 150) / 2 = 225; adding the size gives 515 and 375. Rows whose
// record holds no usable rectangle expect these values to survive.
const QList<int> kDefaultRect{285, 225, 515, 375}; // 230 x 150 centred on 800 x 600

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around every test function and every data
// row. A slot ending in _data supplies the rows for the slot of the same name without that ending.
class tst_NoteRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction_data();
    void construction();
    void parseGeometry_data();
    void parseGeometry();
    void parseFields_data();
    void parseFields();
    void loadFromOrigin_data();
    void loadFromOrigin();
    void reducedRect_data();
    void reducedRect();
    void formatExact();
    void roundTrip_data();
    void roundTrip();
    void exportForm_data();
    void exportForm();
    void exportedRecordArrives();
    void textFieldsKeepAlignment_data();
    void textFieldsKeepAlignment();
    void writtenRecordReadsBack_data();
    void writtenRecordReadsBack();
    void bottomButton();
    void saveTextHookAndPaths();
    void allocateId_data();
    void allocateId();
    void allocateIdWithoutStore();
    void lastNumberWrapsToFirst();
    void deleteNote_data();
    void deleteNote();
    void deliveredNotes_data();
    void deliveredNotes();

private:
    // A member, so it outlives every test function that reads the time through the pointer given
    // to Platform.
    CTestClock m_clock;
};

void tst_NoteRecord::initTestCase()
{
    // Moments are local times; a fixed zone makes the counts of seconds exact.
    qputenv("TZ", "UTC");
    // Makes the C library take up the TZ value just set; without it a zone read earlier could stay
    // in force.
    tzset();
}

void tst_NoteRecord::init()
{
    // Tests such as parseFields and roundTrip move the clock, so it is put back before each row
    // and no row depends on the one before.
    m_clock.SetSeconds(kNow);
    Platform::SetClock(&m_clock);
}

void tst_NoteRecord::cleanup()
{
    // Takes the pointer to this object's clock back out of Platform, so it is not left there
    // between tests or after the test object is gone.
    Platform::SetClock(nullptr);
}

// Expected rectangles are 230 x 150, centred on the given screen. The moved column is 1 for a note
// built with -1 and 0 for one built with a number, even when no record is found for it.
void tst_NoteRecord::construction_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("rect");
    QTest::addColumn<int>("moved");

    QTest::newRow("new note centred on 800x600") << kScreen << -1 << kDefaultRect << 1;
    // (1023 - 230) / 2 is 396.5 and (767 - 150) / 2 is 308.5; both drop the half, giving 396 and
    // 308.
    QTest::newRow("odd sizes round halves toward zero")
        << QRect(0, 0, 1023, 767) << -1 << QList<int>{396, 308, 626, 458} << 1;
    QTest::newRow("numbered note without record is not moved")
        << kScreen << 12 << kDefaultRect << 0;
    // The centre is reckoned over the whole desktop and offset by its left edge: -1280 + (3200 -
    // 230) / 2 = 205, and (1024 - 150) / 2 = 437. Leaving out the offset would give 1485.
    QTest::newRow("desktop with a monitor left of the primary")
        << QRect(-1280, 0, 3200, 1024) << -1 << QList<int>{205, 437, 435, 587} << 1;
}

void tst_NoteRecord::construction()
{
    QFETCH(QRect, screen);
    QFETCH(int, id);
    QFETCH(QList<int>, rect);
    QFETCH(int, moved);

    SWorld w;
    // Differs from the colour SWorld sets, so the check on m_crBg shows that the constructor reads
    // the settings.
    w.settings.m_crColor = 12648384;
    CNoteRecord note(w.settings, screen, int16_t(id), OriginOwn);

    QCOMPARE(Edges(note.m_rcNormal), rect);
    // With no record, the normal, reduced and work rectangles start out equal. ParseRecord relies
    // on this when a record gives no reduced place: the default then stays.
    QCOMPARE(Edges(note.m_rcReduced), rect);
    QCOMPARE(Edges(note.m_rcWork), rect);
    QCOMPARE(note.m_bMoved, moved);
    QCOMPARE(note.m_nId, int16_t(id));
    QCOMPARE(note.m_strResume, QStringLiteral(" "));
    QCOMPARE(note.m_strAuthor, QStringLiteral("you !"));
    QCOMPARE(note.m_nBgKind, int16_t(100));
    QCOMPARE(note.m_crBg, 12648384u);
    QCOMPARE(Seconds(note.m_dtMoment), kNow);
    QVERIFY(!note.m_dtAlarm.IsValid());
    QCOMPARE(note.m_nDisplaySeconds, int16_t(-1));
    QCOMPARE(note.m_bReportCreateNow, 1);
    QCOMPARE(note.m_bDeleted, 0);
}

// The first four numbers are left, top, right and bottom of the normal window, the next two the
// left and top of the reduced one. The reduced size is not stored but reckoned from the title.
void tst_NoteRecord::parseGeometry_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QList<int>>("normal");
    QTest::addColumn<QList<int>>("reduced");

    // Everything after the six geometry numbers. The title has 10 characters, so the reduced
    // window comes out 134 x 19 in the rows that use it.
    const QString tail = QStringLiteral(",0,0,1,0, ,Title12345,you !,-1,0,-1");

    QTest::newRow("four numbers keep the default reduced rectangle")
        << "100,100,300,250" << QList<int>{100, 100, 300, 250} << kDefaultRect;
    // The right edge is 100 too far, so both sides move by 100 and the width of 200 is kept. The
    // rows for the bottom edge work alike.
    QTest::newRow("right beyond an 800-wide screen shifts left")
        << "700,100,900,250" << QList<int>{600, 100, 800, 250} << kDefaultRect;
    // Left and top are raised to 0 while right and bottom stay, so the window becomes smaller
    // instead of moving: its width goes from 230 to 210.
    QTest::newRow("negative left and top become 0")
        << "-20,-30,210,120" << QList<int>{0, 0, 210, 120} << kDefaultRect;
    QTest::newRow("bottom beyond the screen shifts up")
        << "100,500,300,700" << QList<int>{100, 400, 300, 600} << kDefaultRect;
    // Shifting cannot fit a width of 1100 into 800, so the window is cut to the full width of the
    // screen.
    QTest::newRow("wider than the screen: left 0, right the edge")
        << "-100,0,1000,100" << QList<int>{0, 0, 800, 100} << kDefaultRect;
    QTest::newRow("three numbers are no rectangle")
        << "100,100,300" << kDefaultRect << kDefaultRect;
    // A single number for the reduced place is not enough. Both are needed, otherwise the default
    // rectangle stays whole.
    QTest::newRow("five numbers: reduced place missing")
        << "100,100,300,250,40" << QList<int>{100, 100, 300, 250} << kDefaultRect;
    // Left and top come from the record, the rest from the title: 40 + 134 = 174 and 50 + 19 = 69.
    QTest::newRow("reduced place kept, size from the title")
        << "100,100,300,250,40,50" + tail << QList<int>{100, 100, 300, 250}
        << QList<int>{40, 50, 174, 69};
    QTest::newRow("negative reduced place becomes 0")
        << "100,100,300,250,-5,-7" + tail << QList<int>{100, 100, 300, 250}
        << QList<int>{0, 0, 134, 19};
    // 740 + 134 = 874 is past the edge at 800, so left becomes 800 - 134 = 666.
    QTest::newRow("reduced place near the right edge moves left")
        << "100,100,300,250,740,50" + tail << QList<int>{100, 100, 300, 250}
        << QList<int>{666, 50, 800, 69};
    // A missing title becomes one blank, measured as 10 pixels: 10 + 34 = 44, so right is 40 + 44
    // = 84.
    QTest::newRow("reduced place without a title sizes for a blank")
        << "100,100,300,250,40,50" << QList<int>{100, 100, 300, 250} << QList<int>{40, 50, 84, 69};
    // Each number stops at INT_MAX instead of wrapping round, then left and right are pushed
    // together to 800, top and bottom to 600.
    QTest::newRow("huge numbers saturate and are pushed onto the screen")
        << "99999999999,99999999999,99999999999,99999999999" << QList<int>{800, 600, 800, 600}
        << kDefaultRect;
    // Left and top are raised to 0, but right and bottom have no lower limit and keep INT_MIN.
    QTest::newRow("huge negative numbers") << "-99999999999,-99999999999,-99999999999,-99999999999"
                                           << QList<int>{0, 0, INT_MIN, INT_MIN} << kDefaultRect;
    // Left is pulled back to 800 - 44 = 756, while top is not held to the bottom of the screen.
    // Adding the height of 19 to INT_MAX must not overflow, so bottom stays at INT_MAX too.
    QTest::newRow("huge reduced place")
        << "1,1,2,2,99999999999,99999999999" << QList<int>{1, 1, 2, 2}
        << QList<int>{756, INT_MAX, 800, INT_MAX};
    QTest::newRow("letters read as 0") << "a,b,c,d" << QList<int>{0, 0, 0, 0} << kDefaultRect;
    // Numbers read as atoi does: leading white space and a sign are accepted, and reading stops at
    // the first character that is no digit.
    QTest::newRow("leading blanks, signs and trailing letters")
        << " +100,\t100px,300x, 250" << QList<int>{100, 100, 300, 250} << kDefaultRect;
    // Runs of commas count as one separator, as with strtok. An empty field therefore does not
    // read as 0; it vanishes and the later fields move up.
    QTest::newRow("empty fields are skipped")
        << ",,100,,100,300,,,250,," << QList<int>{100, 100, 300, 250} << kDefaultRect;
}

void tst_NoteRecord::parseGeometry()
{
    QFETCH(QString, record);
    QFETCH(QList<int>, normal);
    QFETCH(QList<int>, reduced);

    SWorld w;
    // The measurer is passed to the constructor because ParseRecord sizes the reduced rectangle
    // itself, once it knows the title.
    CNoteRecord note(w.settings, kScreen, -1, OriginOwn, MeasureTenPerChar);
    note.ParseRecord(record);

    QCOMPARE(Edges(note.m_rcNormal), normal);
    QCOMPARE(Edges(note.m_rcReduced), reduced);
}

// After the six geometry numbers come the border flag m_bStroked, the state, the background kind,
// the colour, a reserved field, title, author, moment, alarm bits and alarm. Arrived records can
// add four exchange fields. The rows vary one part at a time, then go on to damaged input.
void tst_NoteRecord::parseFields_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("resume");
    QTest::addColumn<QString>("author");
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("stroked");
    QTest::addColumn<int>("reduced");
    QTest::addColumn<int>("confidential");
    QTest::addColumn<int>("alarmBits");
    QTest::addColumn<qint64>("alarm");        // -1: invalid
    QTest::addColumn<qint64>("moment");       // -1: invalid
    QTest::addColumn<QList<int>>("exchange"); // fields 17-20 as read

    const int own = OriginOwn;
    const int arrived = OriginArrived;
    // What the exchange fields hold when none are read: three zeros, and -1 for the display
    // seconds.
    const QList<int> noExchange{0, 0, 0, -1};
    const QString base = QStringLiteral("100,100,300,250,100,100,");

    // A record of four numbers is still a record, so missing fields take their missing values
    // instead of the constructor's: kind 0 and not 100, author empty and not "you !".
    QTest::newRow("four numbers: no background, blank title, no author, no alarm")
        << own << "100,100,300,250"
        << " "
        << "" << 0 << 0u << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    // The record carries 1600000000 as its moment, yet kNow is expected: the field is passed over
    // for an own note. Alarm field 3 is 1 + 2, alarm and end ring.
    QTest::newRow("full own record takes the present as its moment")
        << own << base + "1,1,1,255, ,Shopping,you !,1600000000,3,1700003600"
        << "Shopping"
        << "you !" << 1 << 255u << 1 << 1 << 0 << 3 << kAlarm << kNow << noExchange;
    // The state field holds two things: 4096 marks the note as confidential and the rest is the
    // reduced state. 4097 - 4096 = 1, so this note is both.
    QTest::newRow("state with 4096 is a locked note")
        << own << base + "0,4097,100,0, ,Secret,you !,-1,0,-1"
        << "Secret"
        << "you !" << 100 << 0u << 0 << 1 << 1 << 0 << qint64(-1) << kNow << noExchange;
    QTest::newRow("locked normal note")
        << own << base + "0,4096,0,0, ,Secret,you !,-1,0,-1"
        << "Secret"
        << "you !" << 0 << 0u << 0 << 0 << 1 << 0 << qint64(-1) << kNow << noExchange;
    QTest::newRow("alarm bits: end and start rings without alarm")
        << own << base + "0,0,1,65280, ,Ring,you !,-1,6,1700003600"
        << "Ring"
        << "you !" << 1 << 65280u << 0 << 0 << 0 << 6 << kAlarm << kNow << noExchange;
    // The empty title vanishes, so the author is read as title and the moment as author. The alarm
    // bits then come from 1700003600, a multiple of 8 with its low three bits clear, hence 0, and
    // no field is left for the alarm.
    QTest::newRow("empty title shifts every later field")
        << own << base + "0,0,1,255, ,,you !,1600000000,1,1700003600"
        << "you !"
        << "1600000000" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    // Here the moment is read from "1" and the alarm from "5"; counts this small come out as
    // invalid. The exchange fields start one late, so 6, 0 and -1 are read and the display seconds
    // are missing.
    QTest::newRow("empty author shifts the moment into the author")
        << arrived << base + "0,0,1,255, ,Title,,1600000000,1,1700003600,5,6,0,-1"
        << "Title"
        << "1600000000" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << qint64(-1)
        << QList<int>{6, 0, -1, -1};
    QTest::newRow("arrived note keeps the sender's moment and exchange fields")
        << arrived << base + "0,0,1,255, ,Hello,BOB,1600000000,1,1700003600,12,13,1,30"
        << "Hello"
        << "BOB" << 1 << 255u << 0 << 0 << 0 << 1 << kAlarm << kSent << QList<int>{12, 13, 1, 30};
    // A moment field of -1 means the sender gave none and stays invalid. This differs from the row
    // below where the field is absent and the present is taken.
    QTest::newRow("arrived moment -1 is none")
        << arrived << base + "0,0,1,255, ,Hello,BOB,-1,0,-1,0,0,0,-1"
        << "Hello"
        << "BOB" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << qint64(-1) << noExchange;
    QTest::newRow("arrived record without exchange fields")
        << arrived << base + "0,0,1,255, ,Hello,BOB,1600000000,0,-1"
        << "Hello"
        << "BOB" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << kSent << noExchange;
    QTest::newRow("arrived record without moment dates from now")
        << arrived << base + "0,0,1,255, ,Hello,BOB"
        << "Hello"
        << "BOB" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    QTest::newRow("own record ignores exchange fields")
        << own << base + "0,0,1,255, ,Hello,you !,-1,0,-1,12,13,1,30"
        << "Hello"
        << "you !" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    // The fields are saved as signed 16-bit numbers: 70000 - 65536 = 4464, -70000 + 65536 = -4464,
    // 65535 becomes -1 and 65536 becomes 0.
    QTest::newRow("exchange fields kept in 16 bits")
        << arrived << base + "0,0,1,255, ,Hello,BOB,-1,0,-1,70000,-70000,65535,65536"
        << "Hello"
        << "BOB" << 1 << 255u << 0 << 0 << 0 << 0 << qint64(-1) << qint64(-1)
        << QList<int>{4464, -4464, -1, 0};
    // 65537 keeps its low 16 bits, which is 1, while -1 fills all 32 bits of the colour.
    QTest::newRow("kind kept in 16 bits, colour in 32")
        << own << base + "0,0,65537,-1, ,T,A"
        << "T"
        << "A" << 1 << 0xFFFFFFFFu << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;

    // Bad input: fall-backs, never a crash.
    QTest::newRow("empty text keeps the construction values")
        << own << ""
        << " "
        << "you !" << 100 << 8454143u << 0 << 0 << 0 << 0 << kAlarm - 5 << kNow - 1000
        << noExchange;
    // Unlike an empty text, a text of separators is parsed: it yields no fields, so every value
    // becomes its missing one and the constructor's author and kind are lost.
    QTest::newRow("only commas give the missing values")
        << arrived << ",,,,,,,,,,,,,,,,,,,,,,,,,,"
        << " "
        << "" << 0 << 0u << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    // One number is no rectangle and is not taken for a title either. The length must not overflow
    // a buffer or the number.
    QTest::newRow("one field of 10 000 digits")
        << own << QString(10000, QLatin1Char('9')) << " "
        << "" << 0 << 0u << 0 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    // Every field reads as 7, including title, state and alarm bits. 7 has no 4096 in it, so the
    // note is not confidential, and 7 seconds is no valid moment.
    QTest::newRow("10 000 characters of fields")
        << arrived << QStringLiteral("7,").repeated(5000) << "7"
        << "7" << 7 << 7u << 7 << 7 << 0 << 7 << qint64(-1) << qint64(-1) << QList<int>{7, 7, 7, 7};
    QTest::newRow("title of 10 000 characters")
        << own << base + "0,0,1,255, ," + QString(10000, QLatin1Char('x')) + ",you !"
        << QString(10000, QLatin1Char('x')) << "you !" << 1 << 255u << 0 << 0 << 0 << 0
        << qint64(-1) << kNow << noExchange;
    QTest::newRow("letters where numbers stand")
        << arrived << "a,b,c,d,e,f,g,h,i,j, ,Title,BOB,x,y,z,p,q,r,s"
        << "Title"
        << "BOB" << 0 << 0u << 0 << 0 << 0 << 0 << qint64(-1) << qint64(-1)
        << QList<int>{0, 0, 0, 0};
    // -1 has every bit set: taking out 4096 leaves -4097 for the reduced state and sets
    // confidential, and the low three bits give alarm bits 7.
    QTest::newRow("negative numbers")
        << arrived << "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1, ,T,A,-5,-1,-7,-1,-1,-1,-1"
        << "T"
        << "A" << -1 << 0xFFFFFFFFu << -1 << -4097 << 1 << 7 << qint64(-1) << qint64(-1)
        << QList<int>{-1, -1, -1, -1};
    // Numbers stop at INT_MAX before being narrowed. Its low 16 bits are all set, so the kind and
    // the exchange fields become -1; the state splits into INT_MAX - 4096 and the confidential
    // flag.
    QTest::newRow("huge numbers saturate")
        << arrived
        << "1,1,2,2,1,1,99999999999,99999999999,99999999999,99999999999, ,T,A,"
           "99999999999999999999999,99999999999,99999999999999999999999,"
           "99999999999,99999999999,99999999999,99999999999"
        << "T"
        << "A" << -1 << 0x7FFFFFFFu << INT_MAX << INT_MAX - 4096 << 1 << 7 << qint64(-1)
        << qint64(-1) << QList<int>{-1, -1, -1, -1};
    QTest::newRow("missing title")
        << own << base + "1,0,1,255, "
        << " "
        << "" << 1 << 255u << 1 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
    // Fields are found by position alone. With the reserved field gone, there is nothing in the
    // twelfth place, so the title is blank as in the row above.
    QTest::newRow("reserved field missing makes the title missing")
        << own << base + "1,0,1,255"
        << " "
        << "" << 1 << 255u << 1 << 0 << 0 << 0 << qint64(-1) << kNow << noExchange;
}

void tst_NoteRecord::parseFields()
{
    QFETCH(int, origin);
    QFETCH(QString, record);
    QFETCH(QString, resume);
    QFETCH(QString, author);
    QFETCH(int, kind);
    QFETCH(uint, colour);
    QFETCH(int, stroked);
    QFETCH(int, reduced);
    QFETCH(int, confidential);
    QFETCH(int, alarmBits);
    QFETCH(qint64, alarm);
    QFETCH(qint64, moment);
    QFETCH(QList<int>, exchange);

    SWorld w;
    // Moments from before the parse must not survive it, unless the text is empty.
    m_clock.SetSeconds(kNow - 1000);
    // Built a thousand seconds before the parse, so m_dtMoment starts at a value that is neither
    // kNow nor kSent. The result then tells which source the moment came from.
    CNoteRecord note(w.settings, kScreen, -1, origin, MeasureTenPerChar);
    // An alarm time that no row's record holds. It must be replaced or made invalid by the parse,
    // and is found again just in the row with the empty text.
    note.m_dtAlarm.SetFromSeconds(kAlarm - 5);
    m_clock.SetSeconds(kNow);

    note.ParseRecord(record);

    QCOMPARE(note.m_strResume, resume);
    QCOMPARE(note.m_strAuthor, author);
    QCOMPARE(int(note.m_nBgKind), kind);
    QCOMPARE(note.m_crBg, colour);
    QCOMPARE(note.m_bStroked, stroked);
    QCOMPARE(note.m_bReduced, reduced);
    QCOMPARE(note.m_bConfidential, confidential);
    QCOMPARE(AlarmBits(note), alarmBits);
    QCOMPARE(Seconds(note.m_dtAlarm), alarm);
    QCOMPARE(Seconds(note.m_dtMoment), moment);
    // The order of fields 17 to 20 in the record, so a swap of two of them shows in the
    // comparison.
    const QList<int> readExchange{note.m_nNotifyReceivedId, note.m_nNotifyReadId,
                                  note.m_nWithBackgroundId, note.m_nDisplaySeconds};
    QCOMPARE(readExchange, exchange);
}

// Own notes come from the registry, arrived ones from the user's exchange file, and any other
// origin from boot.ini in the note directory. The rows also cover the length limit of the first
// two sources.
void tst_NoteRecord::loadFromOrigin_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("resume");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("textInSharedDir");

    const QString rec = QStringLiteral("100,100,300,250,100,100,0,0,1,255, ,Found,BOB,-1,0,-1");
    const QString prefix = QStringLiteral("100,100,300,250,100,100,0,0,1,255, ,");

    QTest::newRow("own note from the registry") << int(OriginOwn) << rec << "Found"
                                                << "BOB" << false;
    QTest::newRow("arrived note from the exchange file") << int(OriginArrived) << rec << "Found"
                                                         << "BOB" << true;
    QTest::newRow("installed note from boot.ini") << int(OriginInstalled) << rec << "Found"
                                                  << "BOB" << false;
    QTest::newRow("any other origin is installed") << 7 << rec << "Found"
                                                   << "BOB" << false;
    // The record is 36 + 1100 + 4 = 1140 characters. The registry read refuses it as a whole
    // instead of cutting it, so the constructor's title and author stay.
    QTest::newRow("own record beyond 1024 bytes is no record")
        << int(OriginOwn) << prefix + QString(1100, QLatin1Char('t')) + ",BOB"
        << " "
        << "you !" << false;
    // The prefix takes 36 of the 255 characters, leaving 219 for the title. The author lies beyond
    // the cut and is read as missing, hence empty.
    QTest::newRow("arrived record is cut at 255 characters")
        << int(OriginArrived) << prefix + QString(250, QLatin1Char('t')) + ",BOB"
        << QString(255 - prefix.size(), QLatin1Char('t')) << "" << true;
    // A null string makes the test write no record in this origin's place, while the other two
    // places still hold the decoy.
    QTest::newRow("absent record keeps the construction values")
        << int(OriginArrived) << QString() << " "
        << "you !" << true;
}

void tst_NoteRecord::loadFromOrigin()
{
    QFETCH(int, origin);
    QFETCH(QString, record);
    QFETCH(QString, resume);
    QFETCH(QString, author);
    QFETCH(bool, textInSharedDir);

    SWorld w;
    const int id = 42;
    // The same record in the other two places must not be the one read.
    const QString decoy = QStringLiteral("1,1,50,50,1,1,0,0,0,0, ,Decoy,X,-1,0,-1");
    const QString key = QString::number(id);
    const QString bootIni = w.env.NoteDir() + "/boot.ini";
    const QString own = origin == OriginOwn ? record : decoy;
    const QString arrived = origin == OriginArrived ? record : decoy;
    // Follows the rule under test: whatever is neither own nor arrived belongs to boot.ini, origin
    // 7 included.
    const QString installed = origin != OriginOwn && origin != OriginArrived ? record : decoy;
    if (!own.isEmpty())
        QVERIFY(w.registry.SetString(RegKeys::Notes, key, own));
    if (!arrived.isEmpty())
        QVERIFY(ProfileFile::WriteString(w.settings.m_strUserIni, "Notes", key, arrived));
    if (!installed.isEmpty())
        QVERIFY(ProfileFile::WriteString(bootIni, "Notes", key, installed));

    // Loading happens inside the constructor because a number is given; there is no separate call
    // to make afterwards.
    CNoteRecord note(w.settings, kScreen, id, origin);

    QCOMPARE(note.m_strResume, resume);
    QCOMPARE(note.m_strAuthor, author);
    QCOMPARE(note.m_szSourceKey, key);
    // The text file lies beside the record's source: in the shared folder for an arrived note,
    // otherwise in the note directory. Right after loading, the current and the source path are
    // the same.
    const QString dir = textInSharedDir ? w.env.SharedDir() : w.env.NoteDir();
    QCOMPARE(note.m_strTextPath, dir + "/NOTE42");
    QCOMPARE(note.m_strSourceTextPath, dir + "/NOTE42");
    QCOMPARE(note.m_bMoved, 0);
}

void tst_NoteRecord::reducedRect_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<int>>("reduced");

    // 10 characters are 100 pixels in the test font: 134 wide.
    QTest::newRow("title of 100 pixels gives 134")
        << 60 << "0123456789" << QList<int>{60, 30, 194, 49};
    QTest::newRow("60 pixels from the right edge moves left")
        << 740 << "0123456789" << QList<int>{666, 30, 800, 49};
    // 666 + 134 is exactly 800. The right edge may touch the screen's edge, so no shift takes
    // place.
    QTest::newRow("exactly at the edge stays")
        << 666 << "0123456789" << QList<int>{666, 30, 800, 49};
    // 28 characters measure 280, and 280 + 34 = 314, so right is 60 + 314 = 374.
    QTest::newRow("longer title is wider at once")
        << 60 << "0123456789012345678901234567" << QList<int>{60, 30, 374, 49};
}

void tst_NoteRecord::reducedRect()
{
    QFETCH(int, left);
    QFETCH(QString, title);
    QFETCH(QList<int>, reduced);

    SWorld w;
    CNoteRecord note(w.settings, kScreen, -1, OriginOwn);
    note.SetTitleMeasurer(MeasureTenPerChar); // as the window does once its font is known
    // Right and bottom are given as 0 to show that ComputeReducedRect uses just the left and top
    // and works out the other two.
    note.m_rcReduced = SRect{left, 30, 0, 0};
    note.m_strResume = title;
    note.ComputeReducedRect();

    QCOMPARE(Edges(note.m_rcReduced), reduced);
    // The zone is taken from the rectangle after any shift and is not held to the screen: for the
    // first row it is -15, 10, 269, 69.
    const QList<int> zone{reduced[0] - 75, reduced[1] - 20, reduced[2] + 75, reduced[3] + 20};
    QCOMPARE(Edges(note.m_rcAttractZone), zone);
}

void tst_NoteRecord::formatExact()
{
    SWorld w;
    CNoteRecord note(w.settings, kScreen, -1, OriginOwn);
    note.m_rcNormal = SRect{100, 110, 300, 250};
    note.m_rcReduced = SRect{40, 50, 150, 69};
    note.m_bStroked = 1;
    note.m_bReduced = 1;
    note.m_bConfidential = 1;
    note.m_nBgKind = 1;
    // 255 x 65536 + 224 x 256 + 192 = 16769216, the decimal number expected in the record.
    note.m_crBg = 0x00FFE0C0;
    note.m_strResume = QStringLiteral("Shopping list");
    note.m_bAlarmOn = 1;
    note.m_bWindowsStartRing = 1;
    note.m_dtAlarm.SetFromSeconds(kAlarm);

    QString record;
    // The empty second argument asks for the own form: 16 fields, the note's own author and kind,
    // and nothing appended. The state is 1 + 4096 = 4097 and the alarm field 1 + 4 = 5.
    note.FormatRecord(&record, QString());
    QCOMPARE(record, QStringLiteral("100,110,300,250,40,50,1,4097,1,16769216, ,Shopping list,"
                                    "you !,1700000000,5,1700003600"));

    // A default-constructed moment is invalid and is written as -1, which the parser reads back as
    // none. The alarm bits do not depend on the alarm time, so 5 remains.
    note.m_dtMoment = CDateTime();
    note.m_dtAlarm = CDateTime();
    note.m_bConfidential = 0;
    note.m_crBg = 0xFFFFFFFF; // written as the signed number it is in 32 bits
    note.FormatRecord(&record, QString());
    QCOMPARE(record,
             QStringLiteral("100,110,300,250,40,50,1,1,1,-1, ,Shopping list,you !,-1,5,-1"));
}

void tst_NoteRecord::roundTrip_data()
{
    QTest::addColumn<int>("reduced");
    QTest::addColumn<int>("confidential");
    QTest::addColumn<int>("alarmBits");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");

    QTest::newRow("normal plain note") << 0 << 0 << 0 << 100 << "Plain";
    QTest::newRow("reduced locked note with alarm") << 1 << 1 << 1 << 1 << "Locked";
    QTest::newRow("all alarm bits, no background") << 0 << 0 << 7 << 0 << "Rings";
    QTest::newRow("locked normal note, blank title") << 0 << 1 << 2 << 1 << " ";
    // The longest title here measures 290 + 34 = 324. Starting at 400 it ends at 724, inside the
    // screen, so the left edge of 400 can be expected back unchanged.
    QTest::newRow("title of 29 characters")
        << 1 << 0 << 0 << 100 << "Twenty-nine characters long!!";
}

void tst_NoteRecord::roundTrip()
{
    QFETCH(int, reduced);
    QFETCH(int, confidential);
    QFETCH(int, alarmBits);
    QFETCH(int, kind);
    QFETCH(QString, title);

    SWorld w;
    const int16_t id = 17;
    {
        CNoteRecord note(w.settings, kScreen, -1, OriginOwn, MeasureTenPerChar);
        // The number is set after building with -1, so the constructor has no record to look for
        // and every stored value comes from the lines below.
        note.m_nId = id;
        note.m_rcNormal = SRect{120, 130, 420, 330};
        note.m_rcReduced = SRect{400, 40, 0, 0};
        note.m_strResume = title;
        note.ComputeReducedRect();
        note.m_bReduced = reduced;
        note.m_bConfidential = confidential;
        note.m_bStroked = 1;
        note.m_nBgKind = int16_t(kind);
        note.m_crBg = 12648384;
        note.m_bAlarmOn = alarmBits & 1;
        note.m_bWindowsEndRing = (alarmBits >> 1) & 1;
        note.m_bWindowsStartRing = (alarmBits >> 2) & 1;
        note.m_dtAlarm.SetFromSeconds(kAlarm);
        // No owner is set here. Save must still store the record and report success.
        QVERIFY(note.Save());
    }

    m_clock.SetSeconds(kNow + 3600); // loaded an hour later
    // Reads the record back through the constructor, as a later run of the program would, and not
    // from the object that wrote it.
    CNoteRecord back(w.settings, kScreen, id, OriginOwn, MeasureTenPerChar);

    QCOMPARE(Edges(back.m_rcNormal), (QList<int>{120, 130, 420, 330}));
    QCOMPARE(back.m_rcReduced.left, 400);
    QCOMPARE(back.m_rcReduced.top, 40);
    // The right edge is not in the record. Getting the same width back shows that it was worked
    // out again from the title.
    QCOMPARE(back.m_rcReduced.Width(), 10 * int(title.size()) + 34);
    QCOMPARE(back.m_rcReduced.Height(), 19);
    // The work rectangle is not stored either; loading takes it from the reduced or the normal
    // one, depending on the state.
    QCOMPARE(Edges(back.m_rcWork), Edges(reduced ? back.m_rcReduced : back.m_rcNormal));
    QCOMPARE(back.m_bReduced, reduced);
    QCOMPARE(back.m_bConfidential, confidential);
    QCOMPARE(back.m_bStroked, 1);
    QCOMPARE(int(back.m_nBgKind), kind);
    QCOMPARE(back.m_crBg, 12648384u);
    QCOMPARE(back.m_strResume, title);
    QCOMPARE(back.m_strAuthor, QStringLiteral("you !"));
    QCOMPARE(AlarmBits(back), alarmBits);
    QCOMPARE(Seconds(back.m_dtAlarm), kAlarm);
    // The stored moment is not read back: an own note dates from its loading.
    QCOMPARE(Seconds(back.m_dtMoment), kNow + 3600);

    // Format and parse are each other's inverse apart from that moment.
    QString again;
    back.FormatRecord(&again, QString());
    QString stored = w.Stored(id);
    // The commas on both sides make this match the moment field alone. The alarm is the last field
    // and has no comma after it, so it cannot match even when it holds the same digits.
    stored.replace(QStringLiteral(",1700000000,"), QStringLiteral(",1700003600,"));
    QCOMPARE(again, stored);
}

// A non-empty extra text asks for the export form: the user's name replaces the author, the
// default kind from the settings replaces kind 100, and the extra text is appended after a comma.
void tst_NoteRecord::exportForm_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("expected");

    const QString head = QStringLiteral("10,20,240,170,10,20,0,0,");
    const QString mid = QStringLiteral(",255, ,Hello,");
    const QString tail = QStringLiteral(",1700000000,0,-1");

    QTest::newRow("own form") << 100 << 1 << QString() << head + "100" + mid + "you !" + tail;
    // Kind 100 gives way to m_nStyle, which is 0 in this row and 1 in the next, so the two rows
    // together show that the number comes from the settings.
    QTest::newRow("export: default kind replaces 100")
        << 100 << 0 << "12,0,0,-1" << head + "0" + mid + "ANNE" + tail + ",12,0,0,-1";
    QTest::newRow("export: default kind 1")
        << 100 << 1 << "0,5,0,30" << head + "1" + mid + "ANNE" + tail + ",0,5,0,30";
    // Only 100 is replaced. Kind 0 is a choice of its own and must survive although the default is
    // 1.
    QTest::newRow("export: own kind stays")
        << 0 << 1 << "0,0,0,-1" << head + "0" + mid + "ANNE" + tail + ",0,0,0,-1";
}

void tst_NoteRecord::exportForm()
{
    QFETCH(int, kind);
    QFETCH(int, style);
    QFETCH(QString, extra);
    QFETCH(QString, expected);

    SWorld w;
    w.settings.m_nStyle = int16_t(style);
    CNoteRecord note(w.settings, kScreen, -1, OriginOwn);
    note.m_rcNormal = SRect{10, 20, 240, 170};
    // The right and bottom given here appear nowhere in the expected text, since the record holds
    // just the left and top of the reduced rectangle.
    note.m_rcReduced = SRect{10, 20, 100, 39};
    note.m_nBgKind = int16_t(kind);
    note.m_crBg = 255;
    note.m_strResume = QStringLiteral("Hello");

    QString record;
    note.FormatRecord(&record, extra);
    QCOMPARE(record, expected);
}

void tst_NoteRecord::exportedRecordArrives()
{
    SWorld w;
    QString exported;
    {
        CNoteRecord sent(w.settings, kScreen, -1, OriginOwn);
        sent.m_rcNormal = SRect{10, 20, 240, 170};
        sent.m_strResume = QStringLiteral("For Bob");
        sent.m_bConfidential = 1;
        sent.m_dtMoment.SetFromSeconds(kSent);
        // The extra text fills fields 17 to 20 of the record: received id 12, read id 13,
        // background id 0 and 30 display seconds.
        sent.FormatRecord(&exported, QStringLiteral("12,13,0,30"));
    }
    // BOB's copy reads it from his own exchange file.
    w.settings.m_strUserIni = w.env.SharedDir() + "/BOB.INI";
    QVERIFY(ProfileFile::WriteString(w.settings.m_strUserIni, "Notes", "7", exported));
    // Moved on so that the moment of arrival, the sender's present and the moment in the record
    // are three different numbers.
    m_clock.SetSeconds(kNow + 50);
    CNoteRecord got(w.settings, kScreen, 7, OriginArrived);

    QCOMPARE(got.m_strAuthor, QStringLiteral("ANNE"));
    QCOMPARE(got.m_strResume, QStringLiteral("For Bob"));
    QCOMPARE(got.m_bConfidential, 1);
    QCOMPARE(Seconds(got.m_dtMoment), kSent);
    QCOMPARE(got.m_nNotifyReceivedId, 12);
    QCOMPARE(got.m_nNotifyReadId, 13);
    QCOMPARE(got.m_nWithBackgroundId, 0);
    QCOMPARE(got.m_nDisplaySeconds, int16_t(30));
    QCOMPARE(got.m_nBgKind, int16_t(1)); // the sender's default kind, not 100
    QCOMPARE(got.m_strSourceTextPath, w.env.SharedDir() + "/NOTE7");
}

// Since empty fields vanish when read and commas divide them, the writer must replace both.
// Commas, zero characters and line ends become one blank each, and an empty text is written as a
// single blank.
void tst_NoteRecord::textFieldsKeepAlignment_data()
{
    QTest::addColumn<QString>("resume");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("writtenResume");
    QTest::addColumn<QString>("writtenAuthor");

    QTest::newRow("plain texts unchanged") << "Title"
                                           << "you !"
                                           << "Title"
                                           << "you !";
    // A record without author (four numbers) must not come back with the alarm on.
    QTest::newRow("empty author written as a blank") << "Title"
                                                     << ""
                                                     << "Title"
                                                     << " ";
    QTest::newRow("empty title written as a blank") << ""
                                                    << "BOB"
                                                    << " "
                                                    << "BOB";
    QTest::newRow("comma in the title") << "a,b"
                                        << "BOB"
                                        << "a b"
                                        << "BOB";
    // The length is given because the text would otherwise end at the zero character and the row
    // would test "Ti".
    QTest::newRow("zero in the title") << QString::fromUtf8("Ti\0tle", 6) << "BOB"
                                       << "Ti tle"
                                       << "BOB";
    QTest::newRow("line ends in the author") << "Title"
                                             << "B\r\nB"
                                             << "Title"
                                             << "B  B";
}

void tst_NoteRecord::textFieldsKeepAlignment()
{
    QFETCH(QString, resume);
    QFETCH(QString, author);
    QFETCH(QString, writtenResume);
    QFETCH(QString, writtenAuthor);

    SWorld w;
    {
        CNoteRecord note(w.settings, kScreen, 33, OriginOwn);
        note.m_strResume = resume;
        note.m_strAuthor = author;
        // Makes a shift visible. Were an empty author written as nothing, the alarm time would be
        // read as the alarm bits, and 1700003600 has its low three bits clear, giving 0 instead of
        // 2.
        note.m_bWindowsEndRing = 1;
        note.m_dtAlarm.SetFromSeconds(kAlarm);
        QVERIFY(note.Save());
    }
    // Sixteen fields have 15 commas between them; one more or fewer means that a text field was
    // split or lost.
    QCOMPARE(w.Stored(33).count(QLatin1Char(',')), 15);
    CNoteRecord back(w.settings, kScreen, 33, OriginOwn);
    QCOMPARE(back.m_strResume, writtenResume);
    QCOMPARE(back.m_strAuthor, writtenAuthor);
    QCOMPARE(AlarmBits(back), 2);
    QCOMPARE(Seconds(back.m_dtAlarm), kAlarm);
}

// Rows are bytes, not strings, so that input which is no proper text can be given exactly. The
// screen is a column too, because clamping depends on it.
void tst_NoteRecord::writtenRecordReadsBack_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QByteArray>("record");

    QTest::newRow("four numbers") << int(OriginOwn) << kScreen << QByteArray("100,100,300,250");
    QTest::newRow("only commas") << int(OriginArrived) << kScreen << QByteArray(",,,,,,");
    QTest::newRow("title of 10 000 characters")
        << int(OriginOwn) << kScreen
        << QByteArray("1,1,9,9,1,1,0,0,1,1, ,") + QByteArray(10000, 'x') + ",A,-1,0,-1";
    // Inputs the fuzzer found.
    QTest::newRow("fuzz: zero inside the title")
        << int(OriginOwn) << QRect(0, 0, 1, 1)
        << QByteArray::fromBase64("NzAwLFExMDAsOdDP/v/////6AAAsMjUpLDc0MCw1MCwwLDEsMSwwLCAsVGl0bG"
                                  "UxAA4yMzQ1LHlvdSAhDw8PDw8PDw8PDw8PLC0xLDAsLTE=");
}

void tst_NoteRecord::writtenRecordReadsBack()
{
    QFETCH(int, origin);
    QFETCH(QRect, screen);
    QFETCH(QByteArray, record);

    SWorld w;
    CNoteRecord note(w.settings, screen, -1, origin);
    // Bytes that are not valid UTF-8 become replacement characters here, so the record sees a
    // proper string whatever the row holds.
    note.ParseRecord(QString::fromUtf8(record));
    QString first;
    note.FormatRecord(&first, QString());
    // However short or damaged the input was, what is written is a complete own record.
    QCOMPARE(first.count(QLatin1Char(',')), 15);

    CNoteRecord back(w.settings, screen, -1, origin);
    back.ParseRecord(first);
    QString second;
    back.FormatRecord(&second, QString());
    // The first output may differ from the input, since missing fields are filled in and
    // rectangles are clamped. From then on nothing may change: reading and writing again must give
    // the same text. The clock stands still, so the moments agree as well.
    QCOMPARE(second, first);
}

// The bottom button makes the window 30 higher while it is shown. The record holds the height
// without it, so 280 is stored as 250.
void tst_NoteRecord::bottomButton()
{
    SWorld w;
    bool shown = true;
    {
        CNoteRecord note(w.settings, kScreen, 21, OriginOwn);
        note.m_rcNormal = SRect{100, 100, 330, 280}; // 150 + 30 for the button
        SOwner owner;
        // Captured by reference, so changing the variable between saves is enough to show or hide
        // the button.
        owner.fnBottomButton = [&shown] { return shown; };
        note.SetOwner(&owner);
        QVERIFY(note.Save());
        QVERIFY(w.Stored(21).startsWith(QStringLiteral("100,100,330,250,")));
        shown = false;
        QVERIFY(note.Save());
        // The full 280 is written once the button is gone. This also shows that the first save
        // took the 30 off the written number and left m_rcNormal alone; otherwise 250 would appear
        // here.
        QVERIFY(w.Stored(21).startsWith(QStringLiteral("100,100,330,280,")));
        shown = true;
        QVERIFY(note.Save());
    }
    CNoteRecord back(w.settings, kScreen, 21, OriginOwn);
    QCOMPARE(Edges(back.m_rcNormal), (QList<int>{100, 100, 330, 250}));
}

void tst_NoteRecord::saveTextHookAndPaths()
{
    SWorld w;
    QVERIFY(ProfileFile::WriteString(w.settings.m_strUserIni, "Notes", "9",
                                     "1,1,200,200,1,1,0,0,0,0, ,Hi,BOB,-1,0,-1"));
    CNoteRecord note(w.settings, kScreen, 9, OriginArrived);
    QCOMPARE(note.m_strTextPath, w.env.SharedDir() + "/NOTE9");

    QStringList written;
    SOwner owner;
    owner.fnSaveText = [&written](const QString& path, QString*) {
        written << path;
        return true;
    };
    note.SetOwner(&owner);
    // The note was loaded under number 9 from the exchange file. From here on it has a local
    // number, while its text path still leads to the shared folder until it is saved.
    note.m_nId = 30; // the local number creation gives it
    QVERIFY(note.Save());
    // The text moves to the note directory under the new number at the first save.
    QCOMPARE(written, QStringList{w.env.NoteDir() + "/NOTE30"});
    QCOMPARE(note.m_strTextPath, w.env.NoteDir() + "/NOTE30");
    // The source path keeps pointing at the file the note came from, so that file can still be
    // found after the text path has moved.
    QCOMPARE(note.m_strSourceTextPath, w.env.SharedDir() + "/NOTE9");
    QVERIFY(w.Stored(30).contains(QStringLiteral(",Hi,BOB,")));
}

// Numbers run from 10 to 32767, the largest in 16 signed bits, and then start again at 10. The
// counter names the first candidate; numbers in use are passed over, and the counter is stored as
// the number after the one given.
void tst_NoteRecord::allocateId_data()
{
    QTest::addColumn<QString>("counter"); // empty: absent
    // What already uses a number: "r11" a stored record, "f11" a note file, "d11" a folder
    // NOTE11, "l11" a link NOTE11 that leads nowhere.
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("next");

    QTest::newRow("absent counter starts at 10") << QString() << QStringList() << 10 << "11";
    QTest::newRow("counter counts up") << "57" << QStringList() << 57 << "58";
    QTest::newRow("32767 is followed by 10") << "32767" << QStringList() << 32767 << "10";
    QTest::newRow("negative counter starts again at 10") << "-32768" << QStringList() << 10 << "11";
    // 65546 - 65536 = 10, so what is left after the cut is a usable number and is taken as it
    // stands.
    QTest::newRow("counter beyond 16 bits is cut") << "65546" << QStringList() << 10 << "11";
    QTest::newRow("unreadable counter starts at 10") << "abc" << QStringList() << 10 << "11";
    QTest::newRow("counter below 10 starts at 10") << "5" << QStringList() << 10 << "11";
    QTest::newRow("stored record is passed over") << "11" << QStringList{"r11"} << 12 << "13";
    QTest::newRow("note file is passed over") << "11" << QStringList{"f11", "f12"} << 13 << "14";
    QTest::newRow("absent counter, notes 10 to 12 stored")
        << QString() << QStringList{"r10", "f10", "r11", "f11", "r12"} << 13 << "14";
    // The counter says 10, but 10 and 11 have records and 12 has a file. A record or a file alone
    // is enough to make a number taken, so 13 is given.
    QTest::newRow("reset counter behind the notes")
        << "10" << QStringList{"r10", "r11", "f12"} << 13 << "14";
    QTest::newRow("folder and dangling link are taken")
        << "20" << QStringList{"d20", "l21"} << 22 << "23";
    // The search goes on past the top: 32767 and 10 have records, 11 has a file, and 12 is the
    // first free one.
    QTest::newRow("wrap past the top passes over used numbers")
        << "32767" << QStringList{"r32767", "r10", "f11"} << 12 << "13";
}

void tst_NoteRecord::allocateId()
{
    QFETCH(QString, counter);
    QFETCH(QStringList, taken);
    QFETCH(int, id);
    QFETCH(QString, next);

    SWorld w;
    QVERIFY(QDir().mkpath(w.env.NoteDir()));
    // Tests for null, not empty: a null counter stands for a value that does not exist in the
    // registry.
    if (!counter.isNull())
        QVERIFY(w.registry.SetString(RegKeys::Root, "nNewId", counter));
    for (const QString& t : taken) {
        const QString number = t.mid(1);
        const QString file = w.env.NoteDir() + "/NOTE" + number;
        switch (t.at(0).toLatin1()) {
        case 'r':
            QVERIFY(w.registry.SetString(RegKeys::Notes, number, "1,1,200,200,1,1"));
            break;
        case 'f':
            QVERIFY(PutFile(file, "text"));
            break;
        case 'd':
            QVERIFY(QDir().mkpath(file));
            break;
        case 'l':
            // The link's target does not exist. QFile::exists follows links and would call this
            // name free, yet the number has to count as taken.
            QVERIFY(QFile::link(w.env.NoteDir() + "/nowhere", file));
            break;
        }
    }
    CNoteRecord note(w.settings, kScreen, -1, OriginOwn);
    QVERIFY(note.AllocateId());

    QCOMPARE(int(note.m_nId), id);
    QString stored;
    QVERIFY(w.registry.QueryString(RegKeys::Root, "nNewId", 1024, &stored));
    // The counter must already be stored when AllocateId returns; the note itself has not been
    // saved at this point.
    QCOMPARE(stored, next);
}

void tst_NoteRecord::allocateIdWithoutStore()
{
    // A store that cannot be written keeps no counter: notes of the same run still take
    // numbers of their own, and none takes one whose file is there.
    SWorld w;
    QVERIFY(QDir().mkpath(w.env.NoteDir()));
    QVERIFY(PutFile(w.env.NoteDir() + "/NOTE11", "text"));
    // Closed after the folder is set up, so from here neither the counter nor any record can be
    // read or written. The note file is the one trace of a number in use.
    w.registry.Close();
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        CNoteRecord note(w.settings, kScreen, -1, OriginOwn);
        // The result is false, yet m_nId holds a usable number: failing to store the counter does
        // not keep the note from getting one.
        QVERIFY(!note.AllocateId()); // the counter was not written back
        ids << note.m_nId;
    }
    // 11 is left out because of its file. Each note is gone before the next is built and none was
    // saved, so without a memory kept beyond the single note the number 10 would be given three
    // times.
    QCOMPARE(ids, (QList<int>{10, 12, 13}));
}

void tst_NoteRecord::lastNumberWrapsToFirst()
{
    SWorld w;
    QVERIFY(w.registry.SetString(RegKeys::Root, "nNewId", "32767"));
    int texts = 0;
    auto countText = [&texts](const QString&, QString*) {
        ++texts;
        return true;
    };

    SOwner owner;
    owner.fnSaveText = countText;
    CNoteRecord last(w.settings, kScreen, -1, OriginOwn);
    last.SetOwner(&owner);
    last.AllocateId();
    QCOMPARE(last.m_nId, int16_t(32767));
    // Saving puts a record under 32767, so the registry has a note at the top of the range before
    // the numbering wraps.
    QVERIFY(last.Save());

    CNoteRecord wrapped(w.settings, kScreen, -1, OriginOwn);
    wrapped.SetOwner(&owner);
    wrapped.AllocateId();
    QCOMPARE(wrapped.m_nId, int16_t(10));
    QVERIFY(wrapped.Save());
    // One text save for each of the two notes, so the wrapped note writes its text like any other.
    QCOMPARE(texts, 2);
    // The names come back in the order in which they were stored, not sorted by number.
    QCOMPARE(w.registry.ValueNames(RegKeys::Notes), (QStringList{"32767", "10"}));
}

void tst_NoteRecord::deleteNote_data()
{
    QTest::addColumn<bool>("withTextFile");
    QTest::newRow("record and text file") << true;
    QTest::newRow("missing text file is no error") << false;
}

void tst_NoteRecord::deleteNote()
{
    QFETCH(bool, withTextFile);

    SWorld w;
    // A second note with its own record and text, there to show that deleting note 11 leaves its
    // neighbour alone.
    CNoteRecord other(w.settings, kScreen, 12, OriginOwn);
    QVERIFY(other.Save());
    const QString otherText = w.env.NoteDir() + "/NOTE12";
    QVERIFY(PutFile(otherText, "other"));

    CNoteRecord note(w.settings, kScreen, 11, OriginOwn);
    SOwner owner;
    // When the row wants no file, the hook reports success without writing one. Save then stores
    // the record, and DeleteNote meets a note whose text file does not exist.
    owner.fnSaveText = [withTextFile](const QString& path, QString*) {
        return !withTextFile || PutFile(path, "{\\rtf1 hi}");
    };
    note.SetOwner(&owner);
    QVERIFY(note.Save());
    const QString text = w.env.NoteDir() + "/NOTE11";
    QCOMPARE(QFile::exists(text), withTextFile);
    int removed = 0;
    // Installed after the save, so the count covers the removal made by DeleteNote.
    owner.fnRemoveFromList = [&removed] { ++removed; };

    note.DeleteNote();

    // Exactly one removal is expected, whether or not there was a text file to delete.
    QCOMPARE(removed, 1);
    QCOMPARE(note.m_bDeleted, 1);
    QVERIFY(!QFile::exists(text));
    QCOMPARE(w.registry.ValueNames(RegKeys::Notes), QStringList{"12"});
    QVERIFY(QFile::exists(otherText));
    // A deleted note writes nothing any more.
    QVERIFY(!note.Save());
    // The refused save must not have put the record of note 11 back into the registry.
    QCOMPARE(w.registry.ValueNames(RegKeys::Notes), QStringList{"12"});
}

void tst_NoteRecord::deliveredNotes_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("note 5") << 5;
    QTest::newRow("note 6") << 6;
    QTest::newRow("note 7") << 7;
}

void tst_NoteRecord::deliveredNotes()
{
    QFETCH(int, id);

    // The macro is a string literal joined to the one after it at compile time, so the notes are
    // read from the source tree wherever the test runs.
    const QString resDir = QStringLiteral(PLUMTAK_SOURCE_DIR "/res/notes");
    SWorld w;
    QVERIFY(QFile::copy(resDir + "/boot.ini", w.env.NoteDir() + "/boot.ini"));
    const QString key = QString::number(id);
    // The raw text is read apart from the note, to compare the parsed rectangle with the numbers
    // as they stand in the file.
    const QString raw =
        ProfileFile::ReadString(w.env.NoteDir() + "/boot.ini", "Notes", key, QString(), 256);
    QVERIFY(!raw.isEmpty());
    QVERIFY(raw.size() <= 255);

    const QRect screen(0, 0, 1024, 768);
    // The installed origin makes the constructor read the copy of boot.ini in the private note
    // directory.
    CNoteRecord note(w.settings, screen, int16_t(id), OriginInstalled);

    // Placed on a 1024 x 768 screen as written, not moved by the clamping.
    QVERIFY(raw.startsWith(QStringLiteral("%1,%2,%3,%4,")
                               .arg(note.m_rcNormal.left)
                               .arg(note.m_rcNormal.top)
                               .arg(note.m_rcNormal.right)
                               .arg(note.m_rcNormal.bottom)));
    // At least as large as a new note's default window of 230 x 150.
    QVERIFY(note.m_rcNormal.Width() >= 230);
    QVERIFY(note.m_rcNormal.Height() >= 150);
    QCOMPARE(note.m_bReduced, 0);
    QCOMPARE(note.m_bConfidential, 0);
    QCOMPARE(note.m_nBgKind, int16_t(1));
    QCOMPARE(note.m_strAuthor, QStringLiteral("you !"));
    QVERIFY(note.m_strResume.trimmed().size() > 0);
    QVERIFY(note.m_strResume.size() <= 29);
    QCOMPARE(note.m_bAlarmOn, 0);
    // An installed note, like an own one, dates from its loading, not from a moment in the file.
    QCOMPARE(Seconds(note.m_dtMoment), kNow);
    QCOMPARE(note.m_strTextPath, w.env.NoteDir() + "/NOTE" + key);

    // Light background: every channel of the colour at least 0xB0.
    for (int shift = 0; shift < 24; shift += 8)
        QVERIFY(((note.m_crBg >> shift) & 0xFF) >= 0xB0);

    // The three notes stand side by side: none hides another.
    for (int other = 5; other <= 7; ++other) {
        // A note overlaps itself, so it is left out of the comparison.
        if (other == id)
            continue;
        CNoteRecord o(w.settings, screen, int16_t(other), OriginInstalled);
        QVERIFY(!note.m_rcNormal.ToQRect().intersects(o.m_rcNormal.ToQRect()));
    }

    QFile rtf(resDir + QStringLiteral("/NOTE%1.rtf").arg(id));
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    const QByteArray body = rtf.readAll();
    QVERIFY(body.startsWith("{\\rtf1\\ansi"));
    QVERIFY(body.contains("{\\fonttbl"));
    // Braces open and close groups in RTF, so unequal counts would mean a text cut short or
    // damaged. The count takes in escaped braces too, so a text holding one of those without its
    // partner would also fail here.
    QCOMPARE(body.count('{'), body.count('}'));
    QVERIFY(body.trimmed().endsWith('}'));
}

// Builds a main with a QCoreApplication, so the tests run without a display. The class is defined
// in a source file and has Q_OBJECT, which is why moc's output is included below it.
QTEST_GUILESS_MAIN(tst_NoteRecord)
#include "tst_noterecord.moc"
