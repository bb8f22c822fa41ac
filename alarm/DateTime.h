#pragma once

#include <QString>

#include <cstdint>

/**
 * A local (wall-clock) date and time with a valid flag, converted to and from a count of
 * seconds since 1970 and to and from text in the user's regional format. The regional
 * settings are read from Platform::Regional() at every call.
 */
class CDateTime
{
public:
    CDateTime() = default;
    CDateTime(const CDateTime& other) { *this = other; }
    /** Copies a valid source whole; an invalid source leaves this invalid and zeroed. */
    CDateTime& operator=(const CDateTime& other);

    /** day 1-31, month 1-12, year in full; hour, minute, second. Makes the object valid. */
    void SetDateTime(int day, int month, int year, int hour, int minute, int second);
    /**
     * Fills the groups (month 1-12) and returns true when valid; untouched otherwise.
     * A null pointer skips its value.
     */
    bool GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second) const;

    /** SetFromSeconds with the present calendar time of Platform::Clock(). */
    void SetNow();
    /**
     * Local broken-down time of the count. Negative counts, counts the conversion rejects,
     * moments before 1971 local time and years beyond the 16-bit year field make the
     * object invalid (fields kept).
     */
    void SetFromSeconds(int64_t seconds);
    /**
     * When valid, writes the count for the held local time (normalised as mktime does;
     * -1 when the conversion fails) and returns true; when not valid writes nothing.
     */
    bool GetSeconds(int64_t* seconds) const;

    /**
     * GetSeconds by the local-time conversion alone, which does not read the zone rules
     * again at every call as the conversion to seconds does: the same count wherever the
     * zone's offset stays the same for three hours either side of the moment; elsewhere
     * (near a change of offset) it is GetSeconds itself.
     */
    bool GetSecondsQuickly(int64_t* seconds) const;

    /**
     * The held fields counted as seconds of a calendar without time zones, out-of-range
     * fields carried over as the conversion to seconds does. Cheap (no zone rules are
     * read), for telling apart moments that are far from each other: two moments differ
     * from their true difference by at most the change of the zone's offset between them.
     * 0 when invalid.
     */
    int64_t WallClockSeconds() const;

    /**
     * Reads day, month and year from text split at the date separator "sDate", in the
     * order of the short date pattern "sShortDate"; hour, minute and second are kept.
     * Each piece gives its leading decimal digits (after blanks; none gives 0) stored into
     * the field's width as it comes. A year below 80 means 20xx, below 100 19xx. Valid
     * only when three pieces were read (the pieces read stay stored either way).
     * A pattern that does not split into three pieces at its separator is replaced by the
     * default pattern "dd/MM/yyyy" with the separator "/", for reading and writing alike.
     */
    void ParseDate(const QString& text);
    /**
     * Reads hour, minute and second (all three required) split at the characters of the
     * time separator "sTime", the seconds ending at a space or one of p, P, a, A; the
     * date is kept. A text with something after the end of the seconds and a p or P
     * anywhere is an afternoon text: hours 1-11 gain 12. On a 12-hour clock a text that
     * is not an afternoon text turns hour 12 into 0. An empty "sTime" counts as ":".
     */
    void ParseTime(const QString& text);

    /** The date in the regional short pattern into *out; empty text and false when invalid. */
    bool FormatDate(QString* out) const;
    /**
     * The time in the regional format into *out ("iTime", "iTLZero", "sTime", and the
     * designators "s1159"/"s2359" written directly after the seconds); empty text and
     * false when invalid.
     */
    bool FormatTime(QString* out) const;
    /** FormatDate, one space, FormatTime; empty text and false when invalid. */
    bool FormatDateTime(QString* out) const;

    bool IsValid() const { return m_bValid != 0; }

    int32_t m_bValid = 0;
    uint16_t m_nYear = 0;
    uint8_t m_nMonth = 0; // 0 = January
    uint8_t m_nDay = 0;
    uint8_t m_nHour = 0;
    uint8_t m_nMinute = 0;
    uint8_t m_nSecond = 0;
};
