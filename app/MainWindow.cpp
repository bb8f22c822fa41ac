#include "MainWindow.h"

#include "app/WndFind.h"
#include "common/StringTable.h"
#include "common/Translations.h"
#include "dialogs/DlgBoot.h"
#include "dialogs/DlgInit.h"
#include "dialogs/DlgMin.h"
#include "dialogs/DlgNotify.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/FormatMenu.h"
#include "exchange/Notification.h"
#include "exchange/SharedFolder.h"
#include "note/Attraction.h"
#include "note/WndNote.h"
#include "NoteExport.h"
#include "NoteNotices.h"
#include "NoteRecovery.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/PrivateFile.h"
#include "platform/Screens.h"
#include "platform/SignalWatcher.h"
#include "platform/SingleInstance.h"
#include "platform/TrayIcon.h"
#include "StopState.h"
#include "TrayMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QTimerEvent>

#include <cstdio>

const char* const g_szProgramTitle = "Plumtak 1";

CMainWindow::CMainWindow(const QString& registryPath, CSingleInstance* channel)
    : QWidget(nullptr), CSettings(m_ownRegistry)
{
    setWindowTitle(QString::fromLatin1(g_szProgramTitle));
    setGeometry(10, 10, 50, 50);
    setAttribute(Qt::WA_DontShowOnScreen, true);
    m_pNotices = new CNoteNotices(*this);

    // Where a second start finds us.
    m_pSingleInstance = channel ? channel : new CSingleInstance;
    m_pSingleInstance->setParent(this);
    m_pSingleInstance->m_onHookCry = [this](int wParam) { return OnHookCry(wParam); };
    m_pSingleInstance->m_onFind = [this](const QString& text) { ShowFindWindow(text); };
    m_pSingleInstance->m_onImport = [this](const QString& folder, int* code) {
        return ImportNotes(folder, code);
    };
    if (!channel)
        m_pSingleInstance->Listen();

    // The notification list exists, hidden, before the settings say whether it shows.
    m_pDlgNotify = new CDlgNotify(m_bNotifyOn);

    const QString path = registryPath.isEmpty() ? CRegistry::DefaultPath() : registryPath;
    m_ownRegistry.m_fnDamaged = [this] { OnRegistryDamaged(); };
    QString recovered;
    if (!m_ownRegistry.Open(path) && m_ownRegistry.Failure() == CRegistry::EFailure::Damaged)
        recovered = RecoverDamagedRegistry(path);
    if (!m_ownRegistry.IsOpen() || !OpenKeys()) {
        FailOpenRegistry(path);
        return;
    }
    if (!recovered.isEmpty()) {
        // Before the first-run dialog, which comes again with the new store.
        std::fprintf(stderr, "plumtak: %s\n", qPrintable(QString(recovered).replace('\n', ' ')));
        ShowMessage(recovered, MB_OK | MB_ICONEXCLAMATION);
    }

    LoadSettings();
    m_pDlgBoot = new CDlgBoot;
    LoadBackgroundDefaults();

    // Notes are only made from the "Add Note" icon or the tray: the keyboard method is gone.
    if (m_nAddNoteMethode == 0) {
        m_nAddNoteMethode = 1;
        m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("AddNoteMethode"), 1);
    }

    // A commit request saves; the session's real end then quits the loop, and the notes
    // close after it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        OnCommitData([&manager] { return manager.allowsInteraction(); });
        manager.release();
    });

    m_bConstructed = true;
}

CMainWindow::~CMainWindow()
{
    for (QBasicTimer& t : m_timers)
        t.stop();
    delete m_pWndFind;
    // Notes still alive (a close that never ran), and notes closed or removed whose
    // deletion is still on its way, go with us: none may outlive the window they use.
    QList<QPointer<CWndNote>> notes;
    for (CWndNote* note : m_aNotes)
        notes.append(note);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* note = qobject_cast<CWndNote*>(widget);
            note && note->Host() == this && !m_aNotes.contains(note))
            notes.append(note);
    for (const QPointer<CWndNote>& note : notes) {
        if (!note)
            continue;
        note->ForgetHost();
        delete note.data();
    }
    delete m_pDlgBoot;
    delete m_pDlgMin;
    delete m_pDlgNotify;
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    m_ownRegistry.Close();
}

void CMainWindow::Fail(const QString& message, const QString& detail)
{
    // Told on the terminal too: a start from a script or at login has no one at the box.
    if (detail.isEmpty())
        std::fprintf(stderr, "plumtak: %s\n", qPrintable(message));
    else
        std::fprintf(stderr, "plumtak: %s (%s)\n", qPrintable(message), qPrintable(detail));
    ShowMessage(message, MB_OK);
    delete m_pSingleInstance;
    m_pSingleInstance = nullptr;
}

