#include "Regional.h"

#include <QLocale>

#include <atomic>
#include <climits>
#include <vector>

namespace {

QString CutString(const QMap<QString, QString>& keys, const QString& key, const QString& def,
                  int maxChars)
{
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return def;
    if (maxChars < 0 || it->size() <= maxChars)
        return *it;
    return it->left(maxChars);
}

int LeadingInt(const QMap<QString, QString>& keys, const QString& key, int def)
{
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return def;
    const QString& text = *it;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > int64_t(INT_MAX) + 1)
            value = int64_t(INT_MAX) + 1; // saturate, keep reading the digits
    }
    if (i == firstDigit)
        return def;
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

// One element of a QLocale date or time format: a run of one pattern letter, or literal
// text (quoted text and everything that is not a pattern letter).
struct FormatToken
{
    QChar letter; // null for literal text
    int length = 0;
    QString text;
};

std::vector<FormatToken> Tokenize(const QString& format)
{
    static const QString patternLetters = QStringLiteral("dMyHhmszaAt");
    std::vector<FormatToken> tokens;
    auto addLiteral = [&tokens](QChar c) {
        if (tokens.empty() || !tokens.back().letter.isNull())
            tokens.push_back({});
        tokens.back().text += c;
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c == u'\'') {
            if (i + 1 < format.size() && format[i + 1] == u'\'') {
                addLiteral(c);
                i += 2;
                continue;
            }
            ++i;
            while (i < format.size()) {
                if (format[i] == u'\'') {
                    if (i + 1 < format.size() && format[i + 1] == u'\'') {
                        addLiteral(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                addLiteral(format[i++]);
            }
            continue;
        }
        if (patternLetters.contains(c)) {
            qsizetype j = i;
            while (j < format.size() && format[j] == c)
                ++j;
            tokens.push_back({c, int(j - i), format.mid(i, j - i)});
            i = j;
            continue;
        }
        addLiteral(c);
        ++i;
    }
    return tokens;
}

bool IsBlankOrMark(QChar c)
{
    // Bidirectional marks (U+200F in Arabic formats) and spaces only decorate a separator.
    return c.isSpace() || c.category() == QChar::Other_Format;
}

QString StripBlanks(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (!IsBlankOrMark(c))
            out += c;
    return out;
}

// Fills "sShortDate" and "sDate" from a short date format; leaves them absent when the
// format has no plain day, month and year or no usable separator.
void AddDateKeys(const QString& format, QMap<QString, QString>* keys)
{
    const std::vector<FormatToken> tokens = Tokenize(format);
    QStringList pieces;
    QString between; // literal text between the first and the second field
    bool seen[3] = {false, false, false};
    for (const FormatToken& t : tokens) {
        if (t.letter.isNull()) {
            if (pieces.size() == 1)
                between += t.text;
            continue;
        }
        QString piece;
        if (t.letter == u'd' && t.length <= 2) {
            piece = t.length == 1 ? QStringLiteral("d") : QStringLiteral("dd");
            if (seen[0])
                return;
            seen[0] = true;
        } else if (t.letter == u'M') {
            piece = t.length == 1 ? QStringLiteral("M") : QStringLiteral("MM");
            if (seen[1])
                return;
            seen[1] = true;
        } else if (t.letter == u'y') {
            piece = QStringLiteral("yyyy");
            if (seen[2])
                return;
            seen[2] = true;
        } else {
            continue; // day names and anything else that is not a number of the date
        }
        pieces << piece;
    }
    if (pieces.size() != 3)
        return;

    QChar separator;
    for (QChar c : between) {
        if (!IsBlankOrMark(c)) {
            separator = c;
            break;
        }
    }
    // Fields apart only by blanks (a month written by name, as in "d MMM yyyy") would read
    // as a row of numbers once the month is a number: such a locale takes the default.
    if (separator.isNull() || separator.isDigit())
        return;
    keys->insert(QStringLiteral("sShortDate"), pieces.join(separator));
    keys->insert(QStringLiteral("sDate"), QString(separator));
}

// Whether a time written "h:mm:ss" followed directly by the designator is read back as
// morning for am and afternoon for pm: the reader ends the seconds at a space or one of
// the letters p, P, a, A, takes the text as afternoon when something follows that letter
// and a p stands anywhere.
bool DesignatorsReadBack(const QString& am, const QString& pm)
{
    auto startsWithDigit = [](const QString& s) { return !s.isEmpty() && s[0].isDigit(); };
    if (startsWithDigit(am) || startsWithDigit(pm))
        return false;
    if (am.contains(u'p', Qt::CaseInsensitive) || !pm.contains(u'p', Qt::CaseInsensitive))
        return false;
    static const QString enders = QStringLiteral(" pPaA");
    for (qsizetype i = 0; i < pm.size(); ++i)
        if (enders.contains(pm[i]))
            return i + 1 < pm.size();
    return false;
}

void AddTimeKeys(const QLocale& locale, QMap<QString, QString>* keys)
{
    const std::vector<FormatToken> tokens = Tokenize(locale.timeFormat(QLocale::ShortFormat));
    bool twelveHour = false;
    int hourLength = 0;
    QString between;
    enum
    {
        BeforeHour,
        AfterHour,
        AfterMinute
    } state = BeforeHour;
    for (const FormatToken& t : tokens) {
        if (t.letter == u'a' || t.letter == u'A')
            twelveHour = true;
        if (state == BeforeHour && (t.letter == u'h' || t.letter == u'H')) {
            hourLength = t.length;
            state = AfterHour;
        } else if (state == AfterHour) {
            if (t.letter == u'm')
                state = AfterMinute;
            else if (t.letter.isNull())
                between += t.text;
        }
    }

    QString separator = StripBlanks(between).left(9);
    bool usable = !separator.isEmpty();
    for (QChar c : separator)
        if (c.isDigit() || c == u'p' || c == u'P')
            usable = false;
    keys->insert(QStringLiteral("sTime"), usable ? separator : QStringLiteral(":"));
    keys->insert(QStringLiteral("iTime"), twelveHour ? QStringLiteral("0") : QStringLiteral("1"));
    keys->insert(QStringLiteral("iTLZero"),
                 hourLength >= 2 ? QStringLiteral("1") : QStringLiteral("0"));

    QString am;
    QString pm;
    if (twelveHour) {
        am = locale.amText().left(29);
        pm = locale.pmText().left(29);
        if (!DesignatorsReadBack(am, pm)) {
            am = QStringLiteral("AM");
            pm = QStringLiteral("PM");
        }
    }
    keys->insert(QStringLiteral("s1159"), am);
    keys->insert(QStringLiteral("s2359"), pm);
}

QMap<QString, QString> KeysOf(const QLocale& locale)
{
    QMap<QString, QString> keys;
    AddDateKeys(locale.dateFormat(QLocale::ShortFormat), &keys);
    AddTimeKeys(locale, &keys);
    return keys;
}

std::atomic<const CRegionalSettings*> g_pRegional{nullptr};

} // namespace

CLocaleRegional::CLocaleRegional() : m_keys(KeysOf(QLocale::system()))
{
}

CLocaleRegional::CLocaleRegional(const QString& localeName) : m_keys(KeysOf(QLocale(localeName)))
{
}

QString CLocaleRegional::GetString(const QString& key, const QString& def, int maxChars) const
{
    return CutString(m_keys, key, def, maxChars);
}

int CLocaleRegional::GetInt(const QString& key, int def) const
{
    return LeadingInt(m_keys, key, def);
}

QString CMapRegional::GetString(const QString& key, const QString& def, int maxChars) const
{
    return CutString(m_keys, key, def, maxChars);
}

int CMapRegional::GetInt(const QString& key, int def) const
{
    return LeadingInt(m_keys, key, def);
}

namespace Platform {

const CRegionalSettings& Regional()
{
    // The locale of a process does not change while it runs, so it is read once.
    static const CLocaleRegional userLocale;
    if (const CRegionalSettings* regional = g_pRegional.load(std::memory_order_acquire))
        return *regional;
    return userLocale;
}

void SetRegional(const CRegionalSettings* regional)
{
    g_pRegional.store(regional, std::memory_order_release);
}

} // namespace Platform
