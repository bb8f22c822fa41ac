#pragma once

#include "RtfCodec.h"

#include <QTextFormat>

/**
 * Properties of this program's own that the text document's formats carry beside Qt's,
 * so that what the note's text says in twips and bytes survives a round through Qt's
 * units. The ids are those of the RTF reader and writer (RtfCodec.h describes how the
 * document holds each attribute); the text child reads and writes the same ones.
 */
enum ETextProperty : int
{
    /** Character format: the font's pitch-and-family byte (int, 0 to 255). */
    PropPitchAndFamily = RtfCodec::PropertyPitchAndFamily,
    /** Character format: the character height in twips (int). */
    PropTwips = RtfCodec::PropertyTwips,
    /** Character format: the baseline offset in twips, positive upwards (int). */
    PropBaselineTwips = RtfCodec::PropertyOffset,
    /** Block format of a bulleted paragraph: the first-line indent in twips (int). */
    PropBulletIndentTwips = RtfCodec::PropertyBulletIndent,
};

/** Twips in one point. */
inline constexpr int kTwipsPerPoint = 20;
