#include "app/MainWindow.h"
#include "note/WndNote.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/RecordText.h"

#include "platform/Registry.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Notes on a desktop of two monitors in an L: the left one at (0, 0) 800 x 600, the
// primary; the other below and to the right of it at (800, 600) 800 x 600. The middle of
// the whole desktop is their shared corner, and its top-right quarter is on no monitor.
class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void newNoteOnThePointersMonitor_data();
    void newNoteOnThePointersMonitor();
    void restoredOntoAMonitor_data();
    void restoredOntoAMonitor();
    void userMoveStoresTheNewPlace_data();
    void userMoveStoresTheNewPlace();
    void theProgramKeepsStoredPlaces();
};

namespace {

// The platform's description of the layout, for the program started by the test.
QString g_strConfig;

const QRect kLeft(0, 0, 800, 600);
const QRect kLower(800, 600, 800, 600);

bool OnOneMonitor(const QRect& r)
{
    return kLeft.contains(r) || kLower.contains(r);
}

} // namespace

void TestScreens::layout()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[0]->geometry(), kLeft);
    QCOMPARE(screens[1]->geometry(), kLower);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), kLeft);
}

void TestScreens::newNoteOnThePointersMonitor_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("pointer on the left monitor") << QPoint(100, 500) << QRect(285, 225, 230, 150);
    QTest::newRow("pointer on the lower monitor")
        << QPoint(1500, 700) << QRect(1085, 825, 230, 150);
    QTest::newRow("pointer where no monitor is: the primary")
        << QPoint(1200, 100) << QRect(285, 225, 230, 150);
}

void TestScreens::newNoteOnThePointersMonitor()
{
    QFETCH(QPoint, pointer);
    QFETCH(QRect, expected);
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QCursor::setPos(pointer);
    kit.AnswerNextTitlePrompt("New");
    kit.m_pMain->CreateNewNote();
    QVERIFY(kit.m_bPromptAnswered);
    CWndNote* note = NoteInput::NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->geometry(), expected);
    QVERIFY(OnOneMonitor(note->geometry()));
    // Saved where it shows.
    const QStringList record = kit.StoredRecord(10).split(',');
    QCOMPARE(record.mid(0, 4),
             (QStringList{QString::number(expected.left()), QString::number(expected.top()),
                          QString::number(expected.left() + 230),
                          QString::number(expected.top() + 150)}));
}

void TestScreens::restoredOntoAMonitor_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QPoint>("expected"); // top-left corner of the window; (-1, -1): any
    const auto normal = [](int l, int t) {
        return CRecordText()
            .Normal(QRect(l, t, 230, 150))
            .Reduced(QPoint(0, 0))
            .Background(1, 255)
            .Text();
    };
    const auto reduced = [](int l, int t) {
        return CRecordText()
            .Normal(QRect(100, 100, 230, 150))
            .Reduced(QPoint(l, t))
            .State(1)
            .Background(1, 255)
            .Text();
    };
    QTest::newRow("normal, on the lower monitor: stays") << normal(900, 700) << QPoint(900, 700);
    // Mostly on the left monitor, partly where none is: onto the left one.
    QTest::newRow("normal, round the monitors' corner") << normal(700, 500) << QPoint(570, 450);
    QTest::newRow("normal, where no monitor is: to the nearest")
        << normal(1000, 100) << QPoint(570, 100);
    QTest::newRow("normal, far below everything") << normal(3000, 3000) << QPoint(1370, 1050);
    QTest::newRow("reduced, where no monitor is") << reduced(1100, 200) << QPoint(-1, -1);
    QTest::newRow("reduced, below every monitor") << reduced(100, 5000) << QPoint(-1, -1);
    QTest::newRow("reduced, on the left monitor: stays") << reduced(100, 300) << QPoint(100, 300);
}

void TestScreens::restoredOntoAMonitor()
{
    QFETCH(QString, record);
    QFETCH(QPoint, expected);
    CNoteTestKit kit;
    kit.StoreRecord(20, record);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteInput::NoteById(*kit.m_pMain, 20);
    QVERIFY(note);
    const QRect shown = note->geometry();
    if (expected != QPoint(-1, -1))
        QCOMPARE(shown.topLeft(), expected);
    // Whatever the state, the window lies on one monitor, and so does the rectangle of
    // the other state, where the note goes when it is reduced or enlarged.
    QVERIFY(OnOneMonitor(shown));
    QVERIFY(OnOneMonitor(note->Record().m_rcNormal.ToQRect()));
    QVERIFY(OnOneMonitor(note->Record().m_rcReduced.ToQRect()));
    // Saved untouched, the note keeps the place it was stored with: the monitor it was
    // on may come back.
    QVERIFY(note->Record().Save());
    QCOMPARE(kit.StoredRecord(20), record);
}

