#pragma once

#include "platform/MessageFlags.h"

#include <QString>

#include <functional>

class QWidget;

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
 * hold MB_SYSTEMMODAL: that one blocks every window of the program and stays on top. Closing the
 * box with Escape or its frame answers Cancel where there is a Cancel button, No where there is
 * only Yes and No, and OK for a lone OK.
 */
int MessageBox(QWidget* parent, const QString& text, unsigned flags = MB_OK,
               const QString& caption = QString());

/** Installs an answerer; every later box is answered by it and never shown. */
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

} // namespace Platform
