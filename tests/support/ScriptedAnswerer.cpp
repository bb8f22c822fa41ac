/*
 * Replaces the platform's dialogs, sounds, help and mail with callbacks that record each request
 * and answer at once, so a test never waits for a user. A test queues answers before it triggers
 * the code, then reads the recorded lists. The callbacks work on this object's own queues and
 * lists, so they are installed in the constructor and taken out in the destructor.
 */
#include "ScriptedAnswerer.h"

#include "platform/ColorDialog.h"
#include "platform/FontDialog.h"
#include "platform/HelpViewer.h"

CScriptedAnswerer::CScriptedAnswerer()
{
    Platform::SetMessageBoxAnswerer([this](const SMessageBoxCall& call) {
        m_boxes << call;
        if (!m_boxAnswers.isEmpty())
            return m_boxAnswers.dequeue();
        // The low four bits of the flags hold the button set; the icon and default-button bits
        // above them must not disturb the comparison.
        return (call.nFlags & 0x0Fu) == MB_YESNO || (call.nFlags & 0x0Fu) == MB_YESNOCANCEL
                   ? int(IDYES)
                   : int(IDOK);
    });
    // Each test world starts as a new run does, with no folder chosen yet.
    Platform::ForgetLastFolder();
    Platform::SetFileDialogAnswerer([this](const SFileDialogCall& call) {
        m_fileDialogs << call;
        return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
    });
    Platform::SetHelpRecorder([this](int context) { m_helpContexts << context; });
    Platform::SetSoundRecorder([this](const SSoundCall& call) { m_sounds << call; });
    // The result is read at each call, so a test can change m_nMailResult between two mails.
    Platform::SetMailRecorder([this](const SMailCall& call) {
        m_mails << call;
        return m_nMailResult;
    });
    Platform::SetColorDialogAnswerer([this](uint32_t initial, uint32_t* chosen) {
        m_colorDialogs << initial;
        // A cancelled dialog leaves *chosen as the caller set it.
        if (m_colorAnswers.isEmpty())
            return false;
        *chosen = m_colorAnswers.dequeue();
        return true;
    });
    // Print and font dialogs are cancelled unless a test answers them itself.
    Platform::SetPrintDialogAnswerer([this](const SPrintDialogCall&) {
        ++m_nPrintDialogs;
        return false;
    });
    Platform::SetFontDialogAnswerer([this](QWidget*, SChooseFont&) {
        ++m_nFontDialogs;
        return false;
    });
}

CScriptedAnswerer::~CScriptedAnswerer()
{
    // The callbacks hold a pointer to this object and must not outlive it.
    Platform::SetMessageBoxAnswerer({});
    Platform::SetFileDialogAnswerer({});
    Platform::SetHelpRecorder({});
    Platform::SetSoundRecorder({});
    Platform::SetMailRecorder({});
    Platform::SetColorDialogAnswerer({});
    Platform::SetPrintDialogAnswerer({});
    Platform::SetFontDialogAnswerer({});
}

QStringList CScriptedAnswerer::BoxTexts() const
{
    QStringList texts;
    for (const SMessageBoxCall& call : m_boxes)
        texts << call.strText;
    return texts;
}
