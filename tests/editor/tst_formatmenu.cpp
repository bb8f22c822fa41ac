/*
 * Tests the format menu of a rich text child: its items, their enabled and checked states, and
 * what running a command does to the text, the clipboard, files and the registry. A typical case
 * builds an SWorld, puts a CRtfEdit on its owner, sets up text with SetRuns or SetParagraphs,
 * calls Exec with a command id and reads the document back through FormatAt or ReadPara. Modal
 * dialogs are answered by scripted callbacks or by a timer started beforehand, because the call
 * that opens them blocks. The menu from Menu() and the clipboard are shared between cases, so a
 * case sets the state it depends on itself.
 */
#include "editor/FormatMenu.h"

#include "common/ColorRef.h"
#include "common/StringTable.h"
#include "editor/ColorMenu.h"
#include "editor/RtfCodec.h"
#include "editor/RtfEdit.h"
#include "platform/FileDialogs.h"
#include "platform/FontDialog.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/EditWorld.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TextFormats.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

using UIntList = QList<uint>;
using IntList = QList<int>;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row, with fresh local
// objects each time.
class TestFormatMenu : public QObject
{
    Q_OBJECT
private slots:
    void menuItems();
    void menuOwnedByTextChild();
    void colorMenuItems();
    void colorSwatches();
    void states_data();
    void states();
    void effects_data();
    void effects();
    void emptySelectionFormatsWordAndTyping();
    void fontDialog_data();
    void fontDialog();
    void fontDialogBusy();
    void realFontDialog_data();
    void realFontDialog();
    void fontDialogOutlivedByChild();
    void defaultFontStoredAndUsed();
    void centred_data();
    void centred();
    void bullet_data();
    void bullet();
    void bulletOnManyParagraphs();
    void clipboard_data();
    void clipboard();
    void colors_data();
    void colors();
    void plainRtfFiles();
    void printRoutedToNote();
    void selectBackground();
    void unknownCommand();
    void runShowsMenuAndRunsChoice();
};

namespace {

// Place and size of a text child inside its note, and the control id it is created with. Cases
// that put two children on one owner reuse both, since nothing here looks a child up by place or
// id.
const QRect kRect(4, 23, 300, 180);
constexpr int kId = 321;

using SWorld = SEditWorld;

/** Answers the font dialog for the lifetime of the object and records every request. */
struct SFontAnswers
{
    // The requests as they were when the dialog was asked for. The copy is taken before fnAnswer
    // may edit the request, so a case can check what the dialog was given separately from what it
    // gave back.
    QList<SChooseFont> aCalls;
    QList<QWidget*> aOwners;
    // What IsFontDialogOpen() said at the moment of each request. It has to be sampled inside the
    // callback, because the flag is expected to be down again by the time Exec returns.
    QList<bool> aBusyDuring;
    /** Changes the request as the user would; returns OK or Cancel. */
    std::function<bool(SChooseFont&)> fnAnswer;

    // The installed callback holds this pointer, so the object must stay where it was built and
    // must not be copied while it is in use.
    SFontAnswers()
    {
        // Without an fnAnswer the request counts as cancelled, so a case that forgets to set one
        // sees an unchanged text and not a real dialog that waits for a user.
        Platform::SetFontDialogAnswerer([this](QWidget* owner, SChooseFont& choose) {
            aOwners << owner;
            aCalls << choose;
            aBusyDuring << CFormatMenu::IsFontDialogOpen();
            return fnAnswer ? fnAnswer(choose) : false;
        });
    }
    // An empty answerer takes the callback away before the object it points to is gone.
    // realFontDialog relies on this, as it needs the dialog itself to appear.
    ~SFontAnswers() { Platform::SetFontDialogAnswerer({}); }
};

// A menu of the test's own, run on whichever text child a case makes.
CFormatMenu& Menu()
{
    // Built at the first call, which comes from a running test and so after QApplication exists.
    // Being a pointer that is not deleted, it runs no widget destructor during exit, when
    // QApplication has already gone. Check marks and enabled states therefore carry over from one
    // case to the next.
    static CFormatMenu* const menu = new CFormatMenu;
    return *menu;
}

// Packs the four effects into the bits used by the data tables: bold 1, italic 2, underline 4,
// strikeout 8. Bold and italic together give 3, underline and strikeout give 12.
uint32_t EffectsOf(const QTextCharFormat& f)
{
    // Any weight from QFont::Bold upwards counts as bold here, so this helper can't tell a bold
    // run from a still heavier one.
    return (f.fontWeight() >= QFont::Bold ? CFE_BOLD : 0) | (f.fontItalic() ? CFE_ITALIC : 0) |
           (f.fontUnderline() ? CFE_UNDERLINE : 0) | (f.fontStrikeOut() ? CFE_STRIKEOUT : 0);
}

// The reverse of EffectsOf. It sets all four properties, also those that are off, so inserted text
// can't take an effect over from the text before it.
QTextCharFormat FormatOf(uint32_t effects)
{
    QTextCharFormat f;
    f.setFontWeight(effects & CFE_BOLD ? QFont::Bold : QFont::Normal);
    f.setFontItalic(effects & CFE_ITALIC);
    f.setFontUnderline(effects & CFE_UNDERLINE);
    f.setFontStrikeOut(effects & CFE_STRIKEOUT);
    return f;
}

/** The format of the character at position. */
QTextCharFormat FormatAt(const QTextDocument* doc, int position)
{
    // QTextCursor takes only a non-const document. The cast is harmless because the cursor selects
    // and reads but does not edit.
    QTextCursor c(const_cast<QTextDocument*>(doc));
    c.setPosition(position);
    // For a cursor inside a paragraph, charFormat() describes the character before its position.
    // Ending the selection at position + 1 makes that the character at position, so position must
    // be smaller than the length of the text.
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

/** Replaces the text by one paragraph of "abc" runs, run i with effects[i]; selects all. */
void SetRuns(CRtfEdit& edit, const UIntList& effects)
{
    edit.clear();
    QTextCursor c(edit.document());
    // Resets the paragraph format as well, so that alignment or bullets from earlier content don't
    // reach the new text.
    c.setBlockFormat(QTextBlockFormat());
    for (uint e : effects)
        c.insertText(QStringLiteral("abc"), FormatOf(e));
    // The range 0 to -1 selects everything. For two runs the selection then reads 0 to 6, as
    // effects() checks with runs.size() * 3.
    edit.SetSel(0, -1);
}

/** Replaces the text by one paragraph per alignment; selects all. */
void SetParagraphs(CRtfEdit& edit, const IntList& alignments)
{
    edit.clear();
    QTextCursor c(edit.document());
    for (int i = 0; i < alignments.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        // A block made by insertBlock() takes over the format of the one before it. Starting from
        // a new format for each paragraph keeps the alignments independent of one another.
        QTextBlockFormat f;
        // A value other than PFA_CENTER or PFA_RIGHT becomes left-aligned.
        f.setAlignment(alignments[i] == PFA_CENTER  ? Qt::AlignHCenter
                       : alignments[i] == PFA_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft);
        c.setBlockFormat(f);
        c.insertText(QStringLiteral("line %1").arg(i));
    }
    edit.SetSel(0, -1);
}

// Maps Qt's alignment back to the PFA_ values that SetParagraphs takes. The mask drops the
// vertical bits, which would spoil the comparison; whatever is neither centred nor right,
// justified text included, is reported as left.
int AlignmentOf(const QTextBlock& block)
{
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    return a == Qt::AlignHCenter ? PFA_CENTER : a == Qt::AlignRight ? PFA_RIGHT : PFA_LEFT;
}

// Reads the paragraph format at the current selection into a record of its own, apart from the
// shared one that the menu commands use. The mask must be set before the call, since it names the
// fields wanted.
SParaFormat ReadPara(const CRtfEdit& edit)
{
    SParaFormat pf;
    pf.dwMask = PFM_READ_MASK;
    edit.GetParaFormat(pf);
    return pf;
}

/** Gives the whole text one character format through the text child's own interface. */
void SetWholeFormat(CRtfEdit& edit, const SCharFormat& cf)
{
    // Leaves the whole text selected, so a case that needs another selection must set it after
    // this call.
    edit.SetSel(0, -1);
    SCharFormat all = cf;
    // The full mask applies every field of cf, also those the caller left at their defaults. The
    // caller's own record stays as it was.
    all.dwMask = CFM_ALL;
    edit.SetCharFormat(all);
}

} // namespace

void TestFormatMenu::menuItems()
{
    struct SItem
    {
        int nString; // 0 for a separator
        int nCommand;
    };
    // String id and command id in the order the menu shows them. Of the 22 entries 5 are
    // separators, which leaves 17 captions for the list below. Command 500 is the entry that opens
    // the colour submenu.
    const SItem expected[] = {
        {57635, 600}, {57634, 601}, {57637, 602}, {0, 0},       {50013, 321}, {0, 0},
        {50000, 300}, {50001, 301}, {50002, 302}, {50003, 303}, {50012, 500}, {50004, 311},
        {50005, 312}, {0, 0},       {50006, 304}, {50007, 310}, {0, 0},       {50008, 306},
        {50009, 307}, {50010, 309}, {0, 0},       {50011, 320},
    };
    const QStringList texts = {"Cut",
                               "Copy",
                               "Paste",
                               "Bull&et",
                               "&Bold",
                               "&Italic",
                               "&Underline",
                               "&Strike",
                               "Text c&olor",
                               "Use defaul&t Font",
                               "Ce&ntered",
                               "&Font...",
                               "Selected Font --> &Default font",
                               "&Load rtf text...",
                               "S&ave text in rtf...",
                               "&Print text...",
                               "Select back&ground..."};

    const QList<QAction*> actions = Menu().Menu()->actions();
    // The sizes must agree before the loop, which uses the same index for both arrays. QCOMPARE
    // leaves the function on a mismatch, so expected is not read past its end.
    QCOMPARE(actions.size(), int(std::size(expected)));
    int textIndex = 0;
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        // Counted from 1, so a failure message names the entry by its place in the menu.
        const QByteArray where = QByteArray::number(i + 1);
        if (expected[i].nString == 0) {
            QVERIFY2(a->isSeparator(), where);
            continue;
        }
        QVERIFY2(!a->isSeparator(), where);
        // textIndex advances only for entries with a caption, while i also counts separators. The
        // entry at i = 4, after the first separator, is therefore compared with texts[3],
        // "Bull&et".
        QCOMPARE(a->text(), texts[textIndex++]);
        // The literal above pins the wording and this line pins the string id. Either could change
        // without the other being noticed if only one were checked.
        QCOMPARE(a->text(), LoadString(expected[i].nString));
        QCOMPARE(a->data().toInt(), expected[i].nCommand);
        QCOMPARE(Menu().Action(expected[i].nCommand), a);
    }

