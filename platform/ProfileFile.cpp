#include "ProfileFile.h"

#include "FileDescriptor.h"
#include "SignalWatcher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Parsing

enum class LineKind
{
    Other,
    Section,
    Key
};

/** One line of a profile file; offsets index the file's bytes. */
struct Line
{
    qsizetype begin = 0;      // first byte of the line
    qsizetype end = 0;        // end of its content, before CR LF or LF
    qsizetype next = 0;       // first byte of the following line
    qsizetype valueBegin = 0; // Key lines: first byte of the value after "=" and blanks
    LineKind kind = LineKind::Other;
    QByteArrayView name;  // section name or key, trimmed
    QByteArrayView value; // Key lines: value, trimmed, quotes still on
};

struct Profile
{
    QByteArray text;
    std::vector<Line> lines;
    QByteArray eol = "\n"; // line end of the file's first line, used for new lines
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView TrimBlanks(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && IsBlank(v[b]))
        ++b;
    while (e > b && IsBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

void ParseContent(const QByteArray& text, Line& line, qsizetype contentBegin)
{
    const QByteArrayView content(text.constData() + contentBegin, line.end - contentBegin);
    const QByteArrayView t = TrimBlanks(content);
    if (t.isEmpty() || t.front() == ';')
        return;
    if (t.front() == '[') {
        const qsizetype close = t.lastIndexOf(']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = TrimBlanks(t.sliced(1, close - 1));
        }
        return;
    }
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return;
    const QByteArrayView key = TrimBlanks(t.first(eq));
    if (key.isEmpty())
        return;
    line.kind = LineKind::Key;
    line.name = key;
    line.value = TrimBlanks(t.sliced(eq + 1));
    qsizetype v = (t.data() - text.constData()) + eq + 1;
    while (v < line.end && IsBlank(text[v]))
        ++v;
    line.valueBegin = v;
}

Profile Parse(QByteArray text)
{
    Profile p;
    p.text = std::move(text);
    const QByteArray& t = p.text;
    bool eolKnown = false;
    qsizetype pos = 0;
    while (pos < t.size()) {
        Line line;
        line.begin = pos;
        // A line ends at LF, CR LF or a lone CR, whichever comes first.
        qsizetype brk = pos;
        while (brk < t.size() && t[brk] != '\n' && t[brk] != '\r')
            ++brk;
        line.end = brk;
        if (brk >= t.size())
            line.next = t.size();
        else if (t[brk] == '\r' && brk + 1 < t.size() && t[brk + 1] == '\n')
            line.next = brk + 2;
        else
            line.next = brk + 1;
        if (!eolKnown && brk < t.size()) {
            p.eol = t.mid(brk, line.next - brk);
            eolKnown = true;
        }
        qsizetype contentBegin = pos;
        if (pos == 0 && t.startsWith("\xEF\xBB\xBF"))
            contentBegin = qMin<qsizetype>(3, line.end);
        ParseContent(t, line, contentBegin);
        p.lines.push_back(line);
        pos = line.next;
    }
    return p;
}

/** A name to look for: compares without case, cheaply when both sides are ASCII. */
class NameMatcher
{
public:
    explicit NameMatcher(const QString& name)
        : m_str(name), m_utf8(name.toUtf8()), m_bAscii(IsAscii(m_utf8))
    {
    }

    bool Matches(QByteArrayView candidate) const
    {
        if (candidate.size() == m_utf8.size() &&
            qstrnicmp(candidate.data(), candidate.size(), m_utf8.constData(), m_utf8.size()) == 0)
            return true;
        if (m_bAscii && IsAscii(candidate))
            return false;
        return QString::fromUtf8(candidate).compare(m_str, Qt::CaseInsensitive) == 0;
    }

private:
    static bool IsAscii(QByteArrayView v)
    {
        return std::all_of(v.begin(), v.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

    QString m_str;
    QByteArray m_utf8;
    bool m_bAscii;
};

/** A name as every operation takes it: CR and LF as spaces, surrounding blanks removed. */
QString CleanName(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray utf8 = s.toUtf8();
    return QString::fromUtf8(TrimBlanks(utf8));
}

/** Index of the first entry named key in a section named section; -1 when there is none. */
qsizetype FindKey(const Profile& p, const NameMatcher& section, const NameMatcher& key)
{
    bool inside = false;
    for (qsizetype i = 0; i < qsizetype(p.lines.size()); ++i) {
        const Line& line = p.lines[i];
        if (line.kind == LineKind::Section)
            inside = section.Matches(line.name);
        else if (inside && line.kind == LineKind::Key && key.Matches(line.name))
            return i;
    }
    return -1;
}

QByteArrayView Unquote(QByteArrayView v)
{
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return v.sliced(1, v.size() - 2);
    return v;
}

/** The first characters of s that fit a zero-terminated buffer of bufferSize. */
QString CutToBuffer(const QString& s, int bufferSize)
{
    if (bufferSize <= 1)
        return {};
    const qsizetype limit = bufferSize - 1;
    qsizetype i = 0;
    for (qsizetype count = 0; i < s.size() && count < limit; ++count) {
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    return s.left(i);
}

// ---------------------------------------------------------------------------------------
// File access

using Fd = CFileDescriptor;

/** The parsed file at path; an empty profile when it is missing, unreadable or too large. */
Profile Load(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return {};
    // Non-blocking, so that a FIFO at the path cannot hang the reader; fstat refuses it.
    const Fd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.IsValid())
        return {};
    std::optional<QByteArray> data =
        CFileDescriptor::ReadRegular(fd.Get(), ProfileFile::MaxFileSize);
    return data ? Parse(std::move(*data)) : Profile();
}

std::atomic<int> g_nLockWaitMs{ProfileFile::DefaultLockWaitMs};
thread_local QString t_strBusyPath;

enum class ELock
{
    Taken,
    Busy, // another process held it for the whole wait
    Failed
};

/** One try at a lock that does not wait; errno tells a conflict (EAGAIN, EACCES). */
int TryLock(int fd, struct flock& fl)
{
#ifdef F_OFD_SETLK
    // Open-file-description locks also hold between threads and are not dropped when
    // another descriptor of the same file in this process is closed; they conflict with
    // classic record locks, so both kinds of writer exclude each other.
    static std::atomic<bool> s_bOfd{true};
    if (s_bOfd.load()) {
        fl.l_pid = 0;
        const int result = ::fcntl(fd, F_OFD_SETLK, &fl);
        if (result == 0 || errno != EINVAL)
            return result;
        s_bOfd = false;
    }
#endif
    return ::fcntl(fd, F_SETLK, &fl);
}

/**
 * Takes the write lock on the whole file. A lock held by another process is tried again
 * and again until the wait runs out, and no longer once a stop signal came: a peer that
 * keeps its lock must not hold this program with it.
 */
ELock LockForWriting(int fd)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    QElapsedTimer waited;
    waited.start();
    long pauseNs = 100 * 1000;
    for (;;) {
        if (TryLock(fd, fl) == 0)
            return ELock::Taken;
        if (errno == EINTR)
            continue;
        // A network mount without a lock service: each file is still replaced whole, so
        // writing unserialised beats not writing at all.
        if (errno == ENOLCK)
            return ELock::Taken;
        if (errno != EAGAIN && errno != EACCES)
            return ELock::Failed;
        const qint64 left = g_nLockWaitMs.load() - waited.elapsed();
        if (left <= 0 || CSignalWatcher::Received())
            return ELock::Busy;
        // Pauses of at most 2 ms: writers hold the lock for a moment, and a waiter that
        // slept longer would leave it unused between them (several writers at once would
        // crawl). A signal cuts a pause short and is seen at once.
        const long pause = std::min<long>(pauseNs, long(left) * 1000 * 1000);
        const struct timespec ts = {0, pause};
        ::nanosleep(&ts, nullptr);
        pauseNs = std::min<long>(pauseNs * 2, 2 * 1000 * 1000);
    }
}

/** Puts data at path through a temporary file in the same folder, with old's mode. */
bool ReplaceFile(const QByteArray& path, const QByteArray& data, const struct stat& old,
                 bool syncFolder)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : path.left(slash);
    // Hidden and unique, so that no scan of the folder takes it for one of its files.
    const QByteArray prefix = path.left(slash + 1) + '.' + path.mid(slash + 1).left(64) + '.' +
                              QByteArray::number(::getpid()) + '.';
    QByteArray temp;
    Fd out(-1);
    for (int attempt = 0; attempt < 100 && !out.IsValid(); ++attempt) {
        temp = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        out.Reset(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out.IsValid() && errno != EEXIST)
            return false;
    }
    if (!out.IsValid())
        return false;
    // The group of a shared file stays when the writer belongs to it; failing that the
    // folder's rules apply, as for any new file.
    if (old.st_gid != ::getegid())
        (void)!::fchown(out.Get(), uid_t(-1), old.st_gid);
    const bool written = ::fchmod(out.Get(), old.st_mode & 0777) == 0 &&
                         CFileDescriptor::WriteAll(out.Get(), data) && ::fsync(out.Get()) == 0;
    if (!out.Close() || !written || ::rename(temp.constData(), path.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename is done and visible; syncing the folder makes it survive a crash, and a
    // file system that cannot sync folders does not undo it. A caller that writes more in
    // the same folder syncs it once for all.
    if (!syncFolder)
        return true;
    const Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsValid())
        ::fsync(dir.Get());
    return true;
}

/**
 * Gives the file's content to change under the write lock and puts the result in place;
 * change answers nullopt for "nothing to do". Without create a missing file is left
 * missing (and counts as done).
 */
bool Rewrite(const QString& path, bool create,
             const std::function<std::optional<QByteArray>(const Profile&)>& change,
             bool syncFolder = true)
{
    // Threads of this process queue here; the file lock queues the processes.
    static std::mutex s_mutex;
    const std::lock_guard<std::mutex> guard(s_mutex);

    t_strBusyPath.clear();
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const Fd fd(::open(native.constData(),
                           O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0666));
        if (!fd.IsValid())
            return !create && errno == ENOENT;
        struct stat locked = {};
        struct stat atPath = {};
        if (::fstat(fd.Get(), &locked) != 0 || !S_ISREG(locked.st_mode))
            return false;
        const ELock lock = LockForWriting(fd.Get());
        if (lock == ELock::Busy)
            t_strBusyPath = path;
        if (lock != ELock::Taken)
            return false;
        if (::lstat(native.constData(), &atPath) != 0) {
            if (errno == ENOENT)
                continue; // removed while we waited: start again from the path
            return false;
        }
        if (atPath.st_dev != locked.st_dev || atPath.st_ino != locked.st_ino)
            continue; // another writer replaced it while we waited for the lock
        std::optional<QByteArray> data =
            CFileDescriptor::ReadRegular(fd.Get(), ProfileFile::MaxFileSize);
        if (!data)
            return false; // too large to rewrite without losing it
        const Profile profile = Parse(std::move(*data));
        const std::optional<QByteArray> next = change(profile);
        return !next || ReplaceFile(native, *next, locked, syncFolder);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Changes

struct Edit
{
    qsizetype from;
    qsizetype to;
    QByteArray with;
};

QByteArray Apply(const QByteArray& text, const std::vector<Edit>& edits)
{
    QByteArray out;
    out.reserve(text.size() + 256);
    qsizetype pos = 0;
    for (const Edit& e : edits) {
        out.append(text.constData() + pos, e.from - pos);
        out.append(e.with);
        pos = e.to;
    }
    out.append(text.constData() + pos, text.size() - pos);
    return out;
}

/** The text of a value as written: one line, quoted when reading would change it. */
QByteArray EncodeValue(const QString& value)
{
    QString s = value;
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray utf8 = s.toUtf8();
    const bool quote =
        !utf8.isEmpty() && (IsBlank(utf8.front()) || IsBlank(utf8.back()) ||
                            (utf8.size() >= 2 && utf8.front() == '"' && utf8.back() == '"'));
    return quote ? '"' + utf8 + '"' : utf8;
}

/** A key that reads back as itself: not empty, no "=", not a section or comment line. */
bool IsStorableKey(const QString& key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char('[')) &&
           !key.startsWith(QLatin1Char(';'));
}

std::optional<QByteArray> SetValue(const Profile& p, const QString& section, const QString& key,
                                   const QByteArray& value)
{
    const NameMatcher sec(section);
    const qsizetype found = FindKey(p, sec, NameMatcher(key));
    if (found >= 0) {
        const Line& line = p.lines[found];
        const QByteArrayView old(p.text.constData() + line.valueBegin, line.end - line.valueBegin);
        if (old == QByteArrayView(value))
            return std::nullopt;
        return Apply(p.text, {{line.valueBegin, line.end, value}});
    }

    const QByteArray entry = key.toUtf8() + '=' + value;
    // Into the first section of that name, after its last entry.
    qsizetype after = -1;
    for (qsizetype i = 0; i < qsizetype(p.lines.size()); ++i) {
        const Line& line = p.lines[i];
        if (line.kind == LineKind::Section) {
            if (after >= 0)
                break;
            if (sec.Matches(line.name))
                after = i;
        } else if (after >= 0 && line.kind == LineKind::Key) {
            after = i;
        }
    }
    if (after >= 0) {
        const Line& line = p.lines[after];
        if (line.next > line.end)
            return Apply(p.text, {{line.next, line.next, entry + p.eol}});
        return Apply(p.text, {{line.end, line.end, p.eol + entry + p.eol}});
    }

    QByteArray tail;
    if (!p.lines.empty()) {
        const Line& last = p.lines.back();
        if (last.next == last.end)
            tail += p.eol; // the last line had no line end
        if (!TrimBlanks(QByteArrayView(p.text).sliced(last.begin, last.end - last.begin)).isEmpty())
            tail += p.eol; // a blank line before the new section
    }
    tail += '[' + section.toUtf8() + ']' + p.eol + entry + p.eol;
    return Apply(p.text, {{p.text.size(), p.text.size(), tail}});
}

std::optional<QByteArray> RemoveKey(const Profile& p, const QString& section, const QString& key)
{
    const NameMatcher sec(section);
    const NameMatcher k(key);
    std::vector<Edit> edits;
    bool inside = false;
    // Every copy goes, so that no older duplicate shows up once the first is deleted.
    for (const Line& line : p.lines) {
        if (line.kind == LineKind::Section)
            inside = sec.Matches(line.name);
        else if (inside && line.kind == LineKind::Key && k.Matches(line.name))
            edits.push_back({line.begin, line.next, {}});
    }
    if (edits.empty())
        return std::nullopt;
    return Apply(p.text, edits);
}

std::optional<QByteArray> RemoveSection(const Profile& p, const QString& section)
{
    const NameMatcher sec(section);
    std::vector<Edit> edits;
    bool inside = false;
    for (const Line& line : p.lines) {
        if (line.kind == LineKind::Section) {
            inside = sec.Matches(line.name);
            if (inside) {
                // A byte order mark before the first header stays.
                const qsizetype from =
                    line.begin == 0 && p.text.startsWith("\xEF\xBB\xBF") ? 3 : line.begin;
                edits.push_back({from, line.next, {}});
            }
        } else if (inside) {
            edits.back().to = line.next;
        }
    }
    if (edits.empty())
        return std::nullopt;
    return Apply(p.text, edits);
}

} // namespace

namespace ProfileFile {

void SetLockWait(int milliseconds)
{
    g_nLockWaitMs = std::max(0, milliseconds);
}

int LockWait()
{
    return g_nLockWaitMs.load();
}

QString BusyPath()
{
    return t_strBusyPath;
}

bool IsLockedByOther(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    const Fd fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.IsValid())
        return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
#ifdef F_OFD_GETLK
    // An open-file-description query also sees the locks of this process's own other
    // descriptors, which a classic query would not report.
    if (::fcntl(fd.Get(), F_OFD_GETLK, &fl) == 0)
        return fl.l_type != F_UNLCK;
    fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
#endif
    return ::fcntl(fd.Get(), F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

QString ReadString(const QString& path, const QString& section, const QString& key,
                   const QString& def, int bufferSize)
{
    const QString k = CleanName(key);
    if (k.isEmpty())
        return CutToBuffer(def, bufferSize);
    const Profile p = Load(path);
    const qsizetype found = FindKey(p, NameMatcher(CleanName(section)), NameMatcher(k));
    if (found < 0)
        return CutToBuffer(def, bufferSize);
    return CutToBuffer(QString::fromUtf8(Unquote(p.lines[found].value)), bufferSize);
}

int ReadInt(const QString& path, const QString& section, const QString& key, int def)
{
    const QString k = CleanName(key);
    if (k.isEmpty())
        return def;
    const Profile p = Load(path);
    const qsizetype found = FindKey(p, NameMatcher(CleanName(section)), NameMatcher(k));
    if (found < 0)
        return def;
    const QByteArrayView v = TrimBlanks(Unquote(p.lines[found].value));
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-'))
        negative = v[i++] == '-';
    if (i >= v.size() || v[i] < '0' || v[i] > '9')
        return def;
    qint64 n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > qint64(INT_MAX) + 1)
            n = qint64(INT_MAX) + 1; // held there: more digits cannot bring it back
    }
    if (negative)
        return int(qMax<qint64>(-n, INT_MIN));
    return int(qMin<qint64>(n, INT_MAX));
}

QStringList KeyList(const QString& path, const QString& section)
{
    QStringList keys;
    for (const auto& entry : ReadSection(path, section, 1))
        keys.append(entry.first);
    return keys;
}

QStringList SectionList(const QString& path)
{
    const Profile p = Load(path);
    QStringList sections;
    QSet<QString> seen;
    for (const Line& line : p.lines) {
        if (line.kind != LineKind::Section)
            continue;
        const QString name = QString::fromUtf8(line.name);
        const QString folded = name.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            sections.append(name);
        }
    }
    return sections;
}

QList<QPair<QString, QString>> ReadSection(const QString& path, const QString& section,
                                           int bufferSize)
{
    const Profile p = Load(path);
    const NameMatcher sec(CleanName(section));
    QList<QPair<QString, QString>> entries;
    QSet<QString> seen;
    bool inside = false;
    for (const Line& line : p.lines) {
        if (line.kind == LineKind::Section) {
            inside = sec.Matches(line.name);
        } else if (inside && line.kind == LineKind::Key) {
            const QString name = QString::fromUtf8(line.name);
            const QString folded = name.toCaseFolded();
            if (!seen.contains(folded)) {
                seen.insert(folded);
                entries.append(
                    {name, CutToBuffer(QString::fromUtf8(Unquote(line.value)), bufferSize)});
            }
        }
    }
    return entries;
}

bool Update(const QString& path, const std::vector<SUpdate>& updates, bool create, bool syncFolder)
{
    for (const SUpdate& u : updates) {
        if (CleanName(u.section).isEmpty() || !IsStorableKey(CleanName(u.key)))
            return false;
    }
    return Rewrite(
        path, create,
        [&](const Profile& first) -> std::optional<QByteArray> {
            QByteArray text = first.text;
            bool changed = false;
            for (const SUpdate& u : updates) {
                const QString sec = CleanName(u.section);
                const QString k = CleanName(u.key);
                const Profile p = changed ? Parse(text) : first;
                const qsizetype found = FindKey(p, NameMatcher(sec), NameMatcher(k));
                std::optional<QString> current;
                if (found >= 0)
                    current = QString::fromUtf8(Unquote(p.lines[found].value));
                const std::optional<QString> next = u.fnValue(current);
                const std::optional<QByteArray> result =
                    next ? SetValue(p, sec, k, EncodeValue(*next)) : RemoveKey(p, sec, k);
                if (result) {
                    text = *result;
                    changed = true;
                }
            }
            if (!changed)
                return std::nullopt;
            return text;
        },
        syncFolder);
}

bool WriteString(const QString& path, const QString& section, const QString& key,
                 const QString& value)
{
    const QString sec = CleanName(section);
    const QString k = CleanName(key);
    if (sec.isEmpty() || !IsStorableKey(k))
        return false;
    const QByteArray encoded = EncodeValue(value);
    return Rewrite(path, true, [&](const Profile& p) { return SetValue(p, sec, k, encoded); });
}

bool DeleteKey(const QString& path, const QString& section, const QString& key)
{
    const QString sec = CleanName(section);
    const QString k = CleanName(key);
    if (k.isEmpty())
        return true;
    return Rewrite(path, false, [&](const Profile& p) { return RemoveKey(p, sec, k); });
}

bool DeleteSection(const QString& path, const QString& section)
{
    const QString sec = CleanName(section);
    return Rewrite(path, false, [&](const Profile& p) { return RemoveSection(p, sec); });
}

} // namespace ProfileFile
