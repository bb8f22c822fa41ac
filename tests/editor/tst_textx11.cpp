#include "editor/RtfCodec.h"
#include "tests/support/TextFormats.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

// The notes' text on a real X display, driven with the real pointer and keyboard: the
// formatting menu's commands and the keys a reduced note must not take, each followed to
// the saved text.
class TestTextX11 : public QObject
{
    Q_OBJECT
private slots:
    void formattingMenu();
    void typingAfterReduce();
    void longListCopyTypeDelete();
};

namespace {

QRect Place(int i)
{
    return CX11Program::GridPlace(i);
}

const char* const kMessageBox = "^Plumtak$";
const char* const kInfos = "^Infos$";
const char* const kBackground = "^Background choice$";
const char* const kFontDialog = "^Plumtak$";
const char* const kMenu = "^Formatting$";

/** The character format of the saved text of a note at a position. */
QTextCharFormat SavedFormat(const CX11Program& program, int id, int position = 1)
{
    QTextDocument doc;
    if (!program.ReadText(id, &doc))
        return {};
    QTextCursor c(&doc);
    c.setPosition(position);
    return c.charFormat();
}

/**
 * Right-clicks the text of a note and, once its menu is up, answers it with keys; waits
 * until the menu has gone. False when no menu came or it stayed.
 */
bool TextMenu(const CXDisplay& display, const CX11Program& program, const QString& note,
              const QStringList& keys)
{
    display.Click(program.ClientPoint(note, QPoint(110, 60)), 3);
    if (display.WaitForWindow(kMenu).isEmpty())
        return false;
    display.Keys(keys);
    return display.WaitForNoWindow(kMenu);
}

} // namespace

void TestTextX11::formattingMenu()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    for (int i = 0; i < 8; ++i) {
        program.StoreNormal(10 + i, Place(i), QStringLiteral("Menu %1").arg(i));
        program.StoreText(10 + i, QStringLiteral("abc"));
    }
    {
        // The default note font, in a face the system may not have.
        QTextDocument doc;
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Times New Roman")});
        format.setFontWeight(QFont::Bold);
        RtfCodec::SetTwips(format, 320);
        QTextCursor(&doc).insertText(QStringLiteral("abc"), format);
        QVERIFY(program.StoreText(12, doc));
    }
    const QString rtfIn = program.Env().Home() + "/in.rtf";
    const QString rtfOut = program.Env().Home() + "/out.rtf";
    {
        QFile in(rtfIn);
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Loaded from a file\\par}");
    }
    QVERIFY(program.Start(8));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QStringList note;
    for (int i = 0; i < 8; ++i)
        note << program.NoteAt(Place(i).topLeft());
    QVERIFY(!note.contains(QString()));
    auto selectAll = [&](int i) {
        display.Click(program.SlotPoint(note[i], 3)); // strikes, and takes the keyboard
        display.Click(program.SlotPoint(note[i], 3));
        display.Click(program.ClientPoint(note[i], QPoint(110, 60)));
        display.Keys({"ctrl+a"});
    };

    // A right press in the text opens its menu; Escape closes it and nothing else opens.
    QVERIFY(TextMenu(display, program, note[0], {"Escape"}));
    // The next window to open is the one asked for: the press was not the note's.
    display.Click(program.SlotPoint(note[0], 4));
    QVERIFY(!display.WaitForWindow(kInfos).isEmpty());
    QCOMPARE(program.OpenWindows(), QStringList{"Infos"});
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));

    // "Select background..." opens the background dialog once, with nothing over it.
    QVERIFY(TextMenu(display, program, note[0], {"g"}));
    QVERIFY(!display.WaitForWindow(kBackground).isEmpty());
    QCOMPARE(program.OpenWindows(), QStringList{"Background choice"});
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kBackground));

    // The effects, the centring and the bullet on the whole text.
    selectAll(1);
    for (const char* key : {"b", "i", "u", "s", "n", "e"})
        QVERIFY2(TextMenu(display, program, note[1], {key}), key);

    // The font dialog, OK at once with Return: the face and effects stay.
    selectAll(2);
    QVERIFY(TextMenu(display, program, note[2], {"f"}));
    QVERIFY(!display.WaitForWindow(kFontDialog).isEmpty());
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kFontDialog));

    // Copy, then paste at the end (the grayed items are passed over).
    selectAll(3);
    QVERIFY(TextMenu(display, program, note[3], {"Down", "Down", "Return"}));
    display.Keys({"ctrl+End"});
    QVERIFY(TextMenu(display, program, note[3], {"Down", "Return"}));

    // A colour of the submenu: its second entry.
    selectAll(4);
    QVERIFY(TextMenu(display, program, note[4], {"o", "Down", "Return"}));

    // Loading and saving a plain RTF file through the file dialog.
    QVERIFY(TextMenu(display, program, note[5], {"l"}));
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"ctrl+a"});
    display.Type(rtfIn);
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QVERIFY(TextMenu(display, program, note[6], {"a"}));
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"ctrl+a"});
    display.Type(rtfOut);
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rtfOut), 10000);

    QVERIFY(program.Stop());
    const QTextCharFormat effects = SavedFormat(program, 11);
    QVERIFY(effects.fontWeight() >= QFont::Bold);
    QVERIFY(effects.fontItalic());
    QVERIFY(effects.fontUnderline());
    QVERIFY(effects.fontStrikeOut());
    {
        QTextDocument doc;
        QVERIFY(program.ReadText(11, &doc));
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QVERIFY(doc.begin().textList());
    }
    const QTextCharFormat font = SavedFormat(program, 12);
    QCOMPARE(font.fontFamilies().toStringList().value(0), QString("Times New Roman"));
    QVERIFY(font.fontWeight() >= QFont::Bold);
    QCOMPARE(RtfCodec::Twips(font), 315);
    QCOMPARE(program.Text(13), QString("abcabc"));
    QCOMPARE(SavedFormat(program, 14).foreground().color(), QColor(128, 0, 0));
    QCOMPARE(program.Text(15), QString("Loaded from a file"));
    QFile out(rtfOut);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QVERIFY(out.readAll().startsWith("{\\rtf1"));
    QCOMPARE(program.Text(10), QString("abc"));
    QCOMPARE(program.Record(10).value(8), QString("1")); // its background as it was
}

