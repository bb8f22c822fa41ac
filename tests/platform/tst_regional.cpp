/*
 * Checks that regional date and time settings are looked up correctly and that dates written with
 * them can be parsed again. The first tests read strings and integers from a map of keys; the next
 * derive those keys from named locales. Further tests install a provider through
 * Platform::SetRegional and let CDateTime format and parse with it, first against fixed texts,
 * then as a round trip over the locales Qt knows. The installed provider is shared state for the
 * whole process, so it has to be reset between tests.
 */
#include "platform/Regional.h"

#include "alarm/DateTime.h"

#include <QLocale>
#include <QTest>

#include <climits>

// Qt Test calls the private slots by name: a slot ending in _data fills the table for the test of
// the same name, which then runs once per row.
class TestRegional : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void mapGetString_data();
    void mapGetString();
    void mapGetInt_data();
    void mapGetInt();

    void localeKeys_data();
    void localeKeys();
    void userSees_data();
    void userSees();
    void everyLocaleReadsBack_data();
    void everyLocaleReadsBack();

    void installedProvider();
};

// Qt Test runs this after every test function and every data row, even when a check failed and
// returned early. The tests install addresses of local objects, so without the reset a later row
// would start with a pointer to a destroyed provider.
void TestRegional::cleanup()
{
    Platform::SetRegional(nullptr);
}

void TestRegional::mapGetString_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absent gives the default") << false << "" << 14 << "default";
    QTest::newRow("present and short") << true << "dd/MM/yyyy" << 14 << "dd/MM/yyyy";
    QTest::newRow("present, cut to maxChars") << true << "dd/MM/yyyy" << 1 << "d";
    // The limit counts characters of text with no room taken for a terminator: "abc" with a limit
    // of 3 stays whole.
    QTest::newRow("exactly maxChars") << true << "abc" << 3 << "abc";
    QTest::newRow("present but empty stays empty") << true << "" << 14 << "";
    QTest::newRow("maxChars 0 gives nothing") << true << "abc" << 0 << "";
    QTest::newRow("negative maxChars cuts nothing") << true << "abcdef" << -1 << "abcdef";
}

void TestRegional::mapGetString()
{
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(int, maxChars);
    QFETCH(QString, expected);

    CMapRegional regional;
    // An unrelated key keeps the map from being empty, so the absent row tests a missing key and
    // not merely an empty map.
    regional.Set("other", "x");
    if (present)
        regional.Set("sShortDate", value);
    QCOMPARE(regional.GetString("sShortDate", "default", maxChars), expected);
}

void TestRegional::mapGetInt_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("absent gives the default") << false << "" << -1;
    QTest::newRow("digits") << true << "12" << 12;
    QTest::newRow("leading digits only") << true << "12abc" << 12;
    QTest::newRow("zero") << true << "0" << 0;
    QTest::newRow("minus sign") << true << "-3" << -3;
    QTest::newRow("plus sign") << true << "+4" << 4;
    QTest::newRow("blanks before") << true << "  7" << 7;
    QTest::newRow("no digits gives the default") << true << "abc" << -1;
    QTest::newRow("empty gives the default") << true << "" << -1;
    QTest::newRow("sign alone gives the default") << true << "-" << -1;
    // 99999999999 is beyond the 2147483647 that a 32-bit int holds; the result must stop at the
    // limit instead of wrapping or falling back to the default.
    QTest::newRow("too large saturates") << true << "99999999999" << INT_MAX;
    QTest::newRow("too small saturates") << true << "-99999999999" << INT_MIN;
}

void TestRegional::mapGetInt()
{
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(int, expected);

    CMapRegional regional;
    if (present)
        regional.Set("iTime", value);
    QCOMPARE(regional.GetInt("iTime", -1), expected);
}

