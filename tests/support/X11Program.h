#pragma once

#include "tests/support/TestEnv.h"
#include "tests/support/XScenario.h"

#include <QList>
#include <QPair>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

class CXDisplay;
class QTextDocument;

/**
 * A user of the program on a real X display: private XDG folders and a registry with the
 * user's names (so no first-run dialog), notes stored as an earlier run left them, and the
 * built program started for them. Presses go to screen points of the notes through the
 * display; after a stop the saved records and texts are read back.
 *
 * Successive presses on the same note never count as double clicks here, however quickly
 * the test makes them ("DoubleClickSpeed" is 1 ms), unless the test sets the value again.
 */
class CX11Program
{
public:
    /** The user of program (the built executable) on display. */
    CX11Program(const CXDisplay& display, const QString& program);
    ~CX11Program();
    CX11Program(const CX11Program&) = delete;
    CX11Program& operator=(const CX11Program&) = delete;

    const CTestEnv& Env() const { return m_env; }

    /** A setting of the program's root key, stored before the start. */
    void SetDword(const QString& name, uint32_t value);
    void SetString(const QString& name, const QString& value);

    /** A stored setting of the root key; fallback when there is none. */
    uint32_t Dword(const QString& name, uint32_t fallback = 0) const;

    /** Stores a note record under its number, as an earlier run would have. */
    void Store(int id, const QString& record);
    /** A reduced note at the corner. */
    void StoreReduced(int id, const QPoint& at, const QString& title);
    /** A normal note at the rectangle; state 4096 stores it locked. */
    void StoreNormal(int id, const QRect& r, const QString& title, int state = 0);
    /** Stores the text of note id as plain text (in the default font when empty format). */
    bool StoreText(int id, const QString& text);
    /** Stores the text of note id from a document, formats and all. */
    bool StoreText(int id, const QTextDocument& doc);

    /**
     * Runs the program as user (an ordinary account such as "nobody") from the next start
     * on: the test's folders become that user's. False, and nothing changed, when this
     * process cannot start programs as someone else (it is not root, or setpriv is missing).
     */
    bool RunAs(const QString& user);

    /** A variable of the program's environment from the next start on (a desktop theme). */
    void SetEnv(const QString& name, const QString& value);
    /** The environment the program runs in: a second start of the same user takes it. */
    QProcessEnvironment Environment() const;
    /**
     * From the next start on, the program's standard error output is kept for ErrorOutput
     * instead of going to the test's own.
     */
    void KeepErrorOutput();
    /** What the program wrote on its standard error output (with KeepErrorOutput). */
    QString ErrorOutput() const;

    /** Starts the program and waits until it shows count notes. */
    bool Start(int count);
    /** Starts the program without waiting (several programs then start side by side). */
    bool Launch();
    /** Waits until the started program shows count notes; false when it ended first. */
    bool WaitForNotes(int count);
    /** The process id of the running program. */
    qint64 ProcessId() const { return m_process.processId(); }
    /** Sends the signal (SIGTERM by default) and waits for the end; true when it ran. */
    bool Signal(int signal = 15);
    /**
     * Stops the program as the session's end does (SIGTERM): every note saves itself. True
     * when it ended normally with exit code 0.
     */
    bool Stop();
    /** True while the program runs. */
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    /** The exit code after the program ended; -1 for a crash. */
    int ExitCode() const;
    /** Waits up to timeoutMs for the program to end by itself. */
    bool WaitForEnd(int timeoutMs = 20000);

    /** The stored record of a note, split into its fields; empty when there is none. */
    QStringList Record(int id) const;
    /** The reduced corner a note was stored with. */
    QPoint StoredReducedCorner(int id) const;
    /** True when the note's text file exists. */
    bool HasText(int id) const;
    /**
     * Reads the saved text of note id into doc (formats and all); false when the file is
     * missing or unreadable.
     */
    bool ReadText(int id, QTextDocument* doc) const;
    /** The saved text of note id as plain text; empty when there is none. */
    QString Text(int id) const;

    /**
     * The titles of the program's windows open beside its notes and its "Create Note"
     * window: its dialogs, message boxes and menus with a name.
     */
    QStringList OpenWindows() const;
    /**
     * Place i of a grid of notes of 230 x 150, four to a row, that leaves room between
     * them: where the tests store their notes.
     */
    static QRect GridPlace(int i);

    /** The note window whose top-left corner is at; empty when none. */
    QString NoteAt(const QPoint& at) const;
    /**
     * The screen point of a client point of a note window (inside its border: 4 pixels
     * normal, 1 reduced).
     */
    QPoint ClientPoint(const QString& window, const QPoint& client, bool reduced = false) const;
    /** The screen point of the middle of button slot 0 to 5 of a normal note. */
    QPoint SlotPoint(const QString& window, int slot, bool reduced = false) const;

private:
    const CXDisplay& m_display;
    QString m_strProgram;
    CTestEnv m_env;
    QProcess m_process;
    QString m_strUser;
    QList<QPair<QString, QString>> m_aExtraEnv;
    QString m_strErrorFile;
};
