/*
 * Builds buttons and button columns for the dialogs, and supplies two helpers that act on a text
 * field: one rewrites input as it is typed, the other checks a finished text.
 */
#include "DlgControls.h"

#include "common/StringTable.h"
#include "platform/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton* MakeButton(const char* id, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(id));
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
    // textEdited is emitted for the user's edits but not for setText(), so the correction doesn't
    // call itself. setText() moves the cursor to the end, hence the saved position.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

bool RefuseCharacters(QWidget* dialog, QLineEdit* edit, const QString& text, const QString& chars,
                      int messageId)
{
    // Stops at the first match, so one message is shown per check.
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
