/*
 * Works the built program as a user does, with clicks and keys on an X display, and judges it by
 * its windows and its stored records. Each test brings up the display, the window manager and,
 * except in the last one, a tray panel, then starts the program and finds its icon. A menu is
 * recognised by comparison: the visible windows are noted before the press, and one that was not
 * among them is the menu. Records are read only after the program has ended.
 */
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

// The tray menu of the real program, in a notification area (trayer) under a window
// manager: a right press on the icon opens it, and each entry does what it says.
class TestTrayMenuX11 : public QObject
{
    Q_OBJECT
private slots:
    void entries_data();
    void entries();
    void doublePressStillMakesANote();
    void createNoteWindowOffersTheMenu();
};

namespace {

/** A notification area at the top right of the display, for as long as it lives. */
class CTray
{
public:
    // Every way out without a panel, be it no trayer, no start or no wide window within ten
    // seconds, leaves m_rcPanel empty, which IsRunning() reports. Only a reference to the display
    // is kept, so the display must outlive this object.
    explicit CTray(const CXDisplay& display) : m_display(display)
    {
        if (QStandardPaths::findExecutable("trayer").isEmpty())
            return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is inherited; DISPLAY is replaced so that trayer draws on
        // the test's display.
        env.insert("DISPLAY", display.Name());
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel",
                                   "--width", "120", "--heighttype", "pixel", "--height", "28",
                                   "--SetDockType", "true"});
        if (!m_process.waitForStarted(10000))
            return;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && m_rcPanel.isEmpty()) {
            for (const QString& w :
                 QString::fromUtf8(display.Tool({"search", "--class", "trayer"})).split('\n')) {
                const QRect r = w.isEmpty() ? QRect() : display.Geometry(w.trimmed());
                // The panel was asked to be 120 pixels wide, so a width of 100 or more picks it
                // out from smaller windows of the same class.
                if (r.width() >= 100)
                    m_rcPanel = r;
            }
            QThread::msleep(50);
        }
    }
    ~CTray()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool IsRunning() const { return !m_rcPanel.isEmpty(); }

    /** The middle of the program's icon once it is in the area; a null point when it never came. */
    QPoint WaitForIcon(int timeoutMs = 30000) const
    {
        QElapsedTimer t;
        t.start();
        do {
            for (const QString& w :
                 QString::fromUtf8(m_display.Tool({"search", "--class", "plumtak"}))
                     .split('\n', Qt::SkipEmptyParts)) {
                const QRect r = m_display.Geometry(w.trimmed());
                // The search can return other windows of the program, so the icon is the one
                // centred in the panel and narrower than 64 pixels: one 24 wide passes, a note 230
                // wide lying there does not.
                if (!r.isEmpty() && m_rcPanel.contains(r.center()) && r.width() < 64)
                    return r.center();
            }
            QThread::msleep(50);
        } while (t.elapsed() < timeoutMs);
        return QPoint();
    }

private:
    const CXDisplay& m_display;
    QProcess m_process;
    QRect m_rcPanel;
};

/** Every visible window, named or not. */
QSet<QString> VisibleWindows(const CXDisplay& d)
{
    QSet<QString> ids;
    for (const QString& id : d.Windows("."))
        ids.insert(id);
    for (const QString& id : d.Windows("^$"))
        ids.insert(id);
    return ids;
}

// Any window outside the earlier set counts, in no fixed order, so nothing else should open
// between the two looks. An empty string means that the time ran out.
QString WaitForNewWindow(const CXDisplay& d, const QSet<QString>& before, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    do {
        for (const QString& id : VisibleWindows(d))
            if (!before.contains(id))
                return id;
        QThread::msleep(50);
    } while (t.elapsed() < timeoutMs);
    return QString();
}

/** The program's question box (titled as the program, as its menu is), not the menu. */
QString WaitForQuestion(const CXDisplay& d, const QString& menu, int timeoutMs = 10000)
{
    // The menu may still be on the screen just after its key was sent, and its title matches too,
    // so it is passed over by its id.
    QElapsedTimer t;
    t.start();
    do {
        for (const QString& id : d.Windows("^Plumtak$"))
            if (id != menu)
                return id;
        QThread::msleep(50);
    } while (t.elapsed() < timeoutMs);
    return QString();
}

