/*
 * Builds a main window on a private registry and drives it from a test. The constructor stores the
 * user and note folder, StoreRecord adds notes, and Start builds the window on the same registry
 * path. StartUpTick uses that window unchecked, so Start must come first, while StoredRecord gives
 * an empty string without one.
 */
#include "NoteTestKit.h"

#include "dialogs/DlgResume.h"
#include "dialogs/OpenDialogs.h"
#include "platform/Registry.h"
#include "tests/support/RecordText.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

CNoteTestKit::CNoteTestKit()
{
    CRegistry reg;
    if (reg.Open(m_env.RegistryPath())) {
        reg.CreateKey(RegKeys::Root, QStringLiteral("Application Global Data"));
        reg.CreateKey(RegKeys::Notes, QStringLiteral("Note List"));
        reg.SetString(RegKeys::Root, QStringLiteral("YourName"), QStringLiteral("ANNE"));
        reg.SetString(RegKeys::Root, QStringLiteral("YourRealName"), QStringLiteral("Anne"));
        reg.SetString(RegKeys::Root, QStringLiteral("NotePath"), m_env.NoteDir());
    }
    ResetDialogFlags();
}

void CNoteTestKit::ResetDialogFlags()
{
    COpenDialogs::CloseAll();
}

CNoteTestKit::~CNoteTestKit()
{
    // The window closes before it is destroyed. The dialog flags are cleared last because they are
    // program-wide and would carry over to the next kit.
    if (m_pMain)
        m_pMain->OnClose();
    m_pMain.reset();
    ResetDialogFlags();
}

void CNoteTestKit::StoreRecord(int id, const QString& record)
{
    CRegistry reg;
    if (reg.Open(m_env.RegistryPath()))
        reg.SetString(RegKeys::Notes, QString::number(id), record);
}

QString CNoteTestKit::NoteRecord(const QRect& normal, const QPoint& reduced, int state,
                                 const QString& title)
{
    return CRecordText().Normal(normal).Reduced(reduced).State(state).Title(title).Text();
}

QString CNoteTestKit::StoredRecord(int id) const
{
    QString record;
    if (m_pMain)
        m_pMain->Registry().QueryString(RegKeys::Notes, QString::number(id), 1024, &record);
    return record;
}

bool CNoteTestKit::Start()
{
    m_pMain = std::make_unique<CMainWindow>(m_env.RegistryPath());
    return m_pMain->IsConstructed();
}

void CNoteTestKit::StartUpTick()
{
    // A zero interval makes the tick due at once; the loop handles events until the timer is no
    // longer active.
    m_pMain->StartTimer(CMainWindow::TIMER__START_UP, 0);
    while (m_pMain->IsTimerActive(CMainWindow::TIMER__START_UP))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // What the tick left queued (the activation of the last restored note) is done too.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

void CNoteTestKit::AnswerNextTitlePrompt(const QString& text, bool cancel)
{
    m_bPromptAnswered = false;
    // Call this before the prompt opens: the shot fires once, in the next event loop to run. If no
    // CDlgResume is the active modal widget then, nothing is answered and the flag stays false.
    QTimer::singleShot(0, [this, text, cancel] {
        auto* dialog = qobject_cast<CDlgResume*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        m_bPromptAnswered = true;
        if (cancel) {
            dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("1015"))->setText(text);
        dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
}
