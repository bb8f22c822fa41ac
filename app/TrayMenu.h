#pragma once

#include <QMenu>

class CMainWindow;

/**
 * The program's own menu, on a right press of the tray icon (or the context-menu request
 * of a StatusNotifierItem host), and of the "Create Note" window where there is no tray:
 * a new note, every note raised, the find window, the export, both configuration dialogs, the help
 * and the program's stop with its questions.
 *
 * An entry's action runs once the menu has closed, so the dialogs it opens are never
 * nested in the menu's own loop.
 */
class CTrayMenu : public QMenu
{
    Q_OBJECT
public:
    explicit CTrayMenu(CMainWindow& main, QWidget* parent = nullptr);

    /** Raises every open note, leaving reduced notes reduced; the last one raised is active. */
    void ShowAllNotes();
    /** "Configuration...": the general options; every note then takes their distances. */
    void ShowConfig();
    /** "Your configuration...": the user's names and shared folder. */
    void ShowUserParams();
    /**
     * "Quit": asks, as a note's stop does (first whether to close the dialogs still open,
     * then whether to stop), and closes the program on OK.
     */
    void AskQuit();

private:
    /** Adds an entry whose object name is name and whose action runs after the menu closed. */
    void AddEntry(const QString& text, const char* name, void (CTrayMenu::*run)());

    CMainWindow& m_main;
};
