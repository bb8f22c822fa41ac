#pragma once

#include <QObject>

class QSocketNotifier;

/**
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered by the event loop, so that
 * the program can close in order (every note saved) rather than die where it stands.
 */
class CSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CSignalWatcher(QObject* parent = nullptr);
    ~CSignalWatcher() override;

    /** False when the signals could not be caught (the default handling then stays). */
    bool IsActive() const { return m_pNotifier != nullptr; }

    /**
     * True once one of the watched signals arrived, whether or not an event loop has
     * delivered it yet: code that waits outside the event loop polls it.
     */
    static bool Received();

signals:
    /** One of the watched signals arrived; signalNumber says which. */
    void Terminate(int signalNumber);

private:
    void OnActivated();

    QSocketNotifier* m_pNotifier = nullptr;
};
