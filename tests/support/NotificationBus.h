#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

/**
 * A private session bus for one test: a dbus-daemon of its own, whose address goes into
 * DBUS_SESSION_BUS_ADDRESS while the object lives (for this process and the programs it
 * starts). Address() is empty when dbus-daemon is missing or did not start.
 */
class CPrivateSessionBus
{
public:
    CPrivateSessionBus();
    ~CPrivateSessionBus();
    CPrivateSessionBus(const CPrivateSessionBus&) = delete;
    CPrivateSessionBus& operator=(const CPrivateSessionBus&) = delete;

    QString Address() const { return m_strAddress; }

private:
    QProcess m_daemon;
    QString m_strAddress;
    QByteArray m_saved;
    bool m_bHadSaved = false;
};

/** One Notify call as the service received it. */
struct SNotifyCall
{
    uint nId = 0;
    QString strApp;
    QString strIcon;
    QString strSummary;
    QString strBody;
    QStringList aActions;
    QVariantMap hints;
};

/**
 * A freedesktop notification service on a bus, on a connection of its own, that records
 * every notification it is given and can report the user's activation of one.
 */
class CNotificationRecorder : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    /** Serves on the bus at address; IsServing tells whether it took the service's name. */
    explicit CNotificationRecorder(const QString& address);
    ~CNotificationRecorder() override;

    bool IsServing() const { return m_bServing; }
    /** Gives up the service's name: calls then find no service. */
    void StopServing();

    /** The user activates notification id with action ("default" for a click on it). */
    void Invoke(uint id, const QString& action = QStringLiteral("default"));

    QList<SNotifyCall> m_aCalls;

public slots:
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout);
    QStringList GetCapabilities();
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

signals:
    void Received();

private:
    QDBusConnection m_connection;
    bool m_bServing = false;
    uint m_nNextId = 1;
};