void TestScreens::userMoveStoresTheNewPlace_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("reduced");
    QTest::newRow("normal, shown away from where no monitor is")
        << "1000,100,1230,250,0,0,0,0,1,255, ,Note,you !,-1,0,-1" << false;
    QTest::newRow("reduced, shown away from where no monitor is")
        << "1000,100,1230,250,1100,200,0,1,1,255, ,Note,you !,-1,0,-1" << true;
}

void TestScreens::userMoveStoresTheNewPlace()
{
    // The user drags the note that was shown elsewhere: the place it is dragged to is
    // stored (the other state's rectangle goes along as the drag takes it).
    QFETCH(QString, record);
    QFETCH(bool, reduced);
    CNoteTestKit kit;
    kit.StoreRecord(20, record);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteInput::NoteById(*kit.m_pMain, 20);
    QVERIFY(note);
    // On the title: the strip of a reduced note beside its button, a normal one's middle.
    const QPoint from = NoteInput::Screen(note, QPoint(reduced ? 30 : 150, 8));
    const QPoint to = from + QPoint(-200, 100);
    using NoteInput::Mouse;
    Mouse(note, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, from);
    Mouse(note, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {}, to);
    Mouse(note, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {}, to);
    QVERIFY(OnOneMonitor(note->geometry()));
    QVERIFY(note->Record().Save());
    const QStringList fields = kit.StoredRecord(20).split(',');
    const QStringList before = record.split(',');
    // What the note holds now is stored: the place the user gave it.
    const SRect& r = note->Record().m_rcNormal;
    QCOMPARE(fields.mid(0, 6), (QStringList{QString::number(r.left), QString::number(r.top),
                                            QString::number(r.right), QString::number(r.bottom),
                                            QString::number(note->Record().m_rcReduced.left),
                                            QString::number(note->Record().m_rcReduced.top)}));
    QCOMPARE(note->geometry().topLeft(),
             reduced ? QPoint(note->Record().m_rcReduced.left, note->Record().m_rcReduced.top)
                     : QPoint(r.left, r.top));
    QVERIFY(fields.mid(reduced ? 4 : 0, 2) != before.mid(reduced ? 4 : 0, 2));
}

void TestScreens::theProgramKeepsStoredPlaces()
{
    // The program itself, on the same monitors: a note stored where no monitor is now is
    // shown on the nearest one, and keeps its stored place through the run and the stop.
    CTestEnv env;
    // A record of an older form, without the author and alarm fields: the note writes it
    // out whole as it comes, which tells that it has been shown.
    const QString stored = "1000,100,1230,250,0,0,0,0,1,255, ,Away";
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Root, "Application Global Data"));
        QVERIFY(reg.CreateKey(RegKeys::Notes, "Note List"));
        QVERIFY(reg.SetString(RegKeys::Root, "YourName", "ANNE"));
        QVERIFY(reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin"));
        QVERIFY(reg.SetString(RegKeys::Notes, "10", stored));
    }
    QProcess program;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + g_strConfig);
    program.setProcessEnvironment(pe);
    program.start(PLUMTAK_BINARY, {});
    QVERIFY(program.waitForStarted(10000));
    const auto storedRecord = [&env] {
        CRegistry reg;
        QString record;
        if (reg.Open(env.RegistryPath()))
            reg.QueryString(RegKeys::Notes, "10", 1024, &record);
        return record;
    };
    // The stored notes come back with the start-up tick, 3.5 s after the start.
    QTRY_VERIFY_WITH_TIMEOUT(storedRecord() != stored, 20000);
    QCOMPARE(storedRecord().section(',', 0, 5), QString("1000,100,1230,250,0,0"));
    QVERIFY(::kill(static_cast<pid_t>(program.processId()), SIGTERM) == 0);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(storedRecord().section(',', 0, 5), QString("1000,100,1230,250,0,0"));
}

int main(int argc, char** argv)
{
    // The offscreen platform given the monitors of the layout.
    QTemporaryDir dir;
    const QString config = dir.path() + "/screens.json";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600},
        {"name": "lower", "x": 800, "y": 600, "width": 800, "height": 600}]})");
    file.close();
    g_strConfig = config;
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
