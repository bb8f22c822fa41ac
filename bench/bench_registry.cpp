// Settings store: the cost of saving one note record (a 250-character REG_SZ) into a notes
// key of 10 values and of 10 000 values, of reading one, and of the start-up enumeration.
//
// Writes are synced to disk, so times are wall-clock. The stores live in a temporary
// folder under $PLUMTAK_BENCH_DIR (default: the system's temporary folder); put it on the
// disk the program will use. The disk's sync time varies from moment to moment, so compare
// medians of interleaved repetitions:
//   bench_registry --benchmark_repetitions=30 --benchmark_enable_random_interleaving=true
//                  --benchmark_report_aggregates_only=true

#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

const QString kNotes = QStringLiteral("Software\\Plumtak1\\LocalNotes");
constexpr int kRecordLength = 250;

QString Record(int variant)
{
    QString record = QString(kRecordLength, QChar('a' + variant % 26));
    record.replace(0, 6, QString::number(variant).rightJustified(6, '0'));
    return record;
}

QString BenchFolder()
{
    const QString folder = qEnvironmentVariable("PLUMTAK_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

/** A store whose notes key holds count records named 10, 11, ... in that order. */
struct SStore
{
    QTemporaryDir dir{BenchFolder() + "/bench_registry-XXXXXX"};
    CRegistry reg;
    int count = 0;

    QString NameAt(int index) const { return QString::number(10 + index); }
};

/** Fills the key in one transaction through the file layout (one synced write per value
 *  would take minutes), then opens the store as the program does. */
std::unique_ptr<SStore> MakeStore(int count)
{
    auto store = std::make_unique<SStore>();
    const QString path = store->dir.path() + "/registry.db";
    if (!store->reg.Open(path) || !store->reg.CreateKey(kNotes, "Note List"))
        return nullptr;
    store->reg.Close();

    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok =
        sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT INTO value (key, name, type, data) VALUES (?, ?, 1, ?)", -1,
                           &insert, nullptr) == SQLITE_OK;
    const QByteArray key = kNotes.toUtf8();
    for (int i = 0; ok && i < count; ++i) {
        const QByteArray name = store->NameAt(i).toUtf8();
        const QByteArray data = Record(i).toUtf8();
        sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok || !store->reg.Open(path) || store->reg.ValueCount(kNotes) != count)
        return nullptr;
    store->count = count;
    return store;
}

/** One store per size, built once and kept for every repetition. */
SStore* Store(int count)
{
    static std::map<int, std::unique_ptr<SStore>> stores;
    auto& store = stores[count];
    if (!store)
        store = MakeStore(count);
    return store.get();
}

void BM_RewriteRecord(benchmark::State& state)
{
    SStore* store = Store(int(state.range(0)));
    if (!store) {
        state.SkipWithError("store could not be built");
        return;
    }
    const QString name = store->NameAt(store->count / 2);
    int variant = 0;
    for (auto _ : state) {
        if (!store->reg.SetString(kNotes, name, Record(++variant))) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_RewriteRecord)->Arg(10)->Arg(10000)->UseRealTime()->MinTime(0.5);

void BM_WriteNewRecord(benchmark::State& state)
{
    SStore* store = Store(int(state.range(0)));
    if (!store) {
        state.SkipWithError("store could not be built");
        return;
    }
    const QString name = store->NameAt(store->count + 1000);
    for (auto _ : state) {
        if (!store->reg.SetString(kNotes, name, Record(7))) {
            state.SkipWithError("write failed");
            break;
        }
        state.PauseTiming();
        store->reg.DeleteValue(kNotes, name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteNewRecord)->Arg(10)->Arg(10000)->UseRealTime()->MinTime(0.5);

void BM_ReadRecord(benchmark::State& state)
{
    SStore* store = Store(int(state.range(0)));
    if (!store) {
        state.SkipWithError("store could not be built");
        return;
    }
    const QString name = store->NameAt(store->count / 2);
    QString text;
    for (auto _ : state) {
        if (!store->reg.QueryString(kNotes, name, 1024, &text)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadRecord)->Arg(10)->Arg(10000);

/** Opening the store at start-up, with its integrity check. */
void BM_OpenStore(benchmark::State& state)
{
    SStore* store = Store(int(state.range(0)));
    if (!store) {
        state.SkipWithError("store could not be built");
        return;
    }
    const QString path = store->reg.Path();
    for (auto _ : state) {
        store->reg.Close();
        if (!store->reg.Open(path)) {
            state.SkipWithError("open failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenStore)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

/** The start-up restore list: every note name by index with a 9-character buffer. */
void BM_EnumerateByIndex(benchmark::State& state)
{
    SStore* store = Store(int(state.range(0)));
    if (!store) {
        state.SkipWithError("store could not be built");
        return;
    }
    for (auto _ : state) {
        // A write in between, as when a note saved itself since the last enumeration.
        state.PauseTiming();
        store->reg.SetString(kNotes, store->NameAt(0), Record(1));
        state.ResumeTiming();
        const int count = store->reg.ValueCount(kNotes);
        QString name;
        int found = 0;
        for (int i = 0; i < count; ++i)
            found += store->reg.EnumValue(kNotes, i, 9, &name) ? 1 : 0;
        if (found != store->count) {
            state.SkipWithError("enumeration incomplete");
            break;
        }
    }
}
BENCHMARK(BM_EnumerateByIndex)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