void CMainWindow::FailOpenRegistry(const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString why = m_ownRegistry.FailureText();
    if (m_ownRegistry.Failure() == CRegistry::EFailure::Busy) {
        // Not damaged: another program keeps it, and a later start may well work.
        const QStringList holders = CRegistry::Holders(path);
        const QString who = holders.isEmpty()
                                ? QCoreApplication::translate("CMainWindow", "another program")
                                : holders.join(QStringLiteral(", "));
        Fail(QCoreApplication::translate(
                 "CMainWindow", "The settings store %1 is busy: %2 holds it and did not let go "
                                "within a few seconds. Close it, then start Plumtak again. "
                                "Plumtak stop !")
                 .arg(file, who),
             why);
        return;
    }
    Fail(QCoreApplication::translate("CMainWindow", "Open registry failed. Plumtak stop !"),
         QStringLiteral("%1: %2").arg(
             file,
             why.isEmpty() ? QCoreApplication::translate("CMainWindow", "unknown reason") : why));
}

QString CMainWindow::RecoverDamagedRegistry(const QString& path)
{
    const QString why = m_ownRegistry.FailureText();
    const QString aside = CRegistry::SetAside(path);
    if (aside.isEmpty() || !m_ownRegistry.Open(path) || !OpenKeys())
        return QString();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The notes are where the damaged store kept them, when it still says so.
    QString noteDir = Paths::DefaultNotePath();
    const QString kept = CRegistry::SalvageString(aside, RegKeys::Root, QStringLiteral("NotePath"));
    if (!kept.isEmpty() && !QDir::isRelativePath(kept) && QFileInfo(kept).isDir() &&
        m_ownRegistry.SetString(RegKeys::Root, QStringLiteral("NotePath"), kept))
        noteDir = kept;
    const CNoteRecovery::SReport report = CNoteRecovery::Recover(
        *this, noteDir, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    return QCoreApplication::translate(
               "CMainWindow", "The settings store was damaged (%1) and could not be used. It is "
                              "kept as %2, and a new one was made.\n\n%3 notes were recovered "
                              "from their text files in %4, at the default place and with the "
                              "default background; your name, your settings and the notes' "
                              "alarms have to be given again.")
        .arg(why, QDir::toNativeSeparators(aside), QString::number(report.nRecovered),
             QDir::toNativeSeparators(noteDir));
}

void CMainWindow::OnRegistryDamaged()
{
    const QString text =
        QCoreApplication::translate(
            "CMainWindow", "The settings store %1 is damaged (%2). The notes' texts are still "
                           "saved in their files, but their places and settings may not be. At "
                           "the next start Plumtak keeps the damaged file aside and recovers the "
                           "notes from their texts.")
            .arg(QDir::toNativeSeparators(m_ownRegistry.Path()), m_ownRegistry.FailureText());
    std::fprintf(stderr, "plumtak: %s\n", qPrintable(text));
    // Not from inside the read or write that found it: the box has a loop of its own.
    QMetaObject::invokeMethod(
        this, [this, text] { ShowMessage(text, MB_OK | MB_ICONEXCLAMATION); },
        Qt::QueuedConnection);
}

void CMainWindow::setVisible(bool)
{
    QWidget::setVisible(false);
}

void CMainWindow::StartTimer(ETimer id, int ms)
{
    // The start-up tick comes when it is due; the periodic work may come a little late
    // and wakes the program less often for it.
    m_timers[id].start(ms, id == TIMER__START_UP ? Qt::PreciseTimer : Qt::CoarseTimer, this);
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
    else if (id == m_timers[TIMER__LOOK_FOR_ALARM].timerId())
        OnLookForAlarmTick();
    else if (id == m_timers[TIMER__DISPLAY_NB_NOTES].timerId())
        OnDisplayNbNotesTick();
    else if (id == m_timers[TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR].timerId())
        OnScanTick();
    else if (id == m_timers[TIMER__HIDE_NOTIFICATIONS].timerId())
        OnHideNotificationsTick();
    else
        QWidget::timerEvent(event);
}

void CMainWindow::OnStartUpTick()
{
    KillTimer(TIMER__START_UP);
    if (m_pDlgBoot)
        m_pDlgBoot->hide();
    UpdateNbNotesTimer();
    StartTimer(TIMER__LOOK_FOR_ALARM, 60000);
    BuildNoteList();
    if (m_bFirstRun)
        InstallDeliveredNotes();
    if (m_nCommMode == 1)
        StartExchange();
}

void CMainWindow::StartExchange()
{
    // On a share whose locks stay on this machine, taking entries out of the exchange file
    // could drop the entries other machines write at the same moment: the user is told
    // and nothing is scanned.
    const CSharedFolder folder(m_strSharedDir);
    if (folder.Check() == SharedFiles::FolderLocksStayLocal) {
        ShowMessage(folder.CheckMessage(), MB_OK);
        return;
    }
    StartTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR, m_nRefreshPeriod);
}

