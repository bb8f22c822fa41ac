/*
 * Turns character records, with heights and offsets in twips and colours as 0x00BBGGRR, into Qt
 * formats, and prepares an empty document to be typed in the stored default font. ReadDefaultFont
 * fills a record from the registry and caches it under the store's stamp. StartEmpty passes that
 * record through TypingFormat, merges the result over the cursor's format, and only then works out
 * the baseline percentage, which depends on the merged height. Twips stay in the format as
 * properties beside Qt's own values.
 */
#include "editor/TextFormat.h"

#include "common/ColorRef.h"
#include "editor/RtfCodec.h"
#include "editor/TextProperties.h"
#include "platform/Registry.h"
#include "settings/RegKeys.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

/** The face field of the platform's character format holds 31 characters and a zero. */
constexpr int kMaxFaceLength = 31;
/** The largest character height the text control takes: 1638 points. */
constexpr int kMaxHeightTwips = 32760;
/** Pitch bits of the pitch-and-family byte that mean a fixed-pitch font. */
constexpr uint8_t kFixedPitch = 0x01;

// Defaults of the DefaultFont key.
constexpr uint32_t kDefaultHeight = 320;
constexpr uint32_t kDefaultEffects = CFE_BOLD;
constexpr uint32_t kDefaultOffset = 0;
// In 0x00BBGGRR order this is blue 0x80 with no green or red: a dark blue.
constexpr uint32_t kDefaultColor = 0x00800000;
constexpr uint32_t kDefaultPitchAndFamily = 0x10;
const QString kDefaultFaceName = QStringLiteral("Times New Roman");
constexpr uint32_t kDefaultAlignment = PFA_CENTER;
constexpr int kFaceNameBufferSize = 1024;

} // namespace

