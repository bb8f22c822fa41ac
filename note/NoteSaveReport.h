#pragma once

#include <QString>

class CWndNote;

/**
 * How a note window tells the user that a save failed: once, in a message box of the
 * note shown after the save's call has returned, until a save works again; on the
 * standard error output, counted, when the note is closing with the program and no one
 * would see a box any more.
 */
class CNoteSaveReport
{
public:
    explicit CNoteSaveReport(CWndNote& note);
    CNoteSaveReport(const CNoteSaveReport&) = delete;
    CNoteSaveReport& operator=(const CNoteSaveReport&) = delete;

    /** After a save: failure is empty when it worked. */
    void Report(const QString& failure);
    /** The next failure is told already, by what the note showed on its own. */
    void MarkTold() { m_bFailureTold = true; }

private:
    CWndNote& m_note;
    /** The last save failure was told; cleared by a save that worked. */
    bool m_bFailureTold = false;
};
