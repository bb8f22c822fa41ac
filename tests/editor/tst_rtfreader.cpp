/*
 * Feeds RTF bytes to RtfCodec::Read and compares the resulting QTextDocument with what each row
 * states. Small helpers flatten a document, or one format in it, into a string, so a row can give
 * its expectation in one line and a failure prints both sides. Accepted input must yield the
 * stated text and formats, while refused input must leave document and undo history as they were.
 * The tests of damaged text and long lists also write the document, read it again and expect the
 * same bytes. Documents are built anew for each row, so no row depends on another.
 */
#include "editor/RtfCodec.h"
#include "tests/support/TextFormats.h"

#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

// The reader on what word processors and converters write, on damaged text, and on text
// it must refuse.
class TestRtfReader : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void characters_data();
    void characters();
    void paragraphs_data();
    void paragraphs();
    void refusals_data();
    void refusals();
    void limitsAccepted_data();
    void limitsAccepted();
    void replacesContentAndHistory();
    void readsOverWhatADocumentHeld_data();
    void readsOverWhatADocumentHeld();
    void damagedInput_data();
    void damagedInput();
    void longLists_data();
    void longLists();
};

namespace {

using namespace RtfCodec;

// The bar stands between paragraphs, so "|" means two empty ones and "" a single one. A line break
// inside a paragraph stays U+2028 and cannot be taken for a paragraph end.
QString BlockTexts(const QTextDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(QLatin1Char('|'));
}

// Looks at one run at a time, so needle must lie within a single format. The first match wins;
// without a match the result has no properties set.
QTextCharFormat FormatAt(const QTextDocument& doc, const QString& needle)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle))
                return it.fragment().charFormat();
    return QTextCharFormat();
}

// Each stop is its QTextOption type, 0 left, 1 right, 2 centre, 3 delimiter, then its place turned
// from pixels back into twips, as in "1@1440".
QString Tabs(const QTextBlockFormat& f)
{
    QStringList tabs;
    for (const QTextOption::Tab& t : f.tabPositions())
        tabs << QString::number(t.type) + QLatin1Char('@') +
                    QString::number(PixelsToTwips(t.position));
    return tabs.join(QLatin1Char(' '));
}

