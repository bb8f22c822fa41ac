/*
 * Copies the notes of a user's store into a new folder, one RTF file per note plus a JSON index,
 * and brings such a folder back in as new notes. Export and Import work through an open descriptor
 * of the folder, so the files are reached relative to it and not by path. EntryFor and TakeEntry
 * are the two ends of the index format and have to change together, as have ColourName and
 * ColourValue. RunExport and RunImport wrap the work for the command line: they start Qt
 * offscreen, open the store, print the report and turn it into an exit code.
 */
#include "NoteExport.h"

#include "common/Translations.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "note/NoteRecord.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"
#include "platform/PrivateFile.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "settings/HeadlessSettings.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What an empty note is written as: RTF that every reader takes.
const QByteArray kEmptyRtf = QByteArrayLiteral("{\\rtf1\\ansi\\deff0 }\n");
// The screen the records are read against; the stored places are taken as they are.
const QRect kAnyScreen(0, 0, 1 << 20, 1 << 20);
// Places beyond these are no place on any desktop.
constexpr int kMaxCoordinate = 1000000;
// Widest and highest a note from the index may be; TakeEntry drops the whole rectangle beyond it.
constexpr int kMaxNoteSize = 20000;
// Longest sender name an imported note keeps.
constexpr int kMaxSender = 64;

