#include "NoteSender.h"

#include "editor/NoteTextFile.h"
#include "note/NoteRecord.h"
#include "platform/ProfileFile.h"
#include "settings/Settings.h"
#include "SharedFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <vector>

namespace {

const QString kNotesSection = QStringLiteral("Notes");
const QString kParameters = QStringLiteral("Parameters");
const QString kCounterName = QStringLiteral("nNewId");
constexpr int16_t kFirstNumber = 10;
// Every 16-bit number once.
constexpr int kNumberCount = 65536;
// Larger than any note file a sender writes.
constexpr qint64 kMaxNoteFileBytes =
    qint64(NoteTextFile::MaxTextBytes) + 4096 + NoteTextFile::MaxLengthValue;

// Wraps modulo 65536 into the signed range, so counting past the top goes on at the bottom: 32767
// + 1 gives -32768, and the file is then NOTE-32768.
int16_t Low16(int64_t v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFFu));
}

// Leading blanks, an optional sign, then the leading digits; no digits give 0.
int64_t LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    // The mask keeps the value below 2^32, so the multiplication by 10 cannot overflow however
    // many digits follow. The low 16 bits, all that the callers keep, are unaffected: "65546" ends
    // as 10 after Low16.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = (value * 10 + (text[i].unicode() - u'0')) & 0xFFFFFFFF;
    return negative ? -value : value;
}

/** The first number to try for the next note to the owner of exchangeFile. */
int16_t FirstNumber(const QString& exchangeFile)
{
    // Read as into a buffer of 10 characters, then taken to 16 bits.
    const QString text = ProfileFile::ReadString(exchangeFile, kParameters, kCounterName,
                                                 QString::number(kFirstNumber), 10);
    return Low16(LeadingNumber(text));
}

/** The note file: the destination header, then the text in note-storage form. */
bool NoteFileBytes(const QString& destination, const QByteArray& rtf, QByteArray* out)
{
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    // The header has to be in the buffer before the text, because ReadArrival checks the
    // destination first and then reads the text from where the header ends.
    return NoteTextFile::SaveDestin(buffer, destination) &&
           NoteTextFile::WriteStream(buffer, rtf, NoteTextFile::NoteStorage);
}

/**
 * The numbers of the note files in the folder, read once for a send: a recipient's note
 * is placed from its counter on, past these, rather than trying each number taken by the
 * notes in transit for the others. The list only spares tries: a file another sender
 * placed since is still met by the exclusive placement.
 */
class CTakenNumbers
{
public:
    explicit CTakenNumbers(const CSharedFolder& folder) : m_folder(folder) {}

    bool Contains(int16_t n)
    {
        if (!m_bRead) {
            m_bRead = true;
            const QStringList names =
                QDir(m_folder.Dir())
                    .entryList({QStringLiteral("NOTE*")}, QDir::AllEntries | QDir::System |
                                                              QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& name : names) {
                bool ok = false;
                const int number = QStringView(name).mid(4).toInt(&ok, 10);
                if (ok && number >= -32768 && number <= 32767)
                    m_aNumbers.insert(int16_t(number));
            }
        }
        return m_aNumbers.contains(n);
    }
    void Add(int16_t n)
    {
        m_aNumbers.insert(n);
        m_aCandidates.clear();
    }

    /** The numbers to try from first on, skipping those known to be taken; pure in attempt. */
    int16_t Candidate(int16_t first, int attempt)
    {
        if (m_nCandidatesFrom != first) {
            m_aCandidates.clear();
            m_nCandidatesFrom = first;
        }
        if (m_aCandidates.empty())
            m_nScanned = 0;
        while (int(m_aCandidates.size()) <= attempt) {
            // Past every number, the plain order is left: the placement itself then
            // finds whether one came free.
            if (m_nScanned >= kNumberCount) {
                m_aCandidates.push_back(Low16(int64_t(first) + int(m_aCandidates.size())));
                continue;
            }
            const int16_t n = Low16(int64_t(first) + m_nScanned++);
            if (!Contains(n))
                m_aCandidates.push_back(n);
        }
        return m_aCandidates[size_t(attempt)];
    }

private:
    const CSharedFolder& m_folder;
    bool m_bRead = false;
    QSet<int16_t> m_aNumbers;
    std::vector<int16_t> m_aCandidates;
    int16_t m_nCandidatesFrom = 0;
    int m_nScanned = 0;
};