// The lone semicolon at the start makes entry 0 empty, the automatic colour, so \cf1 is red and
// \cf2 is #000080.
const QByteArray kColors = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}";
// Family and pitch come back as one number: \froman with \fprq2 is 0x10 + 2 = 18, and \fswiss
// without a pitch is 0x20 = 32. The character rows expect these values.
const QByteArray kFonts = "{\\fonttbl{\\f0\\froman\\fprq2 Times New Roman;}{\\f1\\fswiss Arial;}}";

} // namespace

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    auto row = [](const char* name, const QByteArray& rtf, const QString& text) {
        QTest::newRow(name) << rtf << text;
    };
    row("nested groups", "{\\rtf1 a{b{c}d}e}", "abcde");
    row("unknown words ignored", "{\\rtf1 \\foo a\\bar12 b\\zzz-3 c}", "abc");
    row("ignorable destination", "{\\rtf1 a{\\*\\unknown hidden {nested} text}b}", "ab");
    row("ignorable known word still skipped", "{\\rtf1 a{\\*\\b hidden}b}", "ab");
    row("style sheet", "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1 Heading 1;}}text}", "text");
    row("information", "{\\rtf1{\\info{\\title T}{\\author A}{\\creatim\\yr2024}}text}", "text");
    // The six bytes after the space are }{\x{} and would upset the group count if they were
    // parsed; reading goes on at b.
    row("bin skips exactly its bytes", "{\\rtf1 a\\bin6 }{\\x{}b}", "ab");
    // The three braces are data, so the next one closes the picture.
    row("bin inside a picture", "{\\rtf1 a{\\pict\\bin3 {{{}b}", "ab");
    // A count beyond the end swallows the rest, the closing brace included, and the text is still
    // accepted.
    row("bin longer than the text", "{\\rtf1 a\\bin999999 xyz}", "a");
    row("bin negative", "{\\rtf1 a\\bin-5 b}", "ab");
    row("picture in hex", "{\\rtf1 a{\\pict\\wmetafile8\\picw10 0123abcdef}b}", "ab");
    row("headers and footers", "{\\rtf1{\\header H}{\\footerl F}{\\headerf X}{\\footer Y}body}",
        "body");
    row("footnote", "{\\rtf1 a{\\footnote note}b}", "ab");
    row("field result kept", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
        "link");
    row("u with default uc1", "{\\rtf1 \\u233?x}", "\u00e9x");
    row("uc0", "{\\rtf1\\uc0 \\u233 x}", "\u00e9x");
    // A hex escape counts as one fall-back character, not as four bytes.
    row("uc2 with hex fall-back", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", "\u20acx");
    // Inside the group both a and b are skipped. Outside, the count is 1 again, so only a goes and
    // b stays.
    row("uc scoped to group", "{\\rtf1{\\uc2 \\u233 ab}\\u233 ab}", "\u00e9\u00e9b");
    // Three characters are due to be skipped, but the opening brace ends the fall-back and b is
    // kept.
    row("fall-back ends at group", "{\\rtf1\\uc3 \\u233{b}}", "\u00e9b");
    // The parameter is a signed 16-bit number: -21504 + 65536 = 44032, which is U+AC00.
    row("u negative", "{\\rtf1 \\u-21504?}", "\uac00");
    // The two halves are -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, joined to U+1F600
    // across the skipped fall-back between them.
    row("u surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "\U0001F600");
    row("u half a pair", "{\\rtf1 a\\u-10179?b}", "a\ufffdb");
    row("hex cp1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80 \\'93q\\'94}",
        "caf\u00e9 \u20ac \u201cq\u201d");
    row("code page 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1\\'e2}", "\u0410\u0431\u0432");
    row("code page 1253", "{\\rtf1\\ansi\\ansicpg1253 \\'c1\\'e2}", "\u0391\u03b2");
    row("code page 1250", "{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'e8}", "\u0160\u010d");
    // Two hex escapes in a row form one character here, so bytes must be gathered before they are
    // decoded.
    row("code page 932 double bytes", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'93\\'fa}",
        "\u3042\u65e5");
    row("unknown code page as 1252", "{\\rtf1\\ansi\\ansicpg9999 \\'e9}", "\u00e9");
    // The font's charset overrides the document's code page: \'c0 is Cyrillic under \f1, while
    // \'e9 under \f0 is still Latin.
    row("font charset",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\f0\\'e9\\f1\\'c0}",
        "\u00e9\u0410");
    row("mac", "{\\rtf1\\mac \\'8e}", "\u00e9");
    row("symbol words", "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
        "\u2014\u2013\u2018\u2019\u201c\u201d\u2022");
    row("special symbols", "{\\rtf1 a\\~b\\-c\\_d}", "a\u00a0b\u00adc\u2011d");
    row("escapes", "{\\rtf1 \\{\\}\\\\}", "{}\\");
    // The closing \par ends paragraph c and does not start an empty one after it.
    row("par line tab", "{\\rtf1 a\\par b\\line c\\tab d\\par}", "a|b\u2028c\td");
    row("backslash newline is par", "{\\rtf1 a\\\nb}", "a|b");
    row("line ends ignored", "{\\rtf1 a\r\nb\r\n}", "ab");
    row("raw tab", "{\\rtf1 a\tb}", "a\tb");
    row("raw 8-bit byte", "{\\rtf1\\ansi \xe9}", "\u00e9");
    row("control characters dropped", "{\\rtf1 a\\'00\\'0d\\'0ab\\u0?c}", "abc");
    row("table cells", "{\\rtf1\\trowd\\cellx1000\\cellx2000 A\\cell B\\cell\\row after\\par}",
        "A|B|after");
    row("table cell with its own par",
        "{\\rtf1{\\pard\\intbl A\\par}\\cell{\\pard\\intbl B\\par}\\cell\\row}", "A|B");
    // Cells end a paragraph only when it holds something, so the empty cell leaves no trace.
    row("empty cell", "{\\rtf1 A\\cell\\cell B\\cell\\row}", "A|B");
    row("missing final brace", "{\\rtf1 abc\\par def", "abc|def");
    row("text after the end", "{\\rtf1 abc}def{more}", "abc");
    row("word longer than 32 letters", "{\\rtf1 a\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b}",
        "ab");
    row("huge parameters", "{\\rtf1 \\fs99999999999999999 a\\li-99999999999999 b}", "ab");
    row("upr takes the unicode part", "{\\rtf1{\\upr{ansi}{\\*\\ud{unicode}}}}", "unicode");
    row("pntext kept without numbering", "{\\rtf1{\\pntext 1.\\tab}item\\par}", "1.\titem");
    // A bullet label would stand beside the bullet that the list draws, so it is dropped. The
    // numbered rows around this one keep theirs, because the paragraph gets no list and the number
    // would be lost.
    row("pntext removed for a bullet",
        "{\\rtf1{\\pntext\\'B7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}item\\par}", "item");
    row("pntext kept for numbers", "{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}item\\par}",
        "1.\titem");
    row("listtext removed for ls bullet",
        "{\\rtf1{\\listtext\\pard\\plain  \\u8226\\'95\\tab}\\ls1 item\\par}", "item");
    // The second \sect follows a finished paragraph and must not add an empty one.
    row("section ends paragraph once", "{\\rtf1 a\\sect b\\par\\sect}", "a|b");
    row("empty document", "{\\rtf1}", "");
    row("only paragraph marks", "{\\rtf1\\par\\par}", "|");
    // 0x7d is a closing brace. Written as an escape it must not end the skipped group.
    row("hex in a skipped group", "{\\rtf1 a{\\*\\x \\'7d}b}", "ab");
    row("escaped braces in a skipped group", "{\\rtf1 a{\\*\\x \\{ \\} {\\}} }b}", "ab");
    // The single digit is dropped with the escape, and the g that breaks it off is read as text.
    row("one hex digit", "{\\rtf1 a\\'4g}", "ag");
    row("leading white space", "\r\n  {\\rtf1 x}", "x");
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    QString error;
    QVERIFY2(Read(rtf, &doc, &error), qPrintable(error));
    QCOMPARE(BlockTexts(doc), text);
}

