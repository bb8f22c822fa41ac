// How long a stop takes: the program runs on a private X server for a user with n stored
// notes; once they are all back, SIGTERM is sent and the time to the process's end is
// taken (every note saved, the registry closed). Medians over the runs.
//
//   bench_gui_stop [n ...]       (default 10 100 500; PLUMTAK_BENCH_RUNS runs, default 3)

#include "GuiBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <vector>

using namespace GuiBench;

namespace {

int VisibleNotes(const QString& display)
{
    QProcess tool;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(pe);
    tool.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^ANote$"});
    tool.waitForFinished(20000);
    return int(tool.readAllStandardOutput().count('\n'));
}

// One run: the milliseconds from SIGTERM to the end; -1 when something failed.
double StopMs(const QString& program, const QString& display, int count)
{
    QTemporaryDir root;
    if (!PrepareUser(root.path(), count))
        return -1;
    QProcess p;
    p.setProcessEnvironment(UserEnvironment(root.path(), display));
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return -1;
    QElapsedTimer wait;
    wait.start();
    while (VisibleNotes(display) < count) {
        if (wait.elapsed() > 120000 || p.waitForFinished(100))
            return -1;
    }
    const int64_t start = NowNs();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return double(NowNs() - start) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../plumtak");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::printf("skipped: xdotool is missing\n");
        return 0;
    }
    CServer server;
    if (server.Name().isEmpty()) {
        std::printf("skipped: Xvfb is missing or did not start\n");
        return 0;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(atoi(argv[i]));
    if (sizes.empty())
        sizes = {10, 100, 500};
    const int runs = qEnvironmentVariableIntValue("PLUMTAK_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("PLUMTAK_BENCH_RUNS")
                         : 3;
    std::printf("%8s %14s\n", "notes", "SIGTERM->end");
    for (int n : sizes) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            const double ms = StopMs(program, server.Name(), n);
            if (ms >= 0)
                times.push_back(ms);
        }
        if (times.empty()) {
            std::printf("%8d %14s\n", n, "failed");
            continue;
        }
        std::sort(times.begin(), times.end());
        std::printf("%8d %11.1f ms\n", n, times[times.size() / 2]);
    }
    return 0;
}
