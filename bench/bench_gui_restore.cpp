// Restoring stored notes at start-up on a private X server, against the floor: the same
// number of bare Qt windows with a QTextEdit each, mapped by a plain Qt program.
//
// Each run starts the program (its real start-up, the 3500 ms start-up tick included)
// for a user with n stored notes, and the bare program for n windows, in child processes,
// interleaved. A separate connection to the server takes the time of every window's
// mapping. Per note: time from the start-up tick (the bare program: from its start of
// work) to the last window made (with the main thread's CPU time until then), to the
// last window mapped and to settled (no work queued, CPU quiet), resident
// memory, and the ratio of the program to the bare windows. Medians over the runs.
//
//   build/bench/bench_gui_restore [notes...]        (default 100 500 2000)
//   PLUMTAK_BENCH_RUNS=5                            (runs of each size and program)
//   build/bench/bench_gui_restore prepare DIR n     (only the folders of a user with n notes)
//   --display=:N or PLUMTAK_BENCH_DISPLAY=:N        (that X server, or an Xvfb started on
//                                                    it; by default an Xvfb of its own)
//
// Skipped, with a message and exit code 0, where there is no X server (or libxcb was
// missing at build time). Not run by CTest. The last line gives the ratios to the bare
// windows to the last window mapped.

#include "GuiBench.h"

#include "app/MainWindow.h"
#include "app/NotesApp.h"
#include "dialogs/DlgMin.h"
#include "note/WndNote.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#ifdef PLUMTAK_BENCH_XCB
#include <xcb/xcb.h>
#endif

using namespace GuiBench;

namespace {

/** What one child reports about itself, "KEY value" per line. */
QMap<QString, int64_t> ReadReport(const QByteArray& output)
{
    QMap<QString, int64_t> report;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            report[QString::fromLatin1(parts[0])] = parts[1].toLongLong();
    }
    return report;
}

void Report(const char* key, int64_t value)
{
    std::printf("%s %lld\n", key, static_cast<long long>(value));
}

/** Counts the paints and activations of note windows, and catches the start-up tick. */
class CNoteEvents : public CTickWatch
{
public:
    int m_nPaints = 0;
    int m_nActivations = 0;
    int64_t m_nChainEnd = 0;
    int64_t m_nChainCpu = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (CatchTick(watched, event))
            return false;
        if (event->type() == QEvent::Show && !m_nChainEnd && qobject_cast<CDlgMin*>(watched)) {
            // The "Add Note" window comes when the restore chain has ended.
            m_nChainEnd = NowNs();
            m_nChainCpu = ThreadCpuNs();
        } else if (qobject_cast<CWndNote*>(watched)) {
            if (event->type() == QEvent::Paint)
                ++m_nPaints;
            else if (event->type() == QEvent::WindowActivate)
                ++m_nActivations;
        }
        return false;
    }
};

// The program itself, started as a user starts it.
int ChildProgram(int argc, char** argv)
{
    const int64_t start = NowNs();
    CNotesApp app(argc, argv);
    CNoteEvents events;
    std::unique_ptr<CSettleWatch> settle;
    events.m_fnTick = [&] {
        const int64_t t0 = NowNs();
        Report("START", start);
        Report("T0", t0);
        Report("CPU0", ThreadCpuNs());
        Report("RSS0", ResidentKb());
        settle = std::make_unique<CSettleWatch>(t0, [&](int64_t settled) {
            Report("SETTLED", settled);
            Report("CHAIN", events.m_nChainEnd);
            Report("CPU1", events.m_nChainCpu);
            Report("RSS1", ResidentKb());
            Report("PAINTS", events.m_nPaints);
            Report("ACTIVATIONS", events.m_nActivations);
            std::fflush(stdout);
            app.Stop();
        });
    };
    qApp->installEventFilter(&events);
    if (!app.InitInstance())
        return 1;
    Report("INIT", NowNs());
    app.Run();
    return app.ExitInstance();
}