void TestRtfReader::characters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("look");
    // look: bold italic underline strike, size, colour (- automatic), face/pitch and family,
    // offset, vertical alignment
    auto row = [](const char* name, const QByteArray& body, const char* needle, const char* look) {
        // \deff0 makes \f0 the face of text that names none, which is why the plain rows expect
        // Times New Roman. Their 240 twips are the default size of 12 points.
        QTest::newRow(name) << QByteArray("{\\rtf1\\ansi\\deff0" + kFonts + kColors + body + "}")
                            << QString::fromUtf8(needle) << QString::fromUtf8(look);
    };
    row("defaults", "P", "P", "---- 240 - Times New Roman/18 0 0");
    row("group scope inside", "{\\b\\i B}P", "B", "bi-- 240 - Times New Roman/18 0 0");
    // The same text as the row before, but looked at behind the group: bold and italic have to end
    // with the brace.
    row("group scope after", "{\\b\\i B}P", "P", "---- 240 - Times New Roman/18 0 0");
    row("plain resets", "\\b\\i\\ul\\strike\\cf1\\fs40\\f1\\up4 x\\plain P", "P",
        "---- 240 - Times New Roman/18 0 0");
    row("b0", "\\b x\\b0 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("ul0", "\\ul x\\ul0 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("ulnone", "\\ul x\\ulnone P", "P", "---- 240 - Times New Roman/18 0 0");
    row("double underline", "\\uldb P", "P", "--u- 240 - Times New Roman/18 0 0");
    row("underline colour is no underline", "\\ulc1 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("double strike", "\\striked1 P", "P", "---s 240 - Times New Roman/18 0 0");
    row("strike0", "\\strike x\\strike0 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("fs0 is the default", "\\fs0 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("odd half-points", "\\fs31 P", "P", "---- 310 - Times New Roman/18 0 0");
    // \fs32 alone means 320 twips. The second word refines that to 315, which is near enough to be
    // the same size before rounding.
    row("exact twips", "\\fs32\\plumtaktwips315 P", "P", "---- 315 - Times New Roman/18 0 0");
    // \fs40 means 400, too far from 315, so the exact value must belong to an earlier size and is
    // ignored.
    row("stale exact twips ignored", "\\fs40\\plumtaktwips315 P", "P",
        "---- 400 - Times New Roman/18 0 0");
    // A new \fs drops the exact value even when it repeats the old number.
    row("fs resets exact twips", "\\fs32\\plumtaktwips315 x\\fs32 P", "P",
        "---- 320 - Times New Roman/18 0 0");
    // Found by fuzz_notetextfile: the comparison overflowed.
    row("largest exact twips ignored", "\\fs32\\plumtaktwips2147483647 P", "P",
        "---- 320 - Times New Roman/18 0 0");
    row("colour", "\\cf2 P", "P", "---- 240 #000080 Times New Roman/18 0 0");
    row("cf0 automatic", "\\cf1 x\\cf0 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("colour out of range", "\\cf9 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("second face", "\\f1 P", "P", "---- 240 - Arial/32 0 0");
    row("unknown face is the default", "\\f7 P", "P", "---- 240 - Times New Roman/18 0 0");
    row("up", "\\up4 P", "P", "---- 240 - Times New Roman/18 40 0");
    row("dn without number", "\\dn P", "P", "---- 240 - Times New Roman/18 -60 0");
    row("superscript", "\\super P", "P", "---- 240 - Times New Roman/18 0 1");
    row("subscript then none", "\\sub x\\nosupersub P", "P", "---- 240 - Times New Roman/18 0 0");
    // For rows that need their own font or colour table: the bytes are the whole document, not a
    // body to be wrapped.
    auto table = [](const char* name, const QByteArray& rtf, const char* look,
                    const char* needle = "P") {
        QTest::newRow(name) << rtf << QString::fromUtf8(needle) << QString::fromUtf8(look);
    };
    // \f9 is not in the table, so the face named by \deff5 is used although it comes second. 49 is
    // 0x31: modern family, fixed pitch.
    table("deff names the default face",
          "{\\rtf1\\deff5{\\fonttbl{\\f3\\fswiss Arial;}{\\f5\\fmodern\\fprq1 Courier;}}\\f9 P}",
          "---- 240 - Courier/49 0 0");
    table("flat font table",
          "{\\rtf1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss\\fprq2 Helv;}\\f1 P}",
          "---- 240 - Helv/34 0 0");
    table("face in hex", "{\\rtf1{\\fonttbl{\\f0\\fscript Caf\\'e9;}}\\f0 P}",
          "---- 240 - Caf\u00e9/64 0 0");
    table("face without semicolon",
          "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial}{\\f1\\fdecor Wing}}\\f1 P}",
          "---- 240 - Wing/80 0 0");
    table("face with panose and alternative",
          "{\\rtf1{\\fonttbl{\\f0\\fswiss{\\*\\panose 020b0604020202020204}Arial{\\*\\falt "
          "Helvetica};}}\\f0 P}",
          "---- 240 - Arial/32 0 0");
    // The name itself is decoded with the font's charset. No family or pitch word is given, so the
    // number is 0, unlike the -1 of a missing property.
    table("face of a code page", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 \\'c0\\'e1;}}\\f0 P}",
          "---- 240 - \u0410\u0431/0 0 0");
    // Entries 0 and 1 are empty and the colour is entry 2; empty entries must be counted or \cf2
    // would miss it. With no font table the face stays empty and the pitch property unset, shown
    // as -1.
    const QByteArray gaps = "{\\rtf1{\\colortbl;;\\red1\\green2\\blue3;}\\cf1 x\\cf2 P}";
    table("colour after empty entries", gaps, "---- 240 #010203 /-1 0 0");
    table("empty colour entry is automatic", gaps, "---- 240 - /-1 0 0", "x");
}

