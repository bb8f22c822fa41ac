#include "tests/support/FileBytes.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Note text files the real program cannot read, on a real X display: the start goes on and
// tells, the stop writes nothing over them, the next start loses nothing either. Modes run
// the program as an ordinary user.
class TestKeptFilesX11 : public QObject
{
    Q_OBJECT
private slots:
    void unreadableFileKept_data();
    void unreadableFileKept();
};

namespace {

const char* const kMessageBox = "^Plumtak$";
const QRect kFirst(40, 60, 230, 150);

/**
 * Answers every message box the start shows, waiting for the first one when one is
 * expected (the splash, which has the same title, goes before the notes come).
 */
QStringList DismissBoxes(const CXDisplay& display, bool expected)
{
    QStringList seen;
    int wait = expected ? 15000 : 2000;
    for (int i = 0; i < 6; ++i) {
        const QString box = display.WaitForWindow(kMessageBox, wait);
        if (box.isEmpty())
            break;
        seen << box;
        display.Tool({"windowactivate", "--sync", box});
        display.Keys({"Return"});
        display.WaitForNoWindow(kMessageBox, 2000);
        wait = 2000;
    }
    return seen;
}

/** Makes program run as an ordinary user when this test runs as root. */
bool AsOrdinaryUser(CX11Program& program)
{
    return ::geteuid() != 0 || program.RunAs(QStringLiteral("nobody"));
}

} // namespace

void TestKeptFilesX11::unreadableFileKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ordinaryUser"); // the fault only shows when not root
    QTest::newRow("random bytes") << "noise" << false;
    QTest::newRow("mode 0200") << "writeonly" << true;
    QTest::newRow("FIFO") << "fifo" << false;
}

void TestKeptFilesX11::unreadableFileKept()
{
    QFETCH(QString, kind);
    QFETCH(bool, ordinaryUser);

    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, kFirst, QStringLiteral("Kept"));
    const QString path = program.Env().NoteDir() + "/NOTE10";
    QVERIFY(QDir().mkpath(program.Env().NoteDir()));
    QVERIFY(program.StoreText(10, QStringLiteral("a text long enough to be cut in the middle")));
    const QByteArray sound = FileBytes(path);
    QByteArray original;
    if (kind == "noise") {
        original = QByteArray("\x7f\x01\x02 not a note at all \xff\xfe", 24).repeated(40);
    } else if (kind == "writeonly") {
        original = sound;
    } else {
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    if (!original.isNull())
        QVERIFY(PutFile(path, original));
    if (kind == "writeonly")
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    if (ordinaryUser && !AsOrdinaryUser(program))
        QSKIP("this fault shows only to an ordinary user, and privileges cannot be dropped");

    // The start goes on (a FIFO would block it in open), tells, and keeps the file.
    QVERIFY(program.Start(1));
    QVERIFY(!DismissBoxes(display, true).isEmpty());
    QVERIFY(program.Stop());
    auto checkKept = [&] {
        if (kind == "fifo") {
            struct stat st = {};
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        } else {
            QCOMPARE(FileBytes(path + ".damaged"), original);
        }
    };
    checkKept();
    if (kind == "writeonly")
        QCOMPARE(QFileInfo(path + ".damaged").permissions() & QFile::ReadOwner,
                 QFile::Permissions());

    // The next run starts the note again and loses nothing either.
    QVERIFY(program.Start(1));
    // Only the FIFO is still there to be refused again.
    QCOMPARE(DismissBoxes(display, kind == "fifo").isEmpty(), kind != "fifo");
    QVERIFY(program.Stop());
    checkKept();
}

X_SCENARIO_MAIN(TestKeptFilesX11)
#include "tst_keptfilesx11.moc"
