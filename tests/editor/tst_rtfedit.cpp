/*
 * Exercises the rich text child control through simulated keys, mouse clicks and direct calls,
 * then checks the result both in Qt's text document and in the control's own format records. Test
 * functions build a fresh world with its own registry, store font values where the case needs
 * them, and only then create the control, because the defaults are read at construction. The
 * paragraph defaults follow a second path: a record shared by all controls is applied at a
 * control's first selection change, unless that pending state was cleared before. Several tests
 * therefore depend on the exact order of creating, reading, clearing and typing. Lengths in the
 * records are in twips, 20 to a point, and colours carry red in the low byte.
 */
#include "editor/RtfEdit.h"

#include "editor/RtfCodec.h"
#include "editor/TextProperties.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/EditWorld.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>
#include <QtTest>

using ValueMap = QVariantMap;

// Qt Test calls the private slots as tests and pairs a slot with the one of the same name ending
// in _data, which fills the table of rows. A slot with such a table runs once per row, so a
// renamed pair must be renamed on both sides.
class TestRtfEdit : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void defaultFont_data();
    void defaultFont();
    void firstTyping_data();
    void firstTyping();
    void pendingParagraphDefaults_data();
    void pendingParagraphDefaults();
    void pendingDroppedByLoad();
    void selection_data();
    void selection();
    void charFormatUniformity_data();
    void charFormatUniformity();
    void emptySelectionFormatsWordAndTyping();
    void paraFormatRoundTrip();
    void loadedTextReadsBack();
    void paraFormatRefusals_data();
    void paraFormatRefusals();
    void backgroundColor_data();
    void backgroundColor();
    void rightPress();
    void closeDestroysChild();
    void copyPasteKeepsFormat();
};

namespace {

// The corner is away from the origin and width and height differ, so a geometry check fails if
// position or size is dropped or swapped.
const QRect kRect(4, 23, 300, 180);
// The control uses its number as its object name, so tests find this child under the text "321".
constexpr int kId = 321;

/** The text children's world, with a way to store DefaultFont values. */
struct SWorld : SEditWorld
{
    /** Stores every value of values: texts as REG_SZ, numbers as REG_DWORD. */
    void Store(const ValueMap& values)
    {
        // The variant's type picks the registry type, so rows must write numbers as unsigned
        // literals such as 200u and texts as QString. An empty map stores nothing, which leaves
        // the defaults in force.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.value().typeId() == QMetaType::QString)
                registry.SetString(RegKeys::Font, it.key(), it.value().toString());
            else
                registry.SetDword(RegKeys::Font, it.key(), it.value().toUInt());
        }
    }
};

// Masks off the vertical flags so that the result can be compared with one horizontal flag. A
// block format with no alignment set reads as Qt::AlignLeft, which is what the rows with a refused
// alignment expect.
Qt::Alignment HorizontalAlignment(const QTextBlock& block)
{
    return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

// Takes the first family of the list, or an empty string if the format names none, so a format
// without a face fails the comparison instead of reading out of range.
QString Face(const QTextCharFormat& f)
{
    return f.fontFamilies().toStringList().value(0);
}

/** The character formats of every character of the document, in order. */
QList<QTextCharFormat> CharacterFormats(const QTextDocument* doc)
{
    // A fragment is a run of characters with one format, so its format is added once per
    // character. Paragraph breaks lie in no fragment and add no entry: "Hello\nthere" gives 10
    // formats for 11 positions, so an index equals a text position only in the first paragraph.
    QList<QTextCharFormat> formats;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (int i = 0; i < it.fragment().length(); ++i)
                formats << it.fragment().charFormat();
    return formats;
}

// Builds the long face names of the rows: 4 times "ABCDEFGHIJ" is 40 characters. A count of 0 or
// less gives an empty string.
QString Repeat(const char* text, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += QLatin1String(text);
    return s;
}

// Reads the paragraph format of the current selection. The mask goes in as the request and comes
// back as the set of properties that are uniform over the selection, so callers must check it
// before they trust a field. The result of the read is not passed on.
SParaFormat ReadPara(const CRtfEdit& edit)
{
    SParaFormat pf;
    pf.dwMask = PFM_READ_MASK;
    edit.GetParaFormat(pf);
    return pf;
}

// Replaces the reaction to a right press with a list of positions. The base method is not called,
// so no menu opens and a test can look at the press alone.
class CProbeEdit : public CRtfEdit
{
public:
    using CRtfEdit::CRtfEdit;
    // Positions in the order of the presses, in the coordinates the control hands to its handler.
    QList<QPoint> m_aPresses;

protected:
    void OnRightButtonDown(const QPoint& point) override { m_aPresses << point; }
};

} // namespace

void TestRtfEdit::construction()
{
    // The world is declared before the controls, so it is destroyed after them. In the other order
    // the owner widget would delete a child that lives on the stack.
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);

    // The lookup by name proves both that the child hangs under the owner and that its name is the
    // decimal text of the number.
    QCOMPARE(w.owner.findChild<CRtfEdit*>("321"), &edit);
    QCOMPARE(edit.parentWidget(), &w.owner);
    QCOMPARE(edit.Owner(), &w.owner);
    QCOMPARE(edit.geometry(), kRect);
    // Qt reports a child as visible only if its parents are visible too, so this also relies on
    // the owner being shown.
    QVERIFY(edit.isVisible());
    QVERIFY(edit.acceptRichText());
    QCOMPARE(edit.lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(edit.acceptDrops());
    QCOMPARE(edit.focusPolicy(), Qt::StrongFocus);
    QVERIFY(!edit.tabChangesFocus());
    QVERIFY(!edit.isReadOnly());
    // The default alignment is already in the paragraph, yet the shared record still waits for the
    // first selection change.
    QVERIFY(edit.IsParagraphDefaultsPending());
    // The default font is the note's starting state: nothing to undo, nothing modified.
    QVERIFY(!edit.document()->isUndoAvailable());
    // Without this a new note would count as changed before the user typed anything.
    QVERIFY(!edit.document()->isModified());

    // A long text scrolls vertically instead of growing the child.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&edit, Qt::Key_Return);
    // The scroll bar appears through layout work in the event loop, so the check is repeated for a
    // while instead of being made once.
    QTRY_VERIFY(edit.verticalScrollBar()->isVisible());
    QCOMPARE(edit.geometry(), kRect);
    // 40 Returns added to the one paragraph an empty document has.
    QCOMPARE(edit.document()->blockCount(), 41);

    // Without an owner the child does not appear as a window of its own.
    CRtfEdit lone(nullptr, kRect, 7, w.registry);
    // A widget without a parent would be a top-level window if it were shown, so it has to stay
    // hidden.
    QVERIFY(!lone.isVisible());
    QCOMPARE(lone.objectName(), QString("7"));
}

