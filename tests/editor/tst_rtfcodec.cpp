/*
 * Builds documents with QTextCursor, turns them into RTF with Write, reads the bytes into a second
 * document with Read and compares the two. Comparison goes through SCharLook and SParaLook, small
 * value summaries made by the two LookOf overloads, so formats count as equal when the properties
 * listed there agree, whatever else Qt stores in them. The round trips then write the second
 * document again and expect the same bytes. The other tests look at the RTF itself, at writing
 * only a part of a document, or at the unit helpers. Test slots share no state; each fills its own
 * documents.
 */
#include "editor/RtfCodec.h"
#include "tests/support/TextFormats.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>

// Write -> read round trips of everything the formatting menu sets, attribute by
// attribute, and the form of what the writer emits.
class TestRtfCodec : public QObject
{
    Q_OBJECT
private slots:
    // QTest finds a table by name: the slot with the _data suffix runs first and its twin then
    // runs once for each row. Rename both together, or QFETCH no longer finds its columns.
    void characterRoundTrip_data();
    void characterRoundTrip();
    void paragraphRoundTrip_data();
    void paragraphRoundTrip();
    void textRoundTrip_data();
    void textRoundTrip();
    void mixedDocumentRoundTrip();
    void longDocumentRoundTrip_data();
    void longDocumentRoundTrip();
    void writerForm();
    void writerRange_data();
    void writerRange();
    void writerEscapes_data();
    void writerEscapes();
    void writerIsSevenBit();
    void emptyDocument();
    void twipsHelpers();
};

namespace {

using namespace RtfCodec;

// What the control keeps of a character format, for comparison and readable failures.
struct SCharLook
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Holds the first family alone; further fall-back families in the format are not compared.
    QString face;
    // Sizes are kept in twips, a twentieth of a point, so they compare as whole numbers and not as
    // floating-point sizes.
    int twips = 0;
    QString color; // empty: automatic
    // -1 means the format has no such property, which must stay distinct from a stored 0x00; one
    // row of characterRoundTrip_data stores exactly that.
    int pitchAndFamily = -1;
    int offset = 0;
    int vertical = 0;
    // Compares field by field. A new field takes part at once, but LookOf must fill it, or both
    // sides keep the default and a lost attribute goes unnoticed.
    bool operator==(const SCharLook&) const = default;
};

SCharLook LookOf(const QTextCharFormat& f)
{
    SCharLook l;
    // Weights from Bold upwards count as bold and lower ones as not bold, because the RTF side has
    // just an on/off switch for it.
    l.bold = f.fontWeight() >= QFont::Bold;
    l.italic = f.fontItalic();
    l.underline = f.fontUnderline();
    l.strike = f.fontStrikeOut();
    const QStringList families = f.fontFamilies().toStringList();
    l.face = families.value(0);
    l.twips = Twips(f);
    // A missing brush leaves the name empty, so automatic colour differs from an explicit black,
    // which becomes "#000000".
    if (f.foreground().style() != Qt::NoBrush)
        l.color = f.foreground().color().name();
    l.pitchAndFamily =
        f.hasProperty(PropertyPitchAndFamily) ? f.intProperty(PropertyPitchAndFamily) : -1;
    // intProperty gives 0 for a property that is not set, so a format without an offset equals one
    // whose offset is 0.
    l.offset = f.intProperty(PropertyOffset);
    l.vertical = f.verticalAlignment();
    return l;
}

// Paragraph counterpart of SCharLook with lengths in twips. The first-line indent fi counts from
// the left indent li, so a negative value hangs: li 500 with fi -250 starts the first line at 250.
struct SParaLook
{
    int align = 0;
    int li = 0;
    int ri = 0;
    int fi = 0;
    bool bullet = false;
    QString tabs;
    bool operator==(const SParaLook&) const = default;
};

SParaLook LookOf(const QTextBlock& block)
{
    const QTextBlockFormat f = block.blockFormat();
    SParaLook l;
    // The mask drops vertical flags, and a block without a horizontal flag is taken as left, so an
    // unset alignment equals an explicit left one.
    l.align = static_cast<int>(f.alignment() & Qt::AlignHorizontal_Mask);
    if (l.align == 0)
        l.align = Qt::AlignLeft;
    l.li = PixelsToTwips(f.leftMargin());
    l.ri = PixelsToTwips(f.rightMargin());
    l.bullet = block.textList() != nullptr;
    // The bullet flag must be known before this call: for a list item the signed indent is kept in
    // PropertyBulletIndent and not in the text indent alone.
    l.fi = FirstIndentTwips(f, l.bullet);
    // Each stop adds its kind and its position in twips, so a left tab at 720 gives "0@720 ". The
    // delimiter character of a decimal tab is not part of the look.
    for (const QTextOption::Tab& t : f.tabPositions())
        l.tabs += QString::number(t.type) + QLatin1Char('@') +
                  QString::number(PixelsToTwips(t.position)) + QLatin1Char(' ');
    return l;
}

