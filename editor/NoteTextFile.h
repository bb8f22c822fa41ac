#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextDocument;

/**
 * The note text file: a short destination header followed by the note's text as RTF,
 * both passed through the program's scrambler. Headless: a QIODevice in, a QIODevice out.
 *
 * Layout, byte by byte:
 * - length field, 6 bytes: L + 1 as five decimal digits with leading zeros and a zero byte,
 *   where L is the byte length of the destination; scrambled as a header field;
 * - destination, L bytes: "Local" for a note's own file, else the comma-separated short
 *   names of the recipients; scrambled as a header field;
 * - one zero byte, as is;
 * - the RTF text, cut into blocks of BlockSize bytes (the last one may be shorter), each
 *   block scrambled on its own as a stream block.
 *
 * A header field is scrambled after a reseed and the destination seed, a stream block
 * after a reseed and the text seed (Scrambler::Apply). Since every block starts afresh, a
 * reader must cut the stream at the same places as the writer: BlockSize is part of the
 * format.
 *
 * The plain form is the RTF text alone, neither headed nor scrambled (RTF files that the
 * user chooses).
 */
namespace NoteTextFile {

/** The two forms of a text file. */
enum EForm
{
    Plain,       ///< the RTF text alone
    NoteStorage, ///< header and scrambled blocks
};

/** Size of the stream blocks, for writing and reading alike. */
constexpr qsizetype BlockSize = 4096;
/** Readers refuse a text stream larger than this (16 MiB, the RTF reader's own limit). */
constexpr qsizetype MaxTextBytes = 16 * 1024 * 1024;
/** The largest length value a reader accepts, so the longest destination is one less. */
constexpr int MaxLengthValue = 10000;
/** Destination of a note's own text file. */
inline constexpr char LocalDestination[] = "Local";

/** Why a header or a text was refused. */
enum EError
{
    NoError,
    SaveDestinFailed,       ///< a header write failed, or the destination is too long
    VerifyShortLength,      ///< fewer than 6 bytes for the length field
    VerifyBadLength,        ///< the length value is not between 1 and MaxLengthValue
    VerifyShortDestination, ///< fewer bytes than the length value says
    NotAdmitted,            ///< a sound header whose destination does not name the reader
    TextTooLarge,           ///< the text stream is larger than MaxTextBytes
    TextUnreadable,         ///< the stream could not be read, or is not RTF
};

/**
 * The message that the user is shown for error, as "Error in CRtfEdit::VerifyDestin (2)";
 * empty for NoError and NotAdmitted (the caller's own message covers that one).
 */
QString ErrorText(EError error);

/**
 * Writes the header for destination ("Local" when empty) at the device's position. False
 * when a write fails, or when the destination is longer than a reader accepts (then
 * nothing is written); error says SaveDestinFailed then.
 */
bool SaveDestin(QIODevice& file, const QString& destination, EError* error = nullptr);

/**
 * Reads the header at the device's position and checks it. True when it is well-formed
 * and its destination is "Local" or one of its comma-separated names equals readerName
 * exactly (an empty name admits no one). Otherwise false with the reason in error. The
 * device is left just after the header when it is sound. destination (when given) gets
 * the destination text of a well-formed header, admitted or not.
 */
bool VerifyDestin(QIODevice& file, const QString& readerName, EError* error = nullptr,
                  QByteArray* destination = nullptr);

/**
 * The value of a length field in the clear: optional leading white space and sign, then
 * the leading decimal digits, all within the field (no digits give 0). Values too large
 * for an int come out as INT_MAX or INT_MIN.
 */
int LengthValue(const QByteArray& field);

/**
 * Writes rtf as the text stream: in note-storage form block by block, each scrambled
 * after its own reseed; in plain form as it is. False when a write fails, and, without
 * writing anything, when rtf is larger than MaxTextBytes (no reader would take it).
 */
bool WriteStream(QIODevice& file, const QByteArray& rtf, EForm form);

/**
 * Reads the rest of the device as the text stream into rtf, unscrambling each block in
 * note-storage form. False, rtf empty, and error TextTooLarge or TextUnreadable when the
 * stream is larger than MaxTextBytes or a read fails; at most MaxTextBytes + BlockSize
 * bytes are ever held.
 */
bool ReadStream(QIODevice& file, EForm form, QByteArray* rtf, EError* error = nullptr);

/**
 * Writes the whole file: in note-storage form the header for destination, then the text
 * of doc as RTF. False when a write fails; error is SaveDestinFailed when it was the
 * header's, and then the text is not written.
 */
bool Save(QIODevice& file, const QTextDocument& doc, const QString& destination, EForm form,
          EError* error = nullptr);

/**
 * Reads the whole file into doc: in note-storage form checks the header for readerName,
 * then reads the text stream as RTF, replacing the content of doc. An empty stream is an
 * empty text. On any refusal returns false with the reason and leaves doc as it was.
 */
bool Load(QIODevice& file, const QString& readerName, EForm form, QTextDocument* doc,
          EError* error = nullptr);

} // namespace NoteTextFile
