#include "app/MainWindow.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Metrics.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/WelcomeNotes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <cmath>
#include <memory>

// A note's colours are its own: the welcome notes, with backgrounds of their own and
// texts that set no colour, read the same under a light and a dark desktop palette, while
// the dialogs follow the desktop's.
class TestNoteColors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void welcomeNotesReadAlike();
    void textColoursFollowTheBackground_data();
    void textColoursFollowTheBackground();
    void systemBackgroundKeepsTheThemeColours();
    void dialogsFollowTheTheme();
};

namespace {

using namespace NoteInput;

/** A dark Fusion palette, as a dark desktop theme gives the program. */
QPalette DarkPalette()
{
    QPalette pal;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xee, 0xee, 0xee);
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::AlternateBase, window);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, window);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    pal.setColor(QPalette::HighlightedText, QColor(0x30, 0x30, 0x30));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x70, 0x70, 0x70));
    pal.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    return pal;
}

QPalette LightPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

/** The pixel of image that stands out most from background (the ink of the text). */
QColor Ink(const QImage& image, const QColor& background)
{
    QColor ink = background;
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double contrast = Contrast(c, background);
            if (contrast > best) {
                best = contrast;
                ink = c;
            }
        }
    return ink;
}

/** The kit with the three welcome notes stored as the first run leaves them. */
void StoreWelcomeNotes(CNoteTestKit& kit)
{
    QVERIFY(CopyWelcomeTexts(kit.m_env.NoteDir()));
    const auto records = WelcomeRecords();
    QCOMPARE(records.size(), 3);
    for (const auto& [id, record] : records)
        kit.StoreRecord(id, record);
}

/** What the three welcome notes show under palette: their text areas and strips. */
QList<QImage> WelcomeNotesUnder(const QPalette& palette)
{
    QApplication::setPalette(palette);
    CNoteTestKit kit;
    StoreWelcomeNotes(kit);
    if (!kit.Start())
        return {};
    kit.StartUpTick();
    QList<QImage> shown;
    for (int id : {5, 6, 7}) {
        CWndNote* note = NoteById(*kit.m_pMain, id);
        if (!note || !note->m_pTextChild || !note->m_pTextChild->isVisible())
            return {};
        note->m_pTextChild->moveCursor(QTextCursor::End); // the caret out of the way
        shown << note->m_pTextChild->viewport()->grab().toImage();
        shown << note->grab(QRect(SM_CXFRAME, SM_CXFRAME, note->width() - 2 * SM_CXFRAME, 19))
                     .toImage();
    }
    return shown;
}

} // namespace

void TestNoteColors::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestNoteColors::cleanup()
{
    QApplication::setPalette(LightPalette());
}

void TestNoteColors::welcomeNotesReadAlike()
{
    const QList<QImage> light = WelcomeNotesUnder(LightPalette());
    const QList<QImage> dark = WelcomeNotesUnder(DarkPalette());
    QCOMPARE(light.size(), 6);
    QCOMPARE(dark.size(), 6);
    // Their records' colours: pale yellow, green and blue.
    const QColor backgrounds[] = {QColor(0xff, 0xff, 0xc0), QColor(0xc8, 0xf0, 0xc8),
                                  QColor(0xc8, 0xe6, 0xff)};
    for (int i = 0; i < 6; ++i) {
        const QImage& shown = dark[i];
        const QColor paper = shown.pixelColor(shown.width() - 3, shown.height() - 3);
        if (i % 2 == 0) // the text area: the note's own colour
            QCOMPARE(paper.rgb(), backgrounds[i / 2].rgb());
        // Dark ink on the pale paper, as clear as black on white nearly.
        const QColor ink = Ink(shown, paper);
        QVERIFY2(
            Contrast(ink, paper) >= 7.0,
            qPrintable(
                QStringLiteral("image %1: ink %2 on %3").arg(i).arg(ink.name(), paper.name())));
        QVERIFY(Luminance(ink) < Luminance(paper));
        // Pixel for pixel what the light palette shows.
        QCOMPARE(shown, light[i]);
    }
}