    // "Text c&olor" opens the colour submenu.
    QAction* color = Menu().Action(CFormatMenu::ID_TEXT_COLOR);
    QCOMPARE(color->menu(), static_cast<QMenu*>(Menu().ColorMenu()));

    // The toggles show a check mark; the other commands do not.
    for (int id : {300, 301, 302, 303, 312, 321})
        QVERIFY2(Menu().Action(id)->isCheckable(), QByteArray::number(id));
    for (int id : {600, 601, 602, 304, 306, 307, 309, 310, 311, 320})
        QVERIFY2(!Menu().Action(id)->isCheckable(), QByteArray::number(id));
}

void TestFormatMenu::menuOwnedByTextChild()
{
    // The world is declared before the text children, so they are destroyed before the owner and
    // the registry they were built on. The other cases keep the same order.
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    // Made on the heap because the case deletes it halfway to see what happens to its menu.
    auto* other = new CRtfEdit(&w.owner, kRect, kId, w.registry);
    // Each text child has a menu of its own, the same at every showing.
    CFormatMenu& own = edit.FormatMenu();
    QCOMPARE(&edit.FormatMenu(), &own);
    QVERIFY(&other->FormatMenu() != &own);
    QVERIFY(other->FormatMenu().Menu() != own.Menu());
    QCOMPARE(other->FormatMenu().Menu()->actions().size(), own.Menu()->actions().size());
    // The menu goes with its text child.
    const QPointer<QMenu> otherMenu = other->FormatMenu().Menu();
    const QPointer<QMenu> otherColors = other->FormatMenu().ColorMenu();
    delete other;
    // QTRY_VERIFY keeps the event loop turning while it waits, so a menu released through
    // deleteLater() passes as well as one deleted at once. The QPointers turn null when the
    // objects die.
    QTRY_VERIFY(!otherMenu && !otherColors);
    QVERIFY(own.Menu()->actions().size() > 0);
}

void TestFormatMenu::colorMenuItems()
{
    const QStringList names = {"Black",       "Dark red", "Dark green", "Olive",
                               "Dark blue",   "Purple",   "Teal",       "Silver",
                               "Money green", "Sky blue", "Cream",      "Medium gray",
                               "Gray",        "Red",      "Green",      "Yellow"};
    CColorMenu* colors = Menu().ColorMenu();
    const QList<QAction*> actions = colors->actions();
    QCOMPARE(actions.size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(actions[i]->data().toInt(), 0x7000 + i);
        // Two number ranges describe one entry: 0x7000 + i is the command id, and 0x01000000 + i
        // is the colour value in its palette-index form. Entry 9 has command 0x7009 and colour
        // value 0x01000009.
        QCOMPARE(colors->ItemData(i), 0x01000000u + uint32_t(i));
        QCOMPARE(colors->ItemData(actions[i]), 0x01000000u + uint32_t(i));
        // Action() on the format menu also finds the entries of the submenu, so a caller needs
        // only the command id.
        QCOMPARE(Menu().Action(0x7000 + i), actions[i]);
        // The colour's name is what accessibility tools read out.
        QCOMPARE(actions[i]->text(), names[i]);
    }
    // Appending again adds nothing: the menu is built once.
    colors->AppendColorItems();
    QCOMPARE(colors->actions().size(), 16);
    // Index 16 is one past the last entry and yields 0, which no entry uses, as their values start
    // at 0x01000000.
    QCOMPARE(colors->ItemData(16), 0u);
}

