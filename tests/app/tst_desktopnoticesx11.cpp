#include "exchange/NoteSender.h"
#include "exchange/SharedFolder.h"
#include "note/NoteRecord.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"
#include "tests/exchange/ExchangeWorld.h"
#include "tests/support/NotificationBus.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Desktop notifications of the real program, received by a notification service of the
// test on a private session bus: an alarm that rings and a note that arrives are told
// with the note's title and the alarm's time or the sender. (That activating one brings
// its note to the front is shown in app/tst_notenotices, where the note's own coming to
// the front can be waited for: on the display it cannot be told apart.)
class TestDesktopNoticesX11 : public QObject
{
    Q_OBJECT
private slots:
    void alarmTold();
    void arrivalTold();
};

namespace {

/** A note whose alarm was due ten minutes ago, at place i of the grid. */
QString RingingRecord(int place, const QString& title)
{
    const QRect r = CX11Program::GridPlace(place);
    return QStringLiteral("%1,%2,%3,%4,%1,%2,0,0,1,255, ,%5,you !,-1,1,%6")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right() + 1)
        .arg(r.bottom() + 1)
        .arg(title)
        .arg(QDateTime::currentSecsSinceEpoch() - 600);
}

} // namespace

void TestDesktopNoticesX11::alarmTold()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CPrivateSessionBus bus;
    if (bus.Address().isEmpty())
        SKIP_WITHOUT_X("dbus-daemon is needed for a private session bus");
    CNotificationRecorder service(bus.Address());
    QVERIFY(service.IsServing());
    CX11Program program(display, PLUMTAK_BINARY);
    program.Store(10, RingingRecord(0, "Dentist"));
    program.StoreNormal(11, CX11Program::GridPlace(1), "Other");
    QVERIFY(program.Launch());
    QTRY_COMPARE_WITH_TIMEOUT(service.m_aCalls.size(), 1, 30000);
    QCOMPARE(service.m_aCalls.first().strSummary, QString("Dentist"));
    QVERIFY2(service.m_aCalls.first().strBody.startsWith("Alarm at "),
             qPrintable(service.m_aCalls.first().strBody));
    QVERIFY(program.WaitForNotes(2));
    // One notification for one ring.
    QCOMPARE(service.m_aCalls.size(), 1);
    QVERIFY(program.Stop());
}

void TestDesktopNoticesX11::arrivalTold()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CPrivateSessionBus bus;
    if (bus.Address().isEmpty())
        SKIP_WITHOUT_X("dbus-daemon is needed for a private session bus");
    CNotificationRecorder service(bus.Address());
    QVERIFY(service.IsServing());
    CX11Program anne(display, PLUMTAK_BINARY);
    const QString shared = anne.Env().SharedDir();
    QVERIFY(QDir().mkpath(shared));
    anne.SetString("CommMode", "1");
    anne.SetString("SharedDir", shared);
    anne.SetString("RefreshRate", "2");
    anne.SetDword("ReceiveAlarmType", uint32_t(-1));
    {
        CRegistry reg;
        QVERIFY(reg.Open(anne.Env().RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Users, "Cached Data"));
        QVERIFY(reg.SetString(RegKeys::Users, "BOB", "Bob Stone"));
    }
    QVERIFY(CSharedFolder::WriteEntry(shared + "/USERS.INI", "Users", "ANNE", "Anne Martin"));
    QVERIFY(CSharedFolder::WriteEntry(shared + "/USERS.INI", "Users", "BOB", "Bob Stone"));
    anne.StoreNormal(11, CX11Program::GridPlace(1), "Mine");
    QVERIFY(anne.Start(1));

    // BOB's program sends a note to ANNE.
    CRegistry bobRegistry;
    QTemporaryDir bobHome;
    QVERIFY(bobRegistry.Open(bobHome.filePath("registry.db")));
    CHeadlessSettings bob(bobRegistry);
    QVERIFY(bob.OpenKeys());
    bob.m_strSharedDir = shared;
    bob.m_strYourName = "BOB";
    bob.m_strYourRealName = "Bob Stone";
    CNoteRecord note(bob, QRect(0, 0, 1024, 768), -1, OriginOwn);
    note.m_nId = 12;
    note.m_strResume = "Lunch";
    note.m_rcNormal = SRect{600, 500, 830, 650};
    note.m_rcReduced = SRect{600, 500, 700, 519};
    QCOMPARE(SendNote(note, RtfOf("At noon"), {"ANNE"}, {}).value(0).status, SendDone);

    QTRY_COMPARE_WITH_TIMEOUT(service.m_aCalls.size(), 1, 30000);
    QCOMPARE(service.m_aCalls.first().strSummary, QString("Lunch"));
    QCOMPARE(service.m_aCalls.first().strBody, QString("From BOB (Bob Stone)"));
    QVERIFY(anne.WaitForNotes(2));
    QCOMPARE(service.m_aCalls.size(), 1);
    QVERIFY(anne.Stop());
}

X_SCENARIO_GUILESS_MAIN(TestDesktopNoticesX11)
#include "tst_desktopnoticesx11.moc"
