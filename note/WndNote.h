#pragma once

#include "note/NoteAlarmView.h"
#include "note/NoteArrivalView.h"
#include "note/NoteCommands.h"
#include "note/NoteImages.h"
#include "note/NoteMouse.h"
#include "note/NotePlacement.h"
#include "note/NoteRecord.h"
#include "note/NoteSaveReport.h"
#include "note/NoteSessionHold.h"
#include "note/NoteTextChild.h"
#include "note/NoteTextStore.h"
#include "note/NoteToFront.h"

#include <QBasicTimer>
#include <QWidget>

#include <QByteArray>

#include <functional>
#include <optional>

class CNoteHost;
struct SArrival;
class CRtfEdit;
class CWndOutline;
class QIcon;
class QPushButton;

/**
 * A note: a frameless top-level window with a caption strip of its own drawing and a
 * rich-text child below it, together with the note's data and stored record.
 *
 * The note's host (the main window) is the only creator of notes: it constructs one, calls
 * CreateNoteWindow and keeps it in its list when that succeeds. A note whose creation
 * failed has already removed itself. A note deletes itself after its window is closed.
 */
class CWndNote : public QWidget, private CNoteRecordOwner
{
    Q_OBJECT
    /** The note's data and stored record; first, so that every other member can use it. */
    CNoteRecord m_record;

public:
    /** Control ids of the note's children. */
    enum
    {
        IDC_TEXT_CHILD = 321,
        IDC_NOTIFY_BUTTON = 11112,
        IDC_CONTINUE_BUTTON = 11113
    };
    /** The note's own timers. */
    enum ETimer
    {
        TIMER_ALARM = 1,
        TIMER_BLINK = 2,
        TIMER_TEMPORARY = 3,
        TIMER_TO_FRONT = 4
    };
    /** Height of the caption strip and size of its image buttons. */
    enum
    {
        STRIP_HEIGHT = 19,
        BUTTON_WIDTH = 20,
        TITLE_X_NORMAL = 125,
        TITLE_X_REDUCED = 24
    };
    /** Height of the button a note may show below its text. */
    enum
    {
        BOTTOM_BUTTON_HEIGHT = 30
    };
    /** Help topics: the note in general, and its title area. */
    enum
    {
        HELP_GENERAL = 1,
        HELP_TITLE_AREA = 17
    };

    /**
     * A note of the user's (nId -1 for a new one), or, with origin OriginArrived, the
     * note waiting under number nId of the exchange file: arrival is what the scan read
     * for it (without it the note reads it itself). An arrived note takes a fresh local
     * number at once, before anything of it can be saved; it keeps -1 when none is free.
     */
    CWndNote(CNoteHost* pHost, int16_t nId, int32_t nOrigin, const SArrival* arrival = nullptr);
    ~CWndNote() override;

    /** Makes the window and runs the creation steps; false when the note did not come to be. */
    bool CreateNoteWindow();

    /** Asks for the note's title; false when the user cancelled. */
    bool EditResume();

    /** The note closes: saved, cleaned up, its window destroyed. */
    void CloseNote();
    /** The note is removed: its stored data deleted and its window destroyed. */
    void RemoveNote();

    /** The closing clean-up; runs once. */
    void CleanUp();

    /** "LookForAlarm": the alarm check. */
    void OnLookForAlarm() { CheckAlarm(); }
    /**
     * The alarm check: an alarm already past rings at once; one at most a minute away is
     * armed to ring at its moment, and its button blinks meanwhile; a later one waits for
     * a later check.
     */
    void CheckAlarm() { RunAlarmSteps(m_alarmRules.Check()); }
    /**
     * The alarm rings: the next moment is set when alarms repeat (counted from now), else
     * the alarm goes off; the note comes to the front, enlarges when reduced (asking for
     * the code when locked) and sounds the alarm of the settings.
     */
    void Ring() { m_alarmView.Ring(); }
    /** One step of the alarm button's blinking. */
    void Blink() { m_alarmView.Blink(); }
    /**
     * The alarm button: stops the ringing and opens the alarm settings; on OK the note
     * takes the alarm and checks it at once.
     */
    void EditAlarm() { m_commands.EditAlarm(); }

    /**
     * Holds the end of the program: the note rings, retitles itself "ANoteToKill", grows
     * by the height of a bottom button and shows "Click on the button to continue...";
     * pressing it runs OnContinueButton.
     */
    void RingAtWindowsEnd() { m_sessionHold.Ring(); }
    /**
     * Command 11113: tells the main window to go on with the close, removes the button
     * and gives the window its height without it.
     */
    void OnContinueButton() { m_sessionHold.OnContinueButton(); }

