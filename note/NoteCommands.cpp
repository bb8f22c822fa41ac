/*
 * Carries out what a click on a note's caption, title or text asks for. Run picks the command from
 * the slot and the mouse button; most commands then open a dialog, copy its answers into the
 * note's record and bring the window into line with it. A dialog runs its own event loop, in which
 * the note can begin to close, so m_bDestroying is read again after a dialog before the note is
 * changed. The record is the state the commands share, and some of them save it as their last
 * step.
 */
#include "note/NoteCommands.h"

#include "note/CaptionHitTest.h"
#include "note/NoteHost.h"
#include "note/WndNote.h"

#include "alarm/DlgAlarm.h"
#include "common/StringTable.h"
#include "dialogs/DlgBgChoice.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgInfos.h"
#include "dialogs/DlgSendNote.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/RtfEdit.h"
#include "exchange/NoteSender.h"
#include "platform/MessageBox.h"
#include "settings/Settings.h"

#include <QDialog>

CNoteCommands::CNoteCommands(CWndNote& note) : m_note(note)
{
}

void CNoteCommands::Run(int slot, bool rightButton, Qt::KeyboardModifiers keys)
{
    // Held for the whole command, dialogs included. EditAlarm and ToggleReduced open a scope of
    // their own as well, so scopes must be able to nest.
    const CWndNote::CModalScope scope(m_note);
    if (!rightButton) {
        switch (slot) {
        case CCaptionHitTest::SLOT_REDUCE:
            m_note.ToggleReduced(keys);
            break;
        case CCaptionHitTest::SLOT_ALARM:
            m_note.EditAlarm();
            break;
        case CCaptionHitTest::SLOT_SEND: {
            int32_t keepLocalCopy = 1;
            // The note is removed only after a send that reached everyone and for which no local
            // copy was wanted. A cancelled dialog returns 0 and ends the test at once.
            if (Send(&keepLocalCopy) == 1 && !keepLocalCopy && !m_note.m_bDestroying)
                m_note.RemoveNote();
            break;
        }
        case CCaptionHitTest::SLOT_STROKE:
            m_note.Record().m_bStroked = m_note.Record().m_bStroked ? 0 : 1;
            break;
        case CCaptionHitTest::SLOT_INFO:
            ShowInfos();
            break;
        case CCaptionHitTest::SLOT_CLOSE:
            AskDelete();
            break;
        default:
            break;
        }
        return;
    }
    switch (slot) {
    case CCaptionHitTest::SLOT_SEND:
        ToggleNotifyList();
        break;
    case CCaptionHitTest::SLOT_INFO:
        ShowConfig();
        break;
    case CCaptionHitTest::SLOT_CLOSE:
        AskStop();
        break;
    case CCaptionHitTest::HIT_TITLE:
        Rename();
        break;
    case CCaptionHitTest::HIT_TEXT:
        ChooseBackground();
        break;
    default:
        break;
    }
}

void CNoteCommands::AskDelete()
{
    // The second button, Cancel, is the default, so pressing Enter by reflex does not delete the
    // note.
    const int answer =
        m_note.NoteMessageBox(IDS_DELETE_NOTE, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2);
    // A note closed meanwhile (the program ended under the box) is not deleted.
    if (answer == IDOK && !m_note.m_bDestroying)
        m_note.RemoveNote();
}

void CNoteCommands::AskStop()
{
    if (CWndNote::ConfirmStop(&m_note, [this] { return !m_note.m_bDestroying; }))
        m_note.m_pHost->StopProgram();
}

void CNoteCommands::ShowInfos()
{
    // The dialog receives values for display only; nothing is read back from it into the record.
    CDlgInfos dialog(&m_note);
    dialog.m_strAuthor = m_note.Record().m_strAuthor;
    dialog.m_strTextPath = m_note.Record().m_strTextPath;
    dialog.m_dtMoment = m_note.Record().m_dtMoment;
    dialog.exec();
}

void CNoteCommands::ShowConfig()
{
    // The host is fetched before the dialog runs, so the refresh afterwards does not have to go
    // through the note.
    CNoteHost* main = m_note.m_pHost;
    {
        CDlgConfig dialog(m_note.Record().Settings(), main->NoteDialogHost(), &m_note);
        dialog.exec();
    }
    // Whatever the answer: the distances may have changed.
    main->RefreshReducedRects();
}