void TestRtfReader::characters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, needle);
    QFETCH(QString, look);
    QTextDocument doc;
    QVERIFY(Read(rtf, &doc));
    const QTextCharFormat f = FormatAt(doc, needle);
    QVERIFY2(f.isValid(), qPrintable(BlockTexts(doc)));
    // Size is taken in twips because points or pixels would hide the difference between 315 and
    // 320. A foreground without a brush is the automatic colour.
    const QString got =
        QStringLiteral("%1%2%3%4 %5 %6 %7/%8 %9 %10")
            .arg(f.fontWeight() >= QFont::Bold ? 'b' : '-')
            .arg(f.fontItalic() ? 'i' : '-')
            .arg(f.fontUnderline() ? 'u' : '-')
            .arg(f.fontStrikeOut() ? 's' : '-')
            .arg(Twips(f))
            .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("-")
                                                       : f.foreground().color().name())
            .arg(f.fontFamilies().toStringList().value(0))
            .arg(f.hasProperty(PropertyPitchAndFamily) ? f.intProperty(PropertyPitchAndFamily) : -1)
            .arg(f.intProperty(PropertyOffset))
            .arg(int(f.verticalAlignment()));
    QCOMPARE(got, look);
}

void TestRtfReader::paragraphs_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("look"); // align li ri fi bullet | tabs
    auto row = [](const char* name, const QByteArray& rtf, int index, const char* look) {
        QTest::newRow(name) << rtf << index << QString::fromUtf8(look);
    };
    // Alignment is the Qt flag value: 1 left, 2 right, 4 centre, 8 justified. Measures are in
    // twips.
    row("defaults", "{\\rtf1 a\\par}", 0, "1 0 0 0 - |");
    row("pard resets", "{\\rtf1\\qc\\li100\\fi50 a\\par\\pard b\\par}", 1, "1 0 0 0 - |");
    row("holds until pard", "{\\rtf1\\qr\\ri30 a\\par b\\par}", 1, "2 0 30 0 - |");
    // \qc ends with its group, although the \par that used it was inside.
    row("group scoped", "{\\rtf1{\\qc a\\par}b\\par}", 1, "1 0 0 0 - |");
    row("centred", "{\\rtf1\\qc a\\par}", 0, "4 0 0 0 - |");
    row("justified", "{\\rtf1\\qj a\\par}", 0, "8 0 0 0 - |");
    row("distributed is justified", "{\\rtf1\\qd a\\par}", 0, "8 0 0 0 - |");
    row("lin and rin", "{\\rtf1\\lin300\\rin200\\fi-100 a\\par}", 0, "1 300 200 -100 - |");
    // A paragraph takes the format in force at its \par, not the one at its first letter.
    row("format at the par counts", "{\\rtf1 a\\qc\\par}", 0, "4 0 0 0 - |");
    row("last paragraph without par", "{\\rtf1\\qr a}", 0, "2 0 0 0 - |");
    // Indents are limited to 1000000 twips.
    row("indent clamped", "{\\rtf1\\li99999999 a\\par}", 0, "1 1000000 0 0 - |");
    // A kind word such as \tqr holds for the next \tx and no further, so the last stop is a left
    // one again. The bar from \tb500 adds no stop.
    row("tab kinds",
        "{\\rtf1\\tx720\\tqr\\tx1440\\tqc\\tx2000\\tqdec\\tx3000\\tb500\\tx4000 a\\par}", 0,
        "1 0 0 0 - |0@720 1@1440 2@2000 3@3000 0@4000");
    row("pn bullet",
        "{\\rtf1\\fi-250\\li250{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}a\\par}", 0,
        "1 250 0 -250 b |");
    row("pn bullet holds", "{\\rtf1{\\*\\pn\\pnlvlblt}a\\par b\\par\\pard c\\par}", 1,
        "1 0 0 0 b |");
    row("pn bullet ends at pard", "{\\rtf1{\\*\\pn\\pnlvlblt}a\\par b\\par\\pard c\\par}", 2,
        "1 0 0 0 - |");
    row("pn without star", "{\\rtf1{\\pn\\pnlvlblt}a\\par}", 0, "1 0 0 0 b |");
    row("pn continued is no bullet", "{\\rtf1{\\*\\pn\\pnlvlcont}a\\par}", 0, "1 0 0 0 - |");
    // With no list table to look the number up in, the paragraph counts as bulleted.
    row("ls without list table", "{\\rtf1\\ls1 a\\par}", 0, "1 0 0 0 b |");
    // \ls1 leads to a list with one bullet level, \ls2 to one numbered at level 0 and bulleted at
    // level 1, \ls3 to one whose level shows no number. The link runs from \ls through the
    // override's \listid to the list.
    const QByteArray lists =
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}}\\listid7}"
        "{\\list{\\listlevel\\levelnfc0{\\leveltext "
        "\\'02\\'00.;}}{\\listlevel\\levelnfc23}\\listid8}"
        "{\\list{\\listlevel\\levelnfc255}\\listid9}}"
        "{\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}"
        "{\\listoverride\\listid9\\ls3}}";
    row("ls bullet list", "{\\rtf1" + lists + "\\ls1 a\\par}", 0, "1 0 0 0 b |");
    row("ls numbered list", "{\\rtf1" + lists + "\\ls2 a\\par}", 0, "1 0 0 0 - |");
    row("ls bullet second level", "{\\rtf1" + lists + "\\ls2\\ilvl1 a\\par}", 0, "1 0 0 0 b |");
    // The list has just one level, so level 5 falls back to a bullet instead of failing.
    row("ls level beyond the list", "{\\rtf1" + lists + "\\ls1\\ilvl5 a\\par}", 0, "1 0 0 0 b |");
    row("ls without number", "{\\rtf1" + lists + "\\ls3 a\\par}", 0, "1 0 0 0 - |");
    row("ls ends at pard", "{\\rtf1" + lists + "\\ls1 a\\par\\pard b\\par}", 1, "1 0 0 0 - |");
    QByteArray manyTabs = "{\\rtf1";
    for (int i = 1; i <= 40; ++i)
        manyTabs += "\\tx" + QByteArray::number(i * 100);
    manyTabs += " a\\par}";
    // The empty look tells the test to check the number of stops instead of comparing a long
    // string.
    QTest::newRow("tab stops beyond 32 dropped") << manyTabs << 0 << QString();
}