    /** True while one of the note's own timers runs. */
    bool IsTimerActive(ETimer id) const { return m_timers[id].isActive(); }
    /** The period a running timer was started with, in milliseconds; -1 when stopped. */
    int TimerInterval(ETimer id) const { return m_timers[id].isActive() ? m_nTimerMs[id] : -1; }
    /** The id of a running timer, as its ticks carry it; 0 when stopped. */
    int TimerId(ETimer id) const { return m_timers[id].timerId(); }

    /**
     * Draws the named image into a button slot (0 to 5) at once, at any time: it stays
     * there, whatever else is painted, until ReleaseButton for that slot. An image that
     * cannot be loaded draws nothing.
     */
    void DrawButton(const QString& image, int slot);
    /**
     * Ends the image drawn into a slot: that part of the strip (for the stroke button the
     * title area as well) is painted at rest again.
     */
    void ReleaseButton(int slot);
    /** The image a press on a slot shows until its action is over; empty for none. */
    QString PressedImage(int slot) const;
    /** The image DrawButton put over a slot; empty while the slot is at rest. */
    QString SlotImage(int slot) const;

    /**
     * Runs what a press on the caption does: a slot 0 to 5 with either button, or, with the
     * right button, the title area (CCaptionHitTest::HIT_TITLE) and the text area
     * (HIT_TEXT). The pressed image is on screen meanwhile. The command runs through
     * m_fnButtonCommand, which is the note's own RunButtonCommand unless replaced.
     */
    void OnButtonCommand(int slot, bool rightButton, Qt::KeyboardModifiers keys);
    /**
     * A left press on a slot 0 to 5 that comes without the mouse (assistive technology):
     * what a click on it runs, help mode and the lock included, never part of a double click.
     */
    void PressSlot(int slot);
    /**
     * The note's commands. Left: reduce or enlarge, alarm, send, stroke, information,
     * delete (after a confirmation). Right: the notification list shown or hidden, the
     * general configuration, stopping the program (after its questions), the title prompt
     * on the title area, the background dialog on the text area.
     */
    void RunButtonCommand(int slot, bool rightButton, Qt::KeyboardModifiers keys)
    {
        m_commands.Run(slot, rightButton, keys);
    }
    std::function<void(int slot, bool rightButton, Qt::KeyboardModifiers keys)> m_fnButtonCommand;
    /** Reduces or enlarges on a double click on the strip; ToggleReduced unless replaced. */
    std::function<void(Qt::KeyboardModifiers keys)> m_fnToggleReduced;
    /** Asks for the code of a normal locked note on a left press; Unlock unless replaced. */
    std::function<void()> m_fnUnlock;

    /**
     * Reduces a normal note to its title strip (locking it as well when keys hold Ctrl) or
     * enlarges a reduced one, after asking for the code when it is locked; the window takes
     * the place of the other state when the note was moved. Saves the note.
     */
    void ToggleReduced(Qt::KeyboardModifiers keys) { m_commands.ToggleReduced(keys); }
    /**
     * A left press on a normal locked note: asks for the code and, when it is given, shows
     * the text. In help mode opens the note's general help topic instead.
     */
    void Unlock() { m_commands.Unlock(); }
    /**
     * Creates the text child of a note of the user's, as it is made or enlarged for the
     * first time: it loads the note's text and takes the note's background, and is hidden
     * while the note is confidential. What went wrong in the load is shown at once, or
     * added to messages when given. False when it could not be created.
     */
    bool CreateTextChild(QStringList* messages = nullptr) { return m_textChild.Create(messages); }
    /**
     * Loads the text child's text from m_strTextPath. What went wrong is shown at once, or
     * added to messages when given (for CRtfEdit::ShowLoadMessages later).
     */
    void LoadNoteText(QStringList* messages = nullptr) { m_textStore.Load(messages); }
    /** Gives the text child the note's background (the system colour or m_crBg). */
    void ApplyTextBackground() { m_textChild.ApplyBackground(); }
    /**
     * A right press at a point of the note's window (frame included), as the text
     * child's "Select back&ground..." sends it.
     */
    void RightPressAt(const QPoint& windowPoint);

    /**
     * Shows "Click here to notify sender" below the text and makes the window 30 pixels
     * taller for it. Pressing it runs OnNotifyButton.
     */
    void ShowNotifyButton() { m_arrivalView.ShowNotifyButton(); }
    /**
     * Command 11112: writes the read notification to the sender, removes the button and
     * gives the window its height without it.
     */
    void OnNotifyButton() { m_arrivalView.OnNotifyButton(); }

    /**
     * The send button: the send dialog, then the note goes to every recipient chosen.
     * 0 when the dialog was closed without sending, 1 after a send; keepLocalCopy then
     * says whether the note stays (always 1 when a recipient could not be reached).
     */
    int SendNote(int32_t* keepLocalCopy) { return m_commands.Send(keepLocalCopy); }
    /**
     * The note's text as sent: the RTF of the text child, or of its file while a reduced
     * note has not loaded it; none for a note without a text area.
     */
    std::optional<QByteArray> TextForSending() const { return m_textChild.TextForSending(); }

