/*
 * Builds a format under RtfCodec's own property key and twips helper, so both agree.
 */
#include "TextFormats.h"

#include "editor/RtfCodec.h"

QTextCharFormat FaceFormat(const QString& face, int pitchAndFamily, int twips)
{
    QTextCharFormat f;
    f.setFontFamilies({face});
    f.setProperty(RtfCodec::PropertyPitchAndFamily, pitchAndFamily);
    RtfCodec::SetTwips(f, twips);
    return f;
}
