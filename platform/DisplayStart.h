#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/**
 * The start of a program that shows windows, where there may be no display to show them
 * on: a session without DISPLAY and WAYLAND_DISPLAY (a console, a cron job, ssh without
 * forwarding), or a display server that is gone or refuses the program. Qt would abort
 * there with advice to reinstall; the program says in one line what is missing instead
 * and ends with exit code 1.
 *
 * An X server is asked for a connection before Qt is started. While an object of this
 * class lives, it also watches the messages Qt gives as it connects to the window system
 * (a Wayland server, a server gone since). Construct it just before the application object and
 * destroy it just after: when that construction fails for want of a display, the object prints
 * DisplayRefusedText() to the standard error output and ends the process with exit
 * code 1; other messages are passed on unchanged when the object goes.
 */
class CDisplayStart
{
public:
    using Getenv = std::function<QString(const char* name)>;

    /**
     * The one-line message (starting with "plumtak: ") that tells why no window system
     * can be reached before Qt is even asked, judged from Qt's own options in args
     * (-platform NAME, -display DISPLAY; args[0] is the program) and the environment;
     * empty when a display may be reached, or for a platform that needs none (offscreen,
     * vnc, ...).
     */
    static QString MissingDisplayText(const QStringList& args, const Getenv& getenv);

    /**
     * MissingDisplayText() for this process's environment, and when that finds nothing
     * missing and the program is to run on X, DisplayRefusedText() when the X server
     * named does not take a connection.
     */
    static QString MissingDisplayText(const QStringList& args);

    /**
     * The X display the program connects to (empty: the default one) when it is to run
     * on X, judged as MissingDisplayText() judges; nullopt when it runs on another
     * platform.
     */
    static std::optional<QString> X11DisplayToUse(const QStringList& args, const Getenv& getenv);

    /**
     * True when the X server of display takes a connection from this program; otherwise
     * false, with the server's reason in why when it gave one.
     */
    static bool X11DisplayAnswers(const QString& display, QString* why = nullptr);

    /**
     * The one-line message for a display server that did not take the connection;
     * display is its name (empty when none was named), why the server's reason, if known.
     */
    static QString DisplayRefusedText(const QString& display, const QString& why = {});

    CDisplayStart();
    ~CDisplayStart();
    CDisplayStart(const CDisplayStart&) = delete;
    CDisplayStart& operator=(const CDisplayStart&) = delete;
};
