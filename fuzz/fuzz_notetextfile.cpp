// libFuzzer target for the note text file reader: header check, stream unscrambling and
// RTF reading, as a note reads a file that arrived in the shared directory. Any bytes
// must read without a crash or a hang; a refusal always names its reason; and whatever is
// read must come back the same when written as a note text file and read again.
//
// The first byte chooses how the rest is used:
//   0: the bytes are a note text file as it lies on disk;
//   1: the bytes are a note text file in the clear, scrambled here as the writer would,
//      so that inputs reach the length value, the destination and the RTF reader without
//      the fuzzer having to learn the scrambler; the stream read must be the clear one;
//   2: the bytes are a plain RTF file.

#include "common/Scrambler.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace NoteTextFile;

namespace {

const QString kReader = QStringLiteral("BOB");

/** The clear file scrambled as the writer does it: header fields, then stream blocks. */
QByteArray Scrambled(const QByteArray& clear, qsizetype* streamStart)
{
    QByteArray file = clear;
    QByteArray field = file.left(6);
    Scrambler::Apply(Scrambler::DestinationSeed, field);
    file.replace(0, field.size(), field);
    *streamStart = -1;
    if (clear.size() < 6)
        return file;
    const int length = LengthValue(clear.left(6));
    if (length < 1 || length > MaxLengthValue || clear.size() < 6 + length)
        return file;
    QByteArray destination = file.mid(6, length - 1);
    Scrambler::Apply(Scrambler::DestinationSeed, destination);
    file.replace(6, destination.size(), destination);
    *streamStart = 6 + length;
    for (qsizetype at = *streamStart; at < file.size(); at += BlockSize) {
        QByteArray block = file.mid(at, BlockSize);
        Scrambler::Apply(Scrambler::TextSeed, block);
        file.replace(at, block.size(), block);
    }
    return file;
}

void CheckRefusal(bool loaded, EError error)
{
    if (loaded != (error == NoError))
        abort();
    if (!loaded && error != NotAdmitted && ErrorText(error).isEmpty())
        abort();
}

/** A text that was read must survive being written and read again. */
void CheckRewrite(const QTextDocument& doc)
{
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    EError error = NoError;
    if (!Save(out, doc, QString(), NoteStorage, &error))
        abort();
    out.seek(0);
    QTextDocument back;
    if (!Load(out, kReader, NoteStorage, &back, &error))
        abort();
    if (back.toPlainText() != doc.toPlainText())
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QTextDocument's default font needs the GUI application; no window is ever shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_notetextfile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    QTextDocument warm;
    RtfCodec::Write(warm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    qsizetype streamStart = -1;
    const QByteArray clear = bytes;
    if (mode == 1)
        bytes = Scrambled(clear, &streamStart);

    const EForm form = mode == 2 ? Plain : NoteStorage;
    if (mode == 1 && streamStart >= 0) {
        // The header was scrambled as a sound one: the stream must come back in the clear.
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        EError error = NoError;
        const bool admitted = VerifyDestin(file, kReader, &error);
        if (!admitted && error != NotAdmitted)
            abort();
        if (admitted) {
            if (file.pos() != streamStart)
                abort();
            QByteArray rtf;
            if (!ReadStream(file, NoteStorage, &rtf, &error) || rtf != clear.mid(streamStart))
                abort();
        }
    }

    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("before"));
    EError error = NoError;
    const bool loaded = Load(file, kReader, form, &doc, &error);
    CheckRefusal(loaded, error);
    if (!loaded) {
        if (doc.toPlainText() != QLatin1String("before"))
            abort();
        return 0;
    }
    CheckRewrite(doc);
    return 0;
}
