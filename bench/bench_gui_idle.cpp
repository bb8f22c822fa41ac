// Idle cost of the running program with stored notes on a private X server: how often
// its threads wake up and how much CPU they use over a period with no user action.
//
// The program starts for a user with n stored notes (its real start-up, the 3500 ms
// start-up tick included) in a child process. Once the restore has settled, two periods
// are measured: with no note focused for typing, and with the text of the last restored
// note focused, its caret blinking.
//
//   build/bench/bench_gui_idle [notes] [seconds per period]     (default 100 20)
//
// Skipped, with a message and exit code 0, where Xvfb is missing. Not run by CTest.

#include "GuiBench.h"

#include "app/MainWindow.h"
#include "app/NotesApp.h"
#include "note/WndNote.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>

using namespace GuiBench;

namespace {

/** Measures wake-ups and CPU over a period of the event loop, then calls done. */
void MeasureIdle(int seconds, const char* label, std::function<void()> done)
{
    const long wakeUps = WakeUps();
    const int64_t cpu = CpuNs();
    const int64_t wall = NowNs();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, qApp, [=] {
        const double s = (NowNs() - wall) / 1e9;
        // The measuring timer itself wakes the loop once.
        const double perSecond = (WakeUps() - wakeUps - 1) / s;
        const double core = 100.0 * (CpuNs() - cpu) / 1e9 / s;
        std::printf("%s: %.2f wake-ups per second, %.4f %% of a core\n", label, perSecond, core);
        std::fflush(stdout);
        done();
    });
}

int Child(int argc, char** argv, int seconds)
{
    CNotesApp app(argc, argv);
    CTickWatch tick;
    int64_t armed = 0;
    std::unique_ptr<CSettleWatch> settle;
    tick.m_fnTick = [&] {
        const int64_t t0 = NowNs();
        std::printf("start-up tick %.1f ms after the start-up timer was set (at most)\n",
                    (t0 - armed) / 1e6);
        settle = std::make_unique<CSettleWatch>(t0, [&, t0](int64_t settled) {
            std::printf("restore settled %.1f ms after the tick\n", (settled - t0) / 1e6);
            // The restore leaves the last note active, its text focused: the user has not
            // turned to any note yet. First the program with no note focused for typing.
            QWidget* focused = QApplication::focusWidget();
            if (focused)
                focused->clearFocus();
            MeasureIdle(seconds, "no note focused for typing", [&, focused] {
                if (focused)
                    focused->setFocus();
                MeasureIdle(seconds, "a note's text focused, its caret blinking",
                            [&] { app.Stop(); });
            });
        });
    };
    qApp->installEventFilter(&tick);
    armed = NowNs();
    if (!app.InitInstance())
        return 1;
    app.Run();
    return app.ExitInstance();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "child") == 0)
        return Child(argc, argv, atoi(argv[2]));

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 100;
    const int seconds = argc > 2 ? atoi(argv[2]) : 20;
    CServer server;
    if (server.Name().isEmpty()) {
        std::printf("skipped: Xvfb is missing or did not start\n");
        return 0;
    }
    QTemporaryDir root;
    if (!PrepareUser(root.path(), count)) {
        std::printf("could not store the notes\n");
        return 1;
    }
    QProcess child;
    child.setProcessEnvironment(UserEnvironment(root.path(), server.Name()));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"child", QString::number(seconds)});
    std::printf("%d notes, %d s per period\n", count, seconds);
    std::fflush(stdout);
    if (!child.waitForFinished((2 * seconds + 60) * 1000)) {
        child.kill();
        std::printf("the program did not finish\n");
        return 1;
    }
    return child.exitCode();
}
