/*
 * Checks the RTF reader and writer against other programs in both directions, using Qt Test.
 * Sample files made elsewhere are read into a QTextDocument, and single paragraphs and runs are
 * compared with rows of expected values. In the other direction, one reference document is built
 * from tables, written as RTF and compared byte for byte with a stored file. LibreOffice's flat
 * ODF conversion of that RTF, stored or made on the spot, is then parsed and checked against the
 * same tables. Those tables, the code that builds the document and the stored files therefore have
 * to change together.
 */
#include "editor/RtfCodec.h"
#include "tests/support/TextFormats.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QXmlStreamReader>

#include <cmath>

// RTF from other programs read by ours, and ours read by another program. The samples
// in data/ were made by LibreOffice and pandoc; data/README.txt tells how.
class TestRtfInterop : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs private slots as tests in the order declared. A slot whose name ends in _data
    // is not a test itself: it fills the rows for the slot of the same name without the suffix,
    // which then runs once per row.
    void samplesParagraphs_data();
    void samplesParagraphs();
    void samplesRuns_data();
    void samplesRuns();
    void writerOutputIsStable();
    void libreOfficeReadsWriterOutput_data();
    void libreOfficeReadsWriterOutput();
    void libreOfficeReadsWriterOutputNow();
};

namespace {

using namespace RtfCodec;

// Lies outside 0x000000 to 0xFFFFFF, so "no colour set" stays distinct from an explicit black,
// which is 0.
constexpr int kAuto = -1;

QString DataPath(const QString& name)
{
    // The macro has to expand to a string literal, because it is joined to the path at compile
    // time. Files come from the source tree, so writerOutputIsStable can also update a fixture in
    // place through this path.
    return QStringLiteral(PLUMTAK_SOURCE_DIR "/tests/editor/data/") + name;
}

// A file that cannot be opened and an empty file both give an empty array. Tests that need to tell
// a missing sample from a bad one check for emptiness before they parse.
QByteArray ReadData(const QString& name)
{
    QFile file(DataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Used for the failure message when a document has fewer paragraphs than a row expects, so that
// the log shows what was read.
QStringList BlockTexts(const QTextDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// Counts from 0. An index past the end gives an invalid block, whose text is empty, so a caller
// that expects an empty paragraph must check the block count as well.
QTextBlock BlockAt(const QTextDocument& doc, int index)
{
    return doc.findBlockByNumber(index);
}

// The fragment of the document that holds needle.
QTextCharFormat FormatAt(const QTextDocument& doc, const QString& needle, bool* found)
{
    // A fragment is a stretch of text in one format, so a needle that crosses a format change is
    // not found. The first match in document order wins: with "bold" standing alone in the first
    // paragraph, a later "big bold italic" is not reached.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle)) {
                *found = true;
                return it.fragment().charFormat();
            }
    *found = false;
    return QTextCharFormat();
}

// ---- the document whose RTF is data/writer.rtf ----

struct SRunSpec
{
    // UTF-8 text that has to lie within one run, and whose first occurrence in the document has to
    // be in the run meant.
    const char* needle;
    const char* face;
    int pitchAndFamily;
    // Twentieths of a point: 240 is 12 points and 315 is 15.75 points.
    int twips;
    bool bold, italic, underline, strike;
    int color; // 0xRRGGBB or kAuto
};

struct SParaSpec
{
    // Null stands for kLastParagraph, which is UTF-16 and so does not fit this field.
    // ParagraphText resolves it.
    const char* text;
    Qt::Alignment align;
    // Left margin, right margin and first-line indent, in twips. The first-line indent is relative
    // to the left margin, so 250 with -250 puts the first line at 0 and the following lines at
    // 250.
    int li, ri, fi;
    bool bullet;
};

// Mixes accented Latin, the euro sign, a dash, Greek and Japanese with a tab and a line separator,
// so one paragraph covers text outside ASCII as well as the two characters that ODF stores as
// elements. The separator U+2028 breaks the line without starting a new paragraph.
const char16_t kLastParagraph[] =
    u"Caf\u00e9 \u20ac5 \u2014 \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
    u"\u65e5\u672c\tTab\u2028line";

// The position in this table is the block number in the built document. The number of rows, 10, is
// written out in the loops below, and BuildReferenceDocument treats rows 0 to 2 and 9 by index, so
// adding or moving a row means changing those places too.
const SParaSpec kParagraphs[] = {
    {"Plumtak note", Qt::AlignHCenter, 0, 0, 0, false},
    {"Plain bold italic underline strike", Qt::AlignLeft, 0, 0, 0, false},
    {"Courier ten red Arial fourteen", Qt::AlignLeft, 0, 0, 0, false},
    {"Right", Qt::AlignRight, 0, 0, 0, false},
    {"Justified text, long enough to wrap at least once on a page that is shown or printed.",
     Qt::AlignJustify, 0, 0, 0, false},
    {"Indented", Qt::AlignLeft, 720, 360, 360, false},
    {"First bullet", Qt::AlignLeft, 250, 0, -250, true},
    {"Second bullet", Qt::AlignLeft, 250, 0, -250, true},
    {nullptr, Qt::AlignLeft, 0, 0, 0, false}, // kLastParagraph
    {"odd size", Qt::AlignLeft, 0, 0, 0, false},
};

// Repeats, as expected values, the formats that BuildReferenceDocument sets by hand. Both searches
// take the first run that contains the needle, hence "Arial fourteen" and not just "Arial". The
// "odd size" row has 315 twips, which is not a whole number of half-points (10 twips each), so it
// shows what happens to a size that \fs cannot hold.
const SRunSpec kRuns[] = {
    {"Plumtak note", "Times New Roman", 0x12, 320, true, false, false, false, 0x000080},
    {"Plain", "Arial", 0x22, 240, false, false, false, false, kAuto},
    {"bold", "Arial", 0x22, 240, true, false, false, false, kAuto},
    {"italic", "Arial", 0x22, 240, false, true, false, false, kAuto},
    {"underline", "Arial", 0x22, 240, false, false, true, false, kAuto},
    {"strike", "Arial", 0x22, 240, false, false, false, true, kAuto},
    {"Courier ten", "Courier New", 0x31, 200, false, false, false, false, kAuto},
    {"red", "Arial", 0x22, 240, false, false, false, false, 0xFF0000},
    {"Arial fourteen", "Arial", 0x22, 280, false, false, false, false, kAuto},
    {"Right", "Arial", 0x22, 240, false, false, false, false, kAuto},
    {"First bullet", "Arial", 0x22, 240, false, false, false, false, 0x008000},
    {"Tab", "Arial", 0x22, 240, false, false, false, false, kAuto},
    {"odd size", "Times New Roman", 0x12, 315, false, true, false, false, kAuto},
};

// Both the builder and the checks take the text from here, so they agree on the row whose text is
// null.
QString ParagraphText(const SParaSpec& p)
{
    return p.text ? QString::fromUtf8(p.text) : QString::fromUtf16(kLastParagraph);
}

// Expects an empty document, because the first paragraph reuses the block that is already there.
// Text and block formats go in first, and the bullets are joined into a list at the end.
void BuildReferenceDocument(QTextDocument* doc)
{
    const QTextCharFormat arial = FaceFormat(QStringLiteral("Arial"), 0x22, 240);
    QTextCursor c(doc);
    // Starts a paragraph in the given format and leaves the cursor in it, ready for insertText.
    auto paragraph = [&c](const SParaSpec& p, bool first) {
        QTextBlockFormat f;
        f.setAlignment(p.align);
        f.setLeftMargin(TwipsToPixels(p.li));
        f.setRightMargin(TwipsToPixels(p.ri));
        // A bullet keeps its first-line indent in twips in a property of its own, while other
        // paragraphs use Qt's text indent in pixels. FirstIndentTwips is told which kind it has
        // when the tests read the value back.
        if (p.bullet)
            f.setProperty(PropertyBulletIndent, p.fi);
        else
            f.setTextIndent(TwipsToPixels(p.fi));
        // A new QTextDocument already holds one empty block. Inserting a block for the first
        // paragraph as well would leave that one in front and shift each block number by one
        // against kParagraphs.
        if (first)
            c.setBlockFormat(f);
        else
            c.insertBlock(f);
    };
    // Takes the format by value, so the shared arial format stays plain and each change applies to
    // one run only.
    auto with = [](QTextCharFormat f, const std::function<void(QTextCharFormat&)>& change) {
        change(f);
        return f;
    };
    paragraph(kParagraphs[0], true);
    QTextCharFormat title = FaceFormat(QStringLiteral("Times New Roman"), 0x12, 320);
    title.setFontWeight(QFont::Bold);
    // The QColor constructor for a plain RGB number ignores the alpha bits, so 0x000080 is an
    // opaque navy and not a transparent one.
    title.setForeground(QColor(0x000080));
    c.insertText(QStringLiteral("Plumtak note"), title);
    paragraph(kParagraphs[1], false);
    c.insertText(QStringLiteral("Plain "), arial);
    c.insertText(QStringLiteral("bold"),
                 with(arial, [](auto& f) { f.setFontWeight(QFont::Bold); }));
    // The spaces between the words are inserted as plain Arial, so each effect starts and ends
    // exactly at its word and the needle matches a run with that effect alone.
    c.insertText(QStringLiteral(" "), arial);
    c.insertText(QStringLiteral("italic"), with(arial, [](auto& f) { f.setFontItalic(true); }));
    c.insertText(QStringLiteral(" "), arial);
    c.insertText(QStringLiteral("underline"),
                 with(arial, [](auto& f) { f.setFontUnderline(true); }));
    c.insertText(QStringLiteral(" "), arial);
    c.insertText(QStringLiteral("strike"), with(arial, [](auto& f) { f.setFontStrikeOut(true); }));
    paragraph(kParagraphs[2], false);
    c.insertText(QStringLiteral("Courier ten"),
                 FaceFormat(QStringLiteral("Courier New"), 0x31, 200));
    c.insertText(QStringLiteral(" "), arial);
    c.insertText(QStringLiteral("red"),
                 with(arial, [](auto& f) { f.setForeground(QColor(0xFF0000)); }));
    c.insertText(QStringLiteral(" "), arial);
    c.insertText(QStringLiteral("Arial fourteen"), FaceFormat(QStringLiteral("Arial"), 0x22, 280));
    // The remaining paragraphs have one format each. Row 9 gets the odd size in italics, the
    // bullets are green and the rest are plain Arial.
    for (int i = 3; i < 10; ++i) {
        paragraph(kParagraphs[i], false);
        const QString text = ParagraphText(kParagraphs[i]);
        if (i == 9)
            c.insertText(text, with(FaceFormat(QStringLiteral("Times New Roman"), 0x12, 315),
                                    [](auto& f) { f.setFontItalic(true); }));
        else if (kParagraphs[i].bullet)
            c.insertText(text, with(arial, [](auto& f) { f.setForeground(QColor(0x008000)); }));
        else
            c.insertText(text, arial);
    }
    // The two bullets form one list.
    QTextList* list = nullptr;
    // The first bullet creates the list and later ones are added to it. Calling createList for
    // each block would give separate lists of one item.
    for (int i = 0; i < 10; ++i) {
        if (!kParagraphs[i].bullet)
            continue;
        const QTextBlock block = doc->findBlockByNumber(i);
        if (!list) {
            QTextCursor at(block);
            list = at.createList(QTextListFormat::ListDisc);
        } else {
            list->add(block);
        }
    }
}

// ---- what LibreOffice made of writer.rtf, from its flat document format ----

struct SLoRun
{
    QString text;
    QString style;
};

struct SLoParagraph
{
    QString style;
    bool listed = false;
    QString text;
    // Neighbouring pieces in the same style are joined, so a tab or line break inside a span does
    // not split the run.
    QList<SLoRun> runs;
};

struct SFodt
{
    QHash<QString, QHash<QString, QString>> styles; // automatic style -> attribute -> value
    QHash<QString, QString> parents;                // automatic style -> parent style
    QHash<QString, QHash<QString, QString>> faces;  // font face -> attribute -> value
    QList<SLoParagraph> paragraphs;
};

// Reads a flat ODF text document: font faces, automatic styles with their properties
// (keyed by local attribute name), and the paragraphs with their spans.
bool ParseFodt(const QByteArray& xml, SFodt* out)
{
    // Goes through the XML once, keeping the style being defined, the open paragraph and the stack
    // of open spans. Styles have to be collected along with the text because ODF text names its
    // styles and does not carry the formatting itself.
    QXmlStreamReader r(xml);
    QString style;
    bool inBody = false;
    int listDepth = 0;
    // Points into out->paragraphs, where an append may move the elements. It is therefore taken
    // again after each append and set to null when the paragraph ends.
    SLoParagraph* para = nullptr;
    QStringList spanStyles;
    auto addText = [&](const QString& text) {
        // Character data between paragraphs, such as the line breaks and indentation of the XML,
        // is dropped here.
        if (!para)
            return;
        para->text += text;
        // The innermost open span gives the style. Text outside a span gets an empty style, and
        // LoProperty then goes straight to the paragraph's own.
        const QString s = spanStyles.isEmpty() ? QString() : spanStyles.last();
        if (!para->runs.isEmpty() && para->runs.last().style == s)
            para->runs.last().text += text;
        else
            para->runs.append(SLoRun{text, s});
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView name = r.name();
            const QXmlStreamAttributes a = r.attributes();
            if (name == u"font-face") {
                QHash<QString, QString>& face =
                    out->faces[a.value(QLatin1StringView("style:name")).toString()];
                for (const QXmlStreamAttribute& at : a)
                    face.insert(at.name().toString(), at.value().toString());
            } else if (name == u"style" && r.namespaceUri().endsWith(u"style:1.0")) {
                // Kept until the style element closes, since the properties are child elements
                // that do not repeat the name.
                style = a.value(QLatin1StringView("style:name")).toString();
                out->parents.insert(
                    style, a.value(QLatin1StringView("style:parent-style-name")).toString());
                out->styles[style];
            } else if ((name == u"text-properties" || name == u"paragraph-properties") &&
                       !style.isEmpty()) {
                // Reached only inside a named style. Properties under default-style or a list
                // level are skipped because the name is empty there, so they cannot leak into the
                // style read before them.
                for (const QXmlStreamAttribute& at : a)
                    out->styles[style].insert(at.name().toString(), at.value().toString());
            } else if (name == u"text" && r.namespaceUri().endsWith(u"office:1.0")) {
                // Paragraphs before office:text, such as headers and footers in the master pages,
                // are not part of the note and would upset the paragraph count. The namespace is
                // checked because the local name "text" is not unique to this element.
                inBody = true;
            } else if (inBody && name == u"list") {
                // A depth and not a flag, so that closing an inner list does not end the outer
                // one.
                ++listDepth;
            } else if (inBody && (name == u"p" || name == u"h")) {
                out->paragraphs.append(SLoParagraph());
                para = &out->paragraphs.last();
                para->style = a.value(QLatin1StringView("text:style-name")).toString();
                para->listed = listDepth > 0;
                spanStyles.clear();
            } else if (para && name == u"span") {
                spanStyles.append(a.value(QLatin1StringView("text:style-name")).toString());
            } else if (para && name == u"tab") {
                addText(QStringLiteral("\t"));
            } else if (para && name == u"line-break") {
                addText(QString(QChar::LineSeparator));
            } else if (para && name == u"s") {
                // ODF collapses runs of spaces, so additional ones are stored as an element with a
                // count. Without the attribute the count is 1; with text:c="3" three spaces are
                // added.
                const int n = a.hasAttribute(QLatin1StringView("text:c"))
                                  ? a.value(QLatin1StringView("text:c")).toInt()
                                  : 1;
                addText(QString(n, QLatin1Char(' ')));
            }
        } else if (r.isEndElement()) {
            const QStringView name = r.name();
            if (name == u"style")
                style.clear();
            else if (inBody && name == u"list")
                --listDepth;
            else if (para && name == u"span" && !spanStyles.isEmpty())
                spanStyles.removeLast();
            else if (name == u"p" || name == u"h")
                para = nullptr;
        } else if (r.isCharacters() && para) {
            addText(r.text().toString());
        }
    }
    // False for malformed or truncated XML. What was read up to that point is still in out, so the
    // result has to be checked before it is used.
    return !r.hasError();
}

// A property of a run: its span's style, then the paragraph's style and their parents.
QString LoProperty(const SFodt& doc, const SLoParagraph& p, const SLoRun& run, const QString& key)
{
    // The span's whole parent chain is searched before the paragraph's, so a value inherited by
    // the span wins over one set directly on the paragraph. An empty result means that neither
    // chain sets the property.
    for (QString s : {run.style, p.style}) {
        // An unknown style has no parent, which ends the walk. The limit of eight steps ends it
        // too if the parents form a loop.
        for (int guard = 0; !s.isEmpty() && guard < 8; ++guard) {
            const QString v = doc.styles.value(s).value(key);
            if (!v.isEmpty())
                return v;
            s = doc.parents.value(s);
        }
    }
    return QString();
}

// Takes the length with its unit and rounds to the nearest twip: "0.5in" gives 720, "0.1736in"
// gives 249.98 and so 250, "1.27cm" gives 720 and "12pt" gives 240. An empty string or another
// unit gives 0, so a margin that is not set compares equal to a wanted 0.
int InchesToTwips(const QString& length)
{
    if (length.endsWith(QLatin1String("in")))
        return static_cast<int>(std::lround(length.chopped(2).toDouble() * 1440));
    if (length.endsWith(QLatin1String("cm")))
        return static_cast<int>(std::lround(length.chopped(2).toDouble() * 1440 / 2.54));
    if (length.endsWith(QLatin1String("pt")))
        return static_cast<int>(std::lround(length.chopped(2).toDouble() * 20));
    return 0;
}

// QVERIFY and QCOMPARE return from this function only, not from the test that called it. Callers
// therefore make this their last step, or they would go on after a failure.
void CheckLibreOfficeResult(const QByteArray& fodt)
{
    SFodt doc;
    QVERIFY(!fodt.isEmpty());
    QVERIFY(ParseFodt(fodt, &doc));
    // LibreOffice may add nothing but an empty last paragraph.
    while (doc.paragraphs.size() > 10 && doc.paragraphs.last().text.isEmpty())
        doc.paragraphs.removeLast();
    QCOMPARE(doc.paragraphs.size(), 10);
    static const QHash<int, QString> aligns = {{Qt::AlignLeft, QStringLiteral("start")},
                                               {Qt::AlignHCenter, QStringLiteral("center")},
                                               {Qt::AlignRight, QStringLiteral("end")},
                                               {Qt::AlignJustify, QStringLiteral("justify")}};
    for (int i = 0; i < 10; ++i) {
        const SParaSpec& want = kParagraphs[i];
        const SLoParagraph& got = doc.paragraphs[i];
        // With its empty style, LoProperty looks at the paragraph's style alone.
        const SLoRun none;
        QCOMPARE(got.text, ParagraphText(want));
        QString align = LoProperty(doc, got, none, QStringLiteral("text-align"));
        if (align.isEmpty() || align == QLatin1String("left"))
            align = QStringLiteral("start");
        if (align == QLatin1String("right"))
            align = QStringLiteral("end");
        // ODF may say left or start, right or end, or leave the alignment out. All are brought to
        // start, center, end or justify before comparing; a missing value counts as start.
        QCOMPARE(align, aligns.value(int(want.align)));
        QCOMPARE(InchesToTwips(LoProperty(doc, got, none, QStringLiteral("margin-left"))), want.li);
        QCOMPARE(InchesToTwips(LoProperty(doc, got, none, QStringLiteral("margin-right"))),
                 want.ri);
        QCOMPARE(InchesToTwips(LoProperty(doc, got, none, QStringLiteral("text-indent"))), want.fi);
        QCOMPARE(got.listed, want.bullet);
    }
    for (const SRunSpec& want : kRuns) {
        const QString needle = QString::fromUtf8(want.needle);
        const SLoParagraph* para = nullptr;
        const SLoRun* run = nullptr;
        for (const SLoParagraph& p : doc.paragraphs)
            for (const SLoRun& r : p.runs)
                if (!run && r.text.contains(needle)) {
                    para = &p;
                    run = &r;
                }
        QVERIFY2(run, want.needle);
        // The property as it applies to this run, with styles and parents resolved, under its
        // local attribute name without a prefix.
        auto prop = [&](const char* key) {
            return LoProperty(doc, *para, *run, QString::fromLatin1(key));
        };
        const QString face = prop("font-name");
        QCOMPARE(face, QString::fromUtf8(want.face));
        // LibreOffice 7.4 drops \froman, \fswiss, \fprq... on import, even from its own
        // RTF (its font declarations then say roman, variable): pitch and family cannot
        // be checked through it. The face must still be declared.
        QVERIFY2(doc.faces.contains(face), qPrintable(face));
        // LibreOffice takes \fs, in half-points, and ignores our exact twips.
        QCOMPARE(InchesToTwips(prop("font-size")), (want.twips + 5) / 10 * 10);
        QCOMPARE(prop("font-weight") == QLatin1String("bold"), want.bold);
        QCOMPARE(prop("font-style") == QLatin1String("italic"), want.italic);
        // A missing attribute and "none" both mean no underline, and any other line style counts
        // as one. Strikeout is tested the same way below.
        QCOMPARE(!prop("text-underline-style").isEmpty() &&
                     prop("text-underline-style") != QLatin1String("none"),
                 want.underline);
        QCOMPARE(!prop("text-line-through-style").isEmpty() &&
                     prop("text-line-through-style") != QLatin1String("none"),
                 want.strike);
        // An automatic colour may come with a concrete value beside the use-window-font-color
        // mark, so the mark decides. A fixed colour is compared as six lower-case hex digits:
        // 0x000080 becomes "#000080", where the zero padding matters.
        const QString color = prop("color");
        if (want.color == kAuto)
            QVERIFY2(color.isEmpty() || prop("use-window-font-color") == QLatin1String("true"),
                     want.needle);
        else
            QCOMPARE(color, QStringLiteral("#%1").arg(want.color, 6, 16, QLatin1Char('0')));
    }
}

// Searches PATH for either name of the program. Empty when neither is found, which makes the live
// test skip.
QString Soffice()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return path;
}

} // namespace

