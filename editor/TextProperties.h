#pragma once

#include <QTextFormat>
#include <QtGlobal>

/**
 * Properties of this program's own that the text document's formats carry beside Qt's,
 * so that what the note's text says in twips and bytes survives a round through Qt's
 * units. Every writer and reader of the document (the text child, the RTF reader and
 * writer) uses these ids and nothing else in the user range.
 */
enum ETextProperty : int {
    /** Character format: the character height in twips (int). */
    PropTwips = QTextFormat::UserProperty + 1,
    /** Character format: the font's pitch-and-family byte (int, 0 to 255). */
    PropPitchAndFamily = QTextFormat::UserProperty + 2,
    /** Character format: the baseline offset in twips, positive upwards (int). */
    PropBaselineTwips = QTextFormat::UserProperty + 3,
    /** Block format: where the first line starts, in twips (int). */
    PropStartIndentTwips = QTextFormat::UserProperty + 4,
    /** Block format: how far the following lines start from the first, in twips (int). */
    PropOffsetTwips = QTextFormat::UserProperty + 5,
};

/** Twips in one point. */
inline constexpr int kTwipsPerPoint = 20;

/**
 * Twips in one unit of the document's layout (indents, margins, tab positions): the layout
 * counts 96 units to the inch, whatever the screen, so that a document built without a
 * screen (the RTF reader) measures the same as one edited on it.
 */
inline constexpr double kTwipsPerDocUnit = 1440.0 / 96.0;

inline qreal TwipsToDocUnits(int twips)
{
    return twips / kTwipsPerDocUnit;
}

inline int DocUnitsToTwips(qreal units)
{
    return qRound(units * kTwipsPerDocUnit);
}
