/*
 * Turns a QTextDocument, or a range of it, into one RTF byte string. Run() goes over the blocks
 * twice: the first pass gathers the faces and colours in use, because RTF puts both tables ahead
 * of the text that refers to them by index, and the second writes paragraphs and character runs.
 * Both passes must pick the same blocks and formats, or a run finds no index for its face or
 * colour. The second pass remembers the look last written and puts out differences from it. The
 * output helpers share m_delimit, which tells when a space must part a control word from text.
 */
#include "RtfWriter.h"

#include "RtfCodec.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextList>

#include <limits>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using namespace RtfCodec;

// Largest character height the control takes (1638 points) and the smallest (half a point).
constexpr int kMaxTwips = 32760;
constexpr int kMinTwips = 10;

// The bullet of the control: character 0xB7 of the Symbol font.
constexpr char kBulletByte[] = "\\'B7";

// Identifies one entry of the font table. The same face with another pitch or family is an entry
// of its own, with its own \f number.
struct SFontKey
{
    QString face;
    // The high four bits hold the family, the low two the pitch: 0x31 is family 3 with fixed pitch
    // and goes out as \fmodern\fprq1.
    int pitchAndFamily = 0;
    bool operator==(const SFontKey&) const = default;
};

// Must cover no member that operator== leaves out, since equal keys need equal hashes.
size_t qHash(const SFontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.face, key.pitchAndFamily);
}

// The character attributes the control keeps, as they are written.
struct SRunState
{
    // The defaults here stand for what a reader has after \plain. WriteStateWords compares with a
    // fresh SRunState, so another default would make it leave out words that are needed.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Index into m_fonts, which is also the number written after \f.
    int font = 0;
    int twips = DefaultTwips;
    int color = 0; // 0 automatic, else index into the colour table
    int offsetHalfPoints = 0;
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
    bool operator==(const SRunState&) const = default;
};

// A paragraph's look as it is written, lengths in twips. The defaults equal what \pard alone sets,
// so WriteParaWords has to write only what differs from them.
struct SParaState
{
    int align = 0; // 0 left, 1 centred, 2 right, 3 justified
    int li = 0;
    int ri = 0;
    int fi = 0;
    QList<QTextOption::Tab> tabs;
    bool bullet = false;
    bool operator==(const SParaState&) const = default;
};

// 1252 for the characters 0x80..0x9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of code page 1252 for a character, or -1.
int Cp1252Byte(char16_t c)
{
    // From 0xA0 up the code page and Unicode agree, so the character is its own byte.
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    if (c < 0x100)
        return -1;
    // The slot gives the byte: 0x20AC sits in slot 0 and becomes 0x80.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[static_cast<size_t>(i)] == c)
            return 0x80 + i;
    return -1;
}

// Reads the family from the high four bits and ignores the pitch: 0x22 gives 2, hence \fswiss.
// Families without a word of their own become \fnil.
const char* FamilyWord(int pitchAndFamily)
{
    switch ((pitchAndFamily >> 4) & 0x0F) {
    case 1:
        return "\\froman";
    case 2:
        return "\\fswiss";
    case 3:
        return "\\fmodern";
    case 4:
        return "\\fscript";
    case 5:
        return "\\fdecor";
    default:
        return "\\fnil";
    }
}

// Serves a single Run(): tables, caches and output build up in the members and are not reset. The
// document is held by reference and must stay unchanged meanwhile, because the caches are keyed by
// its format indexes.
class CWriter
{
public:
    CWriter(const QTextDocument& doc, int from, int to)
        : m_doc(doc), m_from(from), m_to(to),
          m_bWhole(from == 0 && to == std::numeric_limits<int>::max())
    {
    }
    QByteArray Run();

private:
    /** True when some of fragment lies in the written range. */
    bool InRange(const QTextFragment& fragment) const
    {
        // The range is half open: a fragment at 10 of length 5 is outside for from = 15 and
        // outside for to = 10.
        return m_bWhole ||
               (fragment.position() < m_to && fragment.position() + fragment.length() > m_from);
    }
    /** The part of fragment's text that lies in the written range. */
    QString TextOf(const QTextFragment& fragment) const;
    /** True when the written range holds block's paragraph mark, so its look goes along. */
    bool Marked(const QTextBlock& block) const;
    SFontKey FontOf(const QTextCharFormat& format) const;
    SRunState StateOf(const QTextCharFormat& format);
    const SRunState& StateOf(int formatIndex, const QTextCharFormat& format);
    SParaState ParaOf(const QTextBlock& block) const;
    const SParaState& ParaOf(const QTextBlock& block, int formatIndex);
    void CollectTables();
    void WriteHeader();
    void WriteParagraph(const QTextBlock& block, bool first);
    void WriteParaWords(const SParaState& para);
    void ChangeState(const SRunState& to);
    void WriteStateWords(const SRunState& to, const SRunState& from, bool full);
    void WriteText(const QString& text);
    void WriteEscapedName(const QString& name);