    /** The number of an arrived note in its exchange file; -1 for any other note. */
    int16_t SharedNumber() const { return m_arrivalView.SharedNumber(); }
    /** The message when an arrived note cannot be saved as an own note. */
    static QString CannotKeepArrivalText();

    /**
     * True while any dialog of the program that must stay alone is open (title,
     * background, configuration, information, code, a text child's font dialog).
     */
    static bool IsAnyDialogOpen();
    /** Message boxes of the notes open at this moment (delete and stop questions). */
    static int s_nMessageBoxes;
    /** A message box of the notes (parent may be null), counted while it is open. */
    static int CountedMessageBox(QWidget* parent, int stringId, unsigned flags);
    /**
     * The questions before the program stops: first whether to go on while a dialog or a
     * question is open, then "Stop Plumtak ?". True when both were answered yes and
     * stillWanted (asked after each answer) holds.
     */
    static bool ConfirmStop(QWidget* parent, const std::function<bool()>& stillWanted);
    /** Notes whose last save, as they closed with the program, failed. */
    static int s_nUnsavedAtClose;

    /** A changed text is saved once typing has paused this long (milliseconds). */
    static constexpr int IDLE_SAVE_PAUSE_MS = 1500;
    /** Typing that never pauses still has its text saved this often (milliseconds). */
    static constexpr int IDLE_SAVE_LONGEST_MS = 10000;
    /** True while a changed text waits for its idle save. */
    bool IsIdleSavePending() const { return m_textStore.IsIdleSavePending(); }
    /** How long the idle save waits after the last change, in milliseconds. */
    int IdleSaveDelay() const { return m_textStore.IdleSaveDelay(); }
    /**
     * Saves the note as the program ends without its orderly close (the display is gone):
     * a failure is told on the standard error output, as for a note closing with the program.
     */
    bool SaveBeforeExit();

    /**
     * After a save: a failure is told once, in a message box of the note (on the standard
     * error output when the note is closing with the program); a save that worked makes
     * the next failure told again.
     */
    void ReportSaveOutcome(const QString& failure) { m_saveReport.Report(failure); }

    /**
     * When the note was moved, its normal rectangle follows the reduced one (kept inside
     * the screen); the attraction zone is recomputed in every case.
     */
    void PlaceNormalRect();

    /**
     * Gives the window the border of its state: in the normal state a sizing border with
     * its minimum tracking size, in the reduced state a thin border and no limit. Called
     * whenever m_bReduced changes, before the window is sized for the new state.
     */
    void ApplyFrameStyle();

    /** The icon of every note window: one without an image, so that none is sent. */
    static const QIcon& NoteIcon() { return CNoteImages::Iconless(); }

    /**
     * While it lives the program offers no icon of its own: a window takes the program's
     * icon when it is created, before its own, so each note window made meanwhile would
     * first be sent every size of it. Windows without an icon of their own take the
     * program's again at the end.
     */
    class CIconlessScope
    {
    public:
        CIconlessScope();
        ~CIconlessScope();
        CIconlessScope(const CIconlessScope&) = delete;
        CIconlessScope& operator=(const CIconlessScope&) = delete;

    private:
        bool m_bOuter = false;
    };

    /** The help cursor of context help (hot spot top-left); null when it did not load. */
    static const QCursor& HelpCursor() { return CNoteImages::HelpCursor(); }

    /** True while presses on the note only repaint it: temporary, or a bottom button shown. */
    bool IgnoresPresses() const;

    /** The note's background kind and colour after following the default ("100"). */
    void EffectiveBackground(int* kind, uint32_t* color) const;

    /** Lays out m_rcChild from the client rectangle and the bottom button. */
    void LayoutChildRect() { m_textChild.Layout(); }

    /** The title's size in the system font. */
    static QSize MeasureTitle(const QString& title);

    /** The note's data and stored record. */
    CNoteRecord& Record() { return m_record; }
    const CNoteRecord& Record() const { return m_record; }

    /** What holds the note; null once the host has gone before it. */
    CNoteHost* Host() const { return m_pHost; }
    /** The host goes first: the note reaches it no more. */
    void ForgetHost() { m_pHost = nullptr; }
    CRtfEdit* m_pTextChild = nullptr;
    QPushButton* m_pNotifyButton = nullptr;
    QPushButton* m_pContinueButton = nullptr;

    /** The outline drawn while a column is dragged; null otherwise. */
    CWndOutline* Outline() const { return m_mouse.Outline(); }

