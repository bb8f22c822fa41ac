#pragma once

#include <QString>
#include <QTextCharFormat>

#include <cstdint>

class CRegistry;
class QFont;
class QTextCursor;
class QTextDocument;

// Attribute bits of a character-format record's mask.
inline constexpr uint32_t CFM_BOLD = 0x00000001;
inline constexpr uint32_t CFM_ITALIC = 0x00000002;
inline constexpr uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr uint32_t CFM_OFFSET = 0x10000000;
inline constexpr uint32_t CFM_FACE = 0x20000000;
inline constexpr uint32_t CFM_COLOR = 0x40000000;
inline constexpr uint32_t CFM_SIZE = 0x80000000;
/** Everything a character-format record can say (the character set is not kept). */
inline constexpr uint32_t CFM_ALL = 0xF000000F;

// Effect bits of a character-format record.
inline constexpr uint32_t CFE_BOLD = 0x1;
inline constexpr uint32_t CFE_ITALIC = 0x2;
inline constexpr uint32_t CFE_UNDERLINE = 0x4;
inline constexpr uint32_t CFE_STRIKEOUT = 0x8;
/** With CFM_COLOR: the text takes the system's text colour instead of crTextColor. */
inline constexpr uint32_t CFE_AUTOCOLOR = 0x40000000;

// Attribute bits of a paragraph-format record's mask.
inline constexpr uint32_t PFM_STARTINDENT = 0x00000001;
inline constexpr uint32_t PFM_RIGHTINDENT = 0x00000002;
inline constexpr uint32_t PFM_OFFSET = 0x00000004;
inline constexpr uint32_t PFM_ALIGNMENT = 0x00000008;
inline constexpr uint32_t PFM_TABSTOPS = 0x00000010;
inline constexpr uint32_t PFM_NUMBERING = 0x00000020;
/** The start indent is added to the current one instead of replacing it. */
inline constexpr uint32_t PFM_OFFSETINDENT = 0x80000000;
/** The mask every reader of the shared paragraph record asks with. */
inline constexpr uint32_t PFM_READ_MASK = 0x8000001F;

// Paragraph alignments. Justified is this program's addition for text that arrives so.
inline constexpr uint16_t PFA_LEFT = 1;
inline constexpr uint16_t PFA_RIGHT = 2;
inline constexpr uint16_t PFA_CENTER = 3;
inline constexpr uint16_t PFA_JUSTIFY = 4;

/** Numbering of a paragraph: none, or a bullet. */
inline constexpr uint16_t PFN_BULLET = 1;

inline constexpr int MAX_TAB_STOPS = 32;

/** A character range: first and last position; a last of -1 stands for the end of the text. */
struct SCharRange
{
    int cpMin = 0;
    int cpMax = 0;
};

/**
 * Character attributes as the rest of the program speaks of them: heights and offsets in
 * twips, the colour as 0x00BBGGRR, Windows' pitch-and-family byte. The mask names the
 * attributes that are meant (when setting) or uniform over the selection (when reading).
 */
struct SCharFormat
{
    uint32_t dwMask = 0;
    uint32_t dwEffects = 0;
    int32_t yHeight = 0;
    int32_t yOffset = 0;
    uint32_t crTextColor = 0;
    uint8_t bCharSet = 0;
    uint8_t bPitchAndFamily = 0;
    /** At most 31 characters, as the platform's face field holds. */
    QString strFaceName;
};

/**
 * A paragraph-format record, laid out as the platform's (156 bytes). Lengths in twips:
 * the first line starts at dxStartIndent, the following lines dxOffset further.
 */
struct SParaFormat
{
    uint32_t cbSize = sizeof(SParaFormat);
    uint32_t dwMask = 0;
    uint16_t wNumbering = 0;
    uint16_t wReserved = 0;
    int32_t dxStartIndent = 0;
    int32_t dxRightIndent = 0;
    int32_t dxOffset = 0;
    uint16_t wAlignment = 0;
    int16_t cTabCount = 0;
    int32_t rgxTabs[MAX_TAB_STOPS] = {};
};
static_assert(sizeof(SParaFormat) == 156, "the paragraph record keeps the platform's size");

/** The font and alignment a new note's text starts with (the DefaultFont key). */
struct SDefaultFont
{
    /** Every attribute (CFM_ALL). */
    SCharFormat cf;
    uint16_t wAlignment = 0;
};

/**
 * The character records in the text document's terms, without a widget: the text child
 * works with them, and so does a note sent from the command line, which starts its text
 * in the default font as a new note does.
 */
namespace TextFormat {

/** Pitch bits of the pitch-and-family byte that mean a fixed-pitch font. */
inline constexpr uint8_t kFixedPitch = 0x01;
/** The buffer the store's font face and names are read into, in characters. */
inline constexpr int kFaceNameBufferSize = 1024;

/** A face name cut to the 31 characters the platform's face field holds. */
QString LimitFace(const QString& face);
/** The document format that sets what cf's mask names (heights kept in twips). */
QTextCharFormat TypingFormat(const SCharFormat& cf);
/** The character height in twips of format, or of base when format has none. */
int HeightTwips(const QTextCharFormat& format, const QFont& base);
/** The layout's baseline shift (percent of the character height) for the kept twips. */
qreal BaselinePercent(const QTextCharFormat& format, const QFont& base);
/** The document's alignment of a paragraph record's (left for any unknown value). */
Qt::Alignment QtAlignment(uint16_t alignment);

/**
 * The DefaultFont key of registry, each missing value taking its default. The same for
 * every note: read again only once the store may have changed, so a restore of many
 * notes reads it once.
 */
const SDefaultFont& ReadDefaultFont(CRegistry& registry);

/**
 * Gives an empty document the default font as the text child does for a new note: its
 * paragraph takes the alignment, and cursor (at the start) types in the font.
 */
void StartEmpty(QTextDocument& doc, QTextCursor& cursor, const SDefaultFont& font);

} // namespace TextFormat
