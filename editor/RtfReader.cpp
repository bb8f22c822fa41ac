#include "RtfReader.h"

#include "RtfCodec.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using namespace RtfCodec;

// Bound for indents and tab positions, about 694 inches (1000000 / 1440); the handlers clamp to it
// so that absurd parameters stay harmless in later arithmetic.
constexpr int kMaxIndentTwips = 1000000;
// Bound for sizes and offsets in half-points. One half-point is 10 twips, so the largest size is
// 32760 twips.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxUc = 16;
constexpr int kMaxListLevels = 9;
constexpr int kBulletNumberFormat = 23; // \levelnfc of a bullet level

// What the current group's content is used for. A child group starts with its parent's value, and
// a destination word then changes it for the rest of that group, so closing the group restores the
// old use without any extra step.
enum class EDest : uint8_t
{
    Text,  // document text
    Label, // \pntext, \listtext: text, taken out again of bulleted paragraphs
    Skip,  // nothing in it is read except \bin
    FontTable,
    ColorTable,
    Pn, // old-style paragraph numbering: bullet or number
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    Upr, // \upr: an ANSI and a Unicode form of the same text
    UprPart,
};

// What old-style \pn numbering says of a paragraph. None means that \pn said nothing and \ls
// decides; Numbered and Continued both mean "not a bullet", and they win over \ls.
enum class EPn : uint8_t
{
    None,
    Bullet,
    Numbered,
    Continued,
};

// The control words that have an effect here. Words with the same effect share a value, and a word
// outside the table becomes Unknown, which the handlers ignore unless \* stood before it.
enum class EKw : uint8_t
{
    Unknown,
    // document
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    // destinations
    FontTable,
    ColorTable,
    PnText,
    ListText,
    Pn,
    ListTable,
    List,
    ListLevel,
    ListOverrideTable,
    ListOverride,
    Upr,
    Ud,
    FldRslt,
    SkipDest,
    // characters
    Plain,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    StrikeD,
    F,
    Fs,
    PlumtakTwips,
    Cf,
    Up,
    Dn,
    Super,
    Sub,
    NoSuperSub,
    // paragraphs
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    Tb,
    Ls,
    Ilvl,
    // breaks
    Par,
    Line,
    Tab,
    Cell,
    Row,
    Sect,
    // symbols
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    Zwj,
    Zwnj,
    LtrMark,
    RtlMark,
    Zwbo,
    // font table
    FNil,
    FRoman,
    FSwiss,
    FModern,
    FScript,
    FDecor,
    FTech,
    FBidi,
    Fprq,
    FCharset,
    Cpg,
    // colour table
    Red,
    Green,
    Blue,
    // numbering and lists
    PnLvlBlt,
    PnLvlBody,
    PnLvlCont,
    PnLvl,
    ListId,
    LevelNfc,
};

