#include "Mail.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

MailRecorder& Recorder()
{
    static MailRecorder recorder;
    return recorder;
}

QString Encoded(const QString& text)
{
    // Every reserved character is escaped, so a "&" or "?" of the text stays text.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

/**
 * False only when the desktop says for certain that no program takes mail links; where
 * it cannot be asked, the link is tried.
 */
bool HasMailHandler()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"),
                       QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        return true;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

namespace Platform {

QString MailtoUrl(const QString& subject, const QString& body)
{
    return QStringLiteral("mailto:?subject=") + Encoded(subject) + QStringLiteral("&body=") +
           Encoded(body);
}

EMailResult ComposeMail(const QString& subject, const QString& body)
{
    if (Recorder())
        return Recorder()(SMailCall{subject, body});
    if (!HasMailHandler())
        return MailNoHandler;
    const QUrl url(MailtoUrl(subject, body), QUrl::StrictMode);
    return QDesktopServices::openUrl(url) ? MailOpened : MailFailed;
}

void SetMailRecorder(MailRecorder recorder)
{
    Recorder() = std::move(recorder);
}

} // namespace Platform
