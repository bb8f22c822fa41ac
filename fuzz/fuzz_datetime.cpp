// Fuzzes the reading of dates and times typed by the user, and what follows from a parsed
// value: writing it back, converting it to seconds and back, and copying it.
//
// Input: byte 0 picks the regional settings, byte 1 holds flags, bytes 2-9 a count of
// seconds; the rest is text, the date before the first line feed and the time after it
// (the same text for both when there is no line feed).
//
// Besides the sanitizers, the target checks what must hold for any input: a text written
// from in-range fields reads back as the same fields, and a count of seconds from a held
// date reads back as the same wall-clock time.

#include "alarm/DateTime.h"
#include "platform/Regional.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

struct Setting
{
    std::unique_ptr<CRegionalSettings> regional;
    bool dateReadsBack; // a date written from in-range fields reads back the same
    bool twoDigitYear;  // ... for years 1980-2079 only
    bool timeReadsBack; // a time written from in-range fields reads back the same
};

std::vector<Setting>& Settings()
{
    static std::vector<Setting> settings;
    return settings;
}

void Add(std::unique_ptr<CRegionalSettings> regional, bool date, bool twoDigits, bool time)
{
    Settings().push_back({std::move(regional), date, twoDigits, time});
}

std::unique_ptr<CRegionalSettings>
Map(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    auto map = std::make_unique<CMapRegional>();
    for (const auto& [key, value] : keys)
        map->Set(QString::fromLatin1(key), QString::fromUtf8(value));
    return map;
}

void Fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "invariant broken: %s [%s]\n", what, text.toUtf8().constData());
    std::abort();
}

struct Fields
{
    int day, month, year, hour, minute, second;
    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const CDateTime& dt)
{
    return {dt.m_nDay, dt.m_nMonth, dt.m_nYear, dt.m_nHour, dt.m_nMinute, dt.m_nSecond};
}

void CheckFormats(const CDateTime& dt)
{
    QString date = "x";
    QString time = "x";
    QString both = "x";
    const bool d = dt.FormatDate(&date);
    const bool t = dt.FormatTime(&time);
    const bool b = dt.FormatDateTime(&both);
    if (d != dt.IsValid() || t != dt.IsValid() || b != dt.IsValid())
        Fail("format result differs from the valid flag", both);
    if (!dt.IsValid() && (!date.isEmpty() || !time.isEmpty() || !both.isEmpty()))
        Fail("invalid object formatted to text", both);
    if (dt.IsValid() && both != date + u' ' + time)
        Fail("date and time are not the date, a space and the time", both);
}

void CheckReadsBack(const CDateTime& dt, const Setting& setting)
{
    if (!dt.IsValid())
        return;
    const Fields f = FieldsOf(dt);
    // Day and month are written in full whatever their value; a year below 100 would come
    // back in the 1900s or 2000s, a two-digit year only reads back inside 1980-2079.
    const bool yearOk = setting.twoDigitYear ? (f.year >= 1980 && f.year <= 2079) : f.year >= 100;
    if (setting.dateReadsBack && yearOk) {
        QString text;
        dt.FormatDate(&text);
        CDateTime back = dt;
        back.ParseDate(text);
        if (!back.IsValid() || FieldsOf(back) != f)
            Fail("date does not read back", text);
    }
    if (setting.timeReadsBack && f.hour <= 23) {
        QString text;
        dt.FormatTime(&text);
        CDateTime back = dt;
        back.ParseTime(text);
        if (!back.IsValid() || FieldsOf(back) != f)
            Fail("time does not read back", text);
    }
}