// One row holds the stored registry values and what they must become. The defaults appear as 320
// twips (16 points), effects 1 (bold), dark blue, 0x10 (serif family, pitch not fixed), offset 0
// and centred, so a row differs from them just where its stored value matters.
void TestRtfEdit::defaultFont_data()
{
    QTest::addColumn<ValueMap>("stored");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("effects");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("pitchAndFamily");
    QTest::addColumn<int>("styleHint");
    QTest::addColumn<bool>("fixedPitch");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("alignment");

    const QString tnr = "Times New Roman";
    const QColor darkBlue(0, 0, 0x80);
    const int centre = Qt::AlignHCenter;
    const int serif = QFont::Serif;

    // The base line for the other rows: a change to a default in the control shows up here first.
    QTest::newRow("empty key: every default")
        << ValueMap{} << tnr << 320 << 1 << darkBlue << 0x10 << serif << false << 0 << centre;
    // A stored 0 is a value and not an absent one: Effects 0 turns the default bold off.
    QTest::newRow("Effects 0 and Height 200: plain 10 points")
        << ValueMap{{"Effects", 0u}, {"Height", 200u}} << tnr << 200 << 0 << darkBlue << 0x10
        << serif << false << 0 << centre;
    // 15 is 1 + 2 + 4 + 8, that is bold, italic, underline and strikeout together.
    QTest::newRow("every effect") << ValueMap{{"Effects", 15u}} << tnr << 320 << 15 << darkBlue
                                  << 0x10 << serif << false << 0 << centre;
    // 333 twips are 16.65 points. The exact twips are checked in a property of their own, so a
    // rounded point size cannot hide a loss.
    QTest::newRow("odd twips kept exactly") << ValueMap{{"Height", 333u}} << tnr << 333 << 1
                                            << darkBlue << 0x10 << serif << false << 0 << centre;
    // 100000 twips would be 5000 points. The height is cut to 1638 * 20 = 32760 twips.
    QTest::newRow("height beyond the control's largest: 1638 points")
        << ValueMap{{"Height", 100000u}} << tnr << 32760 << 1 << darkBlue << 0x10 << serif << false
        << 0 << centre;
    // The name is shortened and still used, unlike the 1024-character name of the next row, which
    // is dropped for the default face.
    QTest::newRow("40-character face: the first 31")
        << ValueMap{{"FaceName", Repeat("ABCDEFGHIJ", 4)}} << Repeat("ABCDEFGHIJ", 4).left(31)
        << 320 << 1 << darkBlue << 0x10 << serif << false << 0 << centre;
    QTest::newRow("face too long for the read buffer: default face")
        << ValueMap{{"FaceName", Repeat("x", 1024)}} << tnr << 320 << 1 << darkBlue << 0x10 << serif
        << false << 0 << centre;
    // The number lies in memory with its low byte first: 0x41, 0x42, 0x43, 0, which reads as "ABC"
    // with its closing zero.
    QTest::newRow("number read as a face: its bytes up to the zero")
        << ValueMap{{"FaceName", 0x00434241u}} << "ABC" << 320 << 1 << darkBlue << 0x10 << serif
        << false << 0 << centre;
    // 0x00336699 has 0x99 in the low byte, 0x66 above it and 0x33 above that, giving red 0x99,
    // green 0x66 and blue 0x33.
    QTest::newRow("colour is red in the low byte")
        << ValueMap{{"Color", 0x00336699u}} << tnr << 320 << 1 << QColor(0x99, 0x66, 0x33) << 0x10
        << serif << false << 0 << centre;
    // The high half of the byte is the family and the low bits are the pitch: in 0x21 the 2 gives
    // the sans serif hint and the 1 gives fixed pitch.
    QTest::newRow("swiss family, fixed pitch")
        << ValueMap{{"PitchAndFamily", 0x21u}} << tnr << 320 << 1 << darkBlue << 0x21
        << int(QFont::SansSerif) << true << 0 << centre;
    // 0x1242 is cut to 0x42: family 4 gives the cursive hint, and pitch 2 is not the fixed one.
    QTest::newRow("pitch and family: only the low byte")
        << ValueMap{{"PitchAndFamily", 0x1242u}} << tnr << 320 << 1 << darkBlue << 0x42
        << int(QFont::Cursive) << false << 0 << centre;
    // The typewriter hint comes from the family alone. The pitch bits are 0, so the font is not
    // marked as fixed pitch.
    QTest::newRow("modern family")
        << ValueMap{{"PitchAndFamily", 0x30u}} << tnr << 320 << 1 << darkBlue << 0x30
        << int(QFont::TypeWriter) << false << 0 << centre;
    QTest::newRow("decorative family")
        << ValueMap{{"PitchAndFamily", 0x52u}} << tnr << 320 << 1 << darkBlue << 0x52
        << int(QFont::Decorative) << false << 0 << centre;
    // Family 0 leaves the choice to Qt, and the byte must still read back as 0x00 and not as the
    // default 0x10.
    QTest::newRow("family of no concern")
        << ValueMap{{"PitchAndFamily", 0x00u}} << tnr << 320 << 1 << darkBlue << 0x00
        << int(QFont::AnyStyle) << false << 0 << centre;
    // 64 twips on a height of 320 are 20 percent, the unit in which Qt keeps a baseline offset.
    QTest::newRow("raised baseline") << ValueMap{{"Offset", 64u}} << tnr << 320 << 1 << darkBlue
                                     << 0x10 << serif << false << 64 << centre;
    // The registry holds unsigned numbers, so -64 is stored as 0xFFFFFFC0 and must come back as
    // -64, which is -20 percent of the height.
    QTest::newRow("lowered baseline: the offset is signed")
        << ValueMap{{"Offset", uint32_t(-64)}} << tnr << 320 << 1 << darkBlue << 0x10 << serif
        << false << -64 << centre;
    // 0x40000002 is the automatic colour bit together with italic. The colour column still has to
    // be filled, but the test does not compare it for this row.
    QTest::newRow("automatic colour: the system's text colour, not Color")
        << ValueMap{{"Effects", 0x40000002u}} << tnr << 320 << 0x40000002 << darkBlue << 0x10
        << serif << false << 0 << centre;
    QTest::newRow("Alignment 1: left") << ValueMap{{"Alignment", 1u}} << tnr << 320 << 1 << darkBlue
                                       << 0x10 << serif << false << 0 << int(Qt::AlignLeft);
    QTest::newRow("Alignment 2: right")
        << ValueMap{{"Alignment", 2u}} << tnr << 320 << 1 << darkBlue << 0x10 << serif << false << 0
        << int(Qt::AlignRight);
    QTest::newRow("Alignment 3: centred") << ValueMap{{"Alignment", 3u}} << tnr << 320 << 1
                                          << darkBlue << 0x10 << serif << false << 0 << centre;
    // 0x0102 is cut to 2, the value for right.
    QTest::newRow("Alignment: only the low byte")
        << ValueMap{{"Alignment", 0x0102u}} << tnr << 320 << 1 << darkBlue << 0x10 << serif << false
        << 0 << int(Qt::AlignRight);
    // With the alignment refused the block has none of its own and reads as left, while the font
    // values are applied as usual.
    QTest::newRow("Alignment 0: refused, the paragraph stays as it was")
        << ValueMap{{"Alignment", 0u}} << tnr << 320 << 1 << darkBlue << 0x10 << serif << false << 0
        << int(Qt::AlignLeft);
    // The stored type is not looked at: the text "7" is the bytes '7' and 0, that is 0x37.
    QTest::newRow("text read as a number: its bytes")
        << ValueMap{{"Height", QString("7")}} << tnr << 0x37 << 1 << darkBlue << 0x10 << serif
        << false << 0 << centre;
    // "2" gives 0x32, no alignment the control knows: not right-aligned.
    QTest::newRow("text read as an alignment: its bytes, refused")
        << ValueMap{{"Alignment", QString("2")}} << tnr << 320 << 1 << darkBlue << 0x10 << serif
        << false << 0 << int(Qt::AlignLeft);
    // With one byte per character, "1234" and its closing zero take five bytes and do not fit a
    // four-byte number. "abcd" fails in the same way, so both Height and Effects fall back to
    // their defaults.
    QTest::newRow("text too long to be a number: default")
        << ValueMap{{"Height", QString("1234")}, {"Effects", QString("abcd")}} << tnr << 320 << 1
        << darkBlue << 0x10 << serif << false << 0 << centre;
}

