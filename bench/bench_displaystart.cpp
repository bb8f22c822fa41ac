// What the start's check for a display costs before Qt is asked: the judgement from the
// environment alone, and the question to a local X server (a private Xvfb, started here;
// without one the second benchmark reports an error and the first still runs).

#include "platform/DisplayStart.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

QString g_strDisplay; // the private server's display, empty when none started

void StartServer(QProcess& server)
{
    for (int attempt = 0; attempt < 10 && g_strDisplay.isEmpty(); ++attempt) {
        const int number = 20000 + int(QRandomGenerator::global()->bounded(20000));
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFileInfo::exists(socket) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        const QString display = QStringLiteral(":%1").arg(number);
        server.start(QStringLiteral("Xvfb"), {display, "-noreset", "-nolisten", "tcp"});
        if (!server.waitForStarted(10000))
            return;
        for (int i = 0; i < 200 && server.state() == QProcess::Running; ++i) {
            if (CDisplayStart::X11DisplayAnswers(display)) {
                g_strDisplay = display;
                return;
            }
            QThread::msleep(50);
        }
        server.kill();
        server.waitForFinished(5000);
    }
}

} // namespace

// Neither DISPLAY nor WAYLAND_DISPLAY: the answer comes from the environment.
static void BM_MissingDisplayText(benchmark::State& state)
{
    const QStringList args{QStringLiteral("plumtak")};
    const CDisplayStart::Getenv getenv = [](const char*) { return QString(); };
    for (auto _ : state)
        benchmark::DoNotOptimize(CDisplayStart::MissingDisplayText(args, getenv));
}
BENCHMARK(BM_MissingDisplayText);

// One connection to the X server, opened and closed, as every start on X makes it.
static void BM_X11DisplayAnswers(benchmark::State& state)
{
    if (g_strDisplay.isEmpty()) {
        state.SkipWithError("no private Xvfb server could be started");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CDisplayStart::X11DisplayAnswers(g_strDisplay));
}
BENCHMARK(BM_X11DisplayAnswers)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QProcess server;
    StartServer(server);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
