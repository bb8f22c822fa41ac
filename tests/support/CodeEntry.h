#pragma once

#include "dialogs/GetConfidentialCode.h"
#include "tests/support/DialogInput.h"

/**
 * Types a code into an open code dialog and presses OK the way a user does. A refused
 * code keeps the dialog open: then its "wrong" line must show and the entry be selected,
 * and the user gives up with Cancel. Returns true when the dialog told the code wrong.
 */
inline bool EnterCode(CGetConfidentialCode& dialog, const QString& typed)
{
    QLineEdit* code = Edit(dialog, "1008");
    code->clear();
    QTest::keyClicks(code, typed);
    QTest::mouseClick(Button(dialog, "1"), Qt::LeftButton);
    if (!dialog.isVisible())
        return false;
    const QLabel* wrong = Label(dialog, "wrong");
    const bool told = wrong && wrong->isVisible() &&
                      code->selectedText() == typed.left(CGetConfidentialCode::kMaxCode) &&
                      dialog.focusWidget() == code;
    QTest::mouseClick(Button(dialog, "2"), Qt::LeftButton);
    return told;
}
