#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QProcess>
#include <QTest>

// The first run and the first seconds of a start, on a real display: the first-run
// dialog answered or stopped, starts handed over meanwhile, the welcome notes.
class TestFirstRunX11 : public QObject
{
    Q_OBJECT
private slots:
    void welcomeNotesInstalledOnce();
    void handOverDuringTheFirstRunDialog();
    void handOverBeforeTheStartUpTick();
    void shortNameThatCannotNameAFile();
};

namespace {

const char kInit[] = "^Plumtak initialization...$";
const char kBox[] = "^Plumtak$";
const char kPrompt[] = "^Note resume...$";
const char kCreateNote[] = "^Create Note$";

// The user has not given a name yet: the start shows the first-run dialog.
void ForgetUser(const CX11Program& program)
{
    CRegistry reg;
    QVERIFY(reg.Open(program.Env().RegistryPath()));
    reg.DeleteValue(RegKeys::Root, "YourName");
    reg.DeleteValue(RegKeys::Root, "YourRealName");
}

// Starts the program for a user without a name yet; its first-run dialog, empty when it
// did not come.
QString StartFirstRun(const CXDisplay& display, CX11Program& program)
{
    CRegistry reg;
    if (!reg.Open(program.Env().RegistryPath()))
        return QString();
    reg.DeleteValue(RegKeys::Root, "YourName");
    reg.DeleteValue(RegKeys::Root, "YourRealName");
    reg.Close();
    return program.Launch() ? display.WaitForWindow(kInit, 20000) : QString();
}

QString StoredName(const CX11Program& program)
{
    CRegistry reg;
    QString name;
    if (reg.Open(program.Env().RegistryPath()))
        reg.QueryString(RegKeys::Root, "YourName", 1024, &name);
    return name;
}

// Gives the window the keyboard, then types text and presses the keys.
void KeysTo(const CXDisplay& d, const QString& window, const QString& text, const QStringList& keys)
{
    d.Tool({"windowfocus", "--sync", window});
    if (!text.isEmpty())
        d.Type(text);
    if (!keys.isEmpty())
        d.Keys(keys);
}

// A second start of the program for the same user, as the desktop makes it.
void StartSecond(QProcess& second, const CXDisplay& display, const CX11Program& program)
{
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("XDG_CONFIG_HOME", program.Env().ConfigHome());
    pe.insert("XDG_DATA_HOME", program.Env().DataHome());
    pe.insert("XDG_RUNTIME_DIR", program.Env().RuntimeDir());
    pe.insert("HOME", program.Env().Home());
    pe.insert("QT_QPA_PLATFORM", "xcb");
    pe.insert("DISPLAY", display.Name());
    pe.remove("WAYLAND_DISPLAY");
    second.setProcessEnvironment(pe);
    second.start(PLUMTAK_BINARY, {"/home/anne/New note.QZ1"});
}

// Cancels the first-run dialog and answers the message that follows.
bool CancelFirstRun(const CXDisplay& d)
{
    const QString dialog = d.WaitForWindow(kInit, 20000);
    if (dialog.isEmpty())
        return false;
    KeysTo(d, dialog, QString(), {"Escape"});
    const QString box = d.WaitForWindow(kBox);
    if (box.isEmpty())
        return false;
    KeysTo(d, box, QString(), {"Return"});
    return d.WaitForNoWindow(kInit);
}

// Once the start is over (the "Create Note" window is its restore's last step), the
// number of notes on screen reaches count; the number they had when it did not.
int NotesOnceStarted(const CXDisplay& d, int count)
{
    if (d.WaitForWindow(kCreateNote, 20000).isEmpty())
        return -1;
    int seen = -1;
    WaitUntil([&] { return (seen = int(d.Notes().size())) == count; }, 10000, 50);
    return seen;
}

// The numbers of the notes stored.
QStringList StoredNotes(const CX11Program& program)
{
    CRegistry reg;
    return reg.Open(program.Env().RegistryPath()) ? reg.ValueNames(RegKeys::Notes) : QStringList();
}

} // namespace

