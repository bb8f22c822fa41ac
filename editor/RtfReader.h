#pragma once

#include <QByteArray>

class QString;
class QTextDocument;

/**
 * Reads RTF 1.x as the rich-edit control, word processors and converters write it into a
 * QTextDocument: text, paragraphs, character effects, face, size, colour, pitch and
 * family, alignment, indents, tab stops and bullets (RtfCodec.h has the mapping). Skips
 * what it does not show (unknown words, \* destinations, style sheets, information,
 * pictures, binary data, headers and footers); reads table cells as paragraphs.
 *
 * The text is parsed completely before the document is touched, so a refused text leaves
 * the document as it was.
 */
class CRtfReader
{
public:
    /**
     * Replaces the content of doc by the text of rtf. Returns false and gives the reason
     * in error (when not null) for a text that is not RTF, is larger than
     * RtfCodec::MaxInputBytes or nests groups deeper than RtfCodec::MaxGroupDepth.
     */
    bool Read(const QByteArray& rtf, QTextDocument* doc, QString* error) const;
};
