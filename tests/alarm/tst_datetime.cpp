/*
 * Pins down how CDateTime reads, writes, converts and copies a moment, odd input included. Text
 * goes in and out through regional settings that a test installs as a small key map, and counts of
 * seconds go through the local time zone, which is set to Paris for the whole run. The object is a
 * set of narrow fields plus a validity flag: parsing and setting store numbers without checking
 * the calendar, and only the conversion to seconds turns them into a real date. Many tests
 * therefore start from Filled(), so that a field left alone can be told from one written. The
 * settings, clock and zone are process-wide, and cleanup takes the first two back after each row.
 */
#include "alarm/DateTime.h"
#include "platform/Clock.h"
#include "platform/Regional.h"

#include <QDateTime>
#include <QTest>

#include <ctime>
#include <limits>

namespace {

// "key=value;key=value" into regional settings; "" gives no keys at all (the defaults).
QMap<QString, QString> Keys(const QString& spec)
{
    // The key ends at the first '='. "sDate=" thus stores a key with an empty value, which is a
    // different case from leaving the key out, and the tables use both.
    QMap<QString, QString> keys;
    for (const QString& pair : spec.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        keys.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return keys;
}

// These differ in the date pattern alone: kClock12 gives none, so dates keep their default form
// while the clock has 12 hours.
const char* const kUs12 = "sShortDate=M/d/yy;iTime=0;iTLZero=1;s1159=AM;s2359=PM";
const char* const kClock12 = "iTime=0;iTLZero=1;s1159=AM;s2359=PM";

// Seconds since 1970 UTC of a UTC wall-clock moment.
int64_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    // Counted in UTC, so the result does not depend on the TZ that the tests set; this makes it an
    // independent yardstick for the local-time conversions.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC)
        .toSecsSinceEpoch();
}

// An object holding fields that no parse or refusal in these tests produces, so that
// "left as they were" is visible.
CDateTime Filled()
{
    CDateTime dt;
    // 9 September 1999, 7:08:09. m_nMonth counts from 0, so an untouched month reads 8 in the
    // tables below.
    dt.SetDateTime(9, 9, 1999, 7, 8, 9);
    return dt;
}

} // namespace

// QTest pairs each slot with the "_data" slot of the same name and runs it once per row, with
// cleanup after each row. initTestCase runs once, before all of them.
class TestDateTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void parseDate_data();
    void parseDate();
    void parseTime_data();
    void parseTime();
    void formatDate_data();
    void formatDate();
    void formatTime_data();
    void formatTime();
    void formatDateTime();
    void formatInvalid();
    void timeRoundTrip_data();
    void timeRoundTrip();
    void regionalReadAtEveryCall();

    void setDateTimeWidths();
    void getDateTime();
    void assignment();

    void secondsBothWays_data();
    void secondsBothWays();
    void normalisation_data();
    void normalisation();
    void refusedCounts_data();
    void refusedCounts();
    void getSecondsInvalidWritesNothing();
    void setNowUsesClock();
    void quickSecondsMatch_data();
    void quickSecondsMatch();

private:
    CMapRegional m_regional;
};

void TestDateTime::initTestCase()
{
    // Local-time results below are those of Paris (CET/CEST).
    qputenv("TZ", "Europe/Paris");
    // The C library keeps the zone it has read, so a changed TZ takes effect for certain only
    // after tzset.
    tzset();
}

void TestDateTime::cleanup()
{
    // Tests install settings and clocks that live on their own stack. Both pointers are dropped
    // here, also after a failed check, so that the next row does not reach an object that is gone.
    Platform::SetRegional(nullptr);
    Platform::SetClock(nullptr);
}

