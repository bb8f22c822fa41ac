#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class CSettings;

/**
 * Gives back the notes of a settings store that was lost: every note text file of the note
 * folder (NOTEn, n a note number) becomes a stored note of that number again, at the
 * default place with the default background, titled by the first line of its text.
 */
class CNoteRecovery
{
public:
    /** What a recovery did. */
    struct SReport
    {
        int nRecovered = 0;
        /** Numbers whose text could not be read: they are recovered, titled by their file. */
        int nUnreadable = 0;
    };

    /**
     * Writes a record into the notes key of settings' registry for every note text file of
     * noteDir that has none yet, placed on screen, and moves the number counter past them.
     * The notes delivered with the program are taken as the user's own too, and are not
     * delivered again.
     */
    static SReport Recover(CSettings& settings, const QString& noteDir, const QRect& screen);

    /** The title a text gives a recovered note: its first line with text, as a title may be. */
    static QString TitleOf(const QString& plainText);
};
