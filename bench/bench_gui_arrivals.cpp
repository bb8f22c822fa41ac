// Notes arriving at a running program, offscreen: a flood of notes waiting in the user's
// exchange file is taken in by the scan timer while a 1 ms heartbeat timer of the same
// thread measures how long the program does not answer. Also the cost of one idle scan
// tick with the user's own notes open and nothing waiting.
//
//   build/bench/bench_gui_arrivals [waiting] [own] [idle ticks]   (default 1000 100 20000)

#include "app/MainWindow.h"
#include "exchange/NoteSender.h"
#include "note/NoteRecord.h"
#include "note/WndNote.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"
#include "SteppedNotes.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <utime.h>

namespace {

const QByteArray kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 "
                        "Shopping list for the weekend: bread, milk, {\\b coffee}.\\par}";

/** BOB, who sends: settings of his own over a registry of his own. */
struct SSender
{
    // Members are destroyed in reverse order, so the settings go before the registry they were
    // built on, and the registry before the folder that holds its file.
    QTemporaryDir dir;
    CRegistry registry;
    std::unique_ptr<CHeadlessSettings> settings;

    explicit SSender(const QString& shared)
    {
        registry.Open(dir.filePath("registry.db"));
        settings = std::make_unique<CHeadlessSettings>(registry);
        settings->OpenKeys();
        settings->m_strSharedDir = shared;
        settings->m_strYourName = QStringLiteral("BOB");
        settings->m_strYourRealName = QStringLiteral("Bob Stone");
        settings->m_nCommMode = 1;
    }
};

} // namespace

// The idle ticks are measured before the flood, while only the user's own notes are open. Exit
// code 1 means the program did not start, 3 that a note could not be sent, 4 that the flood ran
// out of time.
int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int waiting = argc > 1 ? atoi(argv[1]) : 1000;
    const int own = argc > 2 ? atoi(argv[2]) : 100;
    const int idleTicks = argc > 3 ? atoi(argv[3]) : 20000;

    CNoteTestKit kit;
    const QString shared = kit.m_env.SharedDir();
    QDir().mkpath(shared);
    ProfileFile::WriteString(shared + "/ANNE.INI", "Parameters", "nNewId", "10");
    ProfileFile::WriteString(shared + "/USERS.INI", "Users", "ANNE", "Anne");
    ProfileFile::WriteString(shared + "/USERS.INI", "Users", "BOB", "Bob Stone");
    {
        // Written before kit.Start(), so that the program finds these values when it starts; the
        // block ends this registry object first.
        CRegistry reg;
        if (reg.Open(kit.m_env.RegistryPath())) {
            reg.SetString(RegKeys::Root, "CommMode", "1");
            reg.SetString(RegKeys::Root, "SharedDir", shared);
            reg.SetString(RegKeys::Root, "RefreshRate", "2");
            reg.SetDword(RegKeys::Root, "ReceiveAlarmType", uint32_t(-1));
            reg.SetString(RegKeys::Users, "BOB", "Bob Stone");
        }
    }
    for (int i = 0; i < own; ++i)
        kit.StoreRecord(10 + i, SteppedNoteRecord(i));
    if (!kit.Start())
        return 1;
    kit.StartUpTick();
    QApplication::processEvents();
    CMainWindow& main = *kit.m_pMain;
    // From here on scans run only where this function calls them, until the timer is started again
    // for the flood.
    main.KillTimer(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR);
    const int ownOpen = int(main.m_aNotes.size());

    // The idle tick: nothing waits, the exchange file is old.
    const time_t past = time(nullptr) - 3600;
    const QByteArray ini = QFile::encodeName(shared + "/ANNE.INI");
    struct utimbuf times = {past, past};
    utime(ini.constData(), &times);
    // One tick outside the measurement takes whatever the first look at the file with its changed
    // date costs.
    main.OnScanTick();
    QElapsedTimer idle;
    idle.start();
    for (int i = 0; i < idleTicks; ++i)
        main.OnScanTick();
    // Nanoseconds to microseconds per tick: 40 ms for 20000 ticks gives 2 us. The max avoids a
    // division by zero when no ticks are asked for.
    const double idleUs = double(idle.nsecsElapsed()) / 1000.0 / std::max(idleTicks, 1);

    // The flood.
    SSender bob(shared);
    CNoteRecord note(*bob.settings, QRect(0, 0, 1920, 1080), -1, OriginOwn);
    note.m_nId = 12;
    note.m_strResume = QStringLiteral("Shopping");
    for (int i = 0; i < waiting; ++i)
        if (SendNote(note, kRtf, {"ANNE"}, {}).value(0).status != SendDone)
            return 3;

    qint64 longestPauseNs = 0;
    QElapsedTimer sinceBeat;
    QElapsedTimer total;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    // A timer cannot fire while its thread is busy, so a scan that blocks for 40 ms shows up as a
    // gap of at least 40 ms between two beats. The 1 ms interval is part of each gap, so the
    // result does not fall to zero even when nothing blocks.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestPauseNs = std::max(longestPauseNs, sinceBeat.nsecsElapsed());
        if (qEnvironmentVariableIsSet("PLUMTAK_BENCH_PAUSES") && sinceBeat.nsecsElapsed() > 5000000)
            std::printf("pause %.1f ms at %d notes\n", sinceBeat.nsecsElapsed() / 1e6,
                        int(main.m_aNotes.size()) - ownOpen);
        // Restarted after the printing, so that the time spent on output does not count towards
        // the next gap.
        sinceBeat.restart();
        if (int(main.m_aNotes.size()) >= ownOpen + waiting)
            QCoreApplication::exit(0);
    });
    // Gives up after ten minutes if some notes never arrive; the figures are still printed, for
    // those that did.
    QTimer::singleShot(600000, &app, [] { QCoreApplication::exit(4); });
    main.m_nRefreshPeriod = 3000;
    total.start();
    sinceBeat.start();
    heartbeat.start(1);
    // Started last, so that both clocks and the heartbeat are already running when the first scan
    // comes.
    main.StartTimer(CMainWindow::TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR, 0);
    const int result = QApplication::exec();
    const double totalMs = double(total.nsecsElapsed()) / 1e6;
    // Falls short of the number sent after a timeout; the time per note is therefore divided by
    // this count, and by 1 if nothing arrived.
    const int arrived = int(main.m_aNotes.size()) - ownOpen;

    std::printf("idle scan tick, %d own notes open: %.2f us per tick (%d ticks)\n", ownOpen, idleUs,
                idleTicks);
    std::printf("%d waiting notes: %d arrived in %.0f ms, %.2f ms per note, longest pause of "
                "the GUI thread %.1f ms\n",
                waiting, arrived, totalMs, totalMs / std::max(arrived, 1),
                double(longestPauseNs) / 1e6);
    return result;
}