void TestFormatMenu::colorSwatches()
{
    // Red, green and blue of the palette entries in the order of the menu. colors_data() holds the
    // same table, so a change to the palette has to be made in both.
    const QColor expected[16] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
        {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
        {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
        {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    };
    CColorMenu menu;
    menu.AppendColorItems();
    // popup() returns at once, where exec() would block. The menu has to be on screen before its
    // action geometry and its picture mean anything.
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QList<QAction*> actions = menu.actions();

    // Black, middle gray and yellow: a dark swatch, one for which a simple inverse gives no
    // contrast, and a bright saturated one.
    for (int hovered : {0, 12, 15}) {
        menu.setActiveAction(actions[hovered]);
        const QImage image = menu.grab().toImage();
        for (int i = 0; i < 16; ++i) {
            const QRect r = menu.actionGeometry(actions[i]);
            QCOMPARE(r.size(), QSize(50, 15));
            QCOMPARE(image.pixelColor(r.center()), expected[i]);
            // The swatch under the pointer is framed in a colour that stands out from it;
            // the others are their colour up to the edge.
            const QColor edge = image.pixelColor(r.left(), r.center().y());
            // The frame must differ by 64 in lightness or by 60 degrees in hue. On swatch 12, gray
            // 128, the inverted colour would be gray 127: a lightness difference of 1 and no hue
            // at all, which fails. On yellow, hue 60, a blue frame at hue 240 passes by hue alone.
            if (i == hovered)
                QVERIFY2(qAbs(edge.lightness() - expected[i].lightness()) >= 64 ||
                             qAbs(edge.hue() - expected[i].hue()) >= 60,
                         qPrintable(QString("swatch %1 frame %2").arg(i).arg(edge.name())));
            else
                QCOMPARE(edge, expected[i]);
        }
    }
    menu.hide();

    // Palette-index values and plain colour values.
    QCOMPARE(CColorMenu::ColorOf(0x01000000 + 9), QColor(166, 202, 240));
    QCOMPARE(CColorMenu::ColorOf(0x000000FF), QColor(255, 0, 0));
    // An arbitrary starting value, there to show that a failed lookup leaves the output untouched.
    uint32_t cr = 0x123456;
    QVERIFY(!CColorMenu::DefaultPaletteEntry(16, &cr));
    QCOMPARE(cr, 0x123456u);
}

void TestFormatMenu::states_data()
{
    // One bit mask per "abc" run, in the form FormatOf takes: 3 is bold and italic, 12 is
    // underline and strikeout.
    QTest::addColumn<UIntList>("runs");
    QTest::addColumn<int>("selFrom");
    QTest::addColumn<int>("selTo");
    // A PFA_ value as a plain number: 1 is left, 2 is right and 3 is centred.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("bulleted");
    QTest::addColumn<int>("clipboard"); // 0 empty, 1 text, 2 picture only
    QTest::addColumn<bool>("cutCopy");
    QTest::addColumn<bool>("paste");
    // Four separate flags, each 0 or 1, and not a bit mask like the runs column. The run {3} thus
    // belongs to {1, 1, 0, 0}.
    QTest::addColumn<UIntList>("checkedEffects"); // bold, italic, underline, strike
    QTest::addColumn<bool>("bulletChecked");
    QTest::addColumn<bool>("centredChecked");

    const UIntList none = {0, 0, 0, 0};
    QTest::newRow("insertion point, empty clipboard: no clipboard command")
        << UIntList{0} << 1 << 1 << 1 << false << 0 << false << false << none << false << false;
    QTest::newRow("selection, text on the clipboard: cut, copy and paste")
        << UIntList{0} << 0 << 3 << 1 << false << 1 << true << true << none << false << false;
    QTest::newRow("picture on the clipboard only: paste grayed")
        << UIntList{0} << 0 << 3 << 1 << false << 2 << true << false << none << false << false;
    QTest::newRow("bold italic selection") << UIntList{3} << 0 << 3 << 1 << false << 0 << true
                                           << false << UIntList{1, 1, 0, 0} << false << false;
    // With from and to both 2 there is only an insertion point inside "abc". The effect checks
    // then follow the text around it, while cut and copy stay off because nothing is selected.
    QTest::newRow("underlined struck text at the insertion point")
        << UIntList{12} << 2 << 2 << 1 << false << 0 << false << false << UIntList{0, 0, 1, 1}
        << false << false;
    QTest::newRow("bulleted centred paragraph")
        << UIntList{0} << 0 << 3 << 3 << true << 1 << true << true << none << true << true;
    QTest::newRow("right-aligned paragraph: not centred")
        << UIntList{0} << 0 << 3 << 2 << false << 0 << true << false << none << false << false;
}

void TestFormatMenu::states()
{
    QFETCH(UIntList, runs);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);
    QFETCH(int, alignment);
    QFETCH(bool, bulleted);
    QFETCH(int, clipboard);
    QFETCH(bool, cutCopy);
    QFETCH(bool, paste);
    QFETCH(UIntList, checkedEffects);
    QFETCH(bool, bulletChecked);
    QFETCH(bool, centredChecked);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetRuns(edit, runs);
    SParaFormat pf;
    pf.dwMask = PFM_ALIGNMENT | PFM_NUMBERING;
    pf.wAlignment = uint16_t(alignment);
    pf.wNumbering = bulleted ? PFN_BULLET : 0;
    // Acts on the selection that SetRuns left, which is the whole text. The selection of the row
    // is set only afterwards.
    QVERIFY(edit.SetParaFormat(pf));
    edit.SetSel(selFrom, selTo);

    QClipboard* clip = QGuiApplication::clipboard();
    // The clipboard is shared with the other tests in the process, so it is emptied before the row
    // fills it.
    clip->clear();
    if (clipboard == 1) {
        clip->setText("words");
    } else if (clipboard == 2) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clip->setImage(picture);
    }

    // States from an earlier showing must not stay.
    for (int id : {600, 601, 602, 304})
        Menu().Action(id)->setEnabled(!Menu().Action(id)->isEnabled());
    for (QAction* a : Menu().Menu()->actions())
        a->setChecked(!a->isChecked());
    // Called directly, without showing the menu, so no event loop and no user input is needed.
    Menu().UpdateStates(edit);

    QCOMPARE(Menu().Action(600)->isEnabled(), cutCopy);
    QCOMPARE(Menu().Action(601)->isEnabled(), cutCopy);
    QCOMPARE(Menu().Action(602)->isEnabled(), paste);
    QCOMPARE(Menu().Action(300)->isChecked(), bool(checkedEffects[0]));
    QCOMPARE(Menu().Action(301)->isChecked(), bool(checkedEffects[1]));
    QCOMPARE(Menu().Action(302)->isChecked(), bool(checkedEffects[2]));
    QCOMPARE(Menu().Action(303)->isChecked(), bool(checkedEffects[3]));
    QCOMPARE(Menu().Action(321)->isChecked(), bulletChecked);
    QCOMPARE(Menu().Action(312)->isChecked(), centredChecked);
    // The font command was flipped above as well. With no font dialog open it has to come back
    // enabled.
    QVERIFY(Menu().Action(304)->isEnabled());
    // The paragraph format was read into the shared record, as every menu command does.
    QCOMPARE(CRtfEdit::SharedParaFormat().wAlignment, uint16_t(alignment));
    clip->clear();
}

void TestFormatMenu::effects_data()
{
    QTest::addColumn<UIntList>("runs");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("times");
    QTest::addColumn<UIntList>("expected");

    // A mixed selection turns the effect on for every run, and only a uniform one turns it off. So
    // {1, 0} becomes {1, 1} after one bold command and {0, 0} after a second.
    QTest::newRow("partly bold: all bold") << UIntList{1, 0} << 300 << 1 << UIntList{1, 1};
    QTest::newRow("partly bold, twice: bold then plain")
        << UIntList{1, 0} << 300 << 2 << UIntList{0, 0};
    QTest::newRow("uniform bold: plain") << UIntList{1, 1} << 300 << 1 << UIntList{0, 0};
    QTest::newRow("plain: italic") << UIntList{0} << 301 << 1 << UIntList{2};
    // Only the bit of the command may change: 5 is bold plus underline, and taking underline (4)
    // away leaves 1.
    QTest::newRow("uniform underline off, bold kept")
        << UIntList{5, 5} << 302 << 1 << UIntList{1, 1};
    // Strikeout is 8 and is added to each run by itself: 9 stays 9, 1 becomes 9 and 0 becomes 8.
    QTest::newRow("mixed strike: on, each run's bold kept")
        << UIntList{9, 1, 0} << 303 << 1 << UIntList{9, 9, 8};
    QTest::newRow("italic over mixed italic and bold")
        << UIntList{2, 1} << 301 << 1 << UIntList{2, 3};
}

