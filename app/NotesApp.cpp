#include "NotesApp.h"

#include "MainWindow.h"
#include "common/StringTable.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ShellRegistration.h"
#include "platform/SignalWatcher.h"
#include "platform/SingleInstance.h"

int16_t g_nWinVersion = OSV_NT4;
const char* const g_szProgramTitle = "Plumtak 1";

namespace {

// Notes place themselves on the screen, which Wayland does not let clients do: run on
// XWayland unless the user chose a platform.
void ChoosePlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

CNotesApp::CNotesApp(int& argc, char** argv)
{
    ChoosePlatform();
    m_pApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(LoadString(IDS_TITLE));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/plumtak.svg")));

    // SIGTERM, SIGINT and SIGHUP close in order, saving every note; before the main
    // window exists there is nothing to save and the program just ends.
    m_pSignalWatcher = new CSignalWatcher(m_pApp.get());
    QObject::connect(m_pSignalWatcher, &CSignalWatcher::Terminate, m_pApp.get(), [this] {
        if (m_pMainWnd)
            m_pMainWnd->OnClose();
        else
            QCoreApplication::exit(0);
    });
}

CNotesApp::~CNotesApp()
{
    delete m_pMainWnd;
}

int16_t CNotesApp::GetWinVersionCode()
{
    return OSV_NT4;
}

bool CNotesApp::InitInstance()
{
    // The command line is never read: any start while a copy runs asks it for a note.
    if (CSingleInstance::SendHookCry(0)) {
        m_bHandedOver = true;
        return false;
    }

    g_nWinVersion = GetWinVersionCode();

    auto* mainWnd = new CMainWindow;
    if (!mainWnd->IsConstructed()) {
        delete mainWnd;
        return false;
    }
    m_pMainWnd = mainWnd;
    QObject::connect(mainWnd, &CMainWindow::Closed, m_pApp.get(), [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);

    mainWnd->StartTimer(CMainWindow::TIMER__START_UP, 3500);

    for (const QString& failure : ShellRegistration::Register(Paths::ProgramFile()))
        Platform::MessageBox(nullptr, failure, MB_OK);
    return true;
}

int CNotesApp::Run()
{
    return QApplication::exec();
}

int CNotesApp::ExitInstance()
{
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    return 0;
}
