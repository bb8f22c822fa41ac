#include "app/NotesApp.h"

int main(int argc, char** argv)
{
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
