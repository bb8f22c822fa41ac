#include "NoteRecord.h"

#include "platform/PrivateFile.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace {

const char kRecordFormat[] = "%d,%d,%d,%d,%d,%d,%d,%d,%d,%ld,%s,%s,%s,%ld,%d,%ld";

constexpr int kMaxFields = 20;
constexpr int kReducedExtraWidth = 34;
constexpr int kMinReducedHeight = 19;
constexpr int kBottomButtonHeight = 30;
constexpr int32_t kConfidentialBit = 4096;
// Index of the moment among the record's comma-separated fields.
constexpr qsizetype kMomentField = 13;

const QString kNotesSection = QStringLiteral("Notes");
const QString kCounterName = QStringLiteral("nNewId");

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// Leading blanks, an optional sign, then the leading decimal digits; no digits give 0.
// Values beyond the range saturate, as the C library's conversions do.
int64_t LeadingNumber(QStringView text, int64_t lo, int64_t hi)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The magnitude is gathered unsigned, so the most negative value is reachable.
    const uint64_t maxMagnitude =
        negative ? static_cast<uint64_t>(-(lo + 1)) + 1u : static_cast<uint64_t>(hi);
    uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const auto digit = static_cast<uint64_t>(text[i].unicode() - u'0');
        if (magnitude > (maxMagnitude - digit) / 10u)
            return negative ? lo : hi;
        magnitude = magnitude * 10u + digit;
    }
    if (!negative)
        return static_cast<int64_t>(magnitude);
    return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1u) - 1;
}

