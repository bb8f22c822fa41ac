#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTest>
#include <QWidget>

// A dialog's controls by their object names, which are their control ids ("1" is OK).

template <class T> T* Control(QWidget& dialog, const char* id)
{
    return dialog.findChild<T*>(QString::fromLatin1(id));
}

inline QPushButton* Button(QWidget& dialog, const char* id)
{
    return Control<QPushButton>(dialog, id);
}

inline QPushButton* Button(QWidget* dialog, const char* id)
{
    return Control<QPushButton>(*dialog, id);
}

inline QLineEdit* Edit(QWidget& dialog, const char* id)
{
    return Control<QLineEdit>(dialog, id);
}

inline QLabel* Label(QWidget& dialog, const char* id)
{
    return Control<QLabel>(dialog, id);
}

inline QCheckBox* Check(QWidget& dialog, const char* id)
{
    return Control<QCheckBox>(dialog, id);
}

inline QRadioButton* Radio(QWidget& dialog, const char* id)
{
    return Control<QRadioButton>(dialog, id);
}

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

// Input as the user gives it.

/** Clicks a check box, radio button or push button where the user would. */
inline void UserClick(QAbstractButton* button)
{
    const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      indicator ? QPoint(6, button->height() / 2) : button->rect().center());
}

/** Replaces a field's text as the user would: select all, then type (or delete). */
inline void UserType(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

/**
 * Chooses item index of a drop-down list with the keyboard: the list opened with F4, the
 * item reached with the arrow keys from the top, taken with Enter.
 */
inline bool UserChoose(QComboBox* combo, int index)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }))
        return false;
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    return QTest::qWaitFor([list] { return !list->isVisible(); });
}

/** "1" or "0" per control, in the order given: checked. */
inline QString CheckedStates(QWidget& dialog, const QList<const char*>& ids)
{
    QString s;
    for (const char* id : ids)
        s +=
            Control<QAbstractButton>(dialog, id)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

/** "1" or "0" per control, in the order given: enabled. */
inline QString EnabledStates(QWidget& dialog, const QList<const char*>& ids)
{
    QString s;
    for (const char* id : ids)
        s += Control<QWidget>(dialog, id)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
