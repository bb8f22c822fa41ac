#pragma once

#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"

#include <QList>
#include <QQueue>

/**
 * Answers every message box, file dialog and help request while it lives, records what
 * was asked, and restores the real ones at destruction. Message boxes take their answers
 * from a queue; an empty queue answers the first button (OK or Yes). File dialogs answer
 * from their own queue; empty answers Cancel.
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

    QList<SMessageBoxCall> m_boxes;
    QList<SFileDialogCall> m_fileDialogs;
    QList<int> m_helpContexts;

    /** The texts of the boxes shown so far. */
    QStringList BoxTexts() const;

private:
    QQueue<int> m_boxAnswers;
    QQueue<QString> m_fileAnswers;
};
