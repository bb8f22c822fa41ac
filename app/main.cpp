#include "app/NotesApp.h"

int main(int argc, char** argv)
{
    CNotesApp app(argc, argv);
    if (!app.InitInstance()) {
        // A hand-over to the running copy is a normal end; a failed start is not.
        const bool handedOver = app.HandedOver();
        app.ExitInstance();
        return handedOver ? 0 : 1;
    }
    app.Run();
    return app.ExitInstance();
}
