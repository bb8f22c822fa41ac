#include "editor/RtfCodec.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

// The program on a real X display, driven with the real pointer and keyboard: every row
// of the notes' mouse tables, from the press to what the stop saved.
class TestNoteX11 : public QObject
{
    Q_OBJECT
private slots:
    void leftPressesOnTheSlots();
    void rightPressesOnTheSlots();
    void formattingMenu();
    void typingAfterReduce();
    void rightPressDuringADrag();
    void underAWindowManager();
};

namespace {

// Four notes side by side, each one for a scenario; all of them normal and 230 x 150.
QRect Place(int i)
{
    return QRect(20 + 250 * (i % 4), 40 + 190 * (i / 4), 230, 150);
}

// Titles of the windows the notes open.
const char* const kMessageBox = "^Plumtak$";
const char* const kInfos = "^Infos$";
const char* const kConfig = "^Plumtak Configuration$";
const char* const kTitlePrompt = "^Note resume...$";
const char* const kNotifyList = "^Notifications list$";

// The titles of the windows open beside the notes and the program's "Create Note" window.
QStringList OpenWindows(const CXDisplay& display)
{
    QStringList titles = display.VisibleTitles();
    titles.removeAll(QStringLiteral("ANote"));
    titles.removeAll(QStringLiteral("Create Note"));
    titles.removeAll(QStringLiteral("Notifications list"));
    return titles;
}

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

/** Starts the program with one normal note at the first place; its window, empty on failure. */
QString StartWithOneNote(const CXDisplay& display, CX11Program& program, const QString& title)
{
    program.StoreNormal(10, Place(0), title);
    if (!program.Start(1) || !display.WaitForNoWindow(kMessageBox))
        return QString();
    return program.NoteAt(Place(0).topLeft());
}

} // namespace

void TestNoteX11::leftPressesOnTheSlots()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    for (int i = 0; i < 4; ++i)
        program.StoreNormal(10 + i, Place(i), QStringLiteral("Note %1").arg(i));
    QVERIFY(program.Start(4));
    QVERIFY(display.WaitForNoWindow(kMessageBox)); // the splash has gone
    QStringList note;
    for (int i = 0; i < 4; ++i)
        note << program.NoteAt(Place(i).topLeft());
    QVERIFY(!note.contains(QString()));

    // Slot 0 reduces the note to its strip.
    display.Click(program.SlotPoint(note[0], 0));
    QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(note[0]).height() < 40, 10000);

    // Slot 3 strikes the title through.
    display.Click(program.SlotPoint(note[1], 3));

    // Slot 4 shows the information; Escape closes it.
    display.Click(program.SlotPoint(note[2], 4));
    QVERIFY(!display.WaitForWindow(kInfos).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));

    // Slot 5 asks before deleting: Escape keeps the note, OK deletes it.
    display.Click(program.SlotPoint(note[3], 5));
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QCOMPARE(display.Notes().size(), 4);
    display.Click(program.SlotPoint(note[3], 5));
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Tab", "space"});
    QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 3, 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(7), QString("1"));
    QCOMPARE(program.Record(11).value(6), QString("1"));
    QCOMPARE(program.Record(11).value(7), QString("0"));
    QCOMPARE(program.Record(12).mid(6, 2), (QStringList{"0", "0"}));
    QVERIFY(program.Record(13).isEmpty());
    QVERIFY(!program.HasText(13));
}

void TestNoteX11::rightPressesOnTheSlots()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString note = StartWithOneNote(display, program, QStringLiteral("Right presses"));
    QVERIFY(!note.isEmpty());
    const QStringList before = program.Record(10);

    // Slots 0, 1 and 3 do nothing with the right button.
    for (int slot : {0, 1, 3})
        display.Click(program.SlotPoint(note, slot), 3);

    // Slot 2 shows the notification list (kept as a setting at the end).
    display.Click(program.SlotPoint(note, 2), 3);
    QVERIFY(!display.WaitForWindow(kNotifyList).isEmpty());

    // Slot 4 opens the configuration; Escape closes it.
    display.Click(program.SlotPoint(note, 4), 3);
    QVERIFY(!display.WaitForWindow(kConfig).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kConfig));

    // The title area asks for a new title.
    display.Click(program.ClientPoint(note, QPoint(180, 9)), 3);
    QVERIFY(!display.WaitForWindow(kTitlePrompt).isEmpty());
    display.Keys({"ctrl+a"});
    display.Type("Renamed");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kTitlePrompt));

    // Slot 5 asks whether to stop: Escape goes on, OK stops the program.
    display.Click(program.SlotPoint(note, 5), 3);
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QVERIFY(program.IsRunning());
    QCOMPARE(OpenWindows(display), QStringList()); // nothing else opened meanwhile
    display.Click(program.SlotPoint(note, 5), 3);
    QVERIFY(!display.WaitForWindow(kMessageBox).isEmpty());
    display.Keys({"Tab", "space"});
    QVERIFY(program.WaitForEnd());
    QCOMPARE(program.ExitCode(), 0);

    QStringList after = program.Record(10);
    QCOMPARE(after.value(11), QString("Renamed"));
    after[11] = before.value(11);
    // An own note's moment is the time it was loaded: a record written in this run has it.
    after[13] = before.value(13);
    QCOMPARE(after, before);
    QCOMPARE(program.Dword("NotifyOn"), 1u);
}

