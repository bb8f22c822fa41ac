// Cost of one profile-file write (lock, read, change, temporary file, fsync, rename) and,
// for comparison, one read, in exchange files of 10 and of 1000 entries.

#include "platform/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/** An exchange file whose [Notes] section holds the given number of records. */
bool MakeFile(const QString& path, int keys)
{
    QByteArray text = "[Parameters]\nnNewId=" + QByteArray::number(10 + keys) + "\n\n[Notes]\n";
    for (int i = 0; i < keys; ++i)
        text += QByteArray::number(10 + i) +
                "=10,-1,1,0,0,0,0,0,100,0,0,-1,ANNE,Shopping list for the weekend,1700000000,"
                "-1,0,0,0,-1\n";
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

void BM_WriteOneKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BOB.INI");
    const int keys = int(state.range(0));
    if (!MakeFile(path, keys)) {
        state.SkipWithError("cannot create the file");
        return;
    }
    // A key in the middle of the section, with a value that changes every time, so that
    // every iteration really replaces the file.
    const QString key = QString::number(10 + keys / 2);
    qint64 n = 0;
    for (auto _ : state) {
        if (!ProfileFile::WriteString(path, "Notes", key, QString::number(++n))) {
            state.SkipWithError("write failed");
            return;
        }
    }
}

void BM_ReadOneKey(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BOB.INI");
    const int keys = int(state.range(0));
    if (!MakeFile(path, keys)) {
        state.SkipWithError("cannot create the file");
        return;
    }
    const QString key = QString::number(10 + keys / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileFile::ReadString(path, "Notes", key, QString(), 256));
}

} // namespace

BENCHMARK(BM_WriteOneKey)
    ->Arg(10)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadOneKey)
    ->Arg(10)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