// Checks one row from two sides: the Qt format that typing would use, and the control's own
// record. A fault in the conversion back to the record shows in the second half only.
void TestRtfEdit::defaultFont()
{
    QFETCH(ValueMap, stored);
    QFETCH(QString, face);
    QFETCH(int, twips);
    QFETCH(int, effects);
    QFETCH(QColor, color);
    QFETCH(int, pitchAndFamily);
    QFETCH(int, styleHint);
    QFETCH(bool, fixedPitch);
    QFETCH(int, offset);
    QFETCH(int, alignment);

    SWorld w;
    w.Store(stored);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);

    // The typing format of the empty control.
    const QTextCharFormat f = edit.textCursor().charFormat();
    QCOMPARE(Face(f), face);
    // Dividing by 20.0 keeps the fraction: 333 gives 16.65, where an integer division would give
    // 16.
    QCOMPARE(f.fontPointSize(), twips / 20.0);
    QCOMPARE(f.intProperty(PropTwips), twips);
    // Qt has a scale of weights and the record a single bit, so any weight from bold upwards
    // counts as bold.
    QCOMPARE(f.fontWeight() >= QFont::Bold, bool(effects & 1));
    QCOMPARE(f.fontItalic(), bool(effects & 2));
    QCOMPARE(f.fontUnderline(), bool(effects & 4));
    QCOMPARE(f.fontStrikeOut(), bool(effects & 8));
    // Automatic colour is kept as a format without a brush, so the system's text colour shows
    // through. Asking such a format for its colour would say nothing about the row.
    const bool autoColor = effects & CFE_AUTOCOLOR;
    if (autoColor)
        QCOMPARE(f.foreground().style(), Qt::NoBrush);
    else
        QCOMPARE(f.foreground().color(), color);
    QCOMPARE(f.intProperty(PropPitchAndFamily), pitchAndFamily);
    QCOMPARE(int(f.fontStyleHint()), styleHint);
    QCOMPARE(f.fontFixedPitch(), fixedPitch);
    QCOMPARE(f.intProperty(PropBaselineTwips), offset);
    // Qt stores the offset in percent of the font height, so the expected value is computed from
    // both columns. The height must not be 0 in a row.
    QCOMPARE(f.baselineOffset(), offset * 100.0 / twips);
    QCOMPARE(int(HorizontalAlignment(edit.document()->firstBlock())), alignment);

    // Read back through the control's own format record.
    const SCharFormat cf = edit.GetCharFormat();
    // The full mask says that all properties are uniform, which has to hold for an empty document
    // too.
    QCOMPARE(cf.dwMask, CFM_ALL);
    QCOMPARE(cf.strFaceName, face);
    QCOMPARE(cf.yHeight, twips);
    QCOMPARE(int(cf.dwEffects), effects);
    QCOMPARE(cf.yOffset, offset);
    // The expected number is put together with red lowest: dark blue (0, 0, 0x80) becomes
    // 0x00800000.
    if (!autoColor)
        QCOMPARE(cf.crTextColor, uint32_t(color.red() | color.green() << 8 | color.blue() << 16));
    QCOMPARE(int(cf.bPitchAndFamily), pitchAndFamily);
}

// Runs the default font and a stored one through different first actions, since the pending
// paragraph record is applied at whichever selection change comes first. The texts in "how" must
// match the comparisons in the test: one that matches none behaves like "type".
void TestRtfEdit::firstTyping_data()
{
    QTest::addColumn<ValueMap>("stored");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("effects");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("alignment");

    const ValueMap none;
    // Differs from the defaults in each value it sets: 12 points, italic without bold, green and
    // right-aligned.
    const ValueMap stored{{"FaceName", QString("DejaVu Sans")},
                          {"Height", 240u},
                          {"Effects", 2u},
                          {"Color", 0x00008000u},
                          {"Alignment", 2u}};
    const QString tnr = "Times New Roman";
    const QColor darkBlue(0, 0, 0x80);
    QTest::newRow("typed at once")
        << none << "type" << tnr << 320 << 1 << darkBlue << int(Qt::AlignHCenter);
    QTest::newRow("typed after a click into the empty text")
        << none << "click" << tnr << 320 << 1 << darkBlue << int(Qt::AlignHCenter);
    QTest::newRow("second paragraph after Return")
        << none << "return" << tnr << 320 << 1 << darkBlue << int(Qt::AlignHCenter);
    // The first action splits an empty paragraph, so both the one left behind and the new one must
    // carry the defaults.
    QTest::newRow("Return first in the empty note")
        << none << "return first" << tnr << 320 << 1 << darkBlue << int(Qt::AlignHCenter);
    QTest::newRow("keypad Enter first in the empty note")
        << none << "enter first" << tnr << 320 << 1 << darkBlue << int(Qt::AlignHCenter);
    QTest::newRow("stored font, Return first")
        << stored << "return first"
        << "DejaVu Sans" << 240 << 2 << QColor(0, 0x80, 0) << int(Qt::AlignRight);
    QTest::newRow("stored font, typed at once")
        << stored << "type"
        << "DejaVu Sans" << 240 << 2 << QColor(0, 0x80, 0) << int(Qt::AlignRight);
    QTest::newRow("stored font, after a click")
        << stored << "click"
        << "DejaVu Sans" << 240 << 2 << QColor(0, 0x80, 0) << int(Qt::AlignRight);
}

