// libFuzzer target for the RTF reader: any bytes, as a note text file or a plain RTF file
// chosen by the user may hold them, must read without a crash or a hang, and whatever the
// reader makes of them must be a fixed point of writing: written, read and written again,
// it gives the same bytes.

#include "editor/RtfCodec.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QTextDocument's default font needs the GUI application; no window is ever shown.
    setenv("QT_QPA_PLATFORM", "minimal", 0);
    static int argc = 1;
    static char name[] = "fuzz_rtfreader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // The font database is built once here, not inside the first input.
    QTextDocument warm;
    RtfCodec::Write(warm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    QString error;
    if (!RtfCodec::Read(rtf, &doc, &error)) {
        if (error.isEmpty()) // a refusal always says why
            abort();
        return 0;
    }
    const QByteArray first = RtfCodec::Write(doc);
    for (char c : first)
        if ((c < 0x20 || c > 0x7E) && c != '\r' && c != '\n') // the writer emits 7-bit text
            abort();
    QTextDocument back;
    if (!RtfCodec::Read(first, &back, &error))
        abort();
    if (back.toPlainText() != doc.toPlainText())
        abort();
    if (RtfCodec::Write(back) != first)
        abort();
    return 0;
}
