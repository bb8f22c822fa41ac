/*
 * Checks the note-storage file form from both ends: the header that names who may read a note, and
 * the text stream that follows it in separately scrambled blocks. The helpers build such files
 * without the writer, so the reading side is also tested against bytes the writer did not make.
 * Header and stream share one device and its position: SaveDestin goes before WriteStream, and
 * VerifyDestin before ReadStream, because each step starts where the last one stopped. Two small
 * devices stand in for a full disk, a source of unknown size and a read error.
 */
#include "editor/NoteTextFile.h"

#include "common/Scrambler.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace NoteTextFile;

// Lets EError travel in a QVariant, which is how the addColumn<EError> columns hand their values
// to QFETCH.
Q_DECLARE_METATYPE(NoteTextFile::EError)

class TestNoteTextFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: header_data() fills the table, then header() runs once for
    // each of its rows. A renamed test loses its rows unless both names change together.
    void header_data();
    void header();
    void verifyDestin_data();
    void verifyDestin();
    void plainRtfIsNoNoteTextFile();
    void lengthValue_data();
    void lengthValue();
    void saveDestinFailures_data();
    void saveDestinFailures();
    void destinationLimit_data();
    void destinationLimit();
    void streamRoundTrip_data();
    void streamRoundTrip();
    void blocksStartAfresh();
    void bytesAbove127PassThrough();
    void plainFormIsTheRtfAlone();
    void writeLimit_data();
    void writeLimit();
    void readLimits_data();
    void readLimits();
    void documentRoundTrip_data();
    void documentRoundTrip();
    void refusedLoadKeepsDocument_data();
    void refusedLoadKeepsDocument();
    void shippedNotes_data();
    void shippedNotes();
};

namespace {

/** A header field as the file holds it (the scrambler is its own inverse). */
QByteArray Field(QByteArray plain)
{
    // The same call scrambles a field for NoteFile and turns a written one back in header(). The
    // array comes in by value, so the caller's copy keeps its content.
    Scrambler::Apply(Scrambler::DestinationSeed, plain);
    return plain;
}

/** A file from a length field and a destination in the clear, and a stream. */
QByteArray NoteFile(const QByteArray& length, const QByteArray& destination,
                    const QByteArray& stream = QByteArray())
{
    // Five characters get the closing zero added to make the six-byte field. Six are taken as they
    // are, so a row can put something else in the last place, as "00006x" does.
    QByteArray lengthField = length;
    if (lengthField.size() == 5)
        lengthField.append('\0');
    // The two fields are scrambled by separate calls, so the destination starts again from the
    // seed rather than carrying on from the length field. With the zero after it, "Local" gives 6
    // + 5 + 1 = 12 header bytes.
    QByteArray file = Field(lengthField) + Field(destination);
    file.append('\0');
    QByteArray scrambled;
    // Each block starts from the seed again. mid() returns what is left when less than a block
    // remains, so the last block may be short, and an empty stream adds nothing.
    for (qsizetype i = 0; i < stream.size(); i += BlockSize) {
        QByteArray block = stream.mid(i, BlockSize);
        Scrambler::Apply(Scrambler::TextSeed, block);
        scrambled += block;
    }
    return file + scrambled;
}

/** Printable RTF-like bytes of the given size, varied so that blocks differ. */
QByteArray Text(qsizetype size, int salt = 0)
{
    QByteArray text(size, Qt::Uninitialized);
    // A xorshift generator with a fixed start gives the same text on every run, so a failure can
    // be repeated. The state must not be zero, as it would then stay zero and all bytes would be
    // equal; the small salts used here keep clear of that.
    uint32_t x = 2463534242u + uint32_t(salt);
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // x % 95 is 0 to 94, so the bytes run from 32 to 126, just the range AllPrintableOrZero
        // accepts.
        text[i] = char(32 + x % 95);
    }
    return text;
}