// Call it before anything else can change errno. strerror answers in the encoding of the locale,
// hence fromLocal8Bit.
QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates name in the folder dirFd afresh (never over a file or a link) with data, 0600.
bool WriteNew(int dirFd, const QString& name, const QByteArray& data, QString* why)
{
    const QByteArray local = QFile::encodeName(name);
    const CFileDescriptor file(::openat(
        dirFd, local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The umask can take bits from the mode given to openat, so fchmod sets exactly 0600. fsync
    // comes last because some write errors show only when the data reaches the disk, and the
    // caller lists a note in the index once this returns true.
    if (!file.IsValid() || ::fchmod(file.Get(), 0600) != 0 ||
        !CFileDescriptor::WriteAll(file.Get(), data) || ::fsync(file.Get()) != 0) {
        *why = ErrnoText(errno);
        return false;
    }
    return true;
}

// Reads the regular file name inside dirFd, at most limit bytes; never through a link,
// never waiting on a FIFO or a device.
std::optional<QByteArray> ReadPlain(int dirFd, const QString& name, qint64 limit, QString* why)
{
    const QByteArray local = QFile::encodeName(name);
    // O_NOFOLLOW makes a link fail with ELOOP, which gets its own message below. O_NONBLOCK lets
    // the open of a FIFO without a writer return at once, so that fstat can then refuse it.
    const CFileDescriptor file(
        ::openat(dirFd, local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsValid()) {
        *why = errno == ELOOP ? QCoreApplication::translate("NoteExport", "it is a link")
                              : ErrnoText(errno);
        return std::nullopt;
    }
    // The open descriptor is examined, not the name, so the file that is checked is the one that
    // is read.
    struct stat st = {};
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = QCoreApplication::translate("NoteExport", "it is not a regular file");
        return std::nullopt;
    }
    // Successful calls leave an old errno in place. Without this reset, a file over the limit
    // could be reported with the text of some earlier error.
    errno = 0;
    std::optional<QByteArray> data = CFileDescriptor::ReadRegular(file.Get(), limit);
    if (!data) {
        // No error from a read: the file is, or grew to be, larger than the limit.
        *why = errno != 0 ? ErrnoText(errno)
                          : QCoreApplication::translate("NoteExport", "it is larger than %1 bytes")
                                .arg(limit);
    }
    return data;
}

// One note of the store as an export or an import compares it.
struct SStoredNote
{
    std::unique_ptr<CNoteRecord> record;
    QByteArray rtf;
    // Path and reason when the text could not be read; rtf is then not to be used. When this is
    // empty, rtf is not, since ReadStored puts kEmptyRtf in for a missing or empty text. The
    // record is set in both cases.
    QString failure;
};

// Takes the note numbers from the value names under the Notes key, sorted, so that an unchanged
// store is exported in the same order and with the same file names each time.
QList<int16_t> StoredIds(CSettings& settings)
{
    QList<int16_t> ids;
    for (const QString& name : settings.Registry().ValueNames(RegKeys::Notes)) {
        bool ok = false;
        const int id = name.toInt(&ok);
        // The number has to print back to the same name: "7" is taken, "07" and "+7" are not. The
        // range check makes the narrowing to int16_t exact.
        if (ok && id >= 0 && id <= 32767 && name == QString::number(id))
            ids.append(int16_t(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Reads the record first and then its text, and does not stop at a bad text: the caller can still
// see from the record whether the note is locked.
SStoredNote ReadStored(CSettings& settings, int16_t id)
{
    SStoredNote note;
    note.record = std::make_unique<CNoteRecord>(settings, kAnyScreen, id, OriginOwn);
    const QString path = CNoteRecord::TextFilePath(settings.m_strNotePath, id);
    QFile file;
    const PrivateFile::SResult opened = PrivateFile::OpenForReading(path, &file);
    if (opened.eStatus == PrivateFile::Missing) {
        note.rtf = kEmptyRtf; // a note that never had a text
        return note;
    }
    // VerifyDestin and ReadStream read on from the same file, in the order in which Import's
    // SaveText writes the two parts. The || chain stops at the first that fails, so error belongs
    // to that one.
    NoteTextFile::EError error = NoteTextFile::NoError;
    if (!opened.Ok()) {
        note.failure = QStringLiteral("%1: %2").arg(path, opened.Reason());
    } else if (!NoteTextFile::VerifyDestin(file, settings.m_strYourName, &error) ||
               !NoteTextFile::ReadStream(file, NoteTextFile::NoteStorage, &note.rtf, &error)) {
        note.failure = QStringLiteral("%1: %2").arg(path, NoteTextFile::ErrorText(error));
    } else if (note.rtf.isEmpty()) {
        note.rtf = kEmptyRtf;
    }
    return note;
}

// RTF that cannot be read gives an empty text, so such a stored note is compared by its title
// alone.
QString PlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    if (!RtfCodec::Read(rtf, &doc))
        return {};
    return doc.toPlainText();
}

// What tells one note's content from another's for the duplicates of an import.
QString ContentKey(const QString& title, const QString& text)
{
    // The separator keeps title "ab" with text "c" apart from title "a" with text "bc". TakeEntry
    // turns control characters in titles into blanks, so an imported title cannot contain it.
    // Trimming makes the single blank that TakeEntry stores for an empty title equal to no title.
    return title.trimmed() + QChar(0x1f) + text.trimmed();
}

// The lowest byte is red and the third is blue, the reverse of the written order: 0xFF8000 becomes
// "#0080ff".
QString ColourName(uint32_t bgr)
{
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The inverse of ColourName: "#0080ff" is read as 0x0080ff, and swapping its outer bytes gives
// 0xFF8000 again. Green stays in the middle and needs no shift.
std::optional<uint32_t> ColourValue(const QString& name)
{
    if (name.size() != 7 || !name.startsWith(QLatin1Char('#')))
        return std::nullopt;
    bool ok = false;
    const uint32_t rgb = name.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Builds the index entry that TakeEntry reads back. Flags are compared with 0 so that they become
// JSON booleans.
QJsonObject EntryFor(const CNoteRecord& note, const QString& file)
{
    QJsonObject alarm{{"on", note.m_bAlarmOn != 0},
                      {"ringAtSessionEnd", note.m_bWindowsEndRing != 0},
                      {"ringAtSessionStart", note.m_bWindowsStartRing != 0}};
    int64_t seconds = -1;
    // Without a usable time "at" is left out, and TakeEntry then sets no alarm time. The time is
    // written with its offset from UTC, such as +02:00, because a bare local time would mean
    // another moment in another time zone.
    if (note.m_dtAlarm.IsValid() && note.m_dtAlarm.GetSeconds(&seconds) && seconds >= 0)
        alarm.insert("at",
                     QDateTime::fromSecsSinceEpoch(seconds)
                         .toOffsetFromUtc(QDateTime::fromSecsSinceEpoch(seconds).offsetFromUtc())
                         .toString(Qt::ISODate));
    const SRect& normal = note.m_rcStoredNormal;
    // A note that arrived from another user keeps its sender as its author.
    const QString author = note.m_strAuthor.trimmed();
    // The author "you !" is written as an empty sender, and for an empty sender TakeEntry leaves
    // the new record's author as it is.
    const QString from = author == QLatin1String("you !") ? QString() : author;
    // Import does not read "number": an imported note gets a fresh one from AllocateId. Every
    // background kind other than 0 and 1 is written as "default".
    return QJsonObject{
        {"from", from},
        {"number", note.m_nId},
        {"title", note.m_strResume.trimmed()},
        {"file", file},
        {"state", QJsonObject{{"reduced", note.m_bReduced != 0},
                              {"locked", note.m_bConfidential != 0},
                              {"stroked", note.m_bStroked != 0}}},
        {"background", QJsonObject{{"kind", note.m_nBgKind == 0   ? "none"
                                            : note.m_nBgKind == 1 ? "own"
                                                                  : "default"},
                                   {"colour", ColourName(note.m_crBg)}}},
        {"position", QJsonObject{{"left", normal.left},
                                 {"top", normal.top},
                                 {"right", normal.right},
                                 {"bottom", normal.bottom},
                                 {"reducedLeft", note.m_ptStoredReduced.x()},
                                 {"reducedTop", note.m_ptStoredReduced.y()}}},
        {"alarm", alarm},
    };
}

// A name from the index that may be opened: a plain name inside the folder, nothing else.
bool IsPlainName(const QString& name)
{
    // The name goes to openat, where a slash or ".." could lead out of the folder. The leading dot
    // test also refuses hidden files.
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.startsWith(QLatin1Char('.')))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

// A missing value or one that is no number gives the fallback. The clamp is done on the double,
// because converting a double outside the range of int is undefined: 1e12 becomes 1000000 first.
int Clamped(const QJsonValue& value, int fallback, int limit = kMaxCoordinate)
{
    if (!value.isDouble())
        return fallback;
    return int(std::clamp<double>(value.toDouble(), -limit, limit));
}

// Places the fields of an index entry on a new note; false with why when it cannot be one.
void TakeEntry(const QJsonObject& entry, CNoteRecord* note)
{
    // Commas and controls become blanks before simplified() folds runs of blanks, so "a,,b" ends
    // as "a b". The cut to kMaxTitle comes last and so counts only characters that are kept.
    QString title = entry.value("title").toString();
    std::replace_if(
        title.begin(), title.end(), [](QChar c) { return c.unicode() < 0x20 || c == u','; },
        QChar(u' '));
    title = title.simplified().left(NoteExport::kMaxTitle);
    note->m_strResume = title.isEmpty() ? QStringLiteral(" ") : title;
    QString from = entry.value("from").toString();
    std::replace_if(
        from.begin(), from.end(), [](QChar c) { return c.unicode() < 0x20 || c == u','; },
        QChar(u' '));
    from = from.simplified().left(kMaxSender);
    if (!from.isEmpty())
        note->m_strAuthor = from;

    // A missing object reads as an empty one and a missing flag as false, so an entry without
    // "state" gives a note that is neither reduced, locked nor stroked.
    const QJsonObject state = entry.value("state").toObject();
    note->m_bReduced = state.value("reduced").toBool() ? 1 : 0;
    note->m_bConfidential = state.value("locked").toBool() ? 1 : 0;
    note->m_bStroked = state.value("stroked").toBool() ? 1 : 0;

    const QJsonObject background = entry.value("background").toObject();
    const QString kind = background.value("kind").toString();
    // An unknown or missing kind becomes 100 too, which EntryFor writes as "default" again.
    note->m_nBgKind = kind == QLatin1String("none") ? 0 : kind == QLatin1String("own") ? 1 : 100;
    if (const auto colour = ColourValue(background.value("colour").toString()))
        note->m_crBg = *colour;

    const QJsonObject position = entry.value("position").toObject();
    // The place the record was constructed with, used for each side the index does not give as a
    // number.
    const SRect fallback = note->m_rcNormal;
    SRect normal{Clamped(position.value("left"), fallback.left),
                 Clamped(position.value("top"), fallback.top),
                 Clamped(position.value("right"), fallback.right),
                 Clamped(position.value("bottom"), fallback.bottom)};
    // The sides are clamped one by one and can still form a box that is too thin, inverted or
    // huge. With left 100 and right 110 the width is 10, so the whole fallback is taken rather
    // than a mix of sides.
    if (normal.Width() < 20 || normal.Width() > kMaxNoteSize || normal.Height() < 19 ||
        normal.Height() > kMaxNoteSize)
        normal = fallback;
    note->m_rcNormal = normal;
    // The index gives only the corner of the reduced note. ComputeReducedRect has to run after
    // both rectangles have their values.
    note->m_rcReduced.left = Clamped(position.value("reducedLeft"), normal.left);
    note->m_rcReduced.top = Clamped(position.value("reducedTop"), normal.top);
    note->ComputeReducedRect();

    const QJsonObject alarm = entry.value("alarm").toObject();
    note->m_bWindowsEndRing = alarm.value("ringAtSessionEnd").toBool() ? 1 : 0;
    note->m_bWindowsStartRing = alarm.value("ringAtSessionStart").toBool() ? 1 : 0;
    const QDateTime at = QDateTime::fromString(alarm.value("at").toString(), Qt::ISODate);
    note->m_dtAlarm = CDateTime();
    if (at.isValid())
        note->m_dtAlarm.SetFromSeconds(at.toSecsSinceEpoch());
    // An alarm marked as on but without a valid time is stored as off.
    note->m_bAlarmOn = alarm.value("on").toBool() && note->m_dtAlarm.IsValid() ? 1 : 0;
}

} // namespace

namespace NoteExport {

// Turns a title into a file name that is not in taken yet, and adds it there. Title "a/b: c" gives
// "a_b_ c.rtf", and a second note of that title "a_b_ c (2).rtf".
QString FileNameFor(const QString& title, int16_t id, QSet<QString>* taken)
{
    QString base;
    for (QChar c : title.simplified()) {
        // Separators, controls and the characters other systems refuse in names.
        const bool unfit =
            c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c);
        base += unfit ? QChar(u'_') : c;
    }
    // Cut first, since the cut itself can leave a blank or a dot at the end for the steps below to
    // remove.
    base = base.left(kMaxNameLength).trimmed();
    // A leading dot would hide the file; trailing dots and blanks trouble other systems.
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    // Removing dots can bare a blank: "a ." becomes "a " and then "a".
    base = base.trimmed();
    // A title of nothing but dots or blanks ends up here; note 7 is then called "Note 7.rtf".
    if (base.isEmpty())
        base = QStringLiteral("Note %1").arg(id);
    QString name = base + QStringLiteral(".rtf");
    // Names are compared case-folded, because "Milk.rtf" and "milk.rtf" are one file on some file
    // systems and WriteNew refuses a name that exists.
    for (int n = 2; taken->contains(name.toCaseFolded()); ++n)
        name = QStringLiteral("%1 (%2).rtf").arg(base).arg(n);
    taken->insert(name.toCaseFolded());
    // The index is never a note's name.
    if (name.compare(QLatin1String(IndexName), Qt::CaseInsensitive) == 0)
        return FileNameFor(title + QStringLiteral("_"), id, taken);
    return name;
}

// Counts from the records alone, without opening the texts. RunExport asks for the personal code
// only when this is above 0.
int LockedCount(CSettings& settings)
{
    int count = 0;
    for (int16_t id : StoredIds(settings)) {
        const CNoteRecord record(settings, kAnyScreen, id, OriginOwn);
        count += record.m_bConfidential ? 1 : 0;
    }
    return count;
}

// Only a failure to make or open the folder ends the export early. A note that fails is added to
// aFailures and the next one is tried. No code is asked for here: the caller must have settled
// includeLocked.
SExportReport Export(CSettings& settings, const QString& folder, bool includeLocked)
{
    SExportReport report;
    const QByteArray local = QFile::encodeName(folder);
    // A new folder only: an existing one (or a link in its place) could mix our files
    // with others' or lead them elsewhere.
    if (::mkdir(local.constData(), 0700) != 0) {
        report.aFailures << (errno == EEXIST
                                 ? QCoreApplication::translate(
                                       "NoteExport", "%1 exists already; give a new folder.")
                                       .arg(folder)
                                 : QStringLiteral("%1: %2").arg(folder, ErrnoText(errno)));
        return report;
    }
    // O_NOFOLLOW and O_DIRECTORY make this fail if something else has taken the place of the new
    // folder since mkdir. fchmod then sets exactly 0700 whatever the umask is.
    const CFileDescriptor dir(
        ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.IsValid() || ::fchmod(dir.Get(), 0700) != 0) {
        report.aFailures << QStringLiteral("%1: %2").arg(folder, ErrnoText(errno));
        return report;
    }
    // The index name is reserved from the start, since the index is written after the notes.
    QSet<QString> taken{QString::fromLatin1(IndexName).toCaseFolded()};
    QJsonArray notes;
    for (int16_t id : StoredIds(settings)) {
        const SStoredNote note = ReadStored(settings, id);
        // Tested before the read failure, so a locked note that is left out adds only to the count
        // and its path is not reported.
        if (note.record->m_bConfidential && !includeLocked) {
            ++report.nLockedSkipped;
            continue;
        }
        if (!note.failure.isEmpty()) {
            report.aFailures << note.failure;
            continue;
        }
        const QString name = FileNameFor(note.record->m_strResume, id, &taken);
        QString why;
        if (!WriteNew(dir.Get(), name, note.rtf, &why)) {
            report.aFailures << QStringLiteral("%1/%2: %3").arg(folder, name, why);
            continue;
        }
        // Appended only after the file is written, so the index names no note whose write failed.
        notes.append(EntryFor(*note.record, name));
        ++report.nWritten;
    }
    const QJsonObject index{
        {"format", QLatin1String(FormatName)},
        {"version", FormatVersion},
        {"exported", QDateTime::currentDateTime()
                         .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                         .toString(Qt::ISODate)},
        {"by", settings.m_strYourName},
        {"notes", notes},
    };
    // The index is written last, and also when there are no notes. An export cut short before this
    // leaves a folder without an index, which Import refuses.
    QString why;
    if (!WriteNew(dir.Get(), QLatin1String(IndexName), QJsonDocument(index).toJson(), &why))
        report.aFailures << QStringLiteral("%1/%2: %3").arg(folder, QLatin1String(IndexName), why);
    return report;
}

// Trouble with the folder, the index or the store sets strFailure and returns before any note is
// saved. Once the loop runs, trouble with a single note goes to aRefused and the others still come
// in.
SImportReport Import(CSettings& settings, const QString& folder)
{
    SImportReport report;
    const CFileDescriptor dir(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsValid()) {
        report.strFailure = QStringLiteral("%1: %2").arg(folder, ErrnoText(errno));
        return report;
    }
    QString why;
    const std::optional<QByteArray> indexData =
        ReadPlain(dir.Get(), QLatin1String(IndexName), kMaxIndexBytes, &why);
    if (!indexData) {
        report.strFailure = QStringLiteral("%1/%2: %3").arg(folder, QLatin1String(IndexName), why);
        return report;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*indexData, &parseError);
    // object() of a document that is no object gives an empty one, so it can be taken before the
    // checks below.
    const QJsonObject index = document.object();
    if (parseError.error != QJsonParseError::NoError || !document.isObject() ||
        index.value("format").toString() != QLatin1String(FormatName) ||
        !index.value("notes").isArray()) {
        report.strFailure =
            QCoreApplication::translate("NoteExport", "%1/%2 is not the index of a Plumtak export.")
                .arg(folder, QLatin1String(IndexName));
        return report;
    }
    // A version that is missing or no number reads as 0 and passes.
    if (index.value("version").toInt() > FormatVersion) {
        report.strFailure = QCoreApplication::translate(
                                "NoteExport", "%1/%2 comes from a newer Plumtak (format %3).")
                                .arg(folder, QLatin1String(IndexName))
                                .arg(index.value("version").toInt());
        return report;
    }

    // What the store holds already, to pass over what an earlier import brought.
    QSet<QString> known;
    // Locked notes are compared like the others. A stored note whose text cannot be read is left
    // out of known and so cannot make an entry a duplicate.
    for (int16_t id : StoredIds(settings)) {
        const SStoredNote note = ReadStored(settings, id);
        if (note.failure.isEmpty())
            known.insert(ContentKey(note.record->m_strResume, PlainText(note.rtf)));
    }
    if (!PrivateFile::MakeFolder(settings.m_strNotePath)) {
        report.strFailure = QStringLiteral("%1: %2").arg(settings.m_strNotePath, ErrnoText(errno));
        return report;
    }

    const QJsonArray entries = index.value("notes").toArray();
    if (entries.size() > kMaxNotes)
        report.aRefused << QCoreApplication::translate(
                               "NoteExport", "Only the first %1 of the %2 notes of the index are "
                                             "read.")
                               .arg(kMaxNotes)
                               .arg(entries.size());
    // Bytes read so far from note files, including those of files that are then refused as not RTF
    // or passed over as duplicates.
    qint64 total = 0;
    QSet<QString> seenFiles;
    for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), kMaxNotes); ++i) {
        // An entry that is no object reads as an empty one; its empty file name is refused just
        // below.
        const QJsonObject entry = entries[i].toObject();
        const QString file = entry.value("file").toString();
        const QString label =
            QCoreApplication::translate("NoteExport", "Note %1 of the index").arg(i + 1);
        if (!IsPlainName(file)) {
            report.aRefused << QCoreApplication::translate(
                                   "NoteExport", "%1: its file name is not a plain name in the "
                                                 "folder.")
                                   .arg(label);
            continue;
        }
        if (seenFiles.contains(file)) {
            report.aRefused << QCoreApplication::translate("NoteExport", "%1: %2 is named twice.")
                                   .arg(label, file);
            continue;
        }
        // Noted before the file is read, so a second entry for a file that failed is refused as
        // well and not tried again.
        seenFiles.insert(file);
        // The limit for one text or what is left of the total, whichever is less. With 1000 bytes
        // left a file of 1001 is refused, while a smaller one later in the index can still come
        // in.
        const qint64 room = std::min<qint64>(NoteTextFile::MaxTextBytes, kMaxTotalBytes - total);
        const std::optional<QByteArray> rtf = ReadPlain(dir.Get(), file, room, &why);
        if (!rtf) {
            report.aRefused << QStringLiteral("%1 (%2): %3").arg(label, file, why);
            continue;
        }
        total += rtf->size();
        QTextDocument doc;
        // The cheap look at the start comes first and spares a full parse of files that are
        // plainly something else.
        if (!rtf->trimmed().startsWith("{\\rtf") || !RtfCodec::Read(*rtf, &doc)) {
            report.aRefused << QCoreApplication::translate("NoteExport", "%1 (%2): it is not RTF.")
                                   .arg(label, file);
            continue;
        }
        CNoteRecord note(settings, kAnyScreen, -1, OriginOwn);
        TakeEntry(entry, &note);
        // The key is made from the title as TakeEntry cleaned it, since that is what gets stored.
        // A title "a,b" is saved as "a b", and a second import of the same folder then finds it.
        const QString key = ContentKey(note.m_strResume, doc.toPlainText());
        if (known.contains(key)) {
            ++report.nDuplicates;
            continue;
        }
        // Asked for only after the duplicate test, so notes passed over use up no number. A
        // negative result means none is free, which would hold for the remaining entries too,
        // hence the break.
        note.AllocateId();
        if (note.m_nId < 0) {
            report.aRefused << QCoreApplication::translate("NoteExport",
                                                           "%1 (%2): every note number is taken.")
                                   .arg(label, file);
            break;
        }
        // The record's owner writes the note's text from the exported RTF.
        class CImportedText : public CNoteRecordOwner
        {
        public:
            explicit CImportedText(const QByteArray& text) : m_text(text) {}
            bool SaveText(const QString& path, QString* why) override
            {
                // The addressee goes before the text, the order in which ReadStored reads them. If
                // either write fails the callback returns false, and the reason ends up in why.
                const PrivateFile::SResult result = PrivateFile::Replace(path, [&](QIODevice& out) {
                    return NoteTextFile::SaveDestin(out, QString()) &&
                           NoteTextFile::WriteStream(out, m_text, NoteTextFile::NoteStorage);
                });
                if (!result.Ok())
                    *why = QStringLiteral("%1: %2").arg(path, result.Reason());
                return result.Ok();
            }
            void SaveOutcome(const QString& what) override { m_strFailure = what; }
            QString m_strFailure;

        private:
            // A reference and no copy: rtf is declared earlier in the same pass of the loop and so
            // outlives the owner.
            const QByteArray& m_text;
        } owner(*rtf);
        note.SetOwner(&owner);
        if (!note.Save()) {
            // Nothing half-made stays behind.
            note.DeleteNote();
            report.aRefused << QStringLiteral("%1 (%2): %3").arg(label, file, owner.m_strFailure);
            continue;
        }
        // Added only after a successful save. An equal entry later in the same index then counts
        // as a duplicate, while one that failed to save does not stand in the way of an equal one.
        known.insert(key);
        report.aNew.append(note.m_nId);
    }
    return report;
}

// Only picks a free name and creates nothing; mkdir in Export still decides. A second call in the
// same minute, with the first folder there, gives the name with " (2)".
QString NewFolderIn(const QString& parent)
{
    const QString base = parent + QStringLiteral("/Plumtak notes ") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm"));
    QString folder = base;
    // exists() follows links and is false for one that points nowhere, yet mkdir would fail on it;
    // hence the second test.
    for (int n = 2; QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(); ++n)
        folder = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return folder;
}

QString ExportText(const SExportReport& report, const QString& folder)
{
    QStringList lines;
    // The folder is filled in last, so a "%1" inside a path is not taken for a place marker by a
    // later arg().
    lines << QCoreApplication::translate("NoteExport", "%1 notes were exported into %2.")
                 .arg(report.nWritten)
                 .arg(folder);
    if (report.nLockedSkipped > 0)
        lines << QCoreApplication::translate(
                     "NoteExport", "%1 locked notes were left out: the personal code was not "
                                   "given.")
                     .arg(report.nLockedSkipped);
    if (!report.aFailures.isEmpty())
        lines << QCoreApplication::translate("NoteExport", "Not written:") << report.aFailures;
    return lines.join(QLatin1Char('\n'));
}

QString ImportText(const SImportReport& report, const QString& folder)
{
    // With strFailure set no note was saved, so the counts are left out.
    if (!report.strFailure.isEmpty())
        return QCoreApplication::translate("NoteExport", "Nothing was imported: %1")
            .arg(report.strFailure);
    QStringList lines;
    lines << QCoreApplication::translate("NoteExport", "%1 notes were imported from %2.")
                 .arg(report.aNew.size())
                 .arg(folder);
    if (report.nDuplicates > 0)
        lines << QCoreApplication::translate(
                     "NoteExport", "%1 notes were passed over: a note with the same title and "
                                   "text is there already.")
                     .arg(report.nDuplicates);
    if (!report.aRefused.isEmpty())
        lines << QCoreApplication::translate("NoteExport", "Refused:") << report.aRefused;
    return lines.join(QLatin1Char('\n'));
}

} // namespace NoteExport

namespace {

// The text is passed as an argument and not as the format, so percent signs in titles or paths
// print as they are. The flush keeps the order when both streams go to the same place.
void Print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Asks on the terminal without echo; nullopt without a terminal.
std::optional<QString> AskCode(const QString& prompt)
{
    // Opens the terminal itself, so the question still works when standard input or output is
    // redirected.
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    const CFileDescriptor tty(fd);
    struct termios saved = {};
    if (::tcgetattr(fd, &saved) != 0)
        return std::nullopt;
    const QByteArray text = prompt.toLocal8Bit();
    if (::write(fd, text.constData(), size_t(text.size())) < 0)
        return std::nullopt;
    // Only the echo is changed, so the terminal still edits the line and hands it over at Enter.
    // ECHONL still shows that newline, which puts later output on a line of its own.
    struct termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
    // There must be no return between here and the tcsetattr below that puts saved back, or the
    // user's terminal stays without echo.
    QByteArray line;
    char c = 0;
    while (line.size() < 256) {
        const ssize_t n = ::read(fd, &c, 1);
        // A signal can interrupt the read without ending the input. End of file or another error
        // ends the line with what has arrived, so end of file at once gives an empty code and not
        // nullopt.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    ::tcsetattr(fd, TCSAFLUSH, &saved);
    return QString::fromLocal8Bit(line);
}

// The user's store, opened as the program does; null with the reason printed when it
// cannot be.
struct SStore
{
    // Declared before settings, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    CRegistry registry;
    CHeadlessSettings settings{registry};
};

// Each failure prints its own reason on stderr, so the callers only have to return 1.
std::unique_ptr<SStore> OpenStore()
{
    const QString noHome = Paths::MissingHomeReason();
    if (!noHome.isEmpty()) {
        Print(stderr, QStringLiteral("plumtak: %1").arg(noHome));
        return nullptr;
    }
    const QString path = CRegistry::DefaultPath();
    if (!QFileInfo::exists(path)) {
        Print(stderr, QCoreApplication::translate(
                          "NoteExport", "plumtak: Plumtak has not been set up for this user yet: "
                                        "start it once."));
        return nullptr;
    }
    auto store = std::make_unique<SStore>();
    if (!store->registry.Open(path) || !store->settings.OpenKeys()) {
        Print(stderr, QCoreApplication::translate("NoteExport",
                                                  "plumtak: The settings in %1 cannot be opened.")
                          .arg(path));
        return nullptr;
    }
    // Loaded only after Open and OpenKeys have both succeeded.
    store->settings.LoadSettings();
    store->settings.LoadBackgroundDefaults();
    return store;
}

// No window is made; the texts are laid out offscreen, whatever the session offers.
std::unique_ptr<QGuiApplication> HeadlessApplication(char* program)
{
    // Has to be set before the application is constructed, because Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv for its whole life, so they are static.
    // Only the program name is passed on, which keeps Qt from parsing the command's own arguments.
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // What it prints and asks is in the user's language.
    Translations::Install(app.get());
    return app;
}

} // namespace

namespace NoteExport {

int RunExport(int, char** argv, const QString& folder)
{
    // Declared first so that it is destroyed last, after the store.
    const auto app = HeadlessApplication(argv[0]);
    const auto store = OpenStore();
    if (!store)
        return 1;
    CSettings& settings = store->settings;
    // Without a personal code there is nothing to ask, and locked notes are exported like the
    // others.
    bool includeLocked = true;
    if (settings.HasPersonalCode()) {
        if (const int locked = LockedCount(settings); locked > 0) {
            const std::optional<QString> code = AskCode(
                QCoreApplication::translate(
                    "NoteExport", "Personal code for the %1 locked notes (empty leaves them out): ")
                    .arg(locked));
            // No terminal, an empty answer and a wrong code all leave the locked notes out, and
            // the export still goes on. Only a wrong code gets a message.
            includeLocked = code && !code->isEmpty() && settings.CheckPersonalCode(*code);
            if (code && !code->isEmpty() && !includeLocked)
                Print(stderr, QCoreApplication::translate(
                                  "NoteExport", "plumtak: That is not your personal code."));
        }
    }
    const SExportReport report = Export(settings, folder, includeLocked);
    Print(report.Ok() ? stdout : stderr, ExportText(report, folder));
    return report.Ok() ? 0 : 1;
}

int RunImport(int, char** argv, const QString& given)
{
    const auto app = HeadlessApplication(argv[0]);
    // A copy that runs imports them itself, and shows them at once; the folder is named
    // whole, since it runs elsewhere.
    const QString folder = QFileInfo(given).absoluteFilePath();
    int code = 1;
    QString told;
    // Tried before OpenStore, so when a running copy takes the import over, this process does not
    // open the store and only passes on the answer and exit code it was given.
    if (CSingleInstance::HandOverImport(folder, &code, &told)) {
        Print(code == 0 ? stdout : stderr, told);
        return code;
    }
    const auto store = OpenStore();
    if (!store)
        return 1;
    const SImportReport report = Import(store->settings, folder);
    // One refused note is enough for exit code 1, although the others were imported. Duplicates do
    // not count as a failure, so repeating a complete import ends with 0.
    const bool ok = report.strFailure.isEmpty() && report.aRefused.isEmpty();
    Print(ok ? stdout : stderr, ImportText(report, folder));
    return ok ? 0 : 1;
}

} // namespace NoteExport