    void Word(const char* word);
    void Word(const char* word, int value);
    void TextByte(char c);
    void Hex(int byte);

    const QTextDocument& m_doc;
    const int m_from;
    const int m_to;
    // The whole text: no position is looked up (each lookup goes through Qt's trees).
    const bool m_bWhole;
    QByteArray m_out;
    // Fragments and blocks of the same look share a format index: each is resolved once.
    QHash<int, SRunState> m_runStates;
    QHash<int, SParaState> m_paraStates;
    bool m_delimit = false; // a control word was written last: text needs a space first
    QList<SFontKey> m_fonts;
    QHash<SFontKey, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // Stays -1 while no paragraph in the range is written with a bullet; otherwise the entry after
    // the last text font.
    int m_bulletFont = -1;
    SRunState m_state;
    // False until the first run. Until then m_state says nothing about the output and must not be
    // compared with.
    bool m_stateWritten = false;
    SParaState m_para;
    QString m_defaultFace;
    int m_defaultTwips = DefaultTwips;
};

QByteArray CWriter::Run()
{
    // The default font fills in for formats that name no face or size. It must be known before
    // CollectTables, which already builds font keys from it.
    const QFont font = m_doc.defaultFont();
    m_defaultFace = font.family();
    // A point is 20 twips and a pixel 15 (96 to the inch), so 10.5 points and 14 pixels both give
    // 210. With neither size set, DefaultTwips stays.
    if (font.pointSizeF() > 0)
        m_defaultTwips = qRound(font.pointSizeF() * 20);
    else if (font.pixelSize() > 0)
        m_defaultTwips = font.pixelSize() * 15;
    m_defaultTwips = std::clamp(m_defaultTwips, kMinTwips, kMaxTwips);

    // Only an estimate to save reallocations; the output may grow past it.
    m_out.reserve(static_cast<qsizetype>(m_doc.characterCount()) * 2 + 512);
    CollectTables();
    WriteHeader();
    bool first = true;
    // The first block may begin before m_from; TextOf cuts off the part in front. A start behind
    // the end of the text gives an invalid block, and only the header and the closing brace are
    // written.
    for (QTextBlock block = m_doc.findBlock(m_from);
         block.isValid() && (m_bWhole || block.position() < m_to); block = block.next()) {
        WriteParagraph(block, first);
        first = false;
    }
    // Closes the group that WriteHeader opened.
    m_out += "}\r\n";
    return m_out;
}

QString CWriter::TextOf(const QTextFragment& fragment) const
{
    if (m_bWhole)
        return fragment.text();
    const int start = fragment.position();
    const int end = start + fragment.length();
    if (start >= m_from && end <= m_to)
        return fragment.text();
    // Positions are the document's, so the fragment's start is subtracted: a fragment at 10 with
    // the range 12 to 15 gives mid(2, 3).
    const int from = std::max(start, m_from);
    const int to = std::min(end, m_to);
    // An empty range inside a fragment still passes InRange (from = to = 15 in a fragment 10 to
    // 20), so the length has to be checked here.
    return to > from ? fragment.text().mid(from - start, to - from) : QString();
}

bool CWriter::Marked(const QTextBlock& block) const
{
    if (m_bWhole)
        return true;
    // The last paragraph's mark is the end of the text: a range up to there holds it.
    const int end = block.position() + block.length() - 1;
    // A block at 10 with five characters has its mark at 15: to = 15 takes the text alone, to = 16
    // the mark too. For the last block, 15 is enough.
    return block.next().isValid() ? m_to > end : m_to >= end;
}

