/*
 * Builds the program's menu and carries out its entries. Entries given a member function run it in
 * this class. Those given null are looked up again by object name in the constructor and connected
 * to the main window. Connections are queued, so an entry's work starts from the event loop, after
 * the triggered signal has returned.
 */
#include "TrayMenu.h"

#include "common/StringTable.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgUserParams.h"
#include "MainWindow.h"
#include "note/WndNote.h"
#include "NotesApp.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "StopState.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kHelpGeneral = 1;

} // namespace

CTrayMenu::CTrayMenu(CMainWindow& main, QWidget* parent) : QMenu(parent), m_main(main)
{
    setObjectName(QStringLiteral("TrayMenu"));
    AddEntry(tr("&New note"), "NewNote", nullptr);
    AddEntry(tr("&Show all notes"), "ShowAllNotes", &CTrayMenu::ShowAllNotes);
    AddEntry(tr("&Find a note..."), "FindNote", nullptr);
    AddEntry(tr("&Export all notes..."), "ExportNotes", nullptr);
    addSeparator();
    AddEntry(tr("&Configuration..."), "Configuration", &CTrayMenu::ShowConfig);
    AddEntry(tr("&Your configuration..."), "YourConfiguration", &CTrayMenu::ShowUserParams);
    AddEntry(tr("&Help"), "Help", nullptr);
    addSeparator();
    AddEntry(tr("&Quit"), "Quit", &CTrayMenu::AskQuit);

    // The entries that reach beyond this menu.
    CMainWindow* window = &m_main;
    // The object name must match the one given to AddEntry above, or findChild returns null and
    // the entry does nothing. With the window as context, a queued call is dropped if the window
    // is destroyed first.
    connect(
        findChild<QAction*>(QStringLiteral("NewNote")), &QAction::triggered, window,
        [window] { window->CreateNewNote(); }, Qt::QueuedConnection);
    connect(
        findChild<QAction*>(QStringLiteral("FindNote")), &QAction::triggered, window,
        [window] { window->ShowFindWindow(); }, Qt::QueuedConnection);
    connect(
        findChild<QAction*>(QStringLiteral("ExportNotes")), &QAction::triggered, window,
        [window] { window->ExportAllNotes(); }, Qt::QueuedConnection);
    connect(
        findChild<QAction*>(QStringLiteral("Help")), &QAction::triggered, window,
        [] { Platform::ShowHelp(kHelpGeneral); }, Qt::QueuedConnection);
}

void CTrayMenu::AddEntry(const QString& text, const char* name, void (CTrayMenu::*run)())
{
    QAction* action = addAction(text);
    action->setObjectName(QLatin1String(name));
    if (run)
        connect(action, &QAction::triggered, this, run, Qt::QueuedConnection);
}

void CTrayMenu::ShowAllNotes()
{
    CWndNote* last = nullptr;
    // Walks a copy made of QPointers: a change to the main window's list cannot upset the loop,
    // and a note destroyed meanwhile reads as null.
    for (const QPointer<CWndNote>& note :
         QList<QPointer<CWndNote>>(m_main.m_aNotes.begin(), m_main.m_aNotes.end())) {
        if (!note || note->Record().m_bClosed || note->Record().m_bDeleted || !note->isVisible())
            continue;
        note->raise();
        last = note;
    }
    if (last)
        last->activateWindow();
}

void CTrayMenu::ShowConfig()
{
    {
        CDlgConfig dialog(m_main);
        dialog.exec();
    }
    // exec() runs its own event loop, in which the main window may have been closed, so this is
    // asked only afterwards.
    if (!m_main.IsClosed())
        m_main.RefreshReducedRects();
}

void CTrayMenu::ShowUserParams()
{
    CDlgUserParams dialog(m_main);
    dialog.exec();
}

void CTrayMenu::AskQuit()
{
    // Passed as a function, not a value, so the answer is current whenever ConfirmStop asks during
    // its questions.
    const auto running = [this] { return !m_main.IsClosed() && !StopState::IsStopping(); };
    if (CWndNote::ConfirmStop(nullptr, running))
        m_main.OnClose();
}
