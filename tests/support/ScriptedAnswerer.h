#pragma once

#include "platform/FileDialogs.h"
#include "platform/Mail.h"
#include "platform/MessageBox.h"
#include "platform/Sound.h"

#include <QList>
#include <QQueue>

/**
 * Answers every message box, file dialog and help request while it lives, records what
 * was asked (sounds too: nothing plays), and restores the real ones at destruction. Message boxes
 * take their answers from a queue; an empty queue answers the first button (OK or Yes). File
 * dialogs answer from their own queue; empty answers Cancel.
 */
class CScriptedAnswerer
{
public:
    CScriptedAnswerer();
    ~CScriptedAnswerer();
    CScriptedAnswerer(const CScriptedAnswerer&) = delete;
    CScriptedAnswerer& operator=(const CScriptedAnswerer&) = delete;

    void AnswerNextBox(int id) { m_boxAnswers.enqueue(id); }
    void AnswerNextFileDialog(const QString& path) { m_fileAnswers.enqueue(path); }
    /** The next colour dialog picks this colour (0x00BBGGRR); with none queued it cancels. */
    void AnswerNextColor(uint32_t colorRef) { m_colorAnswers.enqueue(colorRef); }

    QList<SMessageBoxCall> m_boxes;
    QList<SFileDialogCall> m_fileDialogs;
    QList<int> m_helpContexts;
    /** The messages handed to the mail program, and what the next hand-overs give. */
    QList<SMailCall> m_mails;
    EMailResult m_nMailResult = MailOpened;
    /** The sounds asked for, in order. */
    QList<SSoundCall> m_sounds;
    /** The initial colour of each colour dialog asked for. */
    QList<uint32_t> m_colorDialogs;
    /** How many print and font dialogs were asked for (all cancelled). */
    int m_nPrintDialogs = 0;
    int m_nFontDialogs = 0;

    /** The texts of the boxes shown so far. */
    QStringList BoxTexts() const;

private:
    QQueue<int> m_boxAnswers;
    QQueue<QString> m_fileAnswers;
    QQueue<uint32_t> m_colorAnswers;
};