// The base the program starts every note with: the default font of a fresh profile.
QTextCharFormat BaseFormat()
{
    // Starts out bold and navy, so a row that clears either one tests switching off an attribute
    // that the neighbouring runs have on.
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setProperty(PropertyPitchAndFamily, 0x12);
    SetTwips(f, 320);
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(0x00, 0x00, 0x80));
    return f;
}

// Joins the raw block texts. toPlainText would not do for the comparison, since it turns
// non-breaking spaces into plain ones and line separators into newlines, hiding exactly the losses
// the tests look for.
QString BlockTexts(const QTextDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts.join(QLatin1Char('\n'));
}

// The format of the fragment that holds text, or an invalid format.
QTextCharFormat FormatAt(const QTextDocument& doc, const QString& text)
{
    // Searches with contains because Qt joins neighbouring runs of one format: in a row that
    // changes nothing, such as size 320 twips, "changed" sits inside the single fragment "before
    // changed after".
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    return QTextCharFormat();
}

// Reads rtf into doc and, on failure, prints the reader's error with the first 200 bytes, which
// the QVERIFY in the caller could not show by itself.
bool ReadBack(const QByteArray& rtf, QTextDocument* doc)
{
    QString error;
    const bool ok = Read(rtf, doc, &error);
    if (!ok)
        qWarning() << "read failed:" << error << rtf.left(200);
    return ok;
}

using FormatChange = std::function<void(QTextCharFormat&)>;

// Block by block: text, paragraph look, the mark of empty paragraphs (what typing into
// them gives), runs with their looks, and which blocks share a list.
void CompareDocuments(const QTextDocument& actual, const QTextDocument& expected)
{
    // Texts go first because a difference there makes the later block-by-block messages
    // meaningless. A failing macro leaves only this helper, not the test slot that called it.
    QCOMPARE(BlockTexts(actual), BlockTexts(expected));
    QCOMPARE(actual.blockCount(), expected.blockCount());
    int index = 0;
    for (QTextBlock a = actual.begin(), e = expected.begin(); e.isValid();
         a = a.next(), e = e.next(), ++index) {
        QVERIFY(a.isValid());
        const QByteArray where = "block " + QByteArray::number(index);
        QVERIFY2(LookOf(a) == LookOf(e), where);
        // Length counts the paragraph separator, so 1 means an empty block. It has no fragments to
        // compare, and its block character format is the one place that holds its look.
        if (e.length() == 1)
            QVERIFY2(LookOf(a.charFormat()) == LookOf(e.charFormat()), where + " mark");
        // List objects of two documents can't be compared directly, so each side is asked whether
        // the block shares a list with the one before it, and the two answers must agree. The
        // first block has no predecessor and yields false on both sides.
        const bool sameList =
            e.previous().isValid() && e.textList() && e.textList() == e.previous().textList();
        QVERIFY2((a.previous().isValid() && a.textList() &&
                  a.textList() == a.previous().textList()) == sameList,
                 where + " list");
        auto ia = a.begin();
        auto ie = e.begin();
        // Walks the runs in step, so the run boundaries must match as well as the texts. The check
        // inside catches a missing run, the one after the loop a surplus run.
        for (; !ie.atEnd(); ++ia, ++ie) {
            QVERIFY2(!ia.atEnd(), where);
            QCOMPARE(ia.fragment().text(), ie.fragment().text());
            QVERIFY2(LookOf(ia.fragment().charFormat()) == LookOf(ie.fragment().charFormat()),
                     where + " run " + ie.fragment().text().toUtf8());
        }
        QVERIFY2(ia.atEnd(), where);
    }
}

// Writes doc, reads it into back, compares both and checks that back writes the same RTF.
void CheckRoundTrip(const QTextDocument& doc, QTextDocument* back)
{
    const QByteArray rtf = Write(doc);
    QVERIFY(ReadBack(rtf, back));
    CompareDocuments(*back, doc);
    // The macros in CompareDocuments return from that function alone, so the failure has to be
    // asked for here; otherwise the byte comparison would add a second, less precise message.
    if (QTest::currentTestFailed())
        return;
    // Stricter than the looks: the same bytes show that reading and writing again settles at once,
    // including for properties that the looks leave out but the writer emits.
    QCOMPARE(Write(*back), rtf);
}

} // namespace

