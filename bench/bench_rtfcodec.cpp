#include "FloorRatio.h"
#include "ListText.h"
#include "LongText.h"

#include "editor/RtfCodec.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace RtfCodec;

using LongText::Sample;
using LongText::SSample;

void TimeWrite(benchmark::State& state, const SSample& s)
{
    for (auto _ : state) {
        QByteArray rtf = Write(*s.doc);
        benchmark::DoNotOptimize(rtf.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.rtf.size());
    state.counters["rtf_bytes"] = double(s.rtf.size());
}

void BM_RtfWrite(benchmark::State& state)
{
    TimeWrite(state, Sample(state.range(0)));
}
BENCHMARK(BM_RtfWrite)->Arg(1 << 20)->Arg(4 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

// Reads the sample into a new document at every iteration.
void TimeRead(benchmark::State& state, const SSample& s)
{
    for (auto _ : state) {
        auto doc = std::make_unique<QTextDocument>();
        if (!Read(s.rtf, doc.get()))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc->characterCount());
        // Freeing the document is not part of reading it.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.rtf.size());
    state.counters["rtf_bytes"] = double(s.rtf.size());
}

void BM_RtfRead(benchmark::State& state)
{
    TimeRead(state, Sample(state.range(0)));
}
BENCHMARK(BM_RtfRead)->Arg(1 << 20)->Arg(4 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

// The reader's floor: the same characters and paragraph breaks put into a new document as
// plain text, in Qt's own single pass, without a format.
void BM_PlainTextFloor(benchmark::State& state)
{
    const SSample& s = Sample(state.range(0));
    const QString text = s.doc->toPlainText();
    for (auto _ : state) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setPlainText(text);
        benchmark::DoNotOptimize(doc->characterCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = double(s.rtf.size());
}
BENCHMARK(BM_PlainTextFloor)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond);

// A list note of the given number of items (range 0), with bullets or without (range 1),
// read once per size.
const SSample& ListSample(const benchmark::State& state)
{
    static std::map<std::pair<int64_t, int64_t>, SSample> samples;
    const auto key = std::make_pair(state.range(0), state.range(1));
    auto it = samples.find(key);
    if (it != samples.end())
        return it->second;
    SSample s;
    s.rtf = ListText::Rtf(static_cast<int>(key.first), key.second != 0);
    s.doc = std::make_unique<QTextDocument>();
    s.doc->setUndoRedoEnabled(false);
    Read(s.rtf, s.doc.get());
    return samples.emplace(key, std::move(s)).first->second;
}

void ListRows(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"items", "bullets"});
    for (int64_t items : {1000, 10000, 100000})
        for (int64_t bullets : {0, 1})
            b->Args({items, bullets});
    b->Unit(benchmark::kMillisecond);
}

void BM_ListRead(benchmark::State& state)
{
    TimeRead(state, ListSample(state));
}
BENCHMARK(BM_ListRead)->Apply(ListRows);

void BM_ListWrite(benchmark::State& state)
{
    TimeWrite(state, ListSample(state));
}
BENCHMARK(BM_ListWrite)->Apply(ListRows);

} // namespace

int main(int argc, char** argv)
{
    // QTextDocument needs the GUI application for its fonts; no window is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::vector<FloorRatio::SPair> pairs;
    for (const char* size : {"1048576", "4194304", "8388608"})
        pairs.push_back(
            {std::string("BM_RtfRead/") + size, std::string("BM_PlainTextFloor/") + size});
    return FloorRatio::Run(argc, argv, pairs);
}