// Maps the word without backslash and parameter to its meaning. The table is built at the first
// call and then shared; its keys are views of string literals, so they stay valid for the life of
// the program. The lookup is case-sensitive, as RTF is.
const std::unordered_map<std::string_view, EKw>& Keywords()
{
    static const std::unordered_map<std::string_view, EKw> table = [] {
        // Paired words such as \li and \lin set the same field, so when a writer gives both, the
        // later one wins.
        std::unordered_map<std::string_view, EKw> t = {
            {"rtf", EKw::Rtf},
            {"ansi", EKw::Ansi},
            {"mac", EKw::Mac},
            {"pc", EKw::Pc},
            {"pca", EKw::Pca},
            {"ansicpg", EKw::AnsiCpg},
            {"deff", EKw::Deff},
            {"uc", EKw::Uc},
            {"u", EKw::U},
            {"bin", EKw::Bin},
            {"fonttbl", EKw::FontTable},
            {"colortbl", EKw::ColorTable},
            {"pntext", EKw::PnText},
            {"listtext", EKw::ListText},
            {"pn", EKw::Pn},
            {"listtable", EKw::ListTable},
            {"list", EKw::List},
            {"listlevel", EKw::ListLevel},
            {"listoverridetable", EKw::ListOverrideTable},
            {"listoverride", EKw::ListOverride},
            {"upr", EKw::Upr},
            {"ud", EKw::Ud},
            {"fldrslt", EKw::FldRslt},
            {"plain", EKw::Plain},
            {"b", EKw::B},
            {"i", EKw::I},
            {"ul", EKw::Ul},
            {"ulnone", EKw::UlNone},
            {"strike", EKw::Strike},
            {"striked", EKw::StrikeD},
            {"f", EKw::F},
            {"fs", EKw::Fs},
            {"plumtaktwips", EKw::PlumtakTwips},
            {"cf", EKw::Cf},
            {"up", EKw::Up},
            {"dn", EKw::Dn},
            {"super", EKw::Super},
            {"sub", EKw::Sub},
            {"nosupersub", EKw::NoSuperSub},
            {"pard", EKw::Pard},
            {"ql", EKw::Ql},
            {"qc", EKw::Qc},
            {"qr", EKw::Qr},
            {"qj", EKw::Qj},
            {"qd", EKw::Qj},
            {"li", EKw::Li},
            {"lin", EKw::Li},
            {"ri", EKw::Ri},
            {"rin", EKw::Ri},
            {"fi", EKw::Fi},
            {"tx", EKw::Tx},
            {"tqr", EKw::Tqr},
            {"tqc", EKw::Tqc},
            {"tqdec", EKw::Tqdec},
            {"tb", EKw::Tb},
            {"ls", EKw::Ls},
            {"ilvl", EKw::Ilvl},
            {"par", EKw::Par},
            {"line", EKw::Line},
            {"tab", EKw::Tab},
            {"cell", EKw::Cell},
            {"nestcell", EKw::Cell},
            {"row", EKw::Row},
            {"nestrow", EKw::Row},
            {"sect", EKw::Sect},
            {"emdash", EKw::EmDash},
            {"endash", EKw::EnDash},
            {"emspace", EKw::EmSpace},
            {"enspace", EKw::EnSpace},
            {"qmspace", EKw::QmSpace},
            {"bullet", EKw::Bullet},
            {"lquote", EKw::LQuote},
            {"rquote", EKw::RQuote},
            {"ldblquote", EKw::LDblQuote},
            {"rdblquote", EKw::RDblQuote},
            {"zwj", EKw::Zwj},
            {"zwnj", EKw::Zwnj},
            {"ltrmark", EKw::LtrMark},
            {"rtlmark", EKw::RtlMark},
            {"zwbo", EKw::Zwbo},
            {"fnil", EKw::FNil},
            {"froman", EKw::FRoman},
            {"fswiss", EKw::FSwiss},
            {"fmodern", EKw::FModern},
            {"fscript", EKw::FScript},
            {"fdecor", EKw::FDecor},
            {"ftech", EKw::FTech},
            {"fbidi", EKw::FBidi},
            {"fprq", EKw::Fprq},
            {"fcharset", EKw::FCharset},
            {"cpg", EKw::Cpg},
            {"red", EKw::Red},
            {"green", EKw::Green},
            {"blue", EKw::Blue},
            {"pnlvlblt", EKw::PnLvlBlt},
            {"pnlvlbody", EKw::PnLvlBody},
            {"pnlvlcont", EKw::PnLvlCont},
            {"pnlvl", EKw::PnLvl},
            {"listid", EKw::ListId},
            {"levelnfc", EKw::LevelNfc},
            {"levelnfcn", EKw::LevelNfc},
        };
        // Underline kinds all read as underline.
        for (const char* word :
             {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(word, EKw::Ul);
        // Destinations whose content is not text of the document.
        for (const char* word : {"stylesheet",
                                 "info",
                                 "pict",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "ftnsep",
                                 "ftnsepc",
                                 "ftncn",
                                 "aftnsep",
                                 "aftnsepc",
                                 "aftncn",
                                 "annotation",
                                 "atnid",
                                 "atnauthor",
                                 "atndate",
                                 "atnref",
                                 "comment",
                                 "private",
                                 "xe",
                                 "tc",
                                 "txe",
                                 "rxe",
                                 "object",
                                 "objdata",
                                 "objclass",
                                 "objname",
                                 "shprslt",
                                 "nonshppict",
                                 "shppict",
                                 "shpinst",
                                 "shptxt",
                                 "do",
                                 "background",
                                 "fldinst",
                                 "pntxtb",
                                 "pntxta",
                                 "leveltext",
                                 "levelnumbers",
                                 "listname",
                                 "lfolevel",
                                 "listpicture",
                                 "falt",
                                 "panose",
                                 "fname",
                                 "revtbl",
                                 "rsidtbl",
                                 "generator",
                                 "userprops",
                                 "pgdsctbl",
                                 "xmlnstbl",
                                 "themedata",
                                 "colorschememapping",
                                 "latentstyles",
                                 "datastore",
                                 "docvar",
                                 "bkmkstart",
                                 "bkmkend",
                                 "template",
                                 "title",
                                 "subject",
                                 "author",
                                 "operator",
                                 "keywords",
                                 "doccomm",
                                 "company",
                                 "manager",
                                 "category",
                                 "buptim",
                                 "creatim",
                                 "printim",
                                 "revtim",
                                 "hlinkbase",
                                 "mmathPr",
                                 "filetbl",
                                 "nesttableprops",
                                 "formfield",
                                 "datafield",
                                 "sp",
                                 "sn",
                                 "sv",
                                 "blipuid",
                                 "pnseclvl",
                                 "expandedcolortbl",
                                 "passwordhash",
                                 "wgrffmtfilter"})
            t.emplace(word, EKw::SkipDest);
        return t;
    }();
    return table;
}

// Tells which words keep a group alive after \*. A new destination word must be listed here as
// well as in the table, or HandleWord skips its starred form. \fldrslt changes no state by itself:
// it is listed so that a starred field result still shows as text.
bool IsDestination(EKw kw)
{
    switch (kw) {
    case EKw::FontTable:
    case EKw::ColorTable:
    case EKw::PnText:
    case EKw::ListText:
    case EKw::Pn:
    case EKw::ListTable:
    case EKw::List:
    case EKw::ListLevel:
    case EKw::ListOverrideTable:
    case EKw::ListOverride:
    case EKw::Upr:
    case EKw::Ud:
    case EKw::FldRslt:
    case EKw::SkipDest:
        return true;
    default:
        return false;
    }
}

// Character state as RTF describes it, in table numbers and twips. Fonts and colours are resolved
// in Build, so the result does not depend on how much of the tables was known when the text was
// read. The defaults are what \plain returns to: 240 twips is 12 points.
struct SChar
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    uint8_t vertical = 0; // 0 normal, 1 superscript, 2 subscript
    int font = -1;        // -1: the default font (\deff)
    int twips = 240;
    int color = 0;
    int offset = 0; // twips, up > 0
    bool operator==(const SChar&) const = default;
};

// Covers the same members as operator==. A member added to SChar must be added here too, or
// formats that differ in it would all share a hash value.
size_t qHash(const SChar& c, size_t seed = 0)
{
    return qHashMulti(seed, c.bold, c.italic, c.underline, c.strike, c.vertical, c.font, c.twips,
                      c.color, c.offset);
}

// One tab stop: its position in twips and its kind, which comes from the \tqr, \tqc or \tqdec
// written before the \tx.
struct STab
{
    int pos = 0;
    uint8_t kind = 0; // 0 left, 1 right, 2 centre, 3 decimal
    bool operator==(const STab&) const = default;
};

// Paragraph state while parsing. It holds the raw numbering hints (pn, ls, ilvl), which
// EndParagraph boils down to one bullet flag; the rest is copied into SBlock.
struct SPara
{
    uint8_t align = 0; // 0 left, 1 centred, 2 right, 3 justified
    EPn pn = EPn::None;
    // Kind for the next \tx. It goes back to left after each stop, so \tqr\tx1000\tx2000 gives a
    // right tab at 1000 and a left tab at 2000.
    uint8_t nextTabKind = 0;
    uint8_t tabCount = 0;
    int li = 0;
    int ri = 0;
    int fi = 0;
    int ls = 0;
    int ilvl = 0;
    std::array<STab, MaxTabStops> tabs{};
};

// What a paragraph becomes, shared by paragraphs of the same look.
struct SBlock
{
    uint8_t align = 0;
    bool bullet = false;
    uint8_t tabCount = 0;
    int li = 0;
    int ri = 0;
    int fi = 0;
    std::array<STab, MaxTabStops> tabs{};
    bool operator==(const SBlock&) const = default;
};

// Hashes just the tab stops in use. Entries past tabCount keep their default values, since \tx
// only appends and \pard resets the whole record, so this agrees with operator==, which compares
// the full array.
size_t qHash(const SBlock& b, size_t seed = 0)
{
    size_t h = qHashMulti(seed, b.align, b.bullet, b.tabCount, b.li, b.ri, b.fi);
    for (int i = 0; i < b.tabCount; ++i)
        h = qHashMulti(h, b.tabs[static_cast<size_t>(i)].pos, b.tabs[static_cast<size_t>(i)].kind);
    return h;
}

// The state that RTF scopes to a group. "{" pushes a copy of the enclosing state and "}" drops it,
// so a change made inside a group ends with the group.
struct SGroup
{
    SChar chr;
    SPara para;
    EDest dest = EDest::Text;
    uint8_t uc = 1;
    EPn pn = EPn::None; // what a \pn group says
    bool star = false;  // \* seen: the group is skipped unless its word is known
};

struct SFont
{
    QString name;
    int pitchAndFamily = 0;
    int codePage = 0; // 0: the document's
};

// A colour table entry. The set flag tells an entry without components, which stands for the
// automatic colour, from a real black with three zeros.
struct SColor
{
    int r = 0;
    int g = 0;
    int b = 0;
    bool set = false;
};

// A stretch of text in one format. It has no end of its own: it reaches to the next run of the
// same paragraph, or to the paragraph's textEnd. The format is an index into m_chars.
struct SRun
{
    int start;
    int format;
};

// A finished paragraph. Text and run ranges are half-open: [textStart, textEnd) in m_text and
// [runStart, runEnd) in m_runs. The break itself is not in m_text, so one paragraph's textEnd is
// the next one's textStart. The block member indexes m_blocks, and mark indexes m_chars for the
// format of the paragraph mark.
struct SParagraph
{
    int textStart;
    int textEnd;
    int runStart;
    int runEnd;
    int block;
    int mark;
};

// Windows-1252 for the bytes 0x80 to 0x9F, indexed by byte - 0x80. The other bytes have the same
// value in Unicode, so Decode needs no table for them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Translates the \fcharset of a font into a code page: \fcharset204 gives 1251, which CodePageName
// turns into "windows-1251". A result of 0 lets CurrentCodePage fall back to the document's code
// page.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // ANSI, default, symbol: the document's code page
    }
}

