#include "DateTime.h"

#include "platform/Clock.h"
#include "platform/Regional.h"

#include <QStringView>

#include <ctime>
#include <limits>

namespace {

const QString kDefaultPattern = QStringLiteral("dd/MM/yyyy");
const QChar kDefaultDateSeparator = u'/';
const QString kDefaultTimeSeparator = QStringLiteral(":");

// Splits text as strtok does: delimiters before a piece are skipped, a piece runs to the
// next delimiter (which is consumed) or to the end of the text.
class CSplitter
{
public:
    explicit CSplitter(QStringView text) : m_text(text) {}

    /** The next piece, or false when only delimiters remain. */
    bool Next(QStringView delimiters, QStringView* piece)
    {
        while (m_pos < m_text.size() && delimiters.contains(m_text[m_pos]))
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && !delimiters.contains(m_text[m_pos]))
            ++m_pos;
        *piece = m_text.mid(start, m_pos - start);
        m_ended = m_pos; // the delimiter that ended the piece, or the end of the text
        if (m_pos < m_text.size())
            ++m_pos;
        return true;
    }

    /** Skips the characters of set at the current place. */
    void Skip(QStringView set)
    {
        while (m_pos < m_text.size() && set.contains(m_text[m_pos]))
            ++m_pos;
    }