// Bytes from 128 up fail whether char is signed or not: they are either negative, and so below 32,
// or above 126.
bool AllPrintableOrZero(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return c == '\0' || (c >= 32 && c <= 126); });
}

/** Takes writes until its budget of bytes is spent, then fails them. */
class CLimitedDevice : public QIODevice
{
public:
    explicit CLimitedDevice(qint64 budget) : m_nBudget(budget) { open(WriteOnly); }
    QByteArray m_data;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A write that does not fit is refused whole, and nothing of it is stored. With a budget
        // of 5, a write of 6 bytes fails and m_data stays empty.
        if (size > m_nBudget - m_data.size())
            return -1;
        m_data.append(data, size);
        return size;
    }

private:
    qint64 m_nBudget;
};

/**
 * A sequential source (its size unknown beforehand) of a head followed by filler bytes,
 * or by a read error when failAt is reached.
 */
class CStreamDevice : public QIODevice
{
public:
    // A failAt of -1 means no failure: the device then hands out total bytes and after that reads
    // of 0 bytes.
    CStreamDevice(QByteArray head, qint64 total, qint64 failAt = -1)
        : m_head(std::move(head)), m_nTotal(total), m_nFailAt(failAt)
    {
        open(ReadOnly | Unbuffered); // what the reader asks for is what is handed out
    }
    // A sequential device cannot tell its size in advance, so a reader has to find the limit by
    // counting what it receives.
    bool isSequential() const override { return true; }
    // Public so that a test can see how far the reader went before it gave up.
    qint64 m_nHandedOut = 0;

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 size) override
    {
        // The error comes on the read after the last good byte: everything before failAt is
        // delivered first, as with a medium that breaks in the middle.
        if (m_nFailAt >= 0 && m_nHandedOut >= m_nFailAt)
            return -1;
        // Short reads on purpose: a reader must not take them for the end.
        qint64 n = std::min<qint64>({size, m_nTotal - m_nHandedOut, 1000});
        // Ends this read exactly at failAt, so that the next call meets the error above.
        if (m_nFailAt >= 0)
            n = std::min(n, m_nFailAt - m_nHandedOut);
        for (qint64 i = 0; i < n; ++i) {
            // The place counts from the start of the source, not of this read, so a head split
            // over several short reads still comes out whole.
            const qint64 at = m_nHandedOut + i;
            data[i] = at < m_head.size() ? m_head[at] : 'x';
        }
        m_nHandedOut += n;
        return n;
    }

private:
    QByteArray m_head;
    qint64 m_nTotal;
    qint64 m_nFailAt;
};

QString SourceDir()
{
    return QStringLiteral(PLUMTAK_SOURCE_DIR);
}

} // namespace

void TestNoteTextFile::header_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QByteArray>("lengthField");
    QTest::addColumn<QByteArray>("written");

    // The length value counts the zero that ends the destination: "Local" is 5 + 1 = 6, "ANNE,BOB"
    // is 8 + 1 = 9 and the list of 72 characters gives 73.
    QTest::newRow("own note: no destination is Local")
        << QString() << QByteArray("00006") << QByteArray("Local");
    // A null QString and an empty one are different values in Qt; both have to end up as Local.
    QTest::newRow("empty destination is Local")
        << QString("") << QByteArray("00006") << QByteArray("Local");
    QTest::newRow("two recipients") << "ANNE,BOB" << QByteArray("00009") << QByteArray("ANNE,BOB");
    QTest::newRow("one recipient") << "BOB" << QByteArray("00004") << QByteArray("BOB");
    QTest::newRow("long list")
        << "ANNE,BOB,CHARLES,DENISE,EMILE,FANNY,GASTON,HELENE,IRMA,JULES,KARINE,LEON"
        << QByteArray("00073")
        << QByteArray("ANNE,BOB,CHARLES,DENISE,EMILE,FANNY,GASTON,HELENE,IRMA,JULES,KARINE,LEON");
}

