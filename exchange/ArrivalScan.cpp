#include "ArrivalScan.h"

#include "common/StringTable.h"
#include "platform/ProfileFile.h"
#include "settings/Settings.h"
#include "SharedFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString kNotesSection = QStringLiteral("Notes");
const QString kNotificationsSection = QStringLiteral("Notifications");
// A [Notes] value holds at most 255 characters; a notification value is read into 79 bytes.
constexpr int kRecordBuffer = 256;
constexpr int kNotificationValueBuffer = 79;
// Longer keys are not written by any copy; a hostile one is shown cut, never whole.
constexpr qsizetype kMaxNotificationKey = 1024;
// A file changed this recently may change again within the same coarse time stamp.
constexpr qint64 kSettleNs = 2'000'000'000;
// Temporary files of killed writers go once they are a day old, looked for hourly.
constexpr qint64 kStaleSeconds = 24 * 3600;
constexpr qint64 kCleanIntervalMs = 3600 * 1000;
// Note files no entry names are looked for once a minute.
constexpr qint64 kOrphanIntervalMs = 60 * 1000;
// The header's length field, the longest destination and its terminator.
constexpr qint64 kMaxNoteFile = NoteTextFile::MaxTextBytes + 6 + NoteTextFile::MaxLengthValue;

/** The note number a [Notes] key names, when the key is exactly its decimal text. */
bool NoteNumber(const QString& key, int16_t* n)
{
    bool ok = false;
    const int value = key.toInt(&ok, 10);
    if (!ok || value < -32768 || value > 32767)
        return false;
    // "012" or "+12" would be read under a key the note never finds ("12").
    if (QString::number(value) != key)
        return false;
    *n = static_cast<int16_t>(value);
    return true;
}