void CMainWindow::ApplyNotifyOn()
{
    if (m_pDlgNotify)
        m_pDlgNotify->setVisible(m_bNotifyOn != 0);
}

void CMainWindow::ShowNotifyList(bool shown)
{
    if (!m_pDlgNotify)
        return;
    if (!shown) {
        m_pDlgNotify->hide();
        return;
    }
    m_pDlgNotify->show();
    m_pDlgNotify->raise();
    m_pDlgNotify->update();
}

void CMainWindow::OnScanTick()
{
    // A message box of an arrival lets other timers run; a scan never runs inside itself.
    if (m_bScanning)
        return;
    m_bScanning = true;
    QWidget* const activeBefore = QApplication::activeWindow();
    // A copy: the notes made below change the file, and with it the scan's answer.
    const SArrivals arrivals = m_arrivalScan.Scan();
    const CArrivalIntake::SBatch batch = m_arrivalIntake.PlanBatch(arrivals, kArrivalBatch);
    bool more = batch.bMore;

    m_bCreatingNotes = 1;
    // Note files whose entries never came are taken in with the batch, as new notes.
    const QList<SArrival> read = m_arrivalScan.ReadArrivals(batch.aNumbers) +
                                 m_arrivalIntake.Orphans(Screens::PointerArea());
    // The records of a batch, their marks and the counter go in one transaction: a stop
    // at any moment leaves each arrival either taken in and marked, or still to come.
    m_ownRegistry.BeginBatch();
    QList<QPointer<CWndNote>> made;
    QStringList partialTexts;
    // A batch also ends once it has taken its time: a slow disk makes it smaller.
    const QDeadlineTimer batchTime(kArrivalBatchMs);
    for (const SArrival& arrival : read) {
        if (CSignalWatcher::Received())
            break;
        if (!made.isEmpty() && batchTime.hasExpired()) {
            more = true;
            break;
        }
        QString told;
        if (m_arrivalIntake.Sort(arrival, &told) != CArrivalIntake::EntryNew) {
            if (!told.isEmpty())
                partialTexts.append(told);
            continue;
        }
        auto* note = new CWndNote(this, arrival.nNote, OriginArrived, &arrival);
        made.append(note);
        if (note->CreateNoteWindow()) {
            m_aNotes.append(note);
            m_pNotices->NoteArrived(*note);
        } else {
            ShowMessage(QCoreApplication::translate("CMainWindow",
                                                    "CMainWindow::OnTimer : note creation failed"),
                        MB_OK);
        }
    }
    if (!m_ownRegistry.EndBatch()) {
        // Nothing of the batch is stored: each note saves itself on its own, and only
        // those that could leave the shared folder.
        m_arrivalIntake.KeepAfterLostBatch([&made](int16_t number) {
            for (const QPointer<CWndNote>& note : made) {
                if (note && note->SharedNumber() == number) {
                    note->Record().ForgetStoredRecord();
                    return note->Record().Save() ? CArrivalIntake::SavedAgain
                                                 : CArrivalIntake::NotSavedAgain;
                }
            }
            return CArrivalIntake::NoWindow;
        });
    }
    // Back to the restore's state: a restore waiting for a ringing note is still on.
    m_bCreatingNotes = m_bRestoring ? 1 : 0;
    AcknowledgeKeptArrivals();
    m_bScanning = false;

    if (IsTimerActive(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR))
        StartTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR,
                   more ? kNextBatchMs : m_nRefreshPeriod);

    // Many cut at once (a share that lost part of the file) make one box, not many.
    if (!partialTexts.isEmpty())
        ShowMessage(partialTexts.join(QStringLiteral("\n\n")), MB_OK);

    for (const SNotification& notification : arrivals.aNotifications) {
        if (m_pDlgNotify) {
            m_pDlgNotify->AddLine(notification.strLine);
            if (!m_bNotifyOn) {
                m_bNotifyOn = 1;
                m_pActiveBeforeList = activeBefore;
                m_pDlgNotify->show();
                m_pDlgNotify->raise();
                m_pDlgNotify->activateWindow();
                StartTimer(TIMER__HIDE_NOTIFICATIONS, 4000);
            }
        }
        m_arrivalScan.DeleteNotification(notification.strKey);
    }
}

