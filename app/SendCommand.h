#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/**
 * Sending a note from a script: plumtak --send NAME[,NAME...] --title TITLE
 * (--text TEXT | --rtf FILE). The note goes through the same SendNote as the send dialog's,
 * with the options the dialog remembers, from a program that opens no window, takes no
 * part in the single-instance hand-over and leaves a running copy alone.
 */
namespace SendCommand {

/** What --send asks for. */
struct SRequest
{
    QStringList aRecipients;
    QString strTitle;
    std::optional<QString> text;
    std::optional<QString> rtfFile;
};

/** Exit codes: 0 sent to every recipient. */
enum : int
{
    ExitSent = 0,
    ExitFailed = 1,   ///< unknown recipient, unusable folder, unreadable file, failed write
    ExitBadUsage = 2, ///< a mistake in the command line
};

/** True when args (the first being the program) ask for --send. */
bool IsSendRequest(const QStringList& args);

/** Reads the --send command line; nullopt with the mistake in error. */
std::optional<SRequest> Parse(const QStringList& args, QString* error);

/**
 * Runs a --send command line to its end: makes its own application object (offscreen),
 * sends, prints any failure to standard error, and returns the exit code.
 */
int Run(int argc, char** argv);

} // namespace SendCommand
