// A recipient's copy reduced to its intake, as a process of its own: scans the user's
// exchange file over and over and takes every arrived note in as the program does (in
// batches, cut entries left for their senders, a note its sender wrote again taken once;
// "saved" by printing it), until the stop file exists and one last scan finds nothing
// more. Once stopping, when no sender is left, note files without an entry are taken in
// at once as the program takes them in after a few minutes.
//
//   child_exchangereader SHARED_DIR NAME REGISTRY STOP_FILE
//
// Prints one line per note: number, author ("-" for a note file without an entry), title
// and text, separated by tabs. Exit code 0, or 2 on bad arguments.

#include "editor/RtfCodec.h"
#include "exchange/ArrivalIntake.h"
#include "exchange/ArrivalScan.h"
#include "note/NoteRecord.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    QGuiApplication app(argc, argv);
    const QString shared = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QString stopFile = QString::fromLocal8Bit(argv[4]);
    CRegistry registry;
    if (!registry.Open(QString::fromLocal8Bit(argv[3])))
        return 2;
    CHeadlessSettings settings(registry);
    settings.OpenKeys();
    settings.m_strSharedDir = shared;
    settings.m_strYourName = name;
    settings.m_strUserIni = shared + "/" + name + ".INI";
    settings.m_nCommMode = 1;

    CArrivalScan scan(settings);
    CArrivalIntake intake(settings, scan);
    const QRect screen(0, 0, 1024, 768);
    const pid_t parent = ::getppid();
    bool stopping = false;
    for (;;) {
        const CArrivalIntake::SBatch batch = intake.PlanBatch(scan.Scan(), 25);
        QList<SArrival> read = scan.ReadArrivals(batch.aNumbers);
        if (stopping) {
            scan.LookForOrphanNoteFiles(scan.Scan(), 0);
            read += intake.Orphans(screen);
        }
        int taken = 0;
        registry.BeginBatch();
        for (const SArrival& arrival : read) {
            QString told;
            if (intake.Sort(arrival, &told) != CArrivalIntake::EntryNew)
                continue;
            const CNoteRecord note(settings, screen, arrival.nNote, OriginArrived, {},
                                   &arrival.strRecord);
            QTextDocument doc;
            const QString text = arrival.rtf.isEmpty() || !RtfCodec::Read(arrival.rtf, &doc)
                                     ? QStringLiteral("<no text>")
                                     : doc.toPlainText();
            std::printf("%d\t%s\t%s\t%s\n", int(arrival.nNote),
                        arrival.bOrphan ? "-" : qPrintable(note.m_strAuthor),
                        qPrintable(note.m_strResume), qPrintable(text));
            std::fflush(stdout);
            intake.Kept(arrival);
            ++taken;
        }
        registry.EndBatch();
        intake.Acknowledge();
        // Entries still cut when every sender is done stay: nothing more comes.
        if (stopping && taken == 0 && !batch.bMore)
            return 0;
        // Orphaned (the test is gone): nobody will ever ask it to stop.
        if (::getppid() != parent)
            return 1;
        if (taken == 0)
            ::usleep(1000); // a scan costs little, but not nothing: leave the senders the CPU
        // The stop is noticed before a scan, so that scan still takes in all that came.
        stopping = QFile::exists(stopFile);
    }
}
