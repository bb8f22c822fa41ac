#pragma once

#include <cstdint>
#include <functional>

class QWidget;

/**
 * Answers the colour dialog instead of the user (tests): given the initial colour, returns
 * true for OK with *chosen set, false for Cancel.
 */
using ColorDialogAnswerer = std::function<bool(uint32_t initialColorRef, uint32_t* chosen)>;

namespace Platform {

/**
 * Shows the modal colour dialog owned by parent, starting at initialColorRef (a colour
 * reference, 0x00BBGGRR). Returns the colour chosen, as a colour reference, with *ok true;
 * on Cancel returns initialColorRef with *ok false. ok may be null.
 */
uint32_t ChooseColor(QWidget* parent, uint32_t initialColorRef, bool* ok);

/** Installs an answerer; every later colour dialog is answered by it and never shown. */
void SetColorDialogAnswerer(ColorDialogAnswerer answerer);

} // namespace Platform
