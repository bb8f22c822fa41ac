#include "MainWindow.h"

#include "NotesApp.h"
#include "dialogs/DlgInit.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimerEvent>

CMainWindow::CMainWindow(const QString& registryPath)
    : QWidget(nullptr), CSettings(m_ownRegistry)
{
    setWindowTitle(QString::fromLatin1(g_szProgramTitle));
    setGeometry(10, 10, 50, 50);
    setAttribute(Qt::WA_DontShowOnScreen, true);

    // Where a second start finds us.
    m_pSingleInstance = new CSingleInstance(this);
    m_pSingleInstance->m_onHookCry = [this](int wParam) { return OnHookCry(wParam); };
    m_pSingleInstance->Listen();

    if (!m_ownRegistry.Open(registryPath.isEmpty() ? CRegistry::DefaultPath() : registryPath) ||
        !OpenKeys()) {
        Fail(QStringLiteral("Open registry failed. Plumtak stop !"));
        return;
    }

    LoadSettings();
    LoadBackgroundDefaults();

    // Notes are only made from the "Add Note" icon or the tray: the keyboard method is gone.
    if (m_nAddNoteMethode == 0) {
        m_nAddNoteMethode = 1;
        m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("AddNoteMethode"), 1);
    }

    // The end of the session closes in order, saving every note.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) {
                OnClose();
                if (m_bWaitingNoteToKill)
                    manager.cancel();
            });

    m_bConstructed = true;
}

CMainWindow::~CMainWindow()
{
    for (QBasicTimer& t : m_timers)
        t.stop();
    m_ownRegistry.Close();
}

void CMainWindow::Fail(const QString& message)
{
    ShowMessage(message, MB_OK);
    if (m_pSingleInstance) {
        delete m_pSingleInstance;
        m_pSingleInstance = nullptr;
    }
}

void CMainWindow::setVisible(bool)
{
    QWidget::setVisible(false);
}

void CMainWindow::StartTimer(ETimer id, int ms)
{
    m_timers[id].start(ms, this);
}

void CMainWindow::KillTimer(ETimer id)
{
    m_timers[id].stop();
}

bool CMainWindow::IsTimerActive(ETimer id) const
{
    return m_timers[id].isActive();
}

void CMainWindow::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    if (id == m_timers[TIMER__START_UP].timerId())
        OnStartUpTick();
    else
        QWidget::timerEvent(event);
}

void CMainWindow::OnStartUpTick()
{
    KillTimer(TIMER__START_UP);
    UpdateNbNotesTimer();
    StartTimer(TIMER__LOOK_FOR_ALARM, 60000);
    if (m_nCommMode == 1)
        StartTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR, m_nRefreshPeriod);
}

void CMainWindow::UpdateNbNotesTimer()
{
    if (m_bDisplayNbNotes && !m_bNbNotesTimer) {
        m_bNbNotesTimer = 1;
        StartTimer(TIMER__DISPLAY_NB_NOTES, 3000);
    } else if (!m_bDisplayNbNotes && m_bNbNotesTimer) {
        m_bNbNotesTimer = 0;
        KillTimer(TIMER__DISPLAY_NB_NOTES);
    }
}

int CMainWindow::OnHookCry(int wParam)
{
    if (wParam == 0)
        CreateNewNote();
    return 0;
}

void CMainWindow::CreateNewNote()
{
    emit NoteRequested();
}

bool CMainWindow::RunFirstRunDialog(SFirstRunData& data)
{
    CDlgInit dialog;
    dialog.m_strName = data.strName;
    dialog.m_strRealName = data.strRealName;
    dialog.m_strSharedDir = data.strSharedDir;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data.strName = dialog.m_strName;
    data.strRealName = dialog.m_strRealName;
    data.strSharedDir = dialog.m_strSharedDir;
    data.nNetConfigured = dialog.m_nNetConfigured;
    return true;
}

int CMainWindow::ShowMessage(const QString& text, unsigned flags)
{
    return Platform::MessageBox(nullptr, text, flags);
}

void CMainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    OnClose();
}

void CMainWindow::OnClose()
{
    if (m_bClosed)
        return;
    if (m_bWaitingNoteToKill)
        return;

    m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("NotifyOn"),
                        static_cast<uint32_t>(m_bNotifyOn));
    if (m_nCommMode == 1)
        KillTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR);
    KillTimer(TIMER__DISPLAY_NB_NOTES);
    KillTimer(TIMER__LOOK_FOR_ALARM);
    KillTimer(TIMER__START_UP);

    delete m_pSingleInstance;
    m_pSingleInstance = nullptr;
    m_bClosed = true;
    emit Closed();
}