void TestFormatMenu::effects()
{
    QFETCH(UIntList, runs);
    QFETCH(int, command);
    QFETCH(int, times);
    QFETCH(UIntList, expected);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetRuns(edit, runs);
    edit.SetSel(0, -1);
    // Exec returns true when it knows the command, also if the user cancels a dialog it opens. It
    // does not tell whether the text changed, so the text is compared separately.
    for (int i = 0; i < times; ++i)
        QVERIFY(Menu().Exec(edit, w.registry, command));

    // Every run is three characters long, so run 1 covers positions 3 to 5. Checking each
    // character catches a format that stops short at a run border.
    for (int run = 0; run < expected.size(); ++run)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(EffectsOf(FormatAt(edit.document(), run * 3 + c)), uint32_t(expected[run]));
    // The selection is as it was.
    QCOMPARE(edit.GetSel().cpMin, 0);
    QCOMPARE(edit.GetSel().cpMax, int(runs.size() * 3));
    QCOMPARE(edit.toPlainText(), QString("abc").repeated(runs.size()));
}

void TestFormatMenu::emptySelectionFormatsWordAndTyping()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.clear();
    QTextCursor(edit.document()).insertText("hello world", FormatOf(0));
    // The insertion point stands inside "hello", after "he". Without a selection the command
    // formats the word around it.
    edit.SetSel(2, 2);

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_ITALIC));
    // "hello" takes positions 0 to 4, so the italic ends before the space at position 5 and
    // "world" stays plain.
    for (int i = 0; i < 11; ++i)
        QCOMPARE(EffectsOf(FormatAt(edit.document(), i)), i < 5 ? CFE_ITALIC : 0u);
    QCOMPARE(edit.GetSel().cpMin, 2);
    QCOMPARE(edit.GetSel().cpMax, 2);

    // The text typed next is italic too.
    QTest::keyClicks(&edit, "x");
    QCOMPARE(edit.toPlainText(), QString("hexllo world"));
    QCOMPARE(EffectsOf(FormatAt(edit.document(), 2)), CFE_ITALIC);
}

void TestFormatMenu::fontDialog_data()
{
    // Sizes are in twips, 1440 to the inch, and the dialog works in pixels at 96 to the inch, so
    // one pixel is 15 twips. A negative height gives the character height in pixels.
    QTest::addColumn<int>("twips");
    QTest::addColumn<uint>("effects");
    QTest::addColumn<int>("shownHeight");
    QTest::addColumn<int>("shownWeight");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("answerHeight");   // 0: as shown
    QTest::addColumn<int>("answerWeight");   // 0: as shown
    QTest::addColumn<int>("answerEffects");  // italic, underline, strike; -1: as shown
    QTest::addColumn<QString>("answerFace"); // empty: as shown
    QTest::addColumn<int>("answerColor");    // -1: as shown
    QTest::addColumn<int>("expectedTwips");
    QTest::addColumn<uint>("expectedEffects");
    QTest::addColumn<QString>("expectedFace");
    QTest::addColumn<uint>("expectedColor");

    const QString sans = "DejaVu Sans";
    const QString serif = "DejaVu Serif";
    const uint blue = 0x800000;
    // 320 twips are 21.33 pixels, shown as -21, and 21 * 15 gives 315 on the way back. OK on an
    // unchanged dialog therefore still shrinks the text a little. 300 twips are exactly 20 pixels
    // and survive the trip.
    QTest::newRow("OK unchanged on 16 points: 315 twips")
        << 320 << 1u << -21 << 700 << true << 0 << 0 << -1 << QString() << -1 << 315 << 1u << sans
        << blue;
    QTest::newRow("OK unchanged on 15 points: exact")
        << 300 << 0u << -20 << 400 << true << 0 << 0 << -1 << QString() << -1 << 300 << 0u << sans
        << blue;
    // Weight 700 gives bold, while 600 and 900 in the next two rows both clear it, even on text
    // that was bold before.
    QTest::newRow("weight 600: not bold") << 320 << 1u << -21 << 700 << true << 0 << 600 << -1
                                          << QString() << -1 << 315 << 0u << sans << blue;
    QTest::newRow("weight 900: not bold") << 320 << 1u << -21 << 700 << true << 0 << 900 << -1
                                          << QString() << -1 << 315 << 0u << sans << blue;
    QTest::newRow("weight 700 on plain text: bold")
        << 240 << 0u << -16 << 400 << true << 0 << 700 << -1 << QString() << -1 << 240 << 1u << sans
        << blue;
    // 10 points are 13.33 pixels, so the dialog answers -13, and 13 * 15 is 195 twips and not 200.
    QTest::newRow("new face and 10 points") << 320 << 1u << -21 << 700 << true << -13 << 0 << -1
                                            << serif << -1 << 195 << 1u << serif << blue;
    // The value 14 is italic, underline and strikeout (2 + 4 + 8). Bold is not part of this
    // column, because the dialog expresses it through the weight.
    QTest::newRow("effects and colour from the dialog")
        << 320 << 0u << -21 << 400 << true << 0 << 0 << 14 << QString() << 0x0000FF << 315 << 14u
        << sans << 0x0000FFu;
    QTest::newRow("Cancel: nothing changes") << 320 << 1u << -21 << 700 << false << -13 << 400 << 14
                                             << serif << 0x0000FF << 320 << 1u << sans << blue;
}

void TestFormatMenu::fontDialog()
{
    QFETCH(int, twips);
    QFETCH(uint, effects);
    QFETCH(int, shownHeight);
    QFETCH(int, shownWeight);
    QFETCH(bool, ok);
    QFETCH(int, answerHeight);
    QFETCH(int, answerWeight);
    QFETCH(int, answerEffects);
    QFETCH(QString, answerFace);
    QFETCH(int, answerColor);
    QFETCH(int, expectedTwips);
    QFETCH(uint, expectedEffects);
    QFETCH(QString, expectedFace);
    QFETCH(uint, expectedColor);

    SWorld w;
    // Takes the keyboard focus before the command runs, so the focus check at the end shows that
    // the command itself handed it to the text child.
    QLineEdit elsewhere(&w.owner);
    elsewhere.show();
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("some words");
    SCharFormat cf;
    cf.dwEffects = effects;
    cf.yHeight = twips;
    cf.crTextColor = 0x800000;
    cf.bPitchAndFamily = 0x22;
    cf.strFaceName = "DejaVu Sans";
    SetWholeFormat(edit, cf);
    // Selects "ome wo" in "some words". The characters at 0 and 8 lie outside and are compared at
    // the end to show that they kept their size.
    edit.SetSel(1, 7);
    w.owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.owner));
    elsewhere.setFocus();
    QTRY_VERIFY(elsewhere.hasFocus());

    SFontAnswers answers;
    answers.fnAnswer = [&](SChooseFont& c) {
        if (answerHeight)
            c.lf.lfHeight = answerHeight;
        if (answerWeight)
            c.lf.lfWeight = answerWeight;
        if (answerEffects >= 0) {
            c.lf.lfItalic = (answerEffects & CFE_ITALIC) ? 1 : 0;
            c.lf.lfUnderline = (answerEffects & CFE_UNDERLINE) ? 1 : 0;
            c.lf.lfStrikeOut = (answerEffects & CFE_STRIKEOUT) ? 1 : 0;
        }
        if (!answerFace.isEmpty()) {
            c.lf.strFaceName = answerFace;
            c.lf.lfPitchAndFamily = 0x12;
        }
        if (answerColor >= 0)
            c.rgbColors = uint32_t(answerColor);
        // On Cancel the request has still been edited above. The Cancel row thus shows that the
        // command drops those edits and doesn't just receive an unchanged request.
        return ok;
    };

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_FONT));

    // What the dialog was given.
    QCOMPARE(answers.aCalls.size(), 1);
    // A reference into the recorded list, which is valid as long as no further font request is
    // added to it.
    const SChooseFont& asked = answers.aCalls.first();
    QCOMPARE(answers.aOwners.first(), &w.owner);
    QCOMPARE(answers.aBusyDuring.first(), true);
    QCOMPARE(asked.Flags, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    QCOMPARE(asked.nFontType, SCREEN_FONTTYPE);
    QCOMPARE(asked.rgbColors, 0x800000u);
    QCOMPARE(asked.lf.lfHeight, shownHeight);
    QCOMPARE(asked.lf.lfWeight, shownWeight);
    QCOMPARE(asked.lf.lfItalic, uint8_t(0));
    QCOMPARE(asked.lf.lfCharSet, uint8_t(1));
    QCOMPARE(asked.lf.lfQuality, uint8_t(0));
    QCOMPARE(asked.lf.lfPitchAndFamily, uint8_t(0x22));
    QCOMPARE(asked.lf.strFaceName, QString("DejaVu Sans"));

    // What the selection became; the rest of the text is untouched.
    QVERIFY(!CFormatMenu::IsFontDialogOpen());
    QTRY_VERIFY(edit.hasFocus());
    QCOMPARE(edit.GetSel().cpMin, 1);
    QCOMPARE(edit.GetSel().cpMax, 7);
    const SCharFormat now = edit.GetCharFormat();
    // The selection was given one format throughout, so the read must report every attribute as
    // valid.
    QCOMPARE(now.dwMask, CFM_ALL);
    QCOMPARE(now.yHeight, expectedTwips);
    // The lowest four bits are bold, italic, underline and strikeout. Further flags in dwEffects
    // are left out of the comparison.
    QCOMPARE(now.dwEffects & 0xF, expectedEffects);
    QCOMPARE(now.strFaceName, expectedFace);
    QCOMPARE(now.crTextColor, expectedColor);
    QCOMPARE(RtfCodec::Twips(FormatAt(edit.document(), 0)), twips);
    QCOMPARE(RtfCodec::Twips(FormatAt(edit.document(), 8)), twips);
}

