#pragma once

#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "platform/PrivateFile.h"

#include <QFile>
#include <QString>
#include <QTextDocument>

/**
 * Writes text as a note's own text file at path, headed and scrambled as the program
 * saves it (needs a QGuiApplication). True when it was written.
 */
inline bool WriteStoredNoteText(const QString& path, const QString& text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    const QByteArray rtf = RtfCodec::Write(doc);
    return PrivateFile::Replace(path,
                                [&](QIODevice& out) {
                                    return NoteTextFile::SaveDestin(out, {}) &&
                                           NoteTextFile::WriteStream(out, rtf,
                                                                     NoteTextFile::NoteStorage);
                                })
        .Ok();
}

/** The plain text of a plain RTF file (an exported note); "<unreadable>" when it is not. */
inline QString RtfFilePlainText(const QString& path)
{
    QFile file(path);
    QTextDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !RtfCodec::Read(file.readAll(), &doc))
        return QStringLiteral("<unreadable>");
    return doc.toPlainText();
}