// The codec name for a code page. A null result also serves as the test for an unsupported code
// page in \ansicpg and \cpg. 1252 has no name here because Decode converts it from its own table.
const char* CodePageName(int codePage)
{
    switch (codePage) {
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

// Characters that the document must not get from the text: controls (they would split
// blocks or mean nothing), object and frame markers, byte-order marks.
bool IsDroppedChar(char16_t c)
{
    if (c < 0x20)
        return c != '\t';
    return c == 0x7F || c == 0x2029 || c == 0xFFFC || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF ||
           (c >= 0xFDD0 && c <= 0xFDEF);
}

// Holds one parse from start to end: construct it on a byte range, call Parse once, and call Build
// if Parse returned true. The range is not copied, so the bytes must outlive the parse.
class CParser
{
public:
    CParser(const char* begin, const char* end) : m_p(begin), m_end(end) {}
    bool Parse(QString* error);
    void Build(QTextDocument* doc) const;

private:
    // Needs an open group; ParseControl and HandleSymbol return early on an empty stack before
    // this can be reached.
    SGroup& Top() { return m_stack.back(); }
    bool IsTextDest() const
    {
        const EDest d = m_stack.back().dest;
        return d == EDest::Text || d == EDest::Label;
    }
    bool OpenGroup(QString* error);
    void CloseGroup();
    void ParseControl();
    void ParseText();
    void SkipText();
    void HandleSymbol(char c);
    void HandleWord(EKw kw, bool hasParam, int param);
    void HandleTextWord(EKw kw, bool hasParam, int param);
    void HandleFontWord(EKw kw, bool hasParam, int param);
    void SkipBinary(int count);

    void AppendByte(char b) { m_bytes.append(b); }
    void Flush();
    void EmitChar(char16_t c);
    void EmitText(QStringView text);
    void AppendDoc(QStringView text);
    void AppendDocLatin1(const char* text, qsizetype length);
    void EnsureRun();
    void EndParagraph();
    bool ParagraphHasText() const { return m_text.size() > m_paraStart; }
    void RemoveRange(int a, int b);
    bool IsBulleted(const SPara& para) const;
    int CharIndex(const SChar& c);
    int BlockIndex(const SPara& para, bool bullet);
    int CurrentCodePage() const;
    QString Decode(int codePage, const QByteArray& bytes);
    void CommitFont();
    void EndLastParagraph();
    void Finish();

    // The next unread byte. Whatever handles a piece of input moves it forward, which is what ends
    // the loop in Parse.
    const char* m_p;
    const char* m_end;
    std::vector<SGroup> m_stack;
    // Set when the outermost group closes; anything after that brace is not read.
    bool m_done = false;
    // A character, a \'xx, a control word, a symbol or a \bin counts as one. Group borders set it
    // to 0, so a fallback cannot reach out of its group.
    int m_skip = 0; // fallback characters of the last \u still to drop

    // Used for text whose font names no code page of its own.
    int m_ansiCodePage = 1252;
    int m_deff = 0;
    QHash<int, SFont> m_fonts;
    SFont m_newFont;
    // The table number of m_newFont, which is filled in word by word until CommitFont stores it.
    int m_newFontNumber = 0;
    bool m_fontPending = false;
    // Stack size at the \f that began the pending font. Once the stack is smaller, that font's
    // group has closed, and the font is stored even if its closing ";" never came.
    size_t m_fontDepth = 0;
    // Indexed by the \cf number, so entries must be appended in file order and none may be left
    // out in between.
    QList<SColor> m_colors;
    SColor m_newColor;

    QHash<int, QList<int>> m_lists; // \listid -> number format of each level
    QHash<int, int> m_overrides;    // \ls -> \listid
    QList<int> m_newList;
    int m_newListId = 0;
    // Stack size at the \list being read, or 0 when none is. The list is stored when its group
    // closes, because \listid may come after the levels.
    size_t m_listDepth = 0;
    int m_newOverrideList = 0;
    int m_newOverrideLs = 0;
    // The same mark for a \listoverride, whose \listid and \ls are complete at its closing brace.
    size_t m_overrideDepth = 0;

    QByteArray m_bytes; // 8-bit text not yet decoded
    // One decoder per code page, made at first use. A null entry records that Qt has no codec for
    // the page, so it is not tried again.
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;

    // The text of all paragraphs, with no break between them. Offsets in runs and paragraphs count
    // UTF-16 units of this string.
    QString m_text;
    std::vector<SRun> m_runs;
    std::vector<SParagraph> m_paras;
    QList<SChar> m_chars;
    QHash<SChar, int> m_charIndex;
    SChar m_lastChar;
    int m_lastCharIndex = -1;
    QList<SBlock> m_blocks;
    QHash<SBlock, int> m_blockIndex;
    // Where the unfinished paragraph begins in m_text, and next to it where its runs begin in
    // m_runs. EndParagraph moves both on together.
    int m_paraStart = 0;
    int m_paraRunStart = 0;
    // Range in m_text of the label text of the current paragraph. A start of -1 means no label, an
    // end of -1 a label whose group is still open.
    int m_labelStart = -1;
    int m_labelEnd = -1;
};

// The main loop. It sends each byte on by its kind and fails solely on groups nested too deep.
// Input that stops in the middle of a group is accepted, and Finish closes its last paragraph.
bool CParser::Parse(QString* error)
{
    while (m_p < m_end && !m_done) {
        switch (*m_p) {
        case '{':
            ++m_p;
            if (!OpenGroup(error))
                return false;
            break;
        case '}':
            ++m_p;
            CloseGroup();
            break;
        case '\\':
            ParseControl();
            break;
        // Raw line breaks in the file are layout, not text. They are passed over without a Flush,
        // so a double-byte character whose two \'xx stand on different lines still decodes as one.
        case '\r':
        case '\n':
            ++m_p;
            break;
        default:
            if (m_stack.empty())
                ++m_p;
            else if (m_stack.back().dest == EDest::Skip)
                SkipText();
            else
                ParseText();
            break;
        }
    }
    Finish();
    return true;
}

bool CParser::OpenGroup(QString* error)
{
    Flush();
    m_skip = 0;
    if (m_stack.size() >= static_cast<size_t>(MaxGroupDepth)) {
        if (error)
            *error = QCoreApplication::translate("RtfReader", "RTF groups nested deeper than %1")
                         .arg(MaxGroupDepth);
        return false;
    }
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return true;
    }
    SGroup copy = m_stack.back();
    m_stack.push_back(copy);
    SGroup& child = m_stack.back();
    child.star = false;
    const EDest parent = m_stack[m_stack.size() - 2].dest;
    if (parent == EDest::Upr)
        child.dest = EDest::UprPart;
    else if (parent == EDest::UprPart)
        child.dest = EDest::Skip;
    return true;
}

// Leaves a group and hands on what it collected: a pending font, list or override goes to its
// table, the verdict of a \pn group to the paragraph around it, and the end of a label to
// m_labelEnd. An extra "}" with nothing open does nothing.
void CParser::CloseGroup()
{
    Flush();
    m_skip = 0;
    if (m_stack.empty())
        return;
    // This must come before the pop: the last paragraph takes its format from the group on top of
    // the stack.
    if (m_stack.size() == 1)
        EndLastParagraph(); // with the state of the document's own group
    const SGroup closed = m_stack.back();
    m_stack.pop_back();
    const size_t depth = m_stack.size();
    if (m_fontPending && depth < m_fontDepth)
        CommitFont();
    if (m_listDepth && depth < m_listDepth) {
        // A full table drops further lists. A paragraph that refers to a dropped one is shown as a
        // bullet by IsBulleted.
        if (m_lists.size() < MaxTableEntries)
            m_lists.insert(m_newListId, m_newList);
        m_newList.clear();
        m_listDepth = 0;
    }
    if (m_overrideDepth && depth < m_overrideDepth) {
        if (m_overrides.size() < MaxTableEntries)
            m_overrides.insert(m_newOverrideLs, m_newOverrideList);
        m_overrideDepth = 0;
    }
    if (m_stack.empty()) {
        m_done = true;
        return;
    }
    SGroup& parent = m_stack.back();
    // The closed group's own paragraph state is gone, so the \pn result is copied out by hand. It
    // then holds for the following paragraphs too, until a \pard resets it.
    if (closed.dest == EDest::Pn && parent.dest != EDest::Pn && closed.pn != EPn::None)
        parent.para.pn = closed.pn;
    // A label may hold nested groups; its end is taken when the outermost label group closes.
    if (closed.dest == EDest::Label && parent.dest != EDest::Label && m_labelStart >= 0)
        m_labelEnd = static_cast<int>(m_text.size());
}

// Reads one control word or symbol. \fs24 followed by a space and "Hi" gives the name "fs" and the
// parameter 24; the one space is a delimiter and is swallowed, so the text is "Hi". A second space
// would be text.
void CParser::ParseControl()
{
    ++m_p; // the backslash
    if (m_p >= m_end)
        return;
    const char c = *m_p;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
        ++m_p;
        HandleSymbol(c);
        return;
    }
    const char* start = m_p;
    while (m_p < m_end && ((*m_p >= 'a' && *m_p <= 'z') || (*m_p >= 'A' && *m_p <= 'Z')))
        ++m_p;
    const std::string_view name(start, static_cast<size_t>(m_p - start));
    bool negative = false;
    // A hyphen belongs to the word when a digit follows. Otherwise it is text, as in \b-x.
    if (m_p + 1 < m_end && *m_p == '-' && m_p[1] >= '0' && m_p[1] <= '9') {
        negative = true;
        ++m_p;
    }
    bool hasParam = false;
    int64_t value = 0;
    while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
        hasParam = true;
        // Digits past this bound are still consumed but no longer change the value. It can reach
        // 99999999999 at most, which int64_t holds easily, and the clamp below brings it into int
        // range.
        if (value < 10000000000LL)
            value = value * 10 + (*m_p - '0');
        ++m_p;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    if (negative)
        value = -value;
    // The lower limit is one above the smallest int, so that a parameter can be negated without
    // overflow.
    const int param = static_cast<int>(std::clamp<int64_t>(value, -2147483647, 2147483647));

    EKw kw = EKw::Unknown;
    if (name.size() <= 32) {
        const auto& table = Keywords();
        const auto it = table.find(name);
        if (it != table.end())
            kw = it->second;
    }
    // This comes before the test for skipped groups: picture data may contain braces and
    // backslashes, and reading those as RTF would upset the group stack.
    if (kw == EKw::Bin) {
        // Binary data is never text, wherever it stands.
        Flush();
        if (m_skip > 0)
            --m_skip;
        SkipBinary(hasParam ? param : 0);
        return;
    }
    if (m_stack.empty() || m_stack.back().dest == EDest::Skip)
        return;
    HandleWord(kw, hasParam, param);
}