// The result tells whether the dialog was accepted, not whether the delivery worked: it is 1 even
// if every recipient failed. Failures show only in keepLocalCopy, which is forced to 1. On a
// return of 0 keepLocalCopy is left as the caller set it.
int CNoteCommands::Send(int32_t* keepLocalCopy)
{
    CNoteHost* main = m_note.m_pHost;
    SSendOptions options;
    QStringList recipients;
    {
        CDlgSendNote dialog(m_note.Record().Settings(), main->NoteDialogHost(), &m_note);
        dialog.m_strResume = m_note.Record().m_strResume;
        dialog.m_pTextChild = m_note.m_pTextChild;
        if (dialog.exec() != QDialog::Accepted || m_note.m_bDestroying)
            return 0;
        *keepLocalCopy = dialog.m_bKeepLocalCopy;
        options.bNotifyReceived = dialog.m_bNotifyWhenReceived;
        options.bNotifyRead = dialog.m_bNotifyWhenRead;
        options.bWithBackground = dialog.m_bSendWithBackground;
        options.bConfidential = dialog.m_bConfidential;
        options.nDisplaySeconds = dialog.m_nDisplaySeconds;
        // The choices are copied out because the dialog is destroyed at the end of this block,
        // before the sending starts.
        recipients = dialog.m_aChosenNames;
    }
    m_note.Record().Save();
    const QList<SSendReport> reports =
        ::SendNote(m_note.Record(), m_note.TextForSending(), recipients, options);
    // An empty list of reports counts as not sent, so the note stays in that case too.
    bool sent = !reports.isEmpty();
    for (const SSendReport& report : reports) {
        if (report.status == SendDone)
            continue;
        // One failure is enough. With three reports of which the second failed, sent turns false
        // there and the third does not set it back; the loop goes on so that each failure with a
        // text gets its own message.
        sent = false;
        const QString text = SendErrorText(report, m_note.Record().Settings().m_strSharedDir);
        if (!text.isEmpty())
            Platform::MessageBox(&m_note, text, MB_OK);
    }
    // A note that did not reach every recipient stays, whatever was asked.
    if (!sent)
        *keepLocalCopy = 1;
    m_note.Record().Save();
    return 1;
}

void CNoteCommands::ToggleNotifyList()
{
    CNoteHost* main = m_note.m_pHost;
    CSettings& settings = m_note.Record().Settings();
    settings.m_bNotifyOn = settings.m_bNotifyOn ? 0 : 1;
    main->ShowNotifyList(settings.m_bNotifyOn != 0);
}

void CNoteCommands::Rename()
{
    if (!m_note.EditResume())
        return;
    if (m_note.Record().m_bReduced) {
        // The reduced window follows the title's width at once.
        m_note.Record().m_bMoved = 0;
        m_note.Record().ComputeReducedRect();
        m_note.setGeometry(m_note.Record().m_rcReduced.ToQRect());
        m_note.show();
        m_note.update();
        m_note.Record().m_bMoved = 1;
    } else {
        const int frame = m_note.Frame();
        // Only the strip from 120 pixels right of the frame is repainted. With a frame of 3 and a
        // width of 300 that is 174 pixels from x = 123; in a window 100 wide the difference is
        // -26, and qMax turns it into an empty area.
        m_note.update(frame + 120, frame, qMax(0, m_note.width() - 2 * frame - 120),
                      CWndNote::STRIP_HEIGHT);
    }
}

void CNoteCommands::ChooseBackground()
{
    CNoteHost* main = m_note.m_pHost;
    bool accepted = false;
    bool defaultStored = false;
    {
        CDlgBgChoice dialog(m_note.Record().Settings(), &m_note);
        dialog.m_nBgKind = m_note.Record().m_nBgKind;
        dialog.m_crBg = m_note.Record().m_crBg;
        accepted = dialog.exec() == QDialog::Accepted;
        // Read whatever the answer was, because a default can be stored in the dialog before it is
        // cancelled.
        defaultStored = dialog.m_bDefaultStored != 0;
        if (accepted && !m_note.m_bDestroying) {
            m_note.Record().m_nBgKind = dialog.m_nBgKind;
            m_note.Record().m_crBg = dialog.m_crBg;
        }
    }
    // The window is repainted only once the dialog is gone. After a cancel the note keeps its kind
    // and colour.
    if (accepted && !m_note.m_bDestroying) {
        m_note.ApplyTextBackground();
        m_note.update();
    }
    // A default stored and then cancelled still changes how the followers look.
    if (accepted || defaultStored)
        main->RefreshDefaultBackgrounds();
}

void CNoteCommands::EditAlarm()
{
    const CWndNote::CModalScope scope(m_note);
    // The alarm is stopped before the dialog opens, so the timers do not run on the old settings
    // while these are being edited.
    m_note.RunAlarmSteps(m_note.m_alarmRules.StopForEditing());

    CDlgAlarm dialog(m_note.Record().Settings(), &m_note);
    dialog.m_bAlarmOn = m_note.Record().m_bAlarmOn;
    dialog.m_dtAlarm = m_note.Record().m_dtAlarm;
    dialog.m_bWindowsEndRing = m_note.Record().m_bWindowsEndRing;
    dialog.m_bWindowsStartRing = m_note.Record().m_bWindowsStartRing;
    if (dialog.exec() != QDialog::Accepted || m_note.m_bDestroying)
        return; // the timers stay stopped; a blinking after a ring stays off

    m_note.Record().m_bAlarmOn = dialog.m_bAlarmOn;
    m_note.Record().m_dtAlarm = dialog.m_dtAlarm;
    m_note.Record().m_bWindowsEndRing = dialog.m_bWindowsEndRing;
    m_note.Record().m_bWindowsStartRing = dialog.m_bWindowsStartRing;
    const int frame = m_note.Frame();
    // Repaints the alarm button alone. Its left edge is the frame plus one button width per slot
    // before it: with a frame of 3 and buttons 20 wide, slot 1 would start at x = 23.
    m_note.update(frame + CWndNote::BUTTON_WIDTH * int(CCaptionHitTest::SLOT_ALARM), frame,
                  CWndNote::BUTTON_WIDTH, CWndNote::STRIP_HEIGHT);
    // Cleared before the save below, so that the stored note does not carry the repeat of an
    // earlier alarm.
    m_note.Record().m_bRepeatBlink = 0;
    // Kept at once rather than at the next deactivation: the alarm is what the user just
    // confirmed.
    m_note.Record().Save();
    // The timers were stopped above, so an alarm that is switched off needs nothing more here.
    if (m_note.Record().m_bAlarmOn)
        m_note.CheckAlarm();
}