// The floor: a plain Qt program mapping as many frameless windows with a text each.
int ChildBare(int argc, char** argv, int count)
{
    QApplication app(argc, argv);
    std::unique_ptr<CSettleWatch> settle;
    QList<QWidget*> windows;
    QTimer::singleShot(100, &app, [&] {
        const int64_t t0 = NowNs();
        Report("T0", t0);
        Report("CPU0", ThreadCpuNs());
        Report("RSS0", ResidentKb());
        for (int i = 0; i < count; ++i) {
            auto* w = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
            w->setWindowTitle(QStringLiteral("ANote"));
            w->setGeometry(NotePlace(i));
            auto* text = new QTextEdit(w);
            text->setGeometry(4, 23, 222, 123);
            text->setPlainText(NoteText(i));
            w->show();
            windows.append(w);
        }
        Report("CHAIN", NowNs());
        Report("CPU1", ThreadCpuNs());
        settle = std::make_unique<CSettleWatch>(t0, [&](int64_t settled) {
            Report("SETTLED", settled);
            Report("RSS1", ResidentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
    const int code = QApplication::exec();
    qDeleteAll(windows);
    return code;
}

#ifdef PLUMTAK_BENCH_XCB
/** Takes the time of every window mapped on the server, from a connection of its own. */
class CMapWatch
{
public:
    explicit CMapWatch(const QString& display)
    {
        m_pConn = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_pConn))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_pConn)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_pConn, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_pConn);
        m_nRoot = screen->root;
        m_thread = std::thread([this] {
            while (xcb_generic_event_t* event = xcb_wait_for_event(m_pConn)) {
                const uint8_t type = event->response_type & 0x7f;
                free(event);
                if (type == XCB_CLIENT_MESSAGE)
                    return; // Stop's wake-up
                if (type == XCB_MAP_NOTIFY) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_aMaps.push_back(NowNs());
                }
            }
        });
    }
    ~CMapWatch() { Stop(); }
    bool IsValid() const { return m_thread.joinable(); }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_aMaps.clear();
    }
    /** The time of the n-th mapping from t0 on; 0 when there were fewer. */
    int64_t NthFrom(int64_t t0, int n)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        int seen = 0;
        for (int64_t t : m_aMaps)
            if (t >= t0 && ++seen == n)
                return t;
        return 0;
    }
    void Stop()
    {
        if (m_thread.joinable()) {
            // An event to ourselves wakes the waiting thread, which then ends.
            xcb_client_message_event_t wake{};
            wake.response_type = XCB_CLIENT_MESSAGE;
            wake.format = 32;
            wake.window = m_nRoot;
            xcb_send_event(m_pConn, 0, m_nRoot, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&wake));
            xcb_flush(m_pConn);
            m_thread.join();
        }
        if (m_pConn)
            xcb_disconnect(m_pConn);
        m_pConn = nullptr;
    }

private:
    xcb_connection_t* m_pConn = nullptr;
    xcb_window_t m_nRoot = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<int64_t> m_aMaps;
};
#endif