void CMainWindow::ArrivalKept(const SArrival& arrival)
{
    m_arrivalIntake.Kept(arrival);
    if (!m_bScanning)
        AcknowledgeKeptArrivals();
}

void CMainWindow::AcknowledgeKeptArrivals()
{
    const QString told = m_arrivalIntake.Acknowledge();
    if (!told.isEmpty())
        ShowMessage(told, MB_OK);
}

void CMainWindow::OnHideNotificationsTick()
{
    KillTimer(TIMER__HIDE_NOTIFICATIONS);
    m_bNotifyOn = 0;
    if (m_pDlgNotify)
        m_pDlgNotify->hide();
    if (m_pActiveBeforeList && m_pActiveBeforeList->isVisible()) {
        m_pActiveBeforeList->raise();
        m_pActiveBeforeList->activateWindow();
    }
}

void CMainWindow::InstallDeliveredNotes()
{
    // The welcome notes are the user's once: a first run that was cancelled or stopped
    // comes again, but notes installed then are restored from their records (and stay
    // deleted when the user deleted them). The mark goes first, so that a start ended
    // half-way never installs twice; a store that kept such a note without the mark
    // keeps it the same way.
    uint32_t installedAlready = 0;
    if (m_ownRegistry.QueryDword(RegKeys::Root, QStringLiteral("DeliveredNotes"),
                                 &installedAlready) &&
        installedAlready != 0)
        return;
    m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("DeliveredNotes"), 1);
    QString stored;
    const QSet<int16_t> open = OpenNoteIds();
    for (int16_t id : {int16_t(5), int16_t(6), int16_t(7)})
        if (open.contains(id) ||
            m_ownRegistry.QueryString(RegKeys::Notes, QString::number(id), 1024, &stored))
            return;

    // Their records are read from boot.ini of the note folder and their texts from NOTE5
    // to NOTE7 there, so those files are put in place first, unless the user has them
    // already.
    PrivateFile::MakeFolder(m_strNotePath);
    for (const QString& name : {QStringLiteral("boot.ini"), QStringLiteral("NOTE5"),
                                QStringLiteral("NOTE6"), QStringLiteral("NOTE7")}) {
        const QString target = m_strNotePath + QLatin1Char('/') + name;
        if (QFile::exists(target))
            continue;
        // Copies from the resources are read-only; the notes rewrite their texts.
        // In the user's language where the notes have been translated.
        if (QFile::copy(Translations::Localized(QStringLiteral(":/res/notes/") + name), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    QList<QPointer<CWndNote>> installed;
    m_ownRegistry.BeginBatch();
    for (int16_t id : {int16_t(5), int16_t(6), int16_t(7)}) {
        auto* note = new CWndNote(this, id, OriginInstalled);
        if (note->CreateNoteWindow()) {
            m_aNotes.append(note);
            installed.append(note);
        }
    }
    EndRecordBatch(installed);
}

void CMainWindow::BuildNoteList()
{
    m_strNoteList.clear();
    // Value names that do not fit the 9-character name buffer are not note numbers.
    for (const QString& name : m_ownRegistry.ValueNames(RegKeys::Notes))
        if (name.size() <= 8)
            m_strNoteList.append(name);
    m_pNextNote = 0;
    m_bRestoreDone = false;
    m_bRestoring = true;
    m_pAwaitedNote = nullptr;
    m_bCreatingNotes = 1;
    OnEndNoteCreate();
}

void CMainWindow::AlarmRang(CWndNote& note)
{
    m_pNotices->AlarmRang(note);
}

QList<QPoint> CMainWindow::OpenNotePlaces() const
{
    QList<QPoint> places;
    for (const CWndNote* note : m_aNotes)
        if (note && !note->Record().m_bClosed && !note->Record().m_bDeleted && note->isVisible())
            places.append(note->pos());
    return places;
}

QSet<int16_t> CMainWindow::OpenNoteIds() const
{
    QSet<int16_t> ids;
    for (const CWndNote* note : m_aNotes)
        if (note && !note->Record().m_bClosed && !note->Record().m_bDeleted)
            ids.insert(note->Record().m_nId);
    return ids;
}

void CMainWindow::OnEndNoteCreate(CWndNote* reporter)
{
    if (reporter && reporter != m_pAwaitedNote) {
        // Not the chain's: that note's creation is over, and a batch is on only while
        // the restore runs.
        m_bCreatingNotes = m_bRestoring ? 1 : 0;
        return;
    }
    m_pAwaitedNote = nullptr;
    m_bEndNoteCreatePending = true;
    if (m_bInEndNoteCreate || m_bRestoreDone || !m_bRestoring)
        return;
    m_bInEndNoteCreate = true;
    m_bCreatingNotes = 1;
    // Whatever records the restore writes go in one transaction.
    QList<QPointer<CWndNote>> restored;
    const CWndNote::CIconlessScope iconless;
    m_ownRegistry.BeginBatch();
    // Every note reads its record and the same settings: the records come in one query,
    // and each setting is read once.
    m_ownRegistry.BeginReadCache();
    m_ownRegistry.PreloadKey(RegKeys::Notes);
    // The numbers open: looked up for every stored note, so not by going through every
    // note each time. Notes made meanwhile by other means take numbers not stored.
    QSet<int16_t> open = OpenNoteIds();
    while (m_bEndNoteCreatePending && !m_bRestoreDone) {
        // A signal ends the program at once, however many notes are still to come: their
        // records stay as they are.
        if (CSignalWatcher::Received())
            break;
        m_bEndNoteCreatePending = false;
        if (m_pNextNote >= m_strNoteList.size()) {
            EndOfRestore();
            break;
        }
        const QString entry = m_strNoteList[m_pNextNote++];
        bool ok = false;
        const int number = entry.trimmed().toInt(&ok);
        const auto id = static_cast<int16_t>(ok ? number : 0);
        // A name that gives no note, or names a note open already, does not end the
        // restore: the next one follows.
        if (id <= 0 || open.contains(id)) {
            m_bEndNoteCreatePending = true;
            continue;
        }
        auto* note = new CWndNote(this, id, OriginOwn);
        m_pAwaitedNote = note;
        open.insert(id);
        const bool made = note->CreateNoteWindow();
        if (made) {
            m_aNotes.append(note);
            restored.append(note);
        }
        // A note that will not report (it was not made, or could not make its text) lets
        // the next one follow; one whose alarm is due reports at its first paint.
        if (m_pAwaitedNote && (!made || note->Record().m_bReportCreateNow)) {
            m_pAwaitedNote = nullptr;
            m_bEndNoteCreatePending = true;
        }
    }
    m_ownRegistry.EndReadCache();
    EndRecordBatch(restored);
    m_bInEndNoteCreate = false;
}

void CMainWindow::EndRecordBatch(const QList<QPointer<CWndNote>>& notes)
{
    if (m_ownRegistry.EndBatch())
        return;
    // The transaction did not commit: each note writes its record on its own again, and
    // a failure is then that note's.
    for (const QPointer<CWndNote>& note : notes) {
        if (note && !note->Record().m_bClosed) {
            note->Record().ForgetStoredRecord();
            note->Record().Save();
        }
    }
}

void CMainWindow::EndOfRestore()
{
    m_bRestoreDone = true;
    m_bRestoring = false;
    m_bCreatingNotes = 0;
    m_strNoteList.clear();
    // Later, not now: the restore may run from inside the splash's own showing, which
    // lets events through before it returns.
    if (m_pDlgBoot) {
        m_pDlgBoot->hide();
        m_pDlgBoot->deleteLater();
    }
    m_pDlgBoot = nullptr;
    MakeCreationTrigger(QSystemTrayIcon::isSystemTrayAvailable());
    // After the activation of the last note restored, which is queued too.
    if (m_findAfterRestore)
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QString text = m_findAfterRestore.value_or(QString());
                m_findAfterRestore.reset();
                ShowFindWindow(text);
            },
            Qt::QueuedConnection);
}

