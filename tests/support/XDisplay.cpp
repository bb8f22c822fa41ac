/*
 * Runs a private X server and drives it through short-lived command-line programs whose printed
 * output is parsed. The constructor settles m_display, and each tool gets its DISPLAY from there,
 * so the object is of use only when that name is set. Windows are named by their decimal ids as
 * text, the way xdotool prints them, and pass unchanged from one method to the next. A tool that
 * prints nothing leads to an empty list, id or rectangle rather than an error. The waiting methods
 * repeat such queries through WaitUntil.
 */
#include "XDisplay.h"

#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

namespace {

QProcessEnvironment DisplayEnvironment(const QString& display)
{
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("DISPLAY", display);
    pe.remove("WAYLAND_DISPLAY");
    return pe;
}

// Output ends with a newline, which split turns into an empty last piece; dropping blank lines
// makes the size of the list the number of windows.
QStringList Lines(const QByteArray& output)
{
    QStringList lines;
    for (const QByteArray& line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromLatin1(line.trimmed());
    return lines;
}

// xdotool polls the server itself; this is how often a wait asks it again.
constexpr int kPollMs = 50;

} // namespace

CXDisplay::CXDisplay()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
        return;
    // Servers that choose their own number (-displayfd) all start from :0, and several
    // started at once by parallel tests can end up sharing one, which later refuses
    // connections. A number drawn far above is taken only when no server holds it, and
    // the server is used once it takes connections.
    for (int attempt = 0; attempt < 20 && m_display.isEmpty(); ++attempt) {
        // bounded(3800) gives 0 to 3799, so the display number lies between 200 and 3999.
        const int number = 200 + int(QRandomGenerator::global()->bounded(3800));
        // Either the lock file or the socket is enough to take the number for used.
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        const QString name = QStringLiteral(":%1").arg(number);
        // Without -noreset the server starts afresh each time its last client leaves, and
        // refuses connections while it does: a program started just after an xdotool call
        // could find no display.
        m_server.start("Xvfb",
                       {name, "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        // A server program that does not even start would not do so under another number, so no
        // further attempt is made and Name() stays empty.
        if (!m_server.waitForStarted(10000))
            return;
        // Set before the server has proved itself, because Tool below takes the display from it.
        m_display = name;
        QElapsedTimer t;
        t.start();
        // Also ends when the server exits, as it does when another one took the number first.
        while (m_server.state() == QProcess::Running && t.elapsed() < 10000) {
            // Answering, and ours: the lock of the number names this server.
            QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
            if (!Tool({"getdisplaygeometry"}).trimmed().isEmpty() &&
                lock.open(QIODevice::ReadOnly) &&
                lock.readAll().trimmed().toLongLong() == m_server.processId())
                return;
            QThread::msleep(kPollMs);
        }
        // Taken meanwhile, or not answering: another number.
        m_display.clear();
        m_server.kill();
        // The next attempt starts the same QProcess again, which is possible only once the old
        // process has ended.
        m_server.waitForFinished(5000);
    }
}

// The window manager is a client of the server, so it goes first, while its display still exists.
// terminate() lets Xvfb remove its lock file and socket, which frees the number for later
// searches.
CXDisplay::~CXDisplay()
{
    if (m_wm.state() != QProcess::NotRunning) {
        m_wm.terminate();
        m_wm.waitForFinished(5000);
    }
    m_server.terminate();
    m_server.waitForFinished(5000);
}

// m_display keeps its name afterwards, so later queries still run but find no server and come back
// empty.
bool CXDisplay::KillServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return false;
    m_server.kill();
    return m_server.waitForFinished(10000);
}

bool CXDisplay::StartWindowManager()
{
    // xprop is required as well because the probe below depends on it.
    if (m_display.isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty() ||
        QStandardPaths::findExecutable("xprop").isEmpty())
        return false;
    m_wm.setProcessEnvironment(DisplayEnvironment(m_display));
    // Its complaints about a missing menu file are of no interest here.
    m_wm.setStandardErrorFile(QProcess::nullDevice());
    // With --sm-disable openbox does not connect to a session manager.
    m_wm.start("openbox", {"--sm-disable"});
    if (!m_wm.waitForStarted(10000))
        return false;
    // The manager is in place once it has put its check window on the root window.
    bool inPlace = false;
    WaitUntil(
        [&] {
            QProcess probe;
            probe.setProcessEnvironment(DisplayEnvironment(m_display));
            probe.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            probe.waitForFinished(5000);
            // xprop prints "window id # 0x..." when the property is set, and a message without
            // these words when it is not.
            inPlace = probe.readAllStandardOutput().contains("window id");
            // A manager that has exited ends the wait early; inPlace then tells the two cases
            // apart.
            return inPlace || m_wm.state() != QProcess::Running;
        },
        10000, kPollMs);
    return inPlace;
}

// The exit code is not looked at: a failed call shows only in its output, mostly as an empty one.
// The call blocks without handling this thread's events until the tool ends or the time is up.
QByteArray CXDisplay::Tool(const QStringList& args, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(DisplayEnvironment(m_display));
    tool.start("xdotool", args);
    tool.waitForFinished(timeoutMs);
    return tool.readAllStandardOutput();
}

QStringList CXDisplay::Notes() const
{
    // The anchors matter, since the pattern would otherwise also match longer titles that contain
    // the word.
    return Windows("^ANote$");
}

QStringList CXDisplay::Windows(const QString& titlePattern) const
{
    return Lines(Tool({"search", "--onlyvisible", "--name", titlePattern}));
}

QString CXDisplay::WaitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QString found;
    WaitUntil(
        [&] {
            // value(0) of an empty list is an empty text, so no window and no id are the same
            // case.
            found = Windows(titlePattern).value(0);
            return !found.isEmpty();
        },
        timeoutMs, kPollMs);
    return found;
}

