#include "platform/PasswordHash.h"
#include "tests/support/WelcomeNotes.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The program at home on a desktop, under Xvfb and driven with xdotool: notes that read
// under a dark theme, stored places kept through a run on a smaller screen, the keys of a
// note's text, a wrong personal code told, and a second start that returns at once.
class TestDeskX11 : public QObject
{
    Q_OBJECT
private slots:
    void darkThemeKeepsTheNotesReadable();
    void smallerScreenKeepsStoredPlaces();
    void keysInTheText();
    void wrongCodeIsTold();
    void secondStartReturnsAtOnce();
};

namespace {

const char* const kMessageBox = "^Plumtak$";
const char* const kTitlePrompt = "^Note resume...$";
const char* const kCodeDialog = "^Enter your confidential code...$";
const char* const kMenu = "^Formatting$";
const char* const kHelp = "Help$";
const char* const kConfig = "^Plumtak Configuration$";

/** The colour most pixels of the image have: the paper under the text. */
QColor Paper(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

/**
 * Of the pixels that are not paper (the letters, their smoothed edges), the share that
 * stands out clearly from it: most of them for text that reads, few for pale text.
 */
double ClearInk(const QImage& image, const QColor& paper)
{
    int ink = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.rgb() == paper.rgb())
                continue;
            ++ink;
            if (Contrast(c, paper) >= 3.0)
                ++clear;
        }
    return ink ? double(clear) / ink : 0.0;
}

/** A dark desktop palette, as a KDE user's colour scheme gives it to Qt programs. */
bool WriteDarkScheme(const QString& configHome)
{
    QDir().mkpath(configHome);
    QFile file(configHome + "/kdeglobals");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Colors:Window]\nBackgroundNormal=53,53,53\nForegroundNormal=238,238,238\n"
               "[Colors:View]\nBackgroundNormal=30,30,30\nForegroundNormal=238,238,238\n"
               "[Colors:Button]\nBackgroundNormal=53,53,53\nForegroundNormal=238,238,238\n"
               "[Colors:Selection]\nBackgroundNormal=42,130,218\nForegroundNormal=255,255,255\n");
    return true;
}

/** The welcome notes, stored as the first run leaves them. */
bool StoreWelcomeNotes(CX11Program& program)
{
    if (!CopyWelcomeTexts(program.Env().NoteDir()))
        return false;
    const auto records = WelcomeRecords();
    for (const auto& [id, record] : records)
        program.Store(id, record);
    return records.size() == 3;
}

/** Closes a window as its user does under a window manager: Alt+F4. */
void CloseWindow(const CXDisplay& display, const QString& window)
{
    display.Tool({"windowactivate", "--sync", window});
    display.Keys({"alt+F4"});
    QVERIFY(display.WaitForNoWindow(kHelp));
}

} // namespace

void TestDeskX11::darkThemeKeepsTheNotesReadable()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    QVERIFY(WriteDarkScheme(program.Env().ConfigHome()));
    program.SetEnv("QT_QPA_PLATFORMTHEME", "kde");
    program.SetEnv("KDE_SESSION_VERSION", "5");
    QVERIFY(StoreWelcomeNotes(program));
    QVERIFY(program.Start(3));
    QVERIFY(display.WaitForNoWindow(kMessageBox));

    // The notes' own paper with dark ink on it, the text and the title alike.
    const QString shot = program.Env().Root() + "/dark.png";
    QTRY_VERIFY_WITH_TIMEOUT(display.Screenshot(shot), 10000);
    const QImage screen(shot);
    QVERIFY(!screen.isNull());
    const QList<QColor> papers{QColor(0xff, 0xff, 0xc0), QColor(0xc8, 0xf0, 0xc8),
                               QColor(0xc8, 0xe6, 0xff)};
    const QStringList notes = display.Notes();
    QCOMPARE(notes.size(), 3);
    for (const QString& note : notes) {
        const QRect r = display.Geometry(note);
        // The text area without the edge where a scroll bar may show.
        const QImage text = screen.copy(r.adjusted(4, 4 + 19, -4 - 24, -4));
        const QImage title = screen.copy(QRect(r.left() + 4 + 125, r.top() + 4, 120, 19));
        for (const QImage& part : {text, title}) {
            const QColor paper = Paper(part);
            QVERIFY2(papers.contains(paper), qPrintable(paper.name()));
            const double clear = ClearInk(part, paper);
            QVERIFY2(
                clear >= 0.4,
                qPrintable(QStringLiteral("%1: %2 of the ink reads").arg(paper.name()).arg(clear)));
        }
    }

    // The theme is the desktop's all the same: a dialog shows it.
    display.Click(program.SlotPoint(notes[0], 4), 3);
    const QString config = display.WaitForWindow(kConfig);
    QVERIFY(!config.isEmpty());
    const QString dialogShot = program.Env().Root() + "/dialog.png";
    QTRY_VERIFY_WITH_TIMEOUT(display.Screenshot(dialogShot), 10000);
    const QRect d = display.Geometry(config);
    const QColor face = Paper(QImage(dialogShot).copy(d));
    QVERIFY2(Luminance(face) < 0.1, qPrintable(face.name()));
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow(kConfig));
    QVERIFY(program.Stop());
}