void CMainWindow::MakeCreationTrigger(bool hasNotificationArea)
{
    if (hasNotificationArea) {
        if (!m_pTrayIcon) {
            m_bTrayTriggerCreates = Platform::TrayReportsOnlySingleClicks();
            m_pTrayIcon = new QSystemTrayIcon(this);
            m_pTrayIcon->setIcon(QIcon(QStringLiteral(":/res/icons/127-16.png")));
            m_pTrayIcon->setToolTip(LoadString(IDS_TRAY_TIP).left(63));
            connect(m_pTrayIcon, &QSystemTrayIcon::activated, this,
                    [this](QSystemTrayIcon::ActivationReason reason) {
                        // Hosts that report only single activations (StatusNotifierItem)
                        // make a note on a single click; others on a double click.
                        if (reason == QSystemTrayIcon::DoubleClick ||
                            (reason == QSystemTrayIcon::Trigger && m_bTrayTriggerCreates))
                            CreateNewNote();
                    });
        }
        if (!m_pTrayMenu)
            m_pTrayMenu = new CTrayMenu(*this, this);
        m_pTrayIcon->setContextMenu(m_pTrayMenu);
        m_pTrayIcon->show();
        m_nTrayCount = -1;
        return;
    }
    if (!m_pDlgMin) {
        m_pDlgMin = new CDlgMin(m_bAddIconOnTop, m_nIconPosLeft, m_nIconPosTop);
        connect(m_pDlgMin, &CDlgMin::CreateNoteRequested, this, [this] { OnHookCry(0); });
        if (!m_pTrayMenu)
            m_pTrayMenu = new CTrayMenu(*this, this);
        connect(m_pDlgMin, &CDlgMin::MenuRequested, m_pTrayMenu,
                [this](const QPoint& global) { m_pTrayMenu->popup(global); });
        m_pDlgMin->show();
    }
}