namespace QTest {
// Lets QCOMPARE print both looks when they differ. QTest releases the returned text with delete[],
// hence qstrdup. The specialisation has to stand before the first QCOMPARE of a look, which is why
// the helpers above use QVERIFY2 for them.
template <> char* toString(const SCharLook& l)
{
    return qstrdup(
        QStringLiteral("{b%1 i%2 u%3 s%4 face=%5 twips=%6 color=%7 pf=%8 offset=%9 v=%10}")
            .arg(l.bold)
            .arg(l.italic)
            .arg(l.underline)
            .arg(l.strike)
            .arg(l.face)
            .arg(l.twips)
            .arg(l.color)
            .arg(l.pitchAndFamily)
            .arg(l.offset)
            .arg(l.vertical)
            .toUtf8()
            .constData());
}
// Same contract as the character version; the tab list comes last since its length varies.
template <> char* toString(const SParaLook& l)
{
    return qstrdup(QStringLiteral("{align=%1 li=%2 ri=%3 fi=%4 bullet=%5 tabs=%6}")
                       .arg(l.align)
                       .arg(l.li)
                       .arg(l.ri)
                       .arg(l.fi)
                       .arg(l.bullet)
                       .arg(l.tabs)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Makes the std::function type known to Qt's meta-type system, so that a table column can hold it
// and QFETCH can take it out again.
Q_DECLARE_METATYPE(FormatChange)

void TestRtfCodec::characterRoundTrip_data()
{
    QTest::addColumn<FormatChange>("change");
    // The parameter type turns each lambda into a FormatChange. Streamed directly, a lambda would
    // have its own type and not match the column; the loops below convert explicitly for the same
    // reason.
    auto row = [](const char* name, FormatChange change) { QTest::newRow(name) << change; };
    row("bold off", [](QTextCharFormat& f) { f.setFontWeight(QFont::Normal); });
    row("italic", [](QTextCharFormat& f) { f.setFontItalic(true); });
    row("underline", [](QTextCharFormat& f) { f.setFontUnderline(true); });
    row("strike", [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    // Sets just three, because bold is already on in the base format.
    row("all four effects", [](QTextCharFormat& f) {
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
    });
    row("face Arial swiss variable", [](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setProperty(PropertyPitchAndFamily, 0x22);
    });
    row("face Courier New modern fixed", [](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("Courier New")});
        f.setProperty(PropertyPitchAndFamily, 0x31);
    });
    // Only the face changes here, so the pitch and family of the base format must come back with
    // it.
    row("face with spaces and accent",
        [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Caf\u00e9 Sans Display")}); });
    // This name can't be written in code page 1252, so the font table, too, has to carry
    // characters beyond it.
    row("face outside code page", [](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("\u5b8b\u4f53")});
        f.setProperty(PropertyPitchAndFamily, 0x02);
    });
    // Covers values with one half zero as well as both set. 0x12 equals the base format, so that
    // row must come through without any switch between the runs.
    for (int pf : {0x00, 0x01, 0x10, 0x12, 0x20, 0x31, 0x42, 0x50, 0x52})
        QTest::newRow(
            qPrintable(QStringLiteral("pitch and family 0x%1").arg(pf, 2, 16, QLatin1Char('0'))))
            << FormatChange(
                   [pf](QTextCharFormat& f) { f.setProperty(PropertyPitchAndFamily, pf); });
    // RTF gives font sizes in half points of ten twips: 320 is \fs32, but 241 would be 24.1 and
    // 315 would be 31.5. The look compares twips, so such sizes must return exactly and not
    // rounded.
    for (int twips : {10, 200, 240, 241, 315, 320, 399, 1000, 32760})
        QTest::newRow(qPrintable(QStringLiteral("size %1 twips").arg(twips)))
            << FormatChange([twips](QTextCharFormat& f) { SetTwips(f, twips); });
    row("colour red", [](QTextCharFormat& f) { f.setForeground(QColor(255, 0, 0)); });
    row("colour black", [](QTextCharFormat& f) { f.setForeground(QColor(0, 0, 0)); });
    // Must return without any foreground, unlike the black row above, which keeps an explicit
    // colour.
    row("colour automatic", [](QTextCharFormat& f) { f.clearForeground(); });
    row("colour odd", [](QTextCharFormat& f) { f.setForeground(QColor(1, 254, 127)); });
    // The two offset rows differ in sign, so raising and lowering must not be swapped or lose the
    // minus.
    row("offset up", [](QTextCharFormat& f) { f.setProperty(PropertyOffset, 60); });
    row("offset down", [](QTextCharFormat& f) { f.setProperty(PropertyOffset, -40); });
    row("superscript",
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    row("subscript",
        [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    row("everything at once", [](QTextCharFormat& f) {
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(true);
        f.setFontUnderline(true);
        f.setFontStrikeOut(true);
        f.setFontFamilies({QStringLiteral("Comic Sans MS")});
        f.setProperty(PropertyPitchAndFamily, 0x42);
        SetTwips(f, 315);
        f.setForeground(QColor(0x12, 0x34, 0x56));
    });
}

void TestRtfCodec::characterRoundTrip()
{
    QFETCH(FormatChange, change);
    QTextCharFormat changed = BaseFormat();
    change(changed);

    // The changed run sits between two runs of the base format, so the writer must both
    // switch the attribute on and back off; an empty paragraph after it keeps it as mark.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.setBlockCharFormat(BaseFormat());
    cursor.insertText(QStringLiteral("before "), BaseFormat());
    cursor.insertText(QStringLiteral("changed"), changed);
    cursor.insertText(QStringLiteral(" after"), BaseFormat());
    cursor.insertBlock(QTextBlockFormat(), changed);

    const QByteArray rtf = Write(doc);
    QTextDocument back;
    QVERIFY(ReadBack(rtf, &back));
    // The newline at the end stands for the empty second paragraph. The reader must keep that one,
    // yet add no third for the last \par.
    QCOMPARE(BlockTexts(back), QStringLiteral("before changed after\n"));
    QCOMPARE(LookOf(FormatAt(back, QStringLiteral("before"))), LookOf(BaseFormat()));
    QCOMPARE(LookOf(FormatAt(back, QStringLiteral("changed"))), LookOf(changed));
    QCOMPARE(LookOf(FormatAt(back, QStringLiteral("after"))), LookOf(BaseFormat()));
    // The last block is empty, so this reads its mark: the format that typing there would take on.
    QCOMPARE(LookOf(back.lastBlock().charFormat()), LookOf(changed));
    QCOMPARE(Write(back), rtf);
}

void TestRtfCodec::paragraphRoundTrip_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("li");
    QTest::addColumn<int>("ri");
    QTest::addColumn<int>("fi");
    QTest::addColumn<bool>("bullet");
    QTest::addColumn<QList<QTextOption::Tab>>("tabs");
    const QList<QTextOption::Tab> none;
    QTest::newRow("left") << int(Qt::AlignLeft) << 0 << 0 << 0 << false << none;
    QTest::newRow("centred") << int(Qt::AlignHCenter) << 0 << 0 << 0 << false << none;
    QTest::newRow("right") << int(Qt::AlignRight) << 0 << 0 << 0 << false << none;
    QTest::newRow("justified") << int(Qt::AlignJustify) << 0 << 0 << 0 << false << none;
    QTest::newRow("left indent") << int(Qt::AlignLeft) << 720 << 0 << 0 << false << none;
    QTest::newRow("right indent") << int(Qt::AlignLeft) << 0 << 1440 << 0 << false << none;
    QTest::newRow("first line in") << int(Qt::AlignLeft) << 0 << 0 << 360 << false << none;
    QTest::newRow("hanging") << int(Qt::AlignLeft) << 500 << 0 << -250 << false << none;
    // Values of a few twips show that nothing is rounded to whole pixels or points on the way.
    QTest::newRow("odd twips") << int(Qt::AlignRight) << 7 << 13 << -1 << false << none;
    // 250 - 250 puts the bullet at the margin and the text at 250.
    QTest::newRow("bullet with menu offset")
        << int(Qt::AlignLeft) << 250 << 0 << -250 << true << none;
    QTest::newRow("bullet without offset") << int(Qt::AlignLeft) << 0 << 0 << 0 << true << none;
    // A positive first line is the case where a bullet paragraph has a non-zero text indent in Qt
    // as well.
    QTest::newRow("bullet positive first line")
        << int(Qt::AlignLeft) << 100 << 0 << 200 << true << none;
    QTest::newRow("bullet centred indented")
        << int(Qt::AlignHCenter) << 970 << 300 << -250 << true << none;
    // Positions are given in pixels, as Qt stores them, and compared in twips; 1441 is one off a
    // round value, so a coarse conversion shows up.
    QTest::newRow("tab stops of all kinds")
        << int(Qt::AlignLeft) << 0 << 0 << 0 << false
        << QList<QTextOption::Tab>{
               QTextOption::Tab(TwipsToPixels(720), QTextOption::LeftTab),
               QTextOption::Tab(TwipsToPixels(1441), QTextOption::RightTab),
               QTextOption::Tab(TwipsToPixels(2880), QTextOption::CenterTab),
               QTextOption::Tab(TwipsToPixels(4000), QTextOption::DelimiterTab, QLatin1Char('.'))};
}

void TestRtfCodec::paragraphRoundTrip()
{
    QFETCH(int, align);
    QFETCH(int, li);
    QFETCH(int, ri);
    QFETCH(int, fi);
    QFETCH(bool, bullet);
    QFETCH(QList<QTextOption::Tab>, tabs);

    QTextBlockFormat format;
    format.setAlignment(Qt::Alignment(align));
    format.setLeftMargin(TwipsToPixels(li));
    format.setRightMargin(TwipsToPixels(ri));
    // A bullet paragraph keeps the signed indent in its own property, while Qt gets no negative
    // part: fi -250 is stored as -250 with text indent 0, fi 200 as 200 in both. Without a bullet,
    // the text indent carries the sign itself.
    if (bullet) {
        format.setProperty(PropertyBulletIndent, fi);
        format.setTextIndent(TwipsToPixels(std::max(fi, 0)));
    } else {
        format.setTextIndent(TwipsToPixels(fi));
    }
    format.setTabPositions(tabs);

    // Two paragraphs of the format between plain ones: the second must keep it without
    // a \pard of its own, the one after must lose it again.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("plain"), BaseFormat());
    cursor.insertBlock(format, BaseFormat());
    cursor.insertText(QStringLiteral("one"), BaseFormat());
    // Turns the current paragraph into the first item. The next insertBlock is given a format
    // without a list, so the second item has to be added by hand below.
    QTextList* list = bullet ? cursor.createList(QTextListFormat::ListDisc) : nullptr;
    cursor.insertBlock(format, BaseFormat());
    cursor.insertText(QStringLiteral("two"), BaseFormat());
    if (list)
        list->add(cursor.block());
    cursor.insertBlock(QTextBlockFormat(), BaseFormat());
    cursor.insertText(QStringLiteral("plain again"), BaseFormat());
    // Both expected looks come from the source document, not from the row, so they pass through
    // the same conversions as the ones read back.
    const SParaLook plain = LookOf(doc.firstBlock());
    const SParaLook wanted = LookOf(doc.firstBlock().next());
    // Guards the setup: without a real list in the source, the bullet rows would compare plain
    // paragraphs and prove nothing.
    QCOMPARE(wanted.bullet, bullet);

    const QByteArray rtf = Write(doc);
    QTextDocument back;
    QVERIFY(ReadBack(rtf, &back));
    // Checked before the walk below, which then can rely on three valid next() steps.
    QCOMPARE(back.blockCount(), 4);
    QTextBlock b = back.firstBlock();
    QCOMPARE(LookOf(b), plain);
    b = b.next();
    QCOMPARE(LookOf(b), wanted);
    QCOMPARE(b.text(), QStringLiteral("one"));
    b = b.next();
    QCOMPARE(LookOf(b), wanted);
    if (bullet) {
        // Both items must lie in one list; a reader that opens a new list for each paragraph would
        // give equal looks and still be wrong.
        QCOMPARE(b.textList(), b.previous().textList());
        QCOMPARE(b.textList()->format().style(), QTextListFormat::ListDisc);
        // Qt draws the bullet left of the first line: that text starts at the left margin.
        QVERIFY(b.blockFormat().textIndent() >= 0);
    }
    b = b.next();
    QCOMPARE(LookOf(b), plain);
    QCOMPARE(b.text(), QStringLiteral("plain again"));
    QCOMPARE(Write(back), rtf);
}

void TestRtfCodec::textRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral(
        "Hello, world! 0123456789 ~`@#$%^&*()-_=+[]|;:'\",.<>/?");
    // The braces and the \b are ordinary text here and must not be taken for a group or a switch.
    QTest::newRow("rtf specials") << QStringLiteral(
        "{braces} and \\back\\slashes\\ {\\b not bold}");
    QTest::newRow("code page 1252") << QStringLiteral(
        "caf\u00e9 \u20ac5 \u2014 \u2018q\u2019 \u201cdq\u201d \u00ff\u00a9\u0152");
    QTest::newRow("outside code page")
        << QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u65e5\u672c \u0416 \u2603");
    QTest::newRow("above 0x7fff") << QStringLiteral("\uac00\uffe5\u8000\u7fff");
    QTest::newRow("surrogate pair") << QStringLiteral("emoji \U0001F600 end");
    QTest::newRow("tab and line break") << QStringLiteral("a\tb\u2028c\td");
    QTest::newRow("specials") << QStringLiteral("no\u00a0break soft\u00adhyphen non\u2011breaking");
    QTest::newRow("spaces kept") << QStringLiteral("  two leading, two trailing  ");
    // Splits into "12" plain and "34" bold, so the 3 comes right after control words and must not
    // be read as the number of one.
    QTest::newRow("digits after a format change") << QStringLiteral("1234");
    // Gives five paragraphs, two empty ones on either side of "third"; leading and trailing
    // empties must all survive.
    QTest::newRow("empty paragraphs") << QStringLiteral("\n\nthird\n\n");
    QTest::newRow("question marks") << QStringLiteral("? ?? \u00e9?");
}

void TestRtfCodec::textRoundTrip()
{
    QFETCH(QString, text);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold = BaseFormat();
    QTextCharFormat plain = BaseFormat();
    plain.setFontWeight(QFont::Normal);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        // Alternate formats character by character so every character follows a control
        // word somewhere.
        const QString& p = paragraphs[i];
        for (int c = 0; c < p.size(); ++c) {
            // Keeps a surrogate pair in one insertion, since half a pair is no character. In
            // "emoji \U0001F600 end" the pair stands at 5 and 6; both are inserted at c = 5 and
            // the loop goes on at 7.
            const int n = p[c].isHighSurrogate() && c + 1 < p.size() ? 2 : 1;
            // The format switches after every two code units: positions 0 and 1 are plain, 2 and 3
            // bold, 4 and 5 plain again.
            cursor.insertText(p.mid(c, n), (c / 2) % 2 ? bold : plain);
            c += n - 1;
        }
    }
    // Makes sure that Qt has stored the text unchanged, so a later difference comes from the
    // codec.
    QCOMPARE(BlockTexts(doc), text);

    const QByteArray rtf = Write(doc);
    QTextDocument back;
    QVERIFY(ReadBack(rtf, &back));
    QCOMPARE(BlockTexts(back), text);
    QCOMPARE(Write(back), rtf);
}

void TestRtfCodec::mixedDocumentRoundTrip()
{
    // A note as the program makes them: default font, then a bit of everything.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("Shopping"), BaseFormat());
    QTextBlockFormat bullet;
    bullet.setLeftMargin(TwipsToPixels(250));
    bullet.setProperty(PropertyBulletIndent, -250);
    cursor.insertBlock(bullet, BaseFormat());
    QTextCharFormat italic = BaseFormat();
    italic.setFontItalic(true);
    italic.setFontWeight(QFont::Normal);
    cursor.insertText(QStringLiteral("milk "), italic);
    QTextCharFormat red = italic;
    red.setForeground(Qt::red);
    SetTwips(red, 315);
    cursor.insertText(QStringLiteral("(fresh!)"), red);
    QTextList* list = cursor.createList(QTextListFormat::ListDisc);
    cursor.insertBlock(bullet, BaseFormat());
    cursor.insertText(QStringLiteral("bread"), BaseFormat());
    list->add(cursor.block());
    // The first of these two blocks stays empty, which puts an empty paragraph between the list
    // and the last line.
    cursor.insertBlock(QTextBlockFormat(), BaseFormat());
    cursor.insertBlock(QTextBlockFormat(), BaseFormat());
    const QTextCharFormat mono = FaceFormat(QStringLiteral("Courier New"), 0x31, 200);
    cursor.insertText(QStringLiteral("call \u00c9lodie\t555-0100"), mono);

    QTextDocument back;
    CheckRoundTrip(doc, &back);
    // CompareDocuments has checked this already as a relation; here the two items are named, so a
    // list split in two is plain to see.
    QCOMPARE(back.firstBlock().next().textList(), back.firstBlock().next().next().textList());
}

void TestRtfCodec::longDocumentRoundTrip_data()
{
    // The reader cuts its text into paragraphs and runs in halving order: counts around
    // powers of two and a long note.
    QTest::addColumn<int>("paragraphs");
    for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 100, 1023, 1024, 1025, 3000})
        QTest::newRow(qPrintable(QStringLiteral("%1 paragraphs").arg(n))) << n;
}

void TestRtfCodec::longDocumentRoundTrip()
{
    QFETCH(int, paragraphs);
    QTextCharFormat bold = BaseFormat();
    QTextCharFormat plain = BaseFormat();
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat red = plain;
    red.setForeground(Qt::red);
    red.setFontItalic(true);
    const QTextCharFormat mono = FaceFormat(QStringLiteral("Courier New"), 0x31, 200);
    // Index 0 is plain, 1 bold, 2 red italic, 3 mono. The arithmetic below picks formats by these
    // positions.
    const QTextCharFormat* formats[] = {&plain, &bold, &red, &mono};
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                           Qt::AlignJustify};

