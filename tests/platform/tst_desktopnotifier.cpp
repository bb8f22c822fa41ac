/*
 * Posts notifications through CDesktopNotifier and checks both ends: the calls a recording service
 * receives on a private session bus, and the signals the notifier gives back with the ids passed
 * to Post. One bus is started before the first test and shared by them; each test makes its own
 * recorder, then its own notifier. Answers from the bus come through the event loop, so those
 * checks wait, while a result due within the call itself is compared at once.
 */
#include "platform/DesktopNotifier.h"
#include "tests/support/NotificationBus.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

#include <memory>

// Desktop notifications through a notification service on a private session bus, with the
// tray icon's message in its place where the bus has no service.
class TestDesktopNotifier : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void postReachesTheService_data();
    void postReachesTheService();
    void onlyTheDefaultActionOfOurNotificationActivates();
    void noServiceAndNoTrayShowsNothing();
    void noServiceFallsBackToTheTray();
    void noSessionBusFallsBack();

private:
    // Lives from initTestCase to cleanupTestCase; the tests take only its address.
    std::unique_ptr<CPrivateSessionBus> m_pBus;
};

void TestDesktopNotifier::initTestCase()
{
    m_pBus = std::make_unique<CPrivateSessionBus>();
    // An empty address means no bus came up. Skipping here keeps QTest from running the test
    // functions, so none builds a recorder on an empty address.
    if (m_pBus->Address().isEmpty())
        QSKIP("dbus-daemon is needed for a private session bus");
}

void TestDesktopNotifier::cleanupTestCase()
{
    m_pBus.reset();
}

void TestDesktopNotifier::postReachesTheService_data()
{
    QTest::addColumn<int>("urgency");
    // The number is used twice: cast back to EUrgency for Post, and compared unchanged with the
    // "urgency" hint. The enum's values must therefore be the ones sent to the service.
    QTest::newRow("an arrival") << int(CDesktopNotifier::Normal);
    QTest::newRow("an alarm") << int(CDesktopNotifier::Critical);
}

void TestDesktopNotifier::postReachesTheService()
{
    QFETCH(int, urgency);
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CDesktopNotifier notifier;
    QSignalSpy shown(&notifier, &CDesktopNotifier::Shown);
    notifier.Post("Lunch", "From BOB", 7, CDesktopNotifier::EUrgency(urgency));
    // The call arrives through the event loop; waiting for it also makes first() below valid.
    QTRY_COMPARE(service.m_aCalls.size(), 1);
    const SNotifyCall call = service.m_aCalls.first();
    QCOMPARE(call.strApp, QString("Plumtak"));
    QCOMPARE(call.strSummary, QString("Lunch"));
    QCOMPARE(call.strBody, QString("From BOB"));
    QCOMPARE(call.strIcon, QString("plumtak"));
    // Actions travel as a flat list of key and label in turn, so two entries are one action.
    QVERIFY(call.aActions.size() == 2 && call.aActions.first() == "default");
    QCOMPARE(call.hints.value("urgency").toInt(), urgency);
    QCOMPARE(call.hints.value("desktop-entry").toString(), QString("plumtak"));
    QTRY_COMPARE(shown.size(), 1);
    // The id given to Post, and true because the service showed it; the tray's message gives
    // false.
    QCOMPARE(shown.first(), (QVariantList{7, true}));
}

void TestDesktopNotifier::onlyTheDefaultActionOfOurNotificationActivates()
{
    CNotificationRecorder service(m_pBus->Address());
    QVERIFY(service.IsServing());
    CDesktopNotifier notifier;
    QSignalSpy shown(&notifier, &CDesktopNotifier::Shown);
    QSignalSpy activated(&notifier, &CDesktopNotifier::Activated);
    notifier.Post("First", "", 1);
    notifier.Post("Second", "", 2);
    QTRY_COMPARE(shown.size(), 2);
    QCOMPARE(service.m_aCalls.size(), 2);
    // Wrong key on a right id, right key on a foreign id, then the one that counts. Had "other"
    // been accepted, the first signal would carry 1 instead of 2.
    service.Invoke(service.m_aCalls[0].nId, "other");
    service.Invoke(4242, "default"); // someone else's notification
    service.Invoke(service.m_aCalls[1].nId, "default");
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toInt(), 2);
    // Gone once closed: a later activation of it does nothing. The sentinel comes after.
    notifier.Post("Third", "", 3);
    // The third call's id is read from the recorder only after this wait.
    QTRY_COMPARE(shown.size(), 3);
    service.Invoke(service.m_aCalls[1].nId, "default");
    service.Invoke(service.m_aCalls[2].nId, "default");
    QTRY_COMPARE(activated.size(), 2);
    QCOMPARE(activated.last().first().toInt(), 3);
}

void TestDesktopNotifier::noServiceAndNoTrayShowsNothing()
{
    CNotificationRecorder service(m_pBus->Address());
    // The bus stays up with no service on it, and the recorder stays alive to show that no call
    // reached it.
    service.StopServing();
    CDesktopNotifier notifier;
    QSignalSpy shown(&notifier, &CDesktopNotifier::Shown);
    QSignalSpy dropped(&notifier, &CDesktopNotifier::Dropped);
    notifier.Post("Lunch", "From BOB", 5);
    QTRY_COMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().first().toInt(), 5);
    QVERIFY(shown.isEmpty());
    QVERIFY(service.m_aCalls.isEmpty());
}

void TestDesktopNotifier::noServiceFallsBackToTheTray()
{
    CNotificationRecorder service(m_pBus->Address());
    service.StopServing();
    QSystemTrayIcon tray;
    tray.setIcon(QIcon(":/res/icons/127-16.png"));
    tray.show();
    if (!tray.isVisible() || !QSystemTrayIcon::supportsMessages())
        QSKIP("this platform shows no tray messages");
    CDesktopNotifier notifier;
    // The notifier is declared after the tray icon and so destroyed before it; the icon it was
    // given outlives it.
    notifier.SetTrayIcon(&tray);
    QSignalSpy shown(&notifier, &CDesktopNotifier::Shown);
    QSignalSpy activated(&notifier, &CDesktopNotifier::Activated);
    notifier.Post("Lunch", "From BOB", 9);
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), (QVariantList{9, false}));
    // A click on the message brings the note.
    emit tray.messageClicked();
    // Compared without waiting: Activated must come while messageClicked is being emitted.
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toInt(), 9);
    // Only once: the message is gone.
    emit tray.messageClicked();
    QCOMPARE(activated.size(), 1);
}

void TestDesktopNotifier::noSessionBusFallsBack()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Unset only while the notifier is constructed, and put back before the first check, since a
    // failed check leaves the function at once. The recorder gets its address as an argument.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    CNotificationRecorder service(m_pBus->Address());
    CDesktopNotifier notifier;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QSignalSpy dropped(&notifier, &CDesktopNotifier::Dropped);
    notifier.Post("Lunch", "From BOB", 4);
    // No waiting here: without a bus there is no answer to wait for, so Dropped must come from
    // within Post.
    QCOMPARE(dropped.size(), 1);
    QVERIFY(service.m_aCalls.isEmpty());
}

QTEST_MAIN(TestDesktopNotifier)
#include "tst_desktopnotifier.moc"
