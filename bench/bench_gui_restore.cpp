// Restoring stored notes at start-up, offscreen: time per note from the start-up tick to
// the last note shown, and resident memory per note beyond the empty program.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_gui_restore [notes]

#include "app/MainWindow.h"
#include "editor/NoteTextFile.h"
#include "note/WndNote.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>

#include <cstdio>

namespace {

long ResidentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 500;

    CNoteTestKit kit;
    for (int i = 0; i < count; ++i) {
        const int x = 10 + (i % 20) * 30;
        const int y = 10 + (i / 20 % 20) * 25;
        kit.StoreRecord(10 + i, QString("%1,%2,%3,%4,%1,%2,0,0,1,12648447, ,Note %5,you !,-1,0,-1")
                                    .arg(x)
                                    .arg(y)
                                    .arg(x + 230)
                                    .arg(y + 150)
                                    .arg(i));
    }
    // Each stored note has its text file, as after any earlier run.
    QTextDocument text;
    text.setPlainText(QStringLiteral("Buy milk, call Anne, book the room for Tuesday."));
    for (int i = 0; i < count; ++i) {
        QFile file(kit.m_env.NoteDir() + QStringLiteral("/NOTE%1").arg(10 + i));
        if (!file.open(QIODevice::WriteOnly) ||
            !NoteTextFile::Save(file, text, QString(), NoteTextFile::NoteStorage))
            return 1;
    }
    if (!kit.Start())
        return 1;
    QApplication::processEvents();
    const long emptyKb = ResidentKb();

    QElapsedTimer timer;
    timer.start();
    kit.StartUpTick();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    const long fullKb = ResidentKb();

    int shown = 0;
    for (CWndNote* note : kit.m_pMain->m_aNotes)
        shown += note->isVisible() ? 1 : 0;
    std::printf("notes restored: %d (shown %d)\n", int(kit.m_pMain->m_aNotes.size()), shown);
    std::printf("restore: %.1f ms in all, %.3f ms per note\n", ms, ms / count);
    std::printf("resident: empty program %.1f MB, with notes %.1f MB, %.1f KB per note\n",
                emptyKb / 1024.0, fullKb / 1024.0, double(fullKb - emptyKb) / count);
    return shown == count ? 0 : 2;
}
