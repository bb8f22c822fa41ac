#pragma once

#include <QMap>
#include <QString>

/**
 * The regional date and time settings, answered under the key names of the Windows
 * "intl" section ("sShortDate", "sDate", "sTime", "iTime", "iTLZero", "s1159", "s2359").
 * Read at every use; nothing is cached by the callers.
 */
class CRegionalSettings
{
public:
    virtual ~CRegionalSettings() = default;
    /**
     * The text of key cut to maxChars characters (a negative maxChars cuts nothing), or
     * def as given when the key is absent. A key present with empty text answers "".
     */
    virtual QString GetString(const QString& key, const QString& def, int maxChars) const = 0;
    /**
     * The number of key: its leading decimal digits after optional blanks and one optional
     * sign, saturated to the range of int. def when the key is absent or has no digits.
     */
    virtual int GetInt(const QString& key, int def) const = 0;
};

/**
 * The settings of a locale turned into the "intl" keys:
 * - "sShortDate": the day, month and year of the locale's short date format, in its order,
 *   joined by "sDate". Day and month keep the locale's widths (d or dd, M or MM; a month
 *   written by name becomes MM); the year is always written yyyy, so that a date reads the
 *   same in every century and never depends on the two-digit window of the parser.
 *   en_US gives "M/d/yyyy", fr_FR "dd/MM/yyyy", de_DE "dd.MM.yyyy", ja_JP "yyyy/MM/dd".
 * - "sDate": the first character between the first two date fields that is not blank.
 *   Fields apart only by blanks give neither key (so "dd/MM/yyyy" and "/" apply).
 * - "sTime": the text between hour and minute of the locale's short time format, without
 *   blanks (":" when that leaves nothing usable).
 * - "iTime": 0 when the locale writes an AM/PM designator (12-hour clock), else 1.
 * - "iTLZero": 1 when the hour is written with two digits (hh or HH), else 0.
 * - "s1159", "s2359": the locale's AM and PM texts on a 12-hour clock, "" on a 24-hour one.
 *   Times are read back by the letter p (see CDateTime::ParseTime); when the locale's
 *   texts cannot be read back that way (no p in the PM text, a p in the AM text...),
 *   "AM" and "PM" are used instead, so that every time written can be read again.
 * A key whose value cannot be derived (a date format without day, month and year, a
 * separator that would not split) is absent, so the reader takes its default.
 * The locale is read once, at construction.
 */
class CLocaleRegional : public CRegionalSettings
{
public:
    CLocaleRegional();
    /** For a given locale rather than the system's (tests, or an explicit choice). */
    explicit CLocaleRegional(const QString& localeName);
    QString GetString(const QString& key, const QString& def, int maxChars) const override;
    int GetInt(const QString& key, int def) const override;
    /** All keys this locale answers, with their values. */
    QMap<QString, QString> Keys() const { return m_keys; }

private:
    QMap<QString, QString> m_keys;
};

/** Settings given as a map of key to text; a key missing from the map is absent. */
class CMapRegional : public CRegionalSettings
{
public:
    explicit CMapRegional(QMap<QString, QString> keys = {}) : m_keys(std::move(keys)) {}
    QString GetString(const QString& key, const QString& def, int maxChars) const override;
    int GetInt(const QString& key, int def) const override;
    void Set(const QString& key, const QString& value) { m_keys[key] = value; }

private:
    QMap<QString, QString> m_keys;
};

namespace Platform {
/** The regional settings in use: the user's locale unless a test installed others. */
const CRegionalSettings& Regional();
/** Installs settings (not owned); nullptr restores the user's locale. */
void SetRegional(const CRegionalSettings* regional);
} // namespace Platform
