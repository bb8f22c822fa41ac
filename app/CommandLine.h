#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/**
 * The program's command line. Starting the program (with or without file names, which
 * the desktop passes when a note file is opened) starts it or asks the running copy for a
 * new note; the options below answer on their own and end without starting anything.
 * Qt's own options (-platform, -display, -session, ...) are accepted and left to Qt.
 */
namespace CommandLine {

/** What a command line asks for. */
struct Request
{
    enum Action
    {
        Run,         ///< start the program (or hand over to the running copy)
        ShowHelp,    ///< -h, --help
        ShowVersion, ///< -v, --version
        Fail,        ///< a mistake in the command line; message says which
        Export,      ///< --export DIR: every note written into the new folder DIR
        Import,      ///< --import DIR: the notes of an export read back as new notes
    };
    Action action = Run;
    QString message;
    /** --find [TEXT]: the find window, with TEXT in its field (empty without). */
    std::optional<QString> find;
    /** The folder of --export or --import. */
    QString folder;
};

/** Reads args, whose first element is the program itself. */
Request Parse(const QStringList& args);

/** The text of --help. */
QString HelpText();

/**
 * The text of --version: "plumtak" and the version on the first line, then the
 * copyright, the licence (GPL-3.0-or-later) and the absence of warranty.
 */
QString VersionText();

/**
 * Answers a command line that asks for something other than starting the program: prints
 * the help, the version or the mistake and returns the exit code (0, or 2 for a mistake).
 * Empty when the program is to start. Needs no application object and no display.
 */
std::optional<int> Answer(int argc, char** argv);

} // namespace CommandLine
