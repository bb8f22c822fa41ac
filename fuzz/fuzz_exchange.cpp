// libFuzzer target for what a recipient reads from the shared folder: the input is cut
// into the user's exchange file and a note file; the scan, the notification lines, the
// arrived note's record and the note file's header and text must never crash, whatever
// another user of the folder wrote there.

#include "exchange/ArrivalScan.h"

#include "note/NoteRecord.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static CRegistry registry; // never opened: nothing here writes the registry
    static CHeadlessSettings settings(registry);
    settings.m_strSharedDir = dir.path();
    settings.m_strYourName = QStringLiteral("BOB");
    settings.m_strUserIni = dir.path() + QStringLiteral("/BOB.INI");

    // The exchange file up to the first "\x00\x01", the note file after it.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf(QByteArray("\x00\x01", 2));
    Put(settings.m_strUserIni, cut < 0 ? input : input.left(cut));
    QFile::remove(dir.path() + QStringLiteral("/NOTE10"));
    if (cut >= 0)
        Put(dir.path() + QStringLiteral("/NOTE10"), input.mid(cut + 2));

    CArrivalScan scan(settings);
    scan.Invalidate();
    const SArrivals arrivals = scan.Scan();
    for (const SNotification& n : arrivals.aNotifications) {
        if (n.strLine.isEmpty())
            __builtin_trap(); // lines without a field are left out
    }
    QList<int16_t> notes = arrivals.aNotes;
    notes.append(10);
    for (int16_t n : notes) {
        const CNoteRecord record(settings, QRect(0, 0, 1024, 768), n, OriginArrived);
        const SArrival arrival = scan.ReadArrival(n);
        if (!arrival.rtf.isEmpty() && arrival.error != NoteTextFile::NoError)
            __builtin_trap(); // a refused text is never handed on
    }
    return 0;
}