// Used both to fill the font table and to look up in it, so it must give the same key for the same
// format each time.
SFontKey CWriter::FontOf(const QTextCharFormat& format) const
{
    SFontKey key;
    const QStringList families = format.fontFamilies().toStringList();
    key.face = families.isEmpty() || families.first().isEmpty() ? m_defaultFace : families.first();
    if (format.hasProperty(PropertyPitchAndFamily)) {
        // A stored value wins over the style hint, so pitch and family that were read in go out
        // again unchanged.
        key.pitchAndFamily = format.intProperty(PropertyPitchAndFamily) & 0xFF;
    } else if (format.hasProperty(QTextFormat::FontStyleHint)) {
        // Without a hint the face alone says what it is (a pasted "Times New Roman" is no
        // sans-serif face): "don't care" is written.
        int family = 0;
        switch (format.fontStyleHint()) {
        case QFont::Serif:
            family = 1;
            break;
        case QFont::SansSerif:
            family = 2;
            break;
        case QFont::TypeWriter:
        case QFont::Monospace:
            family = 3;
            break;
        case QFont::Cursive:
            family = 4;
            break;
        case QFont::Decorative:
        case QFont::Fantasy:
            family = 5;
            break;
        default:
            break;
        }
        // Same layout as the stored property: a monospace hint with fixed pitch gives (3 << 4) | 1
        // = 0x31.
        key.pitchAndFamily = (family << 4) | (format.fontFixedPitch() ? 1 : 0);
    } else {
        key.pitchAndFamily = format.fontFixedPitch() ? 1 : 0;
    }
    return key;
}

// Resolves a format to the values that are written. CollectTables must have run, since face and
// colour become table indexes here.
SRunState CWriter::StateOf(const QTextCharFormat& format)
{
    SRunState s;
    // RTF's \b is on or off, so weights below QFont::Bold are written as not bold.
    s.bold = format.fontWeight() >= QFont::Bold;
    s.italic = format.fontItalic();
    s.underline = format.fontUnderline();
    s.strike = format.fontStrikeOut();
    s.font = m_fontIndex.value(FontOf(format), 0);
    const int twips = Twips(format);
    // A format without a usable size takes the document's default; clamping keeps the height
    // within what the control takes.
    s.twips = std::clamp(twips > 0 ? twips : m_defaultTwips, kMinTwips, kMaxTwips);
    const QBrush brush = format.foreground();
    // Index 0 of the written table is the automatic colour, so entries are shifted by one: the
    // first colour gets 1, and a colour not found gives -1 + 1 = 0.
    if (brush.style() != Qt::NoBrush)
        s.color = m_colorIndex.value(brush.color().rgb() & 0xFFFFFF, -1) + 1;
    // Twips to half-points: 60 becomes 6. The limit 3276 is kMaxTwips in half-points.
    if (format.hasProperty(PropertyOffset))
        s.offsetHalfPoints =
            std::clamp(qRound(format.intProperty(PropertyOffset) / 10.0), -3276, 3276);
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        s.vertical = 1;
        break;
    case QTextCharFormat::AlignSubScript:
        s.vertical = 2;
        break;
    default:
        break;
    }
    return s;
}

// The reference points into the hash and may dangle after a later insertion. ChangeState copies
// the value before the next lookup.
const SRunState& CWriter::StateOf(int formatIndex, const QTextCharFormat& format)
{
    auto it = m_runStates.find(formatIndex);
    if (it == m_runStates.end())
        it = m_runStates.insert(formatIndex, StateOf(format));
    return *it;
}

// The list a block belongs to is part of its format, so the index stands for both.
const SParaState& CWriter::ParaOf(const QTextBlock& block, int formatIndex)
{
    auto it = m_paraStates.find(formatIndex);
    if (it == m_paraStates.end())
        it = m_paraStates.insert(formatIndex, ParaOf(block));
    return *it;
}

SParaState CWriter::ParaOf(const QTextBlock& block) const
{
    const QTextBlockFormat format = block.blockFormat();
    SParaState p;
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter:
        p.align = 1;
        break;
    case Qt::AlignRight:
        p.align = 2;
        break;
    case Qt::AlignJustify:
        p.align = 3;
        break;
    default:
        break;
    }
    // Membership in a list is all that counts; the list's style is not looked at.
    p.bullet = block.textList() != nullptr;
    p.li = PixelsToTwips(format.leftMargin());
    p.ri = PixelsToTwips(format.rightMargin());
    p.fi = FirstIndentTwips(format, p.bullet);
    p.tabs = format.tabPositions();
    return p;
}