// Row names are locale names.
void TestRegional::localeKeys_data()
{
    QTest::addColumn<QString>("keys");

    // Day and month keep the widths of the locale; the year is always four digits.
    QTest::newRow("en_US")
        << "sShortDate=M/d/yyyy;sDate=/;sTime=:;iTime=0;iTLZero=0;s1159=AM;s2359=PM";
    QTest::newRow("fr_FR")
        << "sShortDate=dd/MM/yyyy;sDate=/;sTime=:;iTime=1;iTLZero=1;s1159=;s2359=";
    QTest::newRow("de_DE")
        << "sShortDate=dd.MM.yyyy;sDate=.;sTime=:;iTime=1;iTLZero=1;s1159=;s2359=";
    QTest::newRow("en_GB")
        << "sShortDate=dd/MM/yyyy;sDate=/;sTime=:;iTime=1;iTLZero=1;s1159=;s2359=";
    // Year first, hour without a leading zero.
    QTest::newRow("ja_JP")
        << "sShortDate=yyyy/MM/dd;sDate=/;sTime=:;iTime=1;iTLZero=0;s1159=;s2359=";
    QTest::newRow("sv_SE")
        << "sShortDate=yyyy-MM-dd;sDate=-;sTime=:;iTime=1;iTLZero=1;s1159=;s2359=";
    // A dot between hours and minutes.
    QTest::newRow("fi_FI") << "sShortDate=d.M.yyyy;sDate=.;sTime=.;iTime=1;iTLZero=0;s1159=;s2359=";
    // Designators that read back are kept as the locale writes them.
    QTest::newRow("en_AU")
        << "sShortDate=d/M/yyyy;sDate=/;sTime=:;iTime=0;iTLZero=0;s1159=am;s2359=pm";
    QTest::newRow("en_CA")
        << "sShortDate=yyyy-MM-dd;sDate=-;sTime=:;iTime=0;iTLZero=0;s1159=a.m.;s2359=p.m.";
    // Designators the reader cannot tell apart by the letter p become AM and PM: Korean
    // texts, and an AM text with a P in it.
    QTest::newRow("ko_KR")
        << "sShortDate=yyyy.M.d;sDate=.;sTime=:;iTime=0;iTLZero=0;s1159=AM;s2359=PM";
    QTest::newRow("ms_MY")
        << "sShortDate=d/MM/yyyy;sDate=/;sTime=:;iTime=0;iTLZero=0;s1159=AM;s2359=PM";
    // Direction marks around the separator are not the separator.
    QTest::newRow("ar_EG")
        << "sShortDate=d/M/yyyy;sDate=/;sTime=:;iTime=0;iTLZero=0;s1159=AM;s2359=PM";
    // A quoted suffix after the year is dropped.
    QTest::newRow("bg_BG")
        << "sShortDate=d.MM.yyyy;sDate=.;sTime=:;iTime=1;iTLZero=0;s1159=;s2359=";
    // Fields apart only by blanks ("d MMM yyyy"): the date takes the default form.
    QTest::newRow("C") << "sTime=:;iTime=1;iTLZero=1;s1159=;s2359=";
}

// Rebuilds the expected map from the row's text and compares it whole, so an extra key fails as
// surely as a missing or different one. The row tag is also the locale name passed to the
// constructor, so renaming a row changes what is tested.
void TestRegional::localeKeys()
{
    QFETCH(QString, keys);
    QMap<QString, QString> expected;
    for (const QString& pair : keys.split(u';')) {
        const qsizetype eq = pair.indexOf(u'=');
        // Cuts at the first equals sign: "s1159=" has it at index 5, giving the key "s1159" with
        // an empty value. Such a key is present but empty, which differs from the date keys left
        // out of the C row.
        expected.insert(pair.left(eq), pair.mid(eq + 1));
    }

    const CLocaleRegional regional(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(regional.Keys(), expected);
    // The keys answer through the reading operations as the date code reads them.
    QCOMPARE(regional.GetString("sShortDate", "absent", 14),
             expected.value("sShortDate", "absent"));
    QCOMPARE(regional.GetString("sDate", "absent", 1), expected.value("sDate", "absent"));
    QCOMPARE(regional.GetInt("iTime", -1), expected["iTime"].toInt());
    QCOMPARE(regional.GetInt("iTLZero", -1), expected["iTLZero"].toInt());
    QCOMPARE(regional.GetString("s2359", "absent", 29), expected["s2359"]);
}

void TestRegional::userSees_data()
{
    QTest::addColumn<QString>("shown");

    QTest::newRow("en_US") << "3/5/1996 2:30:05PM";
    QTest::newRow("fr_FR") << "05/03/1996 14:30:05";
    QTest::newRow("de_DE") << "05.03.1996 14:30:05";
    QTest::newRow("en_GB") << "05/03/1996 14:30:05";
    QTest::newRow("ja_JP") << "1996/03/05 14:30:05";
    // Date and time both use the dot here, so the blank between them is what lets userSees
    // separate the two.
    QTest::newRow("fi_FI") << "5.3.1996 14.30.05";
    // The locale of LANG=C.UTF-8 writes no separator between its date fields.
    QTest::newRow("C") << "05/03/1996 14:30:05";
}

// Formats 5 March 1996, 14:30:05 and parses the text back. CDateTime is handed no provider, so the
// installed one is how the locale reaches it, and regional has to stay alive until the last parse.
void TestRegional::userSees()
{
    QFETCH(QString, shown);

    const CLocaleRegional regional(QString::fromLatin1(QTest::currentDataTag()));
    Platform::SetRegional(&regional);
    CDateTime dt;
    dt.SetDateTime(5, 3, 1996, 14, 30, 5);
    QString text;
    QVERIFY(dt.FormatDateTime(&text));
    QCOMPARE(text, shown);

    // What the user sees is what the user may type.
    const qsizetype space = shown.indexOf(u' ');
    // The first blank ends the date: "3/5/1996 2:30:05PM" splits into "3/5/1996" and "2:30:05PM".
    // This needs rows with no blank inside the date.
    CDateTime typed;
    typed.ParseDate(shown.left(space));
    typed.ParseTime(shown.mid(space + 1));
    QVERIFY(typed.IsValid());
    QCOMPARE(int(typed.m_nDay), 5);
    // m_nMonth counts from zero while SetDateTime takes months from one, so March goes in as 3 and
    // is read as 2.
    QCOMPARE(int(typed.m_nMonth), 2);
    QCOMPARE(int(typed.m_nYear), 1996);
    QCOMPARE(int(typed.m_nHour), 14);
}

void TestRegional::everyLocaleReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Guards against a nearly empty locale list, with which the round trip would pass while
    // checking next to nothing.
    QVERIFY(all.size() > 100);
    QSet<QString> seen;
    for (const QLocale& locale : all) {
        const QString name = locale.name();
        // QLocale::name() gives language and territory without the script, so locales differing in
        // script alone share a name; the set keeps row tags unique.
        if (!seen.contains(name)) {
            seen.insert(name);
            QTest::newRow(qPrintable(name)) << name;
        }
    }
}