void TestNoteTextFile::header()
{
    QFETCH(QString, destination);
    QFETCH(QByteArray, lengthField);
    QFETCH(QByteArray, written);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Starts as an error the call should not give, so that NoError afterwards proves SaveDestin
    // set it.
    EError error = TextUnreadable;
    QVERIFY(SaveDestin(buffer, destination, &error));
    QCOMPARE(error, NoError);

    const QByteArray file = buffer.data();
    const qsizetype length = written.size();
    QCOMPARE(file.size(), 6 + length + 1);
    QCOMPARE(Field(file.left(6)), lengthField + '\0');
    // Unscrambling to the right text would also succeed if nothing had been scrambled, so the raw
    // bytes must differ as well.
    QVERIFY(file.left(6) != lengthField + '\0');
    // The zero is the same before and after Field, so it can be looked for in the raw file.
    QCOMPARE(file.at(5), '\0');
    QCOMPARE(file.at(6 + length), '\0');
    QCOMPARE(Field(file.mid(6, length)), written);
    QVERIFY(file.mid(6, length) != written);
    QVERIFY(AllPrintableOrZero(file));
}

void TestNoteTextFile::verifyDestin_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<EError>("error");
    QTest::addColumn<qint64>("headerSize");

    // The text after the header makes the position check mean something: VerifyDestin must stop at
    // 12, not at the end of the file.
    const QByteArray local = NoteFile("00006", "Local", "{\\rtf1 x}");
    const QByteArray annebob = NoteFile("00009", "ANNE,BOB");
    QTest::newRow("own note, any reader") << local << "BOB" << true << NoError << qint64(12);
    QTest::newRow("own note, reader without a name")
        << local << "" << true << NoError << qint64(12);
    QTest::newRow("ANNE,BOB admits BOB") << annebob << "BOB" << true << NoError << qint64(15);
    QTest::newRow("ANNE,BOB admits ANNE") << annebob << "ANNE" << true << NoError << qint64(15);
    QTest::newRow("ANNE,BOB refuses BO") << annebob << "BO" << false << NotAdmitted << qint64(15);
    QTest::newRow("ANNE,BOB refuses BOBBY")
        << annebob << "BOBBY" << false << NotAdmitted << qint64(15);
    QTest::newRow("names compare exactly: bob is not BOB")
        << annebob << "bob" << false << NotAdmitted << qint64(15);
    QTest::newRow("the whole list is no name")
        << annebob << "ANNE,BOB" << false << NotAdmitted << qint64(15);
    // Splitting "ANNE," at the comma leaves an empty last part, which must not match a reader
    // whose name is empty.
    QTest::newRow("an empty name in the list admits no unnamed reader")
        << NoteFile("00006", "ANNE,") << "" << false << NotAdmitted << qint64(12);
    // The word that opens a note to everyone is compared exactly too; in small letters it is a
    // list with one name, and BOB is not in it.
    QTest::newRow("local is not Local")
        << NoteFile("00006", "local") << "BOB" << false << NotAdmitted << qint64(12);
    // The size 8 is given because the literal has a zero inside, at which a plain conversion would
    // stop. The length value still counts all 8 bytes and the terminator, so the header is 15
    // bytes long.
    QTest::newRow("nothing after the first zero counts")
        << NoteFile("00009", QByteArray("BOB\0ANNE", 8)) << "ANNE" << false << NotAdmitted
        << qint64(15);
    QTest::newRow("the name before the zero counts")
        << NoteFile("00009", QByteArray("BOB\0ANNE", 8)) << "BOB" << true << NoError << qint64(15);
    QTest::newRow("leading blank and sign")
        << NoteFile(QByteArray(" +006\0", 6), "Local") << "BOB" << true << NoError << qint64(12);
    QTest::newRow("length field without its zero")
        << NoteFile("00006x", "Local") << "BOB" << true << NoError << qint64(12);
    // Length 1 leaves room for the terminator alone: 6 + 0 + 1 = 7 bytes. An empty destination in
    // a file is not taken as Local, although SaveDestin turns an empty argument into it.
    QTest::newRow("length 1: an empty destination admits no one")
        << NoteFile("00001", "") << "BOB" << false << NotAdmitted << qint64(7);
    // 5 letters and 9994 zeros are 9999 bytes, and the terminator makes 10000. The name ends at
    // the first zero, so the padding does not spoil it.
    QTest::newRow("length 10000 is the largest")
        << NoteFile("10000", "Local" + QByteArray(9994, '\0')) << "BOB" << true << NoError
        << qint64(10006);

    QTest::newRow("empty file: (1)")
        << QByteArray() << "BOB" << false << VerifyShortLength << qint64(0);
    QTest::newRow("five bytes: (1)") << Field(QByteArray("00006\0", 6)).left(5) << "BOB" << false
                                     << VerifyShortLength << qint64(0);
    QTest::newRow("length 0: (2)")
        << NoteFile("00000", "Local") << "BOB" << false << VerifyBadLength << qint64(0);
    // The file really holds the 10001 bytes it announces, so the refusal comes from the limit and
    // not from missing data.
    QTest::newRow("length 10001: (2)") << NoteFile("10001", "Local" + QByteArray(9995, '\0'))
                                       << "BOB" << false << VerifyBadLength << qint64(0);
    QTest::newRow("negative length: (2)")
        << NoteFile("-0006", "Local") << "BOB" << false << VerifyBadLength << qint64(0);
    // A field without digits has the value 0 and is refused the same way as a written zero.
    QTest::newRow("no digits: (2)")
        << NoteFile("Local", "Local") << "BOB" << false << VerifyBadLength << qint64(0);
    QTest::newRow("99999: (2)") << NoteFile("99999", "Local") << "BOB" << false << VerifyBadLength
                                << qint64(0);
    // The whole header takes 15 bytes, so 14 leave out just the closing zero; the name is
    // complete, yet the file is refused.
    QTest::newRow("destination cut short: (3)") << NoteFile("00009", "ANNE,BOB").left(14) << "BOB"
                                                << false << VerifyShortDestination << qint64(0);
    QTest::newRow("length field alone: (3)")
        << Field(QByteArray("00006\0", 6)) << "BOB" << false << VerifyShortDestination << qint64(0);
}