void TestDateTime::parseDate_data()
{
    const QString defaults; // no keys: every default applies
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("monthIndex");
    // The columns day to year hold the fields as stored: the month counts from 0, and for an
    // invalid text they show which fields the parse had already written.
    QTest::addColumn<int>("year");

    const QString us = "sShortDate=M/d/yy";
    const QString de = "sShortDate=dd.MM.yyyy;sDate=.";
    QTest::newRow("defaults") << defaults << "05/03/1996" << true << 5 << 2 << 1996;
    QTest::newRow("single digits, year 96") << defaults << "5/3/96" << true << 5 << 2 << 1996;
    // Years 0 to 79 belong to 2000 and 80 to 99 to 1900; from 100 on the number is taken as
    // written.
    QTest::newRow("year 79 is 2079") << defaults << "5/3/79" << true << 5 << 2 << 2079;
    QTest::newRow("year 80 is 1980") << defaults << "5/3/80" << true << 5 << 2 << 1980;
    QTest::newRow("year 99 is 1999") << defaults << "5/3/99" << true << 5 << 2 << 1999;
    QTest::newRow("year 0 is 2000") << defaults << "5/3/0" << true << 5 << 2 << 2000;
    QTest::newRow("year 100 stays") << defaults << "5/3/100" << true << 5 << 2 << 100;
    // The year is cut to 16 bits before the century is chosen: 65615 - 65536 = 79, which then
    // becomes 2079. In the other order it would stay 79.
    QTest::newRow("year compared on 16 bits (65615 -> 79)")
        << defaults << "5/3/65615" << true << 5 << 2 << 2079;
    QTest::newRow("year 65536 wraps to 0") << defaults << "5/3/65536" << true << 5 << 2 << 2000;
    // 300 - 256 = 44. No calendar check follows, so the date counts as valid with day 44.
    QTest::newRow("day 300 keeps low 8 bits")
        << defaults << "300/3/1996" << true << 44 << 2 << 1996;
    // 4294967297 is 2^32 + 1, so its low 8 bits give day 1.
    QTest::newRow("huge day keeps low 8 bits")
        << defaults << "4294967297/3/1996" << true << 1 << 2 << 1996;
    // The index is the month less one, kept in 8 bits: 0 - 1 wraps to 255, and 257 - 1 = 256 wraps
    // to 0, which is January.
    QTest::newRow("month 0 gives index 255") << defaults << "5/0/1996" << true << 5 << 255 << 1996;
    QTest::newRow("month 13 accepted") << defaults << "5/13/1996" << true << 5 << 12 << 1996;
    QTest::newRow("month 257 keeps low bits") << defaults << "5/257/1996" << true << 5 << 0 << 1996;
    QTest::newRow("day 31 in February accepted")
        << defaults << "31/02/1996" << true << 31 << 1 << 1996;
    QTest::newRow("runs of separators count as one")
        << defaults << "05//03///1996" << true << 5 << 2 << 1996;
    QTest::newRow("leading separator skipped")
        << defaults << "/05/03/1996" << true << 5 << 2 << 1996;
    QTest::newRow("pieces beyond the third ignored")
        << defaults << "05/03/1996/12" << true << 5 << 2 << 1996;
    QTest::newRow("piece without digits gives 0")
        << defaults << "xx/03/1996" << true << 0 << 2 << 1996;
    QTest::newRow("text after the digits ignored")
        << defaults << "05th/03/1996 AD" << true << 5 << 2 << 1996;
    QTest::newRow("blanks before the digits")
        << defaults << "5 / 3 / 1996" << true << 5 << 2 << 1996;
    // Day and month are written as they are read, before the missing third piece makes the date
    // invalid; the year is still the 1999 of Filled().
    QTest::newRow("two pieces: invalid, pieces read stay")
        << defaults << "05/03" << false << 5 << 2 << 1999;
    // The text has no '/', so it is a single piece. Its leading digits still give day 5, while
    // month index 8 and year 1999 stay.
    QTest::newRow("one piece: invalid") << defaults << "05.03.1996" << false << 5 << 8 << 1999;
    // The second defaults is the text here: an empty string serves for both columns.
    QTest::newRow("empty text: invalid, fields kept")
        << defaults << defaults << false << 9 << 8 << 1999;
    QTest::newRow("only separators: invalid") << defaults << "///" << false << 9 << 8 << 1999;
    QTest::newRow("month first pattern") << us << "3/5/96" << true << 5 << 2 << 1996;
    QTest::newRow("year first pattern") << QStringLiteral("sShortDate=yyyy-MM-dd;sDate=-")
                                        << QStringLiteral("1996-03-05") << true << 5 << 2 << 1996;
    QTest::newRow("two-digit year first")
        << QStringLiteral("sShortDate=yy/MM/dd") << "96/03/05" << true << 5 << 2 << 1996;
    QTest::newRow("dotted pattern") << de << "05.03.1996" << true << 5 << 2 << 1996;
    // The same in reverse: only '.' splits under these settings, so the slashes leave one piece,
    // of which the 05 is read.
    QTest::newRow("dotted pattern refuses slashes")
        << de << "05/03/1996" << false << 5 << 8 << 1999;
    QTest::newRow("only the first character of sDate")
        << QStringLiteral("sShortDate=dd-MM-yyyy;sDate=-.") << "05-03-1996" << true << 5 << 2
        << 1996;
    QTest::newRow("pattern without separator falls back to dd/MM/yyyy")
        << QStringLiteral("sShortDate=ddMMyyyy") << "05/03/1996" << true << 5 << 2 << 1996;
    // The order of the pattern is dropped along with the separator: 05/03 is read as day 5 of
    // month 3, although the pattern puts the month first.
    QTest::newRow("empty separator falls back to dd/MM/yyyy")
        << QStringLiteral("sShortDate=MM/dd/yyyy;sDate=") << "05/03/1996" << true << 5 << 2 << 1996;
    // The cut leaves fewer than three pieces, so the pattern is given up for the default order.
    // Were it used whole, the 05 would be the year.
    QTest::newRow("pattern cut to 14 characters")
        << QStringLiteral("sShortDate=yyyyyyyyyyyyy/MM/dd") << "05/03/1996" << true << 5 << 2
        << 1996;
}

void TestDateTime::parseDate()
{
    QFETCH(QString, settings);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, day);
    QFETCH(int, monthIndex);
    QFETCH(int, year);

    CMapRegional regional(Keys(settings));
    Platform::SetRegional(&regional);
    // Starts with a valid object, so a refused text must clear the validity and not just fail to
    // set it.
    CDateTime dt = Filled();
    dt.ParseDate(text);

    QCOMPARE(dt.IsValid(), valid);
    QCOMPARE(int(dt.m_nDay), day);
    QCOMPARE(int(dt.m_nMonth), monthIndex);
    QCOMPARE(int(dt.m_nYear), year);
    // The time is never touched by a date.
    QCOMPARE(int(dt.m_nHour), 7);
    QCOMPARE(int(dt.m_nMinute), 8);
    QCOMPARE(int(dt.m_nSecond), 9);
}