// Jumps over count raw bytes, or to the end of the input if fewer are left. A missing, zero or
// negative count skips nothing.
void CParser::SkipBinary(int count)
{
    if (count <= 0)
        return;
    const auto left = static_cast<size_t>(m_end - m_p);
    m_p += std::min(static_cast<size_t>(count), left);
}

// Handles a backslash followed by a non-letter. The hex form \'xx is separate because it yields a
// byte that still has to be decoded, while the other symbols stand for Unicode characters or
// actions.
void CParser::HandleSymbol(char c)
{
    if (m_stack.empty())
        return;
    if (c == '\'') {
        int byte = 0;
        int digits = 0;
        // Takes up to two hex digits: \'e9 gives 14 * 16 + 9 = 233. A single digit counts as a
        // byte by itself, and none at all yields nothing.
        while (digits < 2 && m_p < m_end) {
            const char h = *m_p;
            int v;
            if (h >= '0' && h <= '9')
                v = h - '0';
            else if (h >= 'a' && h <= 'f')
                v = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                v = h - 'A' + 10;
            else
                break;
            byte = byte * 16 + v;
            ++digits;
            ++m_p;
        }
        if (digits == 0 || m_stack.back().dest == EDest::Skip)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // Collected without a Flush, so that neighbouring \'xx bytes reach the decoder together.
        // Multi-byte code pages need this: \'82\'a0 is one character in Shift_JIS.
        AppendByte(static_cast<char>(byte));
        return;
    }
    if (m_stack.back().dest == EDest::Skip)
        return;
    Flush();
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    switch (c) {
    case '*':
        Top().star = true;
        break;
    case '\\':
    case '{':
    case '}':
        EmitChar(static_cast<char16_t>(c));
        break;
    case '~':
        EmitChar(0x00A0);
        break;
    case '-':
        EmitChar(0x00AD);
        break;
    case '_':
        EmitChar(0x2011);
        break;
    case '\t':
        EmitChar('\t');
        break;
    // A backslash before a line break in the file means the same as \par.
    case '\r':
    case '\n':
        if (IsTextDest())
            EndParagraph();
        break;
    default:
        break;
    }
}

void CParser::HandleWord(EKw kw, bool hasParam, int param)
{
    Flush();
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    SGroup& g = Top();
    // The mark lasts for one word. {\*\foo ...} with an unknown \foo is skipped whole, while
    // without \* the unknown word is ignored and the group's text stays in the document.
    if (g.star) {
        g.star = false;
        if (!IsDestination(kw)) {
            g.dest = EDest::Skip;
            return;
        }
    }
    if (kw == EKw::SkipDest) {
        g.dest = EDest::Skip;
        return;
    }
    switch (g.dest) {
    case EDest::Text:
    case EDest::Label:
        HandleTextWord(kw, hasParam, param);
        break;
    case EDest::FontTable:
        HandleFontWord(kw, hasParam, param);
        break;
    case EDest::ColorTable: {
        const int v = std::clamp(param, 0, 255);
        if (kw == EKw::Red)
            m_newColor.r = v;
        else if (kw == EKw::Green)
            m_newColor.g = v;
        else if (kw == EKw::Blue)
            m_newColor.b = v;
        else
            break;
        // Set by any one component, so an entry with just \red255 is a real colour with green and
        // blue at 0.
        m_newColor.set = true;
        break;
    }
    case EDest::Pn:
        // The result stays in the group's state until CloseGroup passes it to the enclosing
        // paragraph.
        if (kw == EKw::PnLvlBlt)
            g.pn = EPn::Bullet;
        else if (kw == EKw::PnLvlBody || kw == EKw::PnLvl)
            g.pn = EPn::Numbered;
        else if (kw == EKw::PnLvlCont)
            g.pn = EPn::Continued;
        break;
    case EDest::ListTable:
        if (kw == EKw::List) {
            g.dest = EDest::List;
            m_newList.clear();
            m_newListId = 0;
            m_listDepth = m_stack.size();
        }
        break;
    case EDest::List:
        if (kw == EKw::ListId) {
            m_newListId = param;
        } else if (kw == EKw::ListLevel) {
            g.dest = EDest::ListLevel;
            // Each level starts with number format 0 until its \levelnfc arrives, so a level
            // without one reads as numbered, not as a bullet.
            if (m_newList.size() < kMaxListLevels)
                m_newList.append(0);
        }
        break;
    case EDest::ListLevel:
        if (kw == EKw::LevelNfc && !m_newList.isEmpty())
            m_newList.last() = param;
        break;
    case EDest::ListOverrideTable:
        if (kw == EKw::ListOverride) {
            g.dest = EDest::ListOverride;
            m_newOverrideList = 0;
            m_newOverrideLs = 0;
            m_overrideDepth = m_stack.size();
        }
        break;
    case EDest::ListOverride:
        if (kw == EKw::ListId)
            m_newOverrideList = param;
        else if (kw == EKw::Ls)
            m_newOverrideLs = param;
        break;
    case EDest::UprPart:
        if (kw == EKw::Ud)
            g.dest = EDest::Text;
        break;
    case EDest::Upr:
    case EDest::Skip:
        break;
    }
}