void CMainWindow::UpdateNbNotesTimer()
{
    if (m_bDisplayNbNotes && !m_bNbNotesTimer) {
        m_bNbNotesTimer = 1;
        StartTimer(TIMER__DISPLAY_NB_NOTES, 3000);
    } else if (!m_bDisplayNbNotes && m_bNbNotesTimer) {
        m_bNbNotesTimer = 0;
        KillTimer(TIMER__DISPLAY_NB_NOTES);
        SetTrayCount(0);
    }
}

void CMainWindow::StopArrivalScan()
{
    KillTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR);
}

void CMainWindow::StartArrivalScan(int ms)
{
    StartTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR, ms);
}

void CMainWindow::EnsureCreationIcon()
{
    // The tray icon stands in for the icon window where there is one.
    if (!m_pDlgMin && !m_pTrayIcon)
        MakeCreationTrigger(false);
}

void CMainWindow::SetCreationIconOnTop(bool onTop)
{
    if (m_pDlgMin)
        m_pDlgMin->SetOnTop(onTop ? 1 : 0);
}

void CMainWindow::OnDisplayNbNotesTick()
{
    SetTrayCount(m_nNotes);
}

void CMainWindow::SetTrayCount(int count)
{
    if (!m_pTrayIcon || count == m_nTrayCount)
        return;
    m_nTrayCount = count;
    const QString tip = LoadString(IDS_TRAY_TIP).left(63);
    if (count == 0) {
        m_pTrayIcon->setIcon(QIcon(QStringLiteral(":/res/icons/127-16.png")));
        m_pTrayIcon->setToolTip(tip);
        return;
    }
    // The count in a light-yellow box with a black outline, over the icon.
    QPixmap icon = QIcon(QStringLiteral(":/res/icons/127-32.png")).pixmap(32, 32);
    if (icon.isNull()) {
        icon = QPixmap(32, 32);
        icon.fill(Qt::transparent);
    }
    QPainter painter(&icon);
    const QString text = QString::number(count);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    const int w = qMax(16, painter.fontMetrics().horizontalAdvance(text) + 4);
    const QRect box(32 - w, 32 - 17, w, 17);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 255, 128));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.end();
    m_pTrayIcon->setIcon(QIcon(icon));
    m_pTrayIcon->setToolTip(tip + QStringLiteral(" (") + text + QLatin1Char(')'));
}

void CMainWindow::OnLookForAlarmTick()
{
    for (int i = 0; i < m_nNotes && i < m_aNotes.size(); ++i)
        if (CWndNote* note = m_aNotes[i])
            note->OnLookForAlarm();
}

int CMainWindow::OnHookCry(int wParam)
{
    if (wParam == 0)
        CreateNewNote();
    else
        activateWindow();
    return 0;
}

void CMainWindow::CreateNewNote()
{
    emit NoteRequested();
    auto* note = new CWndNote(this, -1, OriginOwn);
    if (note->CreateNoteWindow())
        m_aNotes.append(note);
}

void CMainWindow::ShowFindWindow(const QString& text)
{
    // While the notes are restored each comes to the front as it is made: the window
    // opens over them once the last one is there.
    if (!m_bRestoreDone) {
        m_findAfterRestore = text;
        return;
    }
    if (!m_pWndFind)
        m_pWndFind = new CWndFind(*this);
    m_pWndFind->Open(text);
}