void TestDateTime::parseTime_data()
{
    const QString defaults; // no keys: every default applies
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    // In rows marked invalid the three numbers are placeholders: parseTime compares them only for
    // a valid result.
    QTest::addColumn<int>("second");

    const QString h12 = kClock12;
    QTest::newRow("hours minutes seconds") << defaults << "10:30:00" << true << 10 << 30 << 0;
    QTest::newRow("no seconds: invalid") << defaults << "10:30" << false << 0 << 0 << 0;
    QTest::newRow("hour only: invalid") << defaults << "10" << false << 0 << 0 << 0;
    QTest::newRow("empty: invalid") << defaults << defaults << false << 0 << 0 << 0;
    // Afternoon adds 12 to the hours 1 to 11: 10 becomes 22. The rows for 12, 13 and 0 show that
    // other hours are left alone.
    QTest::newRow("PM after a space") << defaults << "10:30:00 PM" << true << 22 << 30 << 0;
    QTest::newRow("pm glued to the seconds") << defaults << "10:30:00pm" << true << 22 << 30 << 0;
    // Glued to the digits, a lone P only ends the seconds and the hour stays 10; after a space a
    // lone p is enough, and 1 becomes 13.
    QTest::newRow("lone P ends the seconds: not afternoon")
        << defaults << "10:30:00P" << true << 10 << 30 << 0;
    QTest::newRow("space then p is afternoon") << defaults << "1:30:00 p" << true << 13 << 30 << 0;
    QTest::newRow("p anywhere after the end") << defaults << "1:30:00 (p)" << true << 13 << 30 << 0;
    QTest::newRow("12 PM stays 12") << defaults << "12:15:00 PM" << true << 12 << 15 << 0;
    QTest::newRow("13 PM stays 13") << defaults << "13:00:00 PM" << true << 13 << 0 << 0;
    QTest::newRow("0 PM stays 0") << defaults << "0:00:00 PM" << true << 0 << 0 << 0;
    QTest::newRow("AM is morning") << defaults << "10:30:15 AM" << true << 10 << 30 << 15;
    QTest::newRow("am glued ends the seconds")
        << defaults << "10:30:15am" << true << 10 << 30 << 15;
    QTest::newRow("trailing space is not afternoon")
        << defaults << "10:30:00 " << true << 10 << 30 << 0;
    QTest::newRow("24-hour clock: 12 stays 12") << defaults << "12:15:00" << true << 12 << 15 << 0;
    QTest::newRow("24-hour clock: 12 AM stays 12")
        << defaults << "12:15:00 AM" << true << 12 << 15 << 0;
    // The rule that 12 means midnight belongs to the 12-hour clock (iTime=0) and holds unless the
    // text says afternoon. With the 24-hour default, "12:15:00 AM" stays 12.
    QTest::newRow("12-hour clock: 12 AM is 0") << h12 << "12:15:00 AM" << true << 0 << 15 << 0;
    QTest::newRow("12-hour clock: bare 12 is 0") << h12 << "12:15:00" << true << 0 << 15 << 0;
    QTest::newRow("12-hour clock: 12 PM stays 12") << h12 << "12:15:00PM" << true << 12 << 15 << 0;
    QTest::newRow("12-hour clock: 2 PM is 14") << h12 << "02:00:00PM" << true << 14 << 0 << 0;
    QTest::newRow("hour 25 accepted") << defaults << "25:00:00" << true << 25 << 0 << 0;
    // Each number keeps its low 8 bits and is not checked against the clock: 268 - 256 = 12, 61
    // stays, and 300 - 256 = 44.
    QTest::newRow("hour 268 keeps low bits") << defaults << "268:61:300" << true << 12 << 61 << 44;
    // The hour is narrowed first and judged after: 268 becomes 12, and a 12 without PM becomes 0
    // on this clock.
    QTest::newRow("12-hour clock: hour 268 is 12, then 0")
        << h12 << "268:00:00" << true << 0 << 0 << 0;
    QTest::newRow("pieces without digits give 0") << defaults << "x:y:z" << true << 0 << 0 << 0;
    QTest::newRow("dot separator")
        << QStringLiteral("sTime=.") << "10.30.05" << true << 10 << 30 << 5;
    // The separator text works as a set of characters when splitting: 'h' ends the hour and '.'
    // ends the minutes.
    QTest::newRow("every character of the separator splits")
        << QStringLiteral("sTime=h.") << "10h30.05" << true << 10 << 30 << 5;
    // With both characters standing between the pieces, the seconds must start after the '.', or
    // their text would have no leading digits and give 0.
    QTest::newRow("seconds begin after the whole separator")
        << QStringLiteral("sTime=h.") << "10h.30h.05" << true << 10 << 30 << 5;
    QTest::newRow("colon under a dot separator: invalid")
        << QStringLiteral("sTime=.") << "10:30:05" << false << 0 << 0 << 0;
    // An empty sTime acts like a missing one, unlike an empty sDate, which also discards the
    // pattern that came with it.
    QTest::newRow("empty separator counts as colon")
        << QStringLiteral("sTime=") << "10:30:05" << true << 10 << 30 << 5;
}

void TestDateTime::parseTime()
{
    QFETCH(QString, settings);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);

    CMapRegional regional(Keys(settings));
    Platform::SetRegional(&regional);
    CDateTime dt = Filled();
    dt.ParseTime(text);

    QCOMPARE(dt.IsValid(), valid);
    // The date is never touched by a time.
    QCOMPARE(int(dt.m_nDay), 9);
    QCOMPARE(int(dt.m_nMonth), 8);
    QCOMPARE(int(dt.m_nYear), 1999);
    // After a refusal only the validity and the date are compared; what a half-read time leaves in
    // its fields is not laid down here.
    if (valid) {
        QCOMPARE(int(dt.m_nHour), hour);
        QCOMPARE(int(dt.m_nMinute), minute);
        QCOMPARE(int(dt.m_nSecond), second);
    }
}