    // Every paragraph differs from its neighbours: alignment, indents, lists of three
    // bullets with gaps, empty paragraphs with their own mark, runs in one to four formats.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextList* list = nullptr;
    for (int k = 0; k < paragraphs; ++k) {
        QTextBlockFormat block;
        block.setAlignment(kAlign[k % 4]);
        // True for k 3 to 5, 15 to 17 and so on, three in every twelve. It wins over the indent
        // case: 17 % 5 is 2, yet paragraph 17 is a bullet.
        const bool bullet = (k / 3) % 4 == 1;
        if (bullet) {
            block.setLeftMargin(TwipsToPixels(250));
            block.setProperty(PropertyBulletIndent, -250);
        } else if (k % 5 == 2) {
            block.setLeftMargin(TwipsToPixels(500));
            block.setRightMargin(TwipsToPixels(100));
        }
        const bool empty = k % 11 == 5;
        // A paragraph with text gets the same format as its closing "end" run; an empty one picks
        // by k % 4, so its mark is independent of the text before it. Paragraph 5 is both empty
        // and a bullet.
        const QTextCharFormat& mark = *formats[empty ? k % 4 : (k + k / 4) % 4];
        // A new document already has one block. Inserting for the first paragraph too would leave
        // a stray empty one in front.
        if (k == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(block, mark);
        }
        if (!empty) {
            const int runs = 1 + k % 4;
            for (int r = 0; r < runs; ++r) {
                // The last run is shifted by k / 4 so that the sequence does not repeat every four
                // paragraphs. For k = 6 there are three runs: 6 % 4 is red, 7 % 4 mono, then (6 +
                // 2 + 1) % 4 bold; "end" follows in (6 + 1) % 4, mono.
                const QTextCharFormat& f = *formats[(k + r + (r == runs - 1 ? k / 4 : 0)) % 4];
                cursor.insertText(QStringLiteral("p%1 r%2 \u00e9\t").arg(k).arg(r), f);
            }
            // The last run's format is the one still in force at the paragraph's end.
            cursor.insertText(QStringLiteral("end"), *formats[(k + k / 4) % 4]);
        }
        // The pointer is kept while bullets follow each other and cleared by the first paragraph
        // without one, so each group of three becomes a list of its own.
        if (bullet) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
    }

