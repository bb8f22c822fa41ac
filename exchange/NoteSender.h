#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class CNoteRecord;

/** The options of one send, as the send dialog hands them over. */
struct SSendOptions
{
    int32_t bNotifyReceived = 0;
    int32_t bNotifyRead = 0;
    int32_t bWithBackground = 0;
    int32_t bConfidential = 0;
    /** 1 to 60: the note shows itself for that many seconds; -1: an ordinary note. */
    int16_t nDisplaySeconds = -1;
};

/** How the send to one recipient went. */
enum ESendStatus
{
    SendDone,
    SendInvalidRecipient, ///< not a valid short name: no path is formed
    SendFolderUnusable,   ///< the shared folder is missing, read-only, sticky or lockless
    SendFileFailed,       ///< the note file could not be written; no entry was made
    SendEntryFailed,      ///< the [Notes] entry could not be written or read back whole;
                          ///< the file is removed
};

struct SSendReport
{
    QString strRecipient;
    ESendStatus status = SendDone;
    /** The note's number in the shared folder when status is SendDone. */
    int16_t nNote = 0;
};

/**
 * Sends note to every recipient, in the given order, through the shared folder of the
 * note's settings. For each one: the destination list grows by the recipient's name;
 * the note file NOTEn is placed under the first free number from the recipient's
 * "nNewId" with the destination list as its header and rtf as its text (no file when rtf
 * is empty: the note has no text area); then, under the lock of NAME.INI, [Notes] n gets
 * the exported record with the four exchange fields and "nNewId" moves past n.
 *
 * The note's m_nNotifyReceivedId, m_nNotifyReadId and m_nWithBackgroundId are set from
 * the options as a send sets them; its m_bConfidential is left as it was. A failure for
 * one recipient does not stop the others. One report per recipient, in order.
 */
QList<SSendReport> SendNote(CNoteRecord& note, const std::optional<QByteArray>& rtf,
                            const QStringList& recipients, const SSendOptions& options);

/** A message for the user about a report that is not SendDone; empty for SendDone. */
QString SendErrorText(const SSendReport& report, const QString& sharedDir);

/**
 * For tests: hook is called after each write of an entry, before it is read back, with the
 * exchange file, the entry's number and the write's round (0 for the first): it stands in
 * for another machine whose rewrite of the file lands at that moment. Empty to remove it.
 */
void SetEntryWrittenHookForTests(
    std::function<void(const QString& exchangeFile, int16_t n, int round)> hook);
