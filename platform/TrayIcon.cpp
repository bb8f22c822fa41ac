/*
 * Asks the session bus whether the watcher name of StatusNotifierItem hosts is registered; without
 * a bus the answer is false.
 */
#include "TrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace Platform {

bool TrayReportsOnlySingleClicks()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

} // namespace Platform
