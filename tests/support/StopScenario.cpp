#include "StopScenario.h"

#include "platform/PasswordHash.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace StopScenario {

namespace {

const QRect kNote(200, 150, 300, 220);
const char kTyped[] = "Groceries";

/** One copy of the program on a display of its own, and what it was asked to show. */
struct SRun
{
    int signalNumber = SIGTERM;
    std::unique_ptr<CXDisplay> display;
    std::unique_ptr<CX11Program> program;
    QString note;
};

// Every visible window with a name, menus included (Qt names every window it maps).
QSet<QString> VisibleWindows(const CXDisplay& d)
{
    QSet<QString> ids;
    for (const QString& id : d.Windows("."))
        ids.insert(id);
    for (const QString& id : d.Windows("^$"))
        ids.insert(id);
    return ids;
}

// Waits for a window that was not there before; its id, empty when none came.
QString WaitForNewWindow(const CXDisplay& d, const QSet<QString>& before, int timeoutMs = 10000)
{
    QString found;
    WaitUntil(
        [&] {
            for (const QString& id : VisibleWindows(d))
                if (found.isEmpty() && !before.contains(id))
                    found = id;
            return !found.isEmpty();
        },
        timeoutMs, 50);
    return found;
}

// Opens a window; its id, empty when it did not come.
using Opener = std::function<QString(const CXDisplay&, CX11Program&, const QString& note)>;

// A press of the given button at a client point of the note, and the window it opens.
Opener PressOpens(QPoint client, int button)
{
    return [client, button](const CXDisplay& d, CX11Program& p, const QString& note) {
        const QSet<QString> before = VisibleWindows(d);
        d.Click(p.ClientPoint(note, client), button);
        return WaitForNewWindow(d, before);
    };
}

// Gives the window the keyboard and types text (when any), then the keys.
void KeysTo(const CXDisplay& d, const QString& window, const QString& text, const QStringList& keys)
{
    d.Tool({"windowfocus", "--sync", window});
    if (!text.isEmpty())
        d.Type(text);
    d.Keys(keys);
}

// First opener, then keys to the window it opened, and the window the keys open.
Opener Then(Opener first, QStringList keys, std::function<QString(CX11Program&)> text = {})
{
    return [first, keys, text](const CXDisplay& d, CX11Program& p, const QString& note) {
        const QString opened = first(d, p, note);
        if (opened.isEmpty())
            return QString();
        const QSet<QString> before = VisibleWindows(d);
        KeysTo(d, opened, text ? text(p) : QString(), keys);
        return WaitForNewWindow(d, before);
    };
}

// A file that is no RTF text, for the load error.
QString BadFile(CX11Program& p)
{
    const QString path = p.Env().Home() + "/broken.rtf";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("this is no rtf text\n");
    return path;
}

const QList<QPair<QString, Opener>>& Table()
{
    static const Opener menu = PressOpens(QPoint(150, 120), 3);
    // "Select back&ground..." of the menu. A press the text leaves unaccepted may also
    // reach the note and ask for the dialog a second time, which 60008 refuses: that
    // refusal is answered, so the dialog alone stays.
    static const Opener background = [](const CXDisplay& d, CX11Program& p, const QString& note) {
        const QString opened = menu(d, p, note);
        if (opened.isEmpty())
            return QString();
        KeysTo(d, opened, QString(), {"g"});
        const QString dialog = d.WaitForWindow("^Background choice$");
        if (!d.Windows("^Plumtak$").isEmpty()) {
            KeysTo(d, d.Windows("^Plumtak$").first(), QString(), {"Return"});
            d.WaitForNoWindow("^Plumtak$");
        }
        return dialog;
    };
    static const QList<QPair<QString, Opener>> table = {
        {"formatting menu", menu},
        {"text colour submenu", Then(menu, {"o"})},
        {"font dialog", Then(menu, {"f"})},
        {"load file dialog", Then(menu, {"l"})},
        {"save file dialog", Then(menu, {"a"})},
        {"print dialog", Then(menu, {"p"})},
        {"load error box", Then(Then(menu, {"l"}), {"Return"}, &BadFile)},
        {"background dialog", background},
        {"colour dialog", Then(background, {"alt+e"})},
        {"alarm settings", PressOpens(QPoint(30, 9), 1)},
        {"send dialog", PressOpens(QPoint(50, 9), 1)},
        {"user parameters", Then(PressOpens(QPoint(50, 9), 1), {"alt+a"})},
        {"personal configuration", Then(PressOpens(QPoint(50, 9), 1), {"alt+y"})},
        {"confidential code dialog",
         [](const CXDisplay& d, CX11Program& p, const QString& note) {
             // Reduced with Ctrl, the note is locked; enlarging it asks for the code.
             d.Click(p.SlotPoint(note, 0), 1, {"ctrl"});
             WaitUntil([&] { return d.Geometry(note).height() <= 40; }, 10000, 50);
             const QSet<QString> before = VisibleWindows(d);
             d.Click(p.SlotPoint(note, 0, true));
             return WaitForNewWindow(d, before);
         }},
        {"title prompt", PressOpens(QPoint(200, 9), 3)},
        {"information dialog", PressOpens(QPoint(90, 9), 1)},
        {"delete question", PressOpens(QPoint(110, 9), 1)},
        {"stop question", PressOpens(QPoint(110, 9), 3)},
        {"configuration dialog", PressOpens(QPoint(90, 9), 3)},
        {"help", Then(background, {"alt+h"})},
    };
    return table;
}

} // namespace

