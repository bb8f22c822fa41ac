#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

/**
 * Posts desktop notifications through the freedesktop notification service
 * (org.freedesktop.Notifications on the session bus). Where the bus or the service is
 * missing, the tray icon's message stands in; where there is no tray icon either,
 * nothing is shown. Activating a notification (its default action, or a click on the
 * tray message) reports the key it was posted with.
 */
class CDesktopNotifier : public QObject
{
    Q_OBJECT
public:
    /** How pressing a notification is. */
    enum EUrgency
    {
        Normal = 1,
        Critical = 2, ///< stays until the user dismisses it (an alarm)
    };

    explicit CDesktopNotifier(QObject* parent = nullptr);

    /** The icon whose message stands in for the service; none by default. */
    void SetTrayIcon(QSystemTrayIcon* tray);

    /** Posts summary and body; key comes back with Activated. */
    void Post(const QString& summary, const QString& body, int key, EUrgency urgency = Normal);

    /** The D-Bus name of the service. */
    static const QString kService;

signals:
    /** The user activated the notification posted with key. */
    void Activated(int key);
    /** The notification posted with key was shown, by the service or on the tray. */
    void Shown(int key, bool byService);
    /** Neither the service nor a tray could show the notification posted with key. */
    void Dropped(int key);

private slots:
    // Slots by name: QtDBus connects bus signals only that way.
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    /** The tray message, when there is a tray to show it. */
    void PostOnTray(const QString& summary, const QString& body, int key);
    /**
     * The session bus, when the session has one: its address in the environment, or the
     * user bus of the runtime folder. Never one started on demand for the program.
     */
    static bool SessionHasBus();

    QPointer<QSystemTrayIcon> m_pTray;
    /** The key of each notification the service shows now, by its id. */
    QHash<uint, int> m_aKeys;
    /** The key of the last tray message. */
    int m_nTrayKey = -1;
    bool m_bListening = false;
};
