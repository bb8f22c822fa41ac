/*
 * Gets a colour from an installed answerer if there is one, otherwise from a modal Qt dialog, and
 * returns a colour reference either way; QColor is used only around the dialog, converted on the
 * way in and out.
 */
#include "ColorDialog.h"

#include "common/ColorRef.h"

#include <QColor>
#include <QColorDialog>

namespace {

ColorDialogAnswerer& Answerer()
{
    static ColorDialogAnswerer answerer;
    return answerer;
}

} // namespace

namespace Platform {

uint32_t ChooseColor(QWidget* parent, uint32_t initialColorRef, bool* ok)
{
    bool confirmed = false;
    uint32_t chosen = initialColorRef;
    if (Answerer()) {
        // Kept apart from chosen so that whatever the answerer writes before returning false does
        // not reach the caller.
        uint32_t answer = initialColorRef;
        confirmed = Answerer()(initialColorRef, &answer);
        if (confirmed)
            chosen = answer;
    } else {
        QColorDialog dialog(FromColorRef(initialColorRef), parent ? parent->window() : nullptr);
        dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        confirmed = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
        if (confirmed)
            chosen = ToColorRef(dialog.selectedColor());
    }
    if (ok)
        *ok = confirmed;
    return chosen;
}

void SetColorDialogAnswerer(ColorDialogAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

} // namespace Platform
