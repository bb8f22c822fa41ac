// Cost of writing and reading one note record, as every save and every restored note
// pays it.

#include "note/NoteRecord.h"

#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"

#include <benchmark/benchmark.h>

namespace {

const QRect kScreen(0, 0, 1920, 1080);

// Both origins of note aside, every benchmark formats this same fixed content, so their times can
// be compared with each other.
void FillNote(CNoteRecord& note)
{
    note.m_nId = 42;
    note.m_rcNormal = SRect{120, 130, 420, 330};
    note.m_rcReduced = SRect{400, 40, 0, 0};
    note.m_strResume = QStringLiteral("Shopping list for Friday");
    // Called after the corner 400,40 and the resume text are set, so that both are in place when
    // it runs.
    note.ComputeReducedRect();
    note.m_bStroked = 1;
    note.m_nBgKind = 1;
    note.m_crBg = 12648384;
    note.m_bAlarmOn = 1;
    note.m_dtAlarm.SetFromSeconds(1700003600);
}

void BM_FormatRecord(benchmark::State& state)
{
    // Declared before the settings and the note built on it, so it is destroyed after them.
    CRegistry registry;
    CHeadlessSettings settings(registry);
    CNoteRecord note(settings, kScreen, -1, OriginOwn);
    FillNote(note);
    QString record;
    for (auto _ : state) {
        note.FormatRecord(&record, QString());
        benchmark::DoNotOptimize(record.constData());
    }
}
BENCHMARK(BM_FormatRecord);

void BM_ParseRecord(benchmark::State& state)
{
    CRegistry registry;
    CHeadlessSettings settings(registry);
    CNoteRecord note(settings, kScreen, -1, OriginOwn);
    FillNote(note);
    QString record;
    // The text is made once, ahead of the loop, so only parsing is timed.
    note.FormatRecord(&record, QString());
    // One target serves all iterations: from the second on, parsing runs over fields that are
    // already filled.
    CNoteRecord back(settings, kScreen, -1, OriginArrived);
    for (auto _ : state) {
        back.ParseRecord(record);
        benchmark::DoNotOptimize(back.m_rcReduced.right);
    }
}
BENCHMARK(BM_ParseRecord);

// Times the round trip, with formatting and parsing both inside the loop; compare it with the sum
// of the two benchmarks above.
void BM_FormatAndParseRecord(benchmark::State& state)
{
    CRegistry registry;
    CHeadlessSettings settings(registry);
    CNoteRecord note(settings, kScreen, -1, OriginOwn);
    FillNote(note);
    CNoteRecord back(settings, kScreen, -1, OriginArrived);
    QString record;
    for (auto _ : state) {
        note.FormatRecord(&record, QString());
        back.ParseRecord(record);
        benchmark::DoNotOptimize(back.m_rcReduced.right);
    }
}
BENCHMARK(BM_FormatAndParseRecord);

} // namespace

BENCHMARK_MAIN();