// The ids are compared as text, so window has to be in the decimal form that Windows and Stacking
// return.
bool CXDisplay::WaitForFocus(const QString& window, int timeoutMs) const
{
    return WaitUntil(
        [&] { return QString::fromLatin1(Tool({"getwindowfocus"})).trimmed() == window; },
        timeoutMs, kPollMs);
}

bool CXDisplay::WaitForNoWindow(const QString& titlePattern, int timeoutMs) const
{
    return WaitUntil([&] { return Windows(titlePattern).isEmpty(); }, timeoutMs, kPollMs);
}

QString CXDisplay::Title(const QString& window) const
{
    return QString::fromUtf8(Tool({"getwindowname", window}).trimmed());
}

// The pattern "." asks for at least one character, so windows without a title are left out.
QStringList CXDisplay::VisibleTitles() const
{
    QStringList titles;
    for (const QString& id : Windows("."))
        titles << Title(id);
    return titles;
}

QRect CXDisplay::Geometry(const QString& window) const
{
    QMap<QString, int> values;
    // With --shell the lines read like "X=20". Names that did not come count as 0, so an unknown
    // window gives an empty rectangle at (0, 0).
    for (const QByteArray& line : Tool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() == 2)
            values[QString::fromLatin1(pair[0])] = pair[1].trimmed().toInt();
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"),
                 values.value("HEIGHT"));
}

namespace {

QByteArray RunOn(const QString& display, const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.setProcessEnvironment(DisplayEnvironment(display));
    tool.start(program, args);
    tool.waitForFinished(20000);
    return tool.readAllStandardOutput();
}

} // namespace

QRect CXDisplay::FrameGeometry(const QString& window) const
{
    QMap<QString, int> values;
    // The lines used read like "Absolute upper-left X:  24". Other lines with a colon land in the
    // map too, but are not asked for.
    for (const QByteArray& line : RunOn(m_display, "xwininfo", {"-id", window}).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            values[QString::fromLatin1(line.left(colon).trimmed())] =
                line.mid(colon + 1).trimmed().toInt();
    }
    const QRect inside(values.value("Absolute upper-left X"), values.value("Absolute upper-left Y"),
                       values.value("Width"), values.value("Height"));
    // The frame's left, right, top and bottom widths, as the window manager announces them.
    const QString extents = Property(window, "_NET_FRAME_EXTENTS");
    // A window without the property gets a reply with no equals sign, and its own rectangle is
    // returned.
    const qsizetype equals = extents.indexOf('=');
    const QStringList widths = equals < 0 ? QStringList() : extents.mid(equals + 1).split(',');
    if (widths.size() != 4)
        return inside;
    // The order is left, right, top, bottom, while adjusted() takes left, top, right, bottom. A
    // window of 230 x 150 at (24, 60) with extents 1, 1, 20, 5 gives 232 x 175 at (23, 40).
    return inside.adjusted(-widths[0].trimmed().toInt(), -widths[2].trimmed().toInt(),
                           widths[1].trimmed().toInt(), widths[3].trimmed().toInt());
}

QString CXDisplay::Property(const QString& window, const QString& name) const
{
    return QString::fromUtf8(RunOn(m_display, "xprop", {"-id", window, name})).trimmed();
}

QStringList CXDisplay::Stacking() const
{
    const QString line =
        QString::fromUtf8(RunOn(m_display, "xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}));
    QStringList ids;
    const qsizetype hash = line.indexOf('#');
    if (hash < 0)
        return ids;
    // xprop prints hexadecimal ids and xdotool decimal ones, so they are converted to compare
    // equal: 0x1400003 becomes 20971523.
    for (const QString& hex : line.mid(hash + 1).split(',', Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
    return ids;
}

QString CXDisplay::NoteAt(const QPoint& at) const
{
    for (const QString& id : Notes())
        if (Geometry(id).topLeft() == at)
            return id;
    return QString();
}

// The whole gesture is one xdotool call, which carries out its commands in order. Ctrl goes down
// before the button and up after it, so it is held at both the press and the release. With no
// points the result is a press and release at from.
void CXDisplay::Drag(const QPoint& from, const QList<QPoint>& through, bool ctrl) const
{
    QStringList args;
    if (ctrl)
        args << "keydown"
             << "ctrl";
    args << "mousemove" << QString::number(from.x()) << QString::number(from.y()) << "mousedown"
         << "1";
    for (const QPoint& p : through)
        args << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    args << "mouseup"
         << "1";
    if (ctrl)
        args << "keyup"
             << "ctrl";
    Tool(args);
}

void CXDisplay::Click(const QPoint& at, int button, const QStringList& keys) const
{
    QStringList args;
    for (const QString& k : keys)
        args << "keydown" << k;
    args << "mousemove" << QString::number(at.x()) << QString::number(at.y()) << "click"
         << QString::number(button);
    // The keys have to be let go here, or the server would hold them down for whatever input
    // follows.
    for (const QString& k : keys)
        args << "keyup" << k;
    Tool(args);
}

void CXDisplay::Keys(const QStringList& keys) const
{
    // The 30 ms between keys apply within this call; the program may still be handling the last
    // one when it returns.
    Tool(QStringList{"key", "--delay", "30"} + keys);
}

void CXDisplay::Type(const QString& text) const
{
    Tool({"type", "--delay", "20", text});
}

bool CXDisplay::Screenshot(const QString& path) const
{
    QProcess import;
    import.setProcessEnvironment(DisplayEnvironment(m_display));
    import.start("import", {"-window", "root", path});
    // Waiting comes first because the exit code means something only after a finished run; when
    // import is not installed, the wait fails and the result is false.
    return import.waitForFinished(20000) && import.exitCode() == 0;
}