void CheckSeconds(const CDateTime& dt)
{
    int64_t seconds = 12345;
    if (!dt.GetSeconds(&seconds)) {
        if (seconds != 12345)
            Fail("invalid object wrote seconds", QString());
        return;
    }
    CDateTime moment;
    moment.SetFromSeconds(seconds);
    if (!moment.IsValid())
        return;
    if (moment.m_nYear < 1971)
        Fail("a moment before 1971 was accepted", QString::number(seconds));
    CheckFormats(moment);
    // The wall-clock time of a count survives another trip through mktime (the count may
    // move by an hour inside a repeated daylight-saving hour, the wall clock may not).
    int64_t again = -2;
    moment.GetSeconds(&again);
    CDateTime second;
    second.SetFromSeconds(again);
    if (!second.IsValid() || FieldsOf(second) != FieldsOf(moment))
        Fail("wall-clock time changed through seconds", QString::number(seconds));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    Add(Map({}), true, false, true);
    Add(Map({{"sShortDate", "M/d/yy"},
             {"iTime", "0"},
             {"iTLZero", "1"},
             {"s1159", "AM"},
             {"s2359", "PM"}}),
        true, true, true);
    Add(Map({{"sShortDate", "dd.MM.yyyy"}, {"sDate", "."}, {"iTLZero", "1"}}), true, false, true);
    Add(Map({{"sShortDate", "yyyy-M-d"}, {"sDate", "-"}, {"sTime", "."}}), true, false, true);
    Add(Map({{"sShortDate", "d//M//yyyy//x"},
             {"sTime", "h."},
             {"iTime", "0"},
             {"s1159", "a.m."},
             {"s2359", "p.m."}}),
        true, false, true);
    // Broken settings: no separator in the pattern, empty separators.
    Add(Map({{"sShortDate", "ddMMyyyy"}, {"sDate", ""}, {"sTime", ""}, {"iTime", "x"}}), true,
        false, true);
    // Settings that cannot read back what they write.
    Add(Map({{"sShortDate", "yy/yy/MMMM"},
             {"sTime", "pa"},
             {"iTime", "0"},
             {"s1159", "9p"},
             {"s2359", ""},
             {"iTLZero", "-7"}}),
        false, false, false);
    Add(std::make_unique<CLocaleRegional>(QStringLiteral("en_US")), true, false, true);
    Add(std::make_unique<CLocaleRegional>(QStringLiteral("fr_FR")), true, false, true);
    Add(std::make_unique<CLocaleRegional>(QStringLiteral("ko_KR")), true, false, true);
    Add(std::make_unique<CLocaleRegional>(QStringLiteral("dz_BT")), true, false, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const Setting& setting = Settings()[data[0] % Settings().size()];
    Platform::SetRegional(setting.regional.get());
    const uint8_t flags = data[1];
    data += 2;
    size -= 2;

    int64_t rawSeconds = 0;
    if ((flags & 4) && size >= 8) {
        std::memcpy(&rawSeconds, data, 8);
        data += 8;
        size -= 8;
    }

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lf = bytes.indexOf('\n');
    const QString dateText = QString::fromUtf8(lf < 0 ? bytes : bytes.left(lf));
    const QString timeText = QString::fromUtf8(lf < 0 ? bytes : bytes.mid(lf + 1));

    CDateTime dt;
    if (flags & 1)
        dt.SetDateTime(31, 12, 2024, 23, 59, 59);
    if (flags & 4)
        dt.SetFromSeconds(rawSeconds);
    if (!(flags & 8))
        dt.ParseDate(dateText);
    if (!(flags & 16))
        dt.ParseTime(timeText);

    CheckFormats(dt);
    CheckReadsBack(dt, setting);
    CheckSeconds(dt);

    // Copies: a valid source copies whole, an invalid one zeroes; self-assignment is inert.
    CDateTime copy(dt);
    if (copy.IsValid() != dt.IsValid() ||
        (copy.IsValid() ? FieldsOf(copy) != FieldsOf(dt) : FieldsOf(copy) != Fields{}))
        Fail("copy", dateText);
    const Fields before = FieldsOf(dt);
    CDateTime& alias = dt;
    dt = alias;
    if (FieldsOf(dt) != before)
        Fail("self-assignment changed the object", dateText);

    Platform::SetRegional(nullptr);
    return 0;
}