// ---- samples made by other programs, read by ours ----

void TestRtfInterop::samplesParagraphs_data()
{
    // Each row has to give its values in the order of these columns, and samplesParagraphs fetches
    // them by these names. The index counts the blocks of the document that was read.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("li");
    QTest::addColumn<int>("ri");
    QTest::addColumn<int>("fi");
    QTest::addColumn<bool>("bullet");
    const QString lo = QStringLiteral("formatting.lo.rtf");
    const int L = Qt::AlignLeft;
    QTest::newRow("lo effects") << lo << 0 << QStringLiteral("Plain bold italic underline strike")
                                << L << 0 << 0 << 0 << false;
    QTest::newRow("lo faces") << lo << 1 << QStringLiteral("Arial fourteen Courier ten") << L << 0
                              << 0 << 0 << false;
    QTest::newRow("lo colours") << lo << 2 << QStringLiteral("red navy big bold italic") << L << 0
                                << 0 << 0 << false;
    QTest::newRow("lo centred") << lo << 3 << QStringLiteral("Centred") << int(Qt::AlignHCenter)
                                << 0 << 0 << 0 << false;
    QTest::newRow("lo right") << lo << 4 << QStringLiteral("Right") << int(Qt::AlignRight) << 0 << 0
                              << 0 << false;
    QTest::newRow("lo justified") << lo << 5 << QStringLiteral("Justified") << int(Qt::AlignJustify)
                                  << 0 << 0 << 0 << false;
    QTest::newRow("lo indents") << lo << 6 << QStringLiteral("Indented") << L << 720 << 360 << 360
                                << false;
    // A real bullet: the mark is not in the text, and the paragraph belongs to a list. Numbered
    // items, further down, keep "1." and a tab as text with the same hanging indent, and are not
    // in a list.
    QTest::newRow("lo bullet 1") << lo << 7 << QStringLiteral("First bullet") << L << 360 << 0
                                 << -360 << true;
    QTest::newRow("lo bullet 2") << lo << 8 << QStringLiteral("Second bullet") << L << 360 << 0
                                 << -360 << true;
    QTest::newRow("lo unicode tab line")
        << lo << 9
        << QStringLiteral("Caf\u00e9 \u20ac5 \u2014 \u0395\u03bb\u03bb\u03ac\u03b4\u03b1 "
                          "\u65e5\u672c\ttab\u2028line")
        << L << 0 << 0 << 0 << false;
    QTest::newRow("lo numbered kept as text")
        << QStringLiteral("tables.lo.rtf") << 0 << QStringLiteral("1.\tNumbered one") << L << 360
        << 0 << -360 << false;
    QTest::newRow("lo numbered 2")
        << QStringLiteral("tables.lo.rtf") << 1 << QStringLiteral("2.\tNumbered two") << L << 360
        << 0 << -360 << false;
    // Table cells come out as ordinary paragraphs, row after row: A1 and B1 are blocks 2 and 3, B2
    // is block 5, and the text after the table follows as block 6.
    QTest::newRow("lo table cell 1") << QStringLiteral("tables.lo.rtf") << 2
                                     << QStringLiteral("Cell A1") << L << 0 << 0 << 0 << false;
    QTest::newRow("lo table cell 2") << QStringLiteral("tables.lo.rtf") << 3
                                     << QStringLiteral("Cell B1") << L << 0 << 0 << 0 << false;
    QTest::newRow("lo table cell 4")
        << QStringLiteral("tables.lo.rtf") << 5 << QStringLiteral("Cell B2") << int(Qt::AlignRight)
        << 0 << 0 << 0 << false;
    QTest::newRow("lo after table")
        << QStringLiteral("tables.lo.rtf") << 6 << QStringLiteral("After the table") << L << 0 << 0
        << 0 << false;
    const QString pd = QStringLiteral("formatting.pandoc.rtf");
    QTest::newRow("pandoc effects")
        << pd << 0 << QStringLiteral("Plain bold italic underline strike code") << L << 0 << 0 << 0
        << false;
    QTest::newRow("pandoc unicode")
        << pd << 1
        << QStringLiteral("Second paragraph with Caf\u00e9, \u20ac5 \u2014 "
                          "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac and \u65e5\u672c.")
        << L << 0 << 0 << 0 << false;
    // pandoc writes its bullets as text, not as paragraph numbering.
    QTest::newRow("pandoc bullet as text")
        << pd << 2 << QStringLiteral("\u2022\tFirst bullet") << L << 360 << 0 << -360 << false;
    QTest::newRow("pandoc table cell")
        << pd << 4 << QStringLiteral("Name") << L << 0 << 0 << 0 << false;
    QTest::newRow("pandoc table last cell")
        << pd << 9 << QStringLiteral("2") << L << 0 << 0 << 0 << false;
    QTest::newRow("pandoc closing empty paragraph")
        << pd << 10 << QString() << L << 0 << 0 << 0 << false;
}

