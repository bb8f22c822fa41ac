#pragma once

#include "settings/RegKeys.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class CDesktopNotifier;
class CMainWindow;
class CWndNote;

/**
 * What the program tells the desktop besides its windows: a notification when a note's
 * alarm rings (its title and the alarm's time) and when notes arrive from other users
 * (the title and the sender; several arrived at once make one notification). Activating
 * one brings its notes to the front. Nothing is posted while the registry value
 * "DesktopNotifications" is 0 (on when missing).
 */
class CNoteNotices : public QObject
{
    Q_OBJECT
public:
    /** The registry value that turns the notifications off. */
    static constexpr const char* kValueName = RegKeys::kDesktopNotifications;

    explicit CNoteNotices(CMainWindow& main);
    ~CNoteNotices() override;

    /** The note's alarm rings; its alarm moment is the one due. */
    void AlarmRang(CWndNote& note);
    /** The note arrived from another user; told with the other notes of its batch. */
    void NoteArrived(CWndNote& note);

    /** Whether the user wants notifications, from main's registry. */
    static bool AreOn(const CMainWindow& main);

    /** What posts them; made with the first notification. */
    CDesktopNotifier& Notifier();

private:
    void Post(const QString& summary, const QString& body, QList<QPointer<CWndNote>> notes,
              bool urgent);
    void PostArrivals();
    void BringToFront(int key);

    CMainWindow& m_main;
    CDesktopNotifier* m_pNotifier = nullptr;
    /** The notes of every notification posted, by its key. */
    QHash<int, QList<QPointer<CWndNote>>> m_aPosted;
    int m_nNextKey = 1;
    /** Notes arrived since the last arrival notification. */
    QList<QPointer<CWndNote>> m_aArrived;
};