void TestNoteTextFile::verifyDestin()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reader);
    QFETCH(bool, admitted);
    QFETCH(EError, error);
    QFETCH(qint64, headerSize);

    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    // No row expects TextTooLarge, so a call that left the error untouched would fail in every
    // row.
    EError got = TextTooLarge;
    QCOMPARE(VerifyDestin(buffer, reader, &got), admitted);
    QCOMPARE(got, error);
    if (admitted) // the text stream starts right after the header
        QCOMPARE(buffer.pos(), headerSize);
}

void TestNoteTextFile::plainRtfIsNoNoteTextFile()
{
    QFile rtf(SourceDir() + "/res/notes/NOTE5.rtf");
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    EError error = NoError;
    QVERIFY(!VerifyDestin(rtf, "BOB", &error));
    // Which check fails depends on what unscrambling makes of the first bytes of the RTF. Any of
    // the three header errors will do; NotAdmitted would mean the file had passed as a note.
    QVERIFY2(error == VerifyShortLength || error == VerifyBadLength ||
                 error == VerifyShortDestination,
             qPrintable(QString::number(error)));
    QVERIFY(ErrorText(error).startsWith("Error in CRtfEdit::VerifyDestin ("));
}

void TestNoteTextFile::lengthValue_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("value");

    QTest::newRow("digits and zero") << QByteArray("00009\0", 6) << 9;
    QTest::newRow("blanks and plus") << QByteArray(" \t+12\0", 6) << 12;
    QTest::newRow("minus") << QByteArray("-0012\0", 6) << -12;
    QTest::newRow("digits stop at a letter") << QByteArray("12a45\0", 6) << 12;
    QTest::newRow("no digits") << QByteArray("x0006\0", 6) << 0;
    QTest::newRow("sign alone") << QByteArray("+\0\0\0\0\0", 6) << 0;
    // The field has no zero to stop at, so its size must end the reading. A parser that relied on
    // a terminator would run past the array.
    QTest::newRow("the field ends the digits") << QByteArray("123456") << 123456;
    // Values outside int are clamped rather than wrapped; otherwise a huge length could come out
    // as a small, acceptable one.
    QTest::newRow("too large saturates") << QByteArray("99999999999999") << INT_MAX;
    QTest::newRow("too small saturates") << QByteArray("-99999999999999") << INT_MIN;
}