void TestDateTime::formatDate_data()
{
    const QString defaults; // no keys: every default applies
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("day");
    // Months here count from 1, as SetDateTime takes them, unlike the stored index in the parsing
    // table.
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("expected");

    QTest::newRow("defaults") << defaults << 5 << 3 << 1996 << "05/03/1996";
    QTest::newRow("M/d/yy") << QStringLiteral("sShortDate=M/d/yy") << 5 << 3 << 1996 << "3/5/96";
    QTest::newRow("M/d/yyyy") << QStringLiteral("sShortDate=M/d/yyyy") << 5 << 3 << 1996
                              << "3/5/1996";
    QTest::newRow("dd.MM.yy") << QStringLiteral("sShortDate=dd.MM.yy;sDate=.") << 5 << 3 << 1996
                              << "05.03.96";
    QTest::newRow("year first") << QStringLiteral("sShortDate=yyyy/MM/dd") << 5 << 3 << 1996
                                << "1996/03/05";
    // More than two letters do not bring in day or month names: such a piece gives the two-digit
    // number.
    QTest::newRow("long pieces give numbers")
        << QStringLiteral("sShortDate=dddd/MMMM/yyyy") << 5 << 3 << 1996 << "05/03/1996";
    QTest::newRow("two-digit year of 2005")
        << QStringLiteral("sShortDate=dd/MM/yy") << 5 << 3 << 2005 << "05/03/05";
    // The short year is what follows the first two digits: 1996 gives 96 and 2005 gives 05, so 800
    // leaves just "0".
    QTest::newRow("two-digit year of 800 is its third character")
        << QStringLiteral("sShortDate=dd/MM/yy") << 5 << 3 << 800 << "05/03/0";
    // The full year is written at least four characters wide and padded with a blank, not with a
    // zero.
    QTest::newRow("four-digit year of 800 is padded") << defaults << 5 << 3 << 800 << "05/03/ 800";
    QTest::newRow("single-letter year piece is %4d")
        << QStringLiteral("sShortDate=d/M/y") << 5 << 3 << 1996 << "5/3/1996";
    // SetDateTime had already kept only the low 8 bits, 300 - 256 = 44, so the text shows 44.
    QTest::newRow("day 300 written as stored") << defaults << 300 << 3 << 1996 << "44/03/1996";
    QTest::newRow("month 13 written 13") << defaults << 5 << 13 << 1996 << "05/13/1996";
    QTest::newRow("separator joins the pieces")
        << QStringLiteral("sShortDate=dd-MM-yyyy;sDate=-") << 5 << 3 << 1996 << "05-03-1996";
    QTest::newRow("pieces beyond three ignored")
        << QStringLiteral("sShortDate=dd/MM/yyyy/dd") << 5 << 3 << 1996 << "05/03/1996";
    // The separator is still the default '/', which "M-d-yy" does not contain, so the whole
    // pattern gives way to dd/MM/yyyy.
    QTest::newRow("pattern without separator falls back")
        << QStringLiteral("sShortDate=M-d-yy") << 5 << 3 << 1996 << "05/03/1996";
}

void TestDateTime::formatDate()
{
    QFETCH(QString, settings);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, expected);

    CMapRegional regional(Keys(settings));
    Platform::SetRegional(&regional);
    CDateTime dt;
    dt.SetDateTime(day, month, year, 14, 30, 0);
    // Text already in the string shows that the result replaces it and is not appended.
    QString text = "previous";
    QVERIFY(dt.FormatDate(&text));
    QCOMPARE(text, expected);
}

void TestDateTime::formatTime_data()
{
    const QString defaults; // no keys: every default applies
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("expected");

    const QString h12 = kClock12;
    QTest::newRow("defaults, morning") << defaults << 9 << 5 << 0 << "9:05:00";
    QTest::newRow("defaults, afternoon") << defaults << 14 << 30 << 0 << "14:30:00";
    QTest::newRow("defaults, midnight") << defaults << 0 << 0 << 7 << "0:00:07";
    // iTLZero concerns the hour alone; minutes and seconds have two digits in either case, as in
    // 9:05:00.
    QTest::newRow("24-hour with leading zero")
        << QStringLiteral("iTLZero=1") << 9 << 5 << 0 << "09:05:00";
    // s2359 plays no part on the 24-hour clock: 14:30 is afternoon and still gets the "h" of
    // s1159.
    QTest::newRow("24-hour appends s1159 whatever the hour")
        << QStringLiteral("s1159=h;s2359=X") << 14 << 30 << 0 << "14:30:00h";
    // Writing puts the full separator text between the pieces, while parsing accepts any one of
    // its characters.
    QTest::newRow("whole separator text")
        << QStringLiteral("sTime=h.") << 9 << 5 << 0 << "9h.05h.00";
    // On the 12-hour clock both 0 and 12 are written as 12 and only the designator tells them
    // apart; 14 is written as 14 - 12 = 2.
    QTest::newRow("12-hour: 0:30 is 12:30 AM") << h12 << 0 << 30 << 0 << "12:30:00AM";
    QTest::newRow("12-hour: 12:30 is 12:30 PM") << h12 << 12 << 30 << 0 << "12:30:00PM";
    QTest::newRow("12-hour: 14:00 is 02 PM") << h12 << 14 << 0 << 0 << "02:00:00PM";
    QTest::newRow("12-hour: 11:59:59 AM") << h12 << 11 << 59 << 59 << "11:59:59AM";
    QTest::newRow("12-hour: 23:59:59 PM") << h12 << 23 << 59 << 59 << "11:59:59PM";
    QTest::newRow("12-hour without leading zero")
        << QStringLiteral("iTime=0;s1159=am;s2359=pm") << 14 << 0 << 0 << "2:00:00pm";
    QTest::newRow("iTime other than 0 is 24-hour")
        << QStringLiteral("iTime=2;s1159=;s2359=PM") << 14 << 0 << 0 << "14:00:00";
    // The text has 30 characters and its last 0 is lost; the remaining 29 follow "1:02:03" with no
    // blank between.
    QTest::newRow("designators cut to 29 characters")
        << QStringLiteral("s1159=123456789012345678901234567890") << 1 << 2 << 3
        << "1:02:0312345678901234567890123456789";
}