// Makes 96 round trips per locale, 4 dates by 24 hours. Hours 0 and 12 matter most on a 12-hour
// clock, where both are shown as twelve and the designator alone tells them apart.
void TestRegional::everyLocaleReadsBack()
{
    QFETCH(QString, locale);
    const CLocaleRegional regional(locale);
    Platform::SetRegional(&regional);
    // Dates with day and month that a swap would change, and every hour of the day.
    const int dates[][3] = {{5, 3, 1996}, {31, 12, 2079}, {1, 10, 1980}, {28, 2, 2024}};
    for (const auto& date : dates) {
        for (int hour = 0; hour < 24; ++hour) {
            CDateTime dt;
            dt.SetDateTime(date[0], date[1], date[2], hour, 59, 1);
            QString dateText;
            QString timeText;
            QVERIFY(dt.FormatDate(&dateText));
            QVERIFY(dt.FormatTime(&timeText));
            // Both parses fill the same object, and the checks come after the second, so parsing
            // the time must leave the date intact. Date and time stay separate strings, which
            // avoids splitting at a blank that a locale might use itself.
            CDateTime back;
            back.ParseDate(dateText);
            back.ParseTime(timeText);
            const QString shown = dateText + " " + timeText;
            QVERIFY2(back.IsValid(), qPrintable(shown));
            QVERIFY2(back.m_nDay == date[0] && back.m_nMonth + 1 == date[1] &&
                         back.m_nYear == date[2],
                     qPrintable(shown));
            QVERIFY2(back.m_nHour == hour && back.m_nMinute == 59 && back.m_nSecond == 1,
                     qPrintable(shown));
        }
    }
}

// Walks through the three states in order: nothing installed, a map installed, and the map removed
// again. The first comparison relies on no provider being left over from an earlier test.
void TestRegional::installedProvider()
{
    // Without an installed provider the user's locale answers.
    const CLocaleRegional user;
    QCOMPARE(Platform::Regional().GetString("sShortDate", "absent", 14),
             user.GetString("sShortDate", "absent", 14));
    QCOMPARE(Platform::Regional().GetInt("iTime", -5), user.GetInt("iTime", -5));

    CMapRegional map({{"sShortDate", "yy|MM|dd"}});
    Platform::SetRegional(&map);
    // Comparing addresses proves that the installed object itself is returned, not a copy; the
    // cast gives both sides the same pointer type for QCOMPARE.
    QCOMPARE(&Platform::Regional(), static_cast<const CRegionalSettings*>(&map));
    QCOMPARE(Platform::Regional().GetString("sShortDate", "absent", 14), QString("yy|MM|dd"));
    // The map lacks iTime, so the caller's default of -5 comes back: an installed provider is not
    // topped up from the user's locale.
    QCOMPARE(Platform::Regional().GetInt("iTime", -5), -5);

    Platform::SetRegional(nullptr);
    QVERIFY(&Platform::Regional() != static_cast<const CRegionalSettings*>(&map));
    QCOMPARE(Platform::Regional().GetString("sShortDate", "absent", 14),
             user.GetString("sShortDate", "absent", 14));
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRegional)
#include "tst_regional.moc"
