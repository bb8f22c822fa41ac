#include "ListText.h"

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

// A long note: paragraphs of about 80 characters with a format change every few words,
// bullets, centred lines and characters outside ASCII.
void Fill(QTextDocument* doc, int paragraphs)
{
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Times New Roman")});
    plain.setProperty(PropertyPitchAndFamily, 0x12);
    SetTwips(plain, 320);
    plain.setForeground(QColor(0, 0, 128));
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat red = plain;
    red.setForeground(Qt::red);
    red.setFontItalic(true);
    QTextCharFormat arial = plain;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setProperty(PropertyPitchAndFamily, 0x22);
    SetTwips(arial, 200);
    QTextBlockFormat left;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat bullet;
    bullet.setLeftMargin(TwipsToPixels(250));
    bullet.setProperty(PropertyBulletIndent, -250);
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);

    QTextCursor c(doc);
    c.beginEditBlock();
    QTextList* list = nullptr;
    for (int i = 0; i < paragraphs; ++i) {
        const bool isBullet = i % 10 >= 7;
        const QTextBlockFormat& f = isBullet ? bullet : i % 7 == 0 ? centred : left;
        if (i == 0)
            c.setBlockFormat(f);
        else
            c.insertBlock(f);
        c.insertText(QStringLiteral("Line %1 of the note, ").arg(i), plain);
        c.insertText(QStringLiteral("important"), bold);
        c.insertText(QStringLiteral(" things to do: call "), plain);
        c.insertText(QStringLiteral("\u00c9lodie"), red);
        c.insertText(QStringLiteral(" at 10:30, \u20ac25 \u2014 "), plain);
        c.insertText(QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"), arial);
        c.insertText(QStringLiteral("\tdone."), plain);
        if (isBullet) {
            if (list)
                list->add(c.block());
            else
                list = c.createList(disc);
        } else {
            list = nullptr;
        }
    }
    c.endEditBlock();
}

struct SSample
{
    std::unique_ptr<QTextDocument> doc;
    QByteArray rtf;
};

// A document whose RTF has about the given size, made once per size.
const SSample& Sample(int64_t bytes)
{
    static std::map<int64_t, SSample> samples;
    auto it = samples.find(bytes);
    if (it != samples.end())
        return it->second;
    SSample s;
    int paragraphs = 1000;
    for (int round = 0; round < 3; ++round) {
        s.doc = std::make_unique<QTextDocument>();
        s.doc->setUndoRedoEnabled(false);
        Fill(s.doc.get(), paragraphs);
        s.rtf = Write(*s.doc);
        paragraphs = static_cast<int>(paragraphs * double(bytes) / double(s.rtf.size()));
    }
    return samples.emplace(bytes, std::move(s)).first->second;
}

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
BENCHMARK(BM_RtfWrite)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_RtfRead)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