/** A normal note at place i of the grid. */
void StoreNote(CX11Program& program, int id, int place, const QString& title)
{
    program.StoreNormal(id, CX11Program::GridPlace(place), title);
}

} // namespace

void TestTrayMenuX11::entries_data()
{
    QTest::addColumn<QString>("key");      // the entry's mnemonic
    QTest::addColumn<QString>("expected"); // what the entry opens, by title
    QTest::newRow("New note: its title prompt") << "n"
                                                << "^Note resume...$";
    QTest::newRow("Configuration...") << "c"
                                      << "^Plumtak Configuration$";
    QTest::newRow("Your configuration...") << "y"
                                           << "^User parameters$";
    QTest::newRow("Help") << "h"
                          << "Help$";
    QTest::newRow("Show all notes: the last note has the keyboard") << "s"
                                                                    << "^ANote$";
    QTest::newRow("Quit: the stop question, then the end") << "q"
                                                           << "";
}

// Each row has its own display, panel and program. The steps up to the key are common; Quit and
// Show all notes then make their own checks and return, while the other rows wait for a window by
// its title.
void TestTrayMenuX11::entries()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("openbox is needed: the menu and the dialogs take the keyboard from it");
    // The order of declaration matters at every return: the program is destroyed first, then the
    // panel, then the display that both were given.
    CTray tray(display);
    if (!tray.IsRunning())
        SKIP_WITHOUT_X("trayer is needed for a notification area");
    CX11Program program(display, PLUMTAK_BINARY);
    StoreNote(program, 10, 0, "First");
    StoreNote(program, 11, 1, "Second");
    QVERIFY(program.Start(2));
    const QPoint icon = tray.WaitForIcon();
    QVERIFY2(!icon.isNull(), "the program's icon never came into the notification area");

    const QString first = display.NoteAt(CX11Program::GridPlace(0).topLeft());
    const QString second = display.NoteAt(CX11Program::GridPlace(1).topLeft());
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // The user works in the first note.
    display.Click(program.ClientPoint(first, QPoint(60, 60)));
    // The Show all notes row rests on this wait: with the keyboard known to be in the first note,
    // finding it in the second one later is the entry's doing.
    QVERIFY(display.WaitForFocus(first));

    // Noted before the press: a menu that opened at once would otherwise be in the set and never
    // count as new.
    const QSet<QString> before = VisibleWindows(display);
    display.Click(icon, 3);
    const QString menu = WaitForNewWindow(display, before);
    QVERIFY2(!menu.isEmpty(), "a right press on the icon opened no menu");
    // The menu opens at the icon.
    const QRect menuRect = display.Geometry(menu);
    // The menu need not cover the icon, only come within 40 pixels: with the icon's middle at y
    // 14, a menu starting at y 28 passes, because the grown rectangle starts at -12.
    QVERIFY2(menuRect.adjusted(-40, -40, 40, 40).contains(icon),
             qPrintable(QStringLiteral("menu at %1,%2").arg(menuRect.x()).arg(menuRect.y())));
    display.Keys({key});
    if (key == "q") {
        // The question's default is Cancel: Return keeps the program running.
        const QString question = WaitForQuestion(display, menu);
        QVERIFY(!question.isEmpty());
        QVERIFY2(display.WaitForFocus(question),
                 qPrintable(display.Title(question) + " / " + display.VisibleTitles().join(", ")));
        display.Keys({"Return"});
        // The box has to be gone before the second round, because WaitForQuestion() takes the
        // first window with the program's title that is not the menu, and would return the old
        // box.
        QTRY_VERIFY_WITH_TIMEOUT(!VisibleWindows(display).contains(question), 10000);
        QVERIFY(program.IsRunning());
        // Asked again and answered OK, the program stops and keeps its notes.
        const QSet<QString> beforeAgain = VisibleWindows(display);
        display.Click(icon, 3);
        const QString menuAgain = WaitForNewWindow(display, beforeAgain);
        QVERIFY(!menuAgain.isEmpty());
        display.Keys({"q"});
        const QString again = WaitForQuestion(display, menuAgain);
        QVERIFY(!again.isEmpty());
        QVERIFY(display.WaitForFocus(again));
        // Left moves from the default Cancel to OK, and Return presses it.
        display.Keys({"Left", "Return"});
        QVERIFY(program.WaitForEnd(20000));
        QCOMPARE(program.ExitCode(), 0);
        // Record() takes the note's number and value(11) gives its title, so the next line uses 11
        // in two different meanings.
        QCOMPARE(program.Record(10).value(11), QString("First"));
        QCOMPARE(program.Record(11).value(11), QString("Second"));
        return;
    }
    if (key == "s") {
        // Show all notes brings every note up, the last one with the keyboard, and
        // enlarges none.
        QVERIFY(display.WaitForFocus(second));
        const QStringList stacking = display.Stacking();
        QVERIFY(stacking.indexOf(second) > stacking.indexOf(first));
        QCOMPARE(display.Geometry(first).size(), CX11Program::GridPlace(0).size());
        QVERIFY(program.Stop());
        return;
    }
    const QString opened = display.WaitForWindow(expected, 10000);
    QVERIFY2(!opened.isEmpty(), qPrintable(display.VisibleTitles().join(", ")));
    if (key == "n") {
        QVERIFY(display.WaitForFocus(opened));
        display.Type("From the tray");
        display.Keys({"Return"});
        // Two stored notes and the new one make three. Waiting for it keeps Stop() from coming
        // before the note exists.
        QTRY_VERIFY_WITH_TIMEOUT(display.Notes().size() == 3, 10000);
    }
    QVERIFY(program.Stop());
    if (key == "n") {
        bool found = false;
        // The new note's number is not taken for granted: the numbers after the stored 10 and 11
        // are tried until one has the title.
        for (int id = 12; id < 20 && !found; ++id)
            found = program.Record(id).value(11) == "From the tray";
        QVERIFY(found);
    }
}