// Plays the first action and then checks each character and paragraph, so a default lost on one
// path shows up at the place where it was lost.
void TestRtfEdit::firstTyping()
{
    QFETCH(ValueMap, stored);
    QFETCH(QString, how);
    QFETCH(QString, face);
    QFETCH(int, twips);
    QFETCH(int, effects);
    QFETCH(QColor, color);
    QFETCH(int, alignment);

    SWorld w;
    w.Store(stored);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setFocus();

    QString expected = "Hello";
    if (how == "click")
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    // Return comes before any character here, so the first selection change already belongs to the
    // second paragraph. Enter on the keypad is another key code and is tried separately.
    if (how == "return first" || how == "enter first") {
        if (how == "return first")
            QTest::keyClick(&edit, Qt::Key_Return);
        else
            QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
        // toPlainText separates paragraphs with '\n', so the expected text starts with one for the
        // empty first paragraph.
        expected.prepend('\n');
    }
    QTest::keyClicks(&edit, "Hello");
    if (how == "return") {
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, "there");
        expected += "\nthere";
    }
    QCOMPARE(edit.toPlainText(), expected);
    QVERIFY(!edit.IsParagraphDefaultsPending());

    const QList<QTextCharFormat> formats = CharacterFormats(edit.document());
    // Guards the loop below: with an empty list it would check nothing and pass. Line breaks are
    // taken off because they have no format in the list.
    QCOMPARE(formats.size(), expected.size() - expected.count('\n'));
    for (const QTextCharFormat& f : formats) {
        QCOMPARE(Face(f), face);
        QCOMPARE(f.fontPointSize(), twips / 20.0);
        QCOMPARE(f.fontWeight() >= QFont::Bold, bool(effects & 1));
        QCOMPARE(f.fontItalic(), bool(effects & 2));
        QCOMPARE(f.foreground().color(), color);
    }
    // One paragraph more than there are breaks.
    QCOMPARE(edit.document()->blockCount(), expected.count('\n') + 1);
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
        QCOMPARE(int(HorizontalAlignment(b)), alignment);
        // An empty paragraph types in the default font too.
        if (b.length() == 1) {
            QCOMPARE(Face(b.charFormat()), face);
            QCOMPARE(b.charFormat().fontPointSize(), twips / 20.0);
        }
    }

    // Return over a selection replaces it with the paragraph break.
    edit.SetSel(expected.size() - 4, expected.size() - 2);
    // For "Hello" the selection is 1 to 3, so "el" goes and the result is "H\nlo". The new last
    // paragraph must inherit the alignment.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.toPlainText(), expected.left(expected.size() - 4) + "\n" + expected.right(2));
    QCOMPARE(int(HorizontalAlignment(edit.document()->lastBlock())), alignment);
}

// The rows change the shared record between the creation of the first control and its first
// action. The expected values show that the control takes what the record holds at that action,
// not what it held at creation.
void TestRtfEdit::pendingParagraphDefaults_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("startIndent");

    QTest::newRow("nothing in between: the default alignment")
        << "nothing"
        << "type" << int(Qt::AlignHCenter) << 0;
    QTest::newRow("another note's paragraph read in between, then typing")
        << "read"
        << "type" << int(Qt::AlignRight) << 300;
    QTest::newRow("another note's paragraph read in between, then a click")
        << "read"
        << "click" << int(Qt::AlignRight) << 300;
    QTest::newRow("another note's paragraph read in between, then Return")
        << "read"
        << "return" << int(Qt::AlignRight) << 300;
    // Creating a control writes its own default into the shared record, so the left alignment of
    // the second one reaches the first.
    QTest::newRow("another note created in between with another default")
        << "create"
        << "type" << int(Qt::AlignLeft) << 0;
}

// Follows the shared record through its life with two controls: written when a control is created,
// perhaps overwritten through the other one, applied once to the first, and ignored by it
// afterwards.
void TestRtfEdit::pendingParagraphDefaults()
{
    QFETCH(QString, between);
    QFETCH(QString, trigger);
    QFETCH(int, alignment);
    QFETCH(int, startIndent);

    SWorld w;
    CRtfEdit first(&w.owner, kRect, kId, w.registry);
    QCOMPARE(int(HorizontalAlignment(first.document()->firstBlock())), int(Qt::AlignHCenter));
    // The alignment is visible already although the record is still pending, so the first
    // selection change writes it a second time.
    QVERIFY(first.IsParagraphDefaultsPending());

    // Declared outside the branches so that the second control stays alive while the first one is
    // used.
    std::unique_ptr<CRtfEdit> second;
    if (between == "read") {
        // The other note's menu reads its paragraph into the shared record.
        second = std::make_unique<CRtfEdit>(&w.owner, kRect, kId, w.registry);
        SParaFormat pf = ReadPara(*second);
        // The mask is narrowed from what was read, so only the two changed fields are written to
        // the second paragraph.
        pf.dwMask = PFM_ALIGNMENT | PFM_STARTINDENT;
        pf.wAlignment = PFA_RIGHT;
        pf.dxStartIndent = 300;
        QVERIFY(second->SetParaFormat(pf));
        // A reference, not a copy: the read below has to change the record that the first control
        // will use. The size must be set before the call, since a wrong size makes the read fail.
        SParaFormat& shared = CRtfEdit::SharedParaFormat();
        shared.cbSize = sizeof(SParaFormat);
        shared.dwMask = PFM_READ_MASK;
        QVERIFY(second->GetParaFormat(shared));
    } else if (between == "create") {
        // The first control has read its defaults by now, so the new value can reach it only
        // through the shared record.
        w.registry.SetDword(RegKeys::Font, "Alignment", PFA_LEFT);
        second = std::make_unique<CRtfEdit>(&w.owner, kRect, kId, w.registry);
    }
    // Nothing reaches the first note before its own first selection change.
    QCOMPARE(int(HorizontalAlignment(first.document()->firstBlock())), int(Qt::AlignHCenter));

    if (trigger == "type") {
        QTest::keyClicks(&first, "ab");
    } else if (trigger == "click") {
        QTest::mouseClick(first.viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    } else {
        QTest::keyClick(&first, Qt::Key_Return);
    }
    // The record goes to the paragraph of the insertion point (after a Return, the new one).
    QVERIFY(!first.IsParagraphDefaultsPending());
    QCOMPARE(int(HorizontalAlignment(first.textCursor().block())), alignment);
    // Checked next to the alignment to show that the record is applied as a whole, indent
    // included.
    QCOMPARE(ReadPara(first).dxStartIndent, startIndent);

    // Never again: a later change of the shared record and more selection changes leave
    // the first note alone.
    SParaFormat& shared = CRtfEdit::SharedParaFormat();
    // The shared record gets the opposite of the expected alignment: right if left is expected,
    // left otherwise. If it were applied a second time, the comparison below would fail in each
    // row.
    shared.dwMask = PFM_ALIGNMENT;
    shared.wAlignment = alignment == int(Qt::AlignLeft) ? PFA_RIGHT : PFA_LEFT;
    QTest::keyClicks(&first, "cd");
    QVERIFY(!first.IsParagraphDefaultsPending());
    QCOMPARE(int(HorizontalAlignment(first.textCursor().block())), alignment);
    QCOMPARE(ReadPara(first).dxStartIndent, startIndent);
}

// Loading a text must not let the shared record overwrite the first paragraph that was loaded.
// Clearing the pending state before the text comes in prevents that.
void TestRtfEdit::pendingDroppedByLoad()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.ClearParagraphDefaultsPending();
    QVERIFY(!edit.IsParagraphDefaultsPending());

    SParaFormat& shared = CRtfEdit::SharedParaFormat();
    shared.cbSize = sizeof(SParaFormat);
    // A right alignment waits in the record while the control is centred, so an application by
    // mistake cannot go unnoticed.
    shared.dwMask = PFM_ALIGNMENT;
    shared.wAlignment = PFA_RIGHT;
    // Typing moves the insertion point, which would apply the record if it were still pending.
    QTest::keyClicks(&edit, "loaded");
    QCOMPARE(int(HorizontalAlignment(edit.document()->firstBlock())), int(Qt::AlignHCenter));
    QVERIFY(!edit.IsParagraphDefaultsPending());
}

