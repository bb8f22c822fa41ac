#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

class CWndNote;

/**
 * The text child of a note window: making it at the note's child rectangle and wiring its
 * changes and its background request to the note, placing it as the window changes size,
 * filling it from the note's text file, giving it the note's background, letting it take
 * the keyboard only while its text is shown and unlocked, and the text as it is sent.
 * The child itself stays the note's (CWndNote::m_pTextChild).
 */
class CNoteTextChild
{
public:
    explicit CNoteTextChild(CWndNote& note);
    CNoteTextChild(const CNoteTextChild&) = delete;
    CNoteTextChild& operator=(const CNoteTextChild&) = delete;

    /**
     * Makes the child for a note of the user's and fills it with the note's text and
     * background; hidden while the note is confidential. False when it could not be made.
     */
    bool Create(QStringList* messages);
    /**
     * Makes the child at the note's child rectangle, not shown yet: for a text to be loaded
     * (forText), or with the empty text of a new note.
     */
    bool Make(bool forText);
    /** Moves the child to the child rectangle, laid out anew. */
    void Place();
    /** Lays out the child rectangle from the client rectangle and the bottom button. */
    void Layout();
    /** Gives the child the note's background (the system colour or the note's own). */
    void ApplyBackground();
    /** Lets the child take the keyboard only while its text is shown and unlocked. */
    void UpdateFocus();
    /** The RTF of the child, or of its file while a reduced note has not loaded it. */
    std::optional<QByteArray> TextForSending() const;

private:
    CWndNote& m_note;
};