struct SResult
{
    double mapped = 0;   // ms per note
    double settled = 0;  // ms per note
    double kb = 0;       // resident KB per note
    double chain = 0;    // ms per note until the last window was made
    double chainCpu = 0; // ms of the main thread's CPU per note until then
    double paints = 0;   // paints per note
    double activations = 0;
    double tickAfterInit = 0;  // the start-up tick after the timer was set, at least
    double tickAfterStart = 0; // and at most
};

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "child") == 0) {
        if (qstrcmp(argv[2], "program") == 0)
            return ChildProgram(argc, argv);
        return ChildBare(argc, argv, argc > 3 ? atoi(argv[3]) : 100);
    }

    const QString display = DisplayOption(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "prepare") == 0) {
        // A user's folders with stored notes, for a start by hand (strace, perf).
        return PrepareUser(QString::fromLocal8Bit(argv[2]), atoi(argv[3])) ? 0 : 1;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(atoi(argv[i]));
    if (sizes.empty())
        sizes = {100, 500, 2000};
    const int runs = qEnvironmentVariableIntValue("PLUMTAK_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("PLUMTAK_BENCH_RUNS")
                         : 5;

#ifndef PLUMTAK_BENCH_XCB
    std::printf("skipped: built without libxcb, which times the windows' mapping\n");
    return 0;
#else
    CServer server(display);
    if (server.Name().isEmpty()) {
        std::printf("skipped: %s\n", qPrintable(server.Missing(display)));
        return 0;
    }
    CMapWatch maps(server.Name());
    if (!maps.IsValid()) {
        std::printf("skipped: no connection to the X server %s\n", qPrintable(server.Name()));
        return 0;
    }

    QMap<QString, std::vector<SResult>> results; // "program 500" -> one per run
    for (int run = 0; run < runs; ++run) {
        for (int size : sizes) {
            const QStringList order =
                run % 2 ? QStringList{"bare", "program"} : QStringList{"program", "bare"};
            for (const QString& which : order) {
                QTemporaryDir root;
                if (which == "program" && !PrepareUser(root.path(), size)) {
                    std::printf("could not store the notes\n");
                    return 1;
                }
                maps.Clear();
                QProcess child;
                child.setProcessEnvironment(UserEnvironment(root.path(), server.Name()));
                child.setProcessChannelMode(QProcess::SeparateChannels);
                child.start(QCoreApplication::applicationFilePath(),
                            {"child", which, QString::number(size)});
                if (!child.waitForFinished(600000)) {
                    child.kill();
                    std::printf("%s with %d notes did not finish\n", qPrintable(which), size);
                    return 1;
                }
                const QMap<QString, int64_t> r = ReadReport(child.readAllStandardOutput());
                const int64_t t0 = r.value("T0");
                int64_t last = 0;
                for (int wait = 0; wait < 100 && !(last = maps.NthFrom(t0, size)); ++wait)
                    QThread::msleep(50);
                if (!t0 || !last || !r.value("SETTLED")) {
                    std::printf("%s with %d notes: incomplete report (%d windows mapped)\n",
                                qPrintable(which), size, last ? size : 0);
                    return 1;
                }
                SResult one;
                one.mapped = (last - t0) / 1e6 / size;
                one.settled = (std::max(r.value("SETTLED"), last) - t0) / 1e6 / size;
                one.chain = (r.value("CHAIN") - t0) / 1e6 / size;
                one.chainCpu = (r.value("CPU1") - r.value("CPU0")) / 1e6 / size;
                one.kb = double(r.value("RSS1") - r.value("RSS0")) / size;
                one.paints = double(r.value("PAINTS")) / size;
                one.activations = double(r.value("ACTIVATIONS"));
                if (r.contains("INIT")) {
                    one.tickAfterInit = (t0 - r.value("INIT")) / 1e6;
                    one.tickAfterStart = (t0 - r.value("START")) / 1e6;
                }
                results[which + " " + QString::number(size)].push_back(one);
                std::fprintf(
                    stderr,
                    "run %d, %s, %d notes: made %.3f (CPU %.3f), mapped %.3f, settled %.3f "
                    "ms/note\n",
                    run + 1, qPrintable(which), size, one.chain, one.chainCpu, one.mapped,
                    one.settled);
            }
        }
    }
    maps.Stop();

    auto median = [&](const QString& key, double SResult::*field) {
        std::vector<double> values;
        for (const SResult& one : results.value(key))
            values.push_back(one.*field);
        return Median(values);
    };
    std::printf("\nmedians of %d runs, per note\n\n", runs);
    std::printf("| notes | program | windows made | its CPU | to last mapped | to settled | "
                "resident | paints |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|---:|\n");
    for (int size : sizes) {
        const QString p = "program " + QString::number(size);
        const QString b = "bare " + QString::number(size);
        std::printf("| %d | Plumtak | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.0f KB | %.2f |\n",
                    size, median(p, &SResult::chain), median(p, &SResult::chainCpu),
                    median(p, &SResult::mapped), median(p, &SResult::settled),
                    median(p, &SResult::kb), median(p, &SResult::paints));
        std::printf("| %d | bare Qt | %.2f ms | %.2f ms | %.2f ms | %.2f ms | %.0f KB | |\n", size,
                    median(b, &SResult::chain), median(b, &SResult::chainCpu),
                    median(b, &SResult::mapped), median(b, &SResult::settled),
                    median(b, &SResult::kb));
        std::printf("| %d | ratio | %.2fx | %.2fx | %.2fx | %.2fx | %.2fx | |\n", size,
                    median(p, &SResult::chain) / median(b, &SResult::chain),
                    median(p, &SResult::chainCpu) / median(b, &SResult::chainCpu),
                    median(p, &SResult::mapped) / median(b, &SResult::mapped),
                    median(p, &SResult::settled) / median(b, &SResult::settled),
                    median(p, &SResult::kb) / median(b, &SResult::kb));
    }
    std::printf("\nnote activations during a restore (median): ");
    for (int size : sizes)
        std::printf("%d notes %.0f; ", size,
                    median("program " + QString::number(size), &SResult::activations));
    std::printf("\nstart-up tick after the start-up timer was set (between, median): ");
    for (int size : sizes)
        std::printf("%d notes %.1f-%.1f ms; ", size,
                    median("program " + QString::number(size), &SResult::tickAfterInit),
                    median("program " + QString::number(size), &SResult::tickAfterStart));
    std::printf("\nratio to floor (bare Qt windows), to the last window mapped:");
    for (int size : sizes)
        std::printf(" %d notes %.2fx;", size,
                    median("program " + QString::number(size), &SResult::mapped) /
                        median("bare " + QString::number(size), &SResult::mapped));
    std::printf("\n");
    return 0;
#endif
}