void TestDeskX11::smallerScreenKeepsStoredPlaces()
{
    // Notes stored on a screen of 2560 x 1600; this one is 1024 x 768.
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, QRect(1800, 1200, 230, 150), "Bottom right");
    program.StoreNormal(11, QRect(2200, 300, 230, 150), "Far right");
    program.StoreNormal(12, QRect(1400, 100, 230, 150), "To be dragged");
    const QStringList stored10 = program.Record(10);
    const QStringList stored11 = program.Record(11);
    const QStringList stored12 = program.Record(12);
    QVERIFY(program.Start(3));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QRect screen(0, 0, 1024, 768);
    for (const QString& note : display.Notes())
        QVERIFY(screen.contains(display.Geometry(note)));

    // The third note came back at the right edge, where the user drags it by its title.
    const QString dragged = program.NoteAt(QPoint(1024 - 230, 100));
    QVERIFY(!dragged.isEmpty());
    const QRect before = display.Geometry(dragged);
    const QPoint grab = program.ClientPoint(dragged, QPoint(180, 9));
    display.Drag(grab, {grab - QPoint(150, 150), grab - QPoint(300, 300)});
    QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(dragged).topLeft() != before.topLeft(), 10000);
    QVERIFY(program.Stop());

    // The one dragged has its new place; every other keeps the place stored for the big
    // screen.
    const QList<QStringList> storedBefore{stored10, stored11, stored12};
    int changed = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringList now = program.Record(10 + i);
        QCOMPARE(now.size(), storedBefore[i].size());
        if (now.mid(0, 4) != storedBefore[i].mid(0, 4)) {
            ++changed;
            QVERIFY(screen.contains(QRect(QPoint(now[0].toInt(), now[1].toInt()),
                                          QPoint(now[2].toInt() - 1, now[3].toInt() - 1))));
        } else {
            QCOMPARE(now.mid(4, 2), storedBefore[i].mid(4, 2)); // the reduced corner too
        }
    }
    QCOMPARE(changed, 1);
    QVERIFY(program.Record(12).mid(0, 4) != stored12.mid(0, 4));
}

void TestDeskX11::keysInTheText()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    REQUIRE_WINDOW_MANAGER(display, "openbox is needed to close the help window as a user does");
    program.StoreNormal(10, CX11Program::GridPlace(0), "Keys");
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString note = program.NoteAt(CX11Program::GridPlace(0).topLeft());
    QVERIFY(!note.isEmpty());
    display.Click(program.ClientPoint(note, QPoint(110, 60)));
    display.Type("hello");

    // The menu key and Shift+F10 open the formatting menu; Escape closes it.
    for (const QString& key : {QString("Menu"), QString("shift+F10")}) {
        display.Keys({key});
        QVERIFY2(!display.WaitForWindow(kMenu).isEmpty(), qPrintable(key));
        display.Keys({"Escape"});
        QVERIFY(display.WaitForNoWindow(kMenu));
    }

    // Shift+F1, then the stroke button: its help, and the title is not struck through.
    display.Keys({"shift+F1"});
    display.Click(program.SlotPoint(note, 3));
    const QString buttonHelp = display.WaitForWindow(kHelp);
    QVERIFY(!buttonHelp.isEmpty());
    CloseWindow(display, buttonHelp);

    // F1 in the text opens the note's help.
    display.Click(program.ClientPoint(note, QPoint(110, 60)));
    display.Keys({"F1"});
    const QString help = display.WaitForWindow(kHelp);
    QVERIFY(!help.isEmpty());
    CloseWindow(display, help);

    // Ctrl+N makes a new note, which asks for its title.
    display.Click(program.ClientPoint(note, QPoint(110, 60)));
    display.Keys({"ctrl+n"});
    const QString prompt = display.WaitForWindow(kTitlePrompt);
    QVERIFY(!prompt.isEmpty());
    display.Tool({"windowfocus", "--sync", prompt});
    display.Keys({"ctrl+a"});
    display.Type("From the keys");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kTitlePrompt));
    QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 2, 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.Text(10).trimmed(), QString("hello"));
    QCOMPARE(program.Record(10).value(6), QString("0")); // not struck through
    QCOMPARE(program.Record(11).value(11), QString("From the keys"));
}

void TestDeskX11::wrongCodeIsTold()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetString("YourCode", PasswordHash::Hash("Abc1"));
    program.StoreNormal(10, CX11Program::GridPlace(0), "Locked", 4096);
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));
    const QString note = program.NoteAt(CX11Program::GridPlace(0).topLeft());
    QVERIFY(!note.isEmpty());

    display.Click(program.ClientPoint(note, QPoint(110, 60)));
    const QString dialog = display.WaitForWindow(kCodeDialog);
    QVERIFY(!dialog.isEmpty());
    display.Type("abc1");
    display.Keys({"Return"});
    // Refused: the dialog stays, saying so, the wrong entry selected.
    QVERIFY(!display.WaitForNoWindow(kCodeDialog, 2000));
    const QString shot = program.Env().Root() + "/told.png";
    QVERIFY(display.Screenshot(shot));
    // The right code typed over the selection opens the note.
    display.Type("Abc1");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kCodeDialog));
    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(7), QString("0")); // unlocked and stored so
}

void TestDeskX11::secondStartReturnsAtOnce()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, CX11Program::GridPlace(0), "Running");
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox));

    // A second start from a terminal: it ends with exit code 0 while the running copy's
    // title prompt waits for the user.
    QProcess second;
    second.setProcessEnvironment(program.Environment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(PLUMTAK_BINARY, {});
    QVERIFY(second.waitForStarted(10000));
    QVERIFY2(second.waitForFinished(15000), "the second start waits for the title prompt");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QString prompt = display.WaitForWindow(kTitlePrompt);
    QVERIFY(!prompt.isEmpty());
    QVERIFY(program.IsRunning());

    // The prompt goes on in the running copy.
    display.Tool({"windowfocus", "--sync", prompt});
    display.Keys({"ctrl+a"});
    display.Type("Late title");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(kTitlePrompt));
    QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 2, 10000);
    QVERIFY(program.Stop());
    QCOMPARE(program.Record(11).value(11), QString("Late title"));
}

X_SCENARIO_MAIN(TestDeskX11)
#include "tst_deskx11.moc"