void TestFormatMenu::fontDialogBusy()
{
    SWorld w;
    QWidget otherNote;
    otherNote.resize(320, 220);
    otherNote.show();
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    CRtfEdit other(&otherNote, kRect, kId, w.registry);
    edit.setPlainText("first");
    other.setPlainText("second");
    edit.SetSel(0, -1);
    other.SetSel(0, -1);
    const SCharFormat otherBefore = other.GetCharFormat();

    // Records message boxes, so the case can show that a refused second font command stays silent.
    CScriptedAnswerer boxes;
    SFontAnswers answers;
    bool grayedInOtherNote = false;
    // Runs while the Exec call of the first note is still waiting for its dialog, so the calls on
    // the other note are nested in it. A second dialog would show up as a second entry in aCalls.
    answers.fnAnswer = [&](SChooseFont& c) {
        // While this dialog is open, the other note's menu offers no font dialog, and the
        // command, should it come, opens none.
        other.FormatMenu().UpdateStates(other);
        grayedInOtherNote = !other.FormatMenu().Action(CFormatMenu::ID_FONT)->isEnabled();
        other.FormatMenu().Exec(other, w.registry, CFormatMenu::ID_FONT);
        c.lf.lfHeight = -30;
        return true;
    };

    QVERIFY(edit.FormatMenu().Exec(edit, w.registry, CFormatMenu::ID_FONT));
    QCOMPARE(answers.aCalls.size(), 1);
    QVERIFY(grayedInOtherNote);
    QVERIFY(boxes.m_boxes.isEmpty());
    const SCharFormat otherAfter = other.GetCharFormat();
    QCOMPARE(otherAfter.yHeight, otherBefore.yHeight);
    QCOMPARE(otherAfter.dwEffects, otherBefore.dwEffects);
    // The answer of -30 pixels is 30 * 15 = 450 twips: the first note still gets its font although
    // the other one tried in between.
    QCOMPARE(edit.GetCharFormat().yHeight, 450);

    // Once it has closed, the font dialog is offered again.
    QVERIFY(!CFormatMenu::IsFontDialogOpen());
    other.FormatMenu().UpdateStates(other);
    QVERIFY(other.FormatMenu().Action(CFormatMenu::ID_FONT)->isEnabled());
    // Replaces the nested answer above, since this time the dialog is meant to open for the other
    // note and simply be cancelled.
    answers.fnAnswer = [](SChooseFont&) { return false; };
    QVERIFY(other.FormatMenu().Exec(other, w.registry, CFormatMenu::ID_FONT));
    QCOMPARE(answers.aCalls.size(), 2);
}

void TestFormatMenu::realFontDialog_data()
{
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("pick"); // the colour to pick; empty: as shown
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("expectedOk");
    QTest::addColumn<uint>("expectedColor");
    QTest::addColumn<QString>("expectedColorText");

    // Colour values keep blue in the highest of the three bytes, so 0x800000 is blue 128, which
    // the list calls "Navy". "Red" is 0x0000FF.
    QTest::newRow("OK as shown: everything kept")
        << 0x800000u << QString() << true << true << 0x800000u << "Navy";
    QTest::newRow("another colour picked")
        << 0x800000u << "Red" << true << true << 0x0000FFu << "Navy";
    // 0x123456 matches no colour of the list, so the dialog adds it as "Custom" and OK returns it
    // unchanged.
    QTest::newRow("a colour outside the list is offered as it is")
        << 0x123456u << QString() << true << true << 0x123456u << "Custom";
    QTest::newRow("Cancel: nothing changes")
        << 0x800000u << "Red" << false << false << 0x800000u << "Navy";
}

void TestFormatMenu::realFontDialog()
{
    QFETCH(uint, color);
    QFETCH(QString, pick);
    QFETCH(bool, ok);
    QFETCH(bool, expectedOk);
    QFETCH(uint, expectedColor);
    QFETCH(QString, expectedColorText);

    QWidget note;
    note.resize(320, 220);
    note.show();
    SChooseFont choose;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.nFontType = SCREEN_FONTTYPE;
    choose.rgbColors = color;
    choose.lf.lfHeight = -21; // 15.75 points, shown as 16
    choose.lf.lfWeight = FW_BOLD;
    choose.lf.lfItalic = 1;
    choose.lf.lfCharSet = 1;
    choose.lf.lfPitchAndFamily = 0x22;
    choose.lf.strFaceName = "DejaVu Sans";

    // Answers the dialog through its own controls once it is up; closes it should the
    // controls not be found, so that the test fails instead of waiting.
    QString shownColor;
    // Noted while the dialog is up and compared only as a pointer later, so it does not matter
    // that the dialog is closed by then.
    QWidget* dialogParent = nullptr;
    int tries = 0;
    // Must be started before ChooseFont, which does not return until the dialog closes. The ticks
    // are delivered by the dialog's own event loop.
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, this, [&] {
        // Looks for a visible dialog with a combo box named "family", which tells the font dialog
        // from other top-level windows.
        QDialog* dialog = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(top);
                d && d->isVisible() && d->findChild<QComboBox*>("family"))
                dialog = d;
        if (!dialog) {
            // 500 ticks of 10 ms allow the dialog about five seconds to appear.
            if (++tries > 500)
                driver.stop();
            return;
        }
        // Stopped before the dialog is touched, so a later tick can't press a button a second
        // time.
        driver.stop();
        dialogParent = dialog->parentWidget();
        auto* combo = dialog->findChild<QComboBox*>("color");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!combo || !buttons) {
            dialog->reject();
            return;
        }
        // Read before anything is picked, so it is the colour the dialog opened with. That is why
        // the row that picks "Red" still expects "Navy" here.
        shownColor = combo->currentText();
        if (!pick.isEmpty())
            combo->setCurrentIndex(combo->findText(pick));
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    driver.start();

    const bool result = Platform::ChooseFont(&note, choose);

    QCOMPARE(result, expectedOk);
    QCOMPARE(dialogParent, &note);
    QCOMPARE(shownColor, expectedColorText);
    QCOMPARE(choose.rgbColors, expectedColor);
    // The size, face and effects the user left alone come back as they went in.
    QCOMPARE(choose.lf.lfHeight, -21);
    QCOMPARE(choose.lf.lfWeight, FW_BOLD);
    QCOMPARE(choose.lf.lfItalic, uint8_t(1));
    QCOMPARE(choose.lf.lfUnderline, uint8_t(0));
    QCOMPARE(choose.lf.strFaceName, QString("DejaVu Sans"));
    QCOMPARE(choose.lf.lfPitchAndFamily, uint8_t(0x22));
}

