#include "NotesApp.h"

#include "common/StringTable.h"
#include "common/Translations.h"
#include "dialogs/DlgMinAccessible.h"
#include "MainWindow.h"
#include "note/WndNote.h"
#include "note/WndNoteAccessible.h"
#include "platform/Autostart.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ShellRegistration.h"
#include "platform/SignalWatcher.h"
#include "platform/SingleInstance.h"
#include "StopState.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

CNotesApp* g_pApp = nullptr;
QtMessageHandler g_pPreviousHandler = nullptr;

// Qt's X11 platform says this just before it ends the process for a lost display, with no
// event loop to come: the only moment left to save what was typed since the last save.
void WatchForLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    static bool s_bSaving = false;
    // Only the user-interface thread may touch the notes.
    if (!s_bSaving && g_pApp && text.startsWith(QLatin1String("The X11 connection broke")) &&
        QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        s_bSaving = true;
        g_pApp->SaveBeforeLostDisplay();
        s_bSaving = false;
    }
    if (g_pPreviousHandler)
        g_pPreviousHandler(type, context, text);
}

// Notes place themselves on the screen, which Wayland does not let clients do: run on
// XWayland unless the user chose a platform.
void ChoosePlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

CNotesApp::CNotesApp(int& argc, char** argv)
{
    g_pApp = this;
    g_pPreviousHandler = qInstallMessageHandler(WatchForLostDisplay);
    ChoosePlatform();
    m_pApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(LoadString(IDS_TITLE));
    // The user's language, before the first text is shown.
    Translations::Install(m_pApp.get());
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/plumtak.svg")));
    // Screen readers see each note by its title, with the buttons its caption draws.
    CWndNoteAccessible::Install();
    CDlgMinAccessible::Install();

    // SIGTERM, SIGINT and SIGHUP stop the program whatever it is doing, saving every note.
    m_pSignalWatcher = new CSignalWatcher(m_pApp.get());
    QObject::connect(m_pSignalWatcher, &CSignalWatcher::Terminate, m_pApp.get(),
                     [this] { Stop(); });
    // However the loop is asked to end (the session's real end quits it), everything is
    // saved before any loop unwinds, and nothing waits for a user afterwards.
    QObject::connect(m_pApp.get(), &QCoreApplication::aboutToQuit, m_pApp.get(), [this] {
        if (!StopState::IsStopping() && m_pMainWnd)
            m_pMainWnd->SaveAll();
        StopState::Begin();
    });
}

void CNotesApp::Stop()
{
    // Saving comes first, while every note and its text are whole. The notes are not
    // closed here: a dialog, menu or message box opened from inside a note's handler may
    // be running its own event loop, and the frames below it still use the note. Ending
    // every loop lets those handlers return; the notes close after the main loop.
    if (!StopState::IsStopping() && m_pMainWnd)
        m_pMainWnd->SaveAll();
    StopState::Begin();
    QCoreApplication::exit(0);
}

CNotesApp::~CNotesApp()
{
    delete m_pMainWnd;
    qInstallMessageHandler(g_pPreviousHandler);
    g_pApp = nullptr;
}

void CNotesApp::SaveBeforeLostDisplay()
{
    if (StopState::IsStopping() || !m_pMainWnd || m_pMainWnd->IsClosed())
        return;
    // Nothing can be shown any more: failures go to the standard error output.
    StopState::Begin();
    int failed = 0;
    for (CWndNote* note : QList<CWndNote*>(m_pMainWnd->m_aNotes))
        if (note && !note->SaveBeforeExit())
            ++failed;
    std::fprintf(stderr, "plumtak: the connection to the display is lost; %s\n",
                 failed == 0
                     ? "every note was saved"
                     : qPrintable(QStringLiteral("%1 notes could not be saved").arg(failed)));
}

void CNotesApp::Report(const QString& message)
{
    // Told on the terminal as well: a start from a script or autostart has no one to see
    // the box.
    std::fprintf(stderr, "plumtak: %s\n", message.toLocal8Bit().constData());
    if (!StopState::IsStopping() && !CSignalWatcher::Received())
        Platform::MessageBox(nullptr, message, MB_OK | MB_ICONSTOP);
}

