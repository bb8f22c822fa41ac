/*
 * Turns the program's arguments into a Request and answers the command lines that need no running
 * program. Answer converts argv, hands it to Parse and acts on the result: help, version and
 * mistakes are printed and yield an exit code, while starting, exporting and importing yield an
 * empty result for the caller to carry on with. One table of options feeds both the parser and the
 * help text, so the two stay in step; a second table, for sending, is only listed in the help.
 * Parse prints nothing itself: a mistake travels as a Fail request with its message.
 */
#include "CommandLine.h"

#include "common/Translations.h"
#include "platform/SingleInstance.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <vector>

#ifndef PLUMTAK_VERSION
// Stands in when the build defines no version, so that --version then prints "plumtak 0".
#define PLUMTAK_VERSION "0"
#endif

namespace {

const char kProgram[] = "plumtak";

// One row of the help text; the rows of Options() also become parser options, except --find, which
// Parse reads by hand.
struct OptionSpec
{
    // Written without dashes: the help adds one dash to a single letter and two to a longer name.
    // Parse looks at the first name to recognise the --find row.
    QStringList names;
    QString valueName; // empty: the option takes no value
    // The untranslated source text, only marked for translation here; HelpText looks up the
    // translation when it builds the list.
    QString description;
};

// The options read here, in the order --help lists them.
const std::vector<OptionSpec>& Options()
{
    static const std::vector<OptionSpec> options = {
        {{"h", "help"}, {}, QT_TRANSLATE_NOOP("CommandLine", "display this help and exit")},
        {{"v", "version"},
         {},
         QT_TRANSLATE_NOOP("CommandLine", "output version information and exit")},
        {{"find"},
         "[TEXT]",
         QT_TRANSLATE_NOOP("CommandLine", "open the window that finds a note, TEXT in its field")},
        {{"export"},
         "DIR",
         QT_TRANSLATE_NOOP("CommandLine", "write every note into the new folder DIR and exit")},
        {{"import"},
         "DIR",
         QT_TRANSLATE_NOOP("CommandLine",
                           "read the notes of an export in DIR back as new notes and exit")},
    };
    return options;
}

// The options of sending from scripts, which SendCommand reads whenever --send is given.
const std::vector<OptionSpec>& SendOptions()
{
    static const std::vector<OptionSpec> options = {
        {{"send"},
         "NAME[,NAME...]",
         QT_TRANSLATE_NOOP("CommandLine", "send a new note to these users of the shared folder")},
        {{"title"}, "TITLE", QT_TRANSLATE_NOOP("CommandLine", "the note's title")},
        {{"text"}, "TEXT", QT_TRANSLATE_NOOP("CommandLine", "the note's text")},
        {{"rtf"},
         "FILE",
         QT_TRANSLATE_NOOP("CommandLine", "the note's text and formats, from an RTF file")},
    };
    return options;
}

// The options QGuiApplication and QApplication take out of the command line for
// themselves: accepted here so that they reach Qt, never listed.
const char* const kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "qmljsdebugger", "display", "geometry",
    "style",       "stylesheet",         "session",       "name",    "visual"};
// Kept apart from the options with a value, because an option declared with a value would swallow
// the argument after it.
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb",
                                "dograb",  "sync",        "testability"};

// Converts to the locale's 8-bit encoding, as the terminal expects, and flushes at once so the
// text is out before the program ends.
void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

namespace CommandLine {

namespace {

/** A request with its action and message, nothing else. */
Request RequestOf(Request::Action action, const QString& message = QString())
{
    Request request;
    request.action = action;
    request.message = message;
    return request;
}

} // namespace

// The checks run in a fixed order and the first that applies decides: parser errors, help,
// version, conflicting actions, then the folder or the find text. So "--help --export A --import
// B" shows the help, but "--help" beside an unknown option fails. File names are accepted and not
// looked at.
Request Parse(const QStringList& args)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words (-platform xcb); letters never combine.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // --find takes its text only when one follows, which the parser cannot say: it is
    // taken out here and the rest left to the parser.
    QStringList rest;
    // Three states: no value when --find is absent, an empty string when it came without text,
    // otherwise the text. If it is repeated, the last one wins.
    std::optional<QString> find;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // After "--" everything is a file name, even "--find". The "--" itself is passed on too,
        // so that the parser stops reading options at the same place.
        if (i > 0 && arg == QLatin1String("--")) {
            rest << args.mid(i);
            break;
        }
        if (i > 0 && (arg == QLatin1String("--find") || arg == QLatin1String("-find"))) {
            find = QString();
            // An argument starting with a dash is taken as the next option, not as the text:
            // "--find --version" leaves the text empty and still shows the version. A text such as
            // "-x" has to be given as "--find=-x".
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1Char('-')))
                find = args[++i];
            continue;
        }
        if (i > 0 && arg.startsWith(QLatin1String("--find="))) {
            // 7 is the length of "--find=", so "--find=milk" gives "milk" and "--find=" gives an
            // empty text.
            find = arg.mid(7);
            continue;
        }
        rest << arg;
    }
    for (const OptionSpec& spec : Options()) {
        if (spec.names.first() == QLatin1String("find"))
            continue;
        parser.addOption(QCommandLineOption(spec.names, spec.description, spec.valueName));
    }
    for (const char* name : kQtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), {}, QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    // parse() reports an error to the caller, where process() would print and exit by itself and
    // need an application object. The sending options are not registered, so --send is an unknown
    // option here.
    if (!parser.parse(rest))
        return RequestOf(Request::Fail, parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return RequestOf(Request::ShowHelp);
    if (parser.isSet(QStringLiteral("version")))
        return RequestOf(Request::ShowVersion);
    const bool exporting = parser.isSet(QStringLiteral("export"));
    const bool importing = parser.isSet(QStringLiteral("import"));
    // Counts the actions given; more than one is refused, which leaves at most one of export and
    // import for the loop below.
    if (int(exporting) + int(importing) + int(find.has_value()) > 1)
        return RequestOf(
            Request::Fail,
            Translations::Early("CommandLine", "Give only one of --find, --export and --import."));
    for (const char* name : {"export", "import"}) {
        const QString option = QString::fromLatin1(name);
        if (!parser.isSet(option))
            continue;
        // value() would quietly return the last folder, so "--export A --export B" is refused
        // instead.
        if (parser.values(option).size() > 1)
            return RequestOf(
                Request::Fail,
                Translations::Early("CommandLine", "--%1 is given twice.").arg(option));
        Request request = RequestOf(exporting ? Request::Export : Request::Import);
        request.folder = parser.value(option);
        // A missing argument already failed in the parser; this catches an empty one, as in
        // "--export=".
        if (request.folder.isEmpty())
            return RequestOf(
                Request::Fail,
                Translations::Early("CommandLine", "--%1 needs a folder.").arg(option));
        return request;
    }
    Request request;
    // A text of exactly kMaxFindText characters still passes. The size counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    if (find && find->size() > CSingleInstance::kMaxFindText)
        return RequestOf(Request::Fail, Translations::Early(
                                            "CommandLine", "The text of --find may have at most %1 "
                                                           "characters.")
                                            .arg(CSingleInstance::kMaxFindText));
    request.find = find;
    return request;
}