void TestRtfReader::paragraphs()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, index);
    QFETCH(QString, look);
    QTextDocument doc;
    QVERIFY(Read(rtf, &doc));
    const QTextBlock block = doc.findBlockByNumber(index);
    QVERIFY2(block.isValid(), qPrintable(BlockTexts(doc)));
    const QTextBlockFormat f = block.blockFormat();
    const bool bullet = block.textList() != nullptr;
    if (look.isEmpty()) {
        QCOMPARE(f.tabPositions().size(), MaxTabStops);
        // Stops were written at 100, 200 and so on, so the last one's place shows that the first
        // MaxTabStops are kept and the later ones dropped.
        QCOMPARE(PixelsToTwips(f.tabPositions().last().position), MaxTabStops * 100);
        return;
    }
    const QString got = QStringLiteral("%1 %2 %3 %4 %5 |%6")
                            .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                            .arg(PixelsToTwips(f.leftMargin()))
                            .arg(PixelsToTwips(f.rightMargin()))
                            .arg(FirstIndentTwips(f, bullet))
                            .arg(bullet ? 'b' : '-')
                            .arg(Tabs(f));
    QCOMPARE(got, look);
    // A bullet's hanging indent, -250 in the pn row, is kept in a property of its own; Qt's
    // textIndent must not go below zero for it.
    if (bullet) {
        QCOMPARE(block.textList()->format().style(), QTextListFormat::ListDisc);
        QVERIFY(f.textIndent() >= 0);
    }
}

