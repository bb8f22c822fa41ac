// "Load rtf text..." of the formatting menu with a long RTF file of the user's (1 and
// 8 MB): the file read into the note's text until the text is laid out and painted,
// against the floor of the same reader filling a document of its own that is then given
// to a bare text edit of the same size and shown there. Beside them, a restored note's
// one-line text read into a new text child, the cost each note of a restore pays.

#include "FloorRatio.h"
#include "LongText.h"

#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "editor/RtfEdit.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct SWorld
{
    QTemporaryDir dir;
    CRegistry registry;
    QWidget owner;
    CRtfEdit* edit = nullptr;
    QTextEdit* bare = nullptr;
    std::map<int64_t, QString> files;

    SWorld()
    {
        registry.Open(dir.filePath(QStringLiteral("registry.db")));
        registry.CreateKey(RegKeys::Root, QString());
        registry.CreateKey(RegKeys::Font, QString());
        owner.resize(520, 220);
        edit = new CRtfEdit(&owner, QRect(0, 0, 250, 200), 1, registry);
        bare = new QTextEdit(&owner);
        bare->setFrameShape(QFrame::NoFrame);
        bare->setGeometry(260, 0, 250, 200);
        owner.show();
    }

    /** A file of the user's holding the long text of about bytes of RTF. */
    const QString& File(int64_t bytes)
    {
        QString& path = files[bytes];
        if (path.isEmpty()) {
            path = dir.filePath(QStringLiteral("long%1.rtf").arg(bytes));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(LongText::Sample(bytes).rtf) != LongText::Sample(bytes).rtf.size())
                path.clear();
        }
        return path;
    }
};

std::unique_ptr<SWorld> g_pWorld;

SWorld& World()
{
    if (!g_pWorld)
        g_pWorld = std::make_unique<SWorld>();
    return *g_pWorld;
}

/** Lays out the whole text shown by edit and paints what is in view, as a user waits for. */
void Show(QTextEdit& edit)
{
    benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    edit.viewport()->repaint();
    QCoreApplication::processEvents();
}

void BM_LoadText(benchmark::State& state)
{
    SWorld& w = World();
    const QString& path = w.File(state.range(0));
    for (auto _ : state) {
        if (!w.edit->LoadText(path, CRtfEdit::Plain)) {
            state.SkipWithError("the load failed");
            break;
        }
        Show(*w.edit);
    }
    state.counters["rtf_bytes"] = double(LongText::Sample(state.range(0)).rtf.size());
}
BENCHMARK(BM_LoadText)->ArgName("bytes")->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

void BM_DetachedFloor(benchmark::State& state)
{
    SWorld& w = World();
    const QString& path = w.File(state.range(0));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        auto* doc = new QTextDocument(w.bare);
        doc->setDefaultFont(w.bare->document()->defaultFont());
        if (!RtfCodec::Read(file.readAll(), doc)) {
            state.SkipWithError("the read failed");
            break;
        }
        // The edit frees a document of its own making; the ones given to it are the bench's.
        QTextDocument* old = w.bare->document();
        w.bare->setDocument(doc);
        if (old->parent() == w.bare)
            delete old;
        Show(*w.bare);
    }
    state.counters["rtf_bytes"] = double(LongText::Sample(state.range(0)).rtf.size());
}
BENCHMARK(BM_DetachedFloor)
    ->ArgName("bytes")
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Unit(benchmark::kMillisecond);

// A restored note's own file of one line, into a new text child made for it, as each note
// of a restore reads its text: what the hold on the layout costs where there is little
// to lay out.
void BM_RestoreShortNote(benchmark::State& state)
{
    SWorld& w = World();
    const QString path = w.dir.filePath(QStringLiteral("NOTE10"));
    {
        QTextDocument doc;
        doc.setPlainText(
            QStringLiteral("Note 10: buy milk, call Anne, book the room for Tuesday."));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage)) {
            state.SkipWithError("the note file cannot be written");
            return;
        }
    }
    w.registry.SetString(RegKeys::Root, QStringLiteral("YourName"), QStringLiteral("ANNE"));
    for (auto _ : state) {
        auto* edit =
            new CRtfEdit(&w.owner, QRect(0, 0, 250, 200), 2, w.registry, CRtfEdit::StartForText);
        if (!edit->LoadText(path, CRtfEdit::NoteStorage)) {
            state.SkipWithError("the load failed");
            break;
        }
        edit->show();
        Show(*edit);
        state.PauseTiming();
        delete edit;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreShortNote)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets without a window on the screen, unless a platform is asked for.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int result =
        FloorRatio::Run(argc, argv,
                        {{"BM_LoadText/bytes:1048576", "BM_DetachedFloor/bytes:1048576"},
                         {"BM_LoadText/bytes:8388608", "BM_DetachedFloor/bytes:8388608"}});
    // The windows go before the application does.
    g_pWorld.reset();
    return result;
}