/** Takes a number for a note without a text area: the first without a file. */
bool FreeNumber(const CSharedFolder& folder, CTakenNumbers& taken, int16_t first, int16_t* n)
{
    for (int i = 0; i < kNumberCount; ++i) {
        const int16_t candidate = taken.Candidate(first, i);
        if (!QFileInfo::exists(folder.NoteFile(candidate)) &&
            !QFileInfo(folder.NoteFile(candidate)).isSymLink()) {
            *n = candidate;
            return true;
        }
    }
    return false;
}

/**
 * Whether the note file can still be opened. An open asks the file server, where a status
 * could come from a network file system's cache and show a file the recipient removed.
 */
bool NoteFileIsThere(const QString& path)
{
    QByteArray bytes;
    return SharedFiles::ReadRegularFile(path, kMaxNoteFileBytes, &bytes);
}

std::function<void(const QString&, int16_t, int)>& EntryWrittenHook()
{
    static std::function<void(const QString&, int16_t, int)> hook;
    return hook;
}

/**
 * Reads the entry n of the exchange file back and, while it is not the record that was
 * written, writes it again, a bounded number of times. True once it reads back whole, or
 * once the recipient has taken it in.
 *
 * Only the recipient removes an entry: where the folder's locks reach every client a
 * missing entry was taken in. Where they stay on this machine, another machine's rewrite
 * of the file from an older copy can drop it too, landing a moment after ours; so each read
 * waits for a settling time first, and a missing entry counts as taken in only when its
 * note file goes within a second (the recipient removes it right after the entry) and is
 * written again otherwise. All the waits of one entry stay under about two seconds.
 */
bool EntryStands(const CSharedFolder& folder, bool locksStayLocal, const QString& exchangeFile,
                 int16_t n, const QString& record, bool hasNoteFile)
{
    constexpr int kRewrites = 5;
    constexpr int kFileWaits = 20;
    constexpr qint64 kFileWaitBudgetMs = 1500;
    QElapsedTimer waited;
    waited.start();
    const unsigned long settleMs = locksStayLocal ? 50 : 0;
    const QString key = QString::number(n);
    // One character more than the record, so that a longer value cannot pass as whole.
    const int buffer = int(record.size()) + 2;
    for (int round = 0;; ++round) {
        if (EntryWrittenHook())
            EntryWrittenHook()(exchangeFile, n, round);
        if (settleMs > 0)
            QThread::msleep(settleMs);
        const QString read =
            ProfileFile::ReadString(exchangeFile, kNotesSection, key, QString(), buffer);
        if (read == record)
            return true;
        if (read.isEmpty()) {
            if (!locksStayLocal)
                return true;
            // A recipient between removing the entry and removing the file is given a
            // while to finish: on a busy share its removal can wait behind other traffic.
            // The waits of all rounds together stay within a bound, since a send from a
            // note waits on the GUI thread.
            for (int wait = 0; hasNoteFile; ++wait) {
                if (!NoteFileIsThere(folder.NoteFile(n)))
                    return true;
                if (wait == kFileWaits || waited.elapsed() >= kFileWaitBudgetMs)
                    break;
                QThread::msleep(settleMs);
            }
        }
        if (round == kRewrites)
            return false;
        std::vector<ProfileFile::SUpdate> entry;
        entry.push_back({kNotesSection, key,
                         [&](const std::optional<QString>&) { return std::optional(record); }});
        if (!ProfileFile::Update(exchangeFile, entry, true))
            return false;
    }
}

} // namespace