void TestRtfReader::refusals_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Just a line of text\n");
    QTest::newRow("html") << QByteArray("<html><body>{\\rtf1 x}</body></html>");
    QTest::newRow("no brace") << QByteArray("\\rtf1 x}");
    QTest::newRow("not rtf word") << QByteArray("{\\rt1 x}");
    // The length is given because a plain literal would end at its first NUL and come out empty.
    QTest::newRow("nul before") << QByteArray("\0{\\rtf1 x}", 10);
    // The outer group counts too, so MaxGroupDepth more braces inside it make one level too many.
    QTest::newRow("groups one too deep") << QByteArray("{\\rtf1 ") +
                                                QByteArray(MaxGroupDepth, '{') + "x" +
                                                QByteArray(MaxGroupDepth + 1, '}');
    // The fault comes after readable text, so a reader that filled the document as it went would
    // leave that text behind.
    QTest::newRow("deep groups late in the text")
        << QByteArray("{\\rtf1 lots of text\\par ") + QByteArray(100000, '{') + "}";
    QByteArray large("{\\rtf1 ");
    // The filler brings the size to exactly MaxInputBytes, and the closing brace then goes one
    // over.
    large += QByteArray(MaxInputBytes - large.size(), 'a');
    large += '}';
    QTest::newRow("one byte too large") << large;
}

void TestRtfReader::refusals()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("kept"), bold);
    // Two paragraphs with different formats, so that a partial reset of text, blocks or character
    // formats shows in the HTML.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("as it was"));
    const QString html = doc.toHtml();
    QString error;
    QVERIFY(!Read(rtf, &doc, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(doc.toHtml(), html);
    // The user's undo steps must outlive a refusal, so the history may not be cleared before the
    // input is accepted.
    QVERIFY(doc.isUndoAvailable());
}

void TestRtfReader::limitsAccepted_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // The counterpart of the refusal: one level fewer, with the outer group making exactly
    // MaxGroupDepth.
    QTest::newRow("groups as deep as allowed")
        << QByteArray("{\\rtf1 ") + QByteArray(MaxGroupDepth - 1, '{') + "x" +
               QByteArray(MaxGroupDepth, '}')
        << QStringLiteral("x");
    QByteArray large("{\\rtf1 ");
    // Three bytes are left for "xy}", which brings the size to exactly MaxInputBytes.
    large += QByteArray(MaxInputBytes - large.size() - 3, 'a');
    large += "xy}";
    QTest::newRow("as large as allowed") << large << QStringLiteral("xy");
}

void TestRtfReader::limitsAccepted()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    QString error;
    QVERIFY2(Read(rtf, &doc, &error), qPrintable(error));
    // Checking the end alone proves that the text was read right through, without a second huge
    // string for the expected value.
    QVERIFY(doc.toPlainText().endsWith(text));
}

void TestRtfReader::replacesContentAndHistory()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QTextCursor(&doc).insertText(QStringLiteral("old text"));
    // Makes sure there is a history to lose, or the check after the read would prove nothing.
    QVERIFY(doc.isUndoAvailable());
    QVERIFY(Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 new}", &doc));
    QCOMPARE(BlockTexts(doc), QStringLiteral("new"));
    // The read itself cannot be undone and the old text cannot come back, yet recording has to be
    // switched on again for later edits.
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(doc.isUndoRedoEnabled());
    QCOMPARE(doc.defaultFont().family(), QStringLiteral("DejaVu Sans"));
    // Editing goes on with a working history.
    QTextCursor(&doc).insertText(QStringLiteral("x"));
    QVERIFY(doc.isUndoAvailable());
}

