#include "app/Settings.h"
#include "platform/Registry.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XDisplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

// The program on a real X display, its notes dragged with the real pointer.
class TestDragX11 : public QObject
{
    Q_OBJECT
private slots:
    void snapUnderAnotherNote();
    void columnMovesAsOne();
    void noteStaysOnTheDesktop();
};

namespace {

/** A user with their notes, and the program running for them on the display. */
class CProgram
{
public:
    explicit CProgram(const CXDisplay& display) : m_display(display)
    {
        CRegistry reg;
        if (!reg.Open(m_env.RegistryPath()))
            return;
        reg.CreateKey(RegKeys::Root, "Application Global Data");
        reg.CreateKey(RegKeys::Notes, "Note List");
        reg.SetString(RegKeys::Root, "YourName", "ANNE");
        reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
        // Each drag starts with a press on a note; successive presses on the same note
        // must not count as double clicks however quickly the test makes them.
        reg.SetDword(RegKeys::Root, "DoubleClickSpeed", 1);
    }
    ~CProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    /** A reduced note at the corner, as an earlier run stored it. */
    void StoreReduced(int id, const QPoint& at, const QString& title)
    {
        Store(id, QStringLiteral("10,10,240,160,%1,%2,0,1,1,8454143, ,%3,you !,-1,0,-1")
                      .arg(at.x())
                      .arg(at.y())
                      .arg(title));
    }
    /** A normal note at the rectangle. */
    void StoreNormal(int id, const QRect& r, const QString& title)
    {
        Store(id, QStringLiteral("%1,%2,%3,%4,%1,%2,0,0,1,8454143, ,%5,you !,-1,0,-1")
                      .arg(r.left())
                      .arg(r.top())
                      .arg(r.left() + r.width())
                      .arg(r.top() + r.height())
                      .arg(title));
    }

    /** Starts the program and waits until it shows count notes. */
    bool Start(int count)
    {
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        pe.insert("XDG_CONFIG_HOME", m_env.ConfigHome());
        pe.insert("XDG_DATA_HOME", m_env.DataHome());
        pe.insert("XDG_RUNTIME_DIR", m_env.RuntimeDir());
        pe.insert("HOME", m_env.Home());
        pe.insert("QT_QPA_PLATFORM", "xcb");
        pe.insert("DISPLAY", m_display.Name());
        pe.remove("WAYLAND_DISPLAY");
        m_process.setProcessEnvironment(pe);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(PLUMTAK_BINARY, {});
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer t;
        t.start();
        // The stored notes come back about 3.5 s after the start.
        while (t.elapsed() < 30000) {
            if (m_display.Notes().size() == count)
                return true;
            if (m_process.waitForFinished(100))
                return false;
        }
        return false;
    }

    /** Stops the program as the session's end does: every note saves itself. */
    bool Stop()
    {
        if (::kill(static_cast<pid_t>(m_process.processId()), SIGTERM) != 0)
            return false;
        return m_process.waitForFinished(20000) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

    /** The stored record of a note, split into its fields. */
    QStringList Record(int id) const
    {
        CRegistry reg;
        QString record;
        if (reg.Open(m_env.RegistryPath()))
            reg.QueryString(RegKeys::Notes, QString::number(id), 1024, &record);
        return record.split(',');
    }

    /** The reduced corner a note was stored with. */
    QPoint StoredReducedCorner(int id) const
    {
        const QStringList f = Record(id);
        return QPoint(f.value(4).toInt(), f.value(5).toInt());
    }

private:
    void Store(int id, const QString& record)
    {
        CRegistry reg;
        if (reg.Open(m_env.RegistryPath()))
            reg.SetString(RegKeys::Notes, QString::number(id), record);
    }

    const CXDisplay& m_display;
    CTestEnv m_env;
    QProcess m_process;
};

// The screen point of a point of a reduced note's strip (inside its 1-pixel border).
QPoint OnStrip(const QRect& note, int x, int y)
{
    return note.topLeft() + QPoint(1 + x, 1 + y);
}

} // namespace

#define REQUIRE_DISPLAY(display)                                                                   \
    if ((display).Name().isEmpty())                                                                \
    QSKIP("Xvfb and xdotool are needed to drag notes with a real pointer")

void TestDragX11::snapUnderAnotherNote()
{
    CXDisplay display;
    REQUIRE_DISPLAY(display);
    CProgram program(display);
    program.StoreReduced(10, QPoint(200, 200), "Shopping");
    program.StoreReduced(11, QPoint(600, 500), "Call the bank");
    QVERIFY(program.Start(2));
    const QString target = display.NoteAt(QPoint(200, 200));
    const QString dragged = display.NoteAt(QPoint(600, 500));
    QVERIFY(!target.isEmpty() && !dragged.isEmpty());
    const QRect t = display.Geometry(target);
    const QRect d = display.Geometry(dragged);

    // The pointer ends just below the target's lower part, a little to the right of its
    // left edge: the note snaps under it, left edges equal.
    const QPoint from = OnStrip(d, 40, 5);
    const QPoint to(t.left() + 37, t.bottom() + 1 - 4);
    display.Drag(from, {QPoint(450, 400), to});
    const QPoint under(t.left(), t.bottom() + 1);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(dragged).topLeft(), under, 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.StoredReducedCorner(11), under);
    QCOMPARE(program.StoredReducedCorner(10), QPoint(200, 200));
    QCOMPARE(program.Record(11).value(7), QString("1")); // still reduced
}