void TestFormatMenu::fontDialogOutlivedByChild()
{
    SWorld w;
    // On the heap, because the callback deletes it. The QPointer turns null at that moment and
    // shows afterwards that the child is gone.
    QPointer<CRtfEdit> edit = new CRtfEdit(&w.owner, kRect, kId, w.registry);
    edit->setPlainText("text");
    edit->SetSel(0, -1);
    SFontAnswers answers;
    answers.fnAnswer = [&](SChooseFont&) {
        delete edit.data(); // the note went away while its dialog was open
        return true;
    };
    // The command runs on the menu from Menu() and not on the child's own, which would be deleted
    // along with the child while its Exec was still running. After the dialog returns, Exec must
    // notice the missing child, leave it alone and still lower the busy flag.
    QVERIFY(Menu().Exec(*edit, w.registry, CFormatMenu::ID_FONT));
    QVERIFY(edit.isNull());
    QVERIFY(!CFormatMenu::IsFontDialogOpen());
}

void TestFormatMenu::defaultFontStoredAndUsed()
{
    SWorld w;
    // Created before a default font is stored, so it starts with a different format and shows
    // later that the command changes an existing note.
    CRtfEdit older(&w.owner, kRect, kId, w.registry);
    older.setPlainText("older note");

    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("chosen format");
    SCharFormat cf;
    cf.dwEffects = CFE_ITALIC | CFE_UNDERLINE;
    cf.yHeight = 200;
    cf.yOffset = 40;
    cf.crTextColor = 0x0000FF;
    cf.bPitchAndFamily = 0x22;
    cf.strFaceName = "DejaVu Sans";
    SetWholeFormat(edit, cf);
    SParaFormat right;
    right.dwMask = PFM_ALIGNMENT;
    right.wAlignment = PFA_RIGHT;
    QVERIFY(edit.SetParaFormat(right));
    // The font to store is taken from the selection, so three characters of the uniformly
    // formatted text are enough.
    edit.SetSel(2, 5);

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_STORE_DEFAULT_FONT));

    const QString& key = RegKeys::Font;
    // Compares the names in order as well, so the order in which the values are written is part of
    // the check.
    QCOMPARE(w.registry.ValueNames(key), QStringList({"Effects", "Height", "Offset", "Color",
                                                      "PitchAndFamily", "Alignment", "FaceName"}));
    const struct
    {
        const char* pszName;
        uint32_t dwValue;
    } dwords[] = {{"Effects", 6},  {"Height", 200},          {"Offset", 40},
                  {"Color", 0xFF}, {"PitchAndFamily", 0x22}, {"Alignment", PFA_RIGHT}};
    // Checks the type and the number separately: a value stored as text could otherwise hide
    // behind a lenient read.
    for (const auto& d : dwords) {
        int type = 0;
        QByteArray bytes;
        QVERIFY(w.registry.QueryValue(key, d.pszName, 64, &type, &bytes));
        QCOMPARE(type, int(REG_DWORD));
        uint32_t value = 0;
        QVERIFY(w.registry.QueryDword(key, d.pszName, &value));
        QVERIFY2(value == d.dwValue, d.pszName);
    }
    int type = 0;
    QByteArray bytes;
    QVERIFY(w.registry.QueryValue(key, "FaceName", 64, &type, &bytes));
    QCOMPARE(type, int(REG_SZ));
    // The face name has 11 characters. The length of 12 makes QByteArray take in the zero that
    // ends the literal, as the stored string has to contain it.
    QCOMPARE(bytes, QByteArray("DejaVu Sans", 12)); // with its terminating zero
    // Storing changes nothing in the text.
    QCOMPARE(edit.GetSel().cpMin, 2);
    QCOMPARE(edit.GetSel().cpMax, 5);

    // A new note starts in the stored font.
    CRtfEdit fresh(&w.owner, kRect, kId, w.registry);
    // The new note has no text yet, so this is the format that the first typed character would
    // get.
    const SCharFormat typing = fresh.GetCharFormat();
    QCOMPARE(typing.yHeight, 200);
    QCOMPARE(typing.dwEffects & 0xF, uint32_t(CFE_ITALIC | CFE_UNDERLINE));
    QCOMPARE(typing.yOffset, 40);
    QCOMPARE(typing.crTextColor, 0xFFu);
    QCOMPARE(typing.bPitchAndFamily, uint8_t(0x22));
    QCOMPARE(typing.strFaceName, QString("DejaVu Sans"));
    QCOMPARE(ReadPara(fresh).wAlignment, PFA_RIGHT);

    // "Use defaul&t Font" gives an existing note's selection the stored font.
    older.SetSel(0, -1);
    // The stored default covers the paragraph as well as the characters: the older note becomes
    // right-aligned, which is checked through ReadPara below.
    QVERIFY(Menu().Exec(older, w.registry, CFormatMenu::ID_USE_DEFAULT_FONT));
    const SCharFormat used = older.GetCharFormat();
    QCOMPARE(used.dwMask, CFM_ALL);
    QCOMPARE(used.yHeight, 200);
    QCOMPARE(used.dwEffects & 0xF, uint32_t(CFE_ITALIC | CFE_UNDERLINE));
    QCOMPARE(used.crTextColor, 0xFFu);
    QCOMPARE(used.strFaceName, QString("DejaVu Sans"));
    QCOMPARE(ReadPara(older).wAlignment, PFA_RIGHT);
}

void TestFormatMenu::centred_data()
{
    QTest::addColumn<IntList>("alignments");
    QTest::addColumn<IntList>("expected");

    QTest::newRow("right-aligned: centred") << IntList{PFA_RIGHT} << IntList{PFA_CENTER};
    QTest::newRow("centred: left") << IntList{PFA_CENTER} << IntList{PFA_LEFT};
    QTest::newRow("left: centred") << IntList{PFA_LEFT} << IntList{PFA_CENTER};
    QTest::newRow("left and right: both centred")
        << IntList{PFA_LEFT, PFA_RIGHT} << IntList{PFA_CENTER, PFA_CENTER};
    // The first selected paragraph decides for all of them. Centred then right goes to left,
    // whereas left then right goes to centred. Bold and the other effects differ, as there a mixed
    // selection always turns the effect on.
    QTest::newRow("centred first, then right: both left")
        << IntList{PFA_CENTER, PFA_RIGHT} << IntList{PFA_LEFT, PFA_LEFT};
}

