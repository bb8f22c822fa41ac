// A recipient's copy reduced to its arrival scan, as a process of its own: scans the
// user's exchange file over and over, takes every arrived note in (reads it, "saves" it by
// printing it, then acknowledges it) until the stop file exists and one last scan finds
// nothing more.
//
//   child_exchangereader SHARED_DIR NAME REGISTRY STOP_FILE
//
// Prints one line per note: number, author, title and text, separated by tabs.
// Exit code 0, or 2 on bad arguments.

#include "settings/HeadlessSettings.h"
#include "exchange/ArrivalScan.h"
#include "editor/RtfCodec.h"
#include "note/NoteRecord.h"
#include "platform/Registry.h"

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
    const pid_t parent = ::getppid();
    bool stopping = false;
    for (;;) {
        const QList<int16_t> notes = scan.Scan().aNotes;
        for (int16_t n : notes) {
            const CNoteRecord note(settings, QRect(0, 0, 1024, 768), n, OriginArrived);
            const SArrival arrival = scan.ReadArrival(n);
            QTextDocument doc;
            const QString text = arrival.rtf.isEmpty() || !RtfCodec::Read(arrival.rtf, &doc)
                                     ? QStringLiteral("<no text>")
                                     : doc.toPlainText();
            std::printf("%d\t%s\t%s\t%s\n", int(n), qPrintable(note.m_strAuthor),
                        qPrintable(note.m_strResume), qPrintable(text));
            std::fflush(stdout);
            scan.AcknowledgeArrival(arrival);
        }
        if (notes.isEmpty() && stopping)
            return 0;
        // Orphaned (the test is gone): nobody will ever ask it to stop.
        if (::getppid() != parent)
            return 1;
        if (notes.isEmpty())
            ::usleep(1000); // a scan costs little, but not nothing: leave the senders the CPU
        // The stop is noticed before a scan, so that scan still takes in all that came.
        stopping = QFile::exists(stopFile);
    }
}
