// Idle cost of a program that communicates, offscreen: CPU time used by the event loop
// (its timers included, the look at the exchange file every 3 s among them) with stored
// notes and nothing arriving. "quiet" measures the same program without communication.
//
//   build/bench/bench_gui_idlescan [notes] [seconds] [quiet]   (default 100 60)

#include "app/MainWindow.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "SteppedNotes.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QDir>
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
    const bool scan = !(argc > 3 && QByteArray(argv[3]) == "quiet");

    CNoteTestKit kit;
    if (scan) {
        // An exchange file with its counter and nothing waiting, as between two arrivals.
        const QString shared = kit.m_env.SharedDir();
        QDir().mkpath(shared);
        ProfileFile::WriteString(shared + "/ANNE.INI", "Parameters", "nNewId", "120");
        ProfileFile::WriteString(shared + "/USERS.INI", "Users", "ANNE", "Anne");
        CRegistry reg;
        if (reg.Open(kit.m_env.RegistryPath())) {
            reg.SetString(RegKeys::Root, "CommMode", "1");
            reg.SetString(RegKeys::Root, "SharedDir", shared);
            reg.SetString(RegKeys::Root, "RefreshRate", "2");
        }
    }
    for (int i = 0; i < count; ++i)
        kit.StoreRecord(10 + i, SteppedNoteRecord(i));
    if (!kit.Start())
        return 1;
    kit.StartUpTick();
    QApplication::processEvents();

    const double before = CpuSeconds();
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double used = CpuSeconds() - before;
    std::printf("%d notes, %d s idle%s: %.3f s CPU (%.3f %% of one core)\n", count, seconds,
                scan ? " scanning every 3 s" : "", used, 100.0 * used / seconds);
    if (scan &&
        !kit.m_pMain->IsTimerActive(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR))
        return 2;
    return 0;
}
