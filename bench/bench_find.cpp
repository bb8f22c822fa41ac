// The find window's answer to one keystroke with 2 000 notes: the list filtered again on
// the query and its model reset, beside the floor of a plain case-blind QString::contains
// scan of the same titles and texts.

#include "FloorRatio.h"
#include "note/NoteIndex.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNotes = 2000;

const QStringList& Words()
{
    static const QStringList words = {
        "meeting", "budget",   "call",  "Anne",   "Bob",     "groceries", "milk",  "report",
        "Tuesday", "invoice",  "train", "ticket", "doctor",  "birthday",  "cake",  "project",
        "review",  "deadline", "phone", "garden", "holiday", "password",  "école", "Straße"};
    return words;
}

// Notes of 20 to 400 words (about 150 to 3 000 characters), over several lines, a tenth
// of them locked.
const QList<SNoteEntry>& Entries()
{
    static const QList<SNoteEntry> entries = [] {
        QRandomGenerator random(26);
        QList<SNoteEntry> list;
        for (int i = 0; i < kNotes; ++i) {
            SNoteEntry e;
            e.key = quintptr(i + 1);
            e.nId = int16_t(10 + i);
            e.strTitle =
                QStringLiteral("%1 %2").arg(Words()[random.bounded(Words().size())]).arg(i);
            const int count = 20 + int(random.bounded(380));
            QString text;
            for (int w = 0; w < count; ++w) {
                text += Words()[random.bounded(Words().size())];
                text += (w % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
            }
            e.strText = text;
            e.strFirstLine = text.section(QLatin1Char('\n'), 0, 0);
            e.bLocked = i % 10 == 0;
            e.dtChanged = QDateTime::currentDateTime().addSecs(-i * 60);
            list.append(e);
        }
        return list;
    }();
    return entries;
}

// Each keystroke turns the query into one that does not narrow the last: the whole list
// is looked through every time, the slowest case.
void BM_FindKeystroke(benchmark::State& state)
{
    CNoteFindModel model;
    model.SetEntries(Entries());
    const QStringList queries = {"deadline", "tuesday", "garden phone", "zzz", "ÉCOLE"};
    qsizetype q = 0;
    int64_t shown = 0;
    for (auto _ : state) {
        model.SetQuery(queries[q]);
        shown += model.rowCount();
        q = (q + 1) % queries.size();
    }
    benchmark::DoNotOptimize(shown);
    state.counters["notes"] = kNotes;
}
BENCHMARK(BM_FindKeystroke)->Unit(benchmark::kMillisecond);

// A word typed letter by letter, then erased again: the keystrokes of a real search.
void BM_FindTyping(benchmark::State& state)
{
    CNoteFindModel model;
    model.SetEntries(Entries());
    const QString word = QStringLiteral("birthday cake");
    QStringList strokes;
    for (qsizetype n = 1; n <= word.size(); ++n)
        strokes << word.left(n);
    for (qsizetype n = word.size() - 1; n >= 0; --n)
        strokes << word.left(n);
    qsizetype s = 0;
    for (auto _ : state) {
        model.SetQuery(strokes[s]);
        s = (s + 1) % strokes.size();
    }
    state.counters["notes"] = kNotes;
}
BENCHMARK(BM_FindTyping)->Unit(benchmark::kMillisecond);

// The floor: every title and unlocked text searched for the same queries with a plain
// case-blind contains.
void BM_ContainsFloor(benchmark::State& state)
{
    const QList<SNoteEntry>& entries = Entries();
    const QStringList queries = {"deadline", "tuesday", "garden phone", "zzz", "ÉCOLE"};
    qsizetype q = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const QStringList words = queries[q].split(QLatin1Char(' '));
        for (const SNoteEntry& e : entries) {
            bool all = true;
            for (const QString& w : words)
                all = all && (e.strTitle.contains(w, Qt::CaseInsensitive) ||
                              (!e.bLocked && e.strText.contains(w, Qt::CaseInsensitive)));
            found += all ? 1 : 0;
        }
        q = (q + 1) % queries.size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["notes"] = kNotes;
}
BENCHMARK(BM_ContainsFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return FloorRatio::Run(
        argc, argv,
        {{"BM_FindKeystroke", "BM_ContainsFloor"}, {"BM_FindTyping", "BM_ContainsFloor"}});
}