void TestDateTime::formatTime()
{
    QFETCH(QString, settings);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, expected);

    CMapRegional regional(Keys(settings));
    Platform::SetRegional(&regional);
    CDateTime dt;
    dt.SetDateTime(5, 3, 1996, hour, minute, second);
    QString text = "previous";
    QVERIFY(dt.FormatTime(&text));
    QCOMPARE(text, expected);
}

void TestDateTime::formatDateTime()
{
    CMapRegional regional(Keys(kUs12));
    Platform::SetRegional(&regional);
    CDateTime dt;
    dt.SetDateTime(5, 3, 1996, 14, 30, 0);
    QString text;
    QVERIFY(dt.FormatDateTime(&text));
    // Date and time are joined by one blank, and each half follows its own settings.
    QCOMPARE(text, QStringLiteral("3/5/96 02:30:00PM"));

    Platform::SetRegional(nullptr);
    // A map without keys stands for the defaults. The same dt and the same string are used again,
    // so the old text must be replaced entirely.
    CMapRegional defaults;
    Platform::SetRegional(&defaults);
    QVERIFY(dt.FormatDateTime(&text));
    QCOMPARE(text, QStringLiteral("05/03/1996 14:30:00"));
}

void TestDateTime::formatInvalid()
{
    // Two ways to be invalid: never set at all, and refused after day and month were already
    // stored. Leftover fields must not find their way into the text.
    CDateTime never;
    CDateTime refused = Filled();
    refused.ParseDate("05/03"); // fields set, but invalid
    for (const CDateTime* dt : {&never, &refused}) {
        QString text = "previous";
        // A refusal returns false and also empties the string. It is filled again before each
        // call, so that one call's clearing cannot stand in for the next.
        QVERIFY(!dt->FormatDate(&text));
        QVERIFY(text.isEmpty());
        text = "previous";
        QVERIFY(!dt->FormatTime(&text));
        QVERIFY(text.isEmpty());
        text = "previous";
        QVERIFY(!dt->FormatDateTime(&text));
        QVERIFY(text.isEmpty());
    }
}

void TestDateTime::timeRoundTrip_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("defaults") << "";
    QTest::newRow("12-hour AM/PM") << kClock12;
    // Here the designator is glued to the seconds and has dots, as in "2:07:59p.m.", and must
    // still be read as afternoon.
    QTest::newRow("12-hour a.m./p.m. no zero") << QStringLiteral("iTime=0;s1159=a.m.;s2359=p.m.");
    QTest::newRow("dot separator, leading zero") << QStringLiteral("sTime=.;iTLZero=1");
    QTest::newRow("separator of several characters")
        << QStringLiteral("sTime= h ;iTime=0;s1159=AM;s2359=PM");
}

void TestDateTime::timeRoundTrip()
{
    QFETCH(QString, settings);
    CMapRegional regional(Keys(settings));
    Platform::SetRegional(&regional);
    // Going through the whole day covers the hours where the 12-hour clock is easily misread: 0 is
    // written as 12 AM and must come back as 0, while 12 PM must stay 12.
    for (int hour = 0; hour < 24; ++hour) {
        CDateTime dt;
        dt.SetDateTime(5, 3, 1996, hour, 7, 59);
        QString text;
        QVERIFY(dt.FormatTime(&text));
        CDateTime back;
        back.ParseTime(text);
        QVERIFY2(back.IsValid(), qPrintable(text));
        QCOMPARE(int(back.m_nHour), hour);
        QCOMPARE(int(back.m_nMinute), 7);
        QCOMPARE(int(back.m_nSecond), 59);
    }
}

void TestDateTime::regionalReadAtEveryCall()
{
    CMapRegional regional;
    Platform::SetRegional(&regional);
    CDateTime dt;
    dt.SetDateTime(5, 3, 1996, 14, 30, 0);
    QString text;
    QVERIFY(dt.FormatDate(&text));
    QCOMPARE(text, QStringLiteral("05/03/1996"));
    // Changed in the map that is already installed, without another SetRegional. A pattern
    // remembered from the call before would still give 05/03/1996.
    regional.Set("sShortDate", "M/d/yy");
    QVERIFY(dt.FormatDate(&text));
    QCOMPARE(text, QStringLiteral("3/5/96"));
    regional.Set("sDate", "-");
    // Both keys change before the next parse, because pattern and separator must agree: a pattern
    // with dashes under a '/' separator falls back to dd/MM/yyyy.
    regional.Set("sShortDate", "yyyy-MM-dd");
    dt.ParseDate("2001-12-24");
    QVERIFY(dt.IsValid());
    QCOMPARE(int(dt.m_nYear), 2001);
    QCOMPARE(int(dt.m_nMonth), 11);
    QCOMPARE(int(dt.m_nDay), 24);
}

