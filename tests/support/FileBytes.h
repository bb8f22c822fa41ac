#pragma once

#include <QByteArray>
#include <QString>

/** The whole content of the file; empty when it cannot be read. */
QByteArray FileBytes(const QString& path);

/** Writes bytes as the whole content of the file; false when any of it was not written. */
bool PutFile(const QString& path, const QByteArray& bytes);

/**
 * Writes a note text file holding text as the notes store it (for a note received from
 * destination when one is named); false when it could not be written.
 */
bool PutNoteText(const QString& path, const QString& text, const QString& destination = QString());

/**
 * The plain text of a note text file as user ANNE reads it; "<unreadable>" when it is
 * missing or cannot be read back.
 */
QString NoteTextOf(const QString& path);

/** The plain text of a plain RTF file (an exported note); "<unreadable>" when it is not. */
QString RtfFilePlainText(const QString& path);