void TestNoteTextFile::lengthValue()
{
    QFETCH(QByteArray, field);
    QFETCH(int, value);
    QCOMPARE(LengthValue(field), value);
}

void TestNoteTextFile::saveDestinFailures_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("written");

    // "ANNE,BOB": 6 bytes of length field, then 8 + 1 bytes of destination.
    QTest::newRow("nothing can be written") << qint64(0) << false;
    QTest::newRow("the length field is cut") << qint64(5) << false;
    QTest::newRow("the destination cannot follow") << qint64(6) << false;
    // 14 bytes hold the length field and the 8 letters, but not the closing zero. A header without
    // it counts as a failure, even though all the names are in.
    QTest::newRow("the terminator does not fit") << qint64(14) << false;
    QTest::newRow("exactly enough") << qint64(15) << true;
}

void TestNoteTextFile::saveDestinFailures()
{
    QFETCH(qint64, budget);
    QFETCH(bool, written);

    CLimitedDevice device(budget);
    EError error = TextUnreadable;
    QCOMPARE(SaveDestin(device, "ANNE,BOB", &error), written);
    QCOMPARE(error, written ? NoError : SaveDestinFailed);
    if (!written)
        QCOMPARE(ErrorText(error), QString("Error in CRtfEdit::SaveDestin (1)"));
}

void TestNoteTextFile::destinationLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("written");

    QTest::newRow("9999 bytes: length value 10000") << 9999 << true;
    QTest::newRow("10000 bytes: no reader would take it") << 10000 << false;
}

void TestNoteTextFile::destinationLimit()
{
    QFETCH(int, length);
    QFETCH(bool, written);

    // One byte per letter and no comma, so the list is a single name of that length, and the
    // reader at the end has to give the same name to be admitted.
    const QString destination = QString(length, QLatin1Char('A'));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EError error = NoError;
    QCOMPARE(SaveDestin(buffer, destination, &error), written);
    if (!written) {
        QCOMPARE(error, SaveDestinFailed);
        // The length is checked before the first write, so a refused destination leaves no half
        // header behind.
        QCOMPARE(buffer.size(), qint64(0));
        return;
    }
    buffer.seek(0);
    QVERIFY(VerifyDestin(buffer, QString(length, QLatin1Char('A')), &error));
}

void TestNoteTextFile::streamRoundTrip_data()
{
    QTest::addColumn<qsizetype>("size");

    QTest::newRow("empty") << qsizetype(0);
    QTest::newRow("1 byte") << qsizetype(1);
    // The sizes lie just below, on and just above a block's end, where a reader or writer that
    // cuts the stream wrongly would lose or repeat a byte.
    QTest::newRow("one block less one") << BlockSize - 1;
    QTest::newRow("one block") << BlockSize;
    QTest::newRow("one block and one") << BlockSize + 1;
    QTest::newRow("three blocks") << 3 * BlockSize;
    QTest::newRow("three blocks and some") << 3 * BlockSize + 7;
}