bool CNoteCommands::AskCode()
{
    CGetConfidentialCode dialog(m_note.Record().Settings(), &m_note);
    // Both the dialog's result and its own m_bAccepted must agree; closing the dialog with OK is
    // not enough by itself.
    const bool given = dialog.exec() == QDialog::Accepted && dialog.m_bAccepted;
    return given && !m_note.m_bDestroying;
}

void CNoteCommands::ToggleReduced(Qt::KeyboardModifiers keys)
{
    const CWndNote::CModalScope scope(m_note);
    if (m_note.Record().m_bReduced) {
        if (m_note.Record().m_bConfidential) {
            if (!AskCode())
                return; // stays reduced and locked
            // The lock goes only after the code was given. The window still has its reduced size
            // here, so its geometry is kept as the reduced rectangle before the enlarging changes
            // it.
            m_note.Record().m_bConfidential = 0;
            m_note.Record().m_rcReduced = SRect::FromQRect(m_note.geometry());
        }
        m_note.Record().m_bReduced = 0;
        m_note.ApplyFrameStyle();
        // Remembered because the flag is cleared further down. A pending text child is created at
        // this first enlargement and shown only when the window has its normal size.
        const bool childPending = m_note.Record().m_bChildPending != 0;
        if (childPending)
            m_note.CreateTextChild();
        m_note.PlaceNormalRect();
        m_note.setGeometry(m_note.Record().m_rcNormal.ToQRect());
        if (childPending) {
            m_note.Record().m_bChildPending = 0;
            if (m_note.m_pTextChild)
                m_note.m_pTextChild->show();
        } else {
            m_note.update();
        }
    } else {
        m_note.Record().m_bReduced = 1;
        // Ctrl can only add the lock: reducing without it leaves an already locked note locked.
        if (keys & Qt::ControlModifier)
            m_note.Record().m_bConfidential = 1;
        m_note.ApplyFrameStyle();
        // A moved note is reduced where it stands: with the normal rectangle at (300, 200) the
        // strip goes there, even if it was last at (50, 40). This has to come before
        // ComputeReducedRect, which works on the record's rectangle. An unmoved note keeps its
        // earlier reduced corner as the starting point.
        if (m_note.Record().m_bMoved) {
            m_note.Record().m_rcReduced.left = m_note.Record().m_rcNormal.left;
            m_note.Record().m_rcReduced.top = m_note.Record().m_rcNormal.top;
        }
        m_note.Record().ComputeReducedRect();
        // The text child stays as it is, below the strip, out of sight.
        m_note.setGeometry(m_note.Record().m_rcReduced.ToQRect());
        m_note.show();
        m_note.update();
    }
    m_note.UpdateTextFocus();
    // Both directions end here, so a later switch sees only moves made after this one. The save
    // comes last to include the flag; a refused code returned earlier and saves nothing.
    m_note.Record().m_bMoved = 0;
    m_note.Record().Save();
}

// Meant for a note at its normal size, since the window's geometry is taken over as the normal
// rectangle. A locked reduced note is unlocked through ToggleReduced instead.
void CNoteCommands::Unlock()
{
    const CWndNote::CModalScope scope(m_note);
    // In help mode the click only leaves that mode, and no code is asked for.
    if (m_note.Record().m_bHelpMode) {
        m_note.LeaveHelpMode(CWndNote::HELP_GENERAL);
        return;
    }
    if (!AskCode())
        return;
    m_note.Record().m_bConfidential = 0;
    if (m_note.m_pTextChild)
        m_note.m_pTextChild->show();
    m_note.Record().m_rcNormal = SRect::FromQRect(m_note.geometry());
    if (m_note.m_pTextChild) {
        m_note.PlaceTextChild();
        // The child was shown above; one that is still pending is hidden again after it has been
        // placed.
        if (m_note.Record().m_bChildPending)
            m_note.m_pTextChild->hide();
    }
    m_note.UpdateTextFocus();
    m_note.update();
}