    QTextDocument back;
    CheckRoundTrip(doc, &back);
}

void TestRtfCodec::writerForm()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat arial = FaceFormat(QStringLiteral("Arial"), 0x22, 320);
    arial.setFontWeight(QFont::Bold);
    arial.setForeground(QColor(0, 0, 128));
    cursor.insertText(QStringLiteral("Hello"), arial);
    // Drops bold and colour but keeps face and size, which shows in the expected bytes how the
    // writer switches attributes off.
    QTextCharFormat plain = arial;
    plain.setFontWeight(QFont::Normal);
    plain.clearForeground();
    cursor.insertText(QStringLiteral(" caf\u00e9"), plain);
    QTextBlockFormat bullet;
    bullet.setLeftMargin(TwipsToPixels(250));
    bullet.setProperty(PropertyBulletIndent, -250);
    cursor.insertBlock(bullet, plain);
    cursor.insertText(QStringLiteral("item"), plain);
    QTextList* list = cursor.createList(QTextListFormat::ListDisc);
    cursor.insertBlock(bullet, plain);
    cursor.insertText(QStringLiteral("\u03a9"), plain);
    list->add(cursor.block());

    // The empty first colour entry is the automatic one, so navy is \cf1. Bold and colour end with
    // \plain, after which face and size are stated again. Of the two spaces before "caf", one ends
    // \fs32 and one is text. The second bullet repeats \pntext but no \pard, as its paragraph
    // format is unchanged. The Symbol font is in the table for the bullets alone.
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue128;}\r\n"
        "\\uc1\\pard\\qc\\cf1\\b\\f0\\fs32 Hello\\plain\\f0\\fs32  caf\\'e9\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
        "\\fi-250\\li250 item\\par\r\n"
        "{\\pntext\\f1\\'B7\\tab}\\u937?\\par\r\n"
        "}\r\n";
    QCOMPARE(Write(doc), expected);
}

