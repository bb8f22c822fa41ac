/*
 * Checks that the default font is read from registry values as expected, and that a document given
 * that font without a widget saves the same RTF as one typed into the edit control. Each data row
 * carries a "Name=value;..." string, which is stored first and read afterwards, so a row shows the
 * effect of its own values on top of the defaults. The second test takes both routes over one
 * registry and compares the bytes they produce.
 */
#include "editor/RtfCodec.h"
#include "editor/RtfEdit.h"
#include "editor/TextFormat.h"
#include "platform/Registry.h"
#include "settings/RegKeys.h"
#include "tests/support/EditWorld.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// "Name=value;..." as the DefaultFont key's values: numbers as DWORDs, FaceName as text.
void StoreFont(CRegistry& registry, const QString& values)
{
    // An empty string has no parts, so nothing is stored and the defaults are what gets read.
    for (const QString& pair : values.split(u';', Qt::SkipEmptyParts)) {
        const QString name = pair.section(u'=', 0, 0);
        const QString value = pair.section(u'=', 1);
        // Base 0 lets a row write numbers either way: "240" is decimal, "0x0000FF" is 255.
        if (name == "FaceName")
            QVERIFY(registry.SetString(RegKeys::Font, name, value));
        else
            QVERIFY(registry.SetDword(RegKeys::Font, name, value.toUInt(nullptr, 0)));
    }
}

// The text as a new note's text child makes it: the default font, then the text typed.
QByteArray ThroughTextChild(CRegistry& registry, const QString& text)
{
    CRtfEdit edit(nullptr, QRect(0, 0, 200, 100), 0, registry);
    QTextCursor cursor = edit.textCursor();
    cursor.insertText(text);
    return RtfCodec::Write(*edit.document());
}

// The same without a widget.
QByteArray Headless(CRegistry& registry, const QString& text)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    // This has to come before the text goes in: inserted text takes the format the cursor has at
    // that moment.
    TextFormat::StartEmpty(document, cursor, TextFormat::ReadDefaultFont(registry));
    cursor.insertText(text);
    return RtfCodec::Write(document);
}

} // namespace

class TestTextFormat : public QObject
{
    Q_OBJECT
private slots:
    void defaultFontRead_data();
    void defaultFontRead();
    void startsAsTextChild_data();
    void startsAsTextChild();
};

void TestTextFormat::defaultFontRead_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("height");
    QTest::addColumn<uint>("effects");
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("alignment");

    QTest::newRow("nothing stored: the defaults")
        << "" << 320 << uint(CFE_BOLD) << 0x00800000u << "Times New Roman" << int(PFA_CENTER);
    // Stored effects replace the default ones: 2 gives italic alone, not bold and italic.
    QTest::newRow("stored font")
        << "Height=240;Effects=2;Color=0x0000FF;FaceName=DejaVu Sans;Alignment=1" << 240
        << uint(CFE_ITALIC) << 0x0000FFu << "DejaVu Sans" << int(PFA_LEFT);
    // 26 letters and 10 digits make 36 characters; 31 are kept, so the face ends at "01234". The
    // values not stored keep their defaults.
    QTest::newRow("long face cut to 31")
        << "FaceName=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" << 320 << uint(CFE_BOLD) << 0x00800000u
        << "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234" << int(PFA_CENTER);
    // Only the alignment's low byte counts.
    QTest::newRow("alignment byte") << "Alignment=0x102" << 320 << uint(CFE_BOLD) << 0x00800000u
                                    << "Times New Roman" << int(PFA_RIGHT);
}

void TestTextFormat::defaultFontRead()
{
    QFETCH(QString, values);
    QFETCH(int, height);
    QFETCH(uint, effects);
    QFETCH(uint, color);
    QFETCH(QString, face);
    QFETCH(int, alignment);

    SEditWorld w;
    StoreFont(w.registry, values);
    const SDefaultFont& font = TextFormat::ReadDefaultFont(w.registry);
    // The mask is full whichever values were stored, as a missing one is filled from the defaults.
    QCOMPARE(font.cf.dwMask, CFM_ALL);
    QCOMPARE(font.cf.yHeight, height);
    QCOMPARE(font.cf.dwEffects, effects);
    QCOMPARE(font.cf.crTextColor, color);
    QCOMPARE(font.cf.strFaceName, face);
    QCOMPARE(int(font.wAlignment), alignment);
    // A change in the store is read again.
    QVERIFY(w.registry.SetDword(RegKeys::Font, "Height", 500));
    QCOMPARE(TextFormat::ReadDefaultFont(w.registry).cf.yHeight, 500);
}

void TestTextFormat::startsAsTextChild_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("text");

    QTest::newRow("defaults") << ""
                              << "Hello";
    QTest::newRow("defaults, lines") << ""
                                     << "first line\nsecond line\n\nfourth";
    QTest::newRow("empty text") << ""
                                << "";
    QTest::newRow("left, italic, red")
        << "Height=200;Effects=2;Color=0x0000FF;FaceName=DejaVu Sans;Alignment=1"
        << "Text";
    QTest::newRow("raised") << "Offset=60;Height=400"
                            << "up";
    // 0x40000001 is CFE_AUTOCOLOR together with CFE_BOLD.
    QTest::newRow("automatic colour") << "Effects=0x40000001"
                                      << "auto";
    QTest::newRow("right, fixed pitch") << "Alignment=2;PitchAndFamily=0x31;FaceName=Courier"
                                        << "tab\there";
    // 15 is 1 + 2 + 4 + 8: bold, italic, underline and strikeout. The text goes beyond ASCII, so
    // its escaping is compared too.
    QTest::newRow("justified, all effects") << "Alignment=4;Effects=15"
                                            << "Ünïcödé ✓";
}

void TestTextFormat::startsAsTextChild()
{
    QFETCH(QString, values);
    QFETCH(QString, text);

    SEditWorld w;
    StoreFont(w.registry, values);
    const QByteArray child = ThroughTextChild(w.registry, text);
    const QByteArray headless = Headless(w.registry, text);
    QCOMPARE(headless, child);
    // Two empty results would compare equal; even the row without text must give some RTF.
    QVERIFY(!headless.isEmpty());
}

// The edit control is a widget, so the test needs the application object this macro makes.
QTEST_MAIN(TestTextFormat)
#include "tst_textformat.moc"