void TestNoteX11::formattingMenu()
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
    QCOMPARE(OpenWindows(display), QStringList{"Infos"});
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));

    // "Select background..." opens the background dialog once, with nothing over it.
    QVERIFY(TextMenu(display, program, note[0], {"g"}));
    QVERIFY(!display.WaitForWindow(kBackground).isEmpty());
    QCOMPARE(OpenWindows(display), QStringList{"Background choice"});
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

void TestNoteX11::typingAfterReduce()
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

void TestNoteX11::rightPressDuringADrag()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString note = StartWithOneNote(display, program, QStringLiteral("Dragged"));
    QVERIFY(!note.isEmpty());

    // Held by the title, the note gets a right press on its title, then is let go.
    const QPoint title = program.ClientPoint(note, QPoint(180, 9));
    display.Tool({"mousemove", QString::number(title.x()), QString::number(title.y()),
                  "mousedown", "1", "mousemove", QString::number(title.x() + 100),
                  QString::number(title.y() + 100), "click", "3", "mousemove",
                  QString::number(title.x() + 200), QString::number(title.y() + 150),
                  "mouseup", "1"});
    const QPoint landed = Place(0).topLeft() + QPoint(200, 150);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(note).topLeft(), landed, 10000);
    // With no button held, the note stays where it was let go.
    display.Tool({"mousemove", "900", "700", "mousemove", "950", "720"});
    display.Click(program.SlotPoint(note, 4));
    QVERIFY(!display.WaitForWindow(kInfos).isEmpty());
    QCOMPARE(OpenWindows(display), QStringList{"Infos"}); // no title prompt came
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));
    QCOMPARE(display.Geometry(note).topLeft(), landed);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).mid(0, 2),
             (QStringList{QString::number(landed.x()), QString::number(landed.y())}));
    QCOMPARE(program.Record(10).value(11), QString("Dragged"));
}

void TestNoteX11::underAWindowManager()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        QSKIP("openbox and xprop are needed to run under a window manager");
    CX11Program program(display, PLUMTAK_BINARY);
    // Far apart: a dialog of the first leaves the second in sight.
    const QRect places[] = {QRect(20, 420, 230, 150), QRect(700, 40, 230, 150)};
    for (int i = 0; i < 2; ++i)
        program.StoreNormal(10 + i, places[i], QStringLiteral("Managed %1").arg(i));
    QVERIFY(program.Start(2));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString first = program.NoteAt(places[0].topLeft());
    const QString second = program.NoteAt(places[1].topLeft());
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    // A short click on the sizing border of the note that is not active: the release
    // ends the resize, so moving the pointer afterwards changes nothing.
    const QRect r = display.Geometry(first);
    const QPoint border(r.right() - 1, r.top() + 70);
    display.Click(border);
    display.Tool({"mousemove", QString::number(border.x() + 80), QString::number(border.y()),
                  "mousemove", QString::number(border.x() + 120),
                  QString::number(border.y() + 30)});
    // A click elsewhere shows the pointer's moves were all seen meanwhile.
    display.Click(program.SlotPoint(second, 3));
    display.Click(program.SlotPoint(second, 3));
    QCOMPARE(display.Geometry(first), r);
    // A real drag of the border does resize.
    display.Drag(border, {border + QPoint(30, 0), border + QPoint(60, 0)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(first).width(), r.width() + 60, 10000);

    // One note's information open, the other's information button asks for the one
    // at a time: the message is reachable and the first dialog stays.
    display.Click(program.SlotPoint(first, 4));
    const QString infos = display.WaitForWindow(kInfos);
    QVERIFY(!infos.isEmpty());
    display.Click(program.SlotPoint(second, 4));
    const QString box = display.WaitForWindow(kMessageBox);

    QVERIFY(!box.isEmpty());
    display.Tool({"windowactivate", "--sync", box});
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    QCOMPARE(display.Windows(kInfos), QStringList{infos});
    display.Tool({"windowactivate", "--sync", infos});
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kInfos));

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(2).toInt() - program.Record(10).value(0).toInt(),
             r.width() + 60);
}

QTEST_GUILESS_MAIN(TestNoteX11)
#include "tst_notex11.moc"
