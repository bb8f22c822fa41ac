// Idle cost of a running program with stored notes, offscreen: CPU time used by the
// event loop (its timers included) over a period with no user action.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_idle [notes] [seconds]

#include "app/MainWindow.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 100;
    const int seconds = argc > 2 ? atoi(argv[2]) : 60;

    CNoteTestKit kit;
    for (int i = 0; i < count; ++i)
        kit.StoreRecord(10 + i, QString("%1,%2,%3,%4,%1,%2,0,0,1,12648447, ,Note %5,you !,-1,0,-1")
                                    .arg(10 + i * 5)
                                    .arg(10 + i * 3)
                                    .arg(240 + i * 5)
                                    .arg(160 + i * 3)
                                    .arg(i));
    if (!kit.Start())
        return 1;
    kit.StartUpTick();
    QApplication::processEvents();

    const double before = CpuSeconds();
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double used = CpuSeconds() - before;
    std::printf("%d notes, %d s idle: %.3f s CPU (%.3f %% of one core)\n", count, seconds, used,
                100.0 * used / seconds);
    return 0;
}
