#pragma once

#include <QByteArray>
#include <QTextFormat>

class QString;
class QTextBlock;
class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;
class QTextList;

/**
 * Conversion between a QTextDocument and Rich Text Format (RTF 1.x), in the form the
 * Windows rich-edit control writes and reads it. Headless: needs Qt Gui only.
 *
 * How the document holds what the rich-edit control knows:
 *
 * Characters (QTextCharFormat)
 * - effects: fontWeight() (QFont::Bold or more is bold), fontItalic(), fontUnderline(),
 *   fontStrikeOut();
 * - face: the first entry of fontFamilies();
 * - size: fontPointSize(), and PropertyTwips with the exact height in twips (the control
 *   keeps twips, RTF half-points; 315 twips has no half-point form). Use SetTwips and
 *   Twips rather than the two properties one by one;
 * - colour: foreground() with a solid colour; no foreground is the automatic colour;
 * - pitch and family: PropertyPitchAndFamily, the Windows byte (low two bits the pitch:
 *   0 default, 1 fixed, 2 variable; high four bits the family: 0x00 don't care, 0x10
 *   roman, 0x20 swiss, 0x30 modern, 0x40 script, 0x50 decorative). The reader also sets
 *   the matching fontStyleHint() so that a missing face falls back to a font of the kind;
 * - baseline offset: PropertyOffset in twips, positive raises (RTF \up and \dn, in
 *   half-points, so it survives in steps of 10 twips).
 *
 * Paragraphs (QTextBlockFormat), lengths in pixels of 15 twips (1440 twips an inch, 96
 * pixels an inch); TwipsToPixels and PixelsToTwips convert:
 * - alignment(): Qt::AlignLeft, AlignHCenter, AlignRight or AlignJustify;
 * - leftMargin() is RTF \li, rightMargin() \ri, textIndent() \fi (the first line relative
 *   to the others), so the control's start indent is \li + \fi and its offset is -\fi;
 * - tabPositions(): the tab stops, left, right, centre or delimiter;
 * - bullets: the paragraph belongs to a QTextList of style QTextListFormat::ListDisc
 *   (consecutive bulleted paragraphs share lists of at most MaxListItems paragraphs, see
 *   AppendBullet; the writer takes any list as bullets). Qt draws the bullet to the left of the
 * first line's text while the control puts the text at \li after the bullet, so a bulleted
 * paragraph keeps its \fi in PropertyBulletIndent and has a textIndent() of \fi only when \fi is
 * positive.
 *
 * What RTF says and the document cannot hold (page layout, styles, pictures, fields'
 * instructions, headers, footnotes, table structure) is dropped on reading; a table's
 * cells become paragraphs.
 */
namespace RtfCodec {

/** User properties of the formats; the codec uses QTextFormat::UserProperty + 1 to + 15. */
enum Property : int
{
    PropertyPitchAndFamily = QTextFormat::UserProperty + 1, ///< char, int 0..255
    PropertyTwips = QTextFormat::UserProperty + 2,          ///< char, int: height in twips
    PropertyOffset = QTextFormat::UserProperty + 3,         ///< char, int: twips, up > 0
    PropertyBulletIndent = QTextFormat::UserProperty + 4,   ///< block, int: \fi in twips
};

/** The reader refuses larger texts. */
constexpr qsizetype MaxInputBytes = 16 * 1024 * 1024;
/** The reader refuses texts whose groups nest deeper. */
constexpr int MaxGroupDepth = 1000;
/** The reader keeps at most this many entries of a font or colour table. */
constexpr int MaxTableEntries = 4096;
/** The reader keeps at most this many tab stops a paragraph. */
constexpr int MaxTabStops = 32;
/** Character height the writer uses where the document gives none: 12 points. */
constexpr int DefaultTwips = 240;

/**
 * The document as RTF: 7-bit text, characters of code page 1252 as \'hh, the others as
 * \uN with "?" for readers that lack Unicode. The same document always gives the same
 * bytes.
 */
QByteArray Write(const QTextDocument& doc);

/**
 * The characters of doc from position from to position to, as Write writes them; the
 * paragraphs whose mark lies in the range keep their look and bullet, a last paragraph cut
 * by the range's end is written as text alone, without \par.
 */
QByteArray Write(const QTextDocument& doc, int from, int to);

/**
 * Replaces the content of doc with the RTF text. On refusal (not RTF, larger than
 * MaxInputBytes, groups deeper than MaxGroupDepth) returns false, puts the reason into
 * error when given and leaves doc as it was. Any other damage (unknown words, a missing
 * final brace, bad numbers) is read past. The undo history of doc is cleared.
 */
bool Read(const QByteArray& rtf, QTextDocument* doc, QString* error = nullptr);

/**
 * Most paragraphs a bullet list holds. Qt goes through every member of a list at each
 * paragraph that joins or leaves it, so one list of n paragraphs costs n * n steps to
 * make or to delete; lists of a bounded size keep both in proportion to n. A disc bullet
 * has no number, so where one list ends and the next begins does not show.
 */
constexpr int MaxListItems = 64;

/**
 * Makes block a bulleted paragraph after list, the bullet list of the paragraph before it
 * (null when that one has no bullet): block joins list unless list already holds
 * MaxListItems paragraphs or is not a disc list, and otherwise starts a new disc list.
 * Returns the list block now belongs to.
 */
QTextList* AppendBullet(const QTextBlock& block, QTextList* list);

/** Sets the character height: fontPointSize() and PropertyTwips. */
void SetTwips(QTextCharFormat& format, int twips);

/**
 * The character height in twips: PropertyTwips when it agrees with fontPointSize(), else
 * the point size in twips, else a pixel size at 15 twips a pixel, else 0 when the format
 * gives no size.
 */
int Twips(const QTextCharFormat& format);

/** The paragraph's \fi in twips, for bulleted paragraphs from PropertyBulletIndent. */
int FirstIndentTwips(const QTextBlockFormat& format, bool bulleted);

inline double TwipsToPixels(int twips)
{
    return twips / 15.0;
}
int PixelsToTwips(double pixels);

} // namespace RtfCodec