// min and max are the ordered ends, while anchor is the fixed end of the selection. They part only
// in the reversed row, where first is larger than last.
void TestRtfEdit::selection_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("anchor");

    // The text is "Hello" + paragraph break + "world" (11 characters); selection before is 2-4.
    QTest::newRow("0 to -1: everything") << 0 << -1 << 0 << 11 << 0;
    // -1 as the last position stands for the end of the text, here 11.
    QTest::newRow("6 to -1: to the end") << 6 << -1 << 6 << 11 << 6;
    QTest::newRow("insertion point") << 3 << 3 << 3 << 3 << 3;
    // The anchor stays at 8 and the insertion point is at 2, so extending the selection would go
    // on from 2.
    QTest::newRow("reversed: anchor kept") << 8 << 2 << 2 << 8 << 8;
    // 20 and 30 are both cut to 11, which leaves an insertion point at the end and no selection.
    QTest::newRow("past the end: the end") << 20 << 30 << 11 << 11 << 11;
    QTest::newRow("first -1: the selection goes, the insertion point stays at its end")
        << -1 << 0 << 4 << 4 << 4;
}

void TestRtfEdit::selection()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, anchor);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "Hello");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, "world");
    // The paragraph break counts as one character: 5 + 1 + 5. The positions in the rows rest on
    // this.
    QCOMPARE(edit.GetTextLength(), 11);
    // Gives the row with first -1 a selection to drop: it must end as an insertion point at 4.
    edit.SetSel(2, 4);

    edit.SetSel(first, last);
    QCOMPARE(edit.GetSel().cpMin, min);
    QCOMPARE(edit.GetSel().cpMax, max);
    // GetSel returns ordered ends, so the direction has to be read from Qt's cursor.
    QCOMPARE(edit.textCursor().anchor(), anchor);
}

// Reading a selection with mixed formats must clear the mask bit of each property that differs and
// keep the others. effectsRead holds the effects expected among the uniform ones.
void TestRtfEdit::charFormatUniformity_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("effects");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("face");
    QTest::addColumn<uint>("color");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("selFrom");
    QTest::addColumn<int>("selTo");
    QTest::addColumn<uint>("uniform");
    QTest::addColumn<uint>("effectsRead");

    const uint all = CFM_ALL;
    // "Hello world" typed in plain 16 points; a format applied to [from, to), then
    // [selFrom, selTo) read.
    QTest::newRow("partly bold: bold is not uniform")
        << uint(CFM_BOLD) << uint(CFE_BOLD) << 0 << QString() << 0u << 0 << 5 << 0 << 11
        << (all & ~CFM_BOLD) << 0u;
    QTest::newRow("wholly bold: uniform and set")
        << uint(CFM_BOLD) << uint(CFE_BOLD) << 0 << QString() << 0u << 0 << 11 << 0 << 11 << all
        << uint(CFE_BOLD);
    // Reads 1 to 4 within the italic 0 to 5: the plain text outside the selection must have no
    // influence.
    QTest::newRow("italic inside the italic part")
        << uint(CFM_ITALIC) << uint(CFE_ITALIC) << 0 << QString() << 0u << 0 << 5 << 1 << 4 << all
        << uint(CFE_ITALIC);
    // 400 twips for "Hello" against the default 320 for the rest.
    QTest::newRow("mixed sizes") << uint(CFM_SIZE) << 0u << 400 << QString() << 0u << 0 << 5 << 0
                                 << 11 << (all & ~CFM_SIZE) << 0u;
    QTest::newRow("mixed faces") << uint(CFM_FACE) << 0u << 0 << QString("DejaVu Sans") << 0u << 6
                                 << 11 << 0 << 11 << (all & ~CFM_FACE) << 0u;
    // Reads 3 to 8, which takes in the end of "Hello" and the start of the red "world".
    QTest::newRow("mixed colours") << uint(CFM_COLOR) << 0u << 0 << QString() << 0x000000FFu << 6
                                   << 11 << 3 << 8 << (all & ~CFM_COLOR) << 0u;
    // 0x00800000 is the default dark blue that the rest of the text has. The two parts differ in
    // the automatic colour bit alone, and that must be enough to make the colour not uniform.
    QTest::newRow("automatic colour on part")
        << uint(CFM_COLOR) << uint(CFE_AUTOCOLOR) << 0 << QString() << 0x00800000u << 0 << 5 << 0
        << 11 << (all & ~CFM_COLOR) << 0u;
    // Two properties in one call: both bits must go, and the formatted piece lies in the middle,
    // so the first and last characters look alike.
    QTest::newRow("strikeout and underline on part")
        << uint(CFM_STRIKEOUT | CFM_UNDERLINE) << uint(CFE_STRIKEOUT | CFE_UNDERLINE) << 0
        << QString() << 0u << 2 << 4 << 0 << 11 << (all & ~(CFM_STRIKEOUT | CFM_UNDERLINE)) << 0u;
}

