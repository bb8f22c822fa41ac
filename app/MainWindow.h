#pragma once

#include "Settings.h"
#include "platform/Registry.h"

#include <QBasicTimer>
#include <QWidget>

class CSingleInstance;

/** Holds the registry so that it exists before the settings that read it. */
struct SRegistryHolder
{
    CRegistry m_ownRegistry;
};

/**
 * The hidden main window: owner of the settings, the registry, the notes and the
 * program's timers. It never shows itself.
 */
class CMainWindow : public QWidget, private SRegistryHolder, public CSettings
{
    Q_OBJECT
public:
    enum ETimer {
        TIMER__SCAN_IF_A_NOTE_ARRIVED_IN_THE_SHARED_DIR = 1,
        TIMER__DISPLAY_NB_NOTES = 2,
        TIMER__LOOK_FOR_ALARM = 3,
        TIMER__START_UP = 4,
        TIMER__HIDE_NOTIFICATIONS = 5,
    };

    /** Builds the main window; IsConstructed tells whether a fatal failure stopped it. */
    explicit CMainWindow(const QString& registryPath = QString());
    ~CMainWindow() override;

    bool IsConstructed() const { return m_bConstructed; }

    void StartTimer(ETimer id, int ms);
    void KillTimer(ETimer id);
    bool IsTimerActive(ETimer id) const;

    /** Starts or stops the note-count timer to match "DisplayNbNotes". */
    void UpdateNbNotesTimer();

    /** A request from a second start (or a double click): wParam 0 makes a note. */
    int OnHookCry(int wParam);
    /** Makes a new empty note. */
    void CreateNewNote();

    /** The orderly close: notes closed and saved, settings written, timers stopped. */
    void OnClose();

    /** Keeps the window hidden whatever asks to show it. */
    void setVisible(bool visible) override;

    int16_t m_nNotes = 0;
    int32_t m_bCreatingNotes = 0;
    int32_t m_bWaitingNoteToKill = 0;
    int32_t m_bNbNotesTimer = 0;

signals:
    /** The close has finished; the event loop may end. */
    void Closed();
    /** A new note was asked for. */
    void NoteRequested();

protected:
    bool RunFirstRunDialog(SFirstRunData& data) override;
    int ShowMessage(const QString& text, unsigned flags) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnStartUpTick();
    void OnCommitDataRequest();
    void Fail(const QString& message);

    QBasicTimer m_timers[6];
    CSingleInstance* m_pSingleInstance = nullptr;
    bool m_bConstructed = false;
    bool m_bClosed = false;
};
