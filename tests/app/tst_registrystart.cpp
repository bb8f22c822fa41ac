#include "editor/NoteTextFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

// Starts of the built program against a settings store that cannot be used as it is: held
// by another program, damaged on disk, or not a file at all. Each start says on the
// terminal which file and why; only a damaged store is set aside, with the notes recovered.
class TestRegistryStart : public QObject
{
    Q_OBJECT
private slots:
    void busyStoreIsToldAsBusy();
    void damagedStoreRecoversTheNotes_data();
    void damagedStoreRecoversTheNotes();
    void folderInTheWayIsTold();
};

namespace {

/**
 * Runs the program until its standard error holds a line containing part (a start that
 * fails leaves its box open), then stops it with SIGTERM. The whole standard error.
 */
QString StderrUntil(QProcess& program, const QString& part, int timeoutMs = 30000)
{
    QString err = QString::fromLocal8Bit(ErrorOutputUntil(program, part.toLocal8Bit(), timeoutMs));
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        program.waitForFinished(10000);
    }
    err += QString::fromLocal8Bit(program.readAllStandardError());
    return err;
}

} // namespace

void TestRegistryStart::busyStoreIsToldAsBusy()
{
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    if (shell.isEmpty())
        QSKIP("the sqlite3 shell is needed to hold the store from another program");
    CTestEnv env;
    QVERIFY(env.SeedUser());
    const QString path = env.RegistryPath();

    // The sqlite3 shell in the middle of a write, as a user inspecting the store leaves it.
    QProcess holder;
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(shell, {path});
    QVERIFY(holder.waitForStarted());
    holder.write("BEGIN IMMEDIATE;\nUPDATE value SET data = 'HELD' WHERE name = 'YourName';\n"
                 "SELECT 'held';\n");
    QElapsedTimer t;
    t.start();
    QByteArray said;
    while (!said.contains("held") && t.elapsed() < 10000 && holder.waitForReadyRead(1000))
        said += holder.readAll();
    QVERIFY2(said.contains("held"), said.constData());

    QProcess program;
    program.setProcessEnvironment(env.ProgramEnvironment());
    program.start(PLUMTAK_BINARY, {});
    QVERIFY(program.waitForStarted());
    const QString err = StderrUntil(program, "Plumtak stop !");
    const qint64 holderPid = holder.processId();
    holder.closeWriteChannel();
    holder.kill();
    holder.waitForFinished();

    QVERIFY2(err.contains(QStringLiteral("The settings store %1 is busy: sqlite3 (pid %2) holds it")
                              .arg(path)
                              .arg(holderPid)),
             qPrintable(err));
    QVERIFY2(!err.contains("Open registry failed"), qPrintable(err));
    // Nothing was taken for damage: the store is where it was, with the user's name.
    QVERIFY(!QFileInfo::exists(path + ".damaged"));
    CRegistry reg;
    QVERIFY(reg.Open(path));
    QString name;
    QVERIFY(reg.QueryString(RegKeys::Root, "YourName", 1024, &name));
    QCOMPARE(name, QString("ANNE"));
}

void TestRegistryStart::damagedStoreRecoversTheNotes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("chosenFolder");
    QTest::newRow("not a database") << "garbage" << false;
    QTest::newRow("pages overwritten") << "pages" << false;
    // The notes are in a folder the user chose, which the damaged store still names.
    QTest::newRow("later pages overwritten, notes in a chosen folder") << "tail" << true;
}

void TestRegistryStart::damagedStoreRecoversTheNotes()
{
    QFETCH(QString, kind);
    QFETCH(bool, chosenFolder);
    CTestEnv env;
    const QString path = env.RegistryPath();
    const QString noteDir = chosenFolder ? env.NoteDir() : env.DataHome() + "/Plumtak1";
    QVERIFY(QDir().mkpath(noteDir));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (kind == "garbage") {
        QVERIFY(PutFile(path, QByteArray("left by a crashed disk\n").repeated(400)));
    } else {
        // A store of a user with notes, whose pages a failing disk has overwritten.
        QVERIFY(env.SeedUser());
        {
            CRegistry reg;
            QVERIFY(reg.Open(path));
            if (chosenFolder)
                QVERIFY(reg.SetString(RegKeys::Root, "NotePath", noteDir));
            QVERIFY(reg.CreateKey(RegKeys::Notes, "Note List"));
            for (int i = 10; i < 400; ++i)
                QVERIFY(reg.SetString(RegKeys::Notes, QString::number(i), QString(300, 'r')));
            QVERIFY(reg.Flush(RegKeys::Notes));
        }
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 from = kind == "tail" ? (file.size() / 2) & ~qint64(4095) : 8192;
        for (qint64 at = from; at < file.size(); at += kind == "tail" ? 4096 : 8192) {
            file.seek(at);
            file.write(QByteArray(4096, '\xA5'));
        }
    }
    const QByteArray damaged = FileBytes(path);
    QVERIFY(PutNoteText(noteDir + "/NOTE10", "Dentist on Monday\nat 9"));
    QVERIFY(PutNoteText(noteDir + "/NOTE25", "Books to return"));

    QProcess program;
    program.setProcessEnvironment(env.ProgramEnvironment());
    program.start(PLUMTAK_BINARY, {});
    QVERIFY(program.waitForStarted());
    // The start goes on to the first-run dialog, which waits; a stop ends it there.
    const QString err = StderrUntil(program, "notes were recovered");

    const QString aside = path + ".damaged";
    QVERIFY2(err.contains(QStringLiteral("It is kept as %1").arg(aside)), qPrintable(err));
    QVERIFY2(err.contains(
                 QStringLiteral("2 notes were recovered from their text files in %1").arg(noteDir)),
             qPrintable(err));
    QCOMPARE(FileBytes(aside), damaged);

    CRegistry reg;
    QVERIFY(reg.Open(path));
    QCOMPARE(reg.ValueNames(RegKeys::Notes), (QStringList{"10", "25"}));
    QString record;
    QVERIFY(reg.QueryString(RegKeys::Notes, "10", 1024, &record));
    QCOMPARE(record.section(',', 11, 11), QString("Dentist on Monday"));
    QVERIFY(reg.QueryString(RegKeys::Notes, "25", 1024, &record));
    QCOMPARE(record.section(',', 11, 11), QString("Books to return"));
    // The next start asks for the user again, and finds the notes where they are.
    QString name;
    QVERIFY(!reg.QueryString(RegKeys::Root, "YourName", 1024, &name));
    QString notePath;
    QCOMPARE(reg.QueryString(RegKeys::Root, "NotePath", 1024, &notePath), chosenFolder);
    if (chosenFolder)
        QCOMPARE(notePath, noteDir);
}

void TestRegistryStart::folderInTheWayIsTold()
{
    CTestEnv env;
    const QString path = env.RegistryPath();
    QVERIFY(QDir().mkpath(path));

    QProcess program;
    program.setProcessEnvironment(env.ProgramEnvironment());
    program.start(PLUMTAK_BINARY, {});
    QVERIFY(program.waitForStarted());
    const QString err = StderrUntil(program, "Plumtak stop !");
    QVERIFY2(
        err.contains(
            QStringLiteral("Open registry failed. Plumtak stop ! (%1: it is a folder)").arg(path)),
        qPrintable(err));
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!QFileInfo::exists(path + ".damaged"));
}

QTEST_GUILESS_MAIN(TestRegistryStart)
#include "tst_registrystart.moc"
