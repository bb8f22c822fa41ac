// What a user waits for when a long text goes into or out of a note's text: pasting it
// (as RTF, or as HTML from a browser or office program), copying it and deleting it with
// the Delete key. Lists of 1 000 to 100 000 items beside the same paragraphs without bullets.

#include "ListText.h"

#include "editor/RtfCodec.h"
#include "editor/RtfEdit.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

/** A text child whose paste can be called as the control's own handling calls it. */
class CBenchEdit : public CRtfEdit
{
public:
    using CRtfEdit::CRtfEdit;
    void Insert(const QMimeData& mime) { insertFromMimeData(&mime); }
};

struct SWorld
{
    QTemporaryDir dir;
    CRegistry registry;
    QWidget owner;

    SWorld()
    {
        registry.Open(dir.filePath(QStringLiteral("registry.db")));
        registry.CreateKey(RegKeys::Root, QString());
        registry.CreateKey(RegKeys::Font, QString());
        owner.resize(320, 220);
        owner.show();
    }
};

SWorld& World()
{
    static SWorld world;
    return world;
}

const QRect kRect(0, 0, 300, 200);

/** The text as the clipboard holds it: kind 0 RTF, kind 1 HTML. */
QByteArray Clipboard(int items, bool bullets, int kind)
{
    return kind == 0 ? ListText::Rtf(items, bullets) : ListText::Html(items, bullets);
}

void Rows(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"items", "bullets"});
    for (int64_t items : {1000, 10000, 100000})
        for (int64_t bullets : {0, 1})
            b->Args({items, bullets});
    b->Unit(benchmark::kMillisecond);
}

void Paste(benchmark::State& state, int kind)
{
    const int items = static_cast<int>(state.range(0));
    const QByteArray text = Clipboard(items, state.range(1) != 0, kind);
    QMimeData data;
    if (kind == 0)
        data.setData(QStringLiteral("text/rtf"), text);
    else
        data.setHtml(QString::fromUtf8(text));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<CBenchEdit>(&World().owner, kRect, 321, World().registry);
        state.ResumeTiming();
        edit->Insert(data);
        state.PauseTiming();
        if (edit->document()->blockCount() < items)
            state.SkipWithError("paste lost paragraphs");
        edit.reset();
        state.ResumeTiming();
    }
    state.counters["clipboard_bytes"] = double(text.size());
}

void BM_PasteRtf(benchmark::State& state)
{
    Paste(state, 0);
}
BENCHMARK(BM_PasteRtf)->Apply(Rows);

void BM_PasteHtml(benchmark::State& state)
{
    Paste(state, 1);
}
BENCHMARK(BM_PasteHtml)->Apply(Rows);

// The whole text selected and deleted with the Delete key, as a user does.
void BM_DeleteAll(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const QByteArray rtf = Clipboard(items, state.range(1) != 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<CBenchEdit>(&World().owner, kRect, 321, World().registry);
        RtfCodec::Read(rtf, edit->document());
        edit->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        state.ResumeTiming();
        QApplication::sendEvent(edit.get(), &press);
        state.PauseTiming();
        if (edit->document()->characterCount() != 1)
            state.SkipWithError("text not deleted");
        edit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAll)->Apply(Rows);

// The whole text selected and copied, as a user does before pasting it elsewhere.
void BM_CopyAll(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    auto edit = std::make_unique<CBenchEdit>(&World().owner, kRect, 321, World().registry);
    RtfCodec::Read(Clipboard(items, state.range(1) != 0, 0), edit->document());
    edit->selectAll();
    for (auto _ : state) {
        edit->Copy();
        state.PauseTiming();
        if (!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")))
            state.SkipWithError("no RTF on the clipboard");
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyAll)->Apply(Rows);

} // namespace

int main(int argc, char** argv)
{
    // Widgets without a window on the screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