void TestDateTime::setDateTimeWidths()
{
    CDateTime dt;
    // Numbers out of range are narrowed, not refused, and the object is valid all the same. The
    // year keeps 16 bits, 70000 - 65536 = 4464; the others keep 8, so hour 256 becomes 0 and
    // second -1 becomes 255.
    dt.SetDateTime(300, 0, 70000, 256, 300, -1);
    QVERIFY(dt.IsValid());
    QCOMPARE(int(dt.m_nDay), 300 & 0xFF);
    QCOMPARE(int(dt.m_nMonth), 255); // month 0 is index -1
    QCOMPARE(int(dt.m_nYear), 70000 & 0xFFFF);
    QCOMPARE(int(dt.m_nHour), 0);
    QCOMPARE(int(dt.m_nMinute), 300 & 0xFF);
    QCOMPARE(int(dt.m_nSecond), 255);
}

void TestDateTime::getDateTime()
{
    int d = -7, m = -7, y = -7, h = -7, mi = -7, s = -7;
    CDateTime invalid;
    QVERIFY(!invalid.GetDateTime(&d, &m, &y, &h, &mi, &s));
    // Six times -7 makes -42, so a refused call has left the caller's numbers alone.
    QCOMPARE(d + m + y + h + mi + s, -42); // untouched

    CDateTime dt;
    dt.SetDateTime(31, 12, 2024, 23, 59, 58);
    // The field holds the index 11, while GetDateTime adds the one back and reports 12.
    QCOMPARE(int(dt.m_nMonth), 11);
    QVERIFY(dt.GetDateTime(&d, &m, &y, &h, &mi, &s));
    QCOMPARE(d, 31);
    QCOMPARE(m, 12);
    QCOMPARE(y, 2024);
    QCOMPARE(h, 23);
    QCOMPARE(mi, 59);
    QCOMPARE(s, 58);
    // A null pointer means that this part is not wanted; the others are still written.
    QVERIFY(dt.GetDateTime(nullptr, &m, nullptr, nullptr, nullptr, nullptr));
    QCOMPARE(m, 12);
}

void TestDateTime::assignment()
{
    const CDateTime valid = Filled();

    CDateTime target;
    target = valid;
    QVERIFY(target.IsValid());
    QCOMPARE(int(target.m_nDay), 9);
    QCOMPARE(int(target.m_nMonth), 8);
    QCOMPARE(int(target.m_nYear), 1999);
    QCOMPARE(int(target.m_nHour), 7);
    QCOMPARE(int(target.m_nMinute), 8);
    QCOMPARE(int(target.m_nSecond), 9);

    // An invalid source with leftover fields zeroes the target.
    CDateTime invalidWithFields = Filled();
    // The missing seconds make the object invalid, but the date of Filled() stays in its fields.
    // That leftover is what the copies below must not take over.
    invalidWithFields.ParseTime("10:30");
    QVERIFY(!invalidWithFields.IsValid());
    CDateTime assigned = valid;
    assigned = invalidWithFields;
    QVERIFY(!assigned.IsValid());
    QCOMPARE(int(assigned.m_nDay) + assigned.m_nMonth + assigned.m_nYear + assigned.m_nHour +
                 assigned.m_nMinute + assigned.m_nSecond,
             0);
    // Copy construction follows the same rule as assignment: an invalid source gives zeroed
    // fields.
    const CDateTime copied(invalidWithFields);
    QVERIFY(!copied.IsValid());
    QCOMPARE(int(copied.m_nYear), 0);

    // Assigning to itself does nothing, not even zeroing an invalid object.
    CDateTime& alias = invalidWithFields;
    invalidWithFields = alias;
    // The year is still 1999. Had the object been treated as an ordinary invalid source, its
    // fields would now be 0.
    QCOMPARE(int(invalidWithFields.m_nYear), 1999);
    QCOMPARE(int(invalidWithFields.m_nDay), 9);
}

void TestDateTime::secondsBothWays_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<qint64>("seconds");

    // Paris is one hour ahead of UTC in winter, so 14:30 there is 13:30 UTC; in July it is two
    // hours ahead, and 12:00 is 10:00 UTC.
    QTest::newRow("winter, UTC+1")
        << 5 << 3 << 1996 << 14 << 30 << 0 << qint64(Utc(1996, 3, 5, 13, 30, 0));
    QTest::newRow("summer, daylight saving decided by the library")
        << 1 << 7 << 1996 << 12 << 0 << 0 << qint64(Utc(1996, 7, 1, 10, 0, 0));
    // The earliest moment accepted from a count. One second less falls in 1970 by local time and
    // is refused, as refusedCounts shows.
    QTest::newRow("first moment of 1971")
        << 1 << 1 << 1971 << 0 << 0 << 0 << qint64(Utc(1970, 12, 31, 23, 0, 0));
    QTest::newRow("leap day") << 29 << 2 << 2024 << 23 << 59 << 59
                              << qint64(Utc(2024, 2, 29, 22, 59, 59));
    // A signed 32-bit count ends in January 2038, so this row needs the full 64 bits on the way in
    // and on the way out.
    QTest::newRow("beyond 32-bit counts")
        << 1 << 2 << 2040 << 8 << 0 << 0 << qint64(Utc(2040, 2, 1, 7, 0, 0));
}

