// libFuzzer target for the note record parser: any text, from any origin, on a screen
// chosen by the input, must give a note without a crash, and the record written from
// it must read back to the same fields.

#include "note/NoteRecord.h"

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

// The stored forms hold at most 1024 bytes (registry) or 255 characters (profile files).
constexpr size_t kMaxRecordBytes = 1024;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "UTC", 1);
    tzset();
    static CTestClock clock;
    clock.SetSeconds(1700000000);
    Platform::SetClock(&clock);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRegistry registry; // never opened: the parser touches no storage
    static CHeadlessSettings settings(registry);
    if (size < 3)
        return 0;

    const int32_t origins[3] = {OriginOwn, OriginArrived, OriginInstalled};
    const int32_t origin = origins[data[0] % 3];
    // A few screens, among them one with a monitor left of the primary one.
    const QRect screens[4] = {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 768),
                              QRect(-1280, 0, 3200, 1024), QRect(0, 0, 1, 1)};
    const QRect screen = screens[data[1] % 4];
    settings.m_nXAttrac = static_cast<int16_t>(data[2] * 131);
    settings.m_nYAttrac = static_cast<int16_t>(data[2] * 257);
    data += 3;
    size -= 3;
    if (size > kMaxRecordBytes)
        size = kMaxRecordBytes;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    CNoteRecord note(settings, screen, -1, origin);
    note.ParseRecord(text);
    if (note.m_strResume.isEmpty() || note.m_strResume.contains(QLatin1Char(',')))
        abort();

    QString first;
    note.FormatRecord(&first, QString());
    QString exported;
    note.FormatRecord(&exported, QStringLiteral("1,2,3,4"));

    // Every written record has exactly its fields. Read back, it gives the same fields,
    // except that the place is now kept on the screen and the reduced size follows the
    // title; from then on it reads back to itself.
    if (first.count(QLatin1Char(',')) != 15 || exported.count(QLatin1Char(',')) != 19)
        abort();
    QString second;
    CNoteRecord back(settings, screen, -1, origin);
    back.ParseRecord(first);
    back.FormatRecord(&second, QString());
    if (first.section(QLatin1Char(','), 6) != second.section(QLatin1Char(','), 6))
        abort();
    QString third;
    CNoteRecord again(settings, screen, -1, origin);
    again.ParseRecord(second);
    again.FormatRecord(&third, QString());
    if (third != second)
        abort();
    return 0;
}
