// Writes keys into one profile file, as one of many processes doing so at the same time.
//
//   child_profilewriter PATH WRITER COUNT MODE
//
// Waits for a line on standard input, so that all writers can be started first and then
// let go together. Key i is "W<WRITER>K<i>" with the value "value <WRITER>/<i>"; even keys
// go into the section "Shared" that every writer uses, odd keys into "Writer<WRITER>".
// MODE "write" writes them all; MODE "writedelete" also deletes every even key again
// right after writing the odd key that follows it.
// MODE "hold" writes nothing: it takes a record lock on the whole file at PATH (created
// when missing) as another program of the group could, says "locked" on standard output
// and keeps the lock until a line or the end comes on standard input.
// MODE "waitsignal" catches the stop signals as the program does, says "waiting" and
// writes one key into PATH, waiting up to a minute for its lock; exit code 0 when that
// write gave up naming PATH (a signal ended the wait), 1 when it did anything else.
// Exit code 0 when every operation succeeded, 1 when one failed, 2 on bad arguments.

#include "platform/ProfileFile.h"
#include "platform/SignalWatcher.h"

#include <QCoreApplication>

#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

QString SectionOf(int writer, int i)
{
    return i % 2 == 0 ? QStringLiteral("Shared") : QStringLiteral("Writer%1").arg(writer);
}

QString KeyOf(int writer, int i)
{
    return QStringLiteral("W%1K%2").arg(writer).arg(i);
}

int HoldLock(const char* path)
{
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &fl) != 0) {
        std::perror("child_profilewriter: lock");
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    ::close(fd);
    return 0;
}

int WriteUntilSignalled(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const CSignalWatcher watcher;
    if (!watcher.IsActive())
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    ProfileFile::SetLockWait(60000);
    std::printf("waiting\n");
    std::fflush(stdout);
    const bool written = ProfileFile::WriteString(path, "Notes", "1", "late");
    return !written && ProfileFile::BusyPath() == path ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    bool ok1 = false;
    bool ok2 = false;
    const int writer = QString::fromLocal8Bit(argv[2]).toInt(&ok1);
    const int count = QString::fromLocal8Bit(argv[3]).toInt(&ok2);
    const std::string mode = argv[4];
    if (mode == "hold")
        return HoldLock(argv[1]);
    if (mode == "waitsignal")
        return WriteUntilSignalled(argc, argv);
    if (!ok1 || !ok2 || count < 0 || (mode != "write" && mode != "writedelete"))
        return 2;

    std::string go;
    std::getline(std::cin, go);

    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const QString value = QStringLiteral("value %1/%2").arg(writer).arg(i);
        if (!ProfileFile::WriteString(path, SectionOf(writer, i), KeyOf(writer, i), value)) {
            std::fprintf(stderr, "writer %d: write of key %d failed\n", writer, i);
            ++failures;
        }
        if (mode == "writedelete" && i % 2 == 1 &&
            !ProfileFile::DeleteKey(path, SectionOf(writer, i - 1), KeyOf(writer, i - 1))) {
            std::fprintf(stderr, "writer %d: delete of key %d failed\n", writer, i - 1);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