// Handles words in document text and labels. Character and paragraph words change the top group's
// state without touching text already collected: characters take chr when they are appended, while
// a paragraph takes para when it ends.
void CParser::HandleTextWord(EKw kw, bool hasParam, int param)
{
    SGroup& g = Top();
    SChar& c = g.chr;
    SPara& p = g.para;
    // Toggle words: \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParam || param != 0;
    switch (kw) {
    case EKw::Ansi:
        m_ansiCodePage = 1252;
        break;
    case EKw::Mac:
        m_ansiCodePage = 10000;
        break;
    case EKw::Pc:
        m_ansiCodePage = 437;
        break;
    case EKw::Pca:
        m_ansiCodePage = 850;
        break;
    case EKw::AnsiCpg:
        // An unknown code page falls back to 1252. A \ansi that comes later in the file would set
        // 1252 again, so the last of these words counts.
        m_ansiCodePage = CodePageName(param) ? param : 1252;
        break;
    case EKw::Deff:
        m_deff = param;
        break;
    case EKw::Uc:
        g.uc = static_cast<uint8_t>(std::clamp(param, 0, kMaxUc));
        break;
    case EKw::U: {
        int code = param;
        if (code < 0)
            code += 65536;
        EmitChar(static_cast<char16_t>(code & 0xFFFF));
        m_skip = g.uc;
        break;
    }
    case EKw::FontTable:
        g.dest = EDest::FontTable;
        m_fontPending = false;
        break;
    case EKw::ColorTable:
        g.dest = EDest::ColorTable;
        m_newColor = SColor();
        break;
    // Label text is collected like any other, because whether the paragraph is a bullet may be
    // said only after it. EndParagraph decides what to take out again. If a paragraph has several
    // labels, the first one's start is kept.
    case EKw::PnText:
    case EKw::ListText:
        g.dest = EDest::Label;
        if (m_labelStart < 0) {
            m_labelStart = static_cast<int>(m_text.size());
            m_labelEnd = -1;
        }
        break;
    case EKw::Pn:
        g.dest = EDest::Pn;
        g.pn = EPn::None;
        break;
    case EKw::ListTable:
        g.dest = EDest::ListTable;
        break;
    case EKw::ListOverrideTable:
        g.dest = EDest::ListOverrideTable;
        break;
    case EKw::Upr:
        g.dest = EDest::Upr;
        break;
    // Returns to the default format, including the \deff font, but leaves the paragraph state
    // alone.
    case EKw::Plain:
        c = SChar();
        break;
    case EKw::B:
        c.bold = on;
        break;
    case EKw::I:
        c.italic = on;
        break;
    case EKw::Ul:
        c.underline = on;
        break;
    case EKw::UlNone:
        c.underline = false;
        break;
    case EKw::Strike:
    case EKw::StrikeD:
        c.strike = on;
        break;
    case EKw::F:
        c.font = hasParam ? param : 0;
        break;
    // Half-points to twips: \fs24 is 240. A missing, zero or negative size is read as 24
    // half-points.
    case EKw::Fs:
        c.twips = (hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24) * 10;
        break;
    // \fs cannot express single twips, so this word refines it. After \fs24 the values 235 to 244
    // are taken, as (235 + 5) / 10 and (244 + 5) / 10 are both 24. If another program changed the
    // \fs and left this word behind, the two no longer agree and the \fs stands.
    case EKw::PlumtakTwips:
        // Only as the exact form of the \fs just before it.
        if (param > 0 && param <= kMaxHalfPoints * 10 + 4 && (param + 5) / 10 == (c.twips + 5) / 10)
            c.twips = param;
        break;
    case EKw::Cf:
        c.color = std::max(param, 0);
        break;
    case EKw::Up:
        c.offset = (hasParam ? std::clamp(param, -kMaxHalfPoints, kMaxHalfPoints) : 6) * 10;
        break;
    case EKw::Dn:
        c.offset = -(hasParam ? std::clamp(param, -kMaxHalfPoints, kMaxHalfPoints) : 6) * 10;
        break;
    case EKw::Super:
        c.vertical = on ? 1 : 0;
        break;
    case EKw::Sub:
        c.vertical = on ? 2 : 0;
        break;
    case EKw::NoSuperSub:
        c.vertical = 0;
        break;
    // Also clears numbering and tab stops. The label range is not part of this state, so a label
    // written before the \pard still counts.
    case EKw::Pard:
        p = SPara();
        break;
    case EKw::Ql:
        p.align = 0;
        break;
    case EKw::Qc:
        p.align = 1;
        break;
    case EKw::Qr:
        p.align = 2;
        break;
    case EKw::Qj:
        p.align = 3;
        break;
    case EKw::Li:
        p.li = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
        break;
    case EKw::Ri:
        p.ri = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
        break;
    case EKw::Fi:
        p.fi = std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips);
        break;
    // Stops beyond MaxTabStops are dropped, but the kind is still reset so that it does not leak
    // to a later stop.
    case EKw::Tx:
        if (p.tabCount < MaxTabStops)
            p.tabs[p.tabCount++] =
                STab{std::clamp(param, -kMaxIndentTwips, kMaxIndentTwips), p.nextTabKind};
        p.nextTabKind = 0;
        break;
    case EKw::Tqr:
        p.nextTabKind = 1;
        break;
    case EKw::Tqc:
        p.nextTabKind = 2;
        break;
    case EKw::Tqdec:
        p.nextTabKind = 3;
        break;
    case EKw::Tb:
        p.nextTabKind = 0;
        break;
    case EKw::Ls:
        p.ls = param;
        break;
    case EKw::Ilvl:
        p.ilvl = std::clamp(param, 0, kMaxListLevels - 1);
        break;
    case EKw::Par:
        EndParagraph();
        break;
    case EKw::Line:
        EmitChar(0x2028);
        break;
    case EKw::Tab:
        EmitChar('\t');
        break;
    case EKw::Cell:
    case EKw::Row:
    case EKw::Sect:
        // A cell or a section ends its paragraph; one that is already ended stays so.
        if (ParagraphHasText())
            EndParagraph();
        break;
    case EKw::EmDash:
        EmitChar(0x2014);
        break;
    case EKw::EnDash:
        EmitChar(0x2013);
        break;
    case EKw::EmSpace:
        EmitChar(0x2003);
        break;
    case EKw::EnSpace:
        EmitChar(0x2002);
        break;
    case EKw::QmSpace:
        EmitChar(0x2005);
        break;
    case EKw::Bullet:
        EmitChar(0x2022);
        break;
    case EKw::LQuote:
        EmitChar(0x2018);
        break;
    case EKw::RQuote:
        EmitChar(0x2019);
        break;
    case EKw::LDblQuote:
        EmitChar(0x201C);
        break;
    case EKw::RDblQuote:
        EmitChar(0x201D);
        break;
    case EKw::Zwj:
        EmitChar(0x200D);
        break;
    case EKw::Zwnj:
        EmitChar(0x200C);
        break;
    case EKw::LtrMark:
        EmitChar(0x200E);
        break;
    case EKw::RtlMark:
        EmitChar(0x200F);
        break;
    case EKw::Zwbo:
        EmitChar(0x200B);
        break;
    default:
        break;
    }
}