QString CMainWindow::ImportNotes(const QString& folder, int* code)
{
    const NoteExport::SImportReport report = NoteExport::Import(*this, folder);
    // Never two windows for one number.
    const QSet<int16_t> open = OpenNoteIds();
    for (int16_t id : report.aNew) {
        if (open.contains(id))
            continue;
        auto* note = new CWndNote(this, id, OriginOwn);
        if (note->CreateNoteWindow())
            m_aNotes.append(note);
    }
    *code = report.strFailure.isEmpty() && report.aRefused.isEmpty() ? 0 : 1;
    return NoteExport::ImportText(report, folder);
}

void CMainWindow::ExportAllNotes()
{
    const QString parent = Platform::BrowseForFolder(nullptr);
    if (parent.isEmpty())
        return;
    // What the export reads is what is saved: every note saves itself first.
    SaveAll();
    bool includeLocked = true;
    if (HasPersonalCode() && NoteExport::LockedCount(*this) > 0) {
        CGetConfidentialCode dialog(*this);
        includeLocked = dialog.exec() == QDialog::Accepted && dialog.m_bAccepted;
    }
    const QString folder = NoteExport::NewFolderIn(parent);
    const NoteExport::SExportReport report = NoteExport::Export(*this, folder, includeLocked);
    ShowMessage(NoteExport::ExportText(report, folder),
                report.Ok() ? MB_OK : MB_OK | MB_ICONEXCLAMATION);
}

bool CMainWindow::RunFirstRunDialog(SFirstRunData& firstRun)
{
    if (StopState::IsStopping())
        return false;
    CDlgInit dialog;
    dialog.m_strName = firstRun.strName;
    dialog.m_strRealName = firstRun.strRealName;
    dialog.m_strSharedDir = firstRun.strSharedDir;
    if (dialog.exec() != QDialog::Accepted || StopState::IsStopping())
        return false;
    firstRun.strName = dialog.m_strName;
    firstRun.strRealName = dialog.m_strRealName;
    firstRun.strSharedDir = dialog.m_strSharedDir;
    firstRun.nNetConfigured = dialog.m_nNetConfigured;
    return true;
}

int CMainWindow::ShowMessage(const QString& text, unsigned flags)
{
    // A stopping program shows nothing: a box would wait for a user.
    if (StopState::IsStopping())
        return IDCANCEL;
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
    const bool stopping = StopState::IsStopping();
    if (m_bWaitingNoteToKill && !stopping) {
        for (CWndNote* note : m_aNotes)
            if (note->windowTitle() == QLatin1String("ANoteToKill") && !note->Record().m_bClosed)
                return;
    }
    m_bWaitingNoteToKill = 0;

    // Close the notes one by one; a note that rings at the end holds the close until the
    // user presses its button. A stop rings nothing and closes every note, the one
    // ringing too.
    for (;;) {
        CWndNote* next = nullptr;
        for (CWndNote* note : m_aNotes) {
            if (!note->Record().m_bClosed &&
                (stopping || note->windowTitle() == QLatin1String("ANote"))) {
                next = note;
                break;
            }
        }
        if (!next)
            break;
        if (next->Record().m_bWindowsEndRing && !stopping) {
            m_bWaitingNoteToKill = 1;
            next->RingAtWindowsEnd();
            return;
        }
        next->CloseNote();
    }

    SaveCloseSettings();
    if (m_pDlgMin) {
        delete m_pDlgMin;
        m_pDlgMin = nullptr;
    }
    KillTimer(TIMER__HIDE_NOTIFICATIONS);
    if (m_pDlgNotify)
        m_pDlgNotify->hide();
    if (m_nCommMode == 1)
        KillTimer(TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR);
    KillTimer(TIMER__DISPLAY_NB_NOTES);
    KillTimer(TIMER__LOOK_FOR_ALARM);
    KillTimer(TIMER__START_UP);

    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    delete m_pSingleInstance;
    m_pSingleInstance = nullptr;
    m_bClosed = true;
    emit Closed();
}

void CMainWindow::SaveCloseSettings()
{
    // A list shown only for the moment a notification came counts as hidden.
    if (IsTimerActive(TIMER__HIDE_NOTIFICATIONS))
        m_bNotifyOn = 0;
    if (m_pDlgMin && m_bSaveIconPos) {
        m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("IconPos_Left"),
                               static_cast<uint32_t>(m_pDlgMin->x()));
        m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("IconPos_Top"),
                               static_cast<uint32_t>(m_pDlgMin->y()));
    }
    m_ownRegistry.SetDword(RegKeys::Root, QStringLiteral("NotifyOn"),
                           static_cast<uint32_t>(m_bNotifyOn));
}

void CMainWindow::SaveAll()
{
    if (m_bClosed)
        return;
    for (CWndNote* note : QList<CWndNote*>(m_aNotes))
        if (note && !note->Record().m_bClosed)
            note->Record().Save();
    SaveCloseSettings();
}