void TestRtfCodec::writerRange_data()
{
    // Positions as paragraph and offset in it; a paragraph of -1 is the end of the text.
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("texts");
    QTest::addColumn<QList<bool>>("bullets");
    // Paragraph 2 is the one without a bullet, as the source text is built below.
    QTest::newRow("the whole text")
        << QPoint(0, 0) << QPoint(-1, 0) << "item 0|item 1|item 2|item 3|item 4"
        << QList<bool>{true, true, false, true, true};
    // Characters 2 to 5 of "item 1" are "em ". The mark is not in the range, so the bullet stays
    // behind.
    QTest::newRow("words inside an item are text alone")
        << QPoint(1, 2) << QPoint(1, 5) << "em " << QList<bool>{false};
    // The range ends at the start of paragraph 1 and so takes in the mark of paragraph 0, but must
    // not produce an empty second paragraph.
    QTest::newRow("the end of an item with its mark keeps the bullet")
        << QPoint(0, 2) << QPoint(1, 0) << "em 0" << QList<bool>{true};
    QTest::newRow("an item and the start of a plain paragraph")
        << QPoint(1, 0) << QPoint(2, 3) << "item 1|ite" << QList<bool>{true, false};
    // The end of the text counts as taking the last mark along, although the range stops just
    // before it.
    QTest::newRow("the last item to the end of the text")
        << QPoint(4, 0) << QPoint(-1, 0) << "item 4" << QList<bool>{true};
}

