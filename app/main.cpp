#include "app/CommandLine.h"
#include "app/NotesApp.h"
#include "app/SendCommand.h"

#include <QStringList>

int main(int argc, char** argv)
{
    // A note sent from a script: no window, no hand-over to a running copy.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (SendCommand::IsSendRequest(args))
        return SendCommand::Run(argc, argv);

    // --help, --version and mistakes are answered before anything starts: no window, no
    // hand-over to a running copy, no registry.
    if (const std::optional<int> answered = CommandLine::Answer(argc, argv))
        return *answered;

    CNotesApp app(argc, argv);
    if (!app.InitInstance()) {
        // A hand-over to the running copy or a stop is a normal end; a failed start is not.
        const int code = app.StartExitCode();
        app.ExitInstance();
        return code;
    }
    app.Run();
    return app.ExitInstance();
}