void TestRtfEdit::charFormatUniformity()
{
    QFETCH(uint, mask);
    QFETCH(uint, effects);
    QFETCH(int, height);
    QFETCH(QString, face);
    QFETCH(uint, color);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);
    QFETCH(uint, uniform);
    QFETCH(uint, effectsRead);

    SWorld w;
    // The default is bold. Without this 0 the row that makes "Hello" bold would change nothing and
    // the text would read as uniform.
    w.registry.SetDword(RegKeys::Font, "Effects", 0);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "Hello world");

    SCharFormat cf;
    // Only the masked properties are to be applied. The rows leave height 0 and an empty face
    // where they are not meant, and those values must not reach the text.
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.yHeight = height;
    cf.strFaceName = face;
    cf.crTextColor = color;
    edit.SetSel(from, to);
    edit.SetCharFormat(cf);

    edit.SetSel(selFrom, selTo);
    const SCharFormat read = edit.GetCharFormat();
    QCOMPARE(read.dwMask, uniform);
    // An effect bit means something only if its mask bit is set, so effects that are not uniform
    // are dropped first. 0xF then keeps bold, italic, underline and strikeout and leaves the
    // automatic colour bit out.
    QCOMPARE(read.dwEffects & read.dwMask & 0xF, effectsRead);
    QCOMPARE(edit.toPlainText(), QString("Hello world"));
}

// With nothing selected, a character format goes to the whole word around the insertion point and
// to what is typed next, without moving the selection.
void TestRtfEdit::emptySelectionFormatsWordAndTyping()
{
    SWorld w;
    w.registry.SetDword(RegKeys::Font, "Effects", 0);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "Hello world");
    // Puts the insertion point inside "Hello", after "He", so there is a word on both sides of it.
    edit.SetSel(2, 2);

    SCharFormat italic;
    italic.dwMask = CFM_ITALIC;
    italic.dwEffects = CFE_ITALIC;
    edit.SetCharFormat(italic);
    QCOMPARE(edit.GetSel().cpMin, 2); // the selection is not moved
    QCOMPARE(edit.GetSel().cpMax, 2);

    // The typed letter has to take the new format as well, so the italic run becomes "HeXllo".
    QTest::keyClicks(&edit, "X");
    QCOMPARE(edit.toPlainText(), QString("HeXllo world"));
    const QList<QTextCharFormat> formats = CharacterFormats(edit.document());
    // Positions 0 to 5 are the six letters of "HeXllo". The space at 6 and the second word must
    // have stayed upright. Index and text position agree because there is one paragraph.
    for (int i = 0; i < formats.size(); ++i)
        QVERIFY2(formats[i].fontItalic() == (i < 6), qPrintable(QString::number(i)));
}

// Each step builds on the indents that the one before left on the first paragraph: set, shift,
// write back, bullets on and off, then both paragraphs together. A step put in between changes the
// numbers that follow.
void TestRtfEdit::paraFormatRoundTrip()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "first");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, "second");
    edit.SetSel(0, 0);

    SParaFormat pf;
    pf.dwMask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS;
    pf.dxStartIndent = 100;
    pf.dxRightIndent = 200;
    // The offset counts from the first line, not from the margin: the first line starts at 100
    // twips and the following ones at 100 + 250 = 350.
    pf.dxOffset = 250;
    pf.wAlignment = PFA_RIGHT;
    pf.cTabCount = 2;
    pf.rgxTabs[0] = 720;
    pf.rgxTabs[1] = 1441;
    QVERIFY(edit.SetParaFormat(pf));

    SParaFormat read = ReadPara(edit);
    QCOMPARE(read.cbSize, uint32_t(156));
    // Numbering is reported as uniform too, although it was not set, because a single paragraph
    // cannot disagree with itself.
    QCOMPARE(read.dwMask, pf.dwMask | PFM_NUMBERING);
    QCOMPARE(read.wNumbering, uint16_t(0));
    QCOMPARE(read.dxStartIndent, 100);
    QCOMPARE(read.dxRightIndent, 200);
    QCOMPARE(read.dxOffset, 250);
    QCOMPARE(read.wAlignment, PFA_RIGHT);
    QCOMPARE(read.cTabCount, int16_t(2));
    QCOMPARE(read.rgxTabs[1], 1441);
    const QTextBlockFormat bf = edit.document()->firstBlock().blockFormat();
    // Qt counts the other way round: the left margin belongs to the following lines and the text
    // indent is what the first line adds, here the negative counterpart of 250 twips.
    QCOMPARE(bf.leftMargin() + bf.textIndent(), RtfCodec::TwipsToPixels(100)); // first line
    QCOMPARE(bf.leftMargin(), RtfCodec::TwipsToPixels(350));                   // following lines
    // Only the paragraph of the selection.
    QCOMPARE(int(HorizontalAlignment(edit.document()->lastBlock())), int(Qt::AlignHCenter));

    // A relative start indent moves the paragraph from where it is.
    SParaFormat shift;
    // Under this mask bit the start indent is a difference: 100 + 50 = 150. The offset of 250
    // stays, so the following lines move along to 400.
    shift.dwMask = PFM_OFFSETINDENT;
    shift.dxStartIndent = 50;
    QVERIFY(edit.SetParaFormat(shift));
    QCOMPARE(ReadPara(edit).dxStartIndent, 150);
    QCOMPARE(ReadPara(edit).dxOffset, 250);

    // Writing back what was read changes nothing, not even the undo list.
    const int steps = edit.document()->availableUndoSteps();
    // Writing equal values must not leave an undo step, or the user would have to undo something
    // that was not visible.
    read = ReadPara(edit);
    QVERIFY(edit.SetParaFormat(read));
    QCOMPARE(edit.document()->availableUndoSteps(), steps);

    // Bullets on and off keep the indents.
    SParaFormat bullet;
    // Only numbering is in the mask, so the zero indents of this fresh record must not replace the
    // 150 and 250 of the paragraph.
    bullet.dwMask = PFM_NUMBERING;
    bullet.wNumbering = PFN_BULLET;
    QVERIFY(edit.SetParaFormat(bullet));
    QVERIFY(edit.document()->firstBlock().textList());
    read = ReadPara(edit);
    QCOMPARE(read.wNumbering, PFN_BULLET);
    QCOMPARE(read.dxStartIndent, 150);
    QCOMPARE(read.dxOffset, 250);
    bullet.wNumbering = 0;
    QVERIFY(edit.SetParaFormat(bullet));
    QVERIFY(!edit.document()->firstBlock().textList());
    QCOMPARE(ReadPara(edit).dxOffset, 250);

    // Over both paragraphs: what differs is not uniform.
    edit.SetSel(0, -1);
    // The first paragraph is right-aligned with an indent of 150 and two tab stops, the second is
    // centred with neither. Numbering is off in both and therefore stays uniform.
    read = ReadPara(edit);
    QVERIFY(!(read.dwMask & PFM_ALIGNMENT));
    QVERIFY(!(read.dwMask & PFM_STARTINDENT));
    QVERIFY(!(read.dwMask & PFM_TABSTOPS));
    QVERIFY(read.dwMask & PFM_NUMBERING);
    // Bullets over both: one list.
    bullet.wNumbering = PFN_BULLET;
    QVERIFY(edit.SetParaFormat(bullet));
    QVERIFY(edit.document()->firstBlock().textList());
    // Compares the list objects themselves: two separate lists of one entry each would look the
    // same on the screen.
    QCOMPARE(edit.document()->lastBlock().textList(), edit.document()->firstBlock().textList());
    QCOMPARE(edit.document()->firstBlock().textList()->count(), 2);
    QCOMPARE(edit.toPlainText(), QString("first\nsecond"));
}