/** Tokens of text separated by any of delimiters; empty tokens are skipped. */
QStringList Tokens(QStringView text, QStringView delimiters)
{
    QStringList tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool delimiter = i == text.size() || delimiters.contains(text[i]);
        if (delimiter) {
            if (start >= 0)
                tokens.append(text.mid(start, i - start).toString());
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return tokens;
}

/** The text with control characters as spaces, for a line of the list. */
QString Printable(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

CArrivalScan::CArrivalScan(const CSettings& settings) : m_settings(settings)
{
}

QString CArrivalScan::UserIni() const
{
    return CSharedFolder(m_settings.m_strSharedDir).ExchangeFile(m_settings.m_strYourName);
}

void CArrivalScan::Invalidate()
{
    m_bStampTrusted = false;
    m_strParsedPath.clear();
}

const SArrivals& CArrivalScan::Scan(bool* parsed)
{
    const QString path = UserIni();
    if (parsed)
        *parsed = false;
    if (path.isEmpty()) {
        m_arrivals = SArrivals();
        Invalidate();
        return m_arrivals;
    }
    const qint64 nowMs = QDeadlineTimer::current().deadline();
    if (m_nLastCleanMs < 0 || nowMs - m_nLastCleanMs > kCleanIntervalMs) {
        m_nLastCleanMs = nowMs;
        SharedFiles::RemoveStaleTemporaries(m_settings.m_strSharedDir, kStaleSeconds);
    }
    const SharedFiles::SFileStamp stamp = SharedFiles::Stamp(path);
    const bool orphansDue = m_nLastOrphanMs < 0 || nowMs - m_nLastOrphanMs > kOrphanIntervalMs;
    if (m_bStampTrusted && path == m_strParsedPath && stamp == m_stamp && !orphansDue)
        return m_arrivals;

    if (parsed)
        *parsed = true;
    m_arrivals = SArrivals();
    if (stamp.exists) {
        for (const QString& key : ProfileFile::KeyList(path, kNotesSection)) {
            int16_t n = 0;
            if (NoteNumber(key, &n))
                m_arrivals.aNotes.append(n);
        }
        const auto entries =
            ProfileFile::ReadSection(path, kNotificationsSection, kNotificationValueBuffer);
        for (const auto& [key, value] : entries) {
            const QString line = NotificationLine(key, value);
            if (!line.isEmpty())
                m_arrivals.aNotifications.append({key, line});
        }
    }
    m_strParsedPath = path;
    m_stamp = stamp;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    m_bStampTrusted = !stamp.exists || now - stamp.mtimeNs > kSettleNs;
    // Looked for only against a list just read from the file, never a remembered one.
    if (m_nLastOrphanMs < 0 || nowMs - m_nLastOrphanMs > kOrphanIntervalMs) {
        m_nLastOrphanMs = nowMs;
        LookForOrphanNoteFiles(m_arrivals, kOrphanAge);
    }
    // Taking these in would wait for the peer that holds the file's lock: a later tick
    // reads the file again instead.
    if ((!m_arrivals.aNotes.isEmpty() || !m_arrivals.aNotifications.isEmpty()) &&
        ProfileFile::IsLockedByOther(path)) {
        m_arrivals = SArrivals();
        m_bStampTrusted = false;
    }
    return m_arrivals;
}

QString CArrivalScan::NotificationLine(const QString& key, const QString& value)
{
    // Fields are taken one after the other, each with its own delimiters, and empty
    // fields are skipped: "14,,a" has "a" as its second field.
    const QStringView k = QStringView(key).left(kMaxNotificationKey);
    qsizetype pos = 0;
    auto next = [&](QStringView delimiters) -> std::optional<QString> {
        while (pos < k.size() && delimiters.contains(k[pos]))
            ++pos;
        if (pos >= k.size())
            return std::nullopt;
        const qsizetype start = pos;
        while (pos < k.size() && !delimiters.contains(k[pos]))
            ++pos;
        const QString token = k.mid(start, pos - start).toString();
        if (pos < k.size())
            ++pos; // the delimiter that ended the token
        return token;
    };
    if (!next(u","))
        return QString();
    const std::optional<QString> who = next(u",");
    const std::optional<QString> kind = who ? next(u", =") : std::nullopt;
    QString verb = QCoreApplication::translate("CArrivalScan", " made something unknown on :");
    if (kind) {
        const QChar first = kind->front();
        verb = (first == u'a' || first == u'A') ? LoadString(IDS_HAS_RECEIVED)
                                                : LoadString(IDS_HAS_READ);
    }
    const QStringList title = Tokens(value, u",");
    const QString resume = title.isEmpty() ? LoadString(IDS_NO_RESUME) : title.front();
    return Printable(who.value_or(QStringLiteral("?")) + verb + resume);
}

SArrival CArrivalScan::ReadArrival(int16_t n) const
{
    SArrival arrival;
    arrival.nNote = n;
    const QString path = UserIni();
    if (path.isEmpty())
        return arrival;
    arrival.strRecord =
        ProfileFile::ReadString(path, kNotesSection, QString::number(n), QString(), kRecordBuffer);
    ReadNoteFile(CSharedFolder(m_settings.m_strSharedDir).NoteFile(n), m_settings.m_strYourName,
                 &arrival);
    return arrival;
}

bool CArrivalScan::ReadNoteFile(const QString& file, const QString& reader, SArrival* arrival)
{
    QByteArray bytes;
    if (!SharedFiles::ReadRegularFile(file, kMaxNoteFile, &bytes))
        return false;
    arrival->bHasFile = true;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray destination;
    if (!NoteTextFile::VerifyDestin(buffer, reader, &arrival->error, &destination))
        return true;
    // The file for the k-th recipient ends its destination with that recipient's name.
    arrival->bFileIsOurs = !reader.isEmpty() && destination.split(',').last() == reader.toUtf8();
    if (!NoteTextFile::ReadStream(buffer, NoteTextFile::NoteStorage, &arrival->rtf,
                                  &arrival->error))
        arrival->rtf.clear();
    return true;
}

QList<SArrival> CArrivalScan::ReadArrivals(const QList<int16_t>& numbers) const
{
    QList<SArrival> arrivals;
    if (numbers.isEmpty())
        return arrivals;
    const QString path = UserIni();
    QHash<int16_t, QString> records;
    if (!path.isEmpty()) {
        for (const auto& [key, value] :
             ProfileFile::ReadSection(path, kNotesSection, kRecordBuffer)) {
            int16_t n = 0;
            if (NoteNumber(key, &n) && !records.contains(n))
                records.insert(n, value);
        }
    }
    const CSharedFolder folder(m_settings.m_strSharedDir);
    const QString reader = m_settings.m_strYourName;
    for (const int16_t n : numbers) {
        SArrival arrival;
        arrival.nNote = n;
        arrival.strRecord = records.value(n);
        if (!arrival.strRecord.isEmpty())
            ReadNoteFile(folder.NoteFile(n), reader, &arrival);
        arrivals.append(arrival);
    }
    return arrivals;
}

int CArrivalScan::LookForOrphanNoteFiles(const SArrivals& arrivals, qint64 minAge)
{
    const QString reader = m_settings.m_strYourName;
    const QString dir = m_settings.m_strSharedDir;
    if (reader.isEmpty() || dir.isEmpty())
        return 0;
    const QSet<int16_t> named(arrivals.aNotes.cbegin(), arrivals.aNotes.cend());
    const CSharedFolder folder(dir);
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    QHash<QString, SharedFiles::SFileStamp> others;
    const QStringList names =
        QDir(folder.Dir()).entryList({QStringLiteral("NOTE*")}, QDir::Files | QDir::CaseSensitive);
    std::optional<QStringList> namedNow;
    for (const QString& name : names) {
        int16_t n = 0;
        if (!NoteNumber(name.mid(4), &n) || named.contains(n) || m_aOrphans.contains(n))
            continue;
        const QString path = folder.NoteFile(n);
        const SharedFiles::SFileStamp stamp = SharedFiles::Stamp(path);
        if (!stamp.exists || nowNs - stamp.mtimeNs < minAge * 1'000'000'000)
            continue;
        // Files for somebody else are read once, not at every look.
        const auto known = m_aOthersFiles.constFind(name);
        if (known != m_aOthersFiles.cend() && *known == stamp) {
            others.insert(name, stamp);
            continue;
        }
        SArrival arrival;
        arrival.nNote = n;
        arrival.bOrphan = true;
        if (!ReadNoteFile(path, reader, &arrival) || !arrival.bFileIsOurs) {
            others.insert(name, stamp);
            continue;
        }
        // Named meanwhile: a sender wrote its entry while we looked.
        if (!namedNow)
            namedNow = ProfileFile::KeyList(UserIni(), kNotesSection);
        if (namedNow->contains(QString::number(n)))
            continue;
        if (arrival.error != NoteTextFile::NoError) {
            SharedFiles::RemoveFile(path);
            continue;
        }
        m_aOrphans.insert(n, std::move(arrival));
    }
    m_aOthersFiles = std::move(others);
    return int(m_aOrphans.size());
}

QList<SArrival> CArrivalScan::TakeOrphans()
{
    QList<SArrival> orphans;
    orphans.reserve(m_aOrphans.size());
    for (SArrival& orphan : m_aOrphans)
        orphans.append(std::move(orphan));
    m_aOrphans.clear();
    std::sort(orphans.begin(), orphans.end(),
              [](const SArrival& a, const SArrival& b) { return a.nNote < b.nNote; });
    return orphans;
}

bool CArrivalScan::RemoveOrphan(const SArrival& orphan)
{
    if (ProfileFile::KeyList(UserIni(), kNotesSection).contains(QString::number(orphan.nNote)))
        return true;
    return SharedFiles::RemoveFile(CSharedFolder(m_settings.m_strSharedDir).NoteFile(orphan.nNote));
}

bool CArrivalScan::AcknowledgeArrival(const SArrival& arrival)
{
    return AcknowledgeArrivals({arrival});
}

bool CArrivalScan::AcknowledgeArrivals(const QList<SArrival>& arrivals)
{
    if (arrivals.isEmpty())
        return true;
    const QString path = UserIni();
    if (path.isEmpty())
        return false;
    std::vector<ProfileFile::SUpdate> updates;
    // Entries that another note took the place of since they were read stay, with their
    // files: only what was taken in leaves the folder.
    QSet<int16_t> replaced;
    for (const SArrival& a : arrivals) {
        updates.push_back({kNotesSection, QString::number(a.nNote),
                           [&a, &replaced](const std::optional<QString>& current) {
                               if (current && !a.strRecord.isEmpty() &&
                                   current->left(kRecordBuffer - 1) != a.strRecord) {
                                   replaced.insert(a.nNote);
                                   return current;
                               }
                               return std::optional<QString>();
                           }});
    }
    // The entries go first: a file whose entry is gone is never taken in again, while an
    // entry without its file would come back as a note without text.
    if (!ProfileFile::Update(path, updates, false))
        return false;
    const CSharedFolder folder(m_settings.m_strSharedDir);
    for (const SArrival& a : arrivals) {
        if (a.bFileIsOurs && !replaced.contains(a.nNote))
            SharedFiles::RemoveFile(folder.NoteFile(a.nNote));
    }
    return true;
}

bool CArrivalScan::RecordIsWhole(const QString& record)
{
    // Empty fields are skipped as the record's reader skips them.
    const QStringList fields = Tokens(record, u",");
    if (fields.size() < kRecordFields)
        return false;
    for (int i = 0; i < kRecordFields; ++i) {
        // The blank reserved field, the title and the author are texts.
        if (i == 10 || i == 11 || i == 12)
            continue;
        bool ok = false;
        fields[i].toLongLong(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

bool CArrivalScan::DeleteNotification(const QString& key)
{
    const QString path = UserIni();
    return !path.isEmpty() && ProfileFile::DeleteKey(path, kNotificationsSection, key);
}
