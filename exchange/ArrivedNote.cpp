/*
 * Turns one arrived note, paired with what was read from the shared folder, into a note stored
 * locally. Keep writes the text and the record but leaves the shared entry and file alone, so the
 * caller acknowledges the arrival only after Keep returned true. All steps work on the same
 * referenced note record, which must outlive this object.
 */
#include "ArrivedNote.h"

#include "note/NoteRecord.h"
#include "Notification.h"
#include "platform/PrivateFile.h"
#include "settings/Settings.h"
#include "UserDirectory.h"

#include <QCoreApplication>

#include <utility>

CArrivedNote::CArrivedNote(CNoteRecord& note, SArrival arrival)
    : m_note(note), m_arrival(std::move(arrival))
{
}

QString CArrivedNote::RefusalText() const
{
    return NoteTextFile::ErrorText(
        m_arrival.error == NoteTextFile::NoError ? NoteTextFile::TextUnreadable : m_arrival.error);
}

CArrivedNote::EAnnouncement CArrivedNote::Announcement() const
{
    const CSettings& settings = m_note.Settings();
    if (m_note.m_nDisplaySeconds != -1)
        return AnnounceNothing;
    if (settings.m_nReceiveAlarmType == 0)
        return AnnounceBeep;
    // Type 1 without a wave file name falls through to silence, as does any type other than 0 and
    // 1.
    if (settings.m_nReceiveAlarmType == 1 && !settings.m_strReceiveWaveFile.isEmpty())
        return AnnounceWave;
    return AnnounceNothing;
}

bool CArrivedNote::TakeConfidential()
{
    if (!m_note.Settings().m_nReceiveNotesInConfidential)
        return false;
    m_note.m_bConfidential = 1;
    return true;
}

bool CArrivedNote::Keep(bool textInWindow)
{
    // The note is saved as an own note, under the number it took when it was made,
    // before its entry and file leave the shared folder, so it is never lost.
    m_note.m_nOrigin = OriginOwn;
    // The first failure ends the chain, so no record is saved for a text that could not be
    // written.
    return m_note.m_nId >= 0 && (textInWindow || WriteTextFile()) && m_note.Save();
}

bool CArrivedNote::WriteTextFile() const
{
    // A refused or absent text counts as success, so Keep still saves the record, without a text
    // file.
    if (m_arrival.error != NoteTextFile::NoError || !m_arrival.bHasFile)
        return true;
    const QString folder = m_note.Settings().m_strNotePath;
    if (!PrivateFile::MakeFolder(folder))
        return false;
    const QByteArray& rtf = m_arrival.rtf;
    return PrivateFile::Replace(
               CNoteRecord::TextFilePath(folder, m_note.m_nId),
               [&rtf](QIODevice& file) {
                   // The local destination replaces the list of recipients that the shared file
                   // carried in its header.
                   return NoteTextFile::SaveDestin(
                              file, QString::fromLatin1(NoteTextFile::LocalDestination)) &&
                          NoteTextFile::WriteStream(file, rtf, NoteTextFile::NoteStorage);
               })
        .Ok();
}

bool CArrivedNote::SenderIsKnown() const
{
    return !CUserDirectory(m_note.Settings()).LookupUser(m_note.m_strAuthor).isEmpty();
}

bool CArrivedNote::SenderIsUnknown() const
{
    // A note whose sender is not known at all (its entry never came) asks nothing.
    return !m_note.m_strAuthor.trimmed().isEmpty() && !SenderIsKnown();
}

bool CArrivedNote::FindSenderAgain() const
{
    CUserDirectory users(m_note.Settings());
    users.SyncUsers(false, false);
    return !users.LookupUser(m_note.m_strAuthor).isEmpty();
}

bool CArrivedNote::WriteReceipt() const
{
    // 0 means no receipt is wanted; SendNote otherwise puts the sender's own note number here.
    return m_note.m_nNotifyReceivedId == 0 || WriteNotification(m_note, false);
}

QString CArrivedNote::CannotKeepText()
{
    return QCoreApplication::translate(
        "CWndNote", "This note could not be saved among your notes. It stays in the "
                    "shared folder and arrives again at the next start.");
}