void TestTrayMenuX11::doublePressStillMakesANote()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("openbox is needed: the prompt takes the keyboard from it");
    CTray tray(display);
    if (!tray.IsRunning())
        SKIP_WITHOUT_X("trayer is needed for a notification area");
    CX11Program program(display, PLUMTAK_BINARY);
    // A double press counts as one within the desktop's double-click time.
    program.SetDword("DoubleClickSpeed", 400);
    QVERIFY(program.Start(0));
    const QPoint icon = tray.WaitForIcon();
    QVERIFY(!icon.isNull());
    // Both presses go out in one call, 60 ms apart and so well within the 400 ms set above. With
    // two separate calls the gap would depend on how busy the machine is.
    display.Tool({"mousemove", QString::number(icon.x()), QString::number(icon.y()), "click",
                  "--repeat", "2", "--delay", "60", "1"});
    QVERIFY(!display.WaitForWindow("^Note resume...$", 10000).isEmpty());
    QVERIFY(program.Stop());
}

void TestTrayMenuX11::createNoteWindowOffersTheMenu()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("openbox is needed: the menu and the prompt take the keyboard from it");
    // No notification area: the "Create Note" window stands in for the icon.
    CX11Program program(display, PLUMTAK_BINARY);
    QVERIFY(program.Start(0));
    const QString icon = display.WaitForWindow("^Create Note$", 20000);
    QVERIFY(!icon.isEmpty());
    const QRect at = display.Geometry(icon);
    const QSet<QString> before = VisibleWindows(display);
    display.Click(at.center(), 3);
    const QString menu = WaitForNewWindow(display, before);
    QVERIFY2(!menu.isEmpty(), "a right press on the Create Note window opened no menu");
    QVERIFY(display.Geometry(menu).adjusted(-40, -40, 40, 40).contains(at.center()));
    display.Keys({"n"});
    const QString prompt = display.WaitForWindow("^Note resume...$", 10000);
    QVERIFY(!prompt.isEmpty());
    QVERIFY(display.WaitForFocus(prompt));
    display.Type("From the icon");
    display.Keys({"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(display.Notes().size() == 1, 10000);
    QVERIFY(program.Stop());
    // With nothing stored beforehand, the new note gets number 10.
    QCOMPARE(program.Record(10).value(11), QString("From the icon"));
}

X_SCENARIO_GUILESS_MAIN(TestTrayMenuX11)
#include "tst_traymenux11.moc"