// Collects one font table entry: the words set its attributes and EmitText adds its name. The
// family sits in the high four bits of pitchAndFamily and the pitch in the low two, and each word
// keeps the other part: \fswiss\fprq2 gives 0x20 | 2 = 0x22.
void CParser::HandleFontWord(EKw kw, bool hasParam, int param)
{
    switch (kw) {
    // A new \f ends the previous font, which covers tables that list several fonts in one group
    // without a ";" between them.
    case EKw::F:
        if (m_fontPending)
            CommitFont();
        m_newFont = SFont();
        m_newFontNumber = hasParam ? param : 0;
        m_fontPending = true;
        m_fontDepth = m_stack.size();
        break;
    case EKw::FNil:
    case EKw::FBidi:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0x0F) | 0x00;
        break;
    case EKw::FRoman:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0x0F) | 0x10;
        break;
    case EKw::FSwiss:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0x0F) | 0x20;
        break;
    case EKw::FModern:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0x0F) | 0x30;
        break;
    case EKw::FScript:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0x0F) | 0x40;
        break;
    case EKw::FDecor:
    case EKw::FTech:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0x0F) | 0x50;
        break;
    case EKw::Fprq:
        m_newFont.pitchAndFamily = (m_newFont.pitchAndFamily & 0xF0) | std::clamp(param, 0, 3);
        break;
    case EKw::FCharset:
        // A code page already set by \cpg is kept; \cpg in turn replaces whatever \fcharset gave.
        if (m_newFont.codePage == 0 || !CodePageName(m_newFont.codePage))
            m_newFont.codePage = CodePageOfCharset(param);
        break;
    case EKw::Cpg:
        m_newFont.codePage = CodePageName(param) ? param : 0;
        break;
    case EKw::U:
        EmitChar(static_cast<char16_t>((param < 0 ? param + 65536 : param) & 0xFFFF));
        m_skip = Top().uc;
        break;
    case EKw::Uc:
        Top().uc = static_cast<uint8_t>(std::clamp(param, 0, kMaxUc));
        break;
    default:
        break;
    }
}

// Stores the pending font under its number; a later definition of the same number replaces the
// earlier one. When the table is full, known numbers can still be redefined, but new ones are
// dropped and text in them gets the \deff font in Build.
void CParser::CommitFont()
{
    m_fontPending = false;
    if (m_fonts.size() >= MaxTableEntries && !m_fonts.contains(m_newFontNumber))
        return;
    m_newFont.name = m_newFont.name.trimmed();
    m_fonts.insert(m_newFontNumber, m_newFont);
    m_newFont = SFont();
}

// Takes at least one byte. In document text a stretch of printable ASCII is taken in one go, as it
// needs no decoding; other bytes are handled singly.
void CParser::ParseText()
{
    const EDest dest = m_stack.back().dest;
    if (dest == EDest::Text || dest == EDest::Label) {
        const char* start = m_p;
        while (m_p < m_end) {
            const auto b = static_cast<unsigned char>(*m_p);
            if (b < 0x20 || b >= 0x7F || b == '\\' || b == '{' || b == '}')
                break;
            ++m_p;
        }
        qsizetype length = m_p - start;
        if (length > 0) {
            Flush();
            if (m_skip > 0) {
                const qsizetype dropped = std::min<qsizetype>(length, m_skip);
                m_skip -= static_cast<int>(dropped);
                start += dropped;
                length -= dropped;
            }
            AppendDocLatin1(start, length);
            return;
        }
        // What gets here is a control byte, 0x7F or a byte from 0x80 up. Control bytes other than
        // the tab are dropped, though they still count as fallback.
        const auto b = static_cast<unsigned char>(*m_p++);
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (b >= 0x80)
            AppendByte(static_cast<char>(b));
        else if (b == '\t')
            EmitChar('\t');
        return;
    }
    // Tables and other destinations: one character at a time.
    const auto b = static_cast<unsigned char>(*m_p++);
    if (b < 0x20 && b != '\t')
        return;
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    if (b >= 0x80) {
        AppendByte(static_cast<char>(b));
        return;
    }
    // Decodes the bytes before this character first, so that a face name mixing both kinds keeps
    // its order.
    Flush();
    EmitChar(b);
}

// Stops at the three bytes that matter in a skipped group: braces, to find its end, and the
// backslash, so that escaped braces and \bin are read properly.
void CParser::SkipText()
{
    while (m_p < m_end && *m_p != '\\' && *m_p != '{' && *m_p != '}')
        ++m_p;
}

// The code page for pending bytes. In the font table it is that of the font being defined, since
// the bytes belong to its name; elsewhere it is that of the font in force, where -1 means the
// \deff font. A font without a code page, or one not in the table, gives the document's.
int CParser::CurrentCodePage() const
{
    const SGroup& g = m_stack.back();
    int codePage = 0;
    if (g.dest == EDest::FontTable) {
        codePage = m_newFont.codePage;
    } else {
        auto it = m_fonts.constFind(g.chr.font < 0 ? m_deff : g.chr.font);
        if (it != m_fonts.constEnd())
            codePage = it->codePage;
    }
    return codePage ? codePage : m_ansiCodePage;
}

// Converts bytes to UTF-16. If Qt has no codec for the page, the bytes are read as 1252, so the
// text survives with some wrong letters instead of vanishing.
QString CParser::Decode(int codePage, const QByteArray& bytes)
{
    if (codePage != 1252) {
        auto it = m_decoders.find(codePage);
        if (it == m_decoders.end()) {
            const char* name = CodePageName(codePage);
            std::unique_ptr<QStringDecoder> decoder;
            if (name) {
                // Stateless makes each call independent: an incomplete sequence at the end of one
                // piece does not spill into the next.
                decoder = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
                if (!decoder->isValid())
                    decoder.reset();
            }
            it = m_decoders.emplace(codePage, std::move(decoder)).first;
        }
        if (it->second)
            return it->second->decode(bytes);
    }
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// Decodes the collected bytes and passes them on. It runs before a control word, a group border or
// plain ASCII is handled, so the bytes still meet the font they were written in and land ahead of
// what follows.
void CParser::Flush()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = Decode(CurrentCodePage(), m_bytes);
    m_bytes.clear();
    EmitText(text);
}

void CParser::EmitChar(char16_t c)
{
    const QChar qc(c);
    EmitText(QStringView(&qc, 1));
}

// Sends characters where the group's destination wants them: to the document, to the pending
// font's name or to the colour table. In other destinations they are dropped.
void CParser::EmitText(QStringView text)
{
    switch (m_stack.back().dest) {
    case EDest::Text:
    case EDest::Label:
        if (text.size() == 1 && text[0].unicode() == 0x2029) {
            EndParagraph();
            return;
        }
        AppendDoc(text);
        break;
    case EDest::FontTable:
        for (const QChar c : text) {
            // After the ";" no font is pending, so stray characters up to the next \f are ignored.
            if (c == QLatin1Char(';')) {
                if (m_fontPending)
                    CommitFont();
            } else if (m_fontPending && m_newFont.name.size() < 256 &&
                       !IsDroppedChar(c.unicode()) && c.unicode() != '\t' &&
                       c.unicode() != 0x2028) {
                // A face name is one line of text.
                m_newFont.name.append(c);
            }
        }
        break;
    case EDest::ColorTable:
        for (const QChar c : text) {
            // A ";" ends an entry even if nothing came before it. In {\colortbl
            // ;\red255\green0\blue0;} entry 0 is unset, the automatic colour, and \cf1 is red.
            if (c == QLatin1Char(';')) {
                if (m_colors.size() < MaxTableEntries)
                    m_colors.append(m_newColor);
                m_newColor = SColor();
            }
        }
        break;
    default:
        break;
    }
}

// Adds text to the document after filtering. The run is opened before the text is appended, as
// EnsureRun takes the current length as the start; text that is filtered away entirely opens no
// run.
void CParser::AppendDoc(QStringView text)
{
    bool clean = true;
    for (const QChar c : text)
        if (IsDroppedChar(c.unicode())) {
            clean = false;
            break;
        }
    if (clean) {
        if (text.isEmpty())
            return;
        EnsureRun();
        m_text.append(text);
        return;
    }
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!IsDroppedChar(c.unicode()))
            kept.append(c);
    if (kept.isEmpty())
        return;
    EnsureRun();
    m_text.append(kept);
}