// Visits blocks and fragments under the same conditions as WriteParagraph. A change to one must be
// made in the other, or StateOf falls back to font 0 and the automatic colour.
void CWriter::CollectTables()
{
    auto addFont = [this](const QTextCharFormat& format) {
        const SFontKey key = FontOf(format);
        if (!m_fontIndex.contains(key)) {
            m_fontIndex.insert(key, static_cast<int>(m_fonts.size()));
            m_fonts.append(key);
        }
        const QBrush brush = format.foreground();
        if (brush.style() != Qt::NoBrush) {
            // Alpha is masked off, as in StateOf, so colours that differ only in alpha share an
            // entry.
            const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
            if (!m_colorIndex.contains(rgb)) {
                m_colorIndex.insert(rgb, static_cast<int>(m_colors.size()));
                m_colors.append(rgb);
            }
        }
    };
    bool bullets = false;
    QSet<int> seen;
    QSet<int> seenBlocks;
    for (QTextBlock block = m_doc.findBlock(m_from);
         block.isValid() && (m_bWhole || block.position() < m_to); block = block.next()) {
        // A paragraph without its mark is written bare, so its list needs no bullet font.
        if (Marked(block) && !seenBlocks.contains(block.blockFormatIndex())) {
            seenBlocks.insert(block.blockFormatIndex());
            bullets = bullets || block.textList() != nullptr;
        }
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && InRange(fragment)) {
                any = true;
                if (!seen.contains(fragment.charFormatIndex())) {
                    seen.insert(fragment.charFormatIndex());
                    addFont(fragment.charFormat());
                }
            }
        }
        // Without a fragment in the range, WriteParagraph uses the block's own character format,
        // so its face and colour must be in the tables too.
        if (!any && !seen.contains(block.charFormatIndex())) {
            seen.insert(block.charFormatIndex());
            addFont(block.charFormat());
        }
    }
    // Happens when no block was visited. One entry keeps \deff0 pointing at a font that exists.
    if (m_fonts.isEmpty()) {
        m_fonts.append(SFontKey{m_defaultFace, 0});
        m_fontIndex.insert(m_fonts.first(), 0);
    }
    // Placed behind the text fonts, so their indexes stay as they were given out.
    if (bullets)
        m_bulletFont = static_cast<int>(m_fonts.size());
}

// Writes the tables in index order, since \f names its number but a colour is known by its place
// alone. An entry looks like {\f0\fswiss\fprq2 Arial;}.
void CWriter::WriteHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        const SFontKey& font = m_fonts[i];
        m_out += "{";
        Word("\\f", i);
        Word(FamilyWord(font.pitchAndFamily));
        // Pitch 0 means unspecified and is left out.
        if (font.pitchAndFamily & 3)
            Word("\\fprq", font.pitchAndFamily & 3);
        WriteEscapedName(font.face);
        m_out += ";}";
        m_delimit = false;
    }
    if (m_bulletFont >= 0) {
        m_out += "{";
        Word("\\f", m_bulletFont);
        Word("\\fnil");
        Word("\\fcharset", 2);
        m_out += " Symbol;}";
    }
    m_out += "}\r\n";
    if (!m_colors.isEmpty()) {
        // The empty entry before the first ";" is the automatic colour, index 0.
        m_out += "{\\colortbl ;";
        for (QRgb rgb : m_colors) {
            Word("\\red", qRed(rgb));
            Word("\\green", qGreen(rgb));
            Word("\\blue", qBlue(rgb));
            m_out += ';';
        }
        m_out += "}\r\n";
    }
    // Braces and other raw text go into m_out without passing the helpers, so the flag is reset by
    // hand after them.
    m_delimit = false;
    Word("\\uc", 1);
}

void CWriter::WriteParagraph(const QTextBlock& block, bool first)
{
    // A paragraph whose mark is not written is text alone: it takes the look of the
    // paragraph it lands in.
    static const SParaState kBare;
    const bool marked = Marked(block);
    const SParaState& para = marked ? ParaOf(block, block.blockFormatIndex()) : kBare;
    // Paragraph settings carry over from one \par to the next, so equal neighbours need no words.
    // On a change \pard clears the old settings first, because WriteParaWords does not write
    // zeros.
    if (first || !(para == m_para)) {
        m_para = para;
        Word("\\pard");
        WriteParaWords(para);
    } else if (para.bullet) {
        // The bullet setting carries over but its visible text does not, so each further item
        // repeats \pntext for readers that do not know \pn.
        m_out += "{\\pntext";
        Word("\\f", m_bulletFont);
        m_out += kBulletByte;
        Word("\\tab");
        m_out += '}';
        m_delimit = false;
    }
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || !InRange(fragment))
            continue;
        ChangeState(StateOf(fragment.charFormatIndex(), fragment.charFormat()));
        WriteText(TextOf(fragment));
        any = true;
    }
    // An empty paragraph keeps the size and face of its mark.
    if (!any)
        ChangeState(StateOf(block.charFormatIndex(), block.charFormat()));
    // Without \par the text stays open at its end and joins the paragraph it is inserted into.
    if (!marked)
        return;
    Word("\\par");
    m_out += "\r\n";
    m_delimit = false;
}

