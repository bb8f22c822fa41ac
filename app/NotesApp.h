#pragma once

#include "platform/WinVersion.h"

#include <QApplication>

#include <cstdint>
#include <memory>
#include <optional>

#include <QString>

class CMainWindow;
class CSignalWatcher;

/**
 * The application object: owns the Qt application and the main window, makes sure one
 * copy runs per user, and starts and ends the program.
 */
class CNotesApp
{
public:
    CNotesApp(int& argc, char** argv);
    ~CNotesApp();

    /** Starts the program; false ends it at once (also after a hand-over to a running copy). */
    bool InitInstance();
    /** Deletes the main window if it is still there; the process exit code, 0. */
    int ExitInstance();
    /** Runs the event loop until the main window has closed. */
    int Run();

    /** True when InitInstance handed over to a running copy. */
    bool HandedOver() const { return m_bHandedOver; }
    /** The exit code when InitInstance returned false: 0 after a hand-over or a stop. */
    int StartExitCode() const { return m_nStartExitCode; }

    /**
     * A signal or the session's end stops the program: everything is saved at once, every
     * event loop (dialogs and menus included) ends, and the notes close once the loops
     * have unwound. Nothing waits for the user from then on.
     */
    void Stop();
    CMainWindow* MainWindow() const { return m_pMainWnd; }
    /**
     * The display is gone and the process is about to end without an event loop: every
     * note is saved as it stands, and the program stops asking anything of anyone.
     */
    void SaveBeforeLostDisplay();

    /**
     * plumtak --find [TEXT]: the running copy is asked for its find window instead of a
     * note, or this copy opens it once it runs.
     */
    std::optional<QString> m_findRequest;

    /** The version code of this system: always Windows NT 4.0 or later's on Linux. */
    static int16_t GetWinVersionCode();

private:
    /** Tells a failed start on the terminal and in a message box. */
    static void Report(const QString& message);

    std::unique_ptr<QApplication> m_pApp;
    CSignalWatcher* m_pSignalWatcher = nullptr;
    CMainWindow* m_pMainWnd = nullptr;
    bool m_bHandedOver = false;
    int m_nStartExitCode = 1;
};
