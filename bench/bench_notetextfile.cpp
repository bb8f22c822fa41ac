// Saving and loading a long note through its note text file, as a note does at every
// loss of activation and at every start: the text as RTF, scrambled block by block,
// written to disk and renamed over the old file; and read back, unscrambled and read into
// a document. Notes of 1 MB and 4 MB of RTF; the time per MB should stay flat.

#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

using namespace RtfCodec;

constexpr qsizetype kMiB = 1024 * 1024;

// Paragraphs of about 80 characters with a format change every few words, some bullets,
// centred lines and characters outside ASCII.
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
    QTextBlockFormat left;
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);

    QTextCursor c(doc);
    c.beginEditBlock();
    for (int i = 0; i < paragraphs; ++i) {
        const QTextBlockFormat& f = i % 7 == 0 ? centred : left;
        if (i == 0)
            c.setBlockFormat(f);
        else
            c.insertBlock(f);
        if (i % 10 == 9)
            c.createList(disc);
        c.insertText(QStringLiteral("Line %1 of the note, ").arg(i), plain);
        c.insertText(QStringLiteral("important"), bold);
        c.insertText(QStringLiteral(" things to do: call "), plain);
        c.insertText(QStringLiteral("\u00c9lodie"), red);
        c.insertText(QStringLiteral(" at 10:30, \u20ac25 \u2014 and the rest."), plain);
    }
    c.endEditBlock();
}

/** A document whose RTF is about megabytes MB, made once per size. */
const QTextDocument& NoteOf(int megabytes)
{
    static std::map<int, std::unique_ptr<QTextDocument>> notes;
    auto& note = notes[megabytes];
    if (!note) {
        QTextDocument probe;
        Fill(&probe, 1000);
        const qsizetype perThousand = RtfCodec::Write(probe).size();
        note = std::make_unique<QTextDocument>();
        Fill(note.get(), int(1000 * megabytes * kMiB / perThousand));
    }
    return *note;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

void SetCounters(benchmark::State& state, qsizetype rtfBytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * rtfBytes);
    state.counters["rtf_MB"] = double(rtfBytes) / kMiB;
}

void BM_SaveNote(benchmark::State& state)
{
    const QTextDocument& doc = NoteOf(int(state.range(0)));
    const QString path = Folder().filePath(QStringLiteral("NOTE%1").arg(state.range(0)));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage) ||
            !file.commit()) {
            state.SkipWithError("save failed");
            return;
        }
    }
    SetCounters(state, QFile(path).size() - 12);
}

/** Writes the note of megabytes MB once and gives its path. */
QString SavedNote(int megabytes)
{
    const QString path = Folder().filePath(QStringLiteral("LOAD%1").arg(megabytes));
    if (!QFile::exists(path)) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !NoteTextFile::Save(file, NoteOf(megabytes), QString(), NoteTextFile::NoteStorage) ||
            !file.commit())
            return QString();
    }
    return path;
}

void BM_LoadNote(benchmark::State& state)
{
    const QString path = SavedNote(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        // A note loads into the empty document of its new text child.
        auto back = std::make_unique<QTextDocument>();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) ||
            !NoteTextFile::Load(file, QStringLiteral("BOB"), NoteTextFile::NoteStorage,
                                back.get())) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(back->characterCount());
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
    SetCounters(state, QFile(path).size() - 12);
}

// The file layer of a load alone: header check, reading and unscrambling the stream.
void BM_ReadStream(benchmark::State& state)
{
    const QString path = SavedNote(int(state.range(0)));
    for (auto _ : state) {
        QFile file(path);
        QByteArray rtf;
        if (!file.open(QIODevice::ReadOnly) || !NoteTextFile::VerifyDestin(file, "BOB") ||
            !NoteTextFile::ReadStream(file, NoteTextFile::NoteStorage, &rtf)) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(rtf.data());
    }
    SetCounters(state, QFile(path).size() - 12);
}

// The scrambling alone, for a note of 4 MB: what the file format adds to the codec.
void BM_ScrambleStream(benchmark::State& state)
{
    const QByteArray rtf(4 * kMiB, 'x');
    for (auto _ : state) {
        QByteArray out;
        out.reserve(rtf.size());
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        NoteTextFile::WriteStream(buffer, rtf, NoteTextFile::NoteStorage);
        benchmark::DoNotOptimize(out.data());
    }
    SetCounters(state, rtf.size());
}

BENCHMARK(BM_SaveNote)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadNote)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadStream)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrambleStream)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