void TestDateTime::secondsBothWays()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(qint64, seconds);

    CDateTime dt;
    dt.SetDateTime(day, month, year, hour, minute, second);
    int64_t count = 0;
    QVERIFY(dt.GetSeconds(&count));
    QCOMPARE(qint64(count), seconds);

    // Starts from other values, so each part compared below must really have been written by
    // SetFromSeconds.
    CDateTime back = Filled();
    back.SetFromSeconds(seconds);
    int d, m, y, h, mi, s;
    QVERIFY(back.GetDateTime(&d, &m, &y, &h, &mi, &s));
    QCOMPARE(d, day);
    QCOMPARE(m, month);
    QCOMPARE(y, year);
    QCOMPARE(h, hour);
    QCOMPARE(mi, minute);
    QCOMPARE(s, second);
}

void TestDateTime::normalisation_data()
{
    // Default settings: "date time" as typed, and the plain moment it stands for.
    QTest::addColumn<QString>("odd");
    // The plain text is parsed and also compared with formatted output, so it must be spelled as
    // the defaults write it: two-digit day and month, no leading zero for the hour.
    QTest::addColumn<QString>("plain");

    // February 1996 has 29 days, so day 31 runs two days over, to 2 March; in 1997 it has 28 and
    // runs three over.
    QTest::newRow("31/02 in a leap year is 2 March")
        << "31/02/1996 10:00:00" << QStringLiteral("02/03/1996 10:00:00");
    QTest::newRow("31/02 otherwise is 3 March")
        << "31/02/1997 10:00:00" << QStringLiteral("03/03/1997 10:00:00");
    QTest::newRow("hour 24 is 0 of the next day")
        << "05/03/1996 24:00:00" << QStringLiteral("06/03/1996 0:00:00");
    QTest::newRow("month 13 is January of the next year")
        << "05/13/1996 10:00:00" << QStringLiteral("05/01/1997 10:00:00");
    // 300 is already 44 when stored, and 44 - 31 days of January leaves 13 February.
    QTest::newRow("day 300 stored as 44 of January is 13 February")
        << "300/01/1996 10:00:00" << QStringLiteral("13/02/1996 10:00:00");
    // 61 minutes make it 11:01, and 75 seconds add one more minute and 15 seconds: 11:02:15.
    QTest::newRow("minute 61 and second 75")
        << "05/03/1996 10:61:75" << QStringLiteral("05/03/1996 11:02:15");
    QTest::newRow("day 0 is the last of the month before")
        << "0/03/1996 10:00:00" << QStringLiteral("29/02/1996 10:00:00");
}

void TestDateTime::normalisation()
{
    QFETCH(QString, odd);
    QFETCH(QString, plain);

    CMapRegional defaults;
    Platform::SetRegional(&defaults);
    // The text is split at its first blank. The two calls fill separate fields of the same object,
    // since a date leaves the time alone and a time leaves the date alone.
    auto parse = [](const QString& text) {
        CDateTime dt;
        dt.ParseDate(text.section(u' ', 0, 0));
        dt.ParseTime(text.section(u' ', 1));
        return dt;
    };
    const CDateTime oddDt = parse(odd);
    const CDateTime plainDt = parse(plain);
    QVERIFY(oddDt.IsValid());
    QVERIFY(plainDt.IsValid());
    int64_t oddSeconds = 0;
    // The two counts start out different, so they can be equal only if they were written.
    int64_t plainSeconds = 1;
    QVERIFY(oddDt.GetSeconds(&oddSeconds));
    QVERIFY(plainDt.GetSeconds(&plainSeconds));
    QVERIFY(oddSeconds > 0);
    QCOMPARE(oddSeconds, plainSeconds);

    // The normalised moment reads back as the plain date and time.
    CDateTime back;
    // The fields of oddDt keep the odd numbers; the plain date appears only after the way through
    // the count of seconds.
    back.SetFromSeconds(oddSeconds);
    QString text;
    QVERIFY(back.FormatDateTime(&text));
    QCOMPARE(text, plain);
}

void TestDateTime::refusedCounts_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("negative") << qint64(-1);
    QTest::newRow("very negative") << qint64(-86400LL * 365 * 30);
    // Zero is refused like the rest of 1970, so a count that was never filled in does not turn
    // into a date.
    QTest::newRow("zero is 1970") << qint64(0);
    // 22:59:59 UTC is 23:59:59 in Paris on 31 December 1970: the limit is drawn by the local year,
    // not by UTC.
    QTest::newRow("last second of 1970 local time") << qint64(Utc(1970, 12, 31, 22, 59, 59));
    QTest::newRow("middle of 1970") << qint64(Utc(1970, 6, 15, 12, 0, 0));
    // This count lies some 95000 years after 1970, and such a year does not fit in 16 bits; cut
    // short, it would pass for a different year.
    QTest::newRow("year beyond the 16-bit field") << qint64(3000000000000LL);
    QTest::newRow("beyond the calendar") << qint64(std::numeric_limits<int64_t>::max());
}