namespace TextFormat {

QString LimitFace(const QString& face)
{
    if (face.size() <= kMaxFaceLength)
        return face;
    // With a surrogate pair at indexes 30 and 31, the cut falls back to 30 characters and drops
    // the whole pair.
    int n = kMaxFaceLength;
    if (face.at(n - 1).isHighSurrogate()) // never keep half a character
        --n;
    return face.left(n);
}

QTextCharFormat TypingFormat(const SCharFormat& cf)
{
    // Only attributes named in the mask are set, so merging the result leaves the others as they
    // were.
    const uint32_t m = cf.dwMask;
    const uint32_t e = cf.dwEffects;
    QTextCharFormat mod;
    if (m & CFM_BOLD)
        mod.setFontWeight((e & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (m & CFM_ITALIC)
        mod.setFontItalic((e & CFE_ITALIC) != 0);
    if (m & CFM_UNDERLINE)
        mod.setFontUnderline((e & CFE_UNDERLINE) != 0);
    if (m & CFM_STRIKEOUT)
        mod.setFontStrikeOut((e & CFE_STRIKEOUT) != 0);
    // A height of nothing or less would make the text vanish: the size stays as it is.
    if ((m & CFM_SIZE) && cf.yHeight > 0) {
        const int twips = std::min(cf.yHeight, kMaxHeightTwips);
        RtfCodec::SetTwips(mod, twips);
    }
    // Only the twips are stored here; the percentage the layout needs depends on a height this
    // record may not carry, so the caller derives it with BaselinePercent.
    if (m & CFM_OFFSET)
        mod.setProperty(PropBaselineTwips, cf.yOffset);
    // The automatic colour is the absence of a foreground, which a merged format cannot express;
    // StartEmpty clears it after merging.
    if ((m & CFM_COLOR) && !(e & CFE_AUTOCOLOR))
        mod.setForeground(FromColorRef(cf.crTextColor));
    if (m & CFM_FACE) {
        const QString face = LimitFace(cf.strFaceName);
        // An empty face keeps the current family, while the pitch and style hint still apply.
        if (!face.isEmpty())
            mod.setFontFamilies({face});
        mod.setFontStyleHint(StyleHintOf(cf.bPitchAndFamily));
        mod.setFontFixedPitch((cf.bPitchAndFamily & 0x03) == kFixedPitch);
        mod.setProperty(PropPitchAndFamily, int(cf.bPitchAndFamily));
    }
    return mod;
}

int HeightTwips(const QTextCharFormat& format, const QFont& base)
{
    const int twips = RtfCodec::Twips(format);
    if (twips > 0)
        return twips;
    // Qt gives -1 for a font sized in pixels, which ends as 0, meaning height unknown.
    const qreal points = base.pointSizeF();
    return points > 0 ? qRound(points * kTwipsPerPoint) : 0;
}

/** The layout's baseline shift (percent of the character height) for the kept twips. */
qreal BaselinePercent(const QTextCharFormat& format, const QFont& base)
{
    if (!format.hasProperty(PropBaselineTwips))
        return format.baselineOffset();
    const int height = HeightTwips(format, base);
    // An offset of 60 twips at a height of 320 gives 18.75 percent; an unknown height gives no
    // shift instead of a division by zero.
    return height > 0 ? format.intProperty(PropBaselineTwips) * 100.0 / height : 0.0;
}

Qt::Alignment QtAlignment(uint16_t alignment)
{
    switch (alignment) {
    case PFA_RIGHT:
        return Qt::AlignRight;
    case PFA_CENTER:
        return Qt::AlignHCenter;
    case PFA_JUSTIFY:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

const SDefaultFont& ReadDefaultFont(CRegistry& registry)
{
    struct SStampedFont
    {
        CRegistry::SStamp stamp;
        SDefaultFont font;
    };
    // Callers get a reference to this one object, so a later call that reads the store again
    // changes what they see.
    static SStampedFont s_font;
    if (s_font.stamp.nDataVersion < 0 || !(s_font.stamp == registry.Stamp())) {
        auto readDword = [&registry](const char* name, uint32_t fallback) {
            uint32_t value = 0;
            return registry.QueryDword(RegKeys::Font, QLatin1String(name), &value) ? value
                                                                                   : fallback;
        };
        // Taken before the values are read: a change during the reading leaves an older stamp
        // behind, and the next call reads again.
        const CRegistry::SStamp stamp = registry.Stamp();
        SCharFormat& cf = s_font.font.cf;
        cf = SCharFormat();
        cf.dwMask = CFM_ALL;
        cf.yHeight = int32_t(readDword("Height", kDefaultHeight));
        cf.dwEffects = readDword("Effects", kDefaultEffects);
        // The stored DWORD is taken as signed, so 0xFFFFFFC4 is an offset of -60 twips, below the
        // baseline.
        cf.yOffset = int32_t(readDword("Offset", kDefaultOffset));
        cf.crTextColor = readDword("Color", kDefaultColor);
        cf.bPitchAndFamily = uint8_t(readDword("PitchAndFamily", kDefaultPitchAndFamily));
        QString face;
        if (!registry.QueryString(RegKeys::Font, QStringLiteral("FaceName"), kFaceNameBufferSize,
                                  &face))
            face = kDefaultFaceName;
        cf.strFaceName = LimitFace(face);
        // Only the low byte counts: 0x0103 is read as 3, centred.
        s_font.font.wAlignment = uint16_t(readDword("Alignment", kDefaultAlignment) & 0xFF);
        s_font.stamp = stamp;
    }
    return s_font.font;
}

void StartEmpty(QTextDocument& doc, QTextCursor& cursor, const SDefaultFont& font)
{
    // The paragraph's alignment, then the typing format, as the text child's paragraph
    // and character records set them on its empty text.
    QTextBlock block = doc.begin();
    QTextBlockFormat paragraph = block.blockFormat();
    const Qt::Alignment alignment = QtAlignment(font.wAlignment);
    // A paragraph already aligned this way is not edited.
    if (paragraph.alignment() != alignment) {
        paragraph.setAlignment(alignment);
        QTextCursor(block).setBlockFormat(paragraph);
    }
    const QTextCharFormat mod = TypingFormat(font.cf);
    QTextCharFormat typing = cursor.charFormat();
    typing.merge(mod);
    const qreal percent = BaselinePercent(typing, doc.defaultFont());
    if (percent != typing.baselineOffset())
        typing.setBaselineOffset(percent);
    // Must follow the merge, which would otherwise leave the cursor's earlier foreground in place.
    if (font.cf.dwEffects & CFE_AUTOCOLOR)
        typing.clearForeground();
    cursor.setCharFormat(typing);
    // The empty paragraph carries the format too, since the cursor's own format goes no further
    // than that cursor.
    QTextCursor(block).setBlockCharFormat(typing);
}

} // namespace TextFormat
