/*
 * Shows messages through the notification service on the session bus and falls back to the tray
 * icon when its signals cannot be connected or a call fails. The service's reply arrives after
 * Post has returned and brings an id, which m_aKeys maps to the caller's key; a later click looks
 * the key up there and emits Activated. The tray gives no ids, so one remembered key stands for
 * its latest message.
 */
#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// How long a tray message stays, in milliseconds (the service decides for its own).
constexpr int kTrayMessageMs = 10000;

} // namespace

const QString CDesktopNotifier::kService = QStringLiteral("org.freedesktop.Notifications");

// Looks only for signs of a bus, an address in the environment or a socket file, and does not
// connect; the constructor therefore still has to test isConnected.
bool CDesktopNotifier::SessionHasBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

CDesktopNotifier::CDesktopNotifier(QObject* parent) : QObject(parent)
{
    if (!SessionHasBus())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Both signals are required: without the first a click would go unnoticed, without the second
    // m_aKeys would keep the ids of closed notifications. If either fails, Post uses the tray.
    m_bListening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                               SLOT(OnActionInvoked(uint, QString))) &&
                   bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                               this, SLOT(OnNotificationClosed(uint, uint)));
}

void CDesktopNotifier::SetTrayIcon(QSystemTrayIcon* tray)
{
    if (tray == m_pTray)
        return;
    if (m_pTray)
        disconnect(m_pTray, nullptr, this, nullptr);
    m_pTray = tray;
    if (tray)
        connect(tray, &QSystemTrayIcon::messageClicked, this, [this] {
            // The key is reset before the signal goes out, so a second click emits nothing and a
            // slot that posts again keeps its new key. This reserves -1 to mean that no tray
            // message is waiting.
            if (m_nTrayKey != -1)
                emit Activated(std::exchange(m_nTrayKey, -1));
        });
}

void CDesktopNotifier::Post(const QString& summary, const QString& body, int key, EUrgency urgency)
{
    if (!m_bListening) {
        PostOnTray(summary, body, key);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("plumtak"));
    // The service expects this hint as a byte, and the C++ type decides what is sent, hence the
    // cast.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(urgency)));
    // The order and types are those of the Notify call: 0 asks for a new notification instead of
    // replacing one, the actions are pairs of name and label, and -1 leaves the duration to the
    // service.
    call << QStringLiteral("Plumtak") << uint(0) << QStringLiteral("plumtak") << summary << body
         << QStringList{kDefaultAction, tr("Show the note")} << hints << int(-1);
    // Never waited for: a service that hangs must not hold the notes.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, summary, body, key] {
        // Deleted later because the watcher is still emitting the signal that runs this lambda.
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            PostOnTray(summary, body, key);
            return;
        }
        m_aKeys.insert(reply.value(), key);
        emit Shown(key, true);
    });
}

void CDesktopNotifier::PostOnTray(const QString& summary, const QString& body, int key)
{
    if (!m_pTray || !m_pTray->isVisible() || !QSystemTrayIcon::supportsMessages()) {
        emit Dropped(key);
        return;
    }
    // Overwrites the key of an earlier tray message: after posts with keys 3 and 5, a click emits
    // 5.
    m_nTrayKey = key;
    m_pTray->showMessage(summary, body, QSystemTrayIcon::Information, kTrayMessageMs);
    emit Shown(key, false);
}

void CDesktopNotifier::OnActionInvoked(uint id, const QString& action)
{
    // The service's signal may concern another program's notification, so an unknown id is normal
    // and ignored.
    const auto it = m_aKeys.constFind(id);
    if (it == m_aKeys.cend() || action != kDefaultAction)
        return;
    emit Activated(*it);
}

void CDesktopNotifier::OnNotificationClosed(uint id, uint /*reason*/)
{
    m_aKeys.remove(id);
}
