#include "app/Settings.h"
#include "editor/NoteTextFile.h"
#include "platform/Registry.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

#include <csignal>
#include <sys/stat.h>

// The program restoring its notes on a real X display, as a user's start does.
class TestRestoreX11 : public QObject
{
    Q_OBJECT
private slots:
    void restoreComesToFrontInOrderAndWritesNothing();
};

namespace {

QString Record(int i)
{
    // Overlapping notes, each 40 pixels right of and below the one before; the moment is
    // one that a rewritten record would not keep.
    const int x = 20 + 40 * i;
    const int y = 20 + 40 * i;
    return QStringLiteral("%1,%2,%3,%4,%1,%2,0,0,1,8454143, ,Note %5,you !,1234567,0,-1")
        .arg(x)
        .arg(y)
        .arg(x + 230)
        .arg(y + 150)
        .arg(i);
}

QMap<QString, QString> Files(const QString& dir)
{
    QMap<QString, QString> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        struct stat st{};
        if (::stat(QFile::encodeName(dir + "/" + name).constData(), &st) == 0)
            files[name] = QString("%1 %2.%3")
                              .arg(st.st_ino)
                              .arg(st.st_mtim.tv_sec)
                              .arg(st.st_mtim.tv_nsec);
    }
    return files;
}

} // namespace

void TestRestoreX11::restoreComesToFrontInOrderAndWritesNothing()
{
    CXDisplay display;
    if (display.Name().isEmpty())
        QSKIP("Xvfb or xdotool is missing");
    CTestEnv env;
    const int count = 5;
    {
        CRegistry reg;
        QVERIFY(reg.Open(env.RegistryPath()));
        reg.CreateKey(RegKeys::Root, "Application Global Data");
        reg.CreateKey(RegKeys::Notes, "Note List");
        reg.SetString(RegKeys::Root, "YourName", "ANNE");
        reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
        reg.SetString(RegKeys::Root, "NotePath", env.NoteDir());
        for (int i = 0; i < count; ++i)
            reg.SetString(RegKeys::Notes, QString::number(10 + i), Record(i));
    }
    // Every note but the last has its text file; the last was stored without one.
    QVERIFY(QDir().mkpath(env.NoteDir()));
    for (int i = 0; i < count - 1; ++i) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("Text of note %1").arg(i));
        QFile file(env.NoteDir() + "/NOTE" + QString::number(10 + i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage));
    }
    const QMap<QString, QString> files = Files(env.NoteDir());

    QProcess program;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("XDG_CONFIG_HOME", env.ConfigHome());
    pe.insert("XDG_DATA_HOME", env.DataHome());
    pe.insert("XDG_RUNTIME_DIR", env.RuntimeDir());
    pe.insert("HOME", env.Home());
    pe.insert("QT_QPA_PLATFORM", "xcb");
    pe.insert("DISPLAY", display.Name());
    pe.remove("WAYLAND_DISPLAY");
    program.setProcessEnvironment(pe);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(PLUMTAK_BINARY, {});
    QVERIFY(program.waitForStarted(10000));
    QStringList notes;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && notes.size() < count && !program.waitForFinished(100))
        notes = display.Notes();
    QCOMPARE(notes.size(), count);

    // The search lists windows from the bottom of the stack to the top: each note came to
    // the front as it was made, so they stack in the order of the store.
    for (int i = 0; i < count; ++i)
        QCOMPARE(display.Geometry(notes[i]).topLeft(), QPoint(20 + 40 * i, 20 + 40 * i));
    // The last one made is the one that has the keyboard.
    QTRY_COMPARE(QString::fromLatin1(display.Tool({"getwindowfocus"}).trimmed()), notes.last());

    // Click through the notes, into the part of each text that the next note leaves
    // uncovered: each one loses the activation to the next and saves itself.
    for (int i = 0; i < count; ++i) {
        const QRect g = display.Geometry(notes[i]);
        display.Tool({"mousemove", QString::number(g.x() + 30), QString::number(g.y() + 30),
                      "click", "1"});
        QTRY_COMPARE(QString::fromLatin1(display.Tool({"getwindowfocus"}).trimmed()), notes[i]);
    }

    // The end of the session saves every note once more.
    QVERIFY(::kill(static_cast<pid_t>(program.processId()), SIGTERM) == 0);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);

    // Nothing changed, so nothing was written: not the records, not the texts, and the
    // note stored without a text file still has none.
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    for (int i = 0; i < count; ++i) {
        QString record;
        QVERIFY(reg.QueryString(RegKeys::Notes, QString::number(10 + i), 1024, &record));
        QCOMPARE(record, Record(i));
    }
    QCOMPARE(Files(env.NoteDir()), files);
}

QTEST_MAIN(TestRestoreX11)
#include "tst_restorex11.moc"