// A shortcut without the filter: the caller passes printable ASCII, which holds nothing to drop.
void CParser::AppendDocLatin1(const char* text, qsizetype length)
{
    if (length <= 0)
        return;
    EnsureRun();
    m_text.append(QLatin1StringView(text, length));
}

// Makes the last run one in the current format, starting no later than the text about to be added.
// Runs do not cross paragraphs: the first text of a paragraph opens a new run even if the format
// is unchanged, which EndParagraph relies on for its run range.
void CParser::EnsureRun()
{
    const int format = CharIndex(m_stack.back().chr);
    const auto paraRuns = static_cast<size_t>(m_paraRunStart);
    if (m_runs.size() > paraRuns) {
        SRun& last = m_runs.back();
        if (last.format == format)
            return;
        // A run that has no text yet takes the new format, so two runs do not start at one place.
        if (last.start == m_text.size()) {
            last.format = format;
            return;
        }
    }
    m_runs.push_back(SRun{static_cast<int>(m_text.size()), format});
}

/**
 * The place of value in list, appended when new. A note has a few looks: they are
 * looked through in turn, and only a text with many gets an index, made then.
 */
template <typename T> int IndexOf(QList<T>& list, QHash<T, int>& index, const T& value)
{
    constexpr qsizetype kLookThrough = 16;
    if (list.size() <= kLookThrough) {
        const qsizetype found = list.indexOf(value);
        if (found >= 0)
            return static_cast<int>(found);
    } else {
        if (index.isEmpty())
            for (qsizetype i = 0; i < list.size(); ++i)
                index.insert(list.at(i), static_cast<int>(i));
        const auto it = index.constFind(value);
        if (it != index.constEnd())
            return *it;
        index.insert(value, static_cast<int>(list.size()));
    }
    list.append(value);
    return static_cast<int>(list.size() - 1);
}

// Number of a character format in m_chars. The last answer is remembered because text tends to
// arrive in many pieces of the same look.
int CParser::CharIndex(const SChar& c)
{
    if (m_lastCharIndex >= 0 && c == m_lastChar)
        return m_lastCharIndex;
    const int index = IndexOf(m_chars, m_charIndex, c);
    m_lastChar = c;
    m_lastCharIndex = index;
    return index;
}

int CParser::BlockIndex(const SPara& para, bool bullet)
{
    SBlock b;
    b.align = para.align;
    b.bullet = bullet;
    b.li = para.li;
    b.ri = para.ri;
    b.fi = para.fi;
    b.tabCount = para.tabCount;
    b.tabs = para.tabs;
    return IndexOf(m_blocks, m_blockIndex, b);
}

// Decides whether a paragraph gets a bullet. \pn wins; otherwise \ls leads through the override
// table to a list, and the format of the paragraph's level decides. An \ls of 0 or less means no
// list.
bool CParser::IsBulleted(const SPara& para) const
{
    if (para.pn != EPn::None)
        return para.pn == EPn::Bullet;
    if (para.ls <= 0)
        return false;
    const auto override = m_overrides.constFind(para.ls);
    if (override == m_overrides.constEnd())
        return true; // a list we have no table for: show it as bullets
    const auto list = m_lists.constFind(*override);
    if (list == m_lists.constEnd() || list->isEmpty())
        return true;
    // A level beyond those the list defines uses its last one: \ilvl3 in a list with one level
    // reads level 0.
    const int level = std::min(para.ilvl, static_cast<int>(list->size()) - 1);
    return list->at(level) == kBulletNumberFormat;
}

// Closes the current paragraph with the state in force at its end, which is where RTF fixes a
// paragraph's format. The label is taken out before the text and run ends are recorded, since
// removing it shifts both.
void CParser::EndParagraph()
{
    Flush();
    const SGroup& g = m_stack.back();
    const bool bullet = IsBulleted(g.para);
    if (m_labelStart >= m_paraStart && m_labelEnd > m_labelStart) {
        if (bullet) {
            RemoveRange(m_labelStart, m_labelEnd);
        } else {
            // A number kept as text loses the blanks some writers put before it.
            int blanks = m_labelStart;
            while (blanks < m_labelEnd && m_text[blanks] == QLatin1Char(' '))
                ++blanks;
            // With the label "  1." the first two characters go and "1." stays. If there are no
            // blanks the range is empty and RemoveRange does nothing.
            RemoveRange(m_labelStart, blanks);
        }
    }
    SParagraph p;
    p.textStart = m_paraStart;
    p.textEnd = static_cast<int>(m_text.size());
    p.runStart = m_paraRunStart;
    p.runEnd = static_cast<int>(m_runs.size());
    p.block = BlockIndex(g.para, bullet);
    p.mark = CharIndex(g.chr);
    m_paras.push_back(p);
    m_paraStart = p.textEnd;
    m_paraRunStart = p.runEnd;
    m_labelStart = -1;
    m_labelEnd = -1;
}

// Takes text of the current paragraph out, with the runs that format it: the bullet of
// \pntext or \listtext, since the document draws its own bullet.
void CParser::RemoveRange(int a, int b)
{
    if (a < m_paraStart || b <= a || b > m_text.size())
        return;
    const int removed = b - a;
    m_text.remove(a, removed);
    auto first = m_runs.begin() + m_paraRunStart;
    // Runs behind the cut move left, and runs that began inside it now begin at the cut. A run
    // that began before it just gets shorter.
    for (auto it = first; it != m_runs.end(); ++it) {
        if (it->start >= b)
            it->start -= removed;
        else if (it->start > a)
            it->start = a;
    }
    // Of runs that now start at the same place only the last one has text.
    auto out = first;
    for (auto it = first; it != m_runs.end(); ++it) {
        // Example: in a bullet and a tab followed by "Hi", run A starts at 0 and run B at 2.
        // Removing [0, 2) puts both at 0, and B replaces A.
        if (out != first && (out - 1)->start == it->start)
            *(out - 1) = *it;
        else
            *out++ = *it;
    }
    m_runs.erase(out, m_runs.end());
}

// A last paragraph without \par counts when it has text; a text without any paragraph
// still gives one, with the format in force at its end.
void CParser::EndLastParagraph()
{
    Flush();
    if (ParagraphHasText() || m_paras.empty())
        EndParagraph();
}

// Completes the text when the input ends. If the outermost group was closed, CloseGroup has
// already ended the last paragraph.
void CParser::Finish()
{
    // A text cut short ends with the state of its innermost open group.
    if (!m_done && !m_stack.empty())
        EndLastParagraph();
    // \u gives UTF-16 units one by one: a half pair is no character.
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            m_text[i] = QChar::ReplacementCharacter;
    }
}

