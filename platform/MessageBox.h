#pragma once

#include <QString>

#include <functional>

class QWidget;

/** Buttons, icons, default button and modality of a message box. */
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
};

/** What a message box returns: the button pressed. */
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

/** One message box as it was asked for. */
struct SMessageBoxCall
{
    QString strText;
    QString strCaption;
    unsigned nFlags = 0;
};

/** Answers message boxes instead of the user (tests). */
using MessageBoxAnswerer = std::function<int(const SMessageBoxCall&)>;

namespace Platform {

/**
 * Shows a modal message box captioned "Plumtak" (or caption when given) and returns the
 * button pressed. A box with a parent is modal to the parent's window alone, unless flags
 * hold MB_SYSTEMMODAL: that one blocks every window of the program and stays on top. Closing the box with Escape or its frame answers Cancel where there is a
 * Cancel button, No where there is only Yes and No, and OK for a lone OK.
 */
int MessageBox(QWidget* parent, const QString& text, unsigned flags = MB_OK,
               const QString& caption = QString());

/** Installs an answerer; every later box is answered by it and never shown. */
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

} // namespace Platform