void TestRtfInterop::samplesParagraphs()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(int, li);
    QFETCH(int, ri);
    QFETCH(int, fi);
    QFETCH(bool, bullet);
    const QByteArray rtf = ReadData(file);
    QVERIFY2(!rtf.isEmpty(), qPrintable(file));
    QTextDocument doc;
    QString error;
    QVERIFY2(Read(rtf, &doc, &error), qPrintable(error));
    // Checked before the block is fetched, since an index past the end would give an invalid block
    // and a misleading failure further on.
    QVERIFY2(index < doc.blockCount(), qPrintable(BlockTexts(doc).join(QLatin1Char('|'))));
    const QTextBlock block = BlockAt(doc, index);
    QCOMPARE(block.text(), text);
    // The mask removes vertical flags. Qt reports a block without an alignment as left, so the
    // rows that expect left also hold when none was set.
    QCOMPARE(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask), align);
    QCOMPARE(PixelsToTwips(block.blockFormat().leftMargin()), li);
    QCOMPARE(PixelsToTwips(block.blockFormat().rightMargin()), ri);
    QCOMPARE(FirstIndentTwips(block.blockFormat(), bullet), fi);
    QCOMPARE(block.textList() != nullptr, bullet);
    // Neighbouring bullets have to share one QTextList. For the first bullet the block before it
    // has no list, so the comparison takes place at the second.
    if (bullet && index > 0 && BlockAt(doc, index - 1).textList())
        QCOMPARE(block.textList(), BlockAt(doc, index - 1).textList());
}

