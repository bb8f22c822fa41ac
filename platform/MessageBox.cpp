/*
 * Translates a packed flags word into a Qt message box, and the button pressed back into an ID
 * number. Buttons, icon and default button each occupy their own four bits and are cut out with a
 * mask, while MB_SYSTEMMODAL is tested by itself. An installed answerer gets the finished request,
 * caption filled in, before any widget is made.
 */
#include "MessageBox.h"

#include "common/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

QMessageBox::Icon IconOf(unsigned flags)
{
    // The icon is a number in these four bits, not a set of flags: 0x30 is the exclamation mark
    // although it contains the bits of 0x10 and 0x20, so the field must be compared whole.
    switch (flags & 0xF0u) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

namespace Platform {

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

int MessageBox(QWidget* parent, const QString& text, unsigned flags, const QString& caption)
{
    const SMessageBoxCall call{text, caption.isEmpty() ? LoadString(IDS_TITLE) : caption, flags};
    if (Answerer())
        return Answerer()(call);

    QMessageBox box(IconOf(flags), call.strCaption, text, QMessageBox::NoButton, parent);
    struct SButton
    {
        QMessageBox::StandardButton button;
        int id;
    };
    QList<SButton> buttons;
    switch (flags & 0x0Fu) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNOCANCEL:
        buttons = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    for (const SButton& b : buttons)
        box.addButton(b.button);
    // MB_YESNO | MB_DEFBUTTON2 is 0x104, which gives index 1, the No button. An index past the row
    // leaves the default to Qt.
    const int defaultIndex = static_cast<int>((flags & 0xF00u) >> 8);
    if (defaultIndex < buttons.size())
        box.setDefaultButton(buttons[defaultIndex].button);
    // Escape answers like the frame's close box: Cancel, else No, else OK.
    QMessageBox::StandardButton escape = buttons.last().button;
    for (const SButton& b : buttons)
        if (b.id == IDCANCEL)
            escape = b.button;
    box.setEscapeButton(escape);
    if (flags & MB_SYSTEMMODAL) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } else if (parent) {
        // A box of one window (a note) leaves the other windows usable.
        box.setWindowModality(Qt::WindowModal);
    }
    box.exec();
    // With no clicked button this is NoButton, which matches no row, so the escape button's number
    // is returned below.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const SButton& b : buttons)
        if (b.button == pressed)
            return b.id;
    for (const SButton& b : buttons)
        if (b.button == escape)
            return b.id;
    return IDCANCEL;
}

} // namespace Platform