QList<SSendReport> SendNote(CNoteRecord& note, const std::optional<QByteArray>& rtf,
                            const QStringList& recipients, const SSendOptions& options)
{
    const CSettings& settings = note.Settings();
    const CSharedFolder folder(settings.m_strSharedDir);
    const SharedFiles::EFolderState state =
        recipients.isEmpty() ? SharedFiles::FolderUsable : folder.Check();

    QList<SSendReport> reports;
    QString destination;
    CTakenNumbers takenNumbers(folder);
    // Read once: the mount table does not change during a send.
    const bool locksStayLocal = state == SharedFiles::FolderUsable && !recipients.isEmpty() &&
                                !folder.LocalLockFileSystem().isEmpty();
    bool anyWritten = false;
    for (const QString& name : recipients) {
        SSendReport report{name, SendDone, 0};
        const QString exchangeFile = folder.ExchangeFile(name);
        if (exchangeFile.isEmpty()) {
            report.status = SendInvalidRecipient;
            reports.append(report);
            continue;
        }
        if (state != SharedFiles::FolderUsable) {
            report.status = SendFolderUnusable;
            reports.append(report);
            continue;
        }
        if (!destination.isEmpty())
            destination += QLatin1Char(',');
        destination += name;

        const int16_t first = FirstNumber(exchangeFile);
        int16_t n = first;
        bool placed = false;
        if (rtf) {
            QByteArray bytes;
            int taken = 0;
            // The folder is synced once, after the last entry of the send.
            placed = NoteFileBytes(destination, *rtf, &bytes) &&
                     SharedFiles::PlaceNewFile(
                         folder.Dir(), bytes,
                         [&](int attempt) {
                             return folder.NoteFile(takenNumbers.Candidate(first, attempt));
                         },
                         kNumberCount, &taken, false);
            if (placed)
                n = takenNumbers.Candidate(first, taken);
        } else {
            placed = FreeNumber(folder, takenNumbers, first, &n);
        }
        if (placed)
            takenNumbers.Add(n);
        if (!placed) {
            report.status = SendFileFailed;
            reports.append(report);
            continue;
        }

        note.m_nNotifyReceivedId = options.bNotifyReceived ? note.m_nId : 0;
        note.m_nNotifyReadId = options.bNotifyRead ? note.m_nId : 0;
        note.m_nWithBackgroundId = options.bWithBackground ? note.m_nId : 0;
        const int32_t wasConfidential = note.m_bConfidential;
        note.m_bConfidential = options.bConfidential;
        QString record;
        note.FormatRecord(&record, QStringLiteral("%1,%2,%3,%4")
                                       .arg(note.m_nNotifyReceivedId)
                                       .arg(note.m_nNotifyReadId)
                                       .arg(note.m_nWithBackgroundId)
                                       .arg(options.nDisplaySeconds));
        note.m_bConfidential = wasConfidential;

        const int16_t next = Low16(int64_t(n) + 1);
        std::vector<ProfileFile::SUpdate> updates;
        updates.push_back({kNotesSection, QString::number(n),
                           [&](const std::optional<QString>&) { return std::optional(record); }});
        // The counter only grows: a sender that took a later number keeps its value.
        updates.push_back({kParameters, kCounterName, [&](const std::optional<QString>& current) {
                               if (current && Low16(LeadingNumber(*current) - next) > 0)
                                   return current;
                               return std::optional(QString::number(next));
                           }});
        anyWritten = anyWritten || rtf.has_value();
        if (!SharedFiles::EnsureFile(exchangeFile) ||
            !ProfileFile::Update(exchangeFile, updates, true, false) ||
            !EntryStands(folder, locksStayLocal, exchangeFile, n, record, rtf.has_value())) {
            // Whatever is left of the entry goes with the file, so that no note without
            // its text arrives for a send reported as failed.
            ProfileFile::DeleteKey(exchangeFile, kNotesSection, QString::number(n));
            if (rtf)
                SharedFiles::RemoveFile(folder.NoteFile(n));
            report.status = SendEntryFailed;
            reports.append(report);
            continue;
        }
        report.nNote = n;
        anyWritten = true;
        reports.append(report);
    }
    // One sync of the folder makes every note file and entry of the send survive a crash.
    // Their data were synced each before its name appeared, and the names were made in
    // the order a reader needs (a note file before the entry that names it), which a
    // journalled file system or a file server keeps.
    if (anyWritten)
        SharedFiles::SyncFolder(folder.Dir());
    return reports;
}

void SetEntryWrittenHookForTests(std::function<void(const QString&, int16_t, int)> hook)
{
    EntryWrittenHook() = std::move(hook);
}

QString SendErrorText(const SSendReport& report, const QString& sharedDir)
{
    switch (report.status) {
    case SendDone:
        return QString();
    case SendInvalidRecipient:
        return QCoreApplication::translate("CNoteSender", "\"%1\" is not a valid user name.")
            .arg(report.strRecipient);
    case SendFolderUnusable:
        return CSharedFolder(sharedDir).CheckMessage();
    case SendFileFailed:
        return QCoreApplication::translate("CNoteSender",
                                           "The note file for %1 could not be written in %2.")
            .arg(report.strRecipient, sharedDir);
    case SendEntryFailed:
        return QCoreApplication::translate(
                   "CNoteSender", "The note could not be entered in the exchange file of %1 in %2.")
            .arg(report.strRecipient, sharedDir);
    }
    return QString();
}