void TestFormatMenu::centred()
{
    QFETCH(IntList, alignments);
    QFETCH(IntList, expected);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetParagraphs(edit, alignments);
    const SCharRange before = edit.GetSel();

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_CENTERED));

    IntList now;
    // Walks the blocks of the document, so the list also fails to match if the command added or
    // removed a paragraph.
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        now << AlignmentOf(b);
    QCOMPARE(now, expected);
    QCOMPARE(edit.GetSel().cpMin, before.cpMin);
    QCOMPARE(edit.GetSel().cpMax, before.cpMax);
    Menu().UpdateStates(edit);
    // The check mark follows the first paragraph, in line with the rule by which the command
    // decides.
    QCOMPARE(Menu().Action(CFormatMenu::ID_CENTERED)->isChecked(), expected[0] == PFA_CENTER);
}

void TestFormatMenu::bullet_data()
{
    QTest::addColumn<bool>("bulleted");
    QTest::addColumn<int>("startIndent");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("expectedNumbering");
    QTest::addColumn<int>("expectedStartIndent");
    QTest::addColumn<int>("expectedOffset");

    // The offset is the distance from the bullet to the text. A paragraph without one gets 250,
    // and an offset that is already there, such as 400, is kept.
    QTest::newRow("no offset: bullet with an offset of 250") << false << 0 << 0 << 1 << 0 << 250;
    QTest::newRow("indented, no offset: bullet with 250, indent kept")
        << false << 600 << 0 << 1 << 600 << 250;
    QTest::newRow("offset of its own: bullet keeps it") << false << 0 << 400 << 1 << 0 << 400;
    // Turning the bullet off clears both indents, also a start indent of 300 that was set on
    // purpose. The indent the paragraph had before the bullet does not come back.
    QTest::newRow("bullet off: offset and start indent 0") << true << 300 << 250 << 0 << 0 << 0;
}

void TestFormatMenu::bullet()
{
    QFETCH(bool, bulleted);
    QFETCH(int, startIndent);
    QFETCH(int, offset);
    QFETCH(int, expectedNumbering);
    QFETCH(int, expectedStartIndent);
    QFETCH(int, expectedOffset);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetParagraphs(edit, {PFA_LEFT});
    SParaFormat pf;
    pf.dwMask = PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
    pf.wNumbering = bulleted ? PFN_BULLET : 0;
    pf.dxStartIndent = startIndent;
    pf.dxOffset = offset;
    QVERIFY(edit.SetParaFormat(pf));
    // Only an insertion point: a paragraph command needs no selection and takes the paragraph it
    // stands in.
    edit.SetSel(2, 2);

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_BULLET));

    const SParaFormat now = ReadPara(edit);
    QCOMPARE(int(now.wNumbering), expectedNumbering);
    QCOMPARE(now.dxStartIndent, expectedStartIndent);
    QCOMPARE(now.dxOffset, expectedOffset);
    // The paragraph has to belong to a real Qt list, not just report a numbering value.
    QCOMPARE(edit.document()->begin().textList() != nullptr, expectedNumbering == 1);
    QCOMPARE(edit.GetSel().cpMin, 2);
    // The bullet is paragraph formatting and must not appear as a character of the text.
    QCOMPARE(edit.toPlainText(), QString("line 0"));
}

// Bullets on thousands of selected paragraphs put them in lists of a bounded size, and off
// again take every one out; both reach the saved text.
void TestFormatMenu::bulletOnManyParagraphs()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit.setPlainText(lines.join(QLatin1Char('\n')));
    edit.SetSel(0, -1);

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_BULLET));
    // One flag per paragraph says whether it should be in a list. An empty string from ListFaults
    // stands for no difference found.
    QCOMPARE(ListFaults(*edit.document(), QList<bool>(2000, true)), QString());
    QTextDocument saved;
    // Written as RTF and read into a separate document, so the lists found there come from the
    // saved bytes and not from the edit's own document.
    QVERIFY(RtfCodec::Read(RtfCodec::Write(*edit.document()), &saved));
    QCOMPARE(ListFaults(saved, QList<bool>(2000, true)), QString());
    QCOMPARE(saved.toPlainText(), edit.toPlainText());

    // The selection still covers everything and each paragraph now has a bullet, so the same
    // command switches them off.
    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_BULLET));
    QCOMPARE(ListFaults(*edit.document(), QList<bool>(2000, false)), QString());
    // In RTF a \pntext group carries the bullet as plain text for readers that don't know lists.
    // None may remain once the bullets are off.
    QVERIFY(!RtfCodec::Write(*edit.document()).contains("\\pntext"));
}

void TestFormatMenu::clipboard_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("clipboardBefore");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");

    // The clipboard starts with "old", so finding "hello" there afterwards shows that the command
    // replaced it. Paste has to leave the clipboard as it was.
    QTest::newRow("cut") << 600 << "old"
                         << " world"
                         << "hello";
    QTest::newRow("copy") << 601 << "old"
                          << "hello world"
                          << "hello";
    QTest::newRow("paste over the selection") << 602 << "XY"
                                              << "XY world"
                                              << "XY";
}

void TestFormatMenu::clipboard()
{
    QFETCH(int, command);
    QFETCH(QString, clipboardBefore);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("hello world");
    // Selects "hello" without the space that follows, which is why the text left after a cut
    // begins with a space.
    edit.SetSel(0, 5);
    QGuiApplication::clipboard()->setText(clipboardBefore);

    QVERIFY(Menu().Exec(edit, w.registry, command));

    QCOMPARE(edit.toPlainText(), expectedText);
    QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
    QGuiApplication::clipboard()->clear();
}

void TestFormatMenu::colors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");

    const QColor palette[16] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
        {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
        {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
        {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    };
    for (int i = 0; i < 16; ++i)
        QTest::addRow("entry %d: %s", i, qPrintable(palette[i].name())) << i << palette[i];
}

void TestFormatMenu::colors()
{
    QFETCH(int, index);
    QFETCH(QColor, expected);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    // Bold text in the automatic colour, and the last word in a colour of its own.
    SetRuns(edit, {CFE_BOLD, CFE_BOLD | CFE_ITALIC});
    edit.SetSel(3, 6);
    SCharFormat green;
    // The mask limits the call to the colour, so the second run keeps its bold and italic. The
    // selection then spans two colours, and the command has to replace both.
    green.dwMask = CFM_COLOR;
    green.crTextColor = 0x00FF00;
    edit.SetCharFormat(green);
    edit.SetSel(0, -1);

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_FIRST_COLOR + index));

    for (int i = 0; i < 6; ++i) {
        const QTextCharFormat f = FormatAt(edit.document(), i);
        QCOMPARE(f.foreground().color(), expected);
        // Only the colour changes.
        QCOMPARE(EffectsOf(f), uint32_t(i < 3 ? CFE_BOLD : CFE_BOLD | CFE_ITALIC));
    }
    const SCharFormat now = edit.GetCharFormat();
    // The bit is set when the colour is the same across the selection, so its presence shows that
    // the green run was recoloured too.
    QVERIFY(now.dwMask & CFM_COLOR);
    QCOMPARE(FromColorRef(now.crTextColor), expected);
    // While CFE_AUTOCOLOR is set the text colour is not used, so choosing a colour has to clear
    // the flag as well.
    QCOMPARE(now.dwEffects & CFE_AUTOCOLOR, 0u);
}

