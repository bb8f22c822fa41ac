#pragma once

#include <type_traits>

class CSettings;

/**
 * What the dialogs ask of the window that owns the program's timers and its way to make
 * notes, once the user has changed an option that these depend on. The main window is
 * one; a dialog given none changes the settings only.
 */
class CDialogHost
{
public:
    virtual ~CDialogHost() = default;

    /** Stops the periodic scan of the user's exchange file. */
    virtual void StopArrivalScan() = 0;
    /** Starts the periodic scan of the user's exchange file, every ms milliseconds. */
    virtual void StartArrivalScan(int ms) = 0;
    /**
     * Notes are made with the icon: puts in place the "Create Note" window when neither it
     * nor the tray icon is there.
     */
    virtual void EnsureCreationIcon() = 0;
    /** Keeps the "Create Note" window, when there is one, above other windows or not. */
    virtual void SetCreationIconOnTop(bool onTop) = 0;
    /** Starts or stops the note-count timer to match "DisplayNbNotes". */
    virtual void UpdateNbNotesTimer() = 0;

protected:
    CDialogHost() = default;
    CDialogHost(const CDialogHost&) = default;
    CDialogHost& operator=(const CDialogHost&) = default;
};

/** True for settings that are also the dialogs' host: the main window. */
template <class T>
inline constexpr bool kIsSettingsAndDialogHost =
    std::is_base_of_v<CSettings, T>&& std::is_base_of_v<CDialogHost, T>;