void TestFirstRunX11::welcomeNotesInstalledOnce()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    ForgetUser(program);

    // A start whose first-run dialog is cancelled, showing count notes.
    const auto cancelledStart = [&](int count) {
        return program.Launch() && CancelFirstRun(display) &&
               NotesOnceStarted(display, count) == count;
    };

    // A first run cancelled: the welcome notes come, each once.
    QVERIFY(cancelledStart(3));
    QVERIFY(program.Stop());
    QCOMPARE(StoredNotes(program), (QStringList{"5", "6", "7"}));

    // Cancelled again: the same three notes come back, not three more.
    QVERIFY(cancelledStart(3));
    // The user deletes one of them.
    const QString doomed = display.Notes().value(0);
    display.Click(program.SlotPoint(doomed, 5));
    const QString box = display.WaitForWindow(kBox);
    QVERIFY(!box.isEmpty());
    KeysTo(display, box, QString(), {"Tab", "space"});
    QTRY_COMPARE_WITH_TIMEOUT(display.Notes().size(), 2, 10000);
    QVERIFY(program.Stop());
    QCOMPARE(StoredNotes(program).size(), 2);

    // It stays deleted.
    QVERIFY(cancelledStart(2));
    QVERIFY(program.Stop());
    QCOMPARE(StoredNotes(program).size(), 2);
    QVERIFY(StoredName(program).isEmpty());
}

void TestFirstRunX11::handOverDuringTheFirstRunDialog()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString init = StartFirstRun(display, program);
    QVERIFY(!init.isEmpty());

    // A second start while the dialog waits: the running copy makes the note.
    QProcess second;
    StartSecond(second, display, program);
    QVERIFY(second.waitForStarted(10000));
    const QString prompt = display.WaitForWindow(kPrompt, 20000);
    QVERIFY(!prompt.isEmpty());
    KeysTo(display, prompt, "Early", {"Return"});
    QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);

    // The first-run dialog is answered afterwards.
    KeysTo(display, init, "BOB", {"Tab"});
    display.Type("Bob Smith");
    display.Keys({"Return"});
    const QString box = display.WaitForWindow(kBox); // no shared directory given
    QVERIFY(!box.isEmpty());
    KeysTo(display, box, QString(), {"Return"});

    // The early note and the three welcome notes, one window each.
    QCOMPARE(NotesOnceStarted(display, 4), 4);
    QVERIFY(program.Stop());
    QCOMPARE(StoredName(program), QString("BOB"));
    QCOMPARE(program.Record(10).value(11), QString("Early"));
    QStringList stored = StoredNotes(program);
    stored.sort();
    QCOMPARE(stored, (QStringList{"10", "5", "6", "7"}));
}

void TestFirstRunX11::handOverBeforeTheStartUpTick()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(11, QRect(40, 40, 230, 150), "Stored");
    QVERIFY(program.Launch());
    // The splash shows until the stored notes come back.
    QVERIFY(!display.WaitForWindow(kBox, 20000).isEmpty());
    QProcess second;
    StartSecond(second, display, program);
    QVERIFY(second.waitForStarted(10000));
    const QString prompt = display.WaitForWindow(kPrompt, 20000);
    QVERIFY(!prompt.isEmpty());
    KeysTo(display, prompt, "Early", {"Return"});
    QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);

    // The stored note and the early one, each once; the early one took number 10.
    QCOMPARE(NotesOnceStarted(display, 2), 2);
    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(11), QString("Early"));
    QCOMPARE(program.Record(11).value(11), QString("Stored"));
    QCOMPARE(StoredNotes(program).size(), 2);
}

void TestFirstRunX11::shortNameThatCannotNameAFile()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const QString init = StartFirstRun(display, program);
    QVERIFY(!init.isEmpty());
    KeysTo(display, init, "../x", {"Tab"});
    display.Type("Bob Smith");
    display.Keys({"Return"});
    // Refused with a message; the dialog stays, its name field ready for a new name.
    const QString refusal = display.WaitForWindow(kBox);
    QVERIFY(!refusal.isEmpty());
    KeysTo(display, refusal, QString(), {"Return"});
    QVERIFY(display.WaitForNoWindow(kBox));
    QVERIFY(!display.Windows(kInit).isEmpty());
    KeysTo(display, init, "BOB", {"Return"});
    const QString noDir = display.WaitForWindow(kBox);
    QVERIFY(!noDir.isEmpty());
    KeysTo(display, noDir, QString(), {"Return"});
    QVERIFY(display.WaitForNoWindow(kInit));
    QVERIFY(program.Stop());
    QCOMPARE(StoredName(program), QString("BOB"));
}

X_SCENARIO_GUILESS_MAIN(TestFirstRunX11)
#include "tst_firstrunx11.moc"