void TestDragX11::columnMovesAsOne()
{
    CXDisplay display;
    REQUIRE_DISPLAY(display);
    CProgram program(display);
    program.StoreReduced(10, QPoint(100, 100), "Leader");
    program.StoreReduced(11, QPoint(500, 300), "The second and the widest");
    program.StoreReduced(12, QPoint(700, 550), "Third");
    QVERIFY(program.Start(3));
    const QString leader = display.NoteAt(QPoint(100, 100));
    const QString second = display.NoteAt(QPoint(500, 300));
    const QString third = display.NoteAt(QPoint(700, 550));
    QVERIFY(!leader.isEmpty() && !second.isEmpty() && !third.isEmpty());

    // The user builds the column by snapping each note under the one before.
    const QRect l = display.Geometry(leader);
    display.Drag(OnStrip(display.Geometry(second), 40, 5), {QPoint(l.left() + 30, l.bottom() - 2)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(second).topLeft(), QPoint(100, l.bottom() + 1),
                              10000);
    const QRect s = display.Geometry(second);
    display.Drag(OnStrip(display.Geometry(third), 40, 5), {QPoint(s.left() + 30, s.bottom() + 10)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(third).topLeft(), QPoint(100, s.bottom() + 1),
                              10000);
    const int h1 = l.height();
    const int h2 = s.height();

    // Ctrl and a drag by the leader: only an outline moves while the button is down.
    const QPoint from = OnStrip(l, 30, 5);
    const QPoint shift(400, 250);
    display.Tool({"keydown", "ctrl", "mousemove", QString::number(from.x()),
                  QString::number(from.y()), "mousedown", "1", "mousemove", "300", "250",
                  "mousemove", QString::number(from.x() + shift.x()),
                  QString::number(from.y() + shift.y())});
    QTRY_VERIFY_WITH_TIMEOUT(
        !display.Tool({"search", "--onlyvisible", "--name", "^Outline$"}).trimmed().isEmpty(),
        10000);
    QCOMPARE(display.Geometry(leader).topLeft(), QPoint(100, 100));
    QCOMPARE(display.Geometry(third).topLeft(), QPoint(100, 100 + h1 + h2));
    display.Tool({"mouseup", "1", "keyup", "ctrl"});

    // The leader lands there and the column is stacked under it in its old order.
    const QPoint landed = QPoint(100, 100) + shift;
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(leader).topLeft(), landed, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(second).topLeft(), landed + QPoint(0, h1), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(third).topLeft(), landed + QPoint(0, h1 + h2),
                              10000);
    QVERIFY(display.Tool({"search", "--onlyvisible", "--name", "^Outline$"}).trimmed().isEmpty());

    QVERIFY(program.Stop());
    QCOMPARE(program.StoredReducedCorner(10), landed);
    QCOMPARE(program.StoredReducedCorner(11), landed + QPoint(0, h1));
    QCOMPARE(program.StoredReducedCorner(12), landed + QPoint(0, h1 + h2));
}

void TestDragX11::noteStaysOnTheDesktop()
{
    CXDisplay display;
    REQUIRE_DISPLAY(display);
    CProgram program(display);
    program.StoreNormal(10, QRect(300, 200, 230, 150), "Roaming");
    QVERIFY(program.Start(1));
    const QString note = display.NoteAt(QPoint(300, 200));
    QVERIFY(!note.isEmpty());

    // Dragged by its title into the bottom-right corner of the screen: it stops at the
    // edges instead of following the pointer off the screen.
    const QPoint title = QPoint(300, 200) + QPoint(4 + 150, 4 + 5);
    display.Drag(title, {QPoint(800, 600), QPoint(1023, 767)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(note), QRect(1024 - 230, 768 - 150, 230, 150),
                              10000);

    // And into the top-left corner.
    display.Drag(QPoint(1024 - 230, 768 - 150) + QPoint(4 + 150, 4 + 5),
                 {QPoint(50, 40), QPoint(0, 0)});
    QTRY_COMPARE_WITH_TIMEOUT(display.Geometry(note), QRect(0, 0, 230, 150), 10000);

    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).mid(0, 4), (QStringList{"0", "0", "230", "150"}));
}

QTEST_GUILESS_MAIN(TestDragX11)
#include "tst_dragx11.moc"
