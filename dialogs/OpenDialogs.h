#pragma once

#include <cstdint>

/**
 * The program-wide "open" flags of the dialogs that may be open only once at a time. Each
 * such dialog class names its flag here; the class's own s_bOpen refers to it. A note asks
 * AnyOpen() before it lets the user start something that would stack a second dialog, and
 * a test starts from CloseAll().
 */
class COpenDialogs
{
public:
    enum EDialog : int
    {
        Resume,
        BgChoice,
        Config,
        Infos,
        ConfidentialCode,
        Alarm,
        SendNote,
        ReceiveConfig,
        UserParams,
        Count
    };

    /** The flag of that dialog: 1 while one of it is open. */
    static int32_t& Flag(EDialog dialog);
    /** True while any of the dialogs holds its flag. */
    static bool AnyOpen();
    /** Gives every flag back, as if no dialog had ever opened. */
    static void CloseAll();
};
