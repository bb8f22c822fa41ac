/*
 * Keeps the program's user-visible English texts in one constant hash, keyed by number, and hands
 * them out through LoadString. The hash is created on the first lookup and then only read, so
 * later calls cost one hash search. Callers get the text exactly as written here, with its
 * ampersands, bars, line breaks and outer spaces; adapting it to a menu, a file filter or a joined
 * sentence is left to them.
 */
#include "StringTable.h"

#include <QHash>

namespace {

const QHash<int, QString>& Table()
{
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together. Lookup is by key and not by position, so gaps such as the one between 60008
    // and 60012 do no harm and entries can stand in any order. Each id must be listed once,
    // because a later entry with the same id would replace the earlier one.
    static const QHash<int, QString> table = {
        {57344, QStringLiteral("Plumtak")},
        {57634, QStringLiteral("Copy")},
        {57635, QStringLiteral("Cut")},
        {57637, QStringLiteral("Paste")},
        {50000, QStringLiteral("&Bold")},
        {50001, QStringLiteral("&Italic")},
        {50002, QStringLiteral("&Underline")},
        {50003, QStringLiteral("&Strike")},
        {50004, QStringLiteral("Use defaul&t Font")},
        {50005, QStringLiteral("Ce&ntered")},
        {50006, QStringLiteral("&Font...")},
        {50007, QStringLiteral("Selected Font --> &Default font")},
        {50008, QStringLiteral("&Load rtf text...")},
        {50009, QStringLiteral("S&ave text in rtf...")},
        {50010, QStringLiteral("&Print text...")},
        {50011, QStringLiteral("Select back&ground...")},
        {50012, QStringLiteral("Text c&olor")},
        {50013, QStringLiteral("Bull&et")},
        {60000, QStringLiteral("This operation replace your user list by the one in the shared "
                               "directory. Some users can't be found immediately. Do you want "
                               "to continue ?")},
        {60001, QStringLiteral(" has received : ")},
        {60002, QStringLiteral(" has read :")},
        {60003, QStringLiteral("note without resume.")},
        {60004, QStringLiteral("Click here to notify sender")},
        {60005, QStringLiteral("Plumtak can crash if all dialog boxes are not closed. Do you "
                               "want to continue ?")},
        {60006, QStringLiteral("Stop Plumtak ?")},
        {60007, QStringLiteral("Delete this note ?")},
        {60008, QStringLiteral("Can't display more than one of this dialog box at the same "
                               "time.")},
        {60012, QStringLiteral("This version doesn't accept commas in that field.")},
        {60013, QStringLiteral("This message is comming from an unknown user. Do you want to "
                               "update your user list ?")},
        {60014, QStringLiteral("That user has not been found.")},
        {60015, QStringLiteral("Sound files (*.wav)|*.wav||")},
        {60017, QStringLiteral("Rich text files (*.rtf)|*.rtf||")},
        {60018, QStringLiteral("Some important parameters are missing to Plumtak. It can run "
                               "abnormaly until ther are entered.")},
        {60019, QStringLiteral("Pease enter this parameter !")},
        {60020, QStringLiteral("You haven't filled the shared directory, so Plumtak is not "
                               "configured for net. If you change your mind, enter this "
                               "parameter in the 'Your config.' dialog.")},
        {60021, QStringLiteral("This version doesn't accept commas, spaces and tabulations in "
                               "that field.")},
        {60025, QStringLiteral("You are not allowed to read this note !")},
        {60026, QStringLiteral("The date is not valid !")},
        {60027, QStringLiteral("The time is not valid !")},
        {60029, QStringLiteral("The repeat time must set between 1 and 6 minutes.")},
        {60030, QStringLiteral("The time for temporary note must be set between 1 and 60 "
                               "seconds.")},
        {60031, QStringLiteral("The attraction must be set between 1 and 2000 pixels.")},
        {60040, QStringLiteral("Error while searching or loading the file RICHED(32).DLL. Make "
                               "sure this file is in your Plumtak directory or in your "
                               "Windows\\System directory.")},
        {60041, QStringLiteral("Double-click to create a new note")},
        {60042, QStringLiteral("Click on the button to continue...")},
        {60043, QStringLiteral("Message from a Plumtak user :\r\n\r\n")},
        {60060, QStringLiteral("The text could not be printed: no printer could take it.")},
    };
    return table;
}

} // namespace

QString LoadString(int id)
{
    // An id that is not in the table gives a null QString and adds no entry: LoadString(60009)
    // returns a string for which isEmpty() is true, with no error raised. The returned QString
    // shares its data with the table until it is changed, so the copy is cheap and a caller can
    // edit its own without altering the table.
    return Table().value(id);
}