// A part of the text is written as a copy carries it: each paragraph whose mark comes along
// with its bullet, a paragraph cut by the end as text alone.
void TestRtfCodec::writerRange()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, texts);
    QFETCH(QList<bool>, bullets);
    QTextDocument doc;
    QVERIFY(Read(ItemsRtf(5, [](int i) { return i != 2; }), &doc));
    // Turns a point into a document position. Each "item n" takes six characters and a mark, so
    // (1, 2) is 7 + 2 = 9. The character count includes the final mark, so the end of the text is
    // 35 - 1 = 34.
    auto position = [&](QPoint p) {
        return p.x() < 0 ? doc.characterCount() - 1
                         : doc.findBlockByNumber(p.x()).position() + p.y();
    };
    const QByteArray part = Write(doc, position(from), position(to));
    QTextDocument back;
    QVERIFY(Read(part, &back));
    QStringList read;
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next())
        read << b.text();
    QCOMPARE(read.join(QLatin1Char('|')), texts);
    QCOMPARE(ListFaults(back, bullets), QString());
    // A range over everything must give the same bytes as writing without a range.
    if (from == QPoint(0, 0) && to.x() < 0)
        QCOMPARE(part, Write(doc));
}

void TestRtfCodec::writerEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");
    // No space precedes this body: an escape starts with a backslash, which ends the control word
    // before it. The rows that begin with a letter or digit do have one.
    QTest::newRow("braces and backslash") << QStringLiteral("{a}\\") << QByteArray("\\{a\\}\\\\");
    QTest::newRow("cp1252 as hex") << QStringLiteral("\u00e9\u20ac") << QByteArray("\\'e9\\'80");
    QTest::newRow("unicode with fall-back") << QStringLiteral("\u0416") << QByteArray("\\u1046?");
    // 0xAC00 is 44032, and 44032 - 65536 = -21504.
    QTest::newRow("above 0x7fff negative") << QStringLiteral("\uac00") << QByteArray("\\u-21504?");
    // \tab and \line are words and need a delimiter before a letter, while \~, \- and \_ are
    // symbols that need none.
    QTest::newRow("tab line specials")
        << QStringLiteral("a\tb\u2028\u00a0\u00ad\u2011") << QByteArray(" a\\tab b\\line\\~\\-\\_");
    // Without the space, \fs24 and the 5 would run together into \fs245.
    QTest::newRow("digit after word") << QStringLiteral("5") << QByteArray(" 5");
    // A control character and the object replacement character leave no trace, and the text on
    // either side closes up.
    QTest::newRow("controls dropped") << QStringLiteral("a\u0001\ufffcb") << QByteArray(" ab");
}

