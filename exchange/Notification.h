#pragma once

#include <QString>

class CNoteRecord;

/**
 * Writes the notification that note (an arrived note) was received (read false) or read
 * into [Notifications] of its author's exchange file: key = the sender's note number, ",",
 * the user's short name, " (", real name, ")", ",a" or ",r"; value = the note's resume.
 * A notification of the same kind for the same note replaces the earlier one.
 *
 * Nothing is written when the author is not a valid short name, the number is 0, or no
 * shared folder is set; false then, and when the write fails.
 */
bool WriteNotification(const CNoteRecord& note, bool read);

/** The key WriteNotification writes, with commas, "=" and line ends of the names as spaces. */
QString NotificationKey(int number, const QString& shortName, const QString& realName, bool read);
