/*
 * Writes and reads a note's text as a stream of bytes, with an addressed header in front in the
 * storage form. Save runs SaveDestin and then WriteStream; Load mirrors it with VerifyDestin and
 * ReadStream, and touches the document only after the whole stream has been read. The device
 * position carries the state between the steps, so the header must be handled first. Both
 * directions must scramble the same pieces: the length field with its zero byte, the destination
 * without its terminator, and each text block alone.
 */
#include "NoteTextFile.h"

#include "common/Scrambler.h"
#include "editor/RtfCodec.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace NoteTextFile {

namespace {

// Five digits and a zero byte. MaxLengthValue, 10000, is itself five digits long, so a higher
// limit must still fit this width.
constexpr int kLengthFieldSize = 6;

// Raising MaxTextBytes alone would let WriteStream store notes that RtfCodec::Read then refuses.
static_assert(MaxTextBytes <= RtfCodec::MaxInputBytes,
              "a text the file gives must be one the RTF reader takes");

/**
 * Reads up to size bytes, going on after short reads until the device has no more. The
 * bytes read, or a null array when the device reports an error.
 */
QByteArray ReadUpTo(QIODevice& file, qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    qsizetype got = 0;
    // A device may deliver less than was asked for. Taking a short read as a block would shift the
    // later block borders, and those blocks would then unscramble wrongly.
    while (got < size) {
        const qint64 n = file.read(data.data() + got, size - got);
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        got += n;
    }
    data.resize(got);
    if (data.isNull()) // an empty read is not an error
        data = QByteArray("");
    return data;
}

// Both an error, reported as -1, and a partial write differ from the size and count as failure.
bool WriteAll(QIODevice& file, const QByteArray& data)
{
    return file.write(data) == data.size();
}

// Also called with NoError to report success; callers that want no reason pass null.
void Fail(EError* error, EError reason)
{
    if (error)
        *error = reason;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Names are compared whole and without trimming: "A, B" admits "A" and " B", but not "B". An empty
// reader is turned away first, as it would otherwise match the empty entry in "A,,B".
bool Admits(const QByteArray& destination, const QByteArray& reader)
{
    if (destination == LocalDestination)
        return true;
    if (reader.isEmpty())
        return false;
    const QList<QByteArray> names = destination.split(',');
    return std::find(names.cbegin(), names.cend(), reader) != names.cend();
}

} // namespace

QString ErrorText(EError error)
{
    switch (error) {
    case SaveDestinFailed:
        return QCoreApplication::translate("NoteTextFile", "Error in CRtfEdit::SaveDestin (1)");
    case VerifyShortLength:
        return QCoreApplication::translate("NoteTextFile", "Error in CRtfEdit::VerifyDestin (1)");
    case VerifyBadLength:
        return QCoreApplication::translate("NoteTextFile", "Error in CRtfEdit::VerifyDestin (2)");
    case VerifyShortDestination:
        return QCoreApplication::translate("NoteTextFile", "Error in CRtfEdit::VerifyDestin (3)");
    case TextTooLarge:
        return QCoreApplication::translate("NoteTextFile", "Error in CRtfEdit::LoadText (1)");
    case TextUnreadable:
        return QCoreApplication::translate("NoteTextFile", "Error in CRtfEdit::LoadText (2)");
    case NoError:
    case NotAdmitted:
        break;
    }
    return QString();
}

bool SaveDestin(QIODevice& file, const QString& destination, EError* error)
{
    QByteArray text = destination.isEmpty() ? QByteArray(LocalDestination) : destination.toUtf8();
    // A longer destination would give a length field that no reader accepts.
    if (text.size() + 1 > MaxLengthValue) {
        Fail(error, SaveDestinFailed);
        return false;
    }

    // The count includes the terminator: "Local" has 5 bytes, so the field is "00006" and a zero
    // byte. The field is scrambled with its zero byte included.
    QByteArray field =
        QByteArray::number(text.size() + 1).rightJustified(kLengthFieldSize - 1, '0');
    field.append('\0');
    Scrambler::Apply(Scrambler::DestinationSeed, field);
    if (!WriteAll(file, field)) {
        Fail(error, SaveDestinFailed);
        return false;
    }

    // The terminator is added after scrambling, so it stays a plain zero byte, and VerifyDestin
    // cuts it off before it unscrambles.
    Scrambler::Apply(Scrambler::DestinationSeed, text);
    text.append('\0');
    if (!WriteAll(file, text)) {
        Fail(error, SaveDestinFailed);
        return false;
    }
    Fail(error, NoError);
    return true;
}

int LengthValue(const QByteArray& field)
{
    qsizetype i = 0;
    while (i < field.size() && IsBlank(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    // Capping at 2147483648 on every step keeps long digit runs from overflowing. That value
    // negated is exactly INT_MIN, and the final clamp brings the positive one down to INT_MAX. For
    // "00006" and a zero byte the loop stops at the zero byte with 6.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (field[i] - '0'), 1LL + INT_MAX);
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool VerifyDestin(QIODevice& file, const QString& readerName, EError* error,
                  QByteArray* destinationOut)
{
    QByteArray field = ReadUpTo(file, kLengthFieldSize);
    // A read error gives a null array of size 0, so it is reported as a short length too.
    if (field.size() < kLengthFieldSize) {
        Fail(error, VerifyShortLength);
        return false;
    }
    Scrambler::Apply(Scrambler::DestinationSeed, field);
    const int length = LengthValue(field);
    // The lower bound keeps length - 1 from going negative; the upper one limits the buffer that a
    // damaged field can ask for.
    if (length < 1 || length > MaxLengthValue) {
        Fail(error, VerifyBadLength);
        return false;
    }

    QByteArray destination = ReadUpTo(file, length);
    if (destination.size() < length) {
        Fail(error, VerifyShortDestination);
        return false;
    }
    destination.truncate(length - 1); // the terminator is not scrambled
    Scrambler::Apply(Scrambler::DestinationSeed, destination);
    // A zero byte inside the destination ends it early, as it would a C string.
    const qsizetype zero = destination.indexOf('\0');
    if (zero >= 0)
        destination.truncate(zero);
    // Set before the admission check, so a caller can show whom a refused note is meant for.
    if (destinationOut)
        *destinationOut = destination;

    if (!Admits(destination, readerName.toUtf8())) {
        Fail(error, NotAdmitted);
        return false;
    }
    Fail(error, NoError);
    return true;
}

bool WriteStream(QIODevice& file, const QByteArray& rtf, EForm form)
{
    // A text no reader takes is not written: it would come back as an empty note, whose
    // next save would replace the old text for good.
    if (rtf.size() > MaxTextBytes)
        return false;
    if (form == Plain)
        return WriteAll(file, rtf);
    QByteArray block;
    // A text of 10000 bytes goes out as 4096, 4096 and 1808 bytes. Each block is a copy, so the
    // caller's rtf is not scrambled. An empty text writes nothing and succeeds.
    for (qsizetype offset = 0; offset < rtf.size(); offset += BlockSize) {
        block = rtf.mid(offset, BlockSize);
        Scrambler::Apply(Scrambler::TextSeed, block);
        if (!WriteAll(file, block))
            return false;
    }
    return true;
}

bool ReadStream(QIODevice& file, EForm form, QByteArray* rtf, EError* error)
{
    rtf->clear();
    // The size left after the header is known only for random-access devices. It allows an early
    // refusal and a single allocation; for sequential devices the check in the loop has to do.
    if (!file.isSequential()) {
        const qint64 rest = file.size() - file.pos();
        if (rest > MaxTextBytes) {
            Fail(error, TextTooLarge);
            return false;
        }
        rtf->reserve(qsizetype(std::max<qint64>(rest, 0)));
    }
    for (;;) {
        QByteArray block = ReadUpTo(file, BlockSize);
        if (block.isNull()) {
            rtf->clear();
            Fail(error, TextUnreadable);
            return false;
        }
        if (block.isEmpty())
            break;
        // Checked before appending, so a text of exactly MaxTextBytes passes and one more byte is
        // refused.
        if (rtf->size() + block.size() > MaxTextBytes) {
            rtf->clear();
            rtf->squeeze();
            Fail(error, TextTooLarge);
            return false;
        }
        if (form == NoteStorage)
            Scrambler::Apply(Scrambler::TextSeed, block);
        rtf->append(block);
        // A short block ends the stream. When the length is a multiple of BlockSize the last block
        // is full, and one more read, which comes back empty, ends the loop.
        if (block.size() < BlockSize) // the device has no more
            break;
    }
    Fail(error, NoError);
    return true;
}

bool Save(QIODevice& file, const QTextDocument& doc, const QString& destination, EForm form,
          EError* error)
{
    if (form == NoteStorage && !SaveDestin(file, destination, error))
        return false;
    // Stays NoError even if WriteStream then fails, so callers must go by the return value;
    // SaveDestinFailed marks only header trouble.
    Fail(error, NoError);
    return WriteStream(file, RtfCodec::Write(doc), form);
}

bool Load(QIODevice& file, const QString& readerName, EForm form, QTextDocument* doc, EError* error)
{
    if (form == NoteStorage && !VerifyDestin(file, readerName, error))
        return false;
    QByteArray rtf;
    if (!ReadStream(file, form, &rtf, error))
        return false;
    // No bytes at all would not be RTF, so an empty stream is handled before the reader. The undo
    // history is dropped here as RtfCodec::Read does for other texts.
    if (rtf.isEmpty()) {
        doc->clear();
        doc->clearUndoRedoStacks();
        Fail(error, NoError);
        return true;
    }
    if (!RtfCodec::Read(rtf, doc)) {
        Fail(error, TextUnreadable);
        return false;
    }
    Fail(error, NoError);
    return true;
}

} // namespace NoteTextFile
