/*
 * Plays one user's session with the built program: it writes registry values and note files,
 * starts the program on the display, waits for its notes and reads back what it saved. The test
 * and the program share the folders of m_env, which both sides reach by path. SetEnv, RunAs and
 * KeepErrorOutput merely note their values, and Launch applies them, so they have to come before
 * it. Records and texts are final once the program has ended, by Stop or by itself.
 */
#include "X11Program.h"

#include "editor/NoteTextFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordText.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XDisplay.h"

#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextDocument>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace {

QString NoteFile(const CTestEnv& env, int id)
{
    return env.NoteDir() + QStringLiteral("/NOTE") + QString::number(id);
}

} // namespace

CX11Program::CX11Program(const CXDisplay& display, const QString& program)
    : m_display(display), m_strProgram(program)
{
    CRegistry reg;
    if (!reg.Open(m_env.RegistryPath()))
        return;
    reg.CreateKey(RegKeys::Root, "Application Global Data");
    reg.CreateKey(RegKeys::Notes, "Note List");
    reg.SetString(RegKeys::Root, "YourName", "ANNE");
    reg.SetString(RegKeys::Root, "YourRealName", "Anne Martin");
    reg.SetString(RegKeys::Root, "NotePath", m_env.NoteDir());
    reg.SetDword(RegKeys::Root, "DoubleClickSpeed", 1);
}

// A program still running is killed outright and gets no chance to save, so a test that wants the
// saved notes calls Stop first. The process is ended here, while m_env still exists.
CX11Program::~CX11Program()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void CX11Program::SetDword(const QString& name, uint32_t value)
{
    CRegistry reg;
    if (reg.Open(m_env.RegistryPath()))
        reg.SetDword(RegKeys::Root, name, value);
}

void CX11Program::SetString(const QString& name, const QString& value)
{
    CRegistry reg;
    if (reg.Open(m_env.RegistryPath()))
        reg.SetString(RegKeys::Root, name, value);
}

uint32_t CX11Program::Dword(const QString& name, uint32_t fallback) const
{
    CRegistry reg;
    uint32_t value = fallback;
    // On failure fallback itself is returned, not value, whatever the query may have left in it.
    if (!reg.Open(m_env.RegistryPath()) || !reg.QueryDword(RegKeys::Root, name, &value))
        return fallback;
    return value;
}

void CX11Program::Store(int id, const QString& record)
{
    CRegistry reg;
    if (reg.Open(m_env.RegistryPath()))
        reg.SetString(RegKeys::Notes, QString::number(id), record);
}

// The record also carries a normal rectangle, fixed at (10, 10) with 230 x 150, beside the corner
// the caller chose.
void CX11Program::StoreReduced(int id, const QPoint& at, const QString& title)
{
    Store(id,
          CRecordText().Normal(QRect(10, 10, 230, 150)).Reduced(at).State(1).Title(title).Text());
}

void CX11Program::StoreNormal(int id, const QRect& r, const QString& title, int state)
{
    Store(id, CRecordText().Normal(r).State(state).Title(title).Text());
}

bool CX11Program::StoreText(int id, const QString& text)
{
    return PutNoteText(NoteFile(m_env, id), text);
}

bool CX11Program::StoreText(int id, const QTextDocument& doc)
{
    QFile file(NoteFile(m_env, id));
    // Saves in the NoteStorage mode that ReadText loads with, so both sides agree on the format.
    return file.open(QIODevice::WriteOnly) &&
           NoteTextFile::Save(file, doc, QString(), NoteTextFile::NoteStorage);
}