void CWriter::WriteParaWords(const SParaState& para)
{
    // With bullet font 1 this gives
    // {\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}: first the plain text for
    // simple readers, then the real bullet, marked \* so that readers without \pn skip it.
    if (para.bullet) {
        m_out += "{\\pntext";
        Word("\\f", m_bulletFont);
        m_out += kBulletByte;
        Word("\\tab");
        m_out += "}{\\*\\pn";
        Word("\\pnlvlblt");
        Word("\\pnf", m_bulletFont);
        Word("\\pnindent", 0);
        m_out += "{\\pntxtb";
        m_out += kBulletByte;
        m_out += "}}";
        m_delimit = false;
    }
    if (para.fi != 0)
        Word("\\fi", para.fi);
    if (para.li != 0)
        Word("\\li", para.li);
    if (para.ri != 0)
        Word("\\ri", para.ri);
    static const char* const kAlign[] = {nullptr, "\\qc", "\\qr", "\\qj"};
    if (para.align > 0)
        Word(kAlign[para.align]);
    // The kind of a tab must come before its \tx; a left tab has no kind word. The delimiter
    // character of a DelimiterTab is not written.
    for (const QTextOption::Tab& tab : para.tabs) {
        switch (tab.type) {
        case QTextOption::RightTab:
            Word("\\tqr");
            break;
        case QTextOption::CenterTab:
            Word("\\tqc");
            break;
        case QTextOption::DelimiterTab:
            Word("\\tqdec");
            break;
        default:
            break;
        }
        Word("\\tx", PixelsToTwips(tab.position));
    }
}

void CWriter::ChangeState(const SRunState& to)
{
    if (m_stateWritten && to == m_state)
        return;
    // At the start of the text the reader already has the state of \plain, so the first run is
    // written in full without that word.
    if (!m_stateWritten) {
        WriteStateWords(to, SRunState(), true);
    } else {
        const SRunState& from = m_state;
        const int offs = (from.bold && !to.bold) + (from.italic && !to.italic) +
                         (from.underline && !to.underline) + (from.strike && !to.strike) +
                         (from.color && !to.color) +
                         (from.offsetHalfPoints && !to.offsetHalfPoints) +
                         (from.vertical && !to.vertical);
        // Several effects end at once: \plain clears them together. From bold italic to normal
        // text gives \plain\f0\fs20 instead of \b0\i0. With one ending, the single off word is
        // shorter.
        if (offs >= 2) {
            Word("\\plain");
            WriteStateWords(to, SRunState(), true);
        } else {
            WriteStateWords(to, from, false);
        }
    }
    // Must come last: from above is a reference to m_state, and the words are derived from the
    // difference.
    m_state = to;
    m_stateWritten = true;
}

// After \plain (full) the reader has no effects, the automatic colour, font 0 and 12
// points: every attribute that differs from that is written, and face and size always.
void CWriter::WriteStateWords(const SRunState& to, const SRunState& from, bool full)
{
    if (full ? to.color != 0 : to.color != from.color)
        Word("\\cf", to.color);
    if (to.bold != from.bold)
        Word(to.bold ? "\\b" : "\\b0");
    if (to.italic != from.italic)
        Word(to.italic ? "\\i" : "\\i0");
    if (to.underline != from.underline)
        Word(to.underline ? "\\ul" : "\\ulnone");
    if (to.strike != from.strike)
        Word(to.strike ? "\\strike" : "\\strike0");
    if (to.vertical != from.vertical)
        Word(to.vertical == 1 ? "\\super" : to.vertical == 2 ? "\\sub" : "\\nosupersub");
    if (to.offsetHalfPoints != from.offsetHalfPoints) {
        if (to.offsetHalfPoints >= 0)
            Word("\\up", to.offsetHalfPoints);
        else
            Word("\\dn", -to.offsetHalfPoints);
    }
    if (full || to.font != from.font)
        Word("\\f", to.font);
    if (full || to.twips != from.twips) {
        // Rounds to the nearest half-point: 215 twips give (215 + 5) / 10 = 22, that is 220, so
        // \plumtaktwips215 follows; 240 gives exactly 24 and needs nothing more.
        const int halfPoints = (to.twips + 5) / 10;
        Word("\\fs", halfPoints);
        // RTF has half-points only; the exact height goes into a word of ours that other
        // readers ignore.
        if (halfPoints * 10 != to.twips)
            Word("\\plumtaktwips", to.twips);
    }
}