namespace {

/** Each paragraph's look and text, its list and every run's format, as one text. */
QString Shape(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        out << QStringLiteral("[%1 a%2 l%3 i%4 list%5 mark%6]")
                   .arg(b.text())
                   .arg(int(f.alignment()))
                   .arg(f.leftMargin())
                   .arg(f.textIndent())
                   .arg(b.textList() ? 1 : 0)
                   .arg(b.charFormat().properties().size());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            out << QStringLiteral("(%1 w%2 i%3 %4pt %5)")
                       .arg(it.fragment().text())
                       .arg(c.fontWeight())
                       .arg(c.fontItalic())
                       .arg(c.fontPointSize())
                       .arg(c.fontFamilies().toStringList().join(QLatin1Char('/')));
        }
    }
    out << QStringLiteral("frames %1").arg(doc.rootFrame()->childFrames().size());
    return out.join(QLatin1Char(' '));
}

} // namespace

void TestRtfReader::readsOverWhatADocumentHeld_data()
{
    QTest::addColumn<QString>("held");
    // This value matches none of the branches in the test, so the document keeps just the formats
    // set up there.
    QTest::newRow("an empty paragraph with a look of its own") << "look";
    QTest::newRow("text") << "text";
    QTest::newRow("an empty list item") << "list";
    QTest::newRow("an empty table") << "table";
}

// Whatever the document held before, the text read is what a new document reads.
void TestRtfReader::readsOverWhatADocumentHeld()
{
    QFETCH(QString, held);
    const QByteArray rtf = "{\\rtf1" + kFonts +
                           "\\pard\\ql\\f1\\fs20 plain \\b bold\\b0\\par"
                           "\\pard\\qr\\li300\\i right\\par}";
    QTextDocument fresh;
    QVERIFY(Read(rtf, &fresh));

    QTextDocument doc;
    // Keeps the preparation out of the history; recording is back on before the read.
    doc.setUndoRedoEnabled(false);
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(40);
    centred.setTextIndent(12);
    QTextCharFormat big;
    big.setFontPointSize(30);
    big.setFontWeight(QFont::Bold);
    big.setFontFamilies({QStringLiteral("DejaVu Serif")});
    // Three places can hold leftovers: the paragraph's format, the format of its mark, and the
    // format at the cursor for text typed next. All three are set.
    c.setBlockFormat(centred);
    c.setBlockCharFormat(big);
    c.setCharFormat(big);
    if (held == "text")
        c.insertText(QStringLiteral("old words"), big);
    else if (held == "list")
        c.createList(QTextListFormat::ListDisc);
    else if (held == "table")
        c.insertTable(1, 2);
    doc.setUndoRedoEnabled(true);

    QVERIFY(Read(rtf, &doc));
    // The shape shows where two documents differ; the written bytes below then cover what it
    // leaves out.
    QCOMPARE(Shape(doc), Shape(fresh));
    QCOMPARE(Write(doc), Write(fresh));
}

void TestRtfReader::damagedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("cut after backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("cut in hex") << QByteArray("{\\rtf1 a\\'") << QStringLiteral("a");
    QTest::newRow("cut in word") << QByteArray("{\\rtf1 a\\fs2") << QStringLiteral("a");
    QTest::newRow("cut in font table")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Ari") << QString();
    // Only two of the ten bytes are there. They belong to the binary data and do not become text.
    QTest::newRow("cut in bin") << QByteArray("{\\rtf1 a\\bin10 xy") << QStringLiteral("a");
    QTest::newRow("cut after u") << QByteArray("{\\rtf1 a\\u") << QStringLiteral("a");
    // A minus with no digit after it is not a parameter, so it stays as text together with the
    // space.
    QTest::newRow("lone minus") << QByteArray("{\\rtf1 a\\fs- b}") << QStringLiteral("a- b");
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 a}}}}") << QStringLiteral("a");
    QTest::newRow("group opened in table never closed")
        << QByteArray("{\\rtf1{\\colortbl;\\red9") << QString();
    // The explicit length carries the bytes beyond the NUL into the array.
    QTest::newRow("nul bytes in text") << QByteArray("{\\rtf1 a\0b}", 10) << QStringLiteral("ab");
    // The skip count is capped: 16 letters, a to p, are taken as fall-back and the text goes on at
    // q. Uncapped, the whole alphabet would vanish.
    QTest::newRow("huge uc") << QByteArray(
                                    "{\\rtf1\\uc2000000000 \\u65 abcdefghijklmnopqrstuvwxyz}")
                             << QStringLiteral("Aqrstuvwxyz");
    QTest::newRow("font number reused")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}{\\f0 B;}}\\f0 x}") << QStringLiteral("x");
    // Found by fuzz_rtfreader: DEL went into the text, the writer drops it.
    QTest::newRow("fuzz raw DEL and NUL")
        << QByteArray("{\\rtf1\\uc3 \x7f\0\0\0\0\0\0\0}", 20) << QString();
    // The label group is still open when the input ends, so its text is kept, unlike the closed
    // bullet labels in text_data.
    QTest::newRow("label never closed")
        << QByteArray("{\\rtf1{\\*\\pn\\pnlvlblt}{\\pntext \\'B7\\par x")
        << QStringLiteral("\u00b7|x");
}

