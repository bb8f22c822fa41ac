/*
 * Gives the RTF reader and writer a common front and holds the rules by which lengths, character
 * heights and bullets are kept in a QTextDocument. Write and Read hand the work to a fresh writer
 * or reader object for each call. The helpers convert between Qt's points or pixels and twips,
 * preferring the exact values kept in user properties.
 */
#include "RtfCodec.h"

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>

#include <cmath>

namespace RtfCodec {

QByteArray Write(const QTextDocument& doc)
{
    return CRtfWriter(doc).Write();
}

QByteArray Write(const QTextDocument& doc, int from, int to)
{
    return CRtfWriter(doc).Write(from, to);
}

bool Read(const QByteArray& rtf, QTextDocument* doc, QString* error)
{
    return CRtfReader().Read(rtf, doc, error);
}

// Pass the returned list in for the next paragraph: 150 bulleted paragraphs in a row then form
// lists of 64, 64 and 22.
QTextList* AppendBullet(const QTextBlock& block, QTextList* list)
{
    if (list && list->count() < MaxListItems &&
        list->format().style() == QTextListFormat::ListDisc) {
        list->add(block);
        return list;
    }
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    // Qt would otherwise add the list's own indent to the paragraph margins, which alone are meant
    // to place the text.
    format.setIndent(0);
    return QTextCursor(block).createList(format);
}

// 315 twips give 15.75 points; the property keeps the whole number beside the floating-point size.
// Setting only one of the two makes them disagree, which Twips has to sort out.
void SetTwips(QTextCharFormat& format, int twips)
{
    format.setFontPointSize(twips / 20.0);
    format.setProperty(PropertyTwips, twips);
}

// With a property of 315 and a point size later set to 12, the points give 240 twips; the two
// differ by 75, so 240 is returned. The bounds on points and pixels keep the results within an
// int.
int Twips(const QTextCharFormat& format)
{
    const double points = format.fontPointSize();
    const int fromPoints = std::isfinite(points) && points > 0 && points < 1e6
                               ? static_cast<int>(std::lround(points * 20))
                               : 0;
    if (format.hasProperty(PropertyTwips)) {
        const int twips = format.intProperty(PropertyTwips);
        // A size set through fontPointSize() alone leaves a stale property behind.
        if (twips > 0 && (fromPoints == 0 || std::abs(points * 20 - twips) < 0.5))
            return twips;
    }
    // Text sized in pixels (pasted HTML): 15 twips a pixel, as for every other length.
    if (fromPoints == 0 && format.hasProperty(QTextFormat::FontPixelSize)) {
        const int pixels = format.intProperty(QTextFormat::FontPixelSize);
        if (pixels > 0 && pixels < 100000)
            return pixels * 15;
    }
    return fromPoints;
}

// A bulleted paragraph without the property, such as one not made by the reader, falls back to its
// text indent.
int FirstIndentTwips(const QTextBlockFormat& format, bool bulleted)
{
    if (bulleted && format.hasProperty(PropertyBulletIndent))
        return format.intProperty(PropertyBulletIndent);
    return PixelsToTwips(format.textIndent());
}

// Rounding undoes the division: 250 twips are about 16.667 pixels and come back as 250. Values
// that are not finite give 0, and huge ones are cut to a billion either way before the cast, which
// could not hold them.
int PixelsToTwips(double pixels)
{
    const double twips = pixels * 15.0;
    if (!std::isfinite(twips))
        return 0;
    if (twips > 1e9)
        return 1000000000;
    if (twips < -1e9)
        return -1000000000;
    return static_cast<int>(std::lround(twips));
}

} // namespace RtfCodec
