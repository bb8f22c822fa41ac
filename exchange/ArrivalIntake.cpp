#include "ArrivalIntake.h"

#include "common/NoteTitle.h"
#include "editor/RtfCodec.h"
#include "note/NoteRecord.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "SharedFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// The marks of arrivals taken in whose entries are still to go.
const QString kTakenArrivalsKey = RegKeys::Root + QStringLiteral("\\TakenArrivals");
// The marks of orphan note files taken in whose files are still to go, by file name.
const QString kOrphanMarkPrefix = QStringLiteral("NOTE");

} // namespace

CArrivalIntake::CArrivalIntake(CSettings& settings, CArrivalScan& scan)
    : m_settings(settings), m_scan(scan)
{
}

CArrivalIntake::SBatch CArrivalIntake::PlanBatch(const SArrivals& arrivals, int most)
{
    SBatch batch;
    int whole = 0;
    // Entries gone from the file are no longer waited for.
    const QSet<int16_t> waiting(arrivals.aNotes.cbegin(), arrivals.aNotes.cend());
    m_aPartial.removeIf([&waiting](const auto& it) { return !waiting.contains(it.key()); });
    for (const int16_t number : arrivals.aNotes) {
        if (m_aHeld.contains(number))
            continue;
        // Read again at every scan to see whether it was mended, without taking the
        // place of a whole one: cut entries never stop the others.
        if (m_aPartial.contains(number)) {
            batch.aNumbers.append(number);
            continue;
        }
        if (whole == most) {
            batch.bMore = true;
            break;
        }
        batch.aNumbers.append(number);
        ++whole;
    }
    if (!m_bTakenMarksLoaded)
        LoadTakenMarks(arrivals);
    batch.bMore = batch.bMore || !m_aWaitingOrphans.isEmpty();
    return batch;
}

QList<SArrival> CArrivalIntake::Orphans(const QRect& screen)
{
    for (SArrival& orphan : m_scan.TakeOrphans()) {
        if (m_aHeld.contains(orphan.nNote))
            continue;
        orphan.strRecord = OrphanRecord(m_settings, orphan.rtf, screen);
        m_aWaitingOrphans.insert(orphan.nNote, std::move(orphan));
    }
    // Those a batch did not reach come again with the next.
    QList<SArrival> orphans = m_aWaitingOrphans.values();
    std::sort(orphans.begin(), orphans.end(),
              [](const SArrival& a, const SArrival& b) { return a.nNote < b.nNote; });
    return orphans;
}

QString CArrivalIntake::OrphanRecord(CSettings& settings, const QByteArray& rtf,
                                     const QRect& screen)
{
    // A new note's record: its default place and colours (the kind that follows the
    // default background), no sender; nothing asked of the receiver.
    CNoteRecord note(settings, screen, -1, OriginOwn);
    QTextDocument doc;
    note.m_strResume =
        NoteTitle::FromText(RtfCodec::Read(rtf, &doc) ? doc.toPlainText() : QString());
    note.m_strAuthor.clear();
    QString record;
    note.FormatRecord(&record, QString());
    return record + QStringLiteral(",0,0,0,-1");
}

CArrivalIntake::EEntry CArrivalIntake::Sort(const SArrival& arrival, QString* told)
{
    told->clear();
    if (arrival.bOrphan) {
        m_aWaitingOrphans.remove(arrival.nNote);
        // Taken in by an earlier run that ended before its file went.
        const auto mark = m_aTakenOrphanMarks.constFind(arrival.nNote);
        if (mark != m_aTakenOrphanMarks.cend() && *mark == ArrivalMark(arrival)) {
            m_aKept.append(arrival);
            return EntryTaken;
        }
        return EntryNew;
    }
    if (arrival.strRecord.isEmpty())
        return EntryGone;
    // A record cut in its writing would make a blank note: it stays for its sender to
    // write again.
    if (!CArrivalScan::RecordIsWhole(arrival.strRecord)) {
        *told = NotePartial(arrival);
        return EntryCut;
    }
    m_aPartial.remove(arrival.nNote);
    // Taken in by an earlier run that ended before its entry went, or written again by a
    // sender that did not see it read back: only its removal is left.
    const QString mark = ArrivalMark(arrival);
    if (m_aTakenMarks.value(arrival.nNote) == mark ||
        m_aAcknowledgedMarks.value(arrival.nNote) == mark) {
        m_aKept.append(arrival);
        return EntryTaken;
    }
    return EntryNew;
}