QStringList Kinds()
{
    QStringList kinds;
    for (const auto& row : Table())
        kinds << row.first;
    return kinds;
}

void Run(const QString& kind, const QString& programFile)
{
    Opener open;
    for (const auto& row : Table())
        if (row.first == kind)
            open = row.second;
    QVERIFY2(open, qPrintable(kind));

    // A display of its own and the program's user, ready to start.
    const auto prepare = [&programFile](SRun& run) {
        run.program.reset();
        run.display = std::make_unique<CXDisplay>();
        if (run.display->Name().isEmpty())
            return false;
        run.program = std::make_unique<CX11Program>(*run.display, programFile);
        // A user who takes part in exchanges, so every window of sending can open.
        run.program->SetString("SharedDir", run.program->Env().SharedDir());
        run.program->SetString("CommMode", "1");
        // And who has a personal code, so that a note can be locked.
        run.program->SetString("YourCode", PasswordHash::Hash("1234"));
        run.program->StoreNormal(10, kNote, "Shopping");
        return run.program->StoreText(10, QString());
    };
    std::vector<SRun> runs;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        SRun run;
        run.signalNumber = s;
        if (!prepare(run))
            SKIP_WITHOUT_X("Xvfb and xdotool are needed to drive the program with a real pointer");
        runs.push_back(std::move(run));
    }
    // Side by side: the start-up takes its 3.5 s once for all of them.
    for (SRun& run : runs)
        QVERIFY(run.program->Launch());
    for (SRun& run : runs) {
        // A display that went away under a loaded machine is no fault of the program's:
        // that copy starts once more on a new one.
        if (!run.program->WaitForNotes(1) && !run.program->IsRunning() &&
            run.program->ExitCode() != 0) {
            QVERIFY(prepare(run));
            QVERIFY(run.program->Launch());
        }
        QVERIFY(run.program->WaitForNotes(1));
        QVERIFY(run.display->WaitForNoWindow("^Plumtak$")); // the splash has gone
        // Mapped first, then put at its place.
        WaitUntil([&] { return !(run.note = run.program->NoteAt(kNote.topLeft())).isEmpty(); },
                  10000, 50);
        QVERIFY(!run.note.isEmpty());
    }
    for (SRun& run : runs) {
        const CXDisplay& d = *run.display;
        // Typed into the note, so there is something that only a save keeps.
        d.Click(run.program->ClientPoint(run.note, QPoint(150, 120)));
        d.Type(kTyped);
        if (open(d, *run.program, run.note).isEmpty()) {
            const QString shot = QDir::tempPath() + "/plumtak-stop-" + kind + ".png";
            d.Screenshot(shot);
            QFAIL(qPrintable(QStringLiteral("%1 did not open (screen: %2)").arg(kind, shot)));
        }
    }
    for (SRun& run : runs) {
        QVERIFY(::kill(static_cast<pid_t>(run.program->ProcessId()), run.signalNumber) == 0);
        // It ends by itself, without anyone answering the window.
        QVERIFY2(run.program->WaitForEnd(5000), qPrintable(kind));
        QCOMPARE(run.program->ExitCode(), 0);
        QCOMPARE(run.program->Record(10).value(11), QString("Shopping"));
        QVERIFY2(run.program->Text(10).contains(kTyped), qPrintable(run.program->Text(10)));
        QCOMPARE(run.program->Dword("NotifyOn", 7), 0u);
    }
}

} // namespace StopScenario
