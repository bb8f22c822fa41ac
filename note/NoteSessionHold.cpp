/*
 * Keeps a ringing note on screen with a button until the user clicks it, then posts the answer to
 * the host's event loop. The note owns all the state, and its continue-button pointer tells
 * whether a hold is under way.
 */
#include "note/NoteSessionHold.h"

#include "note/NoteHost.h"
#include "note/WndNote.h"

#include "common/StringTable.h"

#include <QPointer>
#include <QPushButton>

CNoteSessionHold::CNoteSessionHold(CWndNote& note) : m_note(note)
{
}

void CNoteSessionHold::Ring()
{
    m_note.Ring();
    // Ringing may leave the note being destroyed, so the flag is tested before its windows are
    // touched.
    if (m_note.m_bDestroying)
        return;
    m_note.setWindowTitle(QStringLiteral("ANoteToKill"));
    if (!m_note.m_pContinueButton)
        m_note.AddBottomButton(m_note.m_pContinueButton, LoadString(IDS_CONTINUE),
                               CWndNote::IDC_CONTINUE_BUTTON, &CWndNote::OnContinueButton);
    // Follows the button's creation because the layout takes the button's height off the text
    // area.
    if (m_note.m_pTextChild && !m_note.m_record.m_bReduced)
        m_note.PlaceTextChild();
    m_note.show();
    m_note.raise();
    m_note.activateWindow();
}

void CNoteSessionHold::OnContinueButton()
{
    if (!m_note.m_pContinueButton)
        return;
    // Queued: the click is over before the main window closes this note.
    QMetaObject::invokeMethod(
        m_note.m_pHost->HostObject(),
        [main = m_note.m_pHost, note = QPointer<CWndNote>(&m_note)] {
            // The pointer is null here if the note was destroyed while the call was queued.
            main->OnEndWindowsNotify(note);
        },
        Qt::QueuedConnection);
    m_note.DropBottomButton(m_note.m_pContinueButton);
}

void CNoteSessionHold::PlaceButton()
{
    QPushButton* button = m_note.m_pContinueButton;
    if (!button)
        return;
    const int frame = m_note.Frame();
    // With height 200, frame 4 and a button 20 high, the top is 176.
    button->setGeometry(frame, m_note.height() - frame - CWndNote::BOTTOM_BUTTON_HEIGHT,
                        m_note.width() - 2 * frame, CWndNote::BOTTOM_BUTTON_HEIGHT);
}