QString CArrivalIntake::MarkName(const SArrival& arrival)
{
    // An orphan has no entry to be named by: its mark is named after its file.
    return arrival.bOrphan ? kOrphanMarkPrefix + QString::number(arrival.nNote)
                           : QString::number(arrival.nNote);
}

bool CArrivalIntake::StoreMark(const SArrival& arrival)
{
    CRegistry& registry = m_settings.Registry();
    if (!registry.KeyExists(kTakenArrivalsKey))
        registry.CreateKey(kTakenArrivalsKey, QStringLiteral("Taken Arrivals"));
    const QString mark = ArrivalMark(arrival);
    (arrival.bOrphan ? m_aTakenOrphanMarks : m_aTakenMarks).insert(arrival.nNote, mark);
    return registry.SetString(kTakenArrivalsKey, MarkName(arrival), mark);
}

bool CArrivalIntake::StoreFileMark(const SArrival& arrival)
{
    SArrival file = arrival;
    file.bOrphan = true;
    return StoreMark(file);
}

void CArrivalIntake::Kept(const SArrival& arrival)
{
    StoreMark(arrival);
    if (!arrival.bOrphan && arrival.bFileIsOurs && arrival.bHasFile)
        StoreFileMark(arrival);
    m_aKept.append(arrival);
}

void CArrivalIntake::Hold(int16_t n)
{
    m_aHeld.insert(n);
}

bool CArrivalIntake::FirstQuestionAbout(const QString& sender)
{
    if (m_aAskedSenders.contains(sender))
        return false;
    m_aAskedSenders.insert(sender);
    return true;
}

QString CArrivalIntake::Acknowledge()
{
    if (m_aKept.isEmpty() && m_aUnacknowledged.isEmpty())
        return QString();
    // Entries that could not be removed before are tried again with the new ones: a
    // peer's lock goes, a file made writable again is cleaned up during the run.
    QList<SArrival> kept;
    QList<SArrival> orphans;
    for (SArrival& arrival : std::exchange(m_aUnacknowledged, {}) + std::exchange(m_aKept, {}))
        (arrival.bOrphan ? orphans : kept).append(std::move(arrival));
    // An orphan's file goes on its own: no entry names it.
    QList<SArrival> gone;
    for (const SArrival& orphan : orphans) {
        if (m_scan.RemoveOrphan(orphan))
            gone.append(orphan);
        else
            m_aUnacknowledged.append(orphan);
    }
    ForgetTakenMarks(gone);
    if (kept.isEmpty())
        return QString();
    if (m_scan.AcknowledgeArrivals(kept)) {
        for (const SArrival& arrival : kept) {
            m_aHeld.remove(arrival.nNote);
            m_aAcknowledgedMarks.insert(arrival.nNote, ArrivalMark(arrival));
        }
        ForgetTakenMarks(kept);
        return QString();
    }
    m_aUnacknowledged += kept;
    for (const SArrival& arrival : kept)
        m_aHeld.insert(arrival.nNote);
    if (m_bAckFailureTold)
        return QString();
    m_bAckFailureTold = true;
    return CannotAcknowledgeText(m_scan.ExchangeFile());
}

void CArrivalIntake::KeepAfterLostBatch(const std::function<ESavedAgain(int16_t)>& saveAgain)
{
    QList<SArrival> kept;
    for (const SArrival& arrival : std::exchange(m_aKept, {})) {
        const ESavedAgain saved = saveAgain(arrival.nNote);
        const bool fileMarked =
            arrival.bOrphan || !arrival.bFileIsOurs || !arrival.bHasFile || StoreFileMark(arrival);
        if (saved == NotSavedAgain ||
            (saved == SavedAgain && (!StoreMark(arrival) || !fileMarked))) {
            m_aHeld.insert(arrival.nNote);
            continue;
        }
        kept.append(arrival);
    }
    m_aKept = kept;
}

