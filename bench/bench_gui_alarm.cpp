// The minute's alarm broadcast to every note of a running program, offscreen, with none
// of the alarms due: half the notes have an alarm, half none. The alarms lie between a
// day and a month ahead, or, with "near", between two minutes and a day ahead (every one
// of them then needs the calendar conversion). Prints the time of one broadcast to all
// notes (median and slowest of the rounds).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_alarm [notes] [rounds] [near]

#include "app/MainWindow.h"
#include "platform/Clock.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/** Seconds ahead of note i's alarm: spread over a month from a day, or over a day. */
int64_t Ahead(int i, bool near)
{
    return near ? 120 + int64_t(i) * 86000 / 1000 % 86000 : 86400 + int64_t(i) * 2505 % 2505600;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 2000;
    const bool near = argc > 3 && QByteArray(argv[3]) == "near";

    const int64_t now = Platform::Clock().Seconds();
    CNoteTestKit kit;
    for (int i = 0; i < count; ++i)
        kit.StoreRecord(10 + i, QString("%1,%2,%3,%4,%1,%2,0,0,1,12648447, ,Note %5,you !,-1,%6,%7")
                                    .arg(10 + i % 50 * 5)
                                    .arg(10 + i % 40 * 3)
                                    .arg(240 + i % 50 * 5)
                                    .arg(160 + i % 40 * 3)
                                    .arg(i)
                                    .arg(i % 2)
                                    .arg(i % 2 ? now + Ahead(i, near) : -1));
    if (!kit.Start())
        return 1;
    kit.StartUpTick();
    QApplication::processEvents();
    if (kit.m_pMain->m_nNotes != count) {
        std::fprintf(stderr, "only %d notes of %d came back\n", kit.m_pMain->m_nNotes, count);
        return 1;
    }

    std::vector<qint64> times;
    times.reserve(size_t(rounds));
    QElapsedTimer t;
    for (int r = 0; r < rounds; ++r) {
        t.start();
        kit.m_pMain->OnLookForAlarmTick();
        times.push_back(t.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    std::printf("alarm broadcast to %d notes, none due (%s): median %.1f us, slowest %.1f us "
                "(%d rounds)\n",
                count, near ? "alarms within a day" : "alarms a day to a month ahead",
                times[times.size() / 2] / 1e3, times.back() / 1e3, rounds);
    return 0;
}
