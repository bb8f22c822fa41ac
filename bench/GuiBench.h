#pragma once

// Shared parts of the whole-program benchmarks that run on a private X server: the
// server, a user with stored notes, the program started for that user in a child
// process, and what the child measures about itself.

#include "app/MainWindow.h"
#include "editor/NoteTextFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <time.h>

namespace GuiBench {

/** Catches the program's start-up tick: the only timer of the main window before it. */
class CTickWatch : public QObject
{
public:
    std::function<void()> m_fnTick;

protected:
    /** Calls m_fnTick once, at the tick; true when event was that tick. */
    bool CatchTick(QObject* watched, QEvent* event)
    {
        if (event->type() != QEvent::Timer || !m_fnTick || !qobject_cast<CMainWindow*>(watched))
            return false;
        auto tick = std::move(m_fnTick);
        m_fnTick = nullptr;
        tick();
        return true;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        CatchTick(watched, event);
        return false;
    }
};

/** Monotonic time in nanoseconds, the same clock in every process of the machine. */
inline int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

/** CPU time of the whole process (every thread), in nanoseconds. */
inline int64_t CpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (int64_t(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000000000 +
           (int64_t(usage.ru_utime.tv_usec) + usage.ru_stime.tv_usec) * 1000;
}

/** CPU time of the calling thread, in nanoseconds. */
inline int64_t ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/** Times the process's threads went to sleep and were woken again. */
inline long WakeUps()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

/**
 * The display the bench is told to use or to start: --display=NAME or --display NAME on
 * the command line (taken out of argv), else the PLUMTAK_BENCH_DISPLAY variable; empty
 * when neither names one.
 */
inline QString DisplayOption(int& argc, char** argv)
{
    QString display = qEnvironmentVariable("PLUMTAK_BENCH_DISPLAY");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg.startsWith("--display=")) {
            display = QString::fromLocal8Bit(arg.mid(10));
        } else if (arg == "--display" && i + 1 < argc) {
            display = QString::fromLocal8Bit(argv[++i]);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return display;
}

/** True when the local display ":N" (or ":N.S") has a server listening. */
inline bool LocalDisplayServed(const QString& display)
{
    const QString number = display.mid(1).section(QLatin1Char('.'), 0, 0);
    return QFile::exists(QStringLiteral("/tmp/.X11-unix/X") + number);
}

/**
 * The X server the bench runs on; Name() empty when there is none. Without a display
 * asked for: a private Xvfb on a free display number, which it tells through -displayfd.
 * With one: that display when a server already serves it (or it names another host),
 * else an Xvfb started on it.
 */
class CServer
{
public:
    explicit CServer(const QString& wanted = QString())
    {
        const bool local = wanted.startsWith(QLatin1Char(':'));
        if (!wanted.isEmpty() && (!local || LocalDisplayServed(wanted))) {
            m_strName = wanted;
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        const QStringList screen = {"-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        if (local) {
            m_server.start(QStringLiteral("Xvfb"), QStringList{wanted} + screen);
            if (!m_server.waitForStarted(10000))
                return;
            // Served once its socket is there; a server that ends first could not take
            // the number.
            for (int wait = 0; wait < 500 && m_server.state() == QProcess::Running; ++wait) {
                if (LocalDisplayServed(wanted)) {
                    m_strName = wanted;
                    return;
                }
                m_server.waitForFinished(20);
            }
            return;
        }
        m_server.start(QStringLiteral("Xvfb"), QStringList{"-displayfd", "1"} + screen);
        if (!m_server.waitForStarted(10000))
            return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_strName = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~CServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString Name() const { return m_strName; }
    /** Why there is no server, for the bench's "skipped" line. */
    QString Missing(const QString& wanted) const
    {
        return wanted.isEmpty()
                   ? QStringLiteral("Xvfb is missing or did not start")
                   : QStringLiteral("no X server on %1, nor could Xvfb start one").arg(wanted);
    }

private:
    QProcess m_server;
    QString m_strName;
};

/** Where note i of a restore stands: staggered over the screen, 230 x 150. */
inline QRect NotePlace(int i)
{
    const int x = 10 + (i % 30) * 33;
    const int y = 10 + (i / 30 % 25) * 33;
    return QRect(x, y, 230, 150);
}

inline QString NoteText(int i)
{
    return QStringLiteral("Note %1: buy milk, call Anne, book the room for Tuesday.").arg(i);
}

/**
 * A user's folders under root with count stored notes, each with its text file, as an
 * earlier run leaves them. False when something could not be written.
 */
inline bool PrepareUser(const QString& root, int count)
{
    const QString noteDir = root + QStringLiteral("/notes");
    for (const char* sub : {"/config", "/data", "/runtime", "/home", "/notes"})
        if (!QDir().mkpath(root + QLatin1String(sub)))
            return false;
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    CRegistry reg;
    if (!reg.Open(root + QStringLiteral("/config/Plumtak1/registry.db")))
        return false;
    reg.BeginBatch();
    reg.CreateKey(RegKeys::Root, QStringLiteral("Application Global Data"));
    reg.CreateKey(RegKeys::Notes, QStringLiteral("Note List"));
    reg.SetString(RegKeys::Root, QStringLiteral("YourName"), QStringLiteral("ANNE"));
    reg.SetString(RegKeys::Root, QStringLiteral("YourRealName"), QStringLiteral("Anne"));
    reg.SetString(RegKeys::Root, QStringLiteral("NotePath"), noteDir);
    for (int i = 0; i < count; ++i) {
        const QRect r = NotePlace(i);
        reg.SetString(RegKeys::Notes, QString::number(10 + i),
                      QStringLiteral("%1,%2,%3,%4,%1,%2,0,0,1,12648447, ,Note %5,you !,-1,0,-1")
                          .arg(r.left())
                          .arg(r.top())
                          .arg(r.left() + r.width())
                          .arg(r.top() + r.height())
                          .arg(i));
    }
    if (!reg.EndBatch())
        return false;
    for (int i = 0; i < count; ++i) {
        QTextDocument text;
        text.setPlainText(NoteText(i));
        QFile file(noteDir + QStringLiteral("/NOTE%1").arg(10 + i));
        if (!file.open(QIODevice::WriteOnly) ||
            !NoteTextFile::Save(file, text, QString(), NoteTextFile::NoteStorage))
            return false;
        // As the program leaves its files: private, so a start has nothing to tighten.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

/** The environment of a child that runs for the user under root on display. */
inline QProcessEnvironment UserEnvironment(const QString& root, const QString& display)
{
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    pe.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    pe.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    pe.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    pe.insert(QStringLiteral("DISPLAY"), display);
    pe.remove(QStringLiteral("WAYLAND_DISPLAY"));
    pe.remove(QStringLiteral("SESSION_MANAGER"));
    return pe;
}

/**
 * Watches the event loop from a moment on and tells when the process has settled: no
 * more work queued and the CPU quiet. A 5 ms tick that comes late means the loop was
 * busy; a tick whose interval used more than a fifth of a core too. Settled is the end of
 * the last busy interval, once 300 ms have passed without one.
 */
class CSettleWatch : public QObject
{
public:
    CSettleWatch(int64_t startNs, std::function<void(int64_t settledNs)> done)
        : m_nLastBusy(startNs), m_nLastTick(startNs), m_nLastCpu(CpuNs()), m_fnDone(std::move(done))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start();
    }

private:
    void Tick()
    {
        const int64_t now = NowNs();
        const int64_t cpu = CpuNs();
        const int64_t wall = now - m_nLastTick;
        if (wall > 15000000 || (cpu - m_nLastCpu) * 5 > wall)
            m_nLastBusy = now;
        m_nLastTick = now;
        m_nLastCpu = cpu;
        if (now - m_nLastBusy > 300000000) {
            m_timer.stop();
            m_fnDone(m_nLastBusy);
        }
    }

    QTimer m_timer;
    int64_t m_nLastBusy;
    int64_t m_nLastTick;
    int64_t m_nLastCpu;
    std::function<void(int64_t)> m_fnDone;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace GuiBench