int32_t Number32(QStringView text)
{
    return static_cast<int32_t>(LeadingNumber(text, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

int64_t Number64(QStringView text)
{
    return LeadingNumber(text, std::numeric_limits<int64_t>::min(),
                         std::numeric_limits<int64_t>::max());
}

int16_t Low16(int64_t v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}

int32_t Saturate32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Two's-complement sum, as the 32-bit arithmetic of the stored form gives it.
int32_t Wrap32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The record separates its fields with commas and is stored as a zero-terminated line:
// a text field cannot carry a comma, a zero or a line end, and an empty one would shift
// every later field when read back. Such characters are written as spaces, an empty text
// as one space.
QString FieldText(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral(" ");
    auto unfit = [](QChar c) { return c == u',' || c == u'\0' || c == u'\r' || c == u'\n'; };
    if (std::none_of(text.begin(), text.end(), unfit))
        return text;
    QString fit = text;
    std::replace_if(fit.begin(), fit.end(), unfit, QChar(u' '));
    return fit;
}

} // namespace

CNoteRecord::CNoteRecord(CSettings& settings, const QRect& screen, int16_t nId, int32_t nOrigin,
                         TitleMeasurer measure, const QString* record)
    : m_settings(settings), m_rcScreen(screen), m_fnMeasureTitle(std::move(measure))
{
    if (!m_fnMeasureTitle)
        m_fnMeasureTitle = &CNoteRecord::EstimateTitleSize;

    // The default rectangle: 230 x 150, centred on the screen.
    const int32_t left = screen.x() + screen.width() / 2 - 115;
    const int32_t top = screen.y() + screen.height() / 2 - 75;
    m_rcNormal = SRect{left, top, left + 230, top + 150};
    m_rcReduced = m_rcNormal;
    m_rcWork = m_rcNormal;

    m_nId = nId;
    m_nOrigin = nOrigin;
    m_bMoved = nId == -1 ? 1 : 0;
    m_strResume = QStringLiteral(" ");
    m_strAuthor = QStringLiteral("you !");
    m_nBgKind = 100;
    m_crBg = settings.m_crColor;
    m_dtMoment.SetNow();
    m_nDisplaySeconds = -1;
    m_bReportCreateNow = 1;

    if (nId != -1) {
        LoadRecord(record);
        m_rcWork = m_bReduced ? m_rcReduced : m_rcNormal;
    }
}

void CNoteRecord::SetTitleMeasurer(TitleMeasurer measure)
{
    m_fnMeasureTitle =
        measure ? std::move(measure) : TitleMeasurer(&CNoteRecord::EstimateTitleSize);
}

QString CNoteRecord::TextFilePath(const QString& dir, int16_t id)
{
    return dir + QStringLiteral("/NOTE") + QString::number(id);
}

QSize CNoteRecord::EstimateTitleSize(const QString& title)
{
    return QSize(static_cast<int>(std::min<qsizetype>(title.size(), 1 << 24)) * 7, 16);
}

QString CNoteRecord::FetchRecordText() const
{
    if (m_nOrigin == OriginOwn) {
        QString text;
        if (!m_settings.Registry().QueryString(RegKeys::Notes, m_szSourceKey, 1024, &text))
            return QString();
        return text;
    }
    const QString file = m_nOrigin == OriginArrived
                             ? m_settings.m_strUserIni
                             : m_settings.m_strNotePath + QStringLiteral("/boot.ini");
    // A profile entry holds at most 255 characters.
    return ProfileFile::ReadString(file, kNotesSection, m_szSourceKey, QString(), 256);
}

void CNoteRecord::LoadRecord(const QString* record)
{
    const QString& dir =
        m_nOrigin == OriginArrived ? m_settings.m_strSharedDir : m_settings.m_strNotePath;
    m_strTextPath = TextFilePath(dir, m_nId);
    m_strSourceTextPath = m_strTextPath;
    m_szSourceKey = QString::number(m_nId);
    const QString text = record ? *record : FetchRecordText();
    ParseRecord(text);
    // What the registry holds under our number: a save that would write it again is
    // left out. Records of other origins are not in the registry yet.
    m_strStoredRecord = m_nOrigin == OriginOwn && !text.isEmpty() ? text : QString();
}

void CNoteRecord::ParseRecord(const QString& text)
{
    if (text.isEmpty())
        return;

    // Empty fields are skipped, so an empty title or author shifts every later field.
    std::array<QStringView, kMaxFields> field;
    int count = 0;
    const QStringView all(text);
    qsizetype start = 0;
    while (start <= all.size() && count < kMaxFields) {
        qsizetype end = all.indexOf(u',', start);
        if (end < 0)
            end = all.size();
        if (end > start)
            field[count++] = all.mid(start, end - start);
        start = end + 1;
    }
    // Fields are consecutive: field n is there exactly when n <= count, so a missing
    // field also makes every later one missing.
    auto has = [count](int n) { return n <= count; };
    auto at = [&field](int n) { return field[n - 1]; };

    const int64_t screenLeft = m_rcScreen.x();
    const int64_t screenTop = m_rcScreen.y();
    const int64_t screenRight = screenLeft + m_rcScreen.width();
    const int64_t screenBottom = screenTop + m_rcScreen.height();

    m_bStoredPlaceKept = false;
    m_rcStoredNormal = m_rcNormal;
    m_ptStoredReduced = QPoint(m_rcReduced.left, m_rcReduced.top);
    if (has(4)) {
        int64_t left = Number32(at(1));
        int64_t top = Number32(at(2));
        int64_t right = Number32(at(3));
        int64_t bottom = Number32(at(4));
        m_rcStoredNormal =
            SRect{Saturate32(left), Saturate32(top), Saturate32(right), Saturate32(bottom)};
        if (right > screenRight) {
            left -= right - screenRight;
            right = screenRight;
        }
        if (bottom > screenBottom) {
            top -= bottom - screenBottom;
            bottom = screenBottom;
        }
        if (left < screenLeft)
            left = screenLeft;
        if (top < screenTop)
            top = screenTop;
        m_rcNormal =
            SRect{Saturate32(left), Saturate32(top), Saturate32(right), Saturate32(bottom)};
    }

    const bool reducedPlace = has(6);
    if (reducedPlace) {
        m_ptStoredReduced = QPoint(Number32(at(5)), Number32(at(6)));
        m_rcReduced.left = Saturate32(std::max<int64_t>(Number32(at(5)), screenLeft));
        m_rcReduced.top = Saturate32(std::max<int64_t>(Number32(at(6)), screenTop));
    }

    m_bStroked = has(7) ? Number32(at(7)) : 0;

    if (has(8)) {
        const int32_t state = Number32(at(8));
        if (state & kConfidentialBit) {
            m_bConfidential = 1;
            m_bReduced = state - kConfidentialBit;
        } else {
            m_bReduced = state;
        }
    } else {
        m_bReduced = 0;
    }

    m_nBgKind = has(9) ? Low16(Number32(at(9))) : int16_t(0);
    m_crBg = has(10) ? static_cast<uint32_t>(Number32(at(10))) : 0u;
    // Field 11 is reserved and never looked at.
    m_strResume = has(12) ? at(12).toString() : QStringLiteral(" ");
    m_strAuthor = has(13) ? at(13).toString() : QString();

    // Only a received note keeps the moment it carries; any other note was stored here
    // and dates from its loading.
    if (m_nOrigin == OriginArrived && has(14))
        m_dtMoment.SetFromSeconds(Number64(at(14)));
    else
        m_dtMoment.SetNow();

    if (has(15)) {
        const int32_t bits = Number32(at(15));
        m_bAlarmOn = (bits & 1) ? 1 : 0;
        m_bWindowsEndRing = (bits & 2) ? 1 : 0;
        m_bWindowsStartRing = (bits & 4) ? 1 : 0;
    } else {
        m_bAlarmOn = 0;
    }

    if (has(16))
        m_dtAlarm.SetFromSeconds(Number64(at(16)));
    else
        m_dtAlarm = CDateTime();

    if (m_nOrigin == OriginArrived) {
        m_nNotifyReceivedId = has(17) ? Low16(Number32(at(17))) : 0;
        m_nNotifyReadId = has(18) ? Low16(Number32(at(18))) : 0;
        m_nWithBackgroundId = has(19) ? Low16(Number32(at(19))) : 0;
        m_nDisplaySeconds = has(20) ? Low16(Number32(at(20))) : int16_t(-1);
    }

    // Only the place of the reduced window is stored; its size follows the title.
    if (reducedPlace)
        ComputeReducedRect();
}

void CNoteRecord::KeepStoredPlace()
{
    m_rcShownNormal = m_rcNormal;
    m_ptShownReduced = QPoint(m_rcReduced.left, m_rcReduced.top);
    m_bStoredPlaceKept = true;
}

void CNoteRecord::FormatRecord(QString* out, const QString& extra) const
{
    const bool exporting = !extra.isEmpty();
    const QString& author = exporting ? m_settings.m_strYourName : m_strAuthor;
    int kind = m_nBgKind;
    if (exporting && kind == 100)
        kind = m_settings.m_nStyle;

    // Records are formatted at every save: the quick conversion does not read the zone
    // rules again each time.
    int64_t moment = -1;
    m_dtMoment.GetSecondsQuickly(&moment);
    int64_t alarm = -1;
    m_dtAlarm.GetSecondsQuickly(&alarm);

    const int32_t state = Wrap32(int64_t(m_bReduced) + (m_bConfidential ? kConfidentialBit : 0));
    const int alarmBits =
        Low16(((m_bWindowsStartRing ? 1 : 0) * 2 + (m_bWindowsEndRing ? 1 : 0)) * 2 +
              (m_bAlarmOn ? 1 : 0));
    // A place that only the screens changed is stored as it was read.
    const bool normalKept = m_bStoredPlaceKept && m_rcNormal == m_rcShownNormal;
    const SRect& normal = normalKept ? m_rcStoredNormal : m_rcNormal;
    const QPoint reduced =
        m_bStoredPlaceKept && QPoint(m_rcReduced.left, m_rcReduced.top) == m_ptShownReduced
            ? m_ptStoredReduced
            : QPoint(m_rcReduced.left, m_rcReduced.top);
    // A bottom button makes the window 30 pixels taller than the note itself.
    const int32_t bottom =
        normalKept
            ? normal.bottom
            : Wrap32(int64_t(m_rcNormal.bottom) - (HasBottomButton() ? kBottomButtonHeight : 0));

    const QByteArray resume = FieldText(m_strResume).toUtf8();
    const QByteArray authorText = FieldText(author).toUtf8();
    // snprintf into a stack buffer: QString::asprintf costs several times as much.
    auto print = [&](char* buffer, size_t size) {
        return std::snprintf(buffer, size, kRecordFormat, normal.left, normal.top, normal.right,
                             bottom, reduced.x(), reduced.y(), int(m_bStroked), int(state), kind,
                             static_cast<long>(static_cast<int32_t>(m_crBg)), " ",
                             resume.constData(), authorText.constData(), static_cast<long>(moment),
                             alarmBits, static_cast<long>(alarm));
    };
    std::array<char, 512> buffer;
    const int length = print(buffer.data(), buffer.size());
    if (length < 0) {
        out->clear();
    } else if (size_t(length) < buffer.size()) {
        *out = QString::fromUtf8(buffer.data(), length);
    } else {
        QByteArray large(length + 1, Qt::Uninitialized);
        print(large.data(), size_t(large.size()));
        *out = QString::fromUtf8(large.constData(), length);
    }
    if (exporting) {
        out->append(QLatin1Char(','));
        out->append(extra);
    }
}

bool CNoteRecord::Save()
{
    if (m_bDeleted)
        return false;
    // Recomputed every time: an arrived note's text moves to the note directory here.
    m_strTextPath = TextFilePath(m_settings.m_strNotePath, m_nId);
    if (m_nId < 0)
        return false;
    QString failure;
    const bool textSaved = !m_pOwner || m_pOwner->SaveText(m_strTextPath, &failure);
    QString record;
    FormatRecord(&record, QString());
    bool recordSaved = true;
    if (!IsStoredRecord(record)) {
        recordSaved =
            m_settings.Registry().SetString(RegKeys::Notes, QString::number(m_nId), record);
        if (recordSaved)
            m_strStoredRecord = record;
    }
    if (!recordSaved) {
        if (!failure.isEmpty())
            failure += QStringLiteral("; ");
        failure += QCoreApplication::translate("CNoteRecord",
                                               "its place and settings could not be written to the "
                                               "settings store");
    }
    if (m_pOwner)
        m_pOwner->SaveOutcome(failure);
    return textSaved && recordSaved;
}

bool CNoteRecord::IsStoredRecord(const QString& record) const
{
    if (m_strStoredRecord.isEmpty())
        return false;
    if (record == m_strStoredRecord)
        return true;
    // An own note's moment is never read back (it dates from the note's loading), so a
    // record that differs from the stored one only there says nothing new.
    if (m_nOrigin != OriginOwn)
        return false;
    const QList<QStringView> mine = QStringView(record).split(u',');
    const QList<QStringView> stored = QStringView(m_strStoredRecord).split(u',');
    if (mine.size() != stored.size() || mine.size() <= kMomentField)
        return false;
    for (qsizetype i = 0; i < mine.size(); ++i)
        if (i != kMomentField && mine[i] != stored[i])
            return false;
    return true;
}

namespace {

int16_t NextCandidate(int32_t id)
{
    return id < CNoteRecord::FirstId || id >= std::numeric_limits<int16_t>::max()
               ? CNoteRecord::FirstId
               : int16_t(id + 1);
}

} // namespace

bool CNoteRecord::IsIdTaken(int16_t id) const
{
    if (m_settings.m_aGivenIds.contains(id))
        return true;
    const QString name = QString::number(id);
    int type = 0;
    QByteArray data;
    if (m_settings.Registry().QueryValue(RegKeys::Notes, name, 1 << 20, &type, &data))
        return true;
    return PrivateFile::Examine(TextFilePath(m_settings.m_strNotePath, id)) != PrivateFile::Missing;
}

bool CNoteRecord::AllocateId()
{
    CRegistry& registry = m_settings.Registry();
    QString text;
    if (!registry.QueryString(RegKeys::Root, kCounterName, 1024, &text))
        text = QString::number(FirstId);
    // A counter that is missing, stale, reset or past the top starts the search where it
    // points; numbers in use are passed over, and below the first number it starts again.
    int16_t id = Low16(Number32(text));
    if (id < FirstId)
        id = FirstId;
    const int span = std::numeric_limits<int16_t>::max() - FirstId + 1;
    int tries = 0;
    while (IsIdTaken(id) && ++tries < span)
        id = NextCandidate(id);
    if (tries >= span) {
        m_nId = -1; // every number is taken: the note is shown but never saved
        return false;
    }
    m_nId = id;
    m_strStoredRecord.clear();
    m_settings.m_aGivenIds.insert(id);
    return registry.SetString(RegKeys::Root, kCounterName, QString::number(NextCandidate(id)));
}

void CNoteRecord::DeleteNote()
{
    m_bDeleted = 1;
    m_strStoredRecord.clear();
    if (m_pOwner)
        m_pOwner->RemoveFromList();
    m_settings.Registry().DeleteValue(RegKeys::Notes, QString::number(m_nId));
    // A note that never wrote its text has no file: that is no error.
    QFile::remove(TextFilePath(m_settings.m_strNotePath, m_nId));
}

void CNoteRecord::ComputeReducedRect()
{
    const QSize size = m_fnMeasureTitle(m_strResume);
    const int64_t left = m_rcReduced.left;
    const int64_t top = m_rcReduced.top;
    int64_t newLeft = left;
    int64_t right = left + size.width() + kReducedExtraWidth;
    const int64_t bottom = top + std::max(size.height(), kMinReducedHeight);

    const int64_t screenRight = int64_t(m_rcScreen.x()) + m_rcScreen.width();
    const int16_t width = Low16(right - left);
    if (left + width > screenRight) {
        newLeft = screenRight - width;
        right = screenRight;
    }
    m_rcReduced =
        SRect{Saturate32(newLeft), Saturate32(top), Saturate32(right), Saturate32(bottom)};

    const int64_t dx = m_settings.m_nXAttrac;
    const int64_t dy = m_settings.m_nYAttrac;
    m_rcAttractZone =
        SRect{Saturate32(m_rcReduced.left - dx), Saturate32(m_rcReduced.top - dy),
              Saturate32(m_rcReduced.right + dx), Saturate32(m_rcReduced.bottom + dy)};
}
