/*
 * Turns a note read from the shared folder into one of the user's own. Receive creates the arrival
 * that LoadText and TakeIn dereference without a test, so it has to run before either of them.
 * TakeIn announces and keeps the note, queues the question about its sender for later, writes the
 * receipt and starts the timers. The note can start closing during that question or while a
 * notification is written, so both handlers test for this before they go on.
 */
#include "note/NoteArrivalView.h"

#include "note/NoteHost.h"
#include "note/WndNote.h"

#include "common/StringTable.h"
#include "editor/RtfEdit.h"
#include "exchange/ArrivedNote.h"
#include "exchange/Notification.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"
#include "settings/Settings.h"

#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

CNoteArrivalView::CNoteArrivalView(CWndNote& note) : m_note(note)
{
}

// Defined here because the header only declares CArrivedNote, and unique_ptr needs the complete
// type to delete it.
CNoteArrivalView::~CNoteArrivalView() = default;

void CNoteArrivalView::Receive(const SArrival& arrival)
{
    m_pArrival = std::make_unique<CArrivedNote>(m_note.Record(), arrival);
}

int16_t CNoteArrivalView::SharedNumber() const
{
    return m_pArrival ? m_pArrival->SharedNumber() : int16_t(-1);
}

void CNoteArrivalView::LoadText()
{
    const CArrivedNote& arrived = *m_pArrival;
    if (!arrived.HasText())
        return; // sent from a note without a text area
    // ReadText runs only for an admitted text. Either refusal ends the same way: the arrival's own
    // explanation if it has one, then the general message, and the document is not marked
    // modified.
    if (!arrived.TextAdmitted() || !m_note.m_pTextChild->ReadText(arrived.Rtf())) {
        const QString text = arrived.RefusalText();
        if (!text.isEmpty())
            Platform::MessageBox(&m_note, text, MB_OK);
        Platform::MessageBox(&m_note, LoadString(IDS_NOT_ALLOWED), MB_OK | MB_SYSTEMMODAL);
        return;
    }
    // The text is the note's own from now on: it is written to the note folder at the
    // first save.
    m_note.m_pTextChild->document()->setModified(true);
}

void CNoteArrivalView::TakeIn()
{
    CNoteHost* main = m_note.m_pHost;
    CNoteRecord& record = m_note.m_record;
    CArrivedNote& arrived = *m_pArrival;
    switch (arrived.Announcement()) {
    case CArrivedNote::AnnounceBeep:
        Platform::Beep(5);
        break;
    case CArrivedNote::AnnounceWave:
        Platform::PlayWave(record.Settings().m_strReceiveWaveFile);
        break;
    case CArrivedNote::AnnounceNothing:
        break;
    }
    // TakeConfidential stands first so that it runs even for a note without a text child.
    if (arrived.TakeConfidential() && m_note.m_pTextChild)
        m_note.m_pTextChild->hide();

    // The entry goes with the others of the same scan, in one rewrite of the exchange file.
    if (arrived.Keep(m_note.m_pTextChild != nullptr)) {
        main->ArrivalKept(arrived.Arrival());
    } else {
        main->HoldArrival(arrived.SharedNumber());
        Platform::MessageBox(&m_note, CWndNote::CannotKeepArrivalText(), MB_OK);
    }

    // The question about an unknown sender waits until the scan is over: the scan goes
    // on meanwhile, and the same sender is asked about once.
    if (arrived.SenderIsUnknown() && main->FirstQuestionAbout(record.m_strAuthor)) {
        const QPointer<CWndNote> self(&m_note);
        QMetaObject::invokeMethod(
            &m_note,
            [self] {
                if (self && !self->m_bDestroying)
                    self->m_arrivalView.AskAboutUnknownSender();
            },
            Qt::QueuedConnection);
    }

    arrived.WriteReceipt();
    if (record.m_nNotifyReadId != 0)
        ShowNotifyButton();
    // Seconds become milliseconds, 30 giving 30000; with 0 no temporary display is started.
    if (record.m_nDisplaySeconds > 0)
        m_note.StartNoteTimer(CWndNote::TIMER_TEMPORARY, record.m_nDisplaySeconds * 1000);
    m_note.StartNoteTimer(CWndNote::TIMER_TO_FRONT, 1000);
}

void CNoteArrivalView::AskAboutUnknownSender()
{
    const QPointer<CWndNote> self(&m_note);
    const CWndNote::CModalScope scope(m_note);
    // The order matters: self is tested before m_note is read, since the note may be gone when the
    // box returns.
    if (m_note.NoteMessageBox(IDS_UNKNOWN_USER, MB_YESNO) != IDYES || !self || m_note.m_bDestroying)
        return;
    if (!m_pArrival->FindSenderAgain())
        m_note.NoteMessageBox(IDS_USER_NOT_FOUND, MB_OK);
}

void CNoteArrivalView::ShowNotifyButton()
{
    if (m_note.m_pNotifyButton)
        return;
    m_note.AddBottomButton(m_note.m_pNotifyButton, LoadString(IDS_NOTIFY_SENDER),
                           CWndNote::IDC_NOTIFY_BUTTON, &CWndNote::OnNotifyButton);
}

void CNoteArrivalView::OnNotifyButton()
{
    if (!m_note.m_pNotifyButton)
        return;
    const CWndNote::CModalScope scope(m_note);
    WriteNotification(m_note.m_record, true);
    if (!m_note.m_pNotifyButton || m_note.m_bDestroying)
        return;
    m_note.DropBottomButton(m_note.m_pNotifyButton);
}
