#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

/**
 * A private X server (Xvfb, numbered by itself) for tests that need real windows, driven
 * with xdotool. Name() is empty when either program is missing or the server did not start.
 */
class CXDisplay
{
public:
    CXDisplay();
    ~CXDisplay();
    CXDisplay(const CXDisplay&) = delete;
    CXDisplay& operator=(const CXDisplay&) = delete;

    QString Name() const { return m_display; }

    /**
     * Starts a window manager (openbox) on the display, for what only happens under one
     * (activation by a click, resizing by the border). False when none could be started.
     */
    bool StartWindowManager();
    bool HasWindowManager() const { return m_wm.state() == QProcess::Running; }

    /** Kills the server at once (SIGKILL), as a crash of the display does; true when it ended. */
    bool KillServer();
    /** The server's process id; 0 when none runs. */
    qint64 ServerProcessId() const { return m_server.processId(); }

    /** Runs xdotool with args on this display; its output. */
    QByteArray Tool(const QStringList& args, int timeoutMs = 20000) const;

    /** The visible note windows. */
    QStringList Notes() const;
    /** The visible windows whose title matches the regular expression. */
    QStringList Windows(const QString& titlePattern) const;
    /**
     * Waits up to timeoutMs for a visible window whose title matches and returns the first;
     * empty when none came.
     */
    QString WaitForWindow(const QString& titlePattern, int timeoutMs = 10000) const;
    /** Waits up to timeoutMs until no visible window's title matches. */
    bool WaitForNoWindow(const QString& titlePattern, int timeoutMs = 10000) const;

    /** The title of a window. */
    QString Title(const QString& window) const;
    /** The titles of every visible window, for messages of failed checks. */
    QStringList VisibleTitles() const;

    /** Where a window is on the screen, as the X server has it. */
    QRect Geometry(const QString& window) const;

    /**
     * Where a window is on the screen with the frame the window manager put around it
     * (the window itself when it has none), as xwininfo reports it.
     */
    QRect FrameGeometry(const QString& window) const;
    /** A property of a window as xprop prints it ("_NET_WM_STATE(ATOM) = ..."). */
    QString Property(const QString& window, const QString& name) const;
    /** The managed windows from the bottom to the top, as the window manager stacks them. */
    QStringList Stacking() const;
    /** The visible note window whose top-left corner is at. */
    QString NoteAt(const QPoint& at) const;

    /** Presses the left button at from, moves through the points and lets go at the last. */
    void Drag(const QPoint& from, const QList<QPoint>& through, bool ctrl = false) const;

    /**
     * A click (press and release) of button (1 left, 3 right) at a screen point, with
     * modifier keys ("ctrl", "shift") held.
     */
    void Click(const QPoint& at, int button = 1, const QStringList& keys = {}) const;
    /** Presses and lets go of keys in order, such as "Return", "ctrl+a", "Escape". */
    void Keys(const QStringList& keys) const;
    /** Types text, character by character, into the window that has the keyboard. */
    void Type(const QString& text) const;

    /** Saves a picture of the whole screen (ImageMagick's import); false when it failed. */
    bool Screenshot(const QString& path) const;

private:
    QProcess m_server;
    QProcess m_wm;
    QString m_display;
};