    /** Whether at least one character follows the delimiter that ended the last piece. */
    bool AnythingAfterLastEnd() const { return m_ended + 1 < m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    qsizetype m_ended = 0;
};

// The leading decimal digits of a piece (after blanks), kept modulo 2^32 so that storing
// the result into a narrower field keeps the low bits of the number as written.
uint32_t LeadingNumber(QStringView piece)
{
    qsizetype i = 0;
    while (i < piece.size() && (piece[i] == u' ' || piece[i] == u'\t'))
        ++i;
    uint32_t value = 0;
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9'; ++i)
        value = value * 10u + static_cast<uint32_t>(piece[i].unicode() - u'0');
    return value;
}

struct DatePattern
{
    QChar separator;
    QChar letter[3];
    qsizetype length[3] = {0, 0, 0};
};

bool SplitPattern(const QString& pattern, QChar separator, DatePattern* out)
{
    const QString delimiters(separator);
    CSplitter splitter(pattern);
    for (int i = 0; i < 3; ++i) {
        QStringView piece;
        if (!splitter.Next(delimiters, &piece))
            return false;
        out->letter[i] = piece[0];
        out->length[i] = piece.size();
    }
    out->separator = separator;
    return true;
}

// The three fields of the regional short date pattern. A pattern that does not give
// three pieces at its separator (or an empty separator) falls back to the default.
DatePattern ReadDatePattern()
{
    const CRegionalSettings& regional = Platform::Regional();
    const QString separator =
        regional.GetString(QStringLiteral("sDate"), QString(kDefaultDateSeparator), 1);
    const QString pattern = regional.GetString(QStringLiteral("sShortDate"), kDefaultPattern, 14);
    DatePattern result;
    if (!separator.isEmpty() && SplitPattern(pattern, separator[0], &result))
        return result;
    SplitPattern(kDefaultPattern, kDefaultDateSeparator, &result);
    return result;
}

QString TimeSeparator(const CRegionalSettings& regional)
{
    const QString separator = regional.GetString(QStringLiteral("sTime"), kDefaultTimeSeparator, 9);
    return separator.isEmpty() ? kDefaultTimeSeparator : separator;
}

QString Decimal(int value)
{
    return QString::number(value);
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

} // namespace

CDateTime& CDateTime::operator=(const CDateTime& other)
{
    if (this == &other)
        return *this;
    if (other.m_bValid) {
        m_bValid = 1;
        m_nYear = other.m_nYear;
        m_nMonth = other.m_nMonth;
        m_nDay = other.m_nDay;
        m_nHour = other.m_nHour;
        m_nMinute = other.m_nMinute;
        m_nSecond = other.m_nSecond;
    } else {
        m_bValid = 0;
        m_nYear = 0;
        m_nMonth = 0;
        m_nDay = 0;
        m_nHour = 0;
        m_nMinute = 0;
        m_nSecond = 0;
    }
    return *this;
}

void CDateTime::SetDateTime(int day, int month, int year, int hour, int minute, int second)
{
    // Stored into the field widths as given; out-of-range values are normalised only by
    // the conversion to seconds.
    m_nDay = static_cast<uint8_t>(day);
    m_nMonth = static_cast<uint8_t>(month - 1);
    m_nYear = static_cast<uint16_t>(year);
    m_nHour = static_cast<uint8_t>(hour);
    m_nMinute = static_cast<uint8_t>(minute);
    m_nSecond = static_cast<uint8_t>(second);
    m_bValid = 1;
}

bool CDateTime::GetDateTime(int* day, int* month, int* year, int* hour, int* minute,
                            int* second) const
{
    if (!m_bValid)
        return false;
    if (day)
        *day = m_nDay;
    if (month)
        *month = m_nMonth + 1;
    if (year)
        *year = m_nYear;
    if (hour)
        *hour = m_nHour;
    if (minute)
        *minute = m_nMinute;
    if (second)
        *second = m_nSecond;
    return true;
}

void CDateTime::SetNow()
{
    SetFromSeconds(Platform::Clock().Seconds());
}

void CDateTime::SetFromSeconds(int64_t seconds)
{
    if (seconds < 0 || seconds > std::numeric_limits<time_t>::max()) {
        m_bValid = 0;
        return;
    }
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    if (!localtime_r(&t, &local)) {
        m_bValid = 0;
        return;
    }
    // Moments in 1970 local time are refused, and so are years the 16-bit field cannot
    // hold (they would come back as another year).
    const int64_t year = int64_t(local.tm_year) + 1900;
    if (year < 1971 || year > std::numeric_limits<uint16_t>::max() || local.tm_mon < 0 ||
        local.tm_mon > 11 || local.tm_mday < 0 || local.tm_mday > 31 || local.tm_hour < 0 ||
        local.tm_hour > 23 || local.tm_min < 0 || local.tm_min > 59 || local.tm_sec < 0 ||
        local.tm_sec > 59) {
        m_bValid = 0;
        return;
    }
    m_nYear = static_cast<uint16_t>(year);
    m_nMonth = static_cast<uint8_t>(local.tm_mon);
    m_nDay = static_cast<uint8_t>(local.tm_mday);
    m_nHour = static_cast<uint8_t>(local.tm_hour);
    m_nMinute = static_cast<uint8_t>(local.tm_min);
    m_nSecond = static_cast<uint8_t>(local.tm_sec);
    m_bValid = 1;
}

bool CDateTime::GetSeconds(int64_t* seconds) const
{
    if (!m_bValid)
        return false;
    tm local{};
    local.tm_year = int(m_nYear) - 1900;
    local.tm_mon = m_nMonth;
    local.tm_mday = m_nDay;
    local.tm_hour = m_nHour;
    local.tm_min = m_nMinute;
    local.tm_sec = m_nSecond;
    local.tm_wday = 0;
    local.tm_yday = 0;
    local.tm_isdst = -1; // the library decides whether daylight saving applies
    const time_t t = mktime(&local);
    if (seconds)
        *seconds = static_cast<int64_t>(t);
    return true;
}

namespace {

/** The zone's offset from UTC at a moment, in seconds; false when it cannot be told. */
bool OffsetAt(int64_t seconds, int64_t* offset)
{
    if (seconds < 0 || seconds > std::numeric_limits<time_t>::max())
        return false;
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    if (!localtime_r(&t, &local))
        return false;
    *offset = local.tm_gmtoff;
    return true;
}

} // namespace

bool CDateTime::GetSecondsQuickly(int64_t* seconds) const
{
    if (!m_bValid)
        return false;
    const int64_t wall = WallClockSeconds();
    // The moment whose local time is the wall-clock count, found from the offsets: first
    // the offset at the count read as a moment, then the offset at that estimate.
    int64_t offset = 0;
    int64_t moment = 0;
    int64_t before = 0;
    int64_t after = 0;
    constexpr int64_t kSpan = 3 * 3600;
    if (OffsetAt(wall, &offset) && OffsetAt(wall - offset, &offset)) {
        moment = wall - offset;
        // With the same offset all around, the local time is neither skipped nor repeated
        // there, and this is the one moment the conversion to seconds gives as well.
        if (OffsetAt(moment - kSpan, &before) && OffsetAt(moment + kSpan, &after) &&
            before == offset && after == offset) {
            if (seconds)
                *seconds = moment;
            return true;
        }
    }
    return GetSeconds(seconds);
}

int64_t CDateTime::WallClockSeconds() const
{
    if (!m_bValid)
        return 0;
    // Days from 1 January 1970 of the first of the month (the month index may run past
    // December, as text can give it).
    int64_t y = int64_t(m_nYear) + m_nMonth / 12;
    const int64_t m = m_nMonth % 12 + 1;
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468 + (int64_t(m_nDay) - 1);
    return days * 86400 + int64_t(m_nHour) * 3600 + int64_t(m_nMinute) * 60 + m_nSecond;
}

void CDateTime::ParseDate(const QString& text)
{
    const DatePattern pattern = ReadDatePattern();
    m_bValid = 0;
    const QString delimiters(pattern.separator);
    CSplitter splitter(text);
    for (int i = 0; i < 3; ++i) {
        QStringView piece;
        if (!splitter.Next(delimiters, &piece))
            return; // fewer than three pieces: invalid, the pieces read stay stored
        const uint32_t number = LeadingNumber(piece);
        if (pattern.letter[i] == u'M') {
            m_nMonth = static_cast<uint8_t>(number - 1);
        } else if (pattern.letter[i] == u'd') {
            m_nDay = static_cast<uint8_t>(number);
        } else {
            uint16_t year = static_cast<uint16_t>(number);
            if (year < 80)
                year += 2000;
            else if (year < 100)
                year += 1900;
            m_nYear = year;
        }
    }
    m_bValid = 1;
}

void CDateTime::ParseTime(const QString& text)
{
    const CRegionalSettings& regional = Platform::Regional();
    const int clock = regional.GetInt(QStringLiteral("iTime"), -1);
    const QString separator = TimeSeparator(regional);
    m_bValid = 0;

    CSplitter splitter(text);
    QStringView hour;
    QStringView minute;
    QStringView second;
    if (!splitter.Next(separator, &hour) || !splitter.Next(separator, &minute))
        return;
    // The seconds begin after the whole separator, not only after its first character, so
    // that a separator of several characters ("h.") reads back what FormatTime writes.
    splitter.Skip(separator);
    if (!splitter.Next(u" pPaA", &second))
        return;
    const bool afternoon =
        splitter.AnythingAfterLastEnd() && text.contains(u'p', Qt::CaseInsensitive);

    m_nHour = static_cast<uint8_t>(LeadingNumber(hour));
    m_nMinute = static_cast<uint8_t>(LeadingNumber(minute));
    m_nSecond = static_cast<uint8_t>(LeadingNumber(second));
    if (afternoon && m_nHour >= 1 && m_nHour <= 11)
        m_nHour += 12;
    else if (clock == 0 && !afternoon && m_nHour == 12)
        m_nHour = 0;
    m_bValid = 1;
}

bool CDateTime::FormatDate(QString* out) const
{
    if (out)
        out->clear();
    if (!m_bValid)
        return false;
    const DatePattern pattern = ReadDatePattern();
    QString text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += pattern.separator;
        const bool single = pattern.length[i] == 1;
        if (pattern.letter[i] == u'd')
            text += single ? Decimal(m_nDay) : TwoDigits(m_nDay);
        else if (pattern.letter[i] == u'M')
            text += single ? Decimal(m_nMonth + 1) : TwoDigits(m_nMonth + 1);
        else if (pattern.length[i] == 2)
            text += Decimal(m_nYear).mid(2, 2); // the last two digits of a 4-digit year
        else
            text += QStringLiteral("%1").arg(int(m_nYear), 4, 10, QChar(u' '));
    }
    if (out)
        *out = text;
    return true;
}

