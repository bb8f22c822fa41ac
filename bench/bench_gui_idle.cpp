// Idle cost of the running program with stored notes on an X server: how often its
// threads wake up and how much CPU they use over a period with no user action.
//
// The program starts for a user with n stored notes (its real start-up, the 3500 ms
// start-up tick included) in a child process. Once the restore has settled, three periods
// are measured: with no note focused for typing; with the text of the last restored note
// focused, its caret blinking (as after a key); and with that text still focused once the
// caret has stopped blinking. The floor is a bare Qt program showing a window whose text
// is focused, with a caret that does not blink, over the same period.
//
//   build/bench/bench_gui_idle [notes] [seconds per period]     (default 100 20)
//   --display=:N or PLUMTAK_BENCH_DISPLAY=:N    (that X server, or an Xvfb started on
//                                                it; by default an Xvfb of its own)
//
// Skipped, with a message and exit code 0, where there is no X server. Not run by CTest.
// The last line compares the focused note after the blink timeout with the floor.

#include "GuiBench.h"

#include "app/MainWindow.h"
#include "app/NotesApp.h"
#include "editor/CaretBlink.h"
#include "note/WndNote.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>

using namespace GuiBench;

namespace {

/**
 * Measures wake-ups and CPU over a period of the event loop, prints them with label and,
 * for the parent, as a "RESULT key per-second" line, then calls done.
 */
void MeasureIdle(int seconds, const char* key, const char* label, std::function<void()> done)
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
        std::printf("RESULT %s %.3f\n", key, perSecond);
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
            MeasureIdle(seconds, "none", "no note focused for typing", [&, focused] {
                if (focused)
                    focused->setFocus();
                // Blinking as after a key, for the time it blinks or the period.
                CCaretBlink& blink = CCaretBlink::Instance();
                blink.SetTimeout(blink.Timeout());
                const int blinking = std::min(seconds, (blink.Timeout() - 500) / 1000);
                auto stopped = [&, seconds] {
                    QTimer::singleShot(blink.Timeout() + 200, qApp, [&, seconds] {
                        MeasureIdle(seconds, "stopped",
                                    blink.IsBlinking()
                                        ? "a note's text focused, its caret still blinking"
                                        : "a note's text focused, after the blink timeout",
                                    [&] { app.Stop(); });
                    });
                };
                if (blinking < 1) {
                    stopped();
                    return;
                }
                MeasureIdle(blinking, "blinking", "a note's text focused, its caret blinking",
                            [stopped, &blink] {
                                // From the start of the blinking on, not from its measure.
                                blink.SetTimeout(blink.Timeout());
                                stopped();
                            });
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

// The floor: a bare Qt program showing a window with a text that has the focus, its caret
// lit and still.
int ChildFloor(int argc, char** argv, int seconds)
{
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setGeometry(NotePlace(0));
    auto* text = new QTextEdit(&window);
    text->setGeometry(4, 23, 222, 123);
    text->setPlainText(NoteText(0));
    window.show();
    text->setFocus();
    QTimer::singleShot(1000, &app, [&] {
        MeasureIdle(seconds, "floor", "bare Qt, a text focused, its caret still",
                    [] { QCoreApplication::exit(0); });
    });
    return QApplication::exec();
}

/** Runs the bench's own program as a child; its output is passed on; values of its RESULT lines. */
QMap<QString, double> RunChild(const QString& root, const QString& display, const QStringList& args,
                               int timeoutS, bool* ok)
{
    QProcess child;
    child.setProcessEnvironment(UserEnvironment(root, display));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    QMap<QString, double> results;
    *ok = child.waitForFinished(timeoutS * 1000) && child.exitCode() == 0;
    if (child.state() != QProcess::NotRunning)
        child.kill();
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "RESULT")
            results[QString::fromLatin1(words[1])] = words[2].toDouble();
        else if (!line.isEmpty())
            std::printf("%s\n", line.constData());
    }
    std::fflush(stdout);
    return results;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "child") == 0)
        return Child(argc, argv, atoi(argv[2]));
    if (argc >= 3 && qstrcmp(argv[1], "floor") == 0)
        return ChildFloor(argc, argv, atoi(argv[2]));

    const QString display = DisplayOption(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 100;
    const int seconds = argc > 2 ? atoi(argv[2]) : 20;
    CServer server(display);
    if (server.Name().isEmpty()) {
        std::printf("skipped: %s\n", qPrintable(server.Missing(display)));
        return 0;
    }
    QTemporaryDir root;
    if (!PrepareUser(root.path(), count)) {
        std::printf("could not store the notes\n");
        return 1;
    }
    std::printf("%d notes, %d s per period, on %s\n", count, seconds, qPrintable(server.Name()));
    std::fflush(stdout);
    bool ok = false;
    const QMap<QString, double> program = RunChild(
        root.path(), server.Name(), {"child", QString::number(seconds)}, 3 * seconds + 90, &ok);
    if (!ok) {
        std::printf("the program did not finish\n");
        return 1;
    }
    const QMap<QString, double> floor = RunChild(
        root.path(), server.Name(), {"floor", QString::number(seconds)}, seconds + 30, &ok);
    if (!ok || !floor.contains("floor") || !program.contains("stopped")) {
        std::printf("the floor did not finish\n");
        return 1;
    }
    const double stopped = program.value("stopped");
    const double bare = floor.value("floor");
    std::printf("ratio to floor: a focused note after the blink timeout %.2f wake-ups/s, floor "
                "%.2f/s: %s\n",
                stopped, bare,
                bare > 0 ? qPrintable(QString::asprintf("%.2fx", stopped / bare))
                         : qPrintable(QString::asprintf("+%.2f/s over a floor of none", stopped)));
    return 0;
}
