#pragma once

#include "dialogs/DialogHost.h"
#include "exchange/ArrivalIntake.h"
#include "exchange/ArrivalScan.h"
#include "note/NoteHost.h"
#include "note/NoteRecord.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QBasicTimer>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <optional>

class CDlgBoot;
class CDlgMin;
class CDlgNotify;
class CWndFind;
class CNoteNotices;
class CTrayMenu;
class CWndNote;

class CSingleInstance;

/** The program title: caption of the main window and name of the note type. */
extern const char* const g_szProgramTitle;

/** Holds the registry so that it exists before the settings that read it. */
struct SRegistryHolder
{
    CRegistry m_ownRegistry;
};

/**
 * The hidden main window: owner of the settings, the registry, the notes and the
 * program's timers. It never shows itself. It is the host of every note.
 */
class CMainWindow : public QWidget,
                    private SRegistryHolder,
                    public CSettings,
                    public CDialogHost,
                    public CNoteHost
{
    Q_OBJECT
public:
    enum ETimer
    {
        TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR = 1,
        TIMER__DISPLAY_NB_NOTES = 2,
        TIMER__LOOK_FOR_ALARM = 3,
        TIMER__START_UP = 4,
        TIMER__HIDE_NOTIFICATIONS = 5,
    };

    /**
     * Builds the main window; IsConstructed tells whether a fatal failure stopped it. The
     * window serves the single-instance channel: the one given (listening already) or
     * one of its own.
     */
    explicit CMainWindow(const QString& registryPath = QString(),
                         CSingleInstance* channel = nullptr);
    ~CMainWindow() override;

    bool IsConstructed() const { return m_bConstructed; }

    void StartTimer(ETimer id, int ms);
    void KillTimer(ETimer id);
    bool IsTimerActive(ETimer id) const;

    // What the dialogs ask of the main window.
    void UpdateNbNotesTimer() override;
    void StopArrivalScan() override;
    void StartArrivalScan(int ms) override;
    void EnsureCreationIcon() override;
    void SetCreationIconOnTop(bool onTop) override;

    /** A request from a second start (or a double click): wParam 0 makes a note. */
    int OnHookCry(int wParam);
    /** Makes a new empty note. */
    void CreateNewNote();

    /** Shows the "Find a note" window, text in its field (selected), in front. */
    void ShowFindWindow(const QString& text = {});
    /**
     * "Export all notes...": every note saved, then written into a new folder the user
     * names; locked notes only after the personal code. Tells the user what was done.
     */
    void ExportAllNotes();
    /**
     * Imports the export in folder (a second start's --import) and opens the notes it
     * made; what was done, for the terminal, and *code 0 when all of it was.
     */
    QString ImportNotes(const QString& folder, int* code);
    /** The find window once it was asked for; null before. */
    CWndFind* m_pWndFind = nullptr;
    /** The text of a find window asked for before the notes were restored. */
    std::optional<QString> m_findAfterRestore;

    /** Reads the numbers of the stored notes and starts restoring them, in store order. */
    void BuildNoteList();
    /**
     * A note has finished its creation: the next stored note is made, or, when the list
     * is exhausted, the start ends (splash gone, tray icon or icon window in place).
     * Notes report from inside their creation; the chain runs as a loop here rather
     * than nesting one call per note, so any number of notes restores in order. Only the
     * note the chain made and waits for moves it on: a note made otherwise meanwhile (a
     * hand-over, the arrival scan) reports its own creation and nothing more.
     */
    void OnEndNoteCreate(CWndNote* reporter = nullptr) override;
    /**
     * The numbers of the notes open in this run: a number is never open in two windows
     * (a note made by a hand-over before the restore, a record name that converts to a
     * number already restored).
     */
    QSet<int16_t> OpenNoteIds() const;
    /** The top-left corners of the notes on the screen, for placing a new one. */
    QList<QPoint> OpenNotePlaces() const override;
    void AlarmRang(CWndNote& note) override;
    void RequestFindWindow() override { ShowFindWindow(); }
    /** A note that held the close was dismissed: close it and go on with the close. */
    void OnEndWindowsNotify(CWndNote* note) override;
    /** Sends "LookForAlarm" to every open note. */
    void OnLookForAlarmTick();
    /** Shows the number of open notes on the tray icon (badge and tooltip). */
    void OnDisplayNbNotesTick();
    /**
     * Puts in place the way to make notes: the tray icon where the desktop has a
     * notification area, else the "Create Note" window.
     */
    void MakeCreationTrigger(bool hasNotificationArea);

    /**
     * The orderly close: notes closed and saved, settings written, timers stopped. A note
     * that rings at the end of the session holds it until its button is pressed, except
     * during a stop, which closes everything at once.
     */
    void OnClose();
    /** True once the close has finished. */
    bool IsClosed() const { return m_bClosed; }
    /**
     * Saves every open note and the settings that the close writes, and closes nothing:
     * safe from inside any handler, whatever window is open.
     */
    void SaveAll();
    /**
     * The session manager asks the program to save its state. Everything is saved; the
     * notes that ring at the end of the session ring one after another, each holding the
     * answer until its button is pressed, but only when allowsInteraction grants it. The
     * program goes on running: it ends when the session really ends.
     */
    void OnCommitData(const std::function<bool()>& allowsInteraction);

    /** Keeps the window hidden whatever asks to show it. */
    void setVisible(bool visible) override;

    /**
     * Attraction of a dragged reduced note, for the cursor at *p: true and *p replaced by
     * the top-left corner the note must take (right below another reduced note, or right
     * above it when snapAbove allows), or false. Off when "AttractionOn" is off.
     */
    bool Attract(CWndNote* dragged, QPoint* p, bool snapAbove) override;
    /** Fills m_aColumn with the notes hanging below leader, and m_rcColumn. */
    void CollectColumn(CWndNote* leader) override;
    /** Stacks the notes of m_aColumn under the moved leader, in order; empties the list. */
    void RestackColumn(CWndNote* leader) override;
    /** A reduced note dropped on another's top-left corner goes to the foot of its column. */
    void AppendToColumn(CWndNote* dropped) override;

    /**
     * The default background changed: every note that follows it (kind 100) is repainted
     * at once and its text area given its background again.
     */
    void RefreshDefaultBackgrounds() override;
    /**
     * The attraction settings changed: every note recomputes its reduced rectangle and
     * attraction zone with them.
     */
    void RefreshReducedRects() override;

    /** Shows and repaints (true) or hides (false) the notification list window. */
    void ShowNotifyList(bool shown) override;

    // What notes need of their host besides the above.
    CSettings& NoteSettings() override { return *this; }
    CDialogHost* NoteDialogHost() override { return this; }
    QObject* HostObject() override { return this; }
    bool IsCreatingNotes() const override { return m_bCreatingNotes != 0; }
    void SetCreatingNotes(bool creating) override { m_bCreatingNotes = creating ? 1 : 0; }
    void CountOpenNote(int delta) override { m_nNotes = int16_t(m_nNotes + delta); }
    void RequestNewNote() override { OnHookCry(0); }
    void StopProgram() override { OnClose(); }
    const QList<CWndNote*>& Notes() const override { return m_aNotes; }
    void RemoveFromList(CWndNote* note) override { m_aNotes.removeAll(note); }
    void ForgetNote(CWndNote* note) override
    {
        m_aNotes.removeAll(note);
        m_aColumn.removeAll(note);
    }
    SRect ColumnRect() const override { return m_rcColumn; }
    SRect OutlineRect() const override { return m_rcOutline; }
    void SetOutlineRect(const SRect& outline) override { m_rcOutline = outline; }
    CArrivalScan& ArrivalScan() override { return m_arrivalScan; }

    /**
     * One look at the user's own exchange file: the notes waiting there become note
     * windows, in file order, at most kArrivalBatch of them (the next batch comes after a
     * short pause, so the program paints, answers and stops between batches); then
     * every notification a line of the notification list, which shows itself for four
     * seconds when it was hidden.
     */
    void OnScanTick();
    /** Removes the entries of the arrivals kept so far (one rewrite); a failure is told once. */
    void AcknowledgeKeptArrivals();
    /** The notification list hides again; the window active before it gets the focus back. */
    void OnHideNotificationsTick();

    /** The notification list, made hidden with the main window. */
    CDlgNotify* m_pDlgNotify = nullptr;
    /** What waits in the user's exchange file. */
    CArrivalScan m_arrivalScan{*this};
    /** Which arrivals are taken in, which wait, and the removal of their entries. */
    CArrivalIntake m_arrivalIntake{*this, m_arrivalScan};
    /** True while a scan runs: an arrival's entry then goes with the scan's batch. */
    bool m_bScanning = false;

    /**
     * Most arrivals one scan tick takes in, and the time after which it takes no more
     * (in milliseconds); more waiting come with the next tick, soon.
     */
    static constexpr int kArrivalBatch = 25;
    static constexpr int kArrivalBatchMs = 30;
    /** The pause before the next batch while more arrivals wait, in milliseconds. */
    static constexpr int kNextBatchMs = 10;

    /** An arrival was saved as an own note: its entry and file leave the shared folder. */
    void ArrivalKept(const SArrival& arrival) override;
    void HoldArrival(int16_t n) override { m_arrivalIntake.Hold(n); }
    bool FirstQuestionAbout(const QString& sender) override
    {
        return m_arrivalIntake.FirstQuestionAbout(sender);
    }

    /** Every note window of this run, in creation order. */
    QList<CWndNote*> m_aNotes;
    int16_t m_nNotes = 0;
    /** The notes hanging below the note that leads a column drag, top to bottom. */
    QList<CWndNote*> m_aColumn;
    /** Union of the reduced rectangles of a dragged column's leader and m_aColumn. */
    SRect m_rcColumn;
    /** The outline last drawn during a column drag. */
    SRect m_rcOutline;
    /** The splash window while notes are restored; null afterwards. */
    CDlgBoot* m_pDlgBoot = nullptr;
    /** The "Create Note" window where the desktop has no notification area. */
    CDlgMin* m_pDlgMin = nullptr;
    /** The notification-area icon. */
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    /** The menu of the tray icon and of the "Create Note" window; made with the first of them. */
    CTrayMenu* m_pTrayMenu = nullptr;
    /** Desktop notifications of ringing alarms and arrived notes. */
    CNoteNotices* m_pNotices = nullptr;
    /** The tray host reports single activations only: a single click makes a note. */
    bool m_bTrayTriggerCreates = false;
    int32_t m_bCreatingNotes = 0;
    int32_t m_bWaitingNoteToKill = 0;
    int32_t m_bNbNotesTimer = 0;

signals:
    /** The close has finished; the event loop may end. */
    void Closed();
    /** A new note was asked for. */
    void NoteRequested();

protected:
    bool RunFirstRunDialog(SFirstRunData& firstRun) override;
    int ShowMessage(const QString& text, unsigned flags) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnStartUpTick();
    /** Starts the scan of the shared folder, or tells why its file system cannot carry it. */
    void StartExchange();
    void EndOfRestore();
    void InstallDeliveredNotes();
    /**
     * Ends the batch of record writes that made these notes; when it failed to commit,
     * each of them saves its record again on its own.
     */
    void EndRecordBatch(const QList<QPointer<CWndNote>>& notes);
    void SetTrayCount(int count);
    /** Writes what the close saves besides the notes. */
    void SaveCloseSettings();
    /**
     * A start that cannot go on: message in a box, and on the standard error output with
     * detail (which file, and why).
     */
    void Fail(const QString& message, const QString& detail = QString());
    /** Why the settings store at path could not be opened, for the start's failure. */
    void FailOpenRegistry(const QString& path);
    /**
     * The store at path is damaged: it is set aside, a new one is made and the notes are
     * recovered from their text files. What to tell the user; empty when it failed.
     */
    QString RecoverDamagedRegistry(const QString& path);
    /** A read or write found the open store damaged: told once, the run goes on. */
    void OnRegistryDamaged();
    void ApplyNotifyOn() override;

    QBasicTimer m_timers[6];
    CSingleInstance* m_pSingleInstance = nullptr;
    int m_nTrayCount = -1;
    QStringList m_strNoteList;
    int m_pNextNote = 0;
    bool m_bInEndNoteCreate = false;
    /** The restore chain runs (from its start to its end). */
    bool m_bRestoring = false;
    /** The note the chain made last, until it reports the end of its creation. */
    QPointer<CWndNote> m_pAwaitedNote;
    bool m_bEndNoteCreatePending = false;
    bool m_bRestoreDone = false;
    bool m_bConstructed = false;
    bool m_bClosed = false;
    /** A commit request waits for the note ringing at the end of the session. */
    QEventLoop* m_pCommitHold = nullptr;
    /** The window that was active when the notification list last showed itself. */
    QPointer<QWidget> m_pActiveBeforeList;
};