void TestFormatMenu::plainRtfFiles()
{
    SWorld w;
    CScriptedAnswerer answers;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetRuns(edit, {CFE_BOLD, 0});
    const QString folder = w.env.Root() + "/files";
    QVERIFY(QDir().mkpath(folder));

    // Cancelled: nothing is written.
    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_SAVE_RTF));
    QCOMPARE(answers.m_fileDialogs.size(), 1);
    QCOMPARE(answers.m_fileDialogs[0].nKind, SFileDialogCall::Save);
    QCOMPARE(answers.m_fileDialogs[0].strFilter, LoadString(IDS_RTF_FILTER));
    QVERIFY(QDir(folder).isEmpty());

    // Saved: the RTF text alone, neither headed nor scrambled.
    const QString path = folder + "/saved.rtf";
    // Answers one dialog only, so each save or load below queues its own path first.
    answers.AnswerNextFileDialog(path);
    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_SAVE_RTF));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    QVERIFY2(rtf.startsWith("{\\rtf"), rtf.left(20));
    // A separate document, so the text and effects compared below can only have come from the
    // saved file.
    QTextDocument back;
    QVERIFY(RtfCodec::Read(rtf, &back));
    QCOMPARE(back.toPlainText(), QString("abcabc"));
    QCOMPARE(EffectsOf(FormatAt(&back, 0)), CFE_BOLD);
    QCOMPARE(EffectsOf(FormatAt(&back, 3)), 0u);

    // Loaded: replaces the whole text, without any header check.
    QTextDocument other;
    QTextCursor(&other).insertText("loaded words", FormatOf(CFE_ITALIC));
    const QString otherPath = folder + "/other.rtf";
    QFile file(otherPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(RtfCodec::Write(other));
    // Closing flushes the buffered bytes to disk. The load command opens the file by its path and
    // would otherwise find it empty or cut short.
    file.close();
    answers.AnswerNextFileDialog(otherPath);
    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_LOAD_RTF));
    QCOMPARE(answers.m_fileDialogs.last().nKind, SFileDialogCall::Open);
    QCOMPARE(answers.m_fileDialogs.last().strFilter, LoadString(IDS_RTF_FILTER));
    QCOMPARE(edit.toPlainText(), QString("loaded words"));
    QCOMPARE(EffectsOf(FormatAt(edit.document(), 0)), CFE_ITALIC);
    QVERIFY(edit.isVisible());
    QVERIFY(answers.m_boxes.isEmpty());
}

void TestFormatMenu::printRoutedToNote()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("to print");
    QList<SPrintDialogCall> calls;
    Platform::SetPrintDialogAnswerer([&](const SPrintDialogCall& call) {
        calls << call;
        // Returning false cancels the dialog, so nothing is sent to a printer.
        return false;
    });
    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_PRINT));
    // Reset before the checks below, because a failing QCOMPARE leaves the function at once and
    // the callback refers to the local list.
    Platform::SetPrintDialogAnswerer({});
    QCOMPARE(calls.size(), 1);
    // The note owns the print dialog.
    QCOMPARE(calls[0].pParent, &w.owner);
    QCOMPARE(edit.toPlainText(), QString("to print"));
}

void TestFormatMenu::selectBackground()
{
    SWorld w;
    // Moves the note away from the screen's origin, so that screen and note coordinates differ. A
    // point passed on without conversion would then not match.
    w.owner.move(100, 80);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    struct SCall
    {
        QWidget* pNote;
        QPoint pt;
    };
    QList<SCall> calls;
    // The text child tells its note; the note is the child's owner.
    auto listen = [&calls](CRtfEdit* text) {
        // The text child is also the context object, so the connection ends when the child is
        // destroyed.
        QObject::connect(text, &CRtfEdit::BackgroundRequested, text,
                         [&calls, text](const QPoint& point) {
                             calls << SCall{text->Owner(), point};
                         });
    };
    listen(&edit);
    QCursor::setPos(w.owner.mapToGlobal(QPoint(40, 60)));
    // Computed from where the pointer really is and not from the point asked for, since the
    // platform may not place it exactly there.
    const QPoint expected = w.owner.mapFromGlobal(QCursor::pos());

    QVERIFY(Menu().Exec(edit, w.registry, CFormatMenu::ID_SELECT_BACKGROUND));
    // Posted: the note takes the press once the command has returned.
    QVERIFY(calls.isEmpty());
    QTRY_COMPARE(calls.size(), 1);
    QCOMPARE(calls[0].pNote, &w.owner);
    QCOMPARE(calls[0].pt, expected);

    // A note that is gone before its turn comes takes nothing.
    auto* note = new QWidget;
    note->resize(200, 200);
    note->show();
    auto* child = new CRtfEdit(note, kRect, kId, w.registry);
    listen(child);
    QVERIFY(Menu().Exec(*child, w.registry, CFormatMenu::ID_SELECT_BACKGROUND));
    delete note;
    // Gives the posted request its chance to arrive after the note was deleted. The count must
    // stay at 1, the call from the first note.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(calls.size(), 1);

    // A text child without a note has nowhere to send it.
    CRtfEdit lone(nullptr, kRect, kId, w.registry);
    listen(&lone);
    // Exec still returns true without an owner: the command is known, it just has no effect.
    QVERIFY(Menu().Exec(lone, w.registry, CFormatMenu::ID_SELECT_BACKGROUND));
    QCoreApplication::processEvents();
    QCOMPARE(calls.size(), 1);
}

void TestFormatMenu::unknownCommand()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetRuns(edit, {CFE_BOLD});
    // Numbers next to or between the valid ones: 305 lies between 304 and 306, 603 follows paste,
    // and 0x6FFF and 0x7010 enclose the 16 colours from 0x7000 to 0x700F. 500 only opens the
    // submenu and does nothing by itself.
    for (int id : {0, 305, 500, 603, 0x7010, 0x6FFF})
        QVERIFY2(!Menu().Exec(edit, w.registry, id), QByteArray::number(id));
    QCOMPARE(EffectsOf(FormatAt(edit.document(), 0)), CFE_BOLD);
    QCOMPARE(edit.toPlainText(), QString("abc"));
}

void TestFormatMenu::runShowsMenuAndRunsChoice()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    SetRuns(edit, {0});
    edit.SetSel(1, 1);
    QGuiApplication::clipboard()->clear();

    // Chooses "&Bold" by its mnemonic once the menu is up, as a user would.
    bool sawMenu = false;
    // Starts as true, the opposite of what is expected, so the check below passes only if the
    // state was really read from the open menu.
    bool cutEnabled = true;
    QPoint shownAt;
    int tries = 0;
    // Started before Run, which does not return until the menu closes. The ticks arrive through
    // the menu's own event loop.
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, this, [&] {
        QMenu* menu = Menu().Menu();
        if (menu->isVisible()) {
            sawMenu = true;
            cutEnabled = Menu().Action(CFormatMenu::ID_CUT)->isEnabled();
            shownAt = menu->pos();
            // Stopped before the key is sent, so no further tick can act on the menu while the
            // choice is being handled.
            driver.stop();
            QTest::keyClick(menu, 'b');
            // Should the key not choose, the menu closes so that the test fails, not hangs.
            if (menu->isVisible())
                menu->close();
        } else if (++tries > 500) {
            driver.stop();
            menu->close();
        }
    });
    driver.start();
    const QPoint at = w.owner.mapToGlobal(QPoint(30, 40));
    Menu().Run(edit, w.registry, at);

    QVERIFY(sawMenu);
    // Nothing is selected, so Run must have updated the states before showing the menu: cut is
    // grayed.
    QVERIFY(!cutEnabled);
    QCOMPARE(shownAt, at);
    // The insertion point was at 1 inside "abc", so bold covers the whole word, as with a command
    // that is run directly through Exec.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(EffectsOf(FormatAt(edit.document(), i)), CFE_BOLD);
    QVERIFY(!Menu().Menu()->isVisible());
}

// Creates the QApplication that the widgets need and runs the slots. The .moc file has to be
// included after the class, because a Q_OBJECT class defined in a .cpp file gets its generated
// code that way.
QTEST_MAIN(TestFormatMenu)
#include "tst_formatmenu.moc"