void TestRtfReader::damagedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    QVERIFY(Read(rtf, &doc));
    QCOMPARE(BlockTexts(doc), text);
    // Whatever was read writes and reads back the same.
    const QByteArray again = Write(doc);
    QTextDocument back;
    QVERIFY(Read(again, &back));
    QCOMPARE(BlockTexts(back), text);
    // Writing must settle after one round; a second round that still changed bytes would alter a
    // note each time it is saved.
    QCOMPARE(Write(back), again);
}

void TestRtfReader::longLists_data()
{
    // Lengths of runs of paragraphs, bulleted and plain by turns, the first run bulleted.
    QTest::addColumn<QList<int>>("runs");
    QTest::newRow("one item") << QList<int>{1};
    QTest::newRow("a full list") << QList<int>{MaxListItems};
    QTest::newRow("one item more than a list holds") << QList<int>{MaxListItems + 1};
    QTest::newRow("5000 items") << QList<int>{5000};
    QTest::newRow("lists parted by one plain paragraph") << QList<int>{200, 1, 300};
    // A first run of 0 makes the text start with a plain paragraph, since runs alternate from
    // bulleted.
    QTest::newRow("plain text first, then lists of every length")
        << QList<int>{0, 3, 129, 2, 1, 1, 64, 7, 63};
}

// A long list reads in lists of a bounded size, each paragraph with its own text and indent
// in the right one, and writes the same bytes as one list of them all does.
void TestRtfReader::longLists()
{
    QFETCH(QList<int>, runs);
    QList<bool> bullets;
    int expectedLists = 0;
    for (int r = 0; r < runs.size(); ++r) {
        bullets << QList<bool>(runs[r], r % 2 == 0);
        // Rounds up: MaxListItems items need one list, one item more needs two, and an empty run
        // none.
        if (r % 2 == 0)
            expectedLists += (runs[r] + MaxListItems - 1) / MaxListItems;
    }
    const QByteArray rtf = ItemsRtf(int(bullets.size()), [&](int i) { return bullets[i]; });
    QTextDocument doc;
    QVERIFY(Read(rtf, &doc));
    QCOMPARE(ListFaults(doc, bullets), QString());

    // A set of pointers counts distinct lists, however many paragraphs share each.
    QSet<const QTextList*> lists;
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
        QCOMPARE(b.text(), QStringLiteral("item %1").arg(i));
        if (b.textList()) {
            lists.insert(b.textList());
            // ItemsRtf varies the indent with the item's number, giving 250, 610 and 970 twips by
            // turns, so a paragraph that got its neighbour's format is noticed.
            QCOMPARE(PixelsToTwips(b.blockFormat().leftMargin()), 250 + 360 * (i % 3));
            QCOMPARE(b.blockFormat().intProperty(PropertyBulletIndent), -250);
        }
    }
    // No run takes more lists than the bound makes it.
    QCOMPARE(int(lists.size()), expectedLists);

    // One list for each run, as a user's editing may leave it, writes the same text.
    QTextDocument joined;
    QVERIFY(Read(rtf, &joined));
    QTextList* run = nullptr;
    for (QTextBlock b = joined.begin(); b.isValid(); b = b.next()) {
        QTextList* list = b.textList();
        if (!list)
            run = nullptr;
        else if (!run)
            run = list;
        else if (list != run)
            run->add(b);
    }
    const QByteArray written = Write(doc);
    // The division into lists is internal and must not show in the file.
    QCOMPARE(Write(joined), written);

    // What is written reads back the same.
    QTextDocument back;
    QVERIFY(Read(written, &back));
    QCOMPARE(ListFaults(back, bullets), QString());
    QCOMPARE(Write(back), written);
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
