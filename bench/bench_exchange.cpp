// The exchange through the shared folder: one idle scan tick with nothing new, the look
// for abandoned note files in a folder with 0 and 200 notes for others, a send to
// 1, 10 and 50 recipients beside its floor (the same number of files written durably:
// write, fdatasync, rename, fsync of the folder), and taking in 500 waiting notes (read,
// then acknowledged one by one, or all at once, or as the program does it: in batches of
// 25 with one rewrite each). The last line gives the ratios to the floors.

#include "FloorRatio.h"

#include "exchange/ArrivalIntake.h"
#include "exchange/ArrivalScan.h"
#include "exchange/NoteSender.h"
#include "note/NoteRecord.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/HeadlessSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include <fcntl.h>
#include <unistd.h>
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
    scan.LookForOrphanNoteFiles(nothing, CArrivalScan::kOrphanAge);
    for (auto _ : state)
        benchmark::DoNotOptimize(scan.LookForOrphanNoteFiles(nothing, CArrivalScan::kOrphanAge));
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

/**
 * The least a durable send to one recipient can cost: one file of a note's size written
 * under a temporary name, its data synced, renamed into place over the one before (as an
 * exchange file is replaced) and the folder synced, so it is whole and survives a crash.
 * As many files as BM_Send has recipients.
 */
void BM_DurableFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    const int count = int(state.range(0));
    const QByteArray folder = QFile::encodeName(dir.path());
    QByteArray data(512, 'x');
    data.prepend(kRtf);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const QByteArray temp = folder + "/.tmp" + QByteArray::number(i);
            const QByteArray name = folder + "/FILE" + QByteArray::number(i);
            const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
            const bool ok = fd >= 0 &&
                            ::write(fd, data.constData(), size_t(data.size())) == data.size() &&
                            ::fdatasync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
            const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool placed = ok && ::rename(temp.constData(), name.constData()) == 0 &&
                                dirFd >= 0 && ::fsync(dirFd) == 0;
            if (dirFd >= 0)
                ::close(dirFd);
            if (!placed) {
                state.SkipWithError("durable write failed");
                return;
            }
        }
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

// BOB's settings in ANNE's world: the recipient of the notes Fill leaves.
void BeRecipient(CHeadlessSettings* bob, SWorld& anne)
{
    bob->m_strSharedDir = anne.Shared();
    bob->m_strYourName = "BOB";
    bob->m_strUserIni = anne.Shared() + "/BOB.INI";
    bob->m_nCommMode = 1;
}

// The shared folder emptied and filled with notes again, outside the timing; false (the
// run marked failed) when it could not be.
bool Refill(benchmark::State& state, SWorld& anne, int notes)
{
    state.PauseTiming();
    RemoveExchangeFiles(anne.Shared());
    if (!Fill(anne, notes)) {
        state.SkipWithError("fill failed");
        return false;
    }
    state.ResumeTiming();
    return true;
}

void BM_Arrival(benchmark::State& state)
{
    const int notes = 500;
    const bool oneRewrite = state.range(0) != 0;
    SWorld anne("ANNE");
    CHeadlessSettings bob(anne.registry);
    BeRecipient(&bob, anne);
    for (auto _ : state) {
        if (!Refill(state, anne, notes))
            return;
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

void BM_Intake(benchmark::State& state)
{
    // The program's own path for 500 waiting notes: scans of batches of 25, each note's
    // record read and its entry marked in one transaction of the settings store per
    // batch, then the batch's entries removed in one rewrite of the exchange file.
    const int notes = 500;
    SWorld anne("ANNE");
    CHeadlessSettings bob(anne.registry);
    BeRecipient(&bob, anne);
    for (auto _ : state) {
        if (!Refill(state, anne, notes))
            return;
        CArrivalScan scan(bob);
        CArrivalIntake intake(bob, scan);
        int taken = 0;
        for (;;) {
            const CArrivalIntake::SBatch batch = intake.PlanBatch(scan.Scan(), 25);
            if (batch.aNumbers.isEmpty())
                break;
            anne.registry.BeginBatch();
            for (const SArrival& arrival : scan.ReadArrivals(batch.aNumbers)) {
                QString told;
                if (intake.Sort(arrival, &told) != CArrivalIntake::EntryNew)
                    continue;
                const CNoteRecord record(bob, QRect(0, 0, 1920, 1080), arrival.nNote, OriginArrived,
                                         {}, &arrival.strRecord);
                benchmark::DoNotOptimize(record.m_strResume.size());
                intake.Kept(arrival);
                ++taken;
            }
            anne.registry.EndBatch();
            if (!intake.Acknowledge().isEmpty())
                break;
        }
        if (taken != notes || !scan.Scan().aNotes.isEmpty()) {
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
BENCHMARK(BM_DurableFloor)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Send)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Arrival)
    ->ArgName("one_rewrite")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_Intake)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    return FloorRatio::Run(
        argc, argv,
        {{"BM_Send/1/real_time", "BM_DurableFloor/1/real_time"},
         {"BM_Send/10/real_time", "BM_DurableFloor/10/real_time"},
         {"BM_Send/50/real_time", "BM_DurableFloor/50/real_time"},
         {"BM_Arrival/one_rewrite:0/iterations:3/real_time",
          "BM_Arrival/one_rewrite:1/iterations:3/real_time"},
         {"BM_Intake/iterations:3/real_time", "BM_Arrival/one_rewrite:1/iterations:3/real_time"}});
}