    /** The switch of the bring-to-front timer, shared by all notes. */
    static bool s_bToFrontSwitch;

protected:
    /** Shows the whole title as the tool tip of the title area, where a long one is cut. */
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the record asks of its window.
    bool HasBottomButton() const override;
    bool SaveText(const QString& path, QString* failure) override
    {
        return m_textStore.SaveText(path, failure);
    }
    void SaveOutcome(const QString& failure) override { ReportSaveOutcome(failure); }
    void RemoveFromList() override;

    friend class CNoteAlarmView;
    friend class CNoteArrivalView;
    friend class CNoteCommands;
    friend class CNoteMouse;
    friend class CNotePlacement;
    friend class CNoteSaveReport;
    friend class CNoteSessionHold;
    friend class CNoteTextChild;
    friend class CNoteTextStore;
    friend class CNoteToFront;

    /** The whole desktop, every screen together. */
    static QRect VirtualDesktop();

    /**
     * Keeps the note object alive while one of its handlers runs a dialog or message box:
     * a note closed or removed meanwhile is deleted once the handler has returned.
     */
    class CModalScope
    {
    public:
        explicit CModalScope(CWndNote& note);
        ~CModalScope();
        CModalScope(const CModalScope&) = delete;
        CModalScope& operator=(const CModalScope&) = delete;

    private:
        CWndNote& m_note;
    };

    bool OnCreate();
    /** Moves the text child to m_rcChild, laid out anew. */
    void PlaceTextChild() { m_textChild.Place(); }
    /**
     * Makes a button below the text, its id as object name, pressing it running onClick,
     * and grows the window by its height.
     */
    void AddBottomButton(QPushButton*& button, const QString& text, int id,
                         void (CWndNote::*onClick)());
    /** Removes a bottom button (once its click is over) and shrinks the window back. */
    void DropBottomButton(QPushButton*& button);
    /** Deletes the object now or, inside a handler that runs a dialog, once it returns. */
    void DeleteWhenFree();
    /** Leaves context help and opens the topic. */
    void LeaveHelpMode(int topic);
    /** A message box of the notes, counted while it is open. */
    int NoteMessageBox(int stringId, unsigned flags);
    void OnLoseActivation();
    /** The text changed: its save waits for a pause in the typing. */
    void OnTextEdited() { m_textStore.TextEdited(); }
    /** Lets the text child take the keyboard only while its text is shown and unlocked. */
    void UpdateTextFocus() { m_textChild.UpdateFocus(); }
    /** Fills the strip with the note's background; returns the colour the title takes. */
    QColor PaintStripBackground(QPainter& painter);
    int Frame() const;
    /** The window rectangle the note keeps in its current state. */
    SRect& StateRect();

    void PressButton(int slot, bool rightButton, Qt::KeyboardModifiers keys);
    void OnSize() { m_placement.OnSize(); }

    void StartNoteTimer(ETimer id, int ms);
    void OnAlarmTick() { RunAlarmSteps(m_alarmRules.OnTimer()); }
    /** Starts and stops the alarm's timers as a rule says, and rings when it says so. */
    void RunAlarmSteps(const CAlarmRules::SSteps& steps) { m_alarmView.RunSteps(steps); }

    /** The rules of the note's alarm, acting on its record. */
    CAlarmRules m_alarmRules{m_record};
    QBasicTimer m_timers[5];
    int m_nTimerMs[5] = {};
    /** The note is saving for the last time before it closes. */
    bool m_bClosing = false;
    /** Images drawn into the slots by DrawButton, over the images at rest. */
    QString m_strSlotImage[6];
    bool m_bMoveSeen = false;
    bool m_bInSize = false;
    bool m_bWindowMade = false;
    bool m_bDestroying = false;
    /** Handlers of this note running a dialog or message box, and a deletion held off. */
    int m_nModalDepth = 0;
    bool m_bDeletePending = false;
    CNoteHost* m_pHost = nullptr;
    /** Presses, drags and the own resize. */
    CNoteMouse m_mouse{*this};
    /** What the caption's presses run. */
    CNoteCommands m_commands{*this};
    /** The text file and the idle save. */
    CNoteTextStore m_textStore{*this};
    /** The text child's making, placing and background. */
    CNoteTextChild m_textChild{*this};
    /** The window side of an arrival and its notify button. */
    CNoteArrivalView m_arrivalView{*this};
    /** The hold of the session's end and its continue button. */
    CNoteSessionHold m_sessionHold{*this};
    /** Coming to the front. */
    CNoteToFront m_toFront{*this};
    /** The alarm's timers and ringing. */
    CNoteAlarmView m_alarmView{*this};
    /** Telling failed saves. */
    CNoteSaveReport m_saveReport{*this};
    /** The place and size kept as the window system moves and sizes the window. */
    CNotePlacement m_placement{*this};
};