bool CX11Program::RunAs(const QString& user)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd* account = ::getpwnam(user.toLocal8Bit().constData());
    // Everything that can rule the change out is checked before the first file changes hands.
    if (::geteuid() != 0 || setpriv.isEmpty() || !account)
        return false;
    // getpwnam returns static storage that a later call may overwrite, so the two ids are copied.
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    // Hidden and System bring in dot files and dangling links too. Only what exists at this moment
    // is handed over; files this process creates afterwards are its own again.
    QDirIterator it(m_env.Root(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    bool owned = ::chown(QFile::encodeName(m_env.Root()).constData(), uid, gid) == 0;
    // lchown changes a link itself and not its target, which may lie outside the tree. The call
    // stands before "&& owned", so one failure does not keep the remaining entries from being
    // handed over.
    while (it.hasNext())
        owned = ::lchown(QFile::encodeName(it.next()).constData(), uid, gid) == 0 && owned;
    if (!owned)
        return false;
    m_strUser = user;
    return true;
}

bool CX11Program::Start(int count)
{
    return Launch() && WaitForNotes(count);
}

void CX11Program::SetEnv(const QString& name, const QString& value)
{
    m_aExtraEnv.append({name, value});
}

QProcessEnvironment CX11Program::Environment() const
{
    QProcessEnvironment pe = m_env.ProgramEnvironment("xcb");
    pe.insert("DISPLAY", m_display.Name());
    pe.remove("WAYLAND_DISPLAY");
    // These come last, so a value from SetEnv wins over those set above, and of two values for one
    // name the later wins.
    for (const auto& [name, value] : m_aExtraEnv)
        pe.insert(name, value);
    return pe;
}

bool CX11Program::Launch()
{
    m_process.setProcessEnvironment(Environment());
    m_process.setProcessChannelMode(m_strErrorFile.isEmpty() ? QProcess::ForwardedErrorChannel
                                                             : QProcess::SeparateChannels);
    // Append gathers the output of successive starts in the one file.
    if (!m_strErrorFile.isEmpty())
        m_process.setStandardErrorFile(m_strErrorFile, QIODevice::Append);
    if (m_strUser.isEmpty()) {
        m_process.start(m_strProgram, {});
    } else {
        // setpriv runs the program in its own process, so signals reach it directly.
        const passwd* account = ::getpwnam(m_strUser.toLocal8Bit().constData());
        // setpriv takes the numeric ids; --clear-groups drops this process's supplementary groups,
        // which the program would otherwise inherit.
        m_process.start(QStringLiteral("setpriv"),
                        {QStringLiteral("--reuid=%1").arg(account->pw_uid),
                         QStringLiteral("--regid=%1").arg(account->pw_gid),
                         QStringLiteral("--clear-groups"), QStringLiteral("--"), m_strProgram});
    }
    // True means that the process runs, not that its notes are on the screen; WaitForNotes tells
    // that.
    return m_process.waitForStarted(10000);
}

void CX11Program::KeepErrorOutput()
{
    m_strErrorFile = m_env.Root() + QStringLiteral("/program-errors.txt");
}

// Without KeepErrorOutput the file name is empty, the open fails and the result is empty.
QString CX11Program::ErrorOutput() const
{
    QFile file(m_strErrorFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool CX11Program::WaitForNotes(int count)
{
    // The stored notes come back about 3.5 s after the start.
    bool shown = false;
    // The wait also ends when the program does, so its own result cannot tell success; shown does.
    // The count has to match exactly: with 3 asked for, a fourth note on the screen keeps it
    // waiting.
    WaitUntil(
        [&] {
            shown = m_display.Notes().size() == count;
            return shown || m_process.state() == QProcess::NotRunning;
        },
        30000, 100);
    return shown;
}

bool CX11Program::Signal(int signal)
{
    // The process id is 0 once the program has ended, and kill() with 0 would signal the test's
    // own process group.
    if (m_process.state() == QProcess::NotRunning)
        return false;
    if (::kill(static_cast<pid_t>(m_process.processId()), signal) != 0)
        return false;
    // Waits for the end whatever the signal, so one that the program survives gives false after 20
    // s.
    return m_process.waitForFinished(20000);
}

bool CX11Program::Stop()
{
    return Signal(SIGTERM) && ExitCode() == 0;
}

// Also -1 while the program still runs, so a caller waits for the end first.
int CX11Program::ExitCode() const
{
    if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

bool CX11Program::WaitForEnd(int timeoutMs)
{
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

QStringList CX11Program::Record(int id) const
{
    CRegistry reg;
    QString record;
    if (!reg.Open(m_env.RegistryPath()) ||
        !reg.QueryString(RegKeys::Notes, QString::number(id), 1024, &record))
        return {};
    return record.split(',');
}

// The corner is in fields 4 and 5, counted from 0. Without a record both are empty texts and the
// result is (0, 0).
QPoint CX11Program::StoredReducedCorner(int id) const
{
    const QStringList f = Record(id);
    return QPoint(f.value(4).toInt(), f.value(5).toInt());
}

bool CX11Program::HasText(int id) const
{
    return QFile::exists(NoteFile(m_env, id));
}

bool CX11Program::ReadText(int id, QTextDocument* doc) const
{
    QFile file(NoteFile(m_env, id));
    return file.open(QIODevice::ReadOnly) &&
           NoteTextFile::Load(file, QStringLiteral("ANNE"), NoteTextFile::NoteStorage, doc);
}

QString CX11Program::Text(int id) const
{
    QTextDocument doc;
    return ReadText(id, &doc) ? doc.toPlainText() : QString();
}

QStringList CX11Program::OpenWindows() const
{
    QStringList titles = m_display.VisibleTitles();
    titles.removeAll(QStringLiteral("ANote"));
    titles.removeAll(QStringLiteral("Create Note"));
    return titles;
}

QRect CX11Program::GridPlace(int i)
{
    // Steps of 250 and 190 leave gaps of 20 and 40 pixels. Place 5 is column 1 of row 1, so its
    // corner is (270, 230). Place 15 ends at (1000, 760), the last that fits a 1024 x 768 screen.
    return QRect(20 + 250 * (i % 4), 40 + 190 * (i / 4), 230, 150);
}

QString CX11Program::NoteAt(const QPoint& at) const
{
    return m_display.NoteAt(at);
}

QPoint CX11Program::ClientPoint(const QString& window, const QPoint& client, bool reduced) const
{
    const int frame = reduced ? 1 : 4;
    // The window's place is asked anew on each call, so the point is right after the note has
    // moved.
    return m_display.Geometry(window).topLeft() + QPoint(frame, frame) + client;
}

QPoint CX11Program::SlotPoint(const QString& window, int slot, bool reduced) const
{
    // Slots are 20 pixels wide: slot 3 has its middle at client (70, 9), which is (74, 13) from
    // the corner of a normal note.
    return ClientPoint(window, QPoint(20 * slot + 10, 9), reduced);
}
