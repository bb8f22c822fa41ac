/*
 * Keeps a desktop entry in the user's autostart folder in step with a choice held in the registry.
 * At a start the stored choice is read first, then the entry is searched for the desktop's own off
 * switch, and only after that may Apply rewrite it, because a rewrite would erase that switch.
 * Apply compares the file with the bytes EntryText builds, so the quoting in QuoteExec also
 * decides whether an entry counts as up to date. The file and the registry hold all the state, and
 * each call reads them afresh.
 */
#include "Autostart.h"

#include "Paths.h"
#include "PrivateFile.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace Autostart {

namespace {

// Larger than any entry written here; a bigger file is not ours and gets rewritten.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

bool IsReserved(QChar c)
{
    // "%" is left out on purpose: it needs no quotes, and QuoteExec doubles it in quoted and plain
    // paths alike.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

} // namespace

QString EntryPath()
{
    return Paths::ConfigHome() + QStringLiteral("/autostart/plumtak.desktop");
}

QString QuoteExec(const QString& programFile)
{
    QString argument;
    const bool quoted = std::any_of(programFile.begin(), programFile.end(), IsReserved);
    if (quoted) {
        argument += QLatin1Char('"');
        for (const QChar c : programFile) {
            // Inside the double quotes these four characters keep a special meaning, so each gets
            // a backslash; the other reserved ones, such as a space, are covered by the quotes
            // alone.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                argument += QLatin1Char('\\');
            argument += c;
        }
        argument += QLatin1Char('"');
    } else {
        argument = programFile;
    }
    // A single "%" would start a field code in an Exec line: "/opt/50%file" has to be stored as
    // "/opt/50%%file".
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The Exec value is a string value as well: its own escapes come last.
    QString value;
    // This pass also doubles the backslashes added above. A path with one backslash has two after
    // the quoting and four in the file, and reading the entry undoes both layers in turn.
    for (const QChar c : argument) {
        switch (c.unicode()) {
        case u'\\':
            value += QStringLiteral("\\\\");
            break;
        case u'\n':
            value += QStringLiteral("\\n");
            break;
        case u'\t':
            value += QStringLiteral("\\t");
            break;
        case u'\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

QByteArray EntryText(const QString& programFile)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Plumtak\n"
                                  "Comment=Brings your sticky notes back when you log in\n"
                                  "Icon=plumtak\n"
                                  "Terminal=false\n"
                                  "X-GNOME-Autostart-enabled=true\n");
    text += QStringLiteral("Exec=") + QuoteExec(programFile) + QLatin1Char('\n');
    return text.toUtf8();
}

EChange Apply(bool on, const QString& programFile, QString* failure)
{
    const QString path = EntryPath();
    const PrivateFile::EStatus there = PrivateFile::Examine(path);
    // Tested before the choice is looked at, so turning autostart off does not delete a link or a
    // folder either.
    if (there == PrivateFile::NotRegular) {
        *failure = QCoreApplication::translate(
                       "Autostart", "%1: it is not a regular file (a link, a folder or a device)")
                       .arg(path);
        return Failed;
    }
    if (!on) {
        if (there == PrivateFile::Missing)
            return Unchanged;
        QFile file(path);
        if (!file.remove()) {
            *failure = QStringLiteral("%1: %2").arg(path, file.errorString());
            return Failed;
        }
        return Removed;
    }

    const QByteArray wanted = EntryText(programFile);
    if (there == PrivateFile::Done) {
        QFile file;
        // The size is checked before readAll, which bounds what is loaded. A file that cannot be
        // opened, is too big or differs by a single byte falls through and is rewritten.
        if (PrivateFile::OpenForReading(path, &file).Ok() && file.size() <= kMaxEntryBytes &&
            file.readAll() == wanted)
            return Unchanged;
    }
    const QString folder = QFileInfo(path).path();
    if (!PrivateFile::MakeFolder(folder)) {
        *failure =
            QCoreApplication::translate("Autostart", "%1: the folder cannot be made").arg(folder);
        return Failed;
    }
    // The callback returns false on a short write, so a partly written entry is not reported as
    // complete.
    const PrivateFile::SResult written = PrivateFile::Replace(
        path, [&](QIODevice& out) { return out.write(wanted) == wanted.size(); });
    if (!written.Ok()) {
        *failure = QStringLiteral("%1: %2").arg(path, written.Reason());
        return Failed;
    }
    return Written;
}

bool IsTurnedOffByDesktop()
{
    QFile file;
    // An entry that is missing, unreadable or oversized counts as not turned off, which lets
    // ApplyAtStart go on to Apply.
    if (!PrivateFile::OpenForReading(EntryPath(), &file).Ok() || file.size() > kMaxEntryBytes)
        return false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // Trimming lets a line that ends in a carriage return match too. The text from EntryText
        // holds neither of the two lines, so an entry fresh from Apply does not read as turned
        // off.
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return true;
    }
    return false;
}

EChange ApplyAtStart(CRegistry& registry, const QString& rootKey, const QString& programFile,
                     QString* failure)
{
    // With the choice off, a start leaves the entry alone; removing it takes a call of Apply with
    // on false.
    if (!IsChosen(registry, rootKey))
        return Unchanged;
    if (IsTurnedOffByDesktop()) {
        // Once off is stored, later starts end at the IsChosen test above and do not write the
        // entry again.
        StoreChoice(registry, rootKey, false);
        return TurnedOff;
    }
    return Apply(true, programFile, failure);
}

bool IsChosen(const CRegistry& registry, const QString& rootKey)
{
    uint32_t value = 1;
    if (!registry.QueryDword(rootKey, QLatin1String(kValueName), &value))
        return true;
    // Any value but 0 counts as on, not just the 1 that StoreChoice writes.
    return value != 0;
}

bool StoreChoice(CRegistry& registry, const QString& rootKey, bool on)
{
    return registry.SetDword(rootKey, QLatin1String(kValueName), on ? 1u : 0u);
}

QString FailureText(bool on, const QString& failure)
{
    return (on ? QCoreApplication::translate(
                     "Autostart", "Plumtak cannot set itself to start when you log in (%1).")
               : QCoreApplication::translate("Autostart",
                                             "Plumtak cannot stop starting when you log in (%1)."))
        .arg(failure);
}

} // namespace Autostart