void CMainWindow::OnCommitData(const std::function<bool()>& allowsInteraction)
{
    SaveAll();
    if (m_bClosed || m_pCommitHold)
        return;
    // Asked only when a note needs the user: a session manager may refuse, and then
    // nothing is shown.
    bool asked = false;
    for (;;) {
        CWndNote* ringing = nullptr;
        for (CWndNote* note : m_aNotes)
            if (!note->Record().m_bClosed && note->Record().m_bWindowsEndRing &&
                note->windowTitle() == QLatin1String("ANote")) {
                ringing = note;
                break;
            }
        if (!ringing || StopState::IsStopping())
            return;
        if (!asked && !allowsInteraction())
            return;
        asked = true;
        m_bWaitingNoteToKill = 1;
        ringing->RingAtWindowsEnd();
        QEventLoop hold;
        // A note that goes another way (deleted, removed) lets the answer go as well.
        connect(ringing, &QObject::destroyed, &hold, &QEventLoop::quit);
        m_pCommitHold = &hold;
        hold.exec();
        m_pCommitHold = nullptr;
        m_bWaitingNoteToKill = 0;
    }
}

void CMainWindow::OnEndWindowsNotify(CWndNote* note)
{
    if (!note)
        return;
    if (m_aNotes.contains(note))
        note->CloseNote();
    // At a commit request the dismissed note lets the answer go; the program runs on.
    if (m_pCommitHold) {
        m_pCommitHold->quit();
        return;
    }
    OnClose();
}

namespace {

QList<CNoteRecord*> Records(const QList<CWndNote*>& notes)
{
    QList<CNoteRecord*> records;
    records.reserve(notes.size());
    for (CWndNote* note : notes)
        records.append(&note->Record());
    return records;
}

// The window of each record, for the column rules, which see records only.
QHash<const CNoteRecord*, CWndNote*> Windows(const QList<CWndNote*>& notes)
{
    QHash<const CNoteRecord*, CWndNote*> windows;
    windows.reserve(notes.size());
    for (CWndNote* note : notes)
        windows.insert(&note->Record(), note);
    return windows;
}

// Moves a note's window for the column rules; its rectangle is where it was put.
CAttraction::MoveWindow MoveNoteWindow(const QList<CWndNote*>& notes)
{
    return [windows = Windows(notes)](CNoteRecord* record, const QPoint& topLeft) {
        CWndNote* note = windows.value(record);
        if (!note)
            return record->m_rcReduced;
        note->move(topLeft);
        return SRect{topLeft.x(), topLeft.y(), topLeft.x() + note->width(),
                     topLeft.y() + note->height()};
    };
}

} // namespace

bool CMainWindow::Attract(CWndNote* dragged, QPoint* p, bool snapAbove)
{
    return CAttraction::Attract(&dragged->Record(), Records(m_aNotes), Records(m_aColumn), p,
                                snapAbove);
}

void CMainWindow::CollectColumn(CWndNote* leader)
{
    m_aColumn.clear();
    if (!leader)
        return;
    QList<CNoteRecord*> column;
    m_rcColumn = CAttraction::CollectColumn(leader->Record(), Records(m_aNotes), &column);
    const QHash<const CNoteRecord*, CWndNote*> windows = Windows(m_aNotes);
    for (CNoteRecord* record : column)
        if (CWndNote* note = windows.value(record))
            m_aColumn.append(note);
}

void CMainWindow::RestackColumn(CWndNote* leader)
{
    if (leader) {
        QList<CNoteRecord*> column = Records(m_aColumn);
        CAttraction::RestackColumn(leader->Record(), &column, MoveNoteWindow(m_aNotes));
    }
    m_aColumn.clear();
}

void CMainWindow::AppendToColumn(CWndNote* dropped)
{
    if (dropped)
        CAttraction::AppendToColumn(dropped->Record(), Records(m_aNotes), MoveNoteWindow(m_aNotes));
}

void CMainWindow::RefreshDefaultBackgrounds()
{
    for (CWndNote* note : QList<CWndNote*>(m_aNotes)) {
        if (!note || note->Record().m_bClosed || note->Record().m_nBgKind != 100)
            continue;
        note->update();
        note->repaint();
        note->ApplyTextBackground();
    }
}

void CMainWindow::RefreshReducedRects()
{
    for (CWndNote* note : QList<CWndNote*>(m_aNotes))
        if (note && !note->Record().m_bClosed)
            note->Record().ComputeReducedRect();
}