// Reads the family from the high four bits: 0x22 >> 4 is 2, sans serif. The hint helps Qt choose a
// substitute when the named face is not installed.
QFont::StyleHint HintOfFamily(int pitchAndFamily)
{
    switch (pitchAndFamily >> 4) {
    case 1:
        return QFont::Serif;
    case 2:
        return QFont::SansSerif;
    case 3:
        return QFont::TypeWriter;
    case 4:
        return QFont::Cursive;
    case 5:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// Calls f(i) once for every i in [0, count), in the order that halves the range: the
// middle first, then the middles of the halves, and so on (i + 1 by decreasing lowest set
// bit).
template <typename F> void ForHalving(int count, F f)
{
    if (count <= 0)
        return;
    // The largest power of two not above count; the first index visited is top - 1.
    int top = 1;
    while (top <= count / 2)
        top *= 2;
    for (int step = top; step >= 1; step /= 2)
        for (int i = step - 1; i < count; i += 2 * step)
            f(i);
}

// How many of the indices [0, size) have been added below a given one (a Fenwick tree).
class CBreakCount
{
public:
    explicit CBreakCount(int size) : m_tree(static_cast<size_t>(size) + 1) {}
    // i & (~i + 1) is the lowest set bit of i. Positions in the tree are one higher than the
    // index, because position 0 would have no such bit and the loop would not move on.
    void Add(int index)
    {
        for (auto i = static_cast<size_t>(index) + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    // Counts the added indices strictly below index: after Add(2) and Add(5), Before(5) is 1. Both
    // operations take logarithmic time.
    int Before(int index) const
    {
        int n = 0;
        for (auto i = static_cast<size_t>(index); i > 0; i -= i & (~i + 1))
            n += m_tree[i];
        return n;
    }

private:
    std::vector<int> m_tree;
};

/**
 * True for a document holding one empty paragraph and nothing else to undo, redo or
 * clear: no list, table or frame.
 */
bool IsBlank(const QTextDocument& doc)
{
    // An empty document has a character count of 1, for the separator of its one paragraph.
    return doc.characterCount() == 1 && doc.blockCount() == 1 && !doc.begin().textList() &&
           doc.rootFrame()->childFrames().isEmpty() && !doc.isUndoAvailable() &&
           !doc.isRedoAvailable();
}

void CParser::Build(QTextDocument* doc) const
{
    QList<QTextCharFormat> chars;
    chars.reserve(m_chars.size());
    for (const SChar& c : m_chars) {
        QTextCharFormat f;
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        auto font = m_fonts.constFind(c.font < 0 ? m_deff : c.font);
        if (font == m_fonts.constEnd())
            font = m_fonts.constFind(m_deff);
        if (font != m_fonts.constEnd()) {
            if (!font->name.isEmpty())
                f.setFontFamilies({font->name});
            f.setProperty(PropertyPitchAndFamily, font->pitchAndFamily);
            const QFont::StyleHint hint = HintOfFamily(font->pitchAndFamily);
            if (hint != QFont::AnyStyle)
                f.setFontStyleHint(hint);
        }
        SetTwips(f, c.twips);
        if (c.color > 0 && c.color < m_colors.size() && m_colors[c.color].set) {
            const SColor& rgb = m_colors[c.color];
            f.setForeground(QColor(rgb.r, rgb.g, rgb.b));
        }
        if (c.offset != 0)
            f.setProperty(PropertyOffset, c.offset);
        if (c.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (c.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        chars.append(f);
    }
    QList<QTextBlockFormat> blocks;
    blocks.reserve(m_blocks.size());
    for (const SBlock& b : m_blocks) {
        QTextBlockFormat f;
        static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
        f.setAlignment(kAlign[b.align & 3]);
        if (b.li != 0)
            f.setLeftMargin(TwipsToPixels(b.li));
        if (b.ri != 0)
            f.setRightMargin(TwipsToPixels(b.ri));
        if (b.bullet) {
            f.setProperty(PropertyBulletIndent, b.fi);
            if (b.fi > 0)
                f.setTextIndent(TwipsToPixels(b.fi));
        } else if (b.fi != 0) {
            f.setTextIndent(TwipsToPixels(b.fi));
        }
        if (b.tabCount > 0) {
            QList<QTextOption::Tab> tabs;
            for (int i = 0; i < b.tabCount; ++i) {
                const STab& t = b.tabs[static_cast<size_t>(i)];
                static const QTextOption::TabType kKind[] = {
                    QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                    QTextOption::DelimiterTab};
                tabs.append(QTextOption::Tab(TwipsToPixels(t.pos), kKind[t.kind & 3],
                                             t.kind == 3 ? QLatin1Char('.') : QChar()));
            }
            f.setTabPositions(tabs);
        }
        blocks.append(f);
    }

    // Qt's document keeps its text pieces and its blocks in balanced trees. Built from the
    // front, one piece after the other, those trees rebalance along their right edge at
    // every step, and a long note took clearly more time per character than a short one.
    // So the text goes in whole, in the format most of its runs have, and is then cut:
    // paragraph breaks first, then the runs in other formats, each time in an order that
    // halves the text (the middle one, then the quarters, ...), which leaves the trees
    // balanced as they grow.
    int base = 0;
    if (!m_runs.empty()) {
        std::vector<int> uses(static_cast<size_t>(chars.size()));
        for (const SRun& run : m_runs)
            ++uses[static_cast<size_t>(run.format)];
        base = static_cast<int>(std::max_element(uses.begin(), uses.end()) - uses.begin());
    }

    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    // A document with nothing in it yet (a note's text just made) is not cleared: that
    // would make and lay out another empty one, and the first paragraph's formats are set
    // whole below anyway.
    if (m_paras.empty() || !IsBlank(*doc))
        doc->clear();
    if (m_paras.empty()) {
        doc->setUndoRedoEnabled(undo);
        return;
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    const int count = static_cast<int>(m_paras.size());
    cursor.setBlockFormat(blocks[m_paras.front().block]);
    cursor.setBlockCharFormat(chars[m_paras.front().mark]);
    cursor.insertText(m_text, chars[base]);

    // Paragraph k starts at textStart + k in the finished document; while the breaks go
    // in, it starts after the breaks already in before it.
    CBreakCount breaks(count);
    ForHalving(count - 1, [&](int i) {
        const int k = i + 1;
        const SParagraph& p = m_paras[static_cast<size_t>(k)];
        cursor.setPosition(p.textStart + breaks.Before(k));
        cursor.insertBlock(blocks[p.block], chars[p.mark]);
        breaks.Add(k);
    });

    struct SSpan
    {
        int start;
        int end;
        int format;
    };
    std::vector<SSpan> spans;
    for (int k = 0; k < count; ++k) {
        const SParagraph& p = m_paras[static_cast<size_t>(k)];
        for (int r = p.runStart; r < p.runEnd; ++r) {
            const SRun& run = m_runs[static_cast<size_t>(r)];
            const int start = std::max(run.start, p.textStart);
            const int end = r + 1 < p.runEnd ? m_runs[static_cast<size_t>(r + 1)].start : p.textEnd;
            if (run.format != base && end > start)
                spans.push_back(SSpan{start + k, end + k, run.format});
        }
    }
    ForHalving(static_cast<int>(spans.size()), [&](int i) {
        const SSpan& span = spans[static_cast<size_t>(i)];
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(chars[span.format]);
    });

    QTextList* list = nullptr;
    QTextBlock block = doc->begin();
    for (const SParagraph& p : m_paras) {
        list = m_blocks[p.block].bullet ? AppendBullet(block, list) : nullptr;
        block = block.next();
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

} // namespace

bool CRtfReader::Read(const QByteArray& rtf, QTextDocument* doc, QString* error) const
{
    if (!doc) {
        if (error)
            *error = QCoreApplication::translate("RtfReader", "No document to read into");
        return false;
    }
    if (rtf.size() > MaxInputBytes) {
        if (error)
            *error = QCoreApplication::translate("RtfReader", "RTF text larger than %1 bytes")
                         .arg(MaxInputBytes);
        return false;
    }
    const char* begin = rtf.constData();
    const char* end = begin + rtf.size();
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n'))
        ++begin;
    if (end - begin < 5 || std::string_view(begin, 5) != "{\\rtf") {
        if (error)
            *error = QCoreApplication::translate("RtfReader", "Not an RTF text");
        return false;
    }
    CParser parser(begin, end);
    if (!parser.Parse(error))
        return false;
    parser.Build(doc);
    return true;
}
