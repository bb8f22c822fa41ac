#pragma once

#include <QBasicTimer>
#include <QString>
#include <QStringList>

#include <cstdint>

class CWndNote;

/**
 * The text file of a note window: loading it into the text child (a file that cannot be
 * read is never saved over), writing it only when the text differs from what the file
 * holds, and the save that waits for a pause in the typing.
 */
class CNoteTextStore
{
public:
    explicit CNoteTextStore(CWndNote& note);
    CNoteTextStore(const CNoteTextStore&) = delete;
    CNoteTextStore& operator=(const CNoteTextStore&) = delete;

    /**
     * Loads the text child's text from the note's text path. What went wrong is shown at
     * once, or added to messages when given.
     */
    void Load(QStringList* messages);
    /**
     * Writes the text child's text to path, unless that file holds it already; false, with
     * the reason in failure, when it could not be written. An idle save still to come has
     * nothing more to do.
     */
    bool SaveText(const QString& path, QString* failure);
    /** The text changed: its save waits for a pause in the typing. */
    void TextEdited();
    /** True when timerId is the idle save's: the note is saved if its text is still changed. */
    bool OnTimer(int timerId);

    bool IsIdleSavePending() const { return m_idleSaveTimer.isActive(); }
    int IdleSaveDelay() const { return m_nIdleSaveDelayMs; }

private:
    CWndNote& m_note;
    /** The file that holds the text as it is now; empty when none is known to. */
    QString m_strTextOnDisk;
    /** m_strTextOnDisk does not exist: the note was stored without a text file. */
    bool m_bNoTextFile = false;
    /** The text file could not be read: the note writes nothing until it is changed. */
    bool m_bTextFileUnreadable = false;
    /** A text file that could not be read nor moved aside: never written over. */
    QString m_strKeptTextPath;
    /** Runs from the first unsaved change of the text until its idle save. */
    QBasicTimer m_idleSaveTimer;
    /** The tick count of the first change not saved yet, and the wait after the last one. */
    uint32_t m_dwFirstUnsavedTick = 0;
    int m_nIdleSaveDelayMs = 0;
};
