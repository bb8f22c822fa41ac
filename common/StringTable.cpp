/*
 * Turns a numeric id into the text shown to the user. LoadString finds the English text in a
 * constant hash and uses that text itself as the key into the translation catalogues, under the
 * context "StringTable". Which catalogue answers depends on the application object: without one,
 * Translations::Early takes the language from the environment; with one, the translators installed
 * in it are asked. No translated text is kept here, so a call made after a change of language
 * gives the new one.
 */
#include "StringTable.h"

#include "Translations.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// The texts are English, the language the program is written in; LoadString gives them
// in the user's language.
const QHash<int, const char*>& Table()
{
    // Built at the first call and constant from then on. QT_TRANSLATE_NOOP leaves the literal as
    // it is and only marks it for lupdate, so the table holds English whatever the language. The
    // literal is also the lookup key: changing a single character, even a blank at an end or a
    // misspelling, loses its translation until the catalogues are updated. The &, the | separators
    // and the \r\n are part of that key as well. An id entered twice would keep only the later
    // text.
    static const QHash<int, const char*> table = {
        // The program's name, which also names its folders and files: never translated.
        {57344, "Plumtak"},
        {57634, QT_TRANSLATE_NOOP("StringTable", "Copy")},
        {57635, QT_TRANSLATE_NOOP("StringTable", "Cut")},
        {57637, QT_TRANSLATE_NOOP("StringTable", "Paste")},
        {50000, QT_TRANSLATE_NOOP("StringTable", "&Bold")},
        {50001, QT_TRANSLATE_NOOP("StringTable", "&Italic")},
        {50002, QT_TRANSLATE_NOOP("StringTable", "&Underline")},
        {50003, QT_TRANSLATE_NOOP("StringTable", "&Strike")},
        {50004, QT_TRANSLATE_NOOP("StringTable", "Use defaul&t Font")},
        {50005, QT_TRANSLATE_NOOP("StringTable", "Ce&ntered")},
        {50006, QT_TRANSLATE_NOOP("StringTable", "&Font...")},
        {50007, QT_TRANSLATE_NOOP("StringTable", "Selected Font --> &Default font")},
        {50008, QT_TRANSLATE_NOOP("StringTable", "&Load rtf text...")},
        {50009, QT_TRANSLATE_NOOP("StringTable", "S&ave text in rtf...")},
        {50010, QT_TRANSLATE_NOOP("StringTable", "&Print text...")},
        {50011, QT_TRANSLATE_NOOP("StringTable", "Select back&ground...")},
        {50012, QT_TRANSLATE_NOOP("StringTable", "Text c&olor")},
        {50013, QT_TRANSLATE_NOOP("StringTable", "Bull&et")},
        {60000, QT_TRANSLATE_NOOP("StringTable",
                                  "This operation replace your user list by the one in the shared "
                                  "directory. Some users can't be found immediately. Do you want "
                                  "to continue ?")},
        {60001, QT_TRANSLATE_NOOP("StringTable", " has received : ")},
        {60002, QT_TRANSLATE_NOOP("StringTable", " has read :")},
        {60003, QT_TRANSLATE_NOOP("StringTable", "note without resume.")},
        {60004, QT_TRANSLATE_NOOP("StringTable", "Click here to notify sender")},
        {60005, QT_TRANSLATE_NOOP("StringTable",
                                  "Plumtak can crash if all dialog boxes are not closed. Do you "
                                  "want to continue ?")},
        {60006, QT_TRANSLATE_NOOP("StringTable", "Stop Plumtak ?")},
        {60007, QT_TRANSLATE_NOOP("StringTable", "Delete this note ?")},
        {60008, QT_TRANSLATE_NOOP("StringTable",
                                  "Can't display more than one of this dialog box at the same "
                                  "time.")},
        {60012,
         QT_TRANSLATE_NOOP("StringTable", "This version doesn't accept commas in that field.")},
        {60013, QT_TRANSLATE_NOOP("StringTable",
                                  "This message is comming from an unknown user. Do you want to "
                                  "update your user list ?")},
        {60014, QT_TRANSLATE_NOOP("StringTable", "That user has not been found.")},
        {60015, QT_TRANSLATE_NOOP("StringTable", "Sound files (*.wav)|*.wav||")},
        {60017, QT_TRANSLATE_NOOP("StringTable", "Rich text files (*.rtf)|*.rtf||")},
        {60018, QT_TRANSLATE_NOOP("StringTable",
                                  "Some important parameters are missing to Plumtak. It can run "
                                  "abnormaly until ther are entered.")},
        {60019, QT_TRANSLATE_NOOP("StringTable", "Pease enter this parameter !")},
        {60020, QT_TRANSLATE_NOOP("StringTable",
                                  "You haven't filled the shared directory, so Plumtak is not "
                                  "configured for net. If you change your mind, enter this "
                                  "parameter in the 'Your config.' dialog.")},
        {60021, QT_TRANSLATE_NOOP("StringTable",
                                  "This version doesn't accept commas, spaces and tabulations in "
                                  "that field.")},
        {60025, QT_TRANSLATE_NOOP("StringTable", "You are not allowed to read this note !")},
        {60026, QT_TRANSLATE_NOOP("StringTable", "The date is not valid !")},
        {60027, QT_TRANSLATE_NOOP("StringTable", "The time is not valid !")},
        {60029,
         QT_TRANSLATE_NOOP("StringTable", "The repeat time must set between 1 and 6 minutes.")},
        {60030, QT_TRANSLATE_NOOP("StringTable",
                                  "The time for temporary note must be set between 1 and 60 "
                                  "seconds.")},
        {60031,
         QT_TRANSLATE_NOOP("StringTable", "The attraction must be set between 1 and 2000 pixels.")},
        {60040, QT_TRANSLATE_NOOP("StringTable",
                                  "Error while searching or loading the file RICHED(32).DLL. Make "
                                  "sure this file is in your Plumtak directory or in your "
                                  "Windows\\System directory.")},
        {60041, QT_TRANSLATE_NOOP("StringTable", "Double-click to create a new note")},
        {60042, QT_TRANSLATE_NOOP("StringTable", "Click on the button to continue...")},
        {60043, QT_TRANSLATE_NOOP("StringTable", "Message from a Plumtak user :\r\n\r\n")},
        {60060, QT_TRANSLATE_NOOP("StringTable",
                                  "The text could not be printed: no printer could take it.")},
    };
    return table;
}

} // namespace

// An unknown id is no error but gives a null string. For example, with German installed, 57634
// finds "Copy" and returns the German for it, or "Copy" when the catalogue has no entry, while
// 57636, which the table lacks, returns a null string.
QString LoadString(int id)
{
    // value() gives a null pointer for an id not in the table, as that is the default of const
    // char*.
    const char* text = Table().value(id);
    if (!text)
        return QString();
    // Has to come before both translation paths, so that the name stays the same in every
    // language, with or without an application object.
    if (id == IDS_TITLE)
        return QString::fromLatin1(text);
    // Said before the application object exists (on the terminal): from the environment.
    if (!QCoreApplication::instance())
        return Translations::Early("StringTable", text);
    // Returns the English text itself when no installed translator knows it, so a gap in a
    // catalogue shows as English.
    return QCoreApplication::translate("StringTable", text);
}