void TestRtfCodec::writerEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    SetTwips(f, 240);
    cursor.insertText(text, f);
    const QByteArray rtf = Write(doc);
    // Holds exactly what the format above leads to: one font, 240 twips as \fs24, no bold and no
    // colour. A change to that format has to be repeated here.
    const QByteArray prefix = "\\uc1\\pard\\f0\\fs24";
    const qsizetype at = rtf.indexOf(prefix);
    QVERIFY2(at >= 0, rtf.constData());
    const qsizetype from = at + prefix.size();
    // Takes what lies between the prefix and the paragraph's closing \par, so header and font
    // table stay out of the comparison.
    QCOMPARE(rtf.mid(from, rtf.indexOf("\\par\r\n", from) - from), body);
}

void TestRtfCodec::writerIsSevenBit()
{
    // The note file's scrambler passes only printable characters through its state.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat f;
    // The face name is not ASCII either, so the font table is covered as well as the text.
    f.setFontFamilies({QStringLiteral("\u00c9l\u00e9gante \u4e2d")});
    cursor.insertText(QStringLiteral("\u00e9\u0416\U0001F600\t\u2028x"), f);
    cursor.insertBlock();
    const QByteArray rtf = Write(doc);
    // Works whether char is signed or not: a byte from 0x80 up fails the first test when negative
    // and the second when positive. A raw tab would fail too, so tabs have to be written as words.
    for (char c : rtf)
        QVERIFY2((c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n', rtf.constData());
}

void TestRtfCodec::emptyDocument()
{
    QTextDocument doc;
    QTextCharFormat f = BaseFormat();
    QTextCursor(&doc).setBlockCharFormat(f);
    const QByteArray rtf = Write(doc);
    QTextDocument back;
    // The target starts with content, so the test also shows that reading replaces a document and
    // does not append to it.
    back.setPlainText(QStringLiteral("old text"));
    QVERIFY(ReadBack(rtf, &back));
    QCOMPARE(back.blockCount(), 1);
    QCOMPARE(back.toPlainText(), QString());
    // With no text at all, the mark is the only carrier of the font; losing it would make typing
    // into an empty note start in another format.
    QCOMPARE(LookOf(back.firstBlock().charFormat()), LookOf(f));
    QCOMPARE(Write(back), rtf);
}

void TestRtfCodec::twipsHelpers()
{
    QTextCharFormat f;
    QCOMPARE(Twips(f), 0);
    SetTwips(f, 315);
    // 315 / 20 = 15.75 points; the size is set alongside the exact value.
    QCOMPARE(f.fontPointSize(), 15.75);
    QCOMPARE(Twips(f), 315);
    // A later change of the point size alone wins over the stale property.
    f.setFontPointSize(10);
    QCOMPARE(Twips(f), 200);
    QTextCharFormat onlyProperty;
    // Without a point size the property alone decides, even at 317, which is no whole number of
    // half points.
    onlyProperty.setProperty(PropertyTwips, 317);
    QCOMPARE(Twips(onlyProperty), 317);
    // Pixel margins must convert back to the very same twips, for negative values and for large
    // ones.
    QCOMPARE(PixelsToTwips(TwipsToPixels(-250)), -250);
    QCOMPARE(PixelsToTwips(TwipsToPixels(31681)), 31681);
}

// Creates the application object before the slots run. The .moc file has to be included after the
// class, because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_MAIN(TestRtfCodec)
#include "tst_rtfcodec.moc"
