// Prints the language the program would speak in this process's environment and one of
// its texts in that language, as "LANGUAGE:TEXT" (an empty language for English).
//
//   child_language

#include "common/StringTable.h"
#include "common/Translations.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString language = Translations::Install(&app);
    QTextStream(stdout) << language << ':' << LoadString(IDS_STOP_PLUMTAK) << '\n';
    return 0;
}
