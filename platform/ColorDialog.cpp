#include "ColorDialog.h"

#include <QColor>
#include <QColorDialog>

namespace {

ColorDialogAnswerer& Answerer()
{
    static ColorDialogAnswerer answerer;
    return answerer;
}

QColor FromColorRef(uint32_t cr)
{
    return QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int((cr >> 16) & 0xFF));
}

uint32_t ToColorRef(const QColor& color)
{
    return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

} // namespace

namespace Platform {

uint32_t ChooseColor(QWidget* parent, uint32_t initialColorRef, bool* ok)
{
    bool confirmed = false;
    uint32_t chosen = initialColorRef;
    if (Answerer()) {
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
