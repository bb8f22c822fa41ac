#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;
class QTimer;

/**
 * The per-user channel through which a second start of the program reaches the running
 * copy: a local socket only its owner can open, $XDG_RUNTIME_DIR/Plumtak1.socket (or, when
 * that folder is missing, not the user's own or too long a path for a socket, the private
 * folder $XDG_CACHE_HOME/Plumtak1).
 *
 * Which copy runs is settled by two locks held by the running copy for its whole life: one
 * on a file beside the socket, and one on a file beside the registry
 * ($XDG_CONFIG_HOME/Plumtak1/Plumtak1.lock), which does not go away with the session's
 * runtime folder. However close together two starts come, one takes both and runs, the
 * other hands over. The second copy sends "HookCry" with its wParam; the running copy
 * acknowledges at once and answers once it has handled the request. A second start
 * ends at the acknowledgement.
 *
 * The running copy looks at its socket and lock files every kRenewIntervalMs: when they
 * were removed (the runtime folder cleaned or taken away), it makes them again where a
 * start looks for them, so later starts still reach it.
 */
class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    /** How long a start waits for the running copy to take its request. */
    static constexpr int kAnswerTimeoutMs = 5000;
    /** How often the running copy makes sure its socket and lock files are in place. */
    static constexpr int kRenewIntervalMs = 1000;

    /** What a start found. */
    enum class EStart
    {
        Run,        ///< no copy runs: this process holds the lock and is to run
        HandedOver, ///< the running copy took the request
        NoAnswer,   ///< a copy holds the lock but did not take the request in time
        Failed,     ///< the channel cannot be made here (the error says why)
        Interrupted ///< the wait was given up (a signal)
    };

    /**
     * The start of a copy: takes both locks, or, when another copy holds one, hands
     * "HookCry" with wParam over to it. Without result it returns HandedOver as soon as the
     * running copy has taken the request; with result it also waits for the answer
     * (*result), for as long as the running copy needs. interrupted is polled while
     * waiting; true gives up at once. *error describes NoAnswer and Failed. A request line
     * given (FindRequest) is handed over instead of "HookCry".
     */
    static EStart Start(int wParam, int* result, QString* error,
                        const std::function<bool()>& interrupted = {},
                        int answerTimeoutMs = kAnswerTimeoutMs, const QByteArray& request = {});

    /** The line that asks the running copy for a note: "HookCry" and wParam. */
    static QByteArray HookCryRequest(int wParam);
    /**
     * The line that asks the running copy for its find window with text in the field
     * ("Find" and the text's UTF-8 in base64), for Start's request.
     */
    static QByteArray FindRequest(const QString& text);
    /** The longest text a find request carries, in characters. */
    static constexpr int kMaxFindText = 200;
    /** The longest request line the running copy reads, but for an import. */
    static constexpr int kMaxRequestBytes = 1024;
    /** The longest import request (a folder's path) and the longest answer line. */
    static constexpr int kMaxLongLineBytes = 16384;
    /** The longest text an answer to an import carries, in characters. */
    static constexpr int kMaxAnswerText = 4000;

    /** The line that asks the running copy to import the export in folder. */
    static QByteArray ImportRequest(const QString& folder);
    /**
     * Hands the import of folder over to a running copy and waits for it to be done: true
     * with its exit code and what it did, false when no copy runs (or none answers).
     */
    static bool HandOverImport(const QString& folder, int* code, QString* told);

    /** The folder of the socket and the lock; empty (and *error set) when none is safe. */
    static QString RuntimeFolder(QString* error = nullptr);
    /** Where the socket lives; empty when no safe place exists. */
    static QString SocketPath();

    /**
     * Hands "HookCry" with wParam over to a running copy; with result, waits for its
     * answer too. True when a running copy took it; false when none answers.
     */
    static bool SendHookCry(int wParam, int* result = nullptr);

    /**
     * Starts listening. The lock beside the socket is taken first (the process keeps it);
     * a socket file left at the path is then someone else's leftover and is replaced.
     * False, with *error set, when another copy holds the lock or the channel could not be
     * opened.
     */
    bool Listen(QString* error = nullptr);
    bool IsListening() const;

    /** Called for each "HookCry" that arrives, with its wParam; returns the answer. */
    std::function<int(int wParam)> m_onHookCry;
    /** Called for each "Find" that arrives, with its text (the answer is 0). */
    std::function<void(const QString& text)> m_onFind;
    /**
     * Called for each "Import" that arrives, with the folder: imports it, sets *code
     * (0 or 1) and returns what was done, which goes back to the start that asked.
     */
    std::function<QString(const QString& folder, int* code)> m_onImport;

private:
    bool OpenServer(QString* error);
    bool SocketInPlace() const;
    void Renew();
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_pServer = nullptr;
    QTimer* m_pRenewTimer = nullptr;
    // The socket file the listener made, to tell when it was removed or replaced.
    QString m_strSocketPath;
    dev_t m_socketDevice = 0;
    ino_t m_socketInode = 0;
};
