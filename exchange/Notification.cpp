/*
 * Tells the author of a note that it arrived or was read, by turning the note and the user's names
 * into one key and writing it to the author's exchange file.
 */
#include "Notification.h"

#include "note/NoteRecord.h"
#include "settings/Settings.h"
#include "SharedFolder.h"

namespace {

/** A name as it may stand inside a notification key. */
QString KeyPart(QString text)
{
    // Each character is replaced by one space, so "Ray, Bob" becomes "Ray  Bob"; a comma left in
    // would blur the key's fields, and "=" would end the key early.
    for (QChar& c : text) {
        if (c == u',' || c == u'=' || c == u'\r' || c == u'\n')
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

QString NotificationKey(int number, const QString& shortName, const QString& realName, bool read)
{
    // For number 12, "BOB", "Bob Ray" and read true this gives "12,BOB (Bob Ray),r".
    return QString::number(number) + QLatin1Char(',') + KeyPart(shortName) + QStringLiteral(" (") +
           KeyPart(realName) + QLatin1Char(')') +
           (read ? QStringLiteral(",r") : QStringLiteral(",a"));
}

bool WriteNotification(const CNoteRecord& note, bool read)
{
    const CSettings& settings = note.Settings();
    const int number = read ? note.m_nNotifyReadId : note.m_nNotifyReceivedId;
    const QString target = CSharedFolder(settings.m_strSharedDir).ExchangeFile(note.m_strAuthor);
    if (number == 0 || target.isEmpty())
        return false;
    const QString key =
        NotificationKey(number, settings.m_strYourName, settings.m_strYourRealName, read);
    return CSharedFolder::WriteEntry(target, QStringLiteral("Notifications"), key,
                                     note.m_strResume);
}