void TestDateTime::refusedCounts()
{
    QFETCH(qint64, seconds);
    CDateTime dt = Filled();
    // The object is valid before the call, so a refusal must clear the validity while it leaves
    // the six fields alone.
    dt.SetFromSeconds(seconds);
    QVERIFY(!dt.IsValid());
    // Fields kept as they were.
    QCOMPARE(int(dt.m_nDay), 9);
    QCOMPARE(int(dt.m_nMonth), 8);
    QCOMPARE(int(dt.m_nYear), 1999);
    QCOMPARE(int(dt.m_nHour), 7);
    QCOMPARE(int(dt.m_nMinute), 8);
    QCOMPARE(int(dt.m_nSecond), 9);
}

void TestDateTime::getSecondsInvalidWritesNothing()
{
    CDateTime dt = Filled();
    // A refused count is the way to an invalid object that still has its fields; even so, nothing
    // may be written to the caller's variable.
    dt.SetFromSeconds(-1);
    int64_t seconds = 12345;
    QVERIFY(!dt.GetSeconds(&seconds));
    QCOMPARE(seconds, int64_t(12345));
}

void TestDateTime::setNowUsesClock()
{
    CTestClock clock;
    // 13:30 UTC is 14:30 in Paris in March, which is the local time expected in the text.
    clock.SetSeconds(Utc(1996, 3, 5, 13, 30, 0));
    Platform::SetClock(&clock);

    CDateTime dt;
    dt.SetNow();
    CMapRegional defaults;
    Platform::SetRegional(&defaults);
    QString text;
    QVERIFY(dt.FormatDateTime(&text));
    QCOMPARE(text, QStringLiteral("05/03/1996 14:30:00"));

    // 90500 ms is one minute and 30.5 seconds; the half second is dropped, which gives 14:31:30.
    clock.AdvanceMs(90500);
    dt.SetNow();
    QVERIFY(dt.FormatDateTime(&text));
    QCOMPARE(text, QStringLiteral("05/03/1996 14:31:30"));

    // A clock standing in 1970 gives no moment.
    clock.SetSeconds(3600);
    dt.SetNow();
    QVERIFY(!dt.IsValid());
}

void TestDateTime::quickSecondsMatch_data()
{
    // The rows give no expected count: the slow and the quick conversion are compared with each
    // other, in zones and at times where a shortcut from a nearby offset could go astray.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<int>>("fields"); // day, month 1-12, year, hour, minute, second
    const QByteArray paris = "Europe/Paris";
    QTest::newRow("winter") << paris << QList<int>{15, 1, 2025, 12, 0, 0};
    QTest::newRow("summer") << paris << QList<int>{15, 7, 2025, 12, 0, 0};
    QTest::newRow("an hour before the spring change") << paris << QList<int>{30, 3, 2025, 1, 0, 0};
    // Clocks in Paris go from 2:00 straight to 3:00 on this day, so 2:30 does not exist and both
    // conversions must settle on the same moment for it.
    QTest::newRow("inside the skipped hour") << paris << QList<int>{30, 3, 2025, 2, 30, 0};
    QTest::newRow("just after the skipped hour") << paris << QList<int>{30, 3, 2025, 3, 0, 0};
    // Clocks go back from 3:00 to 2:00, so 2:30 comes twice and both conversions must choose the
    // same one of the two.
    QTest::newRow("inside the repeated hour") << paris << QList<int>{26, 10, 2025, 2, 30, 0};
    QTest::newRow("a day after the autumn change") << paris << QList<int>{27, 10, 2025, 2, 30, 0};
    QTest::newRow("31 February") << paris << QList<int>{31, 2, 2025, 8, 0, 0};
    QTest::newRow("hour 24") << paris << QList<int>{31, 12, 2025, 24, 0, 0};
    QTest::newRow("month 13") << paris << QList<int>{1, 13, 2025, 10, 0, 0};
    // The clock goes back by half an hour here, from 2:00 to 1:30, so 1:45 comes twice; assuming a
    // change of a full hour would miss this.
    QTest::newRow("half-hour change, repeated")
        << QByteArray("Australia/Lord_Howe") << QList<int>{6, 4, 2025, 1, 45, 0};
    QTest::newRow("half-hour change, far")
        << QByteArray("Australia/Lord_Howe") << QList<int>{1, 6, 2025, 1, 45, 0};
    // Samoa moved across the date line and had no 30 December 2011, so the offset jumps by a whole
    // day.
    QTest::newRow("a skipped day")
        << QByteArray("Pacific/Apia") << QList<int>{30, 12, 2011, 12, 0, 0};
    QTest::newRow("the day after it")
        << QByteArray("Pacific/Apia") << QList<int>{31, 12, 2011, 12, 0, 0};
    QTest::newRow("UTC") << QByteArray("UTC") << QList<int>{1, 1, 2030, 0, 0, 0};
}

void TestDateTime::quickSecondsMatch()
{
    QFETCH(QByteArray, zone);
    QFETCH(QList<int>, fields);
    qputenv("TZ", zone);
    tzset();
    CDateTime moment;
    moment.SetDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    int64_t exact = 0;
    QVERIFY(moment.GetSeconds(&exact));
    // Differs from the starting value of exact, so a quick count that was not written cannot pass
    // as a match.
    int64_t quick = -2;
    QVERIFY(moment.GetSecondsQuickly(&quick));
    // The zone is put back before the comparison, because a failed QCOMPARE leaves the function at
    // once and the zone belongs to the whole process.
    qputenv("TZ", "Europe/Paris");
    tzset();
    QCOMPARE(quick, exact);
    // Invalid: nothing written.
    int64_t untouched = 7;
    QVERIFY(!CDateTime().GetSecondsQuickly(&untouched));
    QCOMPARE(untouched, int64_t(7));
}

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