void TestRtfInterop::samplesRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<int>("twips");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<int>("color");
    const QString lo = QStringLiteral("formatting.lo.rtf");
    const QString tnr = QStringLiteral("Times New Roman");
    // Fixes the order of the columns in one place and converts the needle from UTF-8, so the rows
    // below stay short.
    auto row = [](const char* name, const QString& file, const char* needle, const QString& face,
                  int pf, int twips, bool b, bool i, bool u, bool s, int color) {
        QTest::newRow(name) << file << QString::fromUtf8(needle) << face << pf << twips << b << i
                            << u << s << color;
    };
    row("lo plain", lo, "Plain", tnr, 0x12, 240, false, false, false, false, kAuto);
    row("lo bold", lo, "bold", tnr, 0x12, 240, true, false, false, false, kAuto);
    row("lo italic", lo, "italic", tnr, 0x12, 240, false, true, false, false, kAuto);
    row("lo underline", lo, "underline", tnr, 0x12, 240, false, false, true, false, kAuto);
    row("lo strike", lo, "strike", tnr, 0x12, 240, false, false, false, true, kAuto);
    row("lo arial 14", lo, "Arial fourteen", QStringLiteral("Arial"), 0x22, 280, false, false,
        false, false, kAuto);
    row("lo courier 10", lo, "Courier ten", QStringLiteral("Courier New"), 0x31, 200, false, false,
        false, false, kAuto);
    row("lo red", lo, "red", tnr, 0x12, 240, false, false, false, false, 0xFF0000);
    row("lo navy", lo, "navy", tnr, 0x12, 240, false, false, false, false, 0x000080);
    // The needle is "big bold" because "bold" alone would match the 12-point word in the first
    // paragraph. 400 twips are 20 points.
    row("lo big bold italic", lo, "big bold", tnr, 0x12, 400, true, true, false, false, kAuto);
    row("lo bullet text", lo, "First bullet", tnr, 0x12, 240, false, false, false, false, kAuto);
    row("lo greek", lo, "\u0395\u03bb", tnr, 0x12, 240, false, false, false, false, kAuto);
    const QString pd = QStringLiteral("formatting.pandoc.rtf");
    const QString hv = QStringLiteral("Helvetica");
    row("pandoc plain", pd, "Plain", hv, 0x20, 240, false, false, false, false, kAuto);
    row("pandoc bold", pd, "bold", hv, 0x20, 240, true, false, false, false, kAuto);
    row("pandoc italic", pd, "italic", hv, 0x20, 240, false, true, false, false, kAuto);
    row("pandoc underline", pd, "underline", hv, 0x20, 240, false, false, true, false, kAuto);
    row("pandoc strike", pd, "strike", hv, 0x20, 240, false, false, false, true, kAuto);
    row("pandoc code", pd, "code", QStringLiteral("Courier"), 0x30, 240, false, false, false, false,
        kAuto);
    row("lo table bold cell", QStringLiteral("tables.lo.rtf"), "Cell B1", tnr, 0x12, 240, true,
        false, false, false, kAuto);
}