void TestNoteColors::textColoursFollowTheBackground_data()
{
    QTest::addColumn<uint>("color"); // 0x00BBGGRR
    QTest::addColumn<bool>("darkPaper");
    QTest::newRow("pale yellow") << 0x00c0ffffu << false;
    QTest::newRow("white") << 0x00ffffffu << false;
    QTest::newRow("mid grey, light side") << 0x00909090u << false;
    QTest::newRow("navy") << 0x00800000u << true;
    QTest::newRow("black") << 0x00000000u << true;
}

void TestNoteColors::textColoursFollowTheBackground()
{
    QFETCH(uint, color);
    QFETCH(bool, darkPaper);
    const QColor paper(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);

    QList<QPalette> seen;
    for (const QPalette& desktop : {LightPalette(), DarkPalette()}) {
        QApplication::setPalette(desktop);
        CNoteTestKit kit;
        kit.StoreRecord(
            10,
            QStringLiteral("100,100,400,300,100,100,0,0,1,%1, ,Paper,you !,-1,0,-1").arg(color));
        QVERIFY(kit.Start());
        kit.StartUpTick();
        CWndNote* note = NoteById(*kit.m_pMain, 10);
        QVERIFY(note && note->m_pTextChild);
        const QPalette pal = note->m_pTextChild->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(pal.color(g, QPalette::Base), paper);
            // Text and caret, the selection and the disabled look all read on the paper.
            const QColor text = pal.color(g, QPalette::Text);
            QVERIFY(Contrast(text, paper) >= (g == QPalette::Disabled ? 1.5 : 4.5));
            QCOMPARE(Luminance(text) > Luminance(paper), darkPaper);
            QVERIFY(Contrast(pal.color(g, QPalette::HighlightedText),
                             pal.color(g, QPalette::Highlight)) >= 4.5);
            QVERIFY(pal.color(g, QPalette::Highlight) != paper);
        }
        QVERIFY(pal.color(QPalette::Disabled, QPalette::Text) !=
                pal.color(QPalette::Active, QPalette::Text));
        seen << pal;
    }
    // The desktop's palette changes nothing of them.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole r : {QPalette::Base, QPalette::Text, QPalette::Highlight,
                                      QPalette::HighlightedText, QPalette::PlaceholderText})
            QCOMPARE(seen[1].color(g, r), seen[0].color(g, r));
}

void TestNoteColors::systemBackgroundKeepsTheThemeColours()
{
    // A note on the system's window colour is paper of the theme: its text takes the
    // theme's colours with it, and reads on it.
    QApplication::setPalette(DarkPalette());
    CNoteTestKit kit;
    kit.StoreRecord(10, QStringLiteral("100,100,400,300,100,100,0,0,0,0, ,System,you !,-1,0,-1"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    const QPalette pal = note->m_pTextChild->palette();
    QCOMPARE(pal.color(QPalette::Base), DarkPalette().color(QPalette::Base));
    QCOMPARE(pal.color(QPalette::Text), DarkPalette().color(QPalette::Text));
    // The title on the strip reads too: light ink on the theme's dark strip.
    const QImage strip = note->grab(QRect(int(SM_CXFRAME) + int(CWndNote::TITLE_X_NORMAL),
                                          SM_CXFRAME, 120, CWndNote::STRIP_HEIGHT))
                             .toImage();
    const QColor paper = strip.pixelColor(strip.width() - 3, strip.height() - 3);
    QCOMPARE(paper, DarkPalette().color(QPalette::Base));
    QVERIFY(Contrast(Ink(strip, paper), paper) >= 7.0);
}

void TestNoteColors::dialogsFollowTheTheme()
{
    QApplication::setPalette(DarkPalette());
    CNoteTestKit kit;
    kit.StoreRecord(10,
                    QStringLiteral("100,100,400,300,100,100,0,0,1,12648447, ,Own,you !,-1,0,-1"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    CGetConfidentialCode dialog(*kit.m_pMain, note);
    QCOMPARE(dialog.palette().color(QPalette::Window), DarkPalette().color(QPalette::Window));
    QCOMPARE(dialog.palette().color(QPalette::WindowText),
             DarkPalette().color(QPalette::WindowText));
}

QTEST_MAIN(TestNoteColors)
#include "tst_notecolors.moc"
