#include "common/Scrambler.h"

#include <benchmark/benchmark.h>

// Throughput of one note-text use: reseed, text seed, then the block.
static void BM_ScrambleText(benchmark::State& state)
{
    QByteArray block(static_cast<int>(state.range(0)), 'a');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(32 + (i * 37) % 95);
    for (auto _ : state) {
        Scrambler::Apply(Scrambler::TextSeed, block);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * block.size());
}
BENCHMARK(BM_ScrambleText)->Arg(4096)->Arg(1 << 20);

BENCHMARK_MAIN();
