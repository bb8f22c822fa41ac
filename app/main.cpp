#include "app/CommandLine.h"
#include "app/NoteExport.h"
#include "app/NotesApp.h"
#include "app/SendCommand.h"
#include "platform/DisplayStart.h"

#include <QStringList>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    // A note sent from a script: no window, no hand-over to a running copy, no display.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (SendCommand::IsSendRequest(args))
        return SendCommand::Run(argc, argv);

    // --help, --version and mistakes are answered before anything starts: no window, no
    // hand-over to a running copy, no registry.
    if (const std::optional<int> answered = CommandLine::Answer(argc, argv))
        return *answered;
    // Export and import work on the saved notes: no display, no hand-over.
    const CommandLine::Request request = CommandLine::Parse(args);
    if (request.action == CommandLine::Request::Export)
        return NoteExport::RunExport(argc, argv, request.folder);
    if (request.action == CommandLine::Request::Import)
        return NoteExport::RunImport(argc, argv, request.folder);

    // Without a display there is nothing to show notes on: said in one line, before
    // anything is opened.
    if (const QString missing = CDisplayStart::MissingDisplayText(args); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
        return 1;
    }
    std::optional<CDisplayStart> displayStart(std::in_place);
    CNotesApp app(argc, argv);
    displayStart.reset();
    app.m_findRequest = request.find;
    if (!app.InitInstance()) {
        // A hand-over to the running copy or a stop is a normal end; a failed start is not.
        const int code = app.StartExitCode();
        app.ExitInstance();
        return code;
    }
    app.Run();
    return app.ExitInstance();
}
