/*
 * Moves test data in and out of files, either as raw bytes or as text that passes through a
 * QTextDocument and the program's own note or RTF code. Each call opens its own QFile, which
 * closes on return.
 */
#include "tests/support/FileBytes.h"

#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"

#include <QFile>
#include <QTextDocument>

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Small writes may stay in QFile's buffer, so a full disk can first show at the flush.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

bool PutNoteText(const QString& path, const QString& text, const QString& destination)
{
    QTextDocument doc;
    doc.setPlainText(text);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           NoteTextFile::Save(file, doc, destination, NoteTextFile::NoteStorage);
}

QString NoteTextOf(const QString& path)
{
    QFile file(path);
    QTextDocument doc;
    // The marker keeps a failed read apart from an empty note, which gives an empty string.
    if (!file.open(QIODevice::ReadOnly) ||
        !NoteTextFile::Load(file, QStringLiteral("ANNE"), NoteTextFile::NoteStorage, &doc))
        return QStringLiteral("<unreadable>");
    return doc.toPlainText();
}

QString RtfFilePlainText(const QString& path)
{
    QFile file(path);
    QTextDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !RtfCodec::Read(file.readAll(), &doc))
        return QStringLiteral("<unreadable>");
    return doc.toPlainText();
}