void TestNoteTextFile::streamRoundTrip()
{
    QFETCH(qsizetype, size);
    const QByteArray text = Text(size);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QVERIFY(SaveDestin(buffer, QString()));
    QVERIFY(WriteStream(buffer, text, NoteStorage));
    // Scrambling replaces bytes one for one, so the stream is as long as the text and follows the
    // 12 header bytes of a Local note.
    QCOMPARE(buffer.size(), 12 + size);
    const QByteArray stream = buffer.data().mid(12);
    QVERIFY(AllPrintableOrZero(stream));
    // An empty text always equals its scrambled form, and a single byte might, so the difference
    // is asked for in longer texts alone.
    if (size >= 16)
        QVERIFY(stream != text);

    buffer.seek(0);
    EError error = TextTooLarge;
    QVERIFY(VerifyDestin(buffer, "BOB", &error));
    // Filled beforehand to show that ReadStream replaces the content and does not append to it.
    QByteArray back = "left over";
    QVERIFY(ReadStream(buffer, NoteStorage, &back, &error));
    QCOMPARE(error, NoError);
    QCOMPARE(back.size(), size);
    QCOMPARE(back, text);
}

void TestNoteTextFile::blocksStartAfresh()
{
    // Every block is scrambled after its own reseed at fixed places: the same plain
    // block gives the same scrambled block wherever it lies in the stream.
    const QByteArray block = Text(BlockSize, 7);
    const QByteArray text = block + block + block.left(100);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(WriteStream(buffer, text, NoteStorage));
    const QByteArray stream = buffer.data();

    // If the state ran on from block to block, the second block would differ from this even though
    // its plain bytes are the same.
    QByteArray expected = block;
    Scrambler::Apply(Scrambler::TextSeed, expected);
    QCOMPARE(stream.size(), text.size());
    QCOMPARE(stream.mid(0, BlockSize), expected);
    QCOMPARE(stream.mid(BlockSize, BlockSize), expected);
    QByteArray tail = block.left(100);
    Scrambler::Apply(Scrambler::TextSeed, tail);
    QCOMPARE(stream.mid(2 * BlockSize), tail);
}

void TestNoteTextFile::bytesAbove127PassThrough()
{
    QByteArray text = Text(2 * BlockSize + 50, 3);
    // Both sides of a block's end, the first byte and the very last one, where special handling is
    // most likely to slip by one.
    const QList<qsizetype> places = {
        0, 10, BlockSize - 1, BlockSize, BlockSize + 1, 2 * BlockSize + 49};
    // 0x80 + at % 128 stays within 128 to 255; place 10, for example, becomes 138.
    for (qsizetype at : places)
        text[at] = char(0x80 + at % 128);
    text[20] = '\r';
    text[21] = '\n';

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QVERIFY(WriteStream(buffer, text, NoteStorage));
    const QByteArray stream = buffer.data();
    for (qsizetype at : places)
        QCOMPARE(stream[at], text[at]);
    QCOMPARE(stream[20], '\r');
    QCOMPARE(stream[21], '\n');

    // Reading back shows that the bytes passed through do not put the reader's scrambler out of
    // step with the writer's for the printable bytes that follow.
    buffer.seek(0);
    QByteArray back;
    QVERIFY(ReadStream(buffer, NoteStorage, &back));
    QCOMPARE(back, text);
}

void TestNoteTextFile::plainFormIsTheRtfAlone()
{
    const QByteArray text = Text(BlockSize + 3, 5);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QVERIFY(WriteStream(buffer, text, Plain));
    QCOMPARE(buffer.data(), text);
    buffer.seek(0);
    QByteArray back;
    QVERIFY(ReadStream(buffer, Plain, &back));
    QCOMPARE(back, text);
}

void TestNoteTextFile::writeLimit_data()
{
    // The form travels as an int and is turned back with EForm(form), as it is not declared as a
    // metatype here.
    QTest::addColumn<int>("form");
    QTest::addColumn<qsizetype>("size");

    QTest::newRow("note-storage at the limit") << int(NoteStorage) << MaxTextBytes;
    QTest::newRow("note-storage over the limit") << int(NoteStorage) << MaxTextBytes + 1;
    QTest::newRow("plain over the limit") << int(Plain) << MaxTextBytes + 1;
}

