// The exchange through the shared folder: one idle scan tick with nothing new, the look
// for abandoned note files in a folder with 0 and 200 notes for others, a send to
// 1 and to 50 recipients, and taking in 500 waiting notes (read, then acknowledged one by
// one as the note windows do, or all at once).

#include "settings/HeadlessSettings.h"
#include "exchange/ArrivalScan.h"
#include "exchange/NoteSender.h"
#include "note/NoteRecord.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utime.h>

namespace {

/** A shared folder with one user's settings over a registry of its own. */
struct SWorld
{
    QTemporaryDir dir;
    CRegistry registry;
    std::unique_ptr<CHeadlessSettings> settings;

    explicit SWorld(const QString& name)
    {
        QDir().mkpath(Shared());
        registry.Open(dir.filePath("registry.db"));
        settings = std::make_unique<CHeadlessSettings>(registry);
        settings->OpenKeys();
        settings->m_strSharedDir = Shared();
        settings->m_strYourName = name;
        settings->m_strYourRealName = name + " Real";
        settings->m_nCommMode = 1;
    }
    QString Shared() const { return dir.filePath("shared"); }
};

// A short formatted text, as a note holds it.
const QByteArray kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 "
                        "Shopping list for the weekend: bread, milk, {\\b coffee}.\\par}";

void RemoveExchangeFiles(const QString& dir)
{
    for (const QString& name : QDir(dir).entryList({"NOTE*", "*.INI"}, QDir::Files))
        QFile::remove(dir + "/" + name);
}

void BM_IdleScanTick(benchmark::State& state)
{
    SWorld world("BOB");
    const QString ini = world.Shared() + "/BOB.INI";
    // An exchange file that holds the counter and nothing waiting, untouched for an hour.
    ProfileFile::WriteString(ini, "Parameters", "nNewId", "120");
    const time_t past = time(nullptr) - 3600;
    struct utimbuf times = {past, past};
    utime(QFile::encodeName(ini).constData(), &times);
    CArrivalScan scan(*world.settings);
    scan.Scan();
    for (auto _ : state) {
        bool parsed = false;
        benchmark::DoNotOptimize(scan.Scan(&parsed).aNotes.size());
        if (parsed) {
            state.SkipWithError("an unchanged file was parsed again");
            return;
        }
    }
}

void BM_OrphanLook(benchmark::State& state)
{
    // The look for abandoned note files, once a minute: a folder with notes in transit
    // for other users (read once, then known by their stamps) and nothing for this one.
    SWorld anne("ANNE");
    const int files = int(state.range(0));
    CNoteRecord note(*anne.settings, QRect(0, 0, 1920, 1080), -1, OriginOwn);
    note.m_strResume = "Shopping";
    for (int i = 0; i < files; ++i)
        if (SendNote(note, kRtf, {"CARL"}, {}).front().status != SendDone) {
            state.SkipWithError("fill failed");
            return;
        }
    const time_t past = time(nullptr) - 3600;
    for (const QString& name : QDir(anne.Shared()).entryList({"NOTE*"}, QDir::Files)) {
        struct utimbuf times = {past, past};
        utime(QFile::encodeName(anne.Shared() + "/" + name).constData(), &times);
    }
    CArrivalScan scan(*anne.settings);
    const SArrivals nothing;
    scan.RemoveOrphanNoteFiles(nothing, CArrivalScan::kOrphanAge);
    for (auto _ : state)
        benchmark::DoNotOptimize(scan.RemoveOrphanNoteFiles(nothing, CArrivalScan::kOrphanAge));
    if (QDir(anne.Shared()).entryList({"NOTE*"}, QDir::Files).size() != files)
        state.SkipWithError("a file for somebody else went");
}

void BM_Send(benchmark::State& state)
{
    SWorld world("ANNE");
    const int count = int(state.range(0));
    QStringList recipients;
    for (int i = 0; i < count; ++i)
        recipients.append(QString("USER%1").arg(i, 2, 10, QChar('0')));
    CNoteRecord note(*world.settings, QRect(0, 0, 1920, 1080), -1, OriginOwn);
    note.m_nId = 12;
    note.m_strResume = "Shopping";
    SSendOptions options;
    options.bNotifyReceived = 1;
    for (auto _ : state) {
        for (const SSendReport& report : SendNote(note, kRtf, recipients, options)) {
            if (report.status != SendDone) {
                state.SkipWithError("send failed");
                return;
            }
        }
        state.PauseTiming();
        RemoveExchangeFiles(world.Shared());
        state.ResumeTiming();
    }
    state.counters["per_recipient"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/** Puts 500 notes from ANNE into BOB's exchange file. */
bool Fill(SWorld& anne, int notes)
{
    CNoteRecord note(*anne.settings, QRect(0, 0, 1920, 1080), -1, OriginOwn);
    note.m_strResume = "Shopping";
    for (int i = 0; i < notes; ++i) {
        if (SendNote(note, kRtf, {"BOB"}, {}).front().status != SendDone)
            return false;
    }
    return true;
}

void BM_Arrival(benchmark::State& state)
{
    const int notes = 500;
    const bool oneRewrite = state.range(0) != 0;
    SWorld anne("ANNE");
    CHeadlessSettings bob(anne.registry);
    bob.m_strSharedDir = anne.Shared();
    bob.m_strYourName = "BOB";
    bob.m_strUserIni = anne.Shared() + "/BOB.INI";
    bob.m_nCommMode = 1;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveExchangeFiles(anne.Shared());
        if (!Fill(anne, notes)) {
            state.SkipWithError("fill failed");
            return;
        }
        state.ResumeTiming();
        CArrivalScan scan(bob);
        const QList<int16_t> waiting = scan.Scan().aNotes;
        QList<SArrival> taken;
        for (int16_t n : waiting) {
            // What the note window does with it: its record, its text, then the receipt.
            const CNoteRecord record(bob, QRect(0, 0, 1920, 1080), n, OriginArrived);
            benchmark::DoNotOptimize(record.m_strResume.size());
            SArrival arrival = scan.ReadArrival(n);
            if (oneRewrite)
                taken.append(std::move(arrival));
            else
                scan.AcknowledgeArrival(arrival);
        }
        if (oneRewrite)
            scan.AcknowledgeArrivals(taken);
        if (waiting.size() != notes || !scan.Scan().aNotes.isEmpty()) {
            state.SkipWithError("not all notes were taken in");
            return;
        }
    }
    state.counters["per_note"] = benchmark::Counter(
        double(notes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_IdleScanTick);
BENCHMARK(BM_OrphanLook)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Send)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Arrival)->ArgName("one_rewrite")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_MAIN();
