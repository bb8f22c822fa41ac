#include "app/NoteExport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SettingsWorld.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// plumtak --import while the program runs: the running copy takes the folder, makes the
// notes and shows them at once, and the start that asked prints what was done. The notes
// it held are left as they were.
class TestImportX11 : public QObject
{
    Q_OBJECT
private slots:
    void importHandedToTheRunningCopy();
};

void TestImportX11::importHandedToTheRunningCopy()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    QTemporaryDir out;
    const QString folder = out.path() + "/backup";
    {
        // Someone's export of three notes.
        SSettingsWorld from;
        from.m_settings.m_strNotePath = from.m_env.NoteDir();
        QVERIFY(QDir().mkpath(from.m_env.NoteDir()));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(from.m_registry.SetString(
                RegKeys::Notes, QString::number(10 + i),
                QString("%1,300,%2,450,%1,300,0,0,1,8454143, ,Imported %3,you !,-1,0,-1")
                    .arg(20 + 250 * i)
                    .arg(250 + 250 * i)
                    .arg(i)));
            QVERIFY(PutNoteText(from.m_env.NoteDir() + "/NOTE" + QString::number(10 + i),
                                QString("text %1").arg(i)));
        }
        QVERIFY(NoteExport::Export(from.m_settings, folder, true).Ok());
    }

    CX11Program anne(display, PLUMTAK_BINARY);
    anne.StoreNormal(10, CX11Program::GridPlace(0), "Mine");
    QVERIFY(anne.StoreText(10, "my own text"));
    QVERIFY(anne.Start(1));
    const QStringList before = anne.Record(10);

    QProcess second;
    second.setProcessEnvironment(anne.Environment());
    // A relative folder, as typed in another working folder than the program's.
    second.setWorkingDirectory(out.path());
    second.start(PLUMTAK_BINARY, {"--import", "backup"});
    QVERIFY(second.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(second.readAllStandardOutput());
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(said.contains("3 notes were imported from " + folder), qPrintable(said));
    QVERIFY(anne.WaitForNotes(4));
    for (int i = 0; i < 3; ++i)
        QVERIFY2(!anne.NoteAt(QPoint(20 + 250 * i, 300)).isEmpty(),
                 qPrintable(display.VisibleTitles().join(", ")));

    // Once more: nothing new, and the running copy says so.
    QProcess third;
    third.setProcessEnvironment(anne.Environment());
    third.start(PLUMTAK_BINARY, {"--import", folder});
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
    QVERIFY(
        QString::fromLocal8Bit(third.readAllStandardOutput()).contains("3 notes were passed over"));
    QCOMPARE(display.Notes().size(), 4);

    QVERIFY(anne.Stop());
    QCOMPARE(anne.Record(10), before);
    QCOMPARE(anne.Text(10), QString("my own text"));
    int imported = 0;
    for (int id = 11; id < 20; ++id)
        if (anne.Text(id).startsWith("text "))
            ++imported;
    QCOMPARE(imported, 3);
}

X_SCENARIO_MAIN(TestImportX11)
#include "tst_importx11.moc"