// Loads a fixed RTF text, reads its formats through the control's records and writes them back.
// The RTF units differ from those of the records, so the numbers below are converted.
void TestRtfEdit::loadedTextReadsBack()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}"
        "{\\colortbl ;\\red0\\green0\\blue128;}"
        "\\pard\\qr\\li720\\ri360\\fi-360\\tx1440\\cf1\\b\\up6\\f0\\fs30 Right\\par "
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
        "\\fi-250\\li250\\plain\\f0\\fs24 item\\par}";
    // As a load does: the pending defaults go before the text comes in, which moves the
    // insertion point.
    edit.ClearParagraphDefaultsPending();
    QVERIFY(RtfCodec::Read(rtf, edit.document()));
    // The bullet and the tab given in the RTF for other readers must not turn up as text.
    QCOMPARE(edit.toPlainText(), QString("Right\nitem"));

    edit.SetSel(0, 5);
    SParaFormat pf = ReadPara(edit);
    QCOMPARE(pf.wAlignment, PFA_RIGHT);
    QCOMPARE(pf.dxStartIndent, 360); // the first line: \li + \fi
    QCOMPARE(pf.dxOffset, 360);      // the others: \li
    QCOMPARE(pf.dxRightIndent, 360);
    QCOMPARE(pf.cTabCount, int16_t(1));
    QCOMPARE(pf.rgxTabs[0], 1440);
    QCOMPARE(pf.wNumbering, uint16_t(0));
    const SCharFormat cf = edit.GetCharFormat();
    QCOMPARE(cf.dwMask, CFM_ALL);
    QCOMPARE(cf.strFaceName, QString("Arial"));
    // \fs counts half points: 30 are 15 points, or 300 twips.
    QCOMPARE(cf.yHeight, 300);
    QCOMPARE(cf.dwEffects, CFE_BOLD);
    QCOMPARE(cf.yOffset, 60);
    // Blue 128 is 0x80 in the third byte, since red is lowest.
    QCOMPARE(cf.crTextColor, uint32_t(0x00800000));
    // \fswiss gives the family part 0x20 and \fprq2 the pitch 2.
    QCOMPARE(int(cf.bPitchAndFamily), 0x22);

    // "Right" takes 0 to 4 and the break is at 5, so "item" is 6 to 10.
    edit.SetSel(6, 10);
    pf = ReadPara(edit);
    QCOMPARE(pf.wNumbering, PFN_BULLET);
    // \li250 and \fi-250 put the first line at 0, and the following lines hang 250 behind it.
    QCOMPARE(pf.dxStartIndent, 0);
    QCOMPARE(pf.dxOffset, 250);
    QCOMPARE(edit.GetCharFormat().yHeight, 240);

    // Writing back what was read leaves the text as the RTF writer sees it.
    const QByteArray before = RtfCodec::Write(*edit.document());
    // Covers one paragraph at a time, so both reads are uniform and the full record is written
    // back. The output is compared as bytes, which also shows changes that the records cannot
    // express.
    for (const SCharRange& r : {SCharRange{0, 5}, SCharRange{6, 10}}) {
        edit.SetSel(r);
        SParaFormat para = ReadPara(edit);
        QVERIFY(edit.SetParaFormat(para));
        edit.SetCharFormat(edit.GetCharFormat());
    }
    QCOMPARE(RtfCodec::Write(*edit.document()), before);
}

// Each row spoils one field and keeps the others valid (right size, alignment 2, no tab stops, no
// numbering), so a refusal can have one cause only.
void TestRtfEdit::paraFormatRefusals_data()
{
    QTest::addColumn<uint>("size");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("tabCount");
    QTest::addColumn<int>("numbering");

    const uint size = sizeof(SParaFormat);
    const uint all = PFM_READ_MASK | PFM_NUMBERING;
    QTest::newRow("size field of a character record") << 60u << all << 2 << 0 << 0;
    QTest::newRow("size field zero") << 0u << all << 2 << 0 << 0;
    QTest::newRow("alignment 0") << size << all << 0 << 0 << 0;
    QTest::newRow("alignment 5") << size << all << 5 << 0 << 0;
    // One more than the 32 tab stops the record has room for.
    QTest::newRow("33 tab stops") << size << all << 2 << 33 << 0;
    QTest::newRow("negative tab count") << size << all << 2 << -1 << 0;
    QTest::newRow("numbering 2") << size << all << 2 << 0 << 2;
}

void TestRtfEdit::paraFormatRefusals()
{
    QFETCH(uint, size);
    QFETCH(uint, mask);
    QFETCH(int, alignment);
    QFETCH(int, tabCount);
    QFETCH(int, numbering);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "text");
    // Taken after typing, so the pending defaults have been applied and cannot alter the paragraph
    // between the two reads.
    const SParaFormat before = ReadPara(edit);

    SParaFormat pf;
    pf.cbSize = size;
    pf.dwMask = mask;
    pf.wAlignment = uint16_t(alignment);
    pf.cTabCount = int16_t(tabCount);
    pf.wNumbering = uint16_t(numbering);
    // A valid value beside the spoilt one: a refused record must not be applied in part, so this
    // indent may not show up afterwards.
    pf.dxStartIndent = 500;
    QVERIFY(!edit.SetParaFormat(pf));

    const SParaFormat after = ReadPara(edit);
    QCOMPARE(after.wAlignment, before.wAlignment);
    QCOMPARE(after.dxStartIndent, before.dxStartIndent);
    QCOMPARE(after.wNumbering, before.wNumbering);

    // A read with a wrong size field leaves the record as it was.
    SParaFormat probe;
    // The probe needs a wrong size in each row: rows that test another field have the right one
    // and get 60 instead, the others keep their own.
    probe.cbSize = size == sizeof(SParaFormat) ? 60 : size;
    // A value no paragraph would have, so any write to the record is noticed.
    probe.wAlignment = 77;
    QVERIFY(!edit.GetParaFormat(probe));
    QCOMPARE(probe.wAlignment, uint16_t(77));
}

