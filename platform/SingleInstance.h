#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

/**
 * The per-user channel through which a second start of the program reaches the running
 * copy: a local socket only its owner can open, $XDG_RUNTIME_DIR/Plumtak1.socket (or, when
 * that variable is unset, a private folder of the user's under the temporary folder).
 *
 * The second copy sends "HookCry" with its wParam and waits until the running copy has
 * handled it and answered.
 */
class CSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;

    /** Where the socket lives; empty when no safe place exists. */
    static QString SocketPath();

    /**
     * Hands "HookCry" with wParam over to a running copy and waits for its answer. True
     * when a running copy took it; false when none runs (a stale socket counts as none).
     */
    static bool SendHookCry(int wParam, int* result = nullptr);

    /**
     * Starts listening; a socket left behind by a copy that died is removed first, a live
     * one is never taken over. False when the channel could not be opened.
     */
    bool Listen();
    bool IsListening() const;

    /** Called for each "HookCry" that arrives, with its wParam; returns the answer. */
    std::function<int(int wParam)> m_onHookCry;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_pServer = nullptr;
};