bool CDateTime::FormatTime(QString* out) const
{
    if (out)
        out->clear();
    if (!m_bValid)
        return false;
    const CRegionalSettings& regional = Platform::Regional();
    const int clock = regional.GetInt(QStringLiteral("iTime"), -1);
    const bool leadingZero = regional.GetInt(QStringLiteral("iTLZero"), 0) != 0;
    const QString separator = TimeSeparator(regional);
    const QString morning = regional.GetString(QStringLiteral("s1159"), QString(), 29);

    int hour = m_nHour;
    QString designator = morning;
    if (clock == 0) {
        hour = (m_nHour == 0 || m_nHour == 12) ? 12 : m_nHour % 12;
        if (m_nHour >= 12)
            designator = regional.GetString(QStringLiteral("s2359"), QString(), 29);
    }
    const QString text = (leadingZero ? TwoDigits(hour) : Decimal(hour)) + separator +
                         TwoDigits(m_nMinute) + separator + TwoDigits(m_nSecond) + designator;
    if (out)
        *out = text;
    return true;
}

bool CDateTime::FormatDateTime(QString* out) const
{
    if (out)
        out->clear();
    QString date;
    QString time;
    if (!FormatDate(&date) || !FormatTime(&time))
        return false;
    if (out)
        *out = date + u' ' + time;
    return true;
}
