/*
 * Builds buttons and checks fields for the dialogs. The three checking functions share one
 * contract: true lets the caller go on, while false means that the user has been told and the
 * focus is back on the field, so the caller should stay open.
 */
#include "DlgControls.h"

#include "common/ShortName.h"
#include "common/StringTable.h"
#include "platform/MessageBox.h"
#include "platform/SharedFiles.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton* MakeButton(const char* id, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(id));
    // Inside a QDialog, push buttons are auto-default unless told otherwise, and Enter would then
    // press whichever one has the focus.
    button->setAutoDefault(false);
    return button;
}

QVBoxLayout* MakeButtonColumn(const QList<QPushButton*>& buttons)
{
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch(1);
    return column;
}

void MakeUpperCase(QLineEdit* edit)
{
    // textEdited is emitted for typing but not for setText, so the handler does not call itself.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, which would disturb typing in the middle of the
        // text.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

bool RefuseCharacters(QWidget* dialog, QLineEdit* edit, const QString& text, const QString& chars,
                      int messageId)
{
    for (int i = 0; i < text.size(); ++i) {
        if (!chars.contains(text[i]))
            continue;
        Platform::MessageBox(dialog, LoadString(messageId), MB_OK);
        edit->setFocus();
        edit->setSelection(i, 1);
        return false;
    }
    return true;
}

bool RefuseShortNamePath(QWidget* dialog, QLineEdit* edit, const QString& name, unsigned flags)
{
    // Stays -1 when the fault has no single position; the whole text is then selected.
    int at = -1;
    const QString fault = ShortNamePathFault(name, &at);
    if (fault.isEmpty())
        return true;
    Platform::MessageBox(dialog, fault, flags);
    edit->setFocus();
    if (at >= 0)
        edit->setSelection(at, 1);
    else
        edit->selectAll();
    return false;
}

bool KeepSharedFolder(QWidget* dialog, QLineEdit* edit, const QString& dir, unsigned flags)
{
    const SharedFiles::EFolderState state = SharedFiles::CheckFolder(dir);
    if (state == SharedFiles::FolderUsable)
        return true;
    const QString text = SharedFiles::FolderMessage(state, dir) +
                         QCoreApplication::translate(
                             "DlgControls", "\n\nNo note can be sent or received through it "
                                            "until this is put right. Keep this shared directory "
                                            "all the same ?");
    // Only Yes keeps the folder; any other answer sends the user back to the field.
    if (Platform::MessageBox(dialog, text, flags | MB_YESNO) == IDYES)
        return true;
    edit->setFocus();
    edit->selectAll();
    return false;
}