void TestRtfEdit::backgroundColor_data()
{
    QTest::addColumn<bool>("useSystem");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QColor>("expected");

    // Asked of the application at run time, since the system colour depends on the desktop the
    // tests run on. QTEST_MAIN has created the application before this is called.
    const QColor system = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    QTest::newRow("given colour, red in the low byte")
        << false << 0x00336699u << QColor(0x99, 0x66, 0x33);
    // 0 is a colour like any other and must not be taken for "none given".
    QTest::newRow("given colour black") << false << 0x00000000u << QColor(0, 0, 0);
    QTest::newRow("system window colour: the given colour is ignored")
        << true << 0x00336699u << system;
}

void TestRtfEdit::backgroundColor()
{
    QFETCH(bool, useSystem);
    QFETCH(uint, color);
    QFETCH(QColor, expected);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    // Sets a known colour first, because the call checked next returns the previous one.
    edit.SetBackgroundColor(false, 0x00030201);

    QCOMPARE(edit.SetBackgroundColor(useSystem, color), uint32_t(0x00030201));
    // All three groups are set, so the background does not change when the window loses focus or
    // is disabled. The system case takes the colour of the same group.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(edit.palette().color(g, QPalette::Base),
                 useSystem ? QGuiApplication::palette().color(g, QPalette::Base) : expected);
    // The text area itself is painted with it.
    QWidget* viewport = edit.viewport();
    // The viewport covers the inner part of the control, so without filling its own background the
    // colour would not reach the text area.
    QVERIFY(viewport->autoFillBackground());
    QCOMPARE(viewport->palette().color(viewport->backgroundRole()), expected);
}

// Looks at the press first with a control that only records it, then with a plain one that opens
// its menu. This keeps the position check apart from the menu.
void TestRtfEdit::rightPress()
{
    SWorld w;
    CProbeEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "some text");

    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // A left click must not arrive at the handler for the right button.
    QVERIFY(edit.m_aPresses.isEmpty());
    QTest::mouseClick(edit.viewport(), Qt::RightButton, {}, QPoint(40, 12));
    // The position comes through unchanged, in the coordinates of the viewport that was clicked.
    QCOMPARE(edit.m_aPresses, QList<QPoint>{QPoint(40, 12)});
    // The control shows no menu of its own, for a press or the keyboard's menu key.
    QVERIFY(!QApplication::activePopupWidget());
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10),
                          edit.viewport()->mapToGlobal(QPoint(10, 10)));
    // Sent straight to the viewport, because Qt's own text edit would answer this event with its
    // standard menu.
    QApplication::sendEvent(edit.viewport(), &key);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(edit.toPlainText(), QString("some text"));

    // The plain child opens the formatting menu on a right press, and nothing else.
    CRtfEdit plain(&w.owner, kRect, kId + 1, w.registry);
    bool menuShown = false;
    // Set before the click, because it has to run while the menu is open and the click has not
    // returned. Tying it to the control drops the timer if the control goes first, which matters
    // as it refers to local variables.
    QTimer::singleShot(0, &plain, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            // Closes the menu without a choice, so no format is applied and the test can go on.
            popup->close();
        }
    });
    QTest::mouseClick(plain.viewport(), Qt::RightButton, {}, QPoint(40, 12));
    QVERIFY(menuShown);
    QVERIFY(!QApplication::activePopupWidget());
    // The press and the closed menu must leave no text behind.
    QCOMPARE(plain.toPlainText(), QString());
}

void TestRtfEdit::closeDestroysChild()
{
    SWorld w;
    // Created with new, unlike the controls of the other tests, because closing ends in its
    // deletion. The QPointer turns null at that moment, which makes the deletion visible.
    QPointer<CRtfEdit> edit = new CRtfEdit(&w.owner, kRect, kId, w.registry);
    QVERIFY(edit->isVisible());
    edit->OnClose();
    QVERIFY(!edit.isNull()); // gone from the screen at once, deleted from the event loop
    QVERIFY(!edit->isVisible());
    // Runs the event loop until the deferred deletion has happened.
    QTRY_VERIFY(edit.isNull());
    QVERIFY(!w.owner.findChild<CRtfEdit*>("321"));
}

// Covers copy, paste and cut in one run: the format must travel with the text, not just the
// characters.
void TestRtfEdit::copyPasteKeepsFormat()
{
    SWorld w;
    // Starts without effects, so the italic found after pasting can only come from the copied
    // piece.
    w.registry.SetDword(RegKeys::Font, "Effects", 0);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QTest::keyClicks(&edit, "Hello world");
    edit.SetSel(0, 5);
    SCharFormat italic;
    italic.dwMask = CFM_ITALIC;
    italic.dwEffects = CFE_ITALIC;
    edit.SetCharFormat(italic);

    edit.Copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Hello"));
    // First drops the selection, then the next call goes to the end. With "Hello" still selected,
    // pasting would replace it instead of adding to the text.
    edit.SetSel(-1, 0);
    edit.SetSel(11, 11);
    edit.Paste();
    QCOMPARE(edit.toPlainText(), QString("Hello worldHello"));
    edit.SetSel(11, 16);
    // The mask is checked before the effect: it says that all five pasted letters agree, and only
    // then is the italic bit an answer for the whole range.
    QCOMPARE(edit.GetCharFormat().dwMask & CFM_ITALIC, CFM_ITALIC);
    QCOMPARE(edit.GetCharFormat().dwEffects & CFE_ITALIC, CFE_ITALIC);
    QCOMPARE(edit.GetCharFormat().yHeight, 320);

    // Takes the space along, so "world" and the pasted "Hello" end up next to each other.
    edit.SetSel(0, 6);
    edit.Cut();
    QCOMPARE(edit.toPlainText(), QString("worldHello"));
    // Cut replaces what Copy had put on the clipboard, the trailing space included.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Hello "));
}

// Creates the QApplication that widgets, palette and clipboard need, then runs the tests. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestRtfEdit)
#include "tst_rtfedit.moc"