QString HelpText()
{
    // Builds the left column of a row, such as "  -v, --version" or "  --export DIR".
    const auto left = [](const OptionSpec& spec) {
        QStringList forms;
        for (const QString& name : spec.names)
            forms << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString text = QStringLiteral("  ") + forms.join(QStringLiteral(", "));
        if (!spec.valueName.isEmpty())
            text += QLatin1Char(' ') + spec.valueName;
        return text;
    };
    // The widest left column of both tables, so that their descriptions line up. "  --send
    // NAME[,NAME...]" is the longest with 23 characters, and the descriptions start after 25.
    qsizetype width = 0;
    for (const auto* group : {&Options(), &SendOptions()})
        for (const OptionSpec& spec : *group)
            width = qMax(width, left(spec).size());
    const auto list = [&](const std::vector<OptionSpec>& group) {
        QString text;
        for (const OptionSpec& spec : group)
            text += left(spec).leftJustified(width + 2) +
                    Translations::Early("CommandLine", spec.description.toUtf8().constData()) +
                    QLatin1Char('\n');
        return text;
    };

    // The values go in through a single arg() call, which replaces them in one pass: a percent
    // sign in a translated description is not mistaken for a place marker.
    return Translations::Early(
               "CommandLine",
               "Usage: %1 [OPTION]... [FILE]...\n"
               "  or:  %1 --send NAME[,NAME...] --title TITLE (--text TEXT | --rtf FILE)\n"
               "Sticky notes on your desktop, shared with your colleagues.\n"
               "\n"
               "Without an option, starts Plumtak, or asks the copy that already runs\n"
               "for a new note. FILE, a note file the desktop passes when one is opened,\n"
               "is accepted and not read.\n"
               "\n"
               "Options:\n"
               "%2"
               "\n"
               "Sending from scripts, without a window and leaving a running copy alone\n"
               "(exit status 0 sent, 1 not sent to every user, 2 a mistake in the options):\n"
               "%3"
               "\n"
               "Qt's own options, such as -platform NAME or -display DISPLAY, go to Qt.\n"
               "See plumtak(1) for the files and the environment it uses.\n")
        .arg(QLatin1String(kProgram), list(Options()), list(SendOptions()));
}

QString VersionText()
{
    return Translations::Early(
               "CommandLine", "%1 %2\n"
                              "Copyright (C) 2026 Plumtak developers\n"
                              "License GPL-3.0-or-later: GNU GPL version 3 or later "
                              "<https://gnu.org/licenses/gpl.html>.\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(QLatin1String(kProgram), QLatin1String(PLUMTAK_VERSION));
}

// Works from the raw argv, decoded from the locale's encoding, since no application object exists
// yet to supply the arguments.
std::optional<int> Answer(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Request request = Parse(args);
    switch (request.action) {
    case Request::Run:
    case Request::Export:
    case Request::Import:
        // Only the decision is returned: the folder or find text is dropped with the request, and
        // whoever needs it calls Parse again.
        return std::nullopt;
    case Request::ShowHelp:
        Print(stdout, HelpText());
        return 0;
    case Request::ShowVersion:
        Print(stdout, VersionText());
        return 0;
    case Request::Fail:
        // Mistakes go to the error stream, so a script that captures standard output does not
        // receive them as a result.
        Print(stderr,
              Translations::Early("CommandLine", "%1: %2\nTry '%1 --help' for more information.\n")
                  .arg(QLatin1String(kProgram), request.message));
        return 2;
    }
    return std::nullopt;
}

} // namespace CommandLine
