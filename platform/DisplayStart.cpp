#include "DisplayStart.h"

#include "common/Translations.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

// The value of Qt's option -name (or --name, -name=VALUE), if given.
std::optional<QString> QtOption(const QStringList& args, const QString& name)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString arg = args[i];
        if (arg.startsWith(QLatin1String("--")))
            arg.remove(0, 1);
        if (arg == QLatin1Char('-') + name && i + 1 < args.size())
            return args[i + 1];
        if (arg.startsWith(QLatin1Char('-') + name + QLatin1Char('=')))
            return arg.mid(name.size() + 2);
    }
    return std::nullopt;
}

// What was said while the application object was being made, held back until it is
// known whether the start failed for want of a display.
struct SHeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_pPrevious = nullptr;
QList<SHeldMessage>* g_pHeld = nullptr;
bool g_bRefused = false;
QString* g_pRefusedDisplay = nullptr;

// Gives the held messages to the handler there was before, in their order; that handler
// is put back first.
void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text);

// Set once the held messages were given on: from then on every message goes straight on.
bool g_bPassing = false;

void PassOnHeld()
{
    // A handler installed after this one (the application's own) calls this one in turn:
    // it stays in place, and this one only passes messages on from now on.
    const QtMessageHandler current = qInstallMessageHandler(g_pPrevious);
    if (current != Watch)
        qInstallMessageHandler(current);
    g_bPassing = true;
    for (const SHeldMessage& held : *g_pHeld)
        qt_message_output(held.type,
                          QMessageLogContext(nullptr, 0, nullptr, held.category.constData()),
                          held.text);
    g_pHeld->clear();
}

void Watch(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_bPassing || !g_pHeld) {
        if (g_pPrevious)
            g_pPrevious(type, context, text);
        else
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    const QByteArray category(context.category ? context.category : "default");
    // The xcb and Wayland plug-ins say so when the server cannot be reached.
    static const QLatin1String xcbRefused("could not connect to display");
    static const QLatin1String waylandRefused("Failed to create wl_display");
    if (text.startsWith(xcbRefused)) {
        g_bRefused = true;
        *g_pRefusedDisplay = text.mid(xcbRefused.size()).trimmed();
    } else if (text.startsWith(waylandRefused)) {
        g_bRefused = true;
        *g_pRefusedDisplay = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    }
    if (type == QtFatalMsg && g_bRefused) {
        // Nothing has started yet: no file is open, no channel taken.
        std::fputs(CDisplayStart::DisplayRefusedText(*g_pRefusedDisplay).toLocal8Bit().constData(),
                   stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Another failure: everything goes out as it came, and Qt ends the program.
        PassOnHeld();
        qt_message_output(type, context, text);
        return;
    }
    g_pHeld->append({type, category, text});
}

} // namespace

QString CDisplayStart::MissingDisplayText(const QStringList& args, const Getenv& getenv)
{
    const QString platform =
        QtOption(args, QStringLiteral("platform")).value_or(getenv("QT_QPA_PLATFORM")).trimmed();
    const bool x11 =
        QtOption(args, QStringLiteral("display")).has_value() || !getenv("DISPLAY").isEmpty();
    const bool wayland = !getenv("WAYLAND_DISPLAY").isEmpty();
    // A list of platforms that Qt tries in turn ("wayland;xcb") needs a display only
    // when each of them does.
    bool needsDisplay = true;
    bool namesX11 = platform.isEmpty();
    bool namesWayland = platform.isEmpty();
    for (const QString& entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb"))
            namesX11 = true;
        else if (name.startsWith(QLatin1String("wayland")))
            namesWayland = true;
        else
            needsDisplay = false;
    }
    if (!needsDisplay || (namesX11 && x11) || (namesWayland && wayland))
        return {};
    if (namesX11 && namesWayland)
        return Translations::Early("CDisplayStart",
                                   "plumtak: cannot start without a display: neither DISPLAY nor "
                                   "WAYLAND_DISPLAY is set.");
    if (namesX11)
        return Translations::Early("CDisplayStart",
                                   "plumtak: cannot start without a display: DISPLAY is not set.");
    // Wayland clients fall back to the server's usual socket name: Qt tries it.
    return {};
}