void TestRtfInterop::samplesRuns()
{
    QFETCH(QString, file);
    QFETCH(QString, needle);
    QFETCH(QString, face);
    QFETCH(int, pitchAndFamily);
    QFETCH(int, twips);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(int, color);
    QTextDocument doc;
    QVERIFY(Read(ReadData(file), &doc));
    bool found = false;
    const QTextCharFormat f = FormatAt(doc, needle, &found);
    QVERIFY2(found, qPrintable(needle));
    // value(0) gives an empty string when no family is set, so the comparison fails cleanly and
    // does not index past the end of an empty list.
    QCOMPARE(f.fontFamilies().toStringList().value(0), face);
    QCOMPARE(f.intProperty(PropertyPitchAndFamily), pitchAndFamily);
    QCOMPARE(Twips(f), twips);
    QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(f.fontItalic(), italic);
    QCOMPARE(f.fontUnderline(), underline);
    QCOMPARE(f.fontStrikeOut(), strike);
    // LibreOffice writes \cf0 for the automatic colour; an explicit black would be 0x000000.
    const int got = f.foreground().style() == Qt::NoBrush
                        ? kAuto
                        : int(f.foreground().color().rgb() & 0xFFFFFF);
    // The mask above removes the alpha byte, so an opaque navy 0xFF000080 compares as 0x000080. A
    // run without a foreground brush counts as automatic.
    QCOMPARE(got, color);
}