QString CArrivalIntake::ArrivalMark(const SArrival& arrival)
{
    // The record carries the moment it was sent, its place and its title: a later note
    // under the same number differs in it. An orphan's record is made here: its text
    // tells it from another.
    return QString::fromLatin1(
        QCryptographicHash::hash(arrival.bOrphan ? arrival.rtf : arrival.strRecord.toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}

void CArrivalIntake::LoadTakenMarks(const SArrivals& arrivals)
{
    m_bTakenMarksLoaded = true;
    CRegistry& registry = m_settings.Registry();
    const QSet<int16_t> waiting(arrivals.aNotes.cbegin(), arrivals.aNotes.cend());
    const CSharedFolder folder(m_settings.m_strSharedDir);
    for (const QString& name : registry.ValueNames(kTakenArrivalsKey)) {
        if (name.startsWith(kOrphanMarkPrefix)) {
            // Kept while its file is there to be removed.
            bool ok = false;
            const int n = name.mid(kOrphanMarkPrefix.size()).toInt(&ok);
            QString mark;
            if (ok && n >= -32768 && n <= 32767 &&
                SharedFiles::Stamp(folder.NoteFile(int16_t(n))).exists &&
                registry.QueryString(kTakenArrivalsKey, name, 256, &mark))
                m_aTakenOrphanMarks.insert(int16_t(n), mark);
            else
                registry.DeleteValue(kTakenArrivalsKey, name);
            continue;
        }
        bool ok = false;
        const int n = name.toInt(&ok);
        QString mark;
        if (ok && n >= -32768 && n <= 32767 && waiting.contains(int16_t(n)) &&
            registry.QueryString(kTakenArrivalsKey, name, 256, &mark))
            m_aTakenMarks.insert(int16_t(n), mark);
        else
            registry.DeleteValue(kTakenArrivalsKey, name);
    }
}

void CArrivalIntake::ForgetTakenMarks(const QList<SArrival>& arrivals)
{
    CRegistry& registry = m_settings.Registry();
    registry.BeginBatch();
    for (const SArrival& arrival : arrivals) {
        if ((arrival.bOrphan ? m_aTakenOrphanMarks : m_aTakenMarks).remove(arrival.nNote))
            registry.DeleteValue(kTakenArrivalsKey, MarkName(arrival));
        // The file of an entry went with it.
        if (!arrival.bOrphan && m_aTakenOrphanMarks.remove(arrival.nNote))
            registry.DeleteValue(kTakenArrivalsKey,
                                 kOrphanMarkPrefix + QString::number(arrival.nNote));
    }
    registry.EndBatch();
}

QString CArrivalIntake::NotePartial(const SArrival& arrival)
{
    const uint32_t now = Platform::Clock().TickCount();
    auto it = m_aPartial.find(arrival.nNote);
    if (it == m_aPartial.end()) {
        m_aPartial.insert(arrival.nNote, SPartialArrival{now, false});
        return QString();
    }
    if (it->bTold || uint32_t(now - it->dwFirstSeen) < kPartialReportMs)
        return QString();
    it->bTold = true;
    return PartialArrivalText(m_scan.ExchangeFile(), arrival.strRecord,
                              arrival.bHasFile
                                  ? CSharedFolder(m_settings.m_strSharedDir).NoteFile(arrival.nNote)
                                  : QString());
}

QString CArrivalIntake::CannotAcknowledgeText(const QString& file)
{
    return QCoreApplication::translate(
               "CMainWindow", "The exchange file %1 cannot be written. The notes that arrived "
                              "are kept among your notes, but their entries stay in that file; "
                              "they are not taken in again.")
        .arg(file);
}

QString CArrivalIntake::PartialArrivalText(const QString& file, const QString& record,
                                           const QString& noteFile)
{
    QString readable = record;
    for (QChar& c : readable)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    QString text = QCoreApplication::translate(
                       "CMainWindow", "A note sent to you could not be read whole: its entry in %1 "
                                      "was cut while it was written. It is left there for its "
                                      "sender to send again.\n\nWhat can be read of it: %2")
                       .arg(file, readable);
    if (!noteFile.isEmpty())
        text +=
            QCoreApplication::translate("CMainWindow", "\n\nIts text waits in %1.").arg(noteFile);
    return text;
}
