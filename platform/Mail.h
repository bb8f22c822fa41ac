#pragma once

#include <QString>

#include <functional>

/** How handing a message to the user's mail program went. */
enum EMailResult
{
    MailOpened,    ///< the mail program opened its compose window
    MailNoHandler, ///< no program on this desktop handles mail links
    MailFailed,    ///< the mail program could not be started
};

/** One message as it was handed over. */
struct SMailCall
{
    QString strSubject;
    QString strBody;
};

/** Takes messages instead of the mail program (tests). */
using MailRecorder = std::function<EMailResult(const SMailCall&)>;

namespace Platform {

/**
 * Opens the user's mail program on a new message with this subject and body (a mailto:
 * link through the desktop's handler); the user picks the recipients and sends.
 */
EMailResult ComposeMail(const QString& subject, const QString& body);

/** The mailto: link ComposeMail opens. */
QString MailtoUrl(const QString& subject, const QString& body);

/** Installs a recorder; later messages go to it and no program starts. Empty restores. */
void SetMailRecorder(MailRecorder recorder);

} // namespace Platform