void CWriter::WriteText(const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Plain characters go out in one piece.
        qsizetype end = i;
        while (end < size) {
            const char16_t u = data[end].unicode();
            if (u < 0x20 || u >= 0x7F || u == '\\' || u == '{' || u == '}')
                break;
            ++end;
        }
        if (end > i) {
            // One space ends the last control word; the reader swallows it. Without it \b and
            // "old" would read as \bold, and a space that belongs to the text would be lost.
            if (m_delimit) {
                m_out += ' ';
                m_delimit = false;
            }
            const qsizetype at = m_out.size();
            m_out.resize(at + (end - i));
            char* out = m_out.data() + at;
            for (qsizetype k = i; k < end; ++k)
                *out++ = static_cast<char>(data[k].unicode());
            // The loop's ++i then lands on the character that ended the run.
            i = end - 1;
            continue;
        }
        const char16_t c = data[i].unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}') {
                m_out += '\\';
                m_out += static_cast<char>(c);
                m_delimit = false;
            } else {
                TextByte(static_cast<char>(c));
            }
            continue;
        }
        switch (c) {
        case '\t':
            Word("\\tab");
            continue;
        case 0x2028: // QChar::LineSeparator
            Word("\\line");
            continue;
        case 0x00A0:
            m_out += "\\~";
            m_delimit = false;
            continue;
        case 0x00AD:
            m_out += "\\-";
            m_delimit = false;
            continue;
        case 0x2011:
            m_out += "\\_";
            m_delimit = false;
            continue;
        case 0xFFFC: // an object (picture) has no text form
        case 0x2029:
        case 0xFEFF:
            continue;
        default:
            break;
        }
        // Control characters, line feeds among them, and the noncharacters 0xFDD0 to 0xFDEF, which
        // Qt uses as frame marks, are dropped.
        if (c < 0x20 || c == 0x7F || (c >= 0xFDD0 && c <= 0xFDEF))
            continue;
        const int byte = Cp1252Byte(c);
        if (byte >= 0) {
            Hex(byte);
            continue;
        }
        Word("\\u", static_cast<int16_t>(c));
        m_out += '?';
        m_delimit = false;
    }
}

void CWriter::WriteEscapedName(const QString& name)
{
    // This space ends the control word before the name, so WriteText must not add a second one,
    // which would become part of the name.
    m_out += ' ';
    m_delimit = false;
    // A ";" would end the name early; the other characters are written as text is.
    QString clean = name;
    clean.remove(QLatin1Char(';'));
    WriteText(clean);
}

// The word is passed with its backslash and gets no space here: a following word, brace or escape
// ends it as well, and only text needs one.
void CWriter::Word(const char* word)
{
    m_out += word;
    m_delimit = true;
}

void CWriter::Word(const char* word, int value)
{
    m_out += word;
    char digits[12];
    int n = 0;
    // Negating as unsigned also works for the smallest int, whose positive value does not fit an
    // int.
    unsigned magnitude =
        value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // The digits come out last first and are written backwards below. The loop runs at least once,
    // so 0 gives "0", as \f0 needs.
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        m_out += '-';
    while (n)
        m_out += digits[--n];
    m_delimit = true;
}

void CWriter::TextByte(char c)
{
    if (m_delimit) {
        m_out += ' ';
        m_delimit = false;
    }
    m_out += c;
}

// The escape has exactly two digits, so text may follow directly without a space.
void CWriter::Hex(int byte)
{
    static const char kDigits[] = "0123456789abcdef";
    m_out += "\\'";
    m_out += kDigits[(byte >> 4) & 0xF];
    m_out += kDigits[byte & 0xF];
    m_delimit = false;
}

} // namespace

// These exact bounds make CWriter treat the text as whole and skip the range checks.
QByteArray CRtfWriter::Write() const
{
    return CWriter(m_doc, 0, std::numeric_limits<int>::max()).Run();
}

QByteArray CRtfWriter::Write(int from, int to) const
{
    // A negative start counts as 0, and an end before the start gives an empty range, which still
    // yields a header and a closing brace.
    return CWriter(m_doc, std::max(from, 0), std::max(from, to)).Run();
}
