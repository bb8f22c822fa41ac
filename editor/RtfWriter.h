#pragma once

#include <QByteArray>

class QTextDocument;

/**
 * Writes a QTextDocument as RTF in the form of the Windows rich-edit control: a font
 * table with family and pitch, a colour table, paragraph words after \pard, character
 * words as they change, and \par after every paragraph. RtfCodec.h describes which
 * format properties are written.
 */
class CRtfWriter
{
public:
    explicit CRtfWriter(const QTextDocument& doc) : m_doc(doc) {}

    /** The whole document as 7-bit RTF text, ending with "}\r\n". */
    QByteArray Write() const;
    /**
     * The characters from position from to position to, as a copy of them carries them:
     * each paragraph whose mark lies in the range with its look and bullet, a paragraph
     * whose mark does not (the range ends in it) as text alone.
     */
    QByteArray Write(int from, int to) const;

private:
    const QTextDocument& m_doc;
};