void TestNoteTextFile::writeLimit()
{
    QFETCH(int, form);
    QFETCH(qsizetype, size);

    // What is written must be readable: a text the reader refuses is not written at all.
    const QByteArray text(size, 'x');
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const bool written = WriteStream(buffer, text, EForm(form));
    QCOMPARE(written, size <= MaxTextBytes);
    // Refused means nothing written at all, not a text cut at the limit.
    QCOMPARE(buffer.size(), written ? qint64(size) : 0);
    if (written) {
        buffer.seek(0);
        QByteArray back;
        QVERIFY(ReadStream(buffer, EForm(form), &back));
        QCOMPARE(back, text);
    }
}

void TestNoteTextFile::readLimits_data()
{
    QTest::addColumn<bool>("sequential");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("failAt");
    QTest::addColumn<EError>("error");

    QTest::newRow("file at the limit") << false << qint64(MaxTextBytes) << qint64(-1) << NoError;
    QTest::newRow("file over the limit")
        << false << qint64(MaxTextBytes + 1) << qint64(-1) << TextTooLarge;
    QTest::newRow("stream at the limit") << true << qint64(MaxTextBytes) << qint64(-1) << NoError;
    QTest::newRow("stream over the limit")
        << true << qint64(MaxTextBytes + 1) << qint64(-1) << TextTooLarge;
    // A size of 1 is the mark for an endless source; readLimits() turns it into the largest
    // qint64.
    QTest::newRow("endless stream") << true << qint64(1) << qint64(-1) << TextTooLarge;
    // One block and 10 bytes arrive well before the error, so the reader must give up data it
    // already holds.
    QTest::newRow("read error in the middle")
        << true << qint64(3 * BlockSize) << qint64(BlockSize + 10) << TextUnreadable;
}

void TestNoteTextFile::readLimits()
{
    QFETCH(bool, sequential);
    QFETCH(qint64, size);
    QFETCH(qint64, failAt);
    QFETCH(EError, error);

    QByteArray rtf;
    EError got = NoError;
    bool read = false;
    if (sequential) {
        // An endless source stands for a device that never ends (a FIFO, /dev/zero).
        const qint64 total = size == 1 ? std::numeric_limits<qint64>::max() : size;
        CStreamDevice device("{\\rtf1 ", total, failAt);
        read = ReadStream(device, Plain, &rtf, &got);
        // The reader may go past the limit by one block at most before it notices. Without such a
        // bound the endless row would not come to an end.
        QVERIFY(device.m_nHandedOut <= MaxTextBytes + BlockSize);
    } else {
        QByteArray data(size, 'x');
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        read = ReadStream(buffer, Plain, &rtf, &got);
    }
    QCOMPARE(read, error == NoError);
    QCOMPARE(got, error);
    // A failed read leaves the output empty, so the caller cannot take a partial text for the
    // whole one.
    QCOMPARE(rtf.size(), read ? size : 0);
}

void TestNoteTextFile::documentRoundTrip_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("paragraphs");

    QTest::newRow("note-storage, one line") << int(NoteStorage) << 1;
    QTest::newRow("note-storage, many blocks") << int(NoteStorage) << 400;
    QTest::newRow("plain, many blocks") << int(Plain) << 400;
}