void TestTextX11::typingAfterReduce()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    for (int i = 0; i < 2; ++i) {
        program.StoreNormal(10 + i, Place(i), QStringLiteral("Typed %1").arg(i));
        program.StoreText(10 + i, QStringLiteral("kept"));
    }
    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString plain = program.NoteAt(Place(0).topLeft());
    const QString locked = program.NoteAt(Place(1).topLeft());
    QVERIFY(!plain.isEmpty() && !locked.isEmpty());

    // Typing into the text, then reducing (with Ctrl: locking) and typing on.
    for (const QString& note : {plain, locked}) {
        display.Click(program.SlotPoint(note, 3));
        display.Click(program.SlotPoint(note, 3));
        display.Click(program.ClientPoint(note, QPoint(110, 60)));
        display.Keys({"ctrl+End"});
        display.Type("!");
        display.Click(program.SlotPoint(note, 0), 1,
                      note == locked ? QStringList{"ctrl"} : QStringList{});
        QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(note).height() < 40, 10000);
        display.Type("lost");
        display.Keys({"ctrl+a", "Delete", "BackSpace"});
    }

    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10), QString("kept!"));
    QCOMPARE(program.Text(11), QString("kept!"));
    QCOMPARE(program.Record(11).value(7), QString("4097")); // reduced and locked
}

// Notes holding lists of 20 000 items restore; one is copied whole into a third note and
// takes a new item typed at its end, another loses its whole text to the Delete key; each
// saves what was done to it.
void TestTextX11::longListCopyTypeDelete()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    constexpr int kItems = 20000;
    QTextDocument list;
    QVERIFY(RtfCodec::Read(ItemsRtf(kItems, [](int) { return true; }), &list));
    program.StoreNormal(10, Place(0), QStringLiteral("Typed into"));
    QVERIFY(program.StoreText(10, list));
    program.StoreNormal(11, Place(1), QStringLiteral("Deleted"));
    QVERIFY(program.StoreText(11, list));
    program.StoreNormal(12, Place(2), QStringLiteral("Pasted into"));
    QVERIFY(program.StoreText(12, QStringLiteral("replaced")));
    QVERIFY(program.Start(3));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QStringList note;
    for (int i = 0; i < 3; ++i)
        note << program.NoteAt(Place(i).topLeft());
    QVERIFY(!note.contains(QString()));

    // Keys go where the program has put the focus, which it does once it is done with
    // what came before: each click waits for it.
    auto clickText = [&](int i) {
        display.Click(program.ClientPoint(note[i], QPoint(110, 60)));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromLatin1(display.Tool({"getwindowfocus"})).trimmed(),
                                  note[i], 30000);
    };
    clickText(0);
    display.Keys({"ctrl+a", "ctrl+c"});
    clickText(2);
    display.Keys({"ctrl+a", "ctrl+v"});
    clickText(0);
    // The note pasted into saved itself as it lost the focus.
    QTRY_VERIFY_WITH_TIMEOUT(program.Text(12).endsWith(QStringLiteral("item %1").arg(kItems - 1)),
                             30000);
    display.Keys({"ctrl+End", "Return"});
    display.Type(QStringLiteral("item %1").arg(kItems));
    clickText(1);
    display.Keys({"ctrl+a", "Delete"});
    // Going back to the first note makes the one in use save itself.
    clickText(0);
    QTRY_COMPARE_WITH_TIMEOUT(program.Text(11), QString(), 30000);

    QVERIFY(program.Stop());
    QTextDocument typed;
    QVERIFY(program.ReadText(10, &typed));
    QCOMPARE(ListFaults(typed, QList<bool>(kItems + 1, true)), QString());
    QCOMPARE(typed.lastBlock().text(), QStringLiteral("item %1").arg(kItems));
    QCOMPARE(typed.findBlockByNumber(kItems - 1).text(), QStringLiteral("item %1").arg(kItems - 1));
    QTextDocument pasted;
    QVERIFY(program.ReadText(12, &pasted));
    QCOMPARE(ListFaults(pasted, QList<bool>(kItems, true)), QString());
    QCOMPARE(pasted.toPlainText(), list.toPlainText());
    QTextDocument deleted;
    QVERIFY(program.ReadText(11, &deleted));
    QCOMPARE(deleted.blockCount(), 1);
    QCOMPARE(deleted.toPlainText(), QString());
}

X_SCENARIO_GUILESS_MAIN(TestTextX11)
#include "tst_textx11.moc"