// ---- ours, read by LibreOffice ----

void TestRtfInterop::writerOutputIsStable()
{
    QTextDocument doc;
    BuildReferenceDocument(&doc);
    const QByteArray rtf = Write(doc);
    // With the variable set, the stored file is replaced first and the comparison below then reads
    // back the new bytes. The QFile has to go out of scope before that, because its destructor
    // writes out what is still buffered. The stored LibreOffice conversion is not remade here.
    if (qEnvironmentVariableIsSet("PLUMTAK_UPDATE_RTF_FIXTURES")) {
        QFile file(DataPath(QStringLiteral("writer.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rtf);
    }
    // writer.lo.fodt is what LibreOffice made of these bytes: a change here means that
    // file must be made again (data/README.txt).
    QCOMPARE(rtf, ReadData(QStringLiteral("writer.rtf")));

    // And our own reader gives the document back.
    QTextDocument back;
    QVERIFY(Read(rtf, &back));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(BlockAt(back, i).text(), ParagraphText(kParagraphs[i]));
    // The loop above looks at the first ten blocks only, so this catches an additional paragraph
    // at the end.
    QCOMPARE(back.blockCount(), 10);
    for (const SRunSpec& want : kRuns) {
        bool found = false;
        const QTextCharFormat f = FormatAt(back, QString::fromUtf8(want.needle), &found);
        QVERIFY(found);
        // The way back compares face and size only. Unlike LibreOffice, our reader has to return
        // the exact size, so "odd size" is still 315 twips here and not 320.
        QCOMPARE(f.fontFamilies().toStringList().value(0), QString::fromUtf8(want.face));
        QCOMPARE(Twips(f), want.twips);
    }
}

void TestRtfInterop::libreOfficeReadsWriterOutput_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("converted when writer.rtf was made") << QStringLiteral("writer.lo.fodt");
}

void TestRtfInterop::libreOfficeReadsWriterOutput()
{
    QFETCH(QString, file);
    // Needs no LibreOffice, so the check also runs where it is not installed. It says something
    // about the present writer only as long as writerOutputIsStable passes.
    CheckLibreOfficeResult(ReadData(file));
}

void TestRtfInterop::libreOfficeReadsWriterOutputNow()
{
    const QString soffice = Soffice();
    // Skipped and not failed, so the suite can pass on a machine without LibreOffice.
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed; writer.lo.fodt holds an earlier conversion");
    // Holds the input, the profile and the result, and removes them all when the test ends, also
    // after a failed check.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTextDocument doc;
    BuildReferenceDocument(&doc);
    QFile rtf(dir.filePath(QStringLiteral("note.rtf")));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    rtf.write(Write(doc));
    // Closing writes out the buffered bytes. LibreOffice is a separate process and might otherwise
    // read a file that is incomplete.
    rtf.close();
    QProcess lo;
    lo.setWorkingDirectory(dir.path());
    // A profile of its own, so a LibreOffice the user has open does not take the job.
    lo.start(
        soffice,
        {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("fodt"),
         QStringLiteral("--outdir"), dir.path(), rtf.fileName()});
    // Waits up to four minutes, since a first start with a new profile can be slow. This also
    // fails if the program could not be started.
    QVERIFY(lo.waitForFinished(240000));
    // The converter names its result after the input, so note.rtf becomes note.fodt. If the file
    // is missing, the conversion failed, and what LibreOffice wrote to its error output becomes
    // the message.
    QFile fodt(dir.filePath(QStringLiteral("note.fodt")));
    QVERIFY2(fodt.open(QIODevice::ReadOnly), lo.readAllStandardError().constData());
    CheckLibreOfficeResult(fodt.readAll());
}

// The class is declared in a .cpp file, so the moc output is included below it. Without that
// include the code generated for Q_OBJECT would be missing when linking.
QTEST_MAIN(TestRtfInterop)
#include "tst_rtfinterop.moc"