std::optional<QString> CDisplayStart::X11DisplayToUse(const QStringList& args, const Getenv& getenv)
{
    const QString platform =
        QtOption(args, QStringLiteral("platform")).value_or(getenv("QT_QPA_PLATFORM")).trimmed();
    const QString display = QtOption(args, QStringLiteral("display")).value_or(getenv("DISPLAY"));
    // Unless told otherwise, the program runs on X whenever there is an X display, even
    // beside Wayland (see CNotesApp). With other platforms to fall back on, Qt may do
    // without the X server.
    const bool onlyXcb = !platform.contains(QLatin1Char(';')) &&
                         platform.section(QLatin1Char(':'), 0, 0).trimmed() == QLatin1String("xcb");
    if (onlyXcb || (platform.isEmpty() && !display.isEmpty()))
        return display;
    return std::nullopt;
}

bool CDisplayStart::X11DisplayAnswers(const QString& display, QString* why)
{
    // The X library writes the server's reason for a refusal to the standard error
    // output; it is caught there, to be told in the program's one line.
    std::fflush(stderr);
    FILE* caught = std::tmpfile();
    const int savedErr = caught ? ::dup(STDERR_FILENO) : -1;
    if (savedErr >= 0)
        ::dup2(::fileno(caught), STDERR_FILENO);

    const QByteArray name = display.toLocal8Bit();
    xcb_connection_t* connection =
        xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);

    QByteArray said;
    if (savedErr >= 0) {
        std::fflush(stderr);
        ::dup2(savedErr, STDERR_FILENO);
        ::close(savedErr);
        std::rewind(caught);
        char buffer[512];
        const size_t n = std::fread(buffer, 1, sizeof buffer, caught);
        said = QByteArray(buffer, qsizetype(n));
    }
    if (caught)
        std::fclose(caught);
    if (why) {
        why->clear();
        for (const QByteArray& line : said.split('\n'))
            if (!line.trimmed().isEmpty())
                *why = QString::fromLocal8Bit(line.trimmed());
    }
    return answers;
}

QString CDisplayStart::MissingDisplayText(const QStringList& args)
{
    const Getenv getenv = [](const char* name) { return qEnvironmentVariable(name); };
    const QString missing = MissingDisplayText(args, getenv);
    if (!missing.isEmpty())
        return missing;
    // Qt would abort where the X server does not take the connection; asked first, the
    // server's refusal is told as such.
    QString why;
    if (const std::optional<QString> display = X11DisplayToUse(args, getenv))
        if (!X11DisplayAnswers(*display, &why))
            return DisplayRefusedText(display->isEmpty() ? getenv("DISPLAY") : *display, why);
    return {};
}

QString CDisplayStart::DisplayRefusedText(const QString& display, const QString& why)
{
    if (display.isEmpty())
        return Translations::Early("CDisplayStart",
                                   "plumtak: cannot start without a display: DISPLAY is not set.");
    if (!why.isEmpty())
        return Translations::Early("CDisplayStart", "plumtak: cannot connect to the display %1: %2")
            .arg(display, why);
    return Translations::Early("CDisplayStart",
                               "plumtak: cannot connect to the display %1: no display server "
                               "answers there, or it refuses this program.")
        .arg(display);
}

CDisplayStart::CDisplayStart()
{
    g_pHeld = new QList<SHeldMessage>;
    g_pRefusedDisplay = new QString;
    g_bRefused = false;
    g_bPassing = false;
    g_pPrevious = qInstallMessageHandler(Watch);
}

CDisplayStart::~CDisplayStart()
{
    PassOnHeld();
    delete g_pHeld;
    delete g_pRefusedDisplay;
    g_pHeld = nullptr;
    g_pRefusedDisplay = nullptr;
}