int16_t CNotesApp::GetWinVersionCode()
{
    return OSV_NT4;
}

bool CNotesApp::InitInstance()
{
    // The command line is never read: any start while a copy runs asks it for a note.
    // Exactly one copy runs: the one that takes the channel's lock; every other start
    // hands over to it, and a start that cannot tell says so rather than run beside it.
    // Without the user's folders the settings and notes would go to the root folder.
    const QString noHome = Paths::MissingHomeReason();
    if (!noHome.isEmpty()) {
        Report(noHome + QStringLiteral(" Plumtak stop !"));
        return false;
    }
    QString error;
    const QByteArray request =
        m_findRequest ? CSingleInstance::FindRequest(*m_findRequest) : QByteArray();
    switch (CSingleInstance::Start(0, nullptr, &error, &CSignalWatcher::Received,
                                   CSingleInstance::kAnswerTimeoutMs, request)) {
    case CSingleInstance::EStart::HandedOver:
        m_bHandedOver = true;
        m_nStartExitCode = 0;
        return false;
    case CSingleInstance::EStart::Interrupted:
        m_nStartExitCode = 0;
        return false;
    case CSingleInstance::EStart::NoAnswer:
        Report(QCoreApplication::translate("CNotesApp",
                                           "Plumtak is running already but does not answer (%1).")
                   .arg(error));
        return false;
    case CSingleInstance::EStart::Failed:
        Report(QCoreApplication::translate(
                   "CNotesApp", "Plumtak cannot open the channel through which other starts "
                                "reach it (%1). Plumtak stop !")
                   .arg(error));
        return false;
    case CSingleInstance::EStart::Run:
        break;
    }
    auto channel = std::make_unique<CSingleInstance>();
    if (!channel->Listen(&error)) {
        Report(QCoreApplication::translate(
                   "CNotesApp", "Plumtak cannot open the channel through which other starts "
                                "reach it (%1). Plumtak stop !")
                   .arg(error));
        return false;
    }

    g_nWinVersion = GetWinVersionCode();

    auto* mainWnd = new CMainWindow(QString(), channel.release());
    if (!mainWnd->IsConstructed()) {
        delete mainWnd;
        return false;
    }
    m_pMainWnd = mainWnd;
    // A stop during the construction (the first-run dialog) ends the start here.
    if (StopState::IsStopping()) {
        m_nStartExitCode = 0;
        return false;
    }
    QObject::connect(
        mainWnd, &CMainWindow::Closed, m_pApp.get(), [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);

    mainWnd->StartTimer(CMainWindow::TIMER__START_UP, 3500);
    if (m_findRequest)
        mainWnd->ShowFindWindow(*m_findRequest);

    for (const QString& failure : ShellRegistration::Register(Paths::ProgramFile()))
        if (!StopState::IsStopping())
            Platform::MessageBox(nullptr, failure, MB_OK);
    // Started at login from where it runs now: an entry left by a program that moved is
    // mended.
    QString autostartFailure;
    if (Autostart::ApplyAtStart(mainWnd->Registry(), RegKeys::Root, Paths::ProgramFile(),
                                &autostartFailure) == Autostart::Failed &&
        !StopState::IsStopping())
        Platform::MessageBox(nullptr, Autostart::FailureText(true, autostartFailure), MB_OK);
    if (StopState::IsStopping()) {
        m_nStartExitCode = 0;
        return false;
    }
    return true;
}

int CNotesApp::Run()
{
    return QApplication::exec();
}

int CNotesApp::ExitInstance()
{
    if (m_pMainWnd && !m_pMainWnd->IsClosed()) {
        // The loop ended without the orderly close (a signal, the session's end, a stop
        // during the start): close now. Ending the loops once more makes any window that
        // still opens from here return at once, so nothing waits for a user.
        StopState::Begin();
        QCoreApplication::exit(0);
        m_pMainWnd->OnClose();
    }
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    // A note that could not save itself as the program closed was reported on the
    // standard error output; the exit code says so too.
    return CWndNote::s_nUnsavedAtClose > 0 ? 1 : 0;
}
