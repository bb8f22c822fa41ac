#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

// The program started in German or French on a real X display: its dialog speaks the
// language, answers the language's keys, and stores what it stores in English.
class TestLanguageX11 : public QObject
{
    Q_OBJECT
private slots:
    void alarmSetInTheLanguage_data();
    void alarmSetInTheLanguage();
    void firstRunInTheLanguage_data();
    void firstRunInTheLanguage();
    void findInTheLanguage_data();
    void findInTheLanguage();
};

namespace {

const char* const kMessageBox = "^Plumtak$";
constexpr int kAlarmFieldBits = 14;
constexpr int kAlarmFieldMoment = 15;

} // namespace

void TestLanguageX11::alarmSetInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("timeKey");
    QTest::newRow("de") << "de"
                        << "^Alarmeinstellungen$"
                        << "alt+u"; // &Uhrzeit
    // A letter beyond ASCII is matched by any, whatever locale xdotool reads titles in.
    QTest::newRow("fr") << "fr"
                        << "^R.+glages de l'alarme$"
                        << "alt+h"; // &Heure
}

void TestLanguageX11::alarmSetInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    QFETCH(QString, timeKey);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetEnv("LANGUAGE", language);
    program.SetDword("AlarmType", 0);
    program.StoreNormal(10, CX11Program::GridPlace(0), QStringLiteral("Rendez-vous"));
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox)); // the splash has gone
    const QString note = program.NoteAt(CX11Program::GridPlace(0).topLeft());
    QVERIFY(!note.isEmpty());
    // The note keeps the X name other programs know it by.
    QCOMPARE(display.Title(note), QStringLiteral("ANote"));

    // The bell opens the alarm dialog in the language; its time field answers the
    // language's key, and Enter confirms.
    display.Click(program.SlotPoint(note, 1));
    QVERIFY2(!display.WaitForWindow(dialog).isEmpty(),
             qPrintable(display.VisibleTitles().join(QLatin1String(", "))));
    const QDateTime moment = QDateTime::currentDateTime().addSecs(3600);
    if (moment.date() != QDate::currentDate())
        QSKIP("the moment would fall on the next day");
    display.Keys({timeKey});
    display.Keys({"ctrl+a"});
    display.Type(moment.toString("H:mm:ss"));
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(dialog));

    // The record holds the alarm as it does in English: flags and a moment in seconds.
    QTRY_COMPARE_WITH_TIMEOUT(program.Record(10).value(kAlarmFieldBits), QString("1"), 5000);
    QCOMPARE(program.Record(10).value(kAlarmFieldMoment).toLongLong(), moment.toSecsSinceEpoch());
    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(11), QStringLiteral("Rendez-vous"));
}

void TestLanguageX11::firstRunInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("de") << "de"
                        << "^Plumtak einrichten\\.\\.\\.$"
                        << QStringList{"Willkommen bei Plumtak !", "Verkleinern und ordnen",
                                       "Sperren - Alarm - Senden"};
    QTest::newRow("fr") << "fr"
                        << "^Initialisation de Plumtak\\.\\.\\.$"
                        << QStringList{"Bienvenue dans Plumtak !", "Réduire et ranger les notes",
                                       "Verrou - Alarme - Envoi"};
}

void TestLanguageX11::firstRunInTheLanguage()
{
    // A new user asked in the language, then welcomed by notes in the language.
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    QFETCH(QStringList, titles);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    {
        CRegistry reg;
        QVERIFY(reg.Open(program.Env().RegistryPath()));
        reg.DeleteValue(RegKeys::Root, "YourName");
        reg.DeleteValue(RegKeys::Root, "YourRealName");
        reg.DeleteValue(RegKeys::Root, "SharedDir");
    }
    QVERIFY(QDir().mkpath(program.Env().SharedDir()));
    program.SetEnv("LANGUAGE", language);
    QVERIFY(program.Launch());
    const QString init = display.WaitForWindow(dialog, 20000);
    QVERIFY2(!init.isEmpty(), qPrintable(display.VisibleTitles().join(QLatin1String(", "))));
    display.Tool({"windowfocus", "--sync", init});
    display.Type("bob");
    display.Keys({"Tab"});
    display.Type("Bob Smith");
    display.Keys({"Tab"});
    display.Type(program.Env().SharedDir());
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow(dialog, 20000));
    QVERIFY(program.WaitForNotes(3));
    QVERIFY(program.Stop());

    for (int i = 0; i < 3; ++i) {
        QCOMPARE(program.Record(5 + i).value(11), titles[i]);
        QVERIFY2(program.Text(5 + i).startsWith(titles[i]), qPrintable(program.Text(5 + i)));
    }
}

void TestLanguageX11::findInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("enlargeKey");
    QTest::newRow("de") << "de"
                        << "^Notiz finden$"
                        << "alt+v"; // &Vergrößert zeigen
    QTest::newRow("fr") << "fr"
                        << "^Rechercher une note$"
                        << "alt+g"; // Afficher en &grand
}

void TestLanguageX11::findInTheLanguage()
{
    // Ctrl+F in a note opens the find window in the language; the language's Alt key of
    // "Show enlarged" brings the reduced note found back at its size.
    QFETCH(QString, language);
    QFETCH(QString, window);
    QFETCH(QString, enlargeKey);
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("no window manager to give the find window the keyboard");
    CX11Program program(display, PLUMTAK_BINARY);
    program.SetEnv("LANGUAGE", language);
    const QPoint corner(520, 40);
    const QRect normal(300, 300, 230, 150);
    program.Store(10, QStringLiteral("%1,%2,%3,%4,%5,%6,0,1,1,8454143, ,Termin,you !,-1,0,-1")
                          .arg(normal.left())
                          .arg(normal.top())
                          .arg(normal.right() + 1)
                          .arg(normal.bottom() + 1)
                          .arg(corner.x())
                          .arg(corner.y()));
    QVERIFY(program.StoreText(10, QStringLiteral("Zahnarzt")));
    QVERIFY(program.Start(1));
    QVERIFY(display.WaitForNoWindow(kMessageBox, 30000));
    const QString note = program.NoteAt(corner);
    QVERIFY(!note.isEmpty());
    QVERIFY(display.Geometry(note).height() < 40);

    display.Click(program.ClientPoint(note, QPoint(40, 8), true));
    QVERIFY(display.WaitForFocus(note));
    display.Keys({"ctrl+f"});
    const QString find = display.WaitForWindow(window);
    QVERIFY2(!find.isEmpty(), qPrintable(display.VisibleTitles().join(QLatin1String(", "))));
    QVERIFY(display.WaitForFocus(find));
    display.Type("Zahnarzt");
    display.Keys({enlargeKey});
    QTRY_VERIFY_WITH_TIMEOUT(!program.NoteAt(normal.topLeft()).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(note).height() > 100, 10000);

    // Stored enlarged, as in English.
    QVERIFY(program.Stop());
    QCOMPARE(program.Record(10).value(7), QString("0"));
    QCOMPARE(program.Record(10).value(11), QStringLiteral("Termin"));
}

X_SCENARIO_MAIN(TestLanguageX11)
#include "tst_languagex11.moc"