void TestNoteTextFile::documentRoundTrip()
{
    QFETCH(int, form);
    QFETCH(int, paragraphs);

    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 0; i < paragraphs; ++i) {
        // A new document already has one block, so a break is inserted from the second paragraph
        // on.
        if (i > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("Plumtak line %1: caf\u00e9 \u20ac ").arg(i));
        c.insertText(QStringLiteral("bold"), bold);
    }

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EError error = TextUnreadable;
    QVERIFY(Save(buffer, doc, "ANNE,BOB", EForm(form), &error));
    QCOMPARE(error, NoError);
    if (form == Plain)
        QVERIFY(buffer.data().startsWith("{\\rtf"));

    buffer.seek(0);
    QTextDocument back;
    QVERIFY(Load(buffer, "BOB", EForm(form), &back, &error));
    QCOMPARE(error, NoError);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    // The document ends in a bold run, so the format at its end shows that character formats come
    // through and not just the text.
    QTextCursor last(&back);
    last.movePosition(QTextCursor::End);
    QCOMPARE(last.charFormat().fontWeight(), int(QFont::Bold));
}

void TestNoteTextFile::refusedLoadKeepsDocument_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("form");
    QTest::addColumn<EError>("error");

    QTest::newRow("not admitted") << NoteFile("00004", "ANN", "{\\rtf1 new}") << int(NoteStorage)
                                  << NotAdmitted;
    // "0000x" reads as 0, since the digits stop at the x, and 0 is no valid length.
    QTest::newRow("malformed header")
        << NoteFile("0000x", "Local", "{\\rtf1 new}") << int(NoteStorage) << VerifyBadLength;
    // The header is good and admits BOB, so this refusal comes from the RTF reader, after the text
    // has been unscrambled.
    QTest::newRow("stream is not RTF")
        << NoteFile("00006", "Local", "plain words") << int(NoteStorage) << TextUnreadable;
    QTest::newRow("stream read with the wrong form")
        << QByteArray("{\\rtf1 new}") << int(NoteStorage) << VerifyBadLength;
    // The plain form skips the header check and takes the scrambled bytes for RTF, so the error is
    // about the text and not about the header.
    QTest::newRow("note text file read as plain RTF")
        << NoteFile("00006", "Local", "{\\rtf1 new}") << int(Plain) << TextUnreadable;
}

void TestNoteTextFile::refusedLoadKeepsDocument()
{
    QFETCH(QByteArray, file);
    QFETCH(int, form);
    QFETCH(EError, error);

    QTextDocument doc;
    doc.setPlainText("the old text");
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    EError got = NoError;
    QVERIFY(!Load(buffer, "BOB", EForm(form), &doc, &got));
    QCOMPARE(got, error);
    // Load must not clear or change the document until the whole file has proved good.
    QCOMPARE(doc.toPlainText(), QString("the old text"));
}

void TestNoteTextFile::shippedNotes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("NOTE5") << "NOTE5";
    QTest::newRow("NOTE6") << "NOTE6";
    QTest::newRow("NOTE7") << "NOTE7";
}

void TestNoteTextFile::shippedNotes()
{
    QFETCH(QString, name);
    const QString notes = SourceDir() + "/res/notes/";

    // The shipped files are what the generator makes of the sources today.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess maker;
    // The generator gets the folder of the sources and an empty folder for its output; it runs as
    // a separate process, so its result is seen through the exit code and the files.
    maker.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_makenotes"), {notes, out.path()});
    QVERIFY(maker.waitForFinished(30000));
    QCOMPARE(maker.exitCode(), 0);

    QFile shipped(notes + name);
    QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.fileName()));
    QFile made(out.path() + "/" + name);
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(shipped.readAll(), made.readAll());

    QFile source(notes + name + ".rtf");
    QVERIFY(source.open(QIODevice::ReadOnly));
    // readAll() has left the position at the end; VerifyDestin needs the start of the header.
    shipped.seek(0);
    EError error = TextUnreadable;
    QVERIFY(VerifyDestin(shipped, "ANY", &error));
    QByteArray rtf;
    QVERIFY(ReadStream(shipped, NoteStorage, &rtf, &error));
    // The unscrambled stream has to equal the .rtf source byte for byte, line ends included.
    QCOMPARE(rtf, source.readAll());
}

QTEST_MAIN(TestNoteTextFile)
#include "tst_notetextfile.moc"
