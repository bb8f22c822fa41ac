/*
 * Gives a test its own D-Bus session and a notification service that records what it is sent.
 * CPrivateSessionBus starts the daemon and publishes its address in the environment;
 * CNotificationRecorder connects to that address, takes the service name and appends each Notify
 * call to a list. The bus must outlive the recorder, and calls arrive only while the test's event
 * loop runs.
 */
#include "NotificationBus.h"

#include <QDBusMessage>
#include <QStandardPaths>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

CPrivateSessionBus::CPrivateSessionBus()
{
    // Kept apart from the value so that the destructor can tell a variable that was unset from one
    // that was empty.
    m_bHadSaved = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    m_saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(10000))
        return;
    // Output may arrive in pieces, so this waits for a whole line. It ends without one when the
    // daemon exits or stays silent for 10 seconds.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_strAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (!m_strAddress.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_strAddress.toUtf8());
}

CPrivateSessionBus::~CPrivateSessionBus()
{
    if (m_bHadSaved)
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_saved);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // A daemon that ignores the polite request for 5 seconds is killed; the second wait lets
        // the process finish before its QProcess goes.
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

CNotificationRecorder::CNotificationRecorder(const QString& address)
    : m_connection(QDBusConnection::connectToBus(address, QStringLiteral("notification-recorder")))
{
    // The object is registered before the name is taken, so a client that sees the name finds the
    // object behind it.
    m_bServing = m_connection.isConnected() &&
                 m_connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                 m_connection.registerService(kService);
}

CNotificationRecorder::~CNotificationRecorder()
{
    StopServing();
    m_connection.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("notification-recorder"));
}

void CNotificationRecorder::StopServing()
{
    if (m_bServing)
        m_connection.unregisterService(kService);
    m_bServing = false;
}

void CNotificationRecorder::Invoke(uint id, const QString& action)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_connection.send(signal);
    QDBusMessage closed =
        QDBusMessage::createSignal(kPath, kService, QStringLiteral("NotificationClosed"));
    // Reason 2 means dismissed by the user. The explicit uint matters, as the signal's signature
    // is two unsigned integers.
    closed << id << uint(2);
    m_connection.send(closed);
}

uint CNotificationRecorder::Notify(const QString& app, uint /*replacesId*/, const QString& icon,
                                   const QString& summary, const QString& body,
                                   const QStringList& actions, const QVariantMap& hints,
                                   int /*timeout*/)
{
    SNotifyCall call;
    // Ids run 1, 2, 3 and so on, even for a call that asks to replace an earlier notification, so
    // each call stays a separate entry.
    call.nId = m_nNextId++;
    call.strApp = app;
    call.strIcon = icon;
    call.strSummary = summary;
    call.strBody = body;
    call.aActions = actions;
    call.hints = hints;
    m_aCalls.append(call);
    // Emitted after the append, so a directly connected slot already finds this call last in the
    // list.
    emit Received();
    return call.nId;
}

QStringList CNotificationRecorder::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

void CNotificationRecorder::CloseNotification(uint /*id*/)
{
}

QString CNotificationRecorder::GetServerInformation(QString& vendor, QString& version,
                                                    QString& specVersion)
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("recorder");
}
